#include "program/ui/maintimers.h"

#include "callsheets/ui/callsheetrecovery.h"
#include "callsheets/ui/callsheetwindows.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/station.h"
#include "jobs/jobcreation.h"
#include "jobs/unitdb.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/sound.h"
#include "platform/ticks.h"
#include "shell/ui/callsheetpages.h"
#include "shell/ui/clerkactivity.h"
#include "program/ui/frmmdimenu.h"
#include "program/ui/networkadvisory.h"
#include "shell/ui/frmnarrate.h"
#include "startup/folders.h"
#include "startup/settings.h"
#include "startup/settingssave.h"
#include "files/stafftables.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>

namespace wf {

namespace {

const QString ProgramTitle = QStringLiteral("Wrenfield");
const QString NotValidDrive = QStringLiteral("NOT VALID");
const QString SuspendingNotice =
    QStringLiteral(" . . . suspending operations while another system Updates the files . . . ");
constexpr int EditSaveAfterTicks = 30;
constexpr int TemporaryDeskQuestionAfter = 10;
constexpr int WebReportAfterMinutes = 14;
constexpr int MenuTourSteps = 7;

// Marks a handler as running for as long as it runs, however it ends.
class BusyMark {
public:
    explicit BusyMark(bool& flag)
        : flag_(flag)
    {
        flag_ = true;
    }
    ~BusyMark() { flag_ = false; }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    bool& flag_;
};

std::optional<QDateTime> fileChanged(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFileInfo info(resolveCaseInsensitive(path));
    info.refresh();
    if (!info.exists())
        return std::nullopt;
    return info.lastModified();
}

// The menu walk's moves, made on the menu bar itself: the top menu `index` (counted
// round the bar) dropped down, or every menu closed and the bar left.
void openTopMenu(frmMDIMenu& main, int index)
{
    QMenu* menu = main.topMenu(index % frmMDIMenu::TopMenuCount);
    if (menu && main.menuBar())
        main.menuBar()->setActiveAction(menu->menuAction());
}

void closeTopMenus(frmMDIMenu& main)
{
    for (int i = 0; i < frmMDIMenu::TopMenuCount; ++i)
        if (QMenu* menu = main.topMenu(i); menu && menu->isVisible())
            menu->hide();
    if (main.menuBar())
        main.menuBar()->setActiveAction(nullptr);
}

} // namespace

MainTimers::MainTimers(frmMDIMenu& main, Station& station, TimerDrive drive)
    : MainTimerControl(&main)
    , realNow([] { return QDateTime::currentDateTime(); })
    , main_(main)
    , station_(station)
    , drive_(drive)
{
    const std::array<int, TimerCount> intervals = {1000, 60000, 50, 60, 500};
    for (int id = 0; id < TimerCount; ++id) {
        Timer& t = timers_[id];
        t.intervalMs = intervals[id];
        if (drive_ == TimerDrive::Real) {
            t.real = new QTimer(this);
            t.real->setInterval(t.intervalMs);
            connect(t.real, &QTimer::timeout, this, [this, id] { fire(Id(id)); });
        }
    }
    if (drive_ == TimerDrive::Ticks)
        connect(station_.env.ticks, &TickSource::tick, this, &MainTimers::advance100ms);
    // The notice timer runs from the start and turns itself off at its first tick.
    setEnabled(Timer5, true);
}

MainTimers::~MainTimers()
{
    if (MainTimersOf(station_) == this)
        SetMainTimersOf(station_, nullptr);
}

void MainTimers::setEnabled(Id timer, bool on)
{
    Timer& t = timers_[timer];
    t.enabled = on;
    t.elapsedMs = 0;
    if (t.real) {
        if (on)
            t.real->start();
        else
            t.real->stop();
    }
}

bool MainTimers::isEnabled(Id timer) const
{
    return timers_[timer].enabled;
}

void MainTimers::EnableMainTimers(bool on)
{
    setEnabled(Timer1, on);
    setEnabled(Timer2, on);
    station_.env.ticks->setEnabled(on);
    setEnabled(Timer4, on);
}

void MainTimers::advance100ms()
{
    for (int id = 0; id < TimerCount; ++id) {
        Timer& t = timers_[id];
        if (!t.enabled)
            continue;
        t.elapsedMs += TickSource::IntervalMs;
        while (t.enabled && t.elapsedMs >= t.intervalMs) {
            t.elapsedMs -= t.intervalMs;
            fire(Id(id));
        }
    }
}

void MainTimers::fire(Id timer)
{
    switch (timer) {
    case Timer1: Timer1_Timer(); return;
    case Timer2: Timer2_Timer(); return;
    case Timer4: Timer4_Timer(); return;
    case Timer5: Timer5_Timer(); return;
    case Timer6: Timer6_Timer(); return;
    case TimerCount: return;
    }
}

void MainTimers::tellTickError(const QString& number, const QString& description, const QString& point,
                               const char* procedure)
{
    station_.env.dialogs->message(QStringLiteral("Encountered error # ") + number + QStringLiteral(" (") + description
                                      + QStringLiteral(") at point ") + point + QStringLiteral(" in the ")
                                      + QString::fromLatin1(procedure) + QStringLiteral(" procedure"),
                                  Buttons::Ok, Icon::None, ProgramTitle);
}

// ---- Timer1 -------------------------------------------------------------------------

void MainTimers::Timer1_Timer()
{
    Timer& t = timers_[Timer1];
    if (t.busy) {
        // While the Network Advisory stands the ticks go on looking at the server: once it
        // answers, the box closes by itself.
        if (advisoryShowing_) {
            const ServerProbe::Result result = probe.poll(mountedPath(station_, station_.ServerDrive));
            if (result == ServerProbe::Result::HasFiles || result == ServerProbe::Result::Empty)
                emit serverAnswered();
        }
        return;
    }
    BusyMark busy(t.busy);
    // A file that cannot be opened, the server away a while, skips this tick's work.
    const UnattendedOpens unattended(station_.catalogue);
    if (!Timer1PartA())
        return;
    Timer1PartB();
}

bool MainTimers::Timer1PartA()
{
    const QString drive = station_.ServerDrive;
    if (drive.isEmpty() || drive == NotValidDrive)
        return true;
    switch (probe.poll(mountedPath(station_, drive))) {
    case ServerProbe::Result::Unreachable:
        NetworkAdvisory(drive);
        return false;
    case ServerProbe::Result::HasFiles:
        ServerAnswering();
        break;
    case ServerProbe::Result::Empty:
        ServerAnswering();
        return true;
    case ServerProbe::Result::Pending:
        // A listing still running: the tick goes on as the last listing found the server.
        return !ServerAwaySince.isValid();
    }
    // The notice closes and reopens the customer files: not while the code that
    // this tick interrupts is waiting for a file.
    if (station_.wait.FileWaitRunning())
        return true;
    // Nothing of the notice's handling may stop the tick.
    try {
        ArchivingNotice();
    } catch (const FileError&) {
    }
    return true;
}

void MainTimers::ArchivingNotice()
{
    Catalogue& catalogue = station_.catalogue;
    if (!fileExists(station_.paths.ArchvngNtcPath)) {
        if (!SuspendedForArchiving)
            return;
        // Reopened without waiting: a file still busy is tried again next tick.
        if (catalogue.tryOpenGroup(OpenGroup::CstmrDbase) != 0)
            return;
        if (catalogue.tryOpenGroup(OpenGroup::StreetList) != 0) {
            catalogue.CloseCstmrDbaseFiles();
            return;
        }
        SuspendedForArchiving = false;
        if (Form* notice = Form::findLoaded(QStringLiteral("frmNarrate")))
            notice->Unload();
        return;
    }
    // In backup view the notice lies among the backup's files: it is left alone.
    if (station_.BackupViewMode || ArchivingInProgress || SuspendedForArchiving)
        return;
    catalogue.CloseCstmrDbaseFiles();
    catalogue.CloseStreetListFiles();
    SuspendedForArchiving = true;
    // Shown without the reading wait: a tick never waits.
    NarrateWindow(main_, station_).setNarration(SuspendingNotice);
}

void MainTimers::ServerAnswering()
{
    if (!ServerAwaySince.isValid())
        return;
    ServerAwaySince = QDateTime();
    ServerAwayAcknowledged = false;
    caption.CaptionRefreshPending = true;
    // An edit kept at an ending without the server (by another run of the program on
    // this station) comes back once the server answers.
    if (auto* windows = dynamic_cast<CallsheetWindowSet*>(main_.callsheetPages()))
        RestoreKeptCallsheet(*windows);
}

void MainTimers::NetworkAdvisory(const QString& drive)
{
    Environment& env = station_.env;
    const QDateTime now = env.clock->now();
    if (!ServerAwaySince.isValid())
        ServerAwaySince = now;
    main_.setWindowTitle(ServerAwayCaption(now, drive, ServerAwaySince));
    caption.CaptionRefreshPending = true;
    // Asked once an outage: after Yes or Cancel the ticks try on without a word, and the
    // clerk works on (what is typed is saved once the server answers).
    if (ServerAwayAcknowledged)
        return;
    DialogRequest request;
    request.kind = DialogKind::Custom;
    request.name = NetworkAdvisoryName;
    request.title = QStringLiteral("Network Advisory");
    request.text = QStringLiteral("Timed out while Wrenfield was attempting to access its designated '") + drive
                   + QStringLiteral("' fileServer.  Do you wish to continue trying?");
    request.buttons = Buttons::YesNoCancel;
    request.owner = this;
    advisoryShowing_ = true;
    const DialogReply reply = env.dialogs->ask(request);
    advisoryShowing_ = false;
    const Answer answer = Answer(reply.button);
    // Closed by itself: the server answers again.
    if (answer == Answer::None) {
        ServerAnswering();
        return;
    }
    // Cancel (Escape) goes on trying as Yes does: an Escape meant for the call sheet being
    // typed, pressed as the box came up, ended the program; only No ends it.
    if (answer != Answer::No) {
        ServerAwayAcknowledged = true;
        return;
    }
    EndKeepingEdits(QStringLiteral("Wrenfield ends now, without its '") + drive + QStringLiteral("' fileServer."),
                    QStringLiteral("Network Advisory"));
}

void MainTimers::EndKeepingEdits(const QString& opening, const QString& title)
{
    // The program ends without its exit dialogue. The clerk is told so first, with
    // what is not saved; an edit of a call sheet is kept locally, since the server
    // cannot take it.
    Environment& env = station_.env;
    QString text = opening;
    CallsheetPages* pages = main_.callsheetPages();
    if (pages && pages->hasUnsavedEdits()) {
        const QByteArray record = pages->unsavedEditRecord();
        const QString path = CallsheetRecoveryPath(station_);
        QSaveFile file(path);
        const bool kept = !record.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(record) == record.size()
                          && file.commit();
        text += kept ? QStringLiteral("  The call sheet you were editing has not been saved to the server.  "
                                      "Your edit is kept in '")
                           + QDir::toNativeSeparators(path) + QStringLiteral("'.")
                     : QStringLiteral("  The call sheet you were editing could not be saved, neither to the "
                                      "server nor to '")
                           + QDir::toNativeSeparators(path) + QStringLiteral("'.");
    }
    if (main_.UnsavedEditsOutsideCallsheets())
        text += QStringLiteral("  What your other windows hold and have not saved is lost.");
    env.dialogs->tell(text, Icon::Exclamation, title);
    env.ending->endProgram();
}

void MainTimers::Timer1PartB()
{
    QString point = QStringLiteral("1");
    try {
        CallsheetPages* pages = main_.callsheetPages();
        if (!main_.cmdF[1]->isVisible() || station_.BackupViewMode)
            return;

        point = QStringLiteral("2");
        if (pages && station_.stations.StationCount > 1)
            pages->refreshFromOtherStations();

        point = QStringLiteral("3");
        if (pages && pages->hasUnsavedEdits() && ++EditSaveTicks > EditSaveAfterTicks
            && !station_.wait.FileWaitRunning() && TimedSave())
            EditSaveTicks = 0;

        if (main_.restoreFormsPending()) {
            try {
                main_.RestoreHiddenForms();
            } catch (const FileError&) {
            }
        }

        point = QStringLiteral("4");
        if (main_.mapClosedPending()) {
            main_.clearMapClosedPending();
            main_.EnterFullFormMode();
            main_.LeaveFullFormMode();
        }

        point = QStringLiteral("5");
        qint16& silence = main_.globalKeys().AlarmSilenceSeconds;
        if (silence > 0)
            --silence;

        point = QStringLiteral("6");
        if (main_.isMinimized()) {
            main_.setWindowTitle(ProgramTitle);
            return;
        }

        point = QStringLiteral("7");
        const QDateTime now = station_.env.clock->now();
        NoteClockMinute(caption, now, main_.windowTitle());

        point = QStringLiteral("8");
        const StationList& desks = station_.stations;
        CaptionFacts facts;
        facts.now = now;
        facts.deskText = main_.values.TemporaryDeskMinutes != 0
                             ? TemporaryDeskText(GetStationName(desks, desks.StationInitials))
                             : main_.CaptionBanner();
        facts.stationName = station_.local.StationName;
        const QString emailFolder = station_.folders.EmailFolder;
        const QString initials = desks.StationInitials;
        facts.mailPending = [emailFolder, initials] { return MailPendingFor(emailFolder, initials); };
        facts.zeriDudideMode = main_.ZeriDudideMode();
        facts.silenced = silence >= 1;
        facts.chimesOn = station_.local.CallsheetChimes;
        facts.alarms = main_.values.alarmCounts;
        const CaptionOutcome outcome = RunCaptionSteps(caption, facts);
        if (outcome.caption)
            main_.setWindowTitle(*outcome.caption);
        Sound::Beep(outcome.beeps);
        Sound::Chime(outcome.chimes);

        point = QStringLiteral("9");
        // The first tick only notes the file's time; later ones re-read a change.
        if (!station_.net.NetSttngStamp.isValid())
            StampNetSettings(station_);
        else
            RereadNetValuesWhenChanged(station_);
    } catch (const OpenFailure&) {
        // The next tick tries again.
    } catch (const FileError& e) {
        tellTickError(QString::number(e.number()), e.description(), point, "frmMdiMenu_Timer1");
    }
}

bool MainTimers::TimedSave()
{
    // A call sheet file busy at another station skips this tick's save; the
    // count stays due, so the next tick tries again.
    Catalogue& catalogue = station_.catalogue;
    if (catalogue.tryOpenGroup(OpenGroup::Callsheet, true) != 0)
        return false;
    catalogue.CloseCallsheetFile();
    if (CallsheetPages* pages = main_.callsheetPages())
        pages->saveEdits();
    return true;
}

// ---- Timer2 -------------------------------------------------------------------------

void MainTimers::Timer2_Timer()
{
    Timer& t = timers_[Timer2];
    // Every step of the minute may write: a tick that comes while a write waits for
    // its file (events run during the wait) is skipped as a busy one is.
    if (t.busy || station_.wait.FileWaitRunning())
        return;
    BusyMark busy(t.busy);
    const UnattendedOpens unattended(station_.catalogue);
    const MainTimerJobs& jobs = main_.timerJobs;
    DialogHost& dialogs = *station_.env.dialogs;
    QString point = QStringLiteral("1");
    try {
        if (station_.BackupViewMode) {
            const Answer answer = dialogs.message(
                QStringLiteral("Right now you are in a special mode, viewing backup Wrenfield files, as indicated in "
                               "the caption at top of your screen.  Do you wish to return now, back to your regular "
                               "files?"),
                Buttons::YesNoCancel, Icon::None, QStringLiteral("JUST A REMINDER"));
            if (answer == Answer::Yes && jobs.ToggleBackupView)
                jobs.ToggleBackupView();
            return;
        }

        point = QStringLiteral("2");
        if (CallsheetPages* pages = main_.callsheetPages())
            pages->checkCallsheetAlarms();

        point = QStringLiteral("3");
        const QDateTime now = station_.env.clock->now();
        // The WipAlerts and the auto-archive show pages of call sheets and move the
        // focus: while the clerk is at work they wait for a later minute (neither is
        // stamped as done), and afterwards the focus goes back where it was.
        const bool clerkAtWork = ClerkAtWork(main_);
        // Only a station that makes the WipAlerts reads their log on the server.
        const std::function<void()>* makeAlerts = station_.local.WipAlertsHere        ? &jobs.MakeWipAlerts
                                                  : station_.local.WipAlertSupervisor ? &jobs.MakeSupervisorWipAlerts
                                                                                      : nullptr;
        if (!clerkAtWork && makeAlerts && *makeAlerts && WipAlertsDue(ReadWipAlertLogDate(station_), now.date())) {
            FocusReturn back(main_);
            (*makeAlerts)();
        }

        point = QStringLiteral("4");
        // The nightly run waits while the clerk is at work (a key or a click within the
        // last minute, or any window's edits not yet saved) and is claimed only when it
        // begins; NightlyArchiveDue ends its night at 1:00 am.
        if (jobs.RunAutoArchive
            && NightlyArchiveDue(now, station_.local.NightlyArchive, ReadNightlyArchiveDate(station_))
            && !ClerkAtWorkForNightlyArchive(now, LastClerkActivity(main_), main_.UnsavedEditsPending())
            && ClaimNightlyArchive(station_, now.date())) {
            FocusReturn back(main_);
            jobs.RunAutoArchive();
        }

        point = QStringLiteral("5");
        ScheduleArchivingReminder();

        point = QStringLiteral("6");
        TemporaryDeskCheck();

        point = QStringLiteral("7");
        if (++WebReportMinutes > WebReportAfterMinutes) {
            WebReportMinutes = 0;
            if (jobs.WriteWebReports)
                jobs.WriteWebReports();
        }

        point = QStringLiteral("8");
        // The day's check of the unit database and its kept copy: here, between the
        // user's operations, rather than at an open inside one.
        KeepUnitInfoCopy(station_);

        point = QStringLiteral("9");
        // A new job's department or P.O. entry that could not be written when it was
        // made (the server away a moment) is written once the files open again.
        FinishPendingJobSteps(station_);
    } catch (const OpenFailure&) {
        // The next minute tries again.
    } catch (const FileError& e) {
        // While the server does not answer the minute tries again without a word: the
        // caption says the server is away.
        if (ServerAwaySince.isValid())
            return;
        tellTickError(QString::number(e.number()), e.description(), point, "frmMdiMenu_Timer2");
    }
}

void MainTimers::ScheduleArchivingReminder()
{
    const ScheduleReminder reminder = ScheduleArchiveReminder(fileChanged(station_.paths.SchdArcdLogPath), realNow(),
                                                              [this] { return CountScheduleRecords(station_); });
    const QDate today = station_.env.clock->today();
    switch (reminder) {
    case ScheduleReminder::Nothing:
    case ScheduleReminder::Busy:
        return;
    case ScheduleReminder::CreateLog:
        WriteScheduleArchiveDate(station_, today);
        return;
    case ScheduleReminder::Ask:
        break;
    }
    // Until the schedule list can archive, there is nothing to consent to.
    const std::function<void()> archive = main_.timerJobs.ArchiveScheduleList;
    if (!archive)
        return;
    const Answer answer = station_.env.dialogs->message(
        QStringLiteral("Your ScheduleList has gone for many days without being Archived.  Either you should setup to "
                       "have this done automatically via the auto-archive system, or you should to it yourself on a "
                       "daily basis.  Would you consent to letting the system do so now?"),
        Buttons::YesNoCancel, Icon::None, QStringLiteral("Archiving Needed"));
    if (answer != Answer::Yes) {
        WriteScheduleArchiveDate(station_, today);
        return;
    }
    try {
        archive();
    } catch (const FileError&) {
    }
}

void MainTimers::TemporaryDeskCheck()
{
    qint16& minutes = main_.values.TemporaryDeskMinutes;
    if (minutes == 0)
        return;
    if (minutes <= TemporaryDeskQuestionAfter) {
        ++minutes;
        return;
    }
    const StationList& desks = station_.stations;
    const Answer answer = station_.env.dialogs->message(
        QStringLiteral("This desk is temporarily assigned to ") + GetStationName(desks, desks.StationInitials)
            + QStringLiteral(".  Do you want to maintain that temporary assignment?"),
        Buttons::YesNoCancel, Icon::None, QStringLiteral("Confirm Continuation of Temporary Desk Assignment"));
    if (answer == Answer::Yes) {
        minutes = 1;
        return;
    }
    EndTemporaryDesk();
}

void MainTimers::EndTemporaryDesk()
{
    // The call being typed is written at the desk it was typed at before the page
    // of the station's own desk replaces it; when it cannot be (the file busy, the
    // write failed), the temporary desk stays with the edit and asks again next minute.
    CallsheetPages* pages = main_.callsheetPages();
    if (pages && pages->hasUnsavedEdits() && (!TimedSave() || pages->hasUnsavedEdits()))
        return;
    // The local settings hold the station's own name; the network settings then
    // give it back its own desk. When they cannot be read now (the server away), the
    // temporary desk stays and the next minute asks again.
    GetLocalValues(station_);
    main_.values.TemporaryDeskMinutes = 0;
    if (pages)
        pages->deskAssignmentChanged();
    else
        GetNetValues(station_);
}

// ---- The short timers -------------------------------------------------------------

void MainTimers::Timer4_Timer()
{
    if (!station_.BackupViewMode) {
        setEnabled(Timer4, false);
        return;
    }
    main_.setWindowTitle(main_.windowTitle().isEmpty()
                             ? QStringLiteral("SPECIAL MODE: SHOWING BACKUP FILES FROM '") + station_.BackupViewFolder
                                   + QLatin1Char('\'')
                             : QString());
}

void MainTimers::ShowStreetInsertionNotice(const QString& request)
{
    StreetInsertionState = request;
    setEnabled(Timer5, true);
}

QLabel* MainTimers::streetNoticeLabel(int index) const
{
    CallsheetPages* pages = main_.callsheetPages();
    return pages && index >= 0 ? pages->blockCaptionLabel(index) : nullptr;
}

void MainTimers::Timer5_Timer()
{
    Timer& t = timers_[Timer5];
    if (t.busy)
        return;
    BusyMark busy(t.busy);
    auto& a = StreetInsertionAnimation;
    if (StreetInsertionState.startsWith(QLatin1String("Label"))) {
        const StreetNoticeRequest request = ParseStreetNoticeRequest(StreetInsertionState);
        a.ticks = 0;
        a.label = request.label;
        a.word = request.word;
        StreetInsertionState = QStringLiteral("InProcess");
        if (QLabel* label = streetNoticeLabel(a.label)) {
            a.savedCaption = label->text();
            if (!request.text.isEmpty())
                label->setText(request.text);
        }
        return;
    }
    if (StreetInsertionState != QLatin1String("InProcess")) {
        setEnabled(Timer5, false);
        return;
    }
    ++a.ticks;
    QLabel* label = streetNoticeLabel(a.label);
    if (label && a.word == QLatin1String("Mssg2"))
        label->setVisible(a.ticks % 2 == 0);
    if (a.ticks < StreetNoticeTicks)
        return;
    if (label)
        label->setText(a.savedCaption);
    setEnabled(Timer5, false);
    StreetInsertionState.clear();
    for (int index : {0, 1})
        if (QLabel* block = streetNoticeLabel(index))
            block->setVisible(true);
}

void MainTimers::StartMenuTour()
{
    MenuTourTicks = 0;
    openTopMenu(main_, 0);
    station_.wait.WaitDone = false;
    setEnabled(Timer6, true);
}

void MainTimers::Timer6_Timer()
{
    ++MenuTourTicks;
    if (MenuTourTicks <= MenuTourSteps) {
        openTopMenu(main_, MenuTourTicks);
        return;
    }
    setEnabled(Timer6, false);
    station_.wait.WaitDone = true;
    closeTopMenus(main_);
}

MainTimers& InstallMainTimers(frmMDIMenu& main, Station& station, TimerDrive drive)
{
    auto* timers = new MainTimers(main, station, drive);
    main.setMainTimers(timers);
    SetMainTimersOf(station, timers);
    return *timers;
}

} // namespace wf
