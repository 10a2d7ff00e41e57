/*
 * Drives a dialog that reports on a dispatched visit one question at a time. AskStep makes a named
 * step current, finds its row in the step table and shows its question through Query. The buttons,
 * the hot keys and the Return key then run that row's yes, no or back function. State carries the
 * report between steps, while lastQuery_ keeps the last question so that it can be put back when
 * the window is activated again. History text and status go into the boxes of the JobsCurrent
 * window and are saved through its RecordChanges. Ending a report checks off the schedule entry
 * first, then either asks for the next invoice number or returns to the map.
 */
#include "jobs/ui/frmwipreport.h"

#include "shell/ui/textbox.h"
#include "core/asking.h"
#include "core/errors.h"
#include "core/station.h"
#include "core/text.h"
#include "jobs/jobsearch.h"
#include "jobs/ui/frmwipreview.h"
#include "jobs/ui/opencombolist.h"
#include "jobs/ui/wipreportsteps.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace wf {

namespace {

const QColor ReportBack(0, 192, 192);
const QString FirstQuery = QStringLiteral("The computer will query the user from here.");
// The choices after the heading count from 1 in the order written, and cmdExit_Click depends on
// that order: 2 hides the windows, 3 cancels, and any other result closes the report.
const QString ExitChoices = QStringLiteral(
    "Do you wish to:|&Abort the present process entirely (hit Esc a second time);|&Exit temporarily with intent to "
    "return to the present dialog; or|&Cancel the exit and return immediately to where you were?");
// Asked before an effect that a Backup went back over is written a second time.
const QString AlreadyWrittenQuestion = QStringLiteral(
    "You backed up over this step after what it records had already been written.  Do you wish to write it again "
    "(answer 'No' to go on without writing it a second time)?");

// The answers typed freely, for which upper-case entry is off.
bool isFreeTextStep(const QString& step)
{
    // Query switches MhState1 off for these steps, and the key handler of txtEnter capitalises
    // letters only while it is on.
    for (const char* name : {"GetWrkDscrptn", "ApplncTp", "ApplncMk", "PartDscrptn"})
        if (IsStep(step, name))
            return true;
    return false;
}

// The box holds bare line feeds, the stored history CR LF. Text must pass through this pair of
// functions whenever it moves between the two.
QString reportHistoryForBox(const QString& stored)
{
    return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString reportHistoryFromBox(const QString& box)
{
    // Existing CR LF pairs are first reduced to line feeds, so text that already has them does not
    // end up with CR CR LF. For example "a\r\nb" becomes "a\nb" and then "a\r\nb" again.
    return reportHistoryForBox(box).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// The button comes back hidden, because setUpKind and Query decide which buttons a question shows.
// The parent owns it.
QPushButton* reportButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                          int height)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    placeTwips(button, left, top, width, height);
    button->hide();
    return button;
}

} // namespace

frmWipReport::frmWipReport(MainWindow& main, Station& station, QWidget* parent)
    : Form(parent), main_(main), station_(station)
{
    setObjectName(QStringLiteral("frmWipReport"));
    setCaption(QStringLiteral("Work in Progress, Post-dispatch Reporting"));
    setBackColor(ReportBack);
    buildControls();
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    // A key the key-down has used goes no further as a character.
    formEvents().keyPress = [this](int& KeyAscii) {
        // The flag swallows one character and is then cleared. Without it, a 'Y' that pressed the
        // Yes button could also be typed into the answer box of the step that follows.
        if (keyTaken_) {
            keyTaken_ = false;
            KeyAscii = 0;
        }
    };
    CondensedReports = EqualsNoCase(station_.MapSetCode, QStringLiteral("OSTRA"));
}

frmWipReport::~frmWipReport() = default;

// Builds the controls for all kinds of question at once, several of them on the same spot. Which
// of them are seen is settled later by Query and setUpKind, so a new control must be shown or
// hidden there as well.
void frmWipReport::buildControls()
{
    lblQuery = new QLabel(FirstQuery, this);
    lblQuery->setObjectName(QStringLiteral("lblQuery"));
    lblQuery->setWordWrap(true);
    lblQuery->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont queryFont = lblQuery->font();
    queryFont.setPointSize(12);
    queryFont.setBold(true);
    lblQuery->setFont(queryFont);
    placeTwips(lblQuery, 180, 180, 5595, 1845);

    txtEnter = new TextBox(this);
    txtEnter->setObjectName(QStringLiteral("txtEnter"));
    // In a multi-line box a plain Return would break the line, so Form_KeyDown takes that key and
    // treats it as pressing Enter.
    txtEnter->setMultiLine(true);
    txtEnter->setMaxLength(190);
    QFont enterFont = txtEnter->font();
    enterFont.setPointSizeF(9.75);
    enterFont.setBold(true);
    txtEnter->setFont(enterFont);
    placeTwips(txtEnter, 180, 1275, WideAnswer, 645);
    on(txtEnter).change = [this] { txtEnter_Change(); };
    on(txtEnter).keyPress = [this](int& KeyAscii) {
        // Only ASCII letters are raised; a letter such as 'é' (233) fails the test against 128 and
        // stays as typed.
        if (main_.MhState1 && main_.MhState1->Value() && KeyAscii < 128 && QChar(KeyAscii).isLower())
            KeyAscii = QChar(KeyAscii).toUpper().unicode();
    };

    // Enter covers 315 to 930 in the same column where Yes (180 to 615) and No (615 to 1050)
    // stand, so it must not be visible together with them.
    cmdEnter = reportButton(this, "cmdEnter", QStringLiteral("Enter"), 5940, 315, 1275, 615);
    cmdYes = reportButton(this, "cmdYes", QStringLiteral("'Y'es"), 5940, 180, 1275, 435);
    cmdNo = reportButton(this, "cmdNo", QStringLiteral("'N'o"), 5940, 615, 1275, 435);
    cmdBack = reportButton(this, "cmdBack", QStringLiteral("Backup"), 5940, 1050, 1275, 345);
    cmdExit = reportButton(this, "cmdExit", QStringLiteral("Exit"), 5940, 1395, 1275, 525);
    cmdExit->show();
    connect(cmdEnter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });
    connect(cmdYes, &QPushButton::clicked, this, [this] { cmdYes_Click(); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { cmdNo_Click(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    cboFndItm = new QComboBox(this);
    cboFndItm->setObjectName(QStringLiteral("cboFndItm"));
    cboFndItm->setEditable(true);
    QFont fixedPitch(mapFontFamily(QStringLiteral("Courier New")));
    cboFndItm->setFont(fixedPitch);
    placeTwips(cboFndItm, 180, 720, 4650, FindTextHeight);
    // The text line and its open list share 3555 twips: 330 for the text and 3225 for the list.
    cboFndItmList = OpenComboList(cboFndItm, "cboFndItmList", 3555 - FindTextHeight);
    cboFndItm->hide();

    lblQty = new QLabel(QStringLiteral("Quantity"), this);
    lblQty->setObjectName(QStringLiteral("lblQty"));
    placeTwips(lblQty, 4950, 990, 915, 255);
    txtQty = new QLineEdit(QStringLiteral("1"), this);
    txtQty->setObjectName(QStringLiteral("txtQty"));
    txtQty->setAlignment(Qt::AlignCenter);
    placeTwips(txtQty, 4950, 1275, 645, 645);
    Spin1 = new QScrollBar(Qt::Vertical, this);
    Spin1->setObjectName(QStringLiteral("Spin1"));
    Spin1->setRange(0, 0);
    placeTwips(Spin1, 5580, 1275, 285, 645);
    connect(Spin1, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderSingleStepSub)
            Spin1_Change(1);
        else if (action == QAbstractSlider::SliderSingleStepAdd)
            Spin1_Change(-1);
    });
    for (QWidget* w : {static_cast<QWidget*>(lblQty), static_cast<QWidget*>(txtQty), static_cast<QWidget*>(Spin1)})
        w->hide();

    // The first member is a reference to the form's own pointer, so the loop below fills opt1,
    // opt2 and opt3 themselves.
    const struct {
        QRadioButton*& option;
        const char* name;
        const char* caption;
        int left;
    } options[3] = {{opt1, "opt1", "'C'ash", 540}, {opt2, "opt2", "Chec'k'", 1980}, {opt3, "opt3", "'B'ankcard", 3510}};
    int index = 1;
    for (const auto& o : options) {
        o.option = new QRadioButton(QString::fromLatin1(o.caption), this);
        o.option->setObjectName(QString::fromLatin1(o.name));
        placeTwips(o.option, o.left, 1560, 1335, 315);
        o.option->hide();
        // The index is captured by value, giving 1 for cash, 2 for check and 3 for bankcard, as
        // option_Click expects. The clicked signal is not sent by setChecked, so clearing the
        // buttons in setUpKind does not count as an answer.
        connect(o.option, &QRadioButton::clicked, this, [this, index] { option_Click(index); });
        ++index;
    }

    cmdOtherNeeds = reportButton(this, "cmdOtherNeeds", QString(), 180, 1635, 5550, 285);
    connect(cmdOtherNeeds, &QPushButton::clicked, this, [this] { cmdOtherNeeds_Click(); });
}

frmWipReview& frmWipReport::review()
{
    return WipReviewFormOf(main_, station_);
}

QString frmWipReport::answer() const
{
    return txtEnter->text();
}

void frmWipReport::logOut(bool on)
{
    // Does nothing outside ZeriDudideMode or before the technician window has set the callback.
    // AskStep switches the timer off at each step and on again at GetInvNmbr, so it does not run
    // while a job is being reported on.
    if (main_.ZeriDudideMode() && SetLogOutTimer)
        SetLogOutTimer(on);
}

// The height given includes the frame. The frame's thickness is measured as the difference between
// subwindow and form, taken off the form's size, and the subwindow is then fitted around it. With
// 492 pixels wanted and a frame 8 wider than the form, the form gets 484.
void frmWipReport::setReportHeight(int twips)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    const int frameWidth = sub ? sub->width() - width() : 0;
    const int frameHeight = sub ? sub->height() - height() : 0;
    setFixedSize(twipsToPixels(FormWidth) - frameWidth, twipsToPixels(twips) - frameHeight);
    if (sub)
        sub->setFixedSize(sub->minimumSizeHint());
}

// ---- Asking ------------------------------------------------------------------------

void frmWipReport::AskStep(const QString& step)
{
    // Set before anything else, because Query and the answer check it triggers read CurrentStep to
    // decide on capitals and on the Enter button.
    State.CurrentStep = step;
    State.Marks.asked(step);
    cmdOtherNeeds->hide();
    logOut(false);
    const ReportStepRow* row = FindReportStep(step);
    if (!row)
        return;
    // A true result means that the step is not asked: before, the question and after are all
    // skipped, and the screen is left as passOver left it.
    if (row->passOver && row->passOver(*this))
        return;
    // Runs before the prompt is composed, so it can prepare values that the prompt then reads.
    if (row->before)
        row->before(*this);
    Query(row->prompt ? row->prompt(*this) : QString(), row->kind, row->backup, row->quantity);
    // Runs once the controls are set up, so what it shows or changes is not undone by Query.
    if (row->after)
        row->after(*this);
    if (IsStep(step, "GetInvNmbr"))
        logOut(true);
}

bool frmWipReport::MayWriteEffect(const char* step)
{
    // A step without a mark may write at once; the question comes up only for an effect already
    // recorded. Any reply other than Yes counts as refusal.
    if (!State.Marks.takeMark(QString::fromLatin1(step)))
        return true;
    return station_.env.dialogs->message(AlreadyWrittenQuestion, Buttons::YesNo, Icon::Question,
                                         QStringLiteral("Already recorded")) == Answer::Yes;
}

void frmWipReport::EffectWritten(const char* step)
{
    // Must be called only after the write has succeeded, since the mark is what makes
    // MayWriteEffect ask next time.
    State.Marks.written(QString::fromLatin1(step));
}

void frmWipReport::Query(const QString& prompt, const QString& kind, bool showBackup, bool showQuantity)
{
    lblQuery->setText(prompt);
    // Set anew for each question, so a free-text step does not leave capitals off for the next
    // one.
    if (main_.MhState1)
        main_.MhState1->setValue(!isFreeTextStep(State.CurrentStep));
    cmdBack->setVisible(showBackup);
    lblQty->setVisible(showQuantity);
    txtQty->setVisible(showQuantity);
    Spin1->setVisible(showQuantity);
    // Each question with a quantity starts again at 1; an earlier step's number is not carried
    // over.
    if (showQuantity)
        txtQty->setText(QStringLiteral("1"));
    // The narrow box ends at 180 + 4695 = 4875, just short of the quantity box at 4950. The wide
    // one ends at 5730 and would cover it.
    placeTwips(txtEnter, 180, 1275, showQuantity ? NarrowAnswer : WideAnswer, 645);
    const bool known = kind == querykind::TextInput || kind == querykind::YesOrNo || kind == querykind::EmptyWait ||
                       kind == querykind::FindItem || kind == querykind::MoneyOptions;
    // An unknown kind is reported and left out of lastQuery_, so restoreQuestion still has the
    // last usable question to go back to.
    if (!known) {
        station_.env.dialogs->tell(
            QStringLiteral("The subroutine 'Query' was called with an unknown 'TypeOfSetup' parameter: ") + kind +
            QStringLiteral(".  This may result in an unintended dialog sequence."));
        return;
    }
    // Stored before the controls are set up, because setUpKind leaves most kinds undone while the
    // window is hidden and restoreQuestion finishes them from this copy.
    lastQuery_ = {prompt, kind, showBackup, showQuantity};
    if (kind == querykind::TextInput) {
        // The box is emptied without the answer check reacting.
        settingUp_ = true;
        // The box is emptied here and not in setUpKind, which restoreQuestion also calls and which
        // must keep the text typed so far.
        txtEnter->setText(QString());
        settingUp_ = false;
    }
    setUpKind(kind);
}

void frmWipReport::setUpKind(const QString& kind)
{
    if (kind == querykind::TextInput) {
        setReportHeight(TextHeight);
        txtEnter->show();
        cmdExit->show();
        for (QWidget* w : std::initializer_list<QWidget*>{cmdYes, cmdNo, cmdEnter, cboFndItm, opt1, opt2, opt3})
            w->hide();
        // Called by hand because the emptying was silenced, or because kept text is being shown
        // again. Enter was hidden just above and comes back only if the check accepts what is in
        // the box.
        txtEnter_Change();
        txtEnter->setFocus();
        return;
    }
    if (kind == querykind::EmptyWait) {
        txtEnter->hide();
        cmdEnter->hide();
        cmdExit->hide();
        return;
    }
    // The other kinds are set up only on screen; a hidden window sets them up again
    // when it is next activated.
    if (!isVisible())
        return;
    if (kind == querykind::YesOrNo) {
        setReportHeight(TextHeight);
        cmdYes->show();
        cmdNo->show();
        cmdExit->show();
        for (QWidget* w : std::initializer_list<QWidget*>{cmdEnter, cboFndItm, txtEnter, opt1, opt2, opt3})
            w->hide();
        // Clears the previous text answer quietly; with the flag off, the change would run the
        // answer check for a step that takes no text.
        settingUp_ = true;
        txtEnter->setText(QString());
        settingUp_ = false;
        cmdYes->setFocus();
    } else if (kind == querykind::FindItem) {
        // The find list needs 5000 twips instead of the usual 2475; the other kinds set the
        // smaller height again.
        setReportHeight(FindItemHeight);
        // Grown, the window reaches down over the jobs window standing under it, which
        // must not hide the find list.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->raise();
        cboFndItm->show();
        cmdExit->show();
        for (QWidget* w : std::initializer_list<QWidget*>{cmdYes, cmdNo, cmdEnter, txtEnter, opt1, opt2, opt3})
            w->hide();
        // This also runs when the question is restored, so unlike a typed answer, a search begun
        // before the window was left starts afresh.
        cboFndItm->clear();
        cboFndItm->setFocus();
    } else if (kind == querykind::MoneyOptions) {
        setReportHeight(TextHeight);
        for (QWidget* w : std::initializer_list<QWidget*>{opt1, opt2, opt3, cmdExit})
            w->show();
        for (QWidget* w : std::initializer_list<QWidget*>{cmdYes, cmdNo, cmdEnter, cboFndItm, txtEnter})
            w->hide();
        // An exclusive group does not let its checked button be unchecked, so exclusiveness is
        // lifted while the earlier choice is cleared.
        for (QRadioButton* o : {opt1, opt2, opt3}) {
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
        opt1->setText(QStringLiteral("'C'ash"));
        opt2->setText(QStringLiteral("Chec'k'"));
        opt3->setText(QStringLiteral("'B'ankcard"));
    }
}

// The question on screen again as it was, typed text kept.
void frmWipReport::restoreQuestion()
{
    // The kind is empty until Query has accepted a first question. Query itself is not used here,
    // as it would empty the answer box and set the quantity back to 1.
    if (lastQuery_.kind.isEmpty())
        return;
    lblQuery->setText(lastQuery_.prompt);
    cmdBack->setVisible(lastQuery_.backup);
    setUpKind(lastQuery_.kind);
}

void frmWipReport::txtEnter_Change()
{
    if (settingUp_)
        return;
    const AnswerCheck check = CheckReportAnswer(State.CurrentStep, txtEnter->text(), station_.techs,
                                                *station_.env.clock);
    // When the check does not react, the Enter button stays as it was, shown or hidden.
    if (!check.reacts)
        return;
    cmdEnter->setVisible(check.enter);
    if (check.beep)
        Sound::Beep();
}

// Used when an invoice number is turned down. Setting the shortened text runs the answer check
// again, so Enter is judged by the new text, and the cursor goes to the end so that the user can
// simply retype the last character. An empty box stays empty.
void frmWipReport::removeLastTypedCharacter()
{
    QString typed = txtEnter->text();
    typed.chop(1);
    txtEnter->setText(typed);
    txtEnter->moveCursor(QTextCursor::End);
}

// ---- Answers -----------------------------------------------------------------------

void frmWipReport::cmdEnter_Click()
{
    // A typed answer goes through the same yes function as the Yes button; the row's function
    // reads the text through answer().
    if (const ReportStepRow* row = FindReportStep(State.CurrentStep); row && row->yes)
        row->yes(*this);
}

void frmWipReport::cmdYes_Click()
{
    if (const ReportStepRow* row = FindReportStep(State.CurrentStep); row && row->yes)
        row->yes(*this);
}

void frmWipReport::cmdNo_Click()
{
    if (const ReportStepRow* row = FindReportStep(State.CurrentStep); row && row->no)
        row->no(*this);
}

void frmWipReport::cmdBack_Click()
{
    // A Unit Info Sheet left open would belong to the step being left, so it is closed before
    // going back.
    if (Form* sheet = Form::findLoaded(QStringLiteral("frmUnitInfo")); sheet && sheet->isVisible())
        sheet->Unload();
    if (const ReportStepRow* row = FindReportStep(State.CurrentStep); row && row->back) {
        // The back function moves by AskStep, which calls Marks.asked. Those calls have to fall
        // between backingUp and backupDone for the marks to tell a backup from going forward.
        State.Marks.backingUp();
        row->back(*this);
        State.Marks.backupDone();
    }
}

void frmWipReport::option_Click(int index)
{
    // A check first needs the question about the name on it, so the payer is not filled in yet.
    // Cash and bankcard take the job's payer name and go straight to the amount.
    if (index == 2) {
        State.Money.Kind = QStringLiteral("K");
        AskStep(QStringLiteral("ChckNmSame"));
        return;
    }
    State.Money.Name = MoneyPayerName();
    // Drops a check number entered before the user backed up and chose another way of paying.
    State.Money.ChckNmbr.clear();
    State.Money.Kind = index == 1 ? QStringLiteral("C") : QStringLiteral("B");
    AskStep(QStringLiteral("HowMuch"));
}

void frmWipReport::Spin1_Change(int delta)
{
    // A box that holds no whole quantity counts as 0: up gives 1, down leaves it.
    const int quantity = WholeQuantity(txtQty->text()).value_or(0);
    // Down stops at 1: from 3 it gives 2, while 1 and 0 stay as they are.
    if (delta < 0 && quantity <= 1)
        return;
    txtQty->setText(QString::number(quantity + delta));
}

void frmWipReport::Form_KeyDown(int& KeyCode, int Shift)
{
    // In ZeriDudideMode the global keys are not consulted, and Alt combinations are swallowed, so
    // Alt-F7 does nothing from this window.
    if (!main_.ZeriDudideMode()) {
        if (HandleGlobalKeys(this, KeyCode, Shift)) {
            keyTaken_ = true;
            return;
        }
    } else if (Shift == AltMask) {
        KeyCode = 0;
        keyTaken_ = true;
        return;
    }
    if (KeyCode == 0)
        return;
    // Clears a flag left by an earlier key that produced no character; otherwise the next letter
    // typed would be lost.
    keyTaken_ = false;
    const auto take = [this, &KeyCode] {
        KeyCode = 0;
        keyTaken_ = true;
    };
    if (KeyCode == vk::Escape) {
        // The key is marked as used before the action, because the action may close this window or
        // move the focus to another control.
        take();
        cmdExit_Click();
        return;
    }
    // Ctrl and Alt combinations are left to the control with the focus, so Ctrl-C in a box does
    // not choose Cash.
    if (Shift & (CtrlMask | AltMask))
        return;
    const struct {
        int key;
        QAbstractButton* button;
    } hotKeys[5] = {{'Y', cmdYes}, {'N', cmdNo}, {'C', opt1}, {'K', opt2}, {'B', opt3}};
    for (const auto& hot : hotKeys) {
        // A letter counts as a hot key only while its button is on screen. During a text question
        // these buttons are hidden, and Y, N, C, K and B are typed as usual.
        if (KeyCode == hot.key && hot.button->isVisible()) {
            take();
            hot.button->click();
            return;
        }
    }
    if (KeyCode == vk::Return && QApplication::focusWidget() == txtEnter) {
        take();
        // A visible Enter button means that the answer has passed its check. Otherwise Return
        // gives a hint at the invoice number and a beep elsewhere.
        if (cmdEnter->isVisible())
            cmdEnter->click();
        else if (IsStep(State.CurrentStep, "GetInvNmbr"))
            station_.env.dialogs->tell(
                QStringLiteral("You must enter a FULL invoice number, including any leading zeroes."), Icon::None,
                QStringLiteral("Hint"));
        else
            Sound::Beep();
    }
}

// ---- Starting, activating, ending ------------------------------------------------------

void frmWipReport::ShowForReports()
{
    Show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea()) {
        // Making the active subwindow active again brings no new activation, so Form_Activate is
        // called directly in that case.
        if (sub->mdiArea()->activeSubWindow() == sub)
            Form_Activate();
        else
            sub->mdiArea()->setActiveSubWindow(sub);
    }
}

void frmWipReport::LoadWithRequest(qint32 jobNumber, std::function<void()> showMapAgain)
{
    // Start from an empty step, so nothing of an earlier report is resumed. FromOutside makes
    // FinishOneThenProceed close the window at the end instead of asking for another invoice.
    State.FromOutside = true;
    State.CurrentStep.clear();
    State.Marks.clear();
    if (showMapAgain)
        ShowMapWithReloadedData = std::move(showMapAgain);
    // The window must be visible before CnfrmJob is asked, since setUpKind skips yes-or-no
    // questions in a hidden window.
    ShowForReports();
    // The number and the fresh per-job values are in place before AskStep, whose row functions may
    // read them, and before Form_Activate, which loads the job by this number.
    State.RprtInvNmbr = jobNumber;
    State.PartsOrdered = false;
    State.SchdPos = 0;
    State.FirstStockUse = true;
    AskStep(QStringLiteral("CnfrmJob"));
    // The JobsCurrent window is brought to the job as an activation brings it.
    Form_Activate();
}

// Brings the screen in line with the current step: asks for an invoice number when no report is
// under way, otherwise loads the job, shows its window and puts the question back without asking
// the step anew.
void frmWipReport::Form_Activate()
{
    // Showing the jobs window, processing events and activating the subwindow below can each lead
    // back here; activating_ stops that loop.
    if (!isVisible() || main_.values.DemoRunning || activating_)
        return;
    activating_ = true;
    const QString& step = State.CurrentStep;
    if (step.isEmpty() || IsStep(step, "GetInvNmbr")) {
        AskStep(QStringLiteral("GetInvNmbr"));
    } else if (!(IsStep(step, "CnfrmSchdEntry") && CondensedReports)) {
        frmWipReview& jobs = review();
        // The job is requested only if the jobs window holds another one, so a plain return to the
        // report does not load it again.
        if (jobs.Loaded.InvNmbr != State.RprtInvNmbr) {
            jobs.RequestJob(State.RprtInvNmbr);
            jobs.clearRequest();
        }
        // At GetUIS and ConfirmUIS the report does not pull itself to the front or restore its
        // question; GetUIS only gets its Exit button back.
        if (IsStep(step, "GetUIS")) {
            cmdExit->show();
        } else if (!IsStep(step, "ConfirmUIS")) {
            if (!jobs.isVisible())
                jobs.Show();
            // The question stays as it was: a click into another window moves the
            // report on to nothing.
            restoreQuestion();
            // Lets the activation caused by showing the jobs window run its course while the guard
            // is set, so that the report window is the one that ends up in front.
            QApplication::processEvents();
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
                sub->mdiArea()->setActiveSubWindow(sub);
            if (!lastQuery_.kind.isEmpty() && lastQuery_.kind == querykind::TextInput)
                txtEnter->setFocus();
        }
    }
    activating_ = false;
}

void frmWipReport::Form_Deactivate() {}

void frmWipReport::FinishOneThenProceed()
{
    // The check-off works from State, so it has to come before the next step or the clearing of
    // technician and date below.
    CheckOffDispatch();
    frmWipReview& jobs = review();
    // What the report wrote into the history box since the last save is saved before
    // the window goes out of sight.
    if (jobs.Loaded.RcrdChngd && jobs.Loaded.RcrdNmbr > 0)
        jobs.RecordChanges();
    jobs.Hide();
    if (State.FromOutside) {
        // Copied first, because Unload leads to the deletion of this window and with it of the
        // member; the local copy is still there to call.
        const std::function<void()> back = ShowMapWithReloadedData;
        Unload();
        if (back)
            back();
        return;
    }
    AskStep(QStringLiteral("GetInvNmbr"));
    // The next job must not inherit the technician and date of this visit.
    State.ActualTech.clear();
    State.ActualDate.clear();
}

void frmWipReport::closeReport()
{
    logOut(false);
    // Looked up with findLoaded and not review(), as there may be no such window to close. No
    // member is touched after Unload.
    Form* jobs = Form::findLoaded(QStringLiteral("frmWipReview"));
    Unload();
    if (jobs)
        jobs->Unload();
}

void frmWipReport::cmdExit_Click()
{
    // With the Unit Info Sheet open, Exit closes just that sheet and the report stays at its
    // question.
    if (Form* sheet = Form::findLoaded(QStringLiteral("frmUnitInfo")); sheet && sheet->isVisible()) {
        sheet->Unload();
        return;
    }
    // No job is being reported on at this step, so nothing would be lost and the choices are not
    // offered.
    if (IsStep(State.CurrentStep, "GetInvNmbr")) {
        closeReport();
        return;
    }
    switch (AskMultipleChoice(*station_.env.dialogs, ExitChoices)) {
    case 2:
        // Both windows are hidden, not unloaded, so State survives and the next activation resumes
        // at the same step.
        logOut(false);
        review().Hide();
        Hide();
        return;
    case 3: return;
    default: closeReport(); return;
    }
}

// ---- The schedule and the status -------------------------------------------------------

bool frmWipReport::FindNextScheduleEntryOfJob()
{
    try {
        // The qualified name is needed: without it the call would find this member function and
        // not the free one.
        return ::wf::FindNextScheduleEntryOfJob(station_, State);
    } catch (const FileError& error) {
        station_.env.dialogs->tell(error.description() + QStringLiteral(" (") + station_.paths.SchdListPath +
                                   QStringLiteral(")"));
        // A failed read counts as no entry found, and the details of an earlier entry are wiped so
        // that they cannot pass for this job's.
        State.ActualTech.clear();
        State.ActualDate.clear();
        return false;
    }
}

void frmWipReport::SetJobStatus(int code)
{
    frmWipReview& jobs = review();
    const auto boxes = jobs.statusBoxes();
    for (StatusBox* box : boxes)
        box->setChecked(false);
    // Codes 1 to 9 use the box one place lower, so 3 checks boxes[2], and 0 uses the tenth box,
    // boxes[9]. Any other code leaves them all unchecked.
    if (code >= 1 && code <= 9)
        boxes[code - 1]->setChecked(true);
    else if (code == 0)
        boxes[9]->setChecked(true);
    // Only marks the record as changed; the caller has to save it with RecordChanges.
    jobs.Loaded.RcrdChngd = true;
}

void frmWipReport::CheckOffDispatch()
{
    CheckOffOutcome outcome;
    try {
        outcome = ::wf::CheckOffDispatch(station_, State);
    } catch (const FileError& error) {
        station_.env.dialogs->tell(QStringLiteral("Encountered error # ") + QString::number(error.number()) +
                                   QStringLiteral(" (") + error.description() +
                                   QStringLiteral(") while in the CheckOffDispatch procedure of frmWipReport.  Some "
                                                  "of your work may not be properly saved."));
        return;
    }
    if (!outcome.ran)
        return;
    // A positive record number means that the entry was checked off. The log-out timer then starts
    // again if the logo window is in view.
    if (outcome.listRecord > 0) {
        Form* logo = main_.logoWindow();
        if (logo && logo->isVisible())
            logOut(true);
        return;
    }
    station_.env.dialogs->tell(
        QStringLiteral("Evidently there is still a defect in the underlying code right here, for Wrenfield has failed "
                       "to check-off this appointment.  Please let Orrin know he's still got more work to do."),
        Icon::Information, QStringLiteral("SORRY"));
}

// ---- The history ---------------------------------------------------------------------

bool frmWipReport::AppendHistory(const QString& text)
{
    frmWipReview& jobs = review();
    DialogHost& dialogs = *station_.env.dialogs;
    // Converted to the stored form before counting, so that a line break is measured as CR LF and
    // not as the single character in the box.
    QString history = reportHistoryFromBox(jobs.txtHistory->toPlainText());
    const qsizetype wanted = HistoryBytes(history + text);
    if (wanted > ReportHistoryRoom) {
        // Never cut: the user chooses to give up the oldest lines or to stop here.
        const std::optional<QString> trimmed = TrimOldestHistoryLines(history, HistoryBytes(text));
        // If trimming cannot make enough room, the question is not asked and the result is false,
        // with history and box untouched.
        if (!trimmed ||
            dialogs.message(HistoryTrimQuestion(wanted), Buttons::YesNo, Icon::Question, QStringLiteral("History full")) !=
                Answer::Yes)
            return false;
        history = *trimmed;
    }
    history += text;
    jobs.txtHistory->setPlainText(reportHistoryForBox(history));
    jobs.Loaded.RcrdChngd = true;
    if (jobs.RecordChanges() == LoadedJob::SaveResult::Refused)
        return false;
    const QString message = HistorySpaceMessage(HistoryBytes(reportHistoryFromBox(jobs.txtHistory->toPlainText())));
    if (!message.isEmpty()) {
        // The beep depends on how HistorySpaceMessage words its text; a warning that no longer
        // begins with "You're" would be shown silently.
        if (message.startsWith(QLatin1String("You're")))
            Sound::Beep();
        dialogs.tell(message);
    }
    return true;
}

bool frmWipReport::AppendHistoryNewLine(const QString& text)
{
    frmWipReview& jobs = review();
    // Joined with a bare line feed, because the text goes directly back into the box and not
    // through the stored form.
    jobs.txtHistory->setPlainText(jobs.txtHistory->toPlainText() + QLatin1Char('\n') + text);
    jobs.Loaded.RcrdChngd = true;
    return jobs.RecordChanges() != LoadedJob::SaveResult::Refused;
}

void frmWipReport::ComposeArrivalLine()
{
    frmWipReview& jobs = review();
    const QString line = VisitLine(State, CondensedReports, *station_.env.clock);
    // The last saved history comes from the snapshot of the loaded record and is empty if there is
    // none. WithVisitLine gets it beside the present text, which is why that text is converted to
    // the stored line breaks first.
    const QString saved = jobs.Loaded.Snapshot.isEmpty() ? QString()
                                                         : JobRecord::fromRecord(jobs.Loaded.Snapshot).History;
    const QString history = reportHistoryFromBox(jobs.txtHistory->toPlainText());
    jobs.txtHistory->setPlainText(reportHistoryForBox(WithVisitLine(history, saved, line)));
    // Nothing is saved here; a later AppendHistory, or FinishOneThenProceed at the latest, writes
    // the line to the record.
    jobs.Loaded.RcrdChngd = true;
}

bool frmWipReport::RecordJobCompleted()
{
    // The status becomes Completed only together with the words that say so.
    if (!AppendHistory(QStringLiteral(", Job Cmpltd.")))
        return false;
    // AppendHistory has already saved the words, so the status set here needs the second save
    // below.
    SetJobStatus(Completed);
    return review().RecordChanges() != LoadedJob::SaveResult::Refused;
}

void frmWipReport::FindJobToReport()
{
    DialogHost& dialogs = *station_.env.dialogs;
    FoundJob found;
    try {
        // The opening lasts only for the try block, so it has ended before any message waits for
        // the user.
        JobsCurrentReadOpen open(station_.catalogue);
        found = FindJobRecord(station_, State.RprtInvNmbr, JobRecordCount(station_.catalogue));
    } catch (const FileError& error) {
        dialogs.tell(error.description() + QStringLiteral(" (") + station_.paths.WipFilePath + QStringLiteral(")"));
        return;
    }
    TellNewJobOrderFault(dialogs, found);
    // The sign of Pointer tells the outcome: negative for an archived job, 0 for one not found,
    // positive for a job that can be reported on.
    if (found.Pointer < 0) {
        dialogs.tell(QStringLiteral("That item has already been moved into the JobsArchive.  Thus, it's too late to "
                                    "make any PostActionReport in its regard."),
                     Icon::Information, QStringLiteral("----SORRY----"));
        // The question comes up only if a schedule entry exists. The name shown is the key without
        // its first two characters and surrounding blanks.
        if (FindNextScheduleEntryOfJob() &&
            dialogs.message(QStringLiteral("There's an appointment item on this invoice, supposedly awaiting a "
                                           "Post-Action report from '") +
                                TrimBlanks(State.SchdKey.mid(2)) +
                                QStringLiteral("'.  Since the invoice has already been archived, do you wish to "
                                               "delete that reference (we recommend yes)?"),
                            Buttons::YesNo, Icon::None, QStringLiteral("Delete Appointment Reference?")) ==
                Answer::Yes)
            CheckOffDispatch();
        // The report stays at the invoice number: the next job's search starts afresh.
        State.SchdPos = 0;
        State.ActualTech.clear();
        State.ActualDate.clear();
        removeLastTypedCharacter();
        return;
    }
    if (found.Pointer == 0) {
        dialogs.tell(QStringLiteral("That invoice number cannot be found."), Icon::None,
                     QStringLiteral("-----SORRY-----"));
        removeLastTypedCharacter();
        return;
    }
    frmWipReview& jobs = review();
    // The request stays in force while CnfrmJob is set up and is withdrawn afterwards, so
    // clearRequest must not move ahead of AskStep.
    jobs.RequestJob(State.RprtInvNmbr);
    AskStep(QStringLiteral("CnfrmJob"));
    jobs.clearRequest();
}

// ---- In the main window ----------------------------------------------------------------

frmWipReport& WipReportFormOf(MainWindow& main, Station& station)
{
    // A window is reused only if it belongs to this main window and is not already unloaded;
    // otherwise a new one is made below.
    for (Form* form : Form::loadedForms())
        if (auto* report = qobject_cast<frmWipReport*>(form); report && !report->isUnloaded() &&
                                                               report->window() == &main)
            return *report;
    auto* report = new frmWipReport(main, station);
    QMdiSubWindow* sub =
        main.mdiArea()->addSubWindow(report, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setObjectName(QStringLiteral("frmWipReport_frame"));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The deletion is deferred, so functions such as closeReport that call Unload can still run to
    // their end. The frame takes the report with it.
    QObject::connect(report, &Form::unloaded, sub, &QObject::deleteLater);
    // Both get a first size so that setReportHeight can measure the frame as the difference
    // between them.
    report->setFixedSize(twipsToPixels(frmWipReport::FormWidth), twipsToPixels(frmWipReport::TextHeight));
    sub->setFixedSize(sub->minimumSizeHint());
    report->setReportHeight(frmWipReport::TextHeight);
    report->setTop(main.ZeriDudideMode() ? 2000 : 1500);
    report->setLeft((Form::DesignWidth - frmWipReport::FormWidth) / 2.0);
    // The window starts hidden; ShowForReports brings it up and starts the questions.
    report->Hide();
    return *report;
}

void InstallWipReport(MainWindow& main, Station& station)
{
    // The window is looked up at each call, so a report closed earlier is made anew. Main window
    // and station are held by reference and must outlive both registrations.
    const auto open = [&main, &station] { WipReportFormOf(main, station).ShowForReports(); };
    main.globalKeys().registerFunctionKey(vk::F7, AltMask, open);
    main.setMenuAction(QStringLiteral("mnuWipRprt"), open);
}

} // namespace wf
