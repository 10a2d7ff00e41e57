/*
 * Assembles the program and runs it. Start-up reads the command line, builds the platform
 * services, bundles them in an Environment and creates the station on top of that, then the main
 * window on both. The subsystems are then installed into the window, and the start-up form is
 * loaded before the event loop begins. The services, station and window are locals of one function
 * that refer to each other by pointer or reference, so their order of declaration is also their
 * order of safety: what is used is declared before what uses it.
 */
#include "program/ui/program.h"

#include "callsheets/ui/callsheetnavigation.h"
#include "callsheets/ui/callsheetwindows.h"
#include "claims/ui/frmprintclaims.h"
#include "core/passwordgate.h"
#include "core/station.h"
#include "core/ui/dialogforms.h"
#include "customers/ui/frmblacklist.h"
#include "customers/ui/frmstreetlist.h"
#include "platform/clock.h"
#include "platform/ending.h"
#include "platform/sound.h"
#include "platform/environment.h"
#include "platform/serialservice.h"
#include "platform/ticks.h"
#include "platform/ui/form.h"
#include "platform/ui/printing.h"
#include "platform/ui/qtdialogs.h"
#include "jobs/ui/frmwipreview.h"
#include "jobs/ui/frmtechreport.h"
#include "jobs/ui/frmwipreport.h"
#include "inventory/ui/frminvntry.h"
#include "journals/ui/journalsinstall.h"
#include "map/ui/frmmap.h"
#include "parts/ui/frmprtsrqst.h"
#include "reports/ui/frmearnings.h"
#include "reports/ui/frmjobsource.h"
#include "reports/ui/frmreports.h"
#include "reports/ui/frmtimeclock.h"
#include "schedule/ui/frmschdlist.h"
#include "program/ui/autoarchivelink.h"
#include "program/ui/frmabout.h"
#include "program/ui/frmmdimenu.h"
#include "program/ui/maintimers.h"
#include "program/ui/networkadvisory.h"
#include "shell/ui/menuhelp.h"
#include "shell/ui/printmenu.h"
#include "startup/ui/backupview.h"
#include "startup/ui/frmsettings.h"
#include "program/ui/frmstartup.h"
#include "schedule/ui/frmzonescheduler.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace wf {

namespace {

// The station's speaker: the window system's bell.
class Speaker : public SoundOutput {
public:
    // The kind of sound makes no difference here: each one is the same beep.
    void play(SoundKind) override { QApplication::beep(); }
};

} // namespace

// Each installer receives the same window and station. Several callbacks made here keep references
// to them, so both must outlive the keys and menus that are set up.
void InstallProgramParts(frmMDIMenu& window, Station& station)
{
    // The gate passes on the caller's choice of whether access is allowed when no manager password
    // has been set; the decision itself is left to AskManagerPassword.
    window.globalKeys().setManagerPasswordGate(
        [&station](bool allowWhenNoneSet) { return AskManagerPassword(station, allowWhenNoneSet); });
    registerShellHelp(window, station);
    registerAboutBox(window, station);
    InstallBlackList(window, station);
    InstallStreetList(window, station);
    InstallSchdList(window, station);
    InstallZoneScheduler(window, station);
    InstallWipReview(window, station);
    InstallPartsRequests(window, station);
    InstallWipReport(window, station);
    InstallTechReport(window, station);
    InstallDispatchMap(window, station);
    InstallClaims(window, station);
    ReloadMapTechValuesOnSettingsSave(station);
    InstallPrintMenu(window, station);
    InstallSettingsMenu(window, station);
    // The call sheet windows are looked up when the callback runs, not at installation. If the
    // window has no pages of that type by then, the cast gives null and nothing is shown.
    registerBackupView(window, station, [&window] {
        if (auto* windows = dynamic_cast<CallsheetWindowSet*>(window.callsheetPages()))
            ShowLastCallsheetPage(*windows);
    });
    // The journals' windows: the mailing list.
    InstallJournals(window, station);
    // The nightly auto-archive: the minute's hook and "Invoke Auto-Archive".
    InstallAutoArchiveRun(window, station);
    // The reports' windows: the job-source survey results.
    InstallJobSource(window, station);
    // The inventory window: F10, the toolbar's "Inventory" and mnuInvntry.
    InstallInventory(window, station);
    // The business reports window: F11, the toolbar's F11 button and the report menu items.
    InstallReports(window, station);
    // The rates of earnings: Alt-F2 and mnuRtofErngs after the manager password.
    InstallEarnings(window, station);
    // The time clock: F2, the toolbar's TimeClock button and mnuClckIn.
    InstallTimeClock(window, station);
}

namespace {

// The program's application. An open that still failed once the clerk chose not to
// try again (a file server away) ends the one event that needed the file, whose
// handler did not take the failure itself; the program goes on.
class ProgramApplication : public QApplication {
public:
    using QApplication::QApplication;
    // Qt does not support exceptions that travel through its event loop, so the failure has to be
    // stopped here, at the last point before it. Only OpenFailure is caught; other exceptions pass
    // through.
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const OpenFailure&) {
            // True reports the event as handled. The rest of the handler that threw has been
            // skipped.
            return true;
        }
    }
};

} // namespace

int runProgram(int argc, char** argv)
{
    // The application object comes first, since fonts, screens and widgets need it.
    ProgramApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wrenfield"));
    QApplication::setFont(DesignSystemFont());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Wrenfield: the office system of an appliance-repair service"));
    parser.addHelpOption();
    const QCommandLineOption driveOption(
        QStringLiteral("drive"),
        QStringLiteral("A drive letter of the settings and the folder it is mounted at (F:=/mnt/server)."),
        QStringLiteral("letter=folder"));
    parser.addOption(driveOption);
    const QCommandLineOption serialOption(
        QStringLiteral("serial"),
        QStringLiteral("A COM port of the settings and the serial device it stands for (COM1=/dev/ttyS0)."),
        QStringLiteral("port=device"));
    parser.addOption(serialOption);
    parser.addPositionalArgument(QStringLiteral("install-folder"),
                                 QStringLiteral("The installation folder (default: the program's folder)."));
    // process() ends the program itself after --help or an unknown option, so nothing below runs
    // in those cases.
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    // Made absolute at once, so a later change of the working directory does not move it: "data"
    // given in /srv becomes /srv/data.
    const QString installFolder =
        QDir(args.isEmpty() ? QApplication::applicationDirPath() : args.constFirst()).absolutePath();

    // These services are declared ahead of the station and the window, and so are destroyed after
    // them. The Environment holds bare pointers to them and owns none.
    QtDialogHost dialogs;
    ProgramClock clock;
    TimerTickSource ticks;
    ProcessEnd ending;
    QtPrintService printing;
    PrcntGauge progress;
    SerialService serial;
    // The members are filled by position, so this order must follow the struct's declaration.
    Environment env{&dialogs, &clock, &ticks, &ending, &printing, &progress, &serial};
    registerDialogForms(dialogs);
    registerNetworkAdvisory(dialogs);
    Speaker speaker;
    // The output is a local object; it lasts until the event loop has ended and this function
    // returns.
    Sound::setOutput(&speaker);

    StationConfig config;
    config.installFolder = installFolder;
    for (const QString& mount : parser.values(driveOption)) {
        const qsizetype split = mount.indexOf(QLatin1Char('='));
        // An entry without "=" (-1) or without a letter before it (0) is skipped silently. For
        // "f:=/mnt/server" the split is 2, which gives the key "F:" and the folder "/mnt/server".
        if (split > 0)
            config.driveMounts.insert(mount.left(split).toUpper(), QDir(mount.mid(split + 1)).absolutePath());
    }
    // A mapping that is refused only causes a warning; start-up goes on with the others.
    for (const QString& mapping : parser.values(serialOption))
        if (!serial.addMapping(mapping))
            qWarning("Ignored --serial %s: expected COM1 to COM9, \"=\" and a device.", qPrintable(mapping));
    Station station(env, config);
    installSettingsForm(station);

    frmMDIMenu window(env, installFolder);
    // Possible only now, because the dialog host had to exist before the window did.
    dialogs.setDefaultParent(&window);
    // The folder is read from the station when the callback is called, so it is the value current
    // at that moment rather than the one at start-up.
    printing.setPdfOutput([&station] { return station.folders.LocalDataFolder; }, &clock,
                          [&window](const QString& path) { window.ShowStatusNotice(QStringLiteral("Printed to ") + path); });
    InstallMainTimers(window, station);
    InstallProgramParts(window, station);
    StartupValues startup;
    StartupScreen screen;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen, 1024 by 768 stands in for both the screen and its work area, with
    // the corner at the origin.
    screen.screen = primary ? primary->size() : QSize(1024, 768);
    // The work area is asked for anew on each call, while the screen size and corner are taken
    // once here.
    screen.workArea = [primary] { return primary ? primary->availableSize() : QSize(1024, 768); };
    screen.workAreaCorner = primary ? primary->availableGeometry().topLeft() : QPoint();
    screen.programFolderChanged = QFileInfo(QApplication::applicationDirPath()).lastModified();
    screen.realNow = [] { return QDateTime::currentDateTime(); };
    screen.programFolder = QApplication::applicationDirPath();
    // The screen description is moved into the form and must not be used after this line.
    auto* startupForm = new frmStartUp(station, window, startup, std::move(screen));
    startupForm->Form_Load();
    return app.exec();
}

} // namespace wf
