/*
 * Runs the job-source questions of a call sheet in its question box. Once the appointment text is
 * complete, the box is shown and filled with the first set; typed numbers, clicks and Enter then
 * end in cboAdList_Click, which loads the next set or has the answer recorded. Recording appends
 * to the file, ticks the surveyed mark and returns the focus to the appointment box. The box's
 * step, ready flag and collected answers carry the state between events, and the window's
 * ListArrowNavigation flag tells a mere move of the selection from an answer.
 */
#include "callsheets/ui/adlist.h"

#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "callsheets/callsheetfields.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/station.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/sound.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

namespace wf {

namespace {

constexpr int WaitBeforeQuestions = 7;

const QString OtherAdsReminder = QStringLiteral(
    "The 'Other ads' entry is not intended for selection.  It is simply there to remind you that if the customer is "
    "calling from an ad not in the list, you should type in the ad's description, and enter it as such.");
const QString NothingEntered = QStringLiteral(
    "Sorry, you must enter either an item from the list or a description of the actual ad if it is not in the list.");

DialogHost& dialogsOf(frmCallSheet& w)
{
    return *w.windowSet().station().env.dialogs;
}

void closeBoxToAppointment(frmCallSheet& w)
{
    w.cboAdList->clearAll();
    w.cboAdList->hide();
    TextBox* appointment = w.txtBox[12];
    appointment->setFocus();
    // The caret goes behind the existing text, so typing goes on where the appointment ends.
    appointment->moveCursor(QTextCursor::End);
}

// Shows line `row` (from 0) as the selected answer with its text on the input line.
void selectLine(AdListBox& box, int row)
{
    // Unblocked, the new text would run cboAdList_Change, which cuts it to its first character.
    const QSignalBlocker blockEdit(box.edit);
    box.list->setCurrentRow(row);
    if (QListWidgetItem* item = box.list->item(row))
        box.edit->setText(item->text());
}

void cboAdList_Click(frmCallSheet& w)
{
    AdListBox& box = *w.cboAdList;
    // The arrow mark is good for one call: it is cleared here, and the next call counts as an
    // answer.
    if (w.ListArrowNavigation) {
        w.ListArrowNavigation = false;
        return;
    }
    // Answers are numbered from 1; with no line selected n is 0.
    const int n = box.list->currentRow() + 1;
    if (box.AdListStep != WhichAd) {
        const QuestionStep step = AnswerQuestion(box.AdListStep, n, box.SourceAnswers);
        if (step.kind == QuestionStep::NextSet)
            LoadAdList(w, step.nextSet);
        else if (step.kind == QuestionStep::Record)
            RecordJobSource(w);
        return;
    }
    // In the ad step the input line counts, not the selected row, so a typed description is taken
    // as readily as a listed ad.
    const QString text = box.text();
    box.SourceAnswers.AdName = text;
    // The test covers typed text too: a description beginning with "other" in any case brings the
    // reminder and is not recorded.
    if (text.left(5).compare(QLatin1String("Other"), Qt::CaseInsensitive) == 0) {
        dialogsOf(w).tell(OtherAdsReminder);
        const QSignalBlocker blockEdit(box.edit);
        box.edit->clear();
        box.edit->setFocus();
        return;
    }
    if (!text.trimmed().isEmpty()) {
        RecordJobSource(w);
        return;
    }
    dialogsOf(w).tell(NothingEntered);
    box.edit->setFocus();
}

void cboAdList_Change(frmCallSheet& w)
{
    AdListBox& box = *w.cboAdList;
    // LoadAdList sets its question text with signals on; the cleared flag keeps that change from
    // being taken for typing.
    if (!box.AdListReady)
        return;
    // The caret stood before the question, so typing "2" makes a line of "2" and the question; the
    // first character is what the user typed.
    const QString first = box.text().left(1);
    if (box.AdListStep == WhichAd) {
        // From the first character on, the line is the user's description of the ad.
        box.AdListReady = false;
        const QSignalBlocker blockEdit(box.edit);
        box.edit->setText(first);
        box.edit->end(false);
        return;
    }
    {
        const QSignalBlocker blockEdit(box.edit);
        box.edit->setText(first);
    }
    const int n = first.toInt();
    if (n >= 1 && n <= box.list->count()) {
        // A typed number answers as a click on its line does.
        w.ListArrowNavigation = false;
        selectLine(box, n - 1);
        cboAdList_Click(w);
    }
}

void cboAdList_KeyDown(frmCallSheet& w, int& KeyCode, int Shift)
{
    if (Shift != 0 || (KeyCode != vk::Up && KeyCode != vk::Down))
        return;
    AdListBox& box = *w.cboAdList;
    w.ListArrowNavigation = true;
    const int last = box.list->count() - 1;
    const int row = box.list->currentRow();
    // The move stops at both ends; with nothing selected (row -1) either arrow goes to the first
    // line.
    const int next = KeyCode == vk::Down ? qMin(row + 1, last) : qMax(row - 1, 0);
    KeyCode = 0;
    if (last < 0)
        return;
    selectLine(box, next);
    // The move changes the selection, which answers nothing.
    cboAdList_Click(w);
}

void cboAdList_KeyPress(frmCallSheet& w, int& KeyAscii)
{
    if (KeyAscii != EnterMarker)
        return;
    KeyAscii = 0;
    AdListBox& box = *w.cboAdList;
    // The untouched question still stands on the line; without this test Enter would record it as
    // the ad's name.
    if (box.AdListStep == WhichAd && box.text().startsWith(QLatin1String("Which ad"), Qt::CaseInsensitive)) {
        Sound::Beep();
        return;
    }
    cboAdList_Click(w);
}

} // namespace

AdListBox::AdListBox(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("cboAdList_edit"));
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("cboAdList_list"));
    // The keyboard stays on the input line; the list answers clicks.
    list->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(edit);
    layout->addWidget(list);
    // Focus given to the box lands on the input line, which StartJobSourceQuestionsWhenDue relies
    // on.
    setFocusProxy(edit);
    setAutoFillBackground(true);
    placeTwips(this, 0, 0, 5400, 2580);
}

QString AdListBox::text() const
{
    return edit->text();
}

// Signals stay on here, unlike in clearAll, so a changed text reaches the change handler.
void AdListBox::setEditText(const QString& text)
{
    edit->setText(text);
}

void AdListBox::clearAll()
{
    const QSignalBlocker blockEdit(edit);
    edit->clear();
    list->clear();
}

void LoadAdList(frmCallSheet& w, const QString& RelayInfo)
{
    AdListBox& box = *w.cboAdList;
    // The step is stored before the set is looked up. For an unknown name the box keeps its former
    // text and lines but stays unready.
    box.AdListStep = RelayInfo;
    box.AdListReady = false;
    QStringList ads;
    if (RelayInfo == WhichAd) {
        // A failed reading leaves the ads empty and the question is still put, so the user can
        // type a description.
        try {
            ads = ReadAdList(w.windowSet().station());
        } catch (const FileError& e) {
            dialogsOf(w).tell(QStringLiteral("The list of ads could not be read from '%1' (%2).  Only the fixed "
                                             "answers are offered.")
                                  .arg(e.fileName(), e.description()));
        }
    }
    QuestionSet set;
    if (!FindQuestionSet(RelayInfo, ads, set))
        return;
    box.list->clear();
    box.edit->setText(set.question);
    // The caret at the start: the first character typed stands before the question.
    box.edit->home(false);
    box.list->addItems(set.answers);
    // Set last, when question, caret and answers are in place, so that changes count as typing
    // from here on.
    box.AdListReady = true;
}

void BackOutOfAdList(frmCallSheet& w)
{
    const QString step = w.cboAdList->AdListStep;
    if (step == RcllOrNew)
        closeBoxToAppointment(w);
    else if (step == HowDecide || step == WhereNmbr || step == WhichAd)
        LoadAdList(w, RcllOrNew);
}

void RecordJobSource(frmCallSheet& w)
{
    AdListBox& box = *w.cboAdList;
    Station& station = w.windowSet().station();
    // Works on a copy: shortening the answers and adding desk and date leave the box's own answers
    // alone, and after a failed append Enter can try again.
    JobSourceAnswer answer = box.SourceAnswers;
    answer.Desk = station.stations.StationInitials;
    answer.Date = JobSourceDate(station.env.clock->today());
    answer.Answer1 = answer.Answer1.left(1);
    answer.Answer2 = answer.Answer2.left(1);
    answer.Answer3 = answer.Answer3.left(1);
    try {
        AppendJobSourceAnswer(station, answer);
    } catch (const FileError& e) {
        dialogsOf(w).tell(QStringLiteral("This job-source answer could not be recorded in '%1' (%2).  The call "
                                         "sheet is not marked as surveyed.")
                              .arg(e.fileName(), e.description()));
        box.edit->setFocus();
        return;
    }
    // Reached after a successful append. The tick also makes the due test fail, so this sheet is
    // not asked again.
    w.chkSrvd->setChecked(true);
    closeBoxToAppointment(w);
}

void StartJobSourceQuestionsWhenDue(frmCallSheet& window)
{
    CallsheetWindowSet& windows = window.windowSet();
    Station& station = windows.station();
    // Tested before and after the wait; the visibility test keeps questions already on show from
    // being started again.
    auto due = [&station](frmCallSheet& w) {
        return station.net.SourceSurveyOn && !w.chkSrvd->isChecked() && !w.cboAdList->isVisible()
               && IsAppointmentReference(w.txtBox[12]->text(), *station.env.clock);
    };
    if (windows.DemoRunning() || !due(window))
        return;
    // The window may be closed and destroyed during the wait; the guard then turns null and is
    // tested before the window is touched.
    QPointer<frmCallSheet> guard(&window);
    station.wait.WaitTicks(WaitBeforeQuestions);
    // The user may have typed on meanwhile.
    if (!guard || !due(window))
        return;
    window.cboAdList->show();
    window.cboAdList->raise();
    window.cboAdList->setFocus();
    LoadAdList(window, RcllOrNew);
}

void InstallJobSourceQuestions(frmCallSheet& w)
{
    AdListBox* box = w.cboAdList;
    ControlEvents& edit = w.on(box->edit);
    edit.change = [&w] { cboAdList_Change(w); };
    edit.keyDown = [&w](int& KeyCode, int Shift) { cboAdList_KeyDown(w, KeyCode, Shift); };
    edit.keyPress = [&w](int& KeyAscii) { cboAdList_KeyPress(w, KeyAscii); };
    QObject::connect(box->list, &QListWidget::itemClicked, &w, [&w](QListWidgetItem* item) {
        AdListBox& b = *w.cboAdList;
        selectLine(b, b.list->row(item));
        // A mark left over from an arrow key would make cboAdList_Click swallow this click.
        w.ListArrowNavigation = false;
        cboAdList_Click(w);
        // The answer may have closed the box and moved the focus to the appointment; it is taken
        // back just while questions remain on show.
        if (b.isVisible())
            b.edit->setFocus();
    });
}

} // namespace wf
