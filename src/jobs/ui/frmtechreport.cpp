/*
 * Runs the window where a technician logs in by initials and code, handles mail, looks up jobs and
 * starts his reports, and where office staff get a mail greeting. It works as a state machine:
 * EnterMode clears the page and shows the controls of the new mode, while Form_KeyDown passes keys
 * to escapeKey or anyKey, which choose the next mode from CurrentMode. Form_Activate picks the
 * mode when the window comes to the front. A one-minute timer counts idle time towards a log-out
 * request, and closing puts back the station initials found at opening.
 */
#include "jobs/ui/frmtechreport.h"

#include "shell/ui/textbox.h"
#include "core/ui/placement.h"
#include "core/station.h"
#include "core/text.h"
#include "startup/techlogin.h"
#include "jobs/techlookup.h"
#include "jobs/techsession.h"
#include "jobs/ui/frmwiparcrvw.h"
#include "jobs/ui/frmwipreport.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "files/earningsrates.h"
#include "files/stafftables.h"
#include "core/errors.h"
#include "platform/environment.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/frmsetprinter.h"
#include "shell/ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace wf {

namespace {

const QColor TechBack(0, 0, 128);

// Mode names are compared without regard to case, and the same test serves for the instruction
// texts in runInstruction and Form_KeyDown.
bool isMode(const QString& mode, const char* name)
{
    return mode.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The any-key catcher: a button that takes the focus, clicks and keys but draws
// nothing, so that its tiny corner of the window shows no sliver of a button.
class KeyCatcher : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {}
};

// Buttons start hidden, because EnterMode decides which ones a mode offers. The template parameter
// lets the any-key catcher be built the same way with a class of its own.
template <class Button = QPushButton>
QPushButton* techButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                        int height)
{
    auto* button = new Button(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    placeTwips(button, left, top, width, height);
    button->hide();
    return button;
}

} // namespace

frmTechReport::frmTechReport(MainWindow& main, Station& station, QWidget* parent)
    : Form(parent), main_(main), station_(station)
{
    setObjectName(QStringLiteral("frmTechReport"));
    setCaption(QStringLiteral("Communications with, and Reports from, Technicians"));
    setBackColor(TechBack);
    buildControls();
    buildMailPage();
    // Taken before a log-in can overwrite the station's initials with the technician's;
    // Form_Unload and an Esc at the mail greeting restore them from here.
    initialsBefore_ = station_.stations.StationInitials;
    setKeyPreview(true);
    // A handler marks a key as used by setting KeyCode to 0. Comparing the code before and after
    // the call tells whether that happened, and keyTaken_ carries the answer to the key press that
    // follows, where Form_KeyPress drops the character.
    formEvents().keyDown = [this](int& KeyCode, int Shift) {
        const int pressed = KeyCode;
        Form_KeyDown(KeyCode, Shift);
        keyTaken_ = pressed != 0 && KeyCode == 0;
    };
    formEvents().keyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
}

frmTechReport::~frmTechReport() = default;

// Builds the controls once, at fixed places in twips. The message, the entry boxes, the buttons
// and the job list start hidden; the modes show what they need.
void frmTechReport::buildControls()
{
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    lblMsg->setAlignment(Qt::AlignCenter);
    QFont message = lblMsg->font();
    message.setBold(true);
    message.setPointSize(14);
    lblMsg->setFont(message);
    lblMsg->setStyleSheet(QStringLiteral("color: white;"));
    placeTwips(lblMsg, 600, 360, 10140, 3900);
    lblMsg->hide();

    lblInstrct = new QLabel(this);
    lblInstrct->setObjectName(QStringLiteral("lblInstrct"));
    lblInstrct->setWordWrap(true);
    lblInstrct->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInstrct->setStyleSheet(QStringLiteral("color: white;"));
    placeTwips(lblInstrct, 8760, 240, 2460, 5400);
    lblInstrct->hide();

    // This box takes the initials at log-in and the search text in the lookup mode;
    // txtEnter_Change tells the two uses apart by the mode.
    txtEnter = new TextBox(this);
    txtEnter->setObjectName(QStringLiteral("txtEnter"));
    txtEnter->setMaxLength(30);
    QFont entry(QStringLiteral("MS Sans Serif"), 24);
    entry.setBold(true);
    txtEnter->setFont(entry);
    placeTwips(txtEnter, 2610, 4380, 6100, 660);
    txtEnter->hide();
    on(txtEnter).change = [this] { txtEnter_Change(); };
    on(txtEnter).gotFocus = [] { ProgramKeyboardState().setUpperCaseEntry(true); };

    // Lies exactly over txtEnter, with the same place, size and font, so that the code step looks
    // like the same box asking a second question. Only one of the two is shown at a time during
    // log-in.
    txtCode = new QLineEdit(this);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtCode->setEchoMode(QLineEdit::Password);
    txtCode->setMaxLength(MaxTechCodeDigits);
    txtCode->setFont(entry);
    placeTwips(txtCode, 2610, 4380, 6100, 660);
    txtCode->hide();

    // The top is worked out from the form height so that the button's lower edge stays 420 twips
    // above it: the 195 subtracted first is the button's own height.
    cmdAnyKey =
        techButton<KeyCatcher>(this, "cmdAnyKey", QStringLiteral("Command1"), 0, FormHeight - 195 - 420, 90, 195);
    QObject::connect(cmdAnyKey, &QPushButton::clicked, this, [this] { cmdAnyKey_Click(); });

    // The five menu buttons share this left edge and size and stand 450 twips apart (5280, 5730,
    // 6180 and so on), which leaves a gap of 45 between buttons 405 high.
    const int left = 2520, width = 6300, height = 405;
    cmdLookUp = techButton(this, "cmdLookUp", QStringLiteral("Click here (or F1) to lookup Jobs in CustomerDbase"),
                           left, 5280, width, height);
    cmdMail = techButton(this, "cmdMail", QStringLiteral("Click here (or F2) to compose and send interoffice mail"),
                         left, 5730, width, height);
    cmdRstck = techButton(this, "cmdRstck", QStringLiteral("Click here (or F3) to print a list of your restock needs"),
                          left, 6180, width, height);
    cmdSeeMap = techButton(this, "cmdSeeMap", QStringLiteral("Click here (or F4) to view the Dispatch Map"), left,
                           6630, width, height);
    cmdClockInOut = techButton(this, "cmdClockInOut", QStringLiteral("Click here (or F5) to Clock In/Out"), left,
                               7080, width, height);
    QObject::connect(cmdClockInOut, &QPushButton::clicked, this, [this] { cmdClockInOut_Click(); });
    QObject::connect(cmdLookUp, &QPushButton::clicked, this, [this] { cmdLookUp_Click(); });
    QObject::connect(cmdMail, &QPushButton::clicked, this, [this] { cmdMail_Click(); });
    QObject::connect(cmdSeeMap, &QPushButton::clicked, this, [this] { cmdSeeMap_Click(); });
    QObject::connect(cmdRstck, &QPushButton::clicked, this, [this] { cmdRstck_Click(); });

    lstDbase = new QListWidget(this);
    lstDbase->setObjectName(QStringLiteral("lstDbase"));
    lstDbase->setFont(QFont(QStringLiteral("Fixedsys"), 9));
    placeTwips(lstDbase, 2610, 120, 6100, 4930);
    lstDbase->hide();
    // A change of row covers the arrow keys and changes made by code; the click signal is needed
    // as well, because clicking the row that is already current changes no row. A click on a
    // different row therefore reaches lstDbase_Click through both signals.
    QObject::connect(lstDbase, &QListWidget::currentRowChanged, this, [this](int) { lstDbase_Click(); });
    QObject::connect(lstDbase, &QListWidget::itemClicked, this, [this] { lstDbase_Click(); });

    cmdPrintJob = techButton(this, "cmdPrintJob", QStringLiteral("&Print Job History"), 8820, 4380, 2340, 450);
    // While the mouse is held down the caption teaches the keyboard way; releasing it brings back
    // the normal caption, and with its "&" the Alt-P shortcut.
    on(cmdPrintJob).mouseDown = [this](int, int, double, double) {
        cmdPrintJob->setText(QStringLiteral("next time try 'P' or 'Alt-P'"));
    };
    on(cmdPrintJob).mouseUp = [this](int, int, double, double) {
        cmdPrintJob->setText(QStringLiteral("&Print Job History"));
    };
    QObject::connect(cmdPrintJob, &QPushButton::clicked, this, [this] { cmdPrintJob_Click(); });

    // One tick a minute. tmrLogOut_Timer counts the ticks in IdleTicks, so the length of the idle
    // period is set there and not by this interval.
    tmrLogOut = new QTimer(this);
    tmrLogOut->setObjectName(QStringLiteral("tmrLogOut"));
    tmrLogOut->setInterval(60000);
    QObject::connect(tmrLogOut, &QTimer::timeout, this, [this] { tmrLogOut_Timer(); });
}

// ---- The modes -------------------------------------------------------------------------

bool frmTechReport::InMode(const char* mode) const
{
    return isMode(CurrentMode, mode);
}

// In technician mode the greeting uses the name of whoever is logged in, so LoggedTech must be set
// before a mode that greets him; otherwise it uses the first word of the station's name.
QString frmTechReport::FirstName() const
{
    if (main_.ZeriDudideMode())
        return GetFirstWord(GetTechName(station_.techs, LoggedTech));
    return GetFirstWord(station_.local.StationName);
}

// Besides the menu buttons this hides the entry boxes, the any-key catcher and the message, so a
// mode starts from a blank page. The job list and the instruction label are not touched here.
void frmTechReport::HideMenuButtons()
{
    for (QWidget* control : std::initializer_list<QWidget*>{cmdLookUp, cmdMail, cmdRstck, cmdSeeMap, cmdClockInOut,
                                                            txtEnter, txtCode, cmdAnyKey, lblMsg})
        control->hide();
}

// The restock and map buttons need a logged-in technician, and the clock button needs PaidHourly,
// which submitCode works out at log-in. A hidden button also turns off its function key, since
// Form_KeyDown tests visibility.
void frmTechReport::ShowMenuButtons()
{
    cmdLookUp->show();
    cmdMail->show();
    if (!LoggedTech.isEmpty()) {
        cmdRstck->show();
        cmdSeeMap->show();
    }
    if (PaidHourly)
        cmdClockInOut->show();
}

void frmTechReport::showMessage(const QString& text)
{
    lblMsg->setText(text);
    lblMsg->show();
}

// Pass true to give the catcher the focus as well; the office modes pass false and leave the focus
// where it is.
void frmTechReport::showAnyKeyCatcher(bool focus)
{
    cmdAnyKey->show();
    if (focus)
        cmdAnyKey->setFocus();
}

void frmTechReport::startTimerIfTechMode()
{
    if (main_.ZeriDudideMode())
        SetLogOutTimer(true);
}

// Turning the timer on keeps the ticks counted so far, while turning it off sets them back to 0,
// so a fresh idle period needs an off before the on. Outside technician mode a request to start
// falls through and stops the timer instead.
void frmTechReport::SetLogOutTimer(bool on)
{
    if (on && main_.ZeriDudideMode()) {
        tmrLogOut->start();
        return;
    }
    tmrLogOut->stop();
    IdleTicks = 0;
}

// The one way into a mode. The page is cleared first, so each branch only shows what it needs.
// Data used in the texts, such as MailCount and UnreportedItems, must be up to date before the
// call, except in the branches that count for themselves. Some branches start other work, and the
// log-out request does not return until it is answered or the window goes.
void frmTechReport::EnterMode(QString mode)
{
    PriorMode = CurrentMode;
    CurrentMode = mode;
    HideMailPage();
    HideMenuButtons();
    const QString first = FirstName();
    if (isMode(mode, techmode::GetTechID)) {
        setCaption(QStringLiteral("Communications with, and reports from, Technicians"));
        // Both are reset before the box is emptied below, because that can fire txtEnter_Change,
        // which must find the log-in back at its first step.
        codeStep_ = false;
        pendingTech_.clear();
        showMessage(QStringLiteral("Please enter your tech code"));
        txtEnter->setText(QString());
        // Puts the box back where buildControls placed it, as it is shared with the lookup mode.
        placeTwips(txtEnter, 2610, 4380, 6100, 660);
        txtEnter->show();
        txtEnter->setFocus();
        SetLogOutTimer(false);
    } else if (isMode(mode, techmode::AnyKeyForTechMail)) {
        setCaption(techtext::TechCaption(GetTechName(station_.techs, LoggedTech)));
        showMessage(techtext::AnyKeyForTechMail(first, MailCount));
        showAnyKeyCatcher(true);
    } else if (isMode(mode, techmode::ReadMail)) {
        // Set before the mail is shown, because the later prompt for the reports is worded
        // according to whether mail was read.
        MailWasRead = true;
        SetLogOutTimer(false);
        ReadMail();
    } else if (isMode(mode, techmode::EmailReply)) {
        SetLogOutTimer(false);
        EmailReply();
    } else if (isMode(mode, techmode::AnyKeyForReports)) {
        setCaption(techtext::TechCaption(GetTechName(station_.techs, LoggedTech)));
        showMessage(techtext::AnyKeyForReports(first, MailWasRead));
        showAnyKeyCatcher(true);
        ShowMenuButtons();
        startTimerIfTechMode();
    } else if (isMode(mode, techmode::InReports)) {
        SetLogOutTimer(false);
        // From here on, leaving the mail leads to the end of the session or to the returning
        // modes, and no longer to the first prompt for reports.
        ReportsBegun = true;
        startReports();
    } else if (isMode(mode, techmode::RequestLogout)) {
        requestLogout();
    } else if (isMode(mode, techmode::ReturningDirty)) {
        // The list and the count come from the last CountUnreported, which the caller must have
        // run.
        showMessage(techtext::ReturningDirty(first, UnreportedItems, UnreportedCount));
        showAnyKeyCatcher(true);
        ShowMenuButtons();
        startTimerIfTechMode();
    } else if (isMode(mode, techmode::SecondChance)) {
        showMessage(techtext::SecondChance(first));
        showAnyKeyCatcher(true);
        startTimerIfTechMode();
    } else if (isMode(mode, techmode::ReturningClean)) {
        // Counted afresh because anyKey uses the number: with mail waiting a key opens it, with
        // none it closes the window.
        CountMail(station_.stations.StationInitials);
        showMessage(techtext::ReturningClean(first, MailCount));
        showAnyKeyCatcher(true);
        cmdLookUp->show();
        cmdMail->show();
        cmdRstck->show();
        cmdSeeMap->show();
        if (PaidHourly)
            cmdClockInOut->show();
        startTimerIfTechMode();
    } else if (isMode(mode, techmode::LeavingWithMail)) {
        // Uses the count LeaveSession has just made. Here Esc closes the window, while another key
        // goes back to the mail.
        showMessage(techtext::LeavingWithMail(first, MailCount));
        showAnyKeyCatcher(true);
        startTimerIfTechMode();
    } else if (isMode(mode, techmode::MakeMail)) {
        SetLogOutTimer(false);
        MakeMail();
    } else if (isMode(mode, techmode::Lookup)) {
        SetLogOutTimer(false);
        enterLookup();
    } else if (isMode(mode, techmode::NoMailOfficeGreeting)) {
        showMessage(techtext::NoMailOfficeGreeting(first));
        ShowMenuButtons();
    } else if (isMode(mode, techmode::AnyKeyForOfficeMail)) {
        showMessage(techtext::AnyKeyForOfficeMail(first, MailCount));
        showAnyKeyCatcher(false);
        ShowMenuButtons();
    } else if (isMode(mode, techmode::ReadOfficeMail)) {
        MailWasRead = true;
        ReadOfficeMail();
    } else if (isMode(mode, techmode::AfterOfficeMail)) {
        // Reading may have emptied the box, so the mail is counted again; at 0 the next ordinary
        // key closes the window.
        CountMail(station_.stations.StationInitials);
        showMessage(techtext::AfterOfficeMail(first, MailCount));
        showAnyKeyCatcher(false);
        ShowMenuButtons();
    }
}

// Chooses where to go once no mail is left. The office returns to its own prompt; a technician
// goes on to his reports, or, if he had already begun them, to the prompt that fits the last count
// of unreported items. No new count is made here.
void frmTechReport::EnterModeAfterMailboxEmptied()
{
    if (!main_.ZeriDudideMode())
        EnterMode(QString::fromLatin1(techmode::AfterOfficeMail));
    else if (ReportsBegun)
        EnterMode(QString::fromLatin1(UnreportedCount > 0 ? techmode::ReturningDirty : techmode::ReturningClean));
    else
        EnterMode(QString::fromLatin1(techmode::AnyKeyForReports));
}

void frmTechReport::CountUnreported()
{
    UnreportedItems.clear();
    int count = 0;
    UnreportedItems = FindUnreportedDispatches(station_.catalogue, LoggedTech, count);
    UnreportedCount = count;
}

// Ends the session only when no mail is waiting. Otherwise one more prompt is shown, and Esc there
// closes the window without passing through here again, so the user cannot be held in a loop.
void frmTechReport::LeaveSession()
{
    CountMail(station_.stations.StationInitials);
    if (MailCount > 0)
        EnterMode(QString::fromLatin1(techmode::LeavingWithMail));
    else
        closeWindow();
}

void frmTechReport::closeWindow()
{
    Unload();
}

// The text is kept as well as shown: runInstruction acts on it at activation, and Form_KeyDown
// lets it change what Esc does. It stays in force until another one is set.
void frmTechReport::SetInstruction(const QString& instruction)
{
    lblInstrct->setText(instruction);
    instruction_ = instruction;
}

// ---- Activation ----------------------------------------------------------------------

void frmTechReport::Form_Activate()
{
    // Entering a mode can show or hide windows and so bring a second activation while the first is
    // still running; the flag makes the inner one do nothing.
    if (activating_)
        return;
    activating_ = true;
    // Clears the flag on leaving the function by whichever return, so an early exit cannot block
    // later activations.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{activating_};

    ProgramKeyboardState().setUpperCaseEntry(true);
    // An open job lookup or a report window in use is taken up again as it was, ahead of the mode
    // logic below, which would replace it with a greeting.
    if (lstDbase->isVisible()) {
        reactivateLookup();
        return;
    }
    if (IsFormShowing(QStringLiteral("frmWipReport"))) {
        WipReportFormOf(main_, station_).ShowForReports();
        return;
    }
    if (!main_.ZeriDudideMode()) {
        // A mail page on screen is left alone, so switching windows does not throw away what is
        // being read or written.
        if (!MailPageShowing()) {
            CountMail(station_.stations.StationInitials);
            EnterMode(QString::fromLatin1(MailCount > 0 ? techmode::AnyKeyForOfficeMail
                                                        : techmode::NoMailOfficeGreeting));
        }
    } else if (!LoggedTech.isEmpty()) {
        // The log-out request is running its own waiting loop and watches CurrentMode; changing
        // the mode here would end that loop without an answer.
        if (!InMode(techmode::RequestLogout)) {
            CountUnreported();
            EnterMode(QString::fromLatin1(UnreportedCount > 0 ? techmode::ReturningDirty : techmode::ReturningClean));
        }
    } else if (!InMode(techmode::GetTechID)) {
        EnterMode(QString::fromLatin1(techmode::GetTechID));
    }
    runInstruction();
}

// Carries out what the window was opened for, after the activation has settled the mode and
// counted the mail. For mail it opens the waiting messages, or a new message when there are none.
void frmTechReport::runInstruction()
{
    if (lstDbase->isVisible())
        return;
    if (isMode(instruction_, SetForDbsSrch)) {
        cmdLookUp_Click();
    } else if (isMode(instruction_, SetForEmail)) {
        if (MailCount > 0)
            EnterMode(QString::fromLatin1(techmode::ReadOfficeMail));
        else
            cmdMail_Click();
    }
}

// ---- Log-in ------------------------------------------------------------------------------

void frmTechReport::txtEnter_Change()
{
    if (InMode(techmode::Lookup)) {
        lookupTextChanged();
        return;
    }
    // After the initials are accepted the code box has taken over, and changes in this box no
    // longer count.
    if (!InMode(techmode::GetTechID) || codeStep_)
        return;
    const QString typed = TrimBlanks(txtEnter->text());
    // What can never become a technician's initials (a personal code typed first) is
    // told at once, with what the prompt takes.
    if (const QString refusal = TechInitialsRefusal(station_.techs, typed); !refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    // Waits for two characters that name a known technician; an index below 1 means there is none.
    // With one letter typed, the prompt simply stays.
    if (typed.size() != 2 || GetTechIndex(station_.techs, typed) < 1)
        return;
    // The initials name the technician; his personal code, asked next, logs him in.
    pendingTech_ = typed.toUpper();
    // Set together with pendingTech_: from now on Form_KeyDown sends keys to codeKey. LoggedTech
    // stays unset until the code has been accepted.
    codeStep_ = true;
    showMessage(TechCodePrompt(GetFirstWord(GetTechName(station_.techs, pendingTech_))));
    txtEnter->hide();
    txtCode->clear();
    txtCode->show();
    txtCode->setFocus();
}

// Checks the typed code against the technician named by the initials, then either starts the
// log-in again with a message or opens the session.
void frmTechReport::submitCode()
{
    const QString code = txtCode->text();
    // The box is emptied at once, so the code does not stay in it whatever the result.
    txtCode->clear();
    const TechLogin result = CheckTechLogin(station_, pendingTech_, code);
    if (result != TechLogin::LoggedIn) {
        // Copied first, because EnterMode clears pendingTech_ and the message below still needs
        // the initials.
        const QString tech = pendingTech_;
        EnterMode(QString::fromLatin1(techmode::GetTechID));
        if (result != TechLogin::NotATechnician)
            Sound::Beep();
        // Must follow EnterMode, which would otherwise overwrite this text with its own prompt.
        showMessage(TechLoginMessage(result, tech, TechLoginLockSecondsLeft(station_)));
        return;
    }
    codeStep_ = false;
    LoggedTech = pendingTech_;
    pendingTech_.clear();
    // Set before the mail is counted below, since the count is made for the station's initials.
    station_.stations.StationInitials = LoggedTech;
    // The clock-in/out button is for technicians whose salary basis is "Hourly".
    PaidHourly = false;
    // With PaidHourly already false, a rates file that cannot be read is told and costs the
    // technician the clock button, but not the log-in.
    try {
        EarningsRates rates;
        GetEarningsRates(station_, LoggedTech, rates, EarningsPerson::Technician);
        // The qualifier is needed: inside the class the plain name means the member being set, not
        // the function.
        PaidHourly = wf::PaidHourly(rates);
    } catch (const FileError& error) {
        station_.env.dialogs->tell(QStringLiteral("The file '%1' could not be read: error # %2 (%3).")
                                       .arg(error.fileName().isEmpty() ? station_.paths.ErngsRtPath : error.fileName())
                                       .arg(error.number())
                                       .arg(error.description()),
                                   Icon::Exclamation);
    }
    CountMail(station_.stations.StationInitials);
    EnterMode(QString::fromLatin1(MailCount > 0 ? techmode::AnyKeyForTechMail : techmode::AnyKeyForReports));
    // Needed for the mail greeting, whose branch in EnterMode does not start the timer itself.
    startTimerIfTechMode();
}

// ---- Reports ---------------------------------------------------------------------------

void frmTechReport::startReports()
{
    // A report window left from earlier is unloaded first, so the reports begin with a new one.
    if (Form* old = Form::findLoaded(QStringLiteral("frmWipReport")))
        old->Unload();
    frmWipReport& report = WipReportFormOf(main_, station_);
    // The report window may outlive this one; the guarded pointer turns its timer calls into
    // nothing once this window is gone.
    QPointer<frmTechReport> self(this);
    report.SetLogOutTimer = [self](bool on) {
        if (self)
            self->SetLogOutTimer(on);
    };
    report.ShowForReports();
}

// ---- Inactivity ------------------------------------------------------------------------

void frmTechReport::tmrLogOut_Timer()
{
    // The first three ticks only raise the count from 0 to 3; the fourth, after about four minutes
    // without a reset, goes on to the log-out request. The same count then limits the wait for an
    // answer.
    if (IdleTicks < 3) {
        ++IdleTicks;
        return;
    }
    // Sets the count back to 0, so the request that follows gets its full four minutes.
    SetLogOutTimer(false);
    if (InMode(techmode::RequestLogout)) {
        // Nobody answered the request: the session ends and the logo comes back.
        unanswered_ = true;
        return;
    }
    // A visible map is sent an Esc key press as if typed. The call returns once the map has
    // handled it, so the steps below run after that.
    if (Form* map = Form::findLoaded(QStringLiteral("frmMap")); map && map->isVisible()) {
        int esc = vk::Escape;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(map, &press);
        Q_UNUSED(esc);
    }
    // Brings the counts and the underlying mode up to date before the request takes the page.
    Form_Activate();
    EnterMode(QString::fromLatin1(techmode::RequestLogout));
}

// Shows the request and waits here for an answer, blinking the message. The key handlers do not
// act themselves: they set CurrentMode to EscWasHit or OthrWasHit, which ends the loop, and the
// outcome is decided below it.
void frmTechReport::requestLogout()
{
    const QString first = FirstName();
    showMessage(techtext::RequestLogout(first));
    if (Form* report = Form::findLoaded(QStringLiteral("frmWipReport")); report && report->isVisible())
        report->Hide();
    showAnyKeyCatcher(true);
    // A request left unanswered for another four minutes ends the session.
    unanswered_ = false;
    tmrLogOut->start();
    // Closing can happen during a wait and destroy this object, so the pointer is tested after
    // waiting and before a member is touched.
    QPointer<frmTechReport> self(this);
    bool shown = true;
    while (self && InMode(techmode::RequestLogout) && !unanswered_) {
        station_.wait.WaitTicks(1);
        if (!self)
            return;
        shown = !shown;
        lblMsg->setVisible(shown);
    }
    if (!self)
        return;
    // The loop can end in the dark half of a blink, so the message is made visible again.
    lblMsg->show();
    if (unanswered_) {
        unanswered_ = false;
        closeWindow();
        return;
    }
    // Esc means no to the reports: the unreported items are counted again and the matching return
    // prompt is shown. The mode is set back first, so that PriorMode records the request and not
    // the marker.
    if (InMode(techmode::EscWasHit)) {
        CurrentMode = QString::fromLatin1(techmode::RequestLogout);
        CountUnreported();
        // A different key means the technician is still there, and he goes straight back into his
        // reports.
        EnterMode(QString::fromLatin1(UnreportedCount > 0 ? techmode::ReturningDirty : techmode::ReturningClean));
    } else if (InMode(techmode::OthrWasHit)) {
        EnterMode(QString::fromLatin1(techmode::InReports));
    }
}

// ---- Keys ------------------------------------------------------------------------------

void frmTechReport::cmdAnyKey_Click()
{
    int KeyCode = vk::Back;
    Form_KeyDown(KeyCode, 0);
}

void frmTechReport::Form_KeyPress(int& KeyAscii)
{
    // A key the window took types nothing (Esc and Backspace would else come back).
    if (keyTaken_) {
        keyTaken_ = false;
        KeyAscii = 0;
        return;
    }
    // Enter is dropped except in the mail text, where it has to start a new line.
    if (KeyAscii == 13 && !(txtMail && txtMail->hasFocus()))
        KeyAscii = 0;
    else if (txtEnter->hasFocus() && ProgramKeyboardState().UpperCaseEntry() && KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii -= 'a' - 'A';
}

// Sees keys before the controls do. The order matters: code entry first, then the job list, Esc,
// the mail page, the function keys, and last the "any key" prompts, so that a key with a meaning
// of its own is not taken as a mere answer. KeyCode is set to 0 when a key has been used.
void frmTechReport::Form_KeyDown(int& KeyCode, int Shift)
{
    // A modifier pressed alone is not an answer to a prompt, and it leaves the idle count running.
    if (KeyCode == vk::Shift || KeyCode == vk::Control || KeyCode == vk::Menu || KeyCode == 0)
        return;
    // A real key ends the idle period; modes that use the timer start it again when entered.
    SetLogOutTimer(false);
    if (codeStep_ && InMode(techmode::GetTechID)) {
        codeKey(KeyCode);
        return;
    }
    // The list gets the first chance at a key; what it leaves unused goes on through the checks
    // below.
    if (lstDbase->hasFocus()) {
        lstDbase_KeyDown(KeyCode, Shift);
        if (KeyCode == 0)
            return;
    }
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        // When the window was opened for one task and that task is no longer on screen, Esc closes
        // it directly instead of stepping back through the modes.
        if ((isMode(instruction_, SetForEmail) || isMode(instruction_, SetForDbsSrch)) && !lstDbase->isVisible()
            && !MailPageShowing()) {
            closeWindow();
            return;
        }
        escapeKey();
        return;
    }
    const bool mailMode = InMode(techmode::MakeMail) || InMode(techmode::EmailReply) || InMode(techmode::ReadMail)
                          || InMode(techmode::ReadOfficeMail);
    if (mailMode && MailPageKey(KeyCode, Shift))
        return;
    if (KeyCode == vk::F1 && Shift == 0) {
        lookupF1(KeyCode);
        return;
    }
    if (KeyCode >= vk::F2 && KeyCode <= vk::F5 && Shift == 0) {
        QPushButton* button = KeyCode == vk::F2   ? cmdMail
                              : KeyCode == vk::F3 ? cmdRstck
                              : KeyCode == vk::F4 ? cmdSeeMap
                                                  : cmdClockInOut;
        // A hidden button leaves its key unused, yet the key is still not taken as "any key": F5
        // does nothing for a technician who has no clock button. A visible but disabled button
        // uses up the key without a click.
        if (button->isVisible()) {
            KeyCode = 0;
            if (button->isEnabled())
                button->click();
        }
        return;
    }
    anyKey(KeyCode);
    if (KeyCode == 0)
        return;
    // The program's global keys work in the office only, and not while the mail's To box has the
    // focus. In technician mode F6 to F12 are swallowed instead.
    const bool toBoxFocused = txtTo && txtTo->hasFocus();
    if (!main_.ZeriDudideMode() && !toBoxFocused)
        HandleGlobalKeys(this, KeyCode, Shift);
    else if (main_.ZeriDudideMode() && KeyCode >= vk::F6 && KeyCode <= vk::F12)
        KeyCode = 0;
}

// During code entry Esc goes back to the initials, Enter submits and the function keys are
// blocked; other keys keep their code and so reach the box as typing.
void frmTechReport::codeKey(int& KeyCode)
{
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        EnterMode(QString::fromLatin1(techmode::GetTechID));
    } else if (KeyCode == vk::Return) {
        KeyCode = 0;
        submitCode();
    } else if (KeyCode >= vk::F1 && KeyCode <= vk::F12) {
        KeyCode = 0;
    }
}

void frmTechReport::escapeKey()
{
    // Worked from a copy, because the calls below change CurrentMode.
    const QString mode = CurrentMode;
    if (isMode(mode, techmode::GetTechID) || isMode(mode, techmode::ReturningClean) || isMode(mode, techmode::LeavingWithMail)
        || isMode(mode, techmode::NoMailOfficeGreeting) || isMode(mode, techmode::AnyKeyForOfficeMail)
        || isMode(mode, techmode::AfterOfficeMail)) {
        closeWindow();
    } else if (isMode(mode, techmode::AnyKeyForTechMail)) {
        // Esc at the first mail greeting undoes the log-in, including the station initials, so the
        // next technician starts from a clean prompt.
        LoggedTech.clear();
        station_.stations.StationInitials = initialsBefore_;
        EnterMode(QString::fromLatin1(techmode::GetTechID));
    } else if (isMode(mode, techmode::ReadMail)) {
        if (ReportsBegun)
            LeaveSession();
        else
            EnterMode(QString::fromLatin1(techmode::AnyKeyForReports));
    } else if (isMode(mode, techmode::AnyKeyForReports)) {
        EnterMode(QString::fromLatin1(techmode::InReports));
    } else if (isMode(mode, techmode::RequestLogout)) {
        // Changing the mode is the whole answer: the loop in requestLogout sees it and carries on
        // from there.
        CurrentMode = QString::fromLatin1(techmode::EscWasHit);
    } else if (isMode(mode, techmode::ReturningDirty)) {
        // The first Esc with items unreported only leads to a second prompt; Esc there leaves the
        // session.
        EnterMode(QString::fromLatin1(techmode::SecondChance));
    } else if (isMode(mode, techmode::SecondChance)) {
        LeaveSession();
    } else if (isMode(mode, techmode::Lookup)) {
        lookupEscape();
    } else if (isMode(mode, techmode::ReadOfficeMail)) {
        EnterMode(QString::fromLatin1(techmode::AfterOfficeMail));
    } else if (isMode(mode, techmode::MakeMail) || isMode(mode, techmode::EmailReply)) {
        MailEscape();
    }
}

// Answers the "press any key" prompts. Modes not named here leave KeyCode as it is, and
// Form_KeyDown goes on with it.
void frmTechReport::anyKey(int& KeyCode)
{
    const QString mode = CurrentMode;
    if (isMode(mode, techmode::AnyKeyForTechMail) || isMode(mode, techmode::LeavingWithMail)) {
        KeyCode = 0;
        EnterMode(QString::fromLatin1(techmode::ReadMail));
    } else if (isMode(mode, techmode::AnyKeyForReports) || isMode(mode, techmode::ReturningDirty) || isMode(mode, techmode::SecondChance)) {
        KeyCode = 0;
        EnterMode(QString::fromLatin1(techmode::InReports));
    } else if (isMode(mode, techmode::RequestLogout)) {
        // KeyCode is not cleared here, so the key also passes through the checks that follow
        // anyKey in Form_KeyDown.
        CurrentMode = QString::fromLatin1(techmode::OthrWasHit);
    } else if (isMode(mode, techmode::ReturningClean)) {
        KeyCode = 0;
        if (MailCount > 0)
            EnterMode(QString::fromLatin1(techmode::ReadMail));
        else
            closeWindow();
    } else if (isMode(mode, techmode::AnyKeyForOfficeMail)) {
        KeyCode = 0;
        EnterMode(QString::fromLatin1(techmode::ReadOfficeMail));
    } else if (isMode(mode, techmode::AfterOfficeMail)) {
        KeyCode = 0;
        if (MailCount == 0)
            closeWindow();
        else
            EnterMode(QString::fromLatin1(techmode::ReadOfficeMail));
    }
}

// ---- The menu buttons --------------------------------------------------------------------

void frmTechReport::cmdLookUp_Click()
{
    EnterMode(QString::fromLatin1(techmode::Lookup));
}

void frmTechReport::cmdMail_Click()
{
    EnterMode(QString::fromLatin1(techmode::MakeMail));
}

void frmTechReport::cmdSeeMap_Click()
{
    // Stopped and then started again, so the time spent at the map begins with a full idle period.
    SetLogOutTimer(false);
    // The map is shown as its menu item shows it.
    if (QAction* item = main_.menuItem(QStringLiteral("mnuMp")); item && item->isEnabled())
        item->trigger();
    startTimerIfTechMode();
}

void frmTechReport::cmdClockInOut_Click()
{
    // The timer is not started again here; a mode entered later does that if it uses one.
    SetLogOutTimer(false);
    main_.formRequests().showTimeClock(station_, LoggedTech);
}

void frmTechReport::cmdRstck_Click()
{
    // The idle time must not run on while GetPrinter is at work; a result of "Abort" ends the
    // request with nothing printed.
    SetLogOutTimer(false);
    const QString printer = GetPrinter(station_, QStringLiteral("ItemsNeededOnTechsTruck"));
    if (printer == QLatin1String("Abort"))
        return;
    startTimerIfTechMode();
    main_.formRequests().printRestockRequest(station_, LoggedTech, printer);
}

// ---- Closing ---------------------------------------------------------------------------

void frmTechReport::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    Q_UNUSED(Cancel);
    Q_UNUSED(UnloadMode);
}

void frmTechReport::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    tmrLogOut->stop();
    // The initials in force when the window opened come back, a temporary desk's too.
    station_.stations.StationInitials = initialsBefore_;
    // The archive window is unloaded along with this one only while the job list is showing, that
    // is, when the lookup is still in use.
    if (Form* archive = Form::findLoaded(QStringLiteral("frmWipArcRvw")); archive && archive->isVisible()
                                                                          && lstDbase->isVisible())
        archive->Unload();
    // In technician mode the logo is what remains, ready for the next technician.
    if (main_.ZeriDudideMode()) {
        // Put off until the event loop runs again, after the current unload has finished. The
        // lambda holds the main window and a guarded pointer to the logo, but not this window,
        // which may be gone by then.
        QPointer<Form> logo(main_.logoWindow());
        QTimer::singleShot(0, &main_, [logo, &main = main_] {
            if (!logo)
                return;
            if (auto* sub = qobject_cast<QMdiSubWindow*>(logo->parentWidget()))
                main.mdiArea()->setActiveSubWindow(sub);
            logo->setFocus();
        });
    }
}

// ---- In the main window ------------------------------------------------------------------

frmTechReport& TechReportFormOf(MainWindow& main, Station& station)
{
    for (Form* form : Form::loadedForms())
        if (auto* tech = qobject_cast<frmTechReport*>(form); tech && !tech->isUnloaded() && tech->window() == &main)
            return *tech;
    auto* tech = new frmTechReport(main, station);
    QMdiSubWindow* sub = main.mdiArea()->addSubWindow(
        tech, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->setObjectName(QStringLiteral("frmTechReport_frame"));
    // The frame and the form end together: closing the frame deletes it, and unloading the form
    // deletes the frame later, once the running event is done.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(tech, &Form::unloaded, sub, &QObject::deleteLater);
    // The form's size must be fixed before the frame's, because the frame takes its size from the
    // hint that the form gives it.
    tech->setFixedSize(twipsToPixels(frmTechReport::FormWidth), twipsToPixels(frmTechReport::FormHeight));
    sub->setFixedSize(sub->minimumSizeHint());
    tech->setTop(main.ZeriDudideMode() ? 1160 : 410);
    tech->setLeft((Form::DesignWidth - tech->Width()) / 2.0);
    tech->HeightAtLoad = int(tech->Height());
    // Handed back hidden, so that showTechWindow can set the instruction before the first
    // activation.
    tech->Hide();
    return *tech;
}

namespace {

// Opens the window or brings it forward, and makes sure that an activation follows, since that is
// where the mode and the instruction are handled. Without an instruction the earlier one stays as
// it was.
void showTechWindow(MainWindow& main, Station& station, std::optional<QString> instruction)
{
    frmTechReport& tech = TechReportFormOf(main, station);
    QPointer<frmTechReport> window(&tech);
    auto* sub = qobject_cast<QMdiSubWindow*>(tech.parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    // Must be read before Show, after which a window that was already in front can no longer be
    // told from one just opened.
    const bool wasActive = area && area->activeSubWindow() == sub && tech.isVisible();
    // The instruction is read by the activation that showing the window brings.
    if (instruction)
        tech.SetInstruction(*instruction);
    tech.Show();
    // The activation may already have closed the window, so the pointer is tested before going on.
    if (!window || !area)
        return;
    if (area->activeSubWindow() != sub)
        area->setActiveSubWindow(sub);
    else if (wasActive)
        QTimer::singleShot(0, window, [window] {
            if (window)
                window->Form_Activate();
        });
}

} // namespace

// Registers both ways to open the window: the global keys, which may pass an instruction, and the
// main window's own opener, which passes none. The lambdas keep references, so the main window and
// the station must outlive them.
void InstallTechReport(MainWindow& main, Station& station)
{
    main.globalKeys().setTechWindowOpener(
        [&main, &station](bool, std::optional<QString> instruction) {
            showTechWindow(main, station, std::move(instruction));
        });
    main.setTechReportOpener([&main, &station] { showTechWindow(main, station, std::nullopt); });
}

} // namespace wf
