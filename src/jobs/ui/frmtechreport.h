#pragma once

#include "files/cstmrdbsindex.h"
#include "jobs/techmail.h"
#include "jobs/techsession.h"
#include "platform/ui/form.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace wf {

class Station;
class TextBox;
class MainWindow;

// The names of the technician window's modes (compared without regard to case).
namespace techmode {
inline constexpr const char* GetTechID = "GetTechID";
inline constexpr const char* AnyKeyForTechMail = "AnyKeyForTechMail";
inline constexpr const char* ReadMail = "ReadMail";
inline constexpr const char* EmailReply = "EmailReply";
inline constexpr const char* AnyKeyForReports = "AnyKeyForReports";
inline constexpr const char* InReports = "InReports";
inline constexpr const char* RequestLogout = "RequestLogout";
inline constexpr const char* ReturningDirty = "ReturningDirty";
inline constexpr const char* SecondChance = "SecondChance";
inline constexpr const char* ReturningClean = "ReturningClean";
inline constexpr const char* LeavingWithMail = "LeavingWithMail";
inline constexpr const char* MakeMail = "MakeMail";
inline constexpr const char* Lookup = "Lookup";
inline constexpr const char* NoMailOfficeGreeting = "NoMailOfficeGreeting";
inline constexpr const char* AnyKeyForOfficeMail = "AnyKeyForOfficeMail";
inline constexpr const char* ReadOfficeMail = "ReadOfficeMail";
inline constexpr const char* AfterOfficeMail = "AfterOfficeMail";
// Written into CurrentMode by the keys that answer the log-out request.
inline constexpr const char* EscWasHit = "EscWasHit";
inline constexpr const char* OthrWasHit = "OthrWasHit";
} // namespace techmode

// The instructions an opener leaves in lblInstrct.
inline constexpr const char* SetForDbsSrch = "SetForDbsSrch";
inline constexpr const char* SetForEmail = "SetForEmail";

// The technician window ("Communications with, and Reports from, Technicians"): in
// technician mode a technician logs in with his code, reads and sends mail and
// reports on the jobs dispatched to him; in office use a desk reads and sends mail
// and looks customers up. The window is a state machine over named modes, each
// entered through EnterMode, which builds that mode's screen.
class frmTechReport : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 11340;
    static constexpr int FormHeight = 8115;
    static constexpr int MaxMailItems = 20;

    frmTechReport(MainWindow& main, Station& station, QWidget* parent = nullptr);
    ~frmTechReport() override;

    MainWindow& main() const { return main_; }
    Station& station() const { return station_; }

    // ---- The modes -------------------------------------------------------------------
    QString CurrentMode;
    QString PriorMode;
    QString LoggedTech;
    bool PaidHourly = false;
    bool MailWasRead = false;
    bool ReportsBegun = false;
    int UnreportedCount = 0;
    // The first 50 of the schedule lines that wait for the technician's report.
    QList<UnreportedDispatch> UnreportedItems;
    qint16 IdleTicks = 0;
    int HeightAtLoad = 0;

    // The state machine's one entry: records the prior mode, hides the mail page and
    // the menu buttons, then builds the mode's own screen.
    void EnterMode(QString mode);
    // Whether the current mode is that one (without regard to case).
    bool InMode(const char* mode) const;
    void ShowMenuButtons();
    void HideMenuButtons();
    void CountUnreported();
    void LeaveSession();
    // The first word of the technician's name in technician use, of the station's
    // name in office use.
    QString FirstName() const;
    // After a discard emptied the mailbox: the mode that follows it.
    void EnterModeAfterMailboxEmptied();
    // The opener's instruction (SetForDbsSrch, SetForEmail or empty), read by the next
    // activation.
    void SetInstruction(const QString& instruction);
    // The activation procedure: every activation and the inactivity time-out run it.
    void Form_Activate() override;

    // The inactivity timer: on (only in technician mode) or off with IdleTicks back to 0.
    void SetLogOutTimer(bool on);
    // One 60-second tick of tmrLogOut.
    void tmrLogOut_Timer();

    // ---- The customer lookup -----------------------------------------------------------
    void DbaseCheck(qint16 indexFileNumber, const QString& target);
    CustomerMatchMemory matchMemory;

    // ---- The mail page (defined in frmtechreportmail.cpp) ---------------------------
    QStringList MailFiles;
    int MailCount = 0;
    int MailIndex = 0;
    QString CurrentMailPath;
    wf::MailDirection NextDirection = wf::MailDirection::Following;
    QString ReplyQuote;
    bool SendOrDiscardBusy = false;
    QString CtrlKeys;
    // The pace of the send and discard animations: the passes of the event loop during
    // 5 ticks, measured once by Timer1 a second after the window loads.
    int LoopsPerHalfSecond = 0;
    QTimer* Timer1 = nullptr;
    void Timer1_Timer();

    void CountMail(const QString& initials);
    void ShowMailPage();
    void HideMailPage();
    void OpenComposePage();
    // The entries of the mail modes.
    void MakeMail();
    void EmailReply();
    void ReadMail();
    void ReadOfficeMail();
    // Whether the mail page shows (its From label is visible).
    bool MailPageShowing() const;
    // A key pressed while a mail mode is current, before the transition table: PgUp and
    // PgDn while reading, the page's Alt shortcuts. True when the mail page took the key.
    bool MailPageKey(int& KeyCode, int Shift);
    // Esc in MakeMail (the abandon question first) and EmailReply: back to PriorMode.
    void MailEscape();
    // Item n of MailFiles on the page, with its buttons and the caption.
    void ShowMailItem(int n);
    // The page's buttons.
    void cmdToss_Click();
    void cmdReply_Click();
    void cmdNext_Click();
    void cmdPrint_Click();
    void cmdSend_Click();
    // The mail text as stored: its line breaks as CR LF.
    QString MailText() const;

private:
    void txtTo_KeyDown(int& KeyCode, int Shift);
    void txtTo_KeyUp(int& KeyCode, int Shift);
    void txtTo_Change();
    void txtMail_Change();
    // The To box's check: the Ctrl list, the Alt group codes, or complete initials.
    void checkToBox(bool ctrlMark, bool altMark);
    void showPageButton(QPushButton* button, bool shown);
    // The page button an Alt letter stands for (D, N, P, R, S), or nullptr.
    QPushButton* mailShortcutButton(int KeyCode) const;
    // The two animations, and the pause between two of their drawing steps:
    // LoopsPerHalfSecond / passesDivisor passes of the event loop.
    void sendAnimation();
    void discardAnimation();
    void paceAnimation(int passesDivisor);
    bool toCtrlMark_ = false;
    bool toAltMark_ = false;
    bool toChecking_ = false;
    bool mailLoading_ = false;

public:
    // ---- Controls ----------------------------------------------------------------------
    QLabel* lblMsg = nullptr;
    QLabel* lblInstrct = nullptr;
    TextBox* txtEnter = nullptr;
    QPushButton* cmdAnyKey = nullptr;
    QPushButton* cmdLookUp = nullptr;
    QPushButton* cmdMail = nullptr;
    QPushButton* cmdRstck = nullptr;
    QPushButton* cmdSeeMap = nullptr;
    QPushButton* cmdClockInOut = nullptr;
    QListWidget* lstDbase = nullptr;
    QPushButton* cmdPrintJob = nullptr;
    QTimer* tmrLogOut = nullptr;
    // The personal code, asked once the typed initials name a technician.
    QLineEdit* txtCode = nullptr;

    // The mail page's controls (built by buildMailPage).
    QLabel* lblFrom = nullptr;
    QLabel* lblto = nullptr;
    TextBox* txtTo = nullptr;
    QLabel* lblDate = nullptr;
    TextBox* txtMail = nullptr;
    QLabel* shpPage = nullptr;
    QLabel* shpShdw = nullptr;
    // What the animations draw over the page: the folded letter and what wipes the
    // page behind it, the discard's red bar and its white stroke.
    QLabel* shpFold = nullptr;
    QLabel* shpWipe = nullptr;
    QLabel* shpBar = nullptr;
    QLabel* shpStroke = nullptr;
    QPushButton* cmdToss = nullptr;
    QPushButton* cmdReply = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSend = nullptr;

    void cmdLookUp_Click();
    void cmdMail_Click();
    void cmdSeeMap_Click();
    // F3: the technician's restock list, on the printer chosen for it.
    void cmdRstck_Click();
    // The time clock for the logged-in technician, the log-out timer off.
    void cmdClockInOut_Click();
    void cmdPrintJob_Click();

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void buildControls();
    void buildMailPage();
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_KeyPress(int& KeyAscii);
    void txtEnter_Change();
    void cmdAnyKey_Click();
    void anyKey(int& KeyCode);
    void escapeKey();
    void codeKey(int& KeyCode);
    void submitCode();
    void showAnyKeyCatcher(bool focus);
    void showMessage(const QString& text);
    void startTimerIfTechMode();
    void startReports();
    void requestLogout();
    void runInstruction();
    void closeWindow();
    // The lookup (frmtechreportlookup.cpp).
    void enterLookup();
    void lookupTextChanged();
    void lookupF1(int& KeyCode);
    void lookupEscape();
    void reactivateLookup();
    void lstDbase_KeyDown(int& KeyCode, int Shift);
    void lstDbase_Click();

    MainWindow& main_;
    Station& station_;
    QString initialsBefore_;
    QString instruction_;
    QString pendingTech_;
    bool codeStep_ = false;
    bool activating_ = false;
    bool keyTaken_ = false;
    bool unanswered_ = false;
    bool choosing_ = false;
};

// The technician window of the main window, made on first use.
frmTechReport& TechReportFormOf(MainWindow& main, Station& station);

// F12 with its Ctrl and Alt layers, the toolbar's F12 and the logo window's key open
// the technician window.
void InstallTechReport(MainWindow& main, Station& station);

} // namespace wf
