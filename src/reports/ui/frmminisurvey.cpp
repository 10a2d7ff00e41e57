/*
 * Asks one or two short questions in a modal window and records the answers as counts. The first
 * key replaces the explanation with the question box; typed digits, clicks, arrows and Enter then
 * all end in cboAdList_Click, which notes the answer and either loads the second question or calls
 * RecordMiniSurvey. SurveyLoaded holds off the handlers while a question is being put in, and
 * SkipNextClick lets a move of the selection pass without answering. The window hides itself when
 * done, and ShowMiniSurvey unloads it afterwards.
 */
#include "reports/ui/frmminisurvey.h"

#include "callsheets/jobsourcequestions.h"
#include "core/errors.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace wf {

namespace {

QFont boldSansSerif(double points)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// Both roles are set because text and list controls paint with Base, while the plain container
// behind them fills itself with Window.
void paintWhite(QWidget* widget)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Window, Qt::white);
    widget->setPalette(p);
}

} // namespace

frmMiniSurvey::frmMiniSurvey(Station& station, std::function<void()> markSurveyed, QWidget* parent)
    : Form(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , station_(station)
    , markSurveyed_(std::move(markSurveyed))
{
    setObjectName(QStringLiteral("frmMiniSurvey"));
    setCaption(QStringLiteral("Mini Survey"));
    setWidthTwips(FormWidth);
    setHeightTwips(FormHeight);
    setFont(boldSansSerif(8.25));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Label1 = new QLabel(QStringLiteral("Since you did not complete a full survey from the CallSheet, some minimal "
                                       "information is required here, to prevent biases (favoring the easier answers) "
                                       "from creeping into the survey product.  Press any key to continue."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setFont(boldSansSerif(9.75));
    layout->addWidget(Label1, 0, 0);

    // The box covers the whole window over the explanation.
    cboAdList = new QWidget(this);
    cboAdList->setObjectName(QStringLiteral("cboAdList"));
    cboAdList->setAutoFillBackground(true);
    paintWhite(cboAdList);
    auto* box = new QVBoxLayout(cboAdList);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    const QFont fixedsys(mapFontFamily(QStringLiteral("Fixedsys")), 9);
    cboAdList_Text = new QLineEdit(cboAdList);
    cboAdList_Text->setObjectName(QStringLiteral("cboAdList_Text"));
    cboAdList_Text->setFont(fixedsys);
    paintWhite(cboAdList_Text);
    cboAdList_List = new QListWidget(cboAdList);
    cboAdList_List->setObjectName(QStringLiteral("cboAdList_List"));
    cboAdList_List->setFont(fixedsys);
    paintWhite(cboAdList_List);
    // The keyboard stays on the text line, so the digits answer; the list takes clicks.
    cboAdList_List->setFocusPolicy(Qt::NoFocus);
    box->addWidget(cboAdList_Text);
    box->addWidget(cboAdList_List);
    cboAdList->setFocusProxy(cboAdList_Text);
    // The box shares the grid cell of Label1, so showing or hiding it switches between question
    // and explanation.
    layout->addWidget(cboAdList, 0, 0);

    on(cboAdList_Text).change = [this] { cboAdList_Change(); };
    on(cboAdList_Text).keyDown = [this](int& KeyCode, int Shift) { cboAdList_KeyDown(KeyCode, Shift); };
    on(cboAdList_Text).keyPress = [this](int& KeyAscii) { cboAdList_KeyPress(KeyAscii); };
    connect(cboAdList_List, &QListWidget::itemClicked, this, [this] { cboAdList_Click(); });

    // The window handles its keys itself and passes none on.
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    // Comes last because it hides the box and sets the focus, which needs the controls built
    // above.
    Form_Load();
}

void frmMiniSurvey::Form_Load()
{
    CenterForm(*this, nullptr, 0);
    // Each showing starts from the explanation with no answers.
    Answers = MiniSurveyAnswers{};
    SurveyLoaded = false;
    SkipNextClick = false;
    CurrentQuestion.clear();
    cboAdList->hide();
    setFocus();
}

void frmMiniSurvey::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == vk::Escape) {
        // Left without an answer: nothing is written and the sheet stays unmarked.
        KeyCode = 0;
        Hide();
        return;
    }
    // Once a question is up, keys pass on unchanged to the text line.
    if (SurveyLoaded)
        return;
    // The key that leaves the explanation only shows the first question.
    KeyCode = 0;
    cboAdList->show();
    LoadSurvey(RcllOrNew);
}

void frmMiniSurvey::LoadSurvey(const QString& key)
{
    // Setting the text below runs cboAdList_Change; with the flag down it does not take the
    // question's own text for an answer. With an unknown key the flag stays down, so the next key
    // other than Escape loads the first question again.
    SurveyLoaded = false;
    CurrentQuestion = key;
    MiniSurveyQuestion question;
    if (!FindMiniSurveyQuestion(key, question)) {
        station_.env.dialogs->tell(QStringLiteral("Serious error in LoadSurvey routine; please inform sysop."));
        return;
    }
    cboAdList_List->clear();
    cboAdList_Text->setText(question.text);
    // The caret before the question's first character: what is typed next stands first.
    cboAdList_Text->setCursorPosition(0);
    cboAdList_List->addItems(question.items);
    cboAdList_List->setCurrentRow(-1);
    cboAdList_Text->setFocus();
    SurveyLoaded = true;
}

void frmMiniSurvey::cboAdList_Change()
{
    if (!SurveyLoaded)
        return;
    // The caret stood before the question, so a typed 2 is now the first character and the rest of
    // the text is dropped.
    const QString first = cboAdList_Text->text().left(1);
    {
        const QSignalBlocker block(cboAdList_Text);
        cboAdList_Text->setText(first);
    }
    // A character that is no digit converts to 0 and so answers nothing; it stays in the line and
    // the selection is cleared. A 3 is refused as well when the list has just two answers.
    const int v = first.toInt();
    if (v > 0 && v < 4 && v <= cboAdList_List->count()) {
        // A typed digit answers at once, as a click on its answer does.
        SkipNextClick = false;
        // The row has to be selected before the click, which reads its answer from the current
        // row.
        selectAnswer(v - 1);
        cboAdList_Click();
        return;
    }
    cboAdList_List->setCurrentRow(-1);
}

void frmMiniSurvey::selectAnswer(int row)
{
    // Without the block, putting the answer's text into the line would run cboAdList_Change and
    // cut it to one character.
    const QSignalBlocker block(cboAdList_Text);
    cboAdList_List->setCurrentRow(row);
    if (QListWidgetItem* item = cboAdList_List->item(row))
        cboAdList_Text->setText(item->text());
    // Typed over whole, so that a digit typed next answers by itself.
    cboAdList_Text->selectAll();
}

void frmMiniSurvey::cboAdList_KeyDown(int& KeyCode, int Shift)
{
    if (Shift != 0 || (KeyCode != vk::Up && KeyCode != vk::Down))
        return;
    const bool down = KeyCode == vk::Down;
    KeyCode = 0;
    const int last = cboAdList_List->count() - 1;
    if (last < 0)
        return;
    const int row = cboAdList_List->currentRow();
    // The move changes the selection, which answers nothing.
    SkipNextClick = true;
    // With nothing selected the row is -1, and both arrows then land on the first answer: Down
    // gives min(0, last) = 0 and Up gives max(-2, 0) = 0. At either end the selection stays put.
    selectAnswer(down ? qMin(row + 1, last) : qMax(row - 1, 0));
    // This call uses up SkipNextClick, so that the next Enter or mouse click counts as an answer.
    cboAdList_Click();
}

void frmMiniSurvey::cboAdList_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vk::Return)
        return;
    KeyAscii = 0;
    cboAdList_Click();
}

void frmMiniSurvey::cboAdList_Click()
{
    if (SkipNextClick) {
        SkipNextClick = false;
        return;
    }
    if (!SurveyLoaded)
        return;
    // Rows count from 0 and answers from 1. Enter with nothing selected gives 0, which reaches the
    // default case and puts the same question again.
    const int n = cboAdList_List->currentRow() + 1;
    if (CurrentQuestion == RcllOrNew) {
        switch (n) {
        case 1:
            // A new job is not recorded yet: it leads to the second question, so its record
            // carries this mark and one of the three below.
            Answers.NewJobAnswer = 1;
            LoadSurvey(HowDecide);
            return;
        case 2: Answers.ContinuationAnswer = 1; break;
        case 3: Answers.RecallAnswer = 1; break;
        default: LoadSurvey(RcllOrNew); return;
        }
    } else if (CurrentQuestion == HowDecide) {
        switch (n) {
        case 1: Answers.WarrantyAnswer = 1; break;
        case 2: Answers.FeeReferralAnswer = 1; break;
        case 3: Answers.OtherAnswer = 1; break;
        default: LoadSurvey(HowDecide); return;
        }
    } else {
        return;
    }
    RecordMiniSurvey();
}

void frmMiniSurvey::RecordMiniSurvey()
{
    try {
        RecordMiniSurveyCounts(station_, Answers);
    } catch (const FileError& error) {
        TellRecordWriteFailure(station_, station_.paths.JbsCrtdQPath, error);
        // Cleared before starting over, since the answers add up: a new-job mark from the failed
        // attempt would otherwise be recorded beside, say, a recall chosen the second time.
        Answers = MiniSurveyAnswers{};
        LoadSurvey(RcllOrNew);
        return;
    }
    // Reached only after the counts are written, so a sheet is never marked for answers that
    // failed to be recorded.
    if (markSurveyed_)
        markSurveyed_();
    cboAdList_List->clear();
    Hide();
}

void frmMiniSurvey::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // No control box: only Escape and a recorded answer close the window.
    if (UnloadMode == 0)
        Cancel = 1;
}

void ShowMiniSurvey(Station& station, std::function<void()> markSurveyed)
{
    auto* form = new frmMiniSurvey(station, std::move(markSurveyed));
    // Returns once the form has hidden itself; unloading here rather than in the handlers lets
    // them finish on a form that is still loaded.
    form->ShowModal();
    form->Unload();
}

} // namespace wf
