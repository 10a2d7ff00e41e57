/*
 * Brings the program up from its first window to the working main window. Form_Load takes the
 * instance lock, checks the screen, shows the splash and calls Form_Activate, which settles the
 * folders, demonstration mode and the logo; DoSetup then queues the numbered steps and hands them
 * to RunStartupActions. Results go into StartupValues, the station and the main window's values,
 * because this window unloads itself at the end of an ordinary start while those are still in use.
 * The order matters: DoSetup picks its steps by the DemoMode that Form_Activate set, and many
 * steps use the call sheet windows made in one of the first.
 */
#include "program/ui/frmstartup.h"

#include "callsheets/ui/callsheetrecovery.h"

#include "demo/ui/slideshow.h"
#include "program/ui/demolink.h"

#include "callsheets/ui/callsheetdesk.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/folders.h"
#include "core/station.h"
#include "shell/ui/cstmrdbswindows.h"
#include "customers/ui/frmstreetlist.h"
#include "jobs/graceperiods.h"
#include "files/streets.h"
#include "jobs/unitdb.h"
#include "map/mileage.h"
#include "map/ui/frmmap.h"
#include "program/ui/jobcreationlink.h"
#include "jobs/ui/invoiceprinting.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "program/mdimenu.h"
#include "program/ui/frmmdimenu.h"
#include "program/ui/maintimers.h"
#include "startup/conversions.h"
#include "startup/settings.h"
#include "program/startupchecks.h"
#include "startup/updater.h"
#include "startup/ui/firstinstall_ui.h"
#include "program/ui/windowlayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

namespace wf {

namespace {

// In twips, like the design size; Form_Load centres the logo with these, and the label stretches
// the picture to fill them.
constexpr int LogoWidth = 10050;
constexpr int LogoHeight = 3975;
constexpr qint64 WhiteBackground = 0xFFFFFF;

// Handles the events that are waiting, so that a window just shown gets painted before the next
// long piece of work holds the thread.
void letEventsRun()
{
    QCoreApplication::processEvents();
}

// Whole calendar months from `from` to `to`, as the old platform counts them.
int calendarMonthsBetween(const QDate& from, const QDate& to)
{
    // Days play no part: 31 January to 1 February counts as 1, and 1 to 31 January as 0. November
    // 2023 to February 2024 gives 12 + 2 - 11 = 3. A `from` in a later month than `to` gives a
    // negative count.
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

} // namespace

QString FixedInstallFolderFor(const Station& station, const QString& programFolder)
{
    // Both sides of the comparison below go through this, as it compares whole strings: a trailing
    // slash or a doubled separator would otherwise make the same folder look different.
    const auto clean = [](const QString& folder) { return QDir::cleanPath(withForwardSlashes(folder)); };
    const QString folder = clean(programFolder);
    QStringList harnprog{QStringLiteral("C:/HARNPROG")};
    // The program folder may be spelled through the mount instead of the drive letter. With C:
    // mounted at /mnt/c, for example, /mnt/c/HARNPROG is accepted too.
    if (const QString cRoot = mountedPath(station, QStringLiteral("C:")); !cRoot.isEmpty())
        harnprog << clean(cRoot + QStringLiteral("/HARNPROG"));
    // A whole-path match: a folder below HARNPROG does not count and gives the empty result.
    if (!harnprog.contains(folder, Qt::CaseInsensitive))
        return QString();
    // The configured root goes before the mount. When neither gives a path the result is empty,
    // and Form_Activate then keeps the program's own folder even though it is HARNPROG.
    QString fixed = station.config.fixedLocalRoot;
    if (fixed.isEmpty())
        fixed = mountedPath(station, QStringLiteral("c:\\wf"));
    return fixed.isEmpty() ? QString() : withTrailingSlash(clean(fixed));
}

QString SupportTelephone()
{
    return QStringLiteral("(800) 555-0142");
}

// Keeps references to the station, the main window and the values, so these must outlive the form.
// The logo label stays hidden here, since its place and picture are settled later in Form_Load.
frmStartUp::frmStartUp(Station& station, frmMDIMenu& main, StartupValues& values, StartupScreen screen)
    : Form(nullptr, Qt::FramelessWindowHint)
    , station_(station)
    , main_(main)
    , values_(values)
    , screen_(std::move(screen))
{
    setObjectName(QStringLiteral("frmStartUp"));
    setStyleSheet(QStringLiteral("frmStartUp { background: white; }"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->hide();
}

void frmStartUp::Form_Load()
{
    // The lock goes by the folder this station works in, so the fixed local root, where there is
    // one, comes before the install folder.
    const QString instanceFolder =
        station_.config.fixedLocalRoot.isEmpty() ? station_.config.installFolder : station_.config.fixedLocalRoot;
    // Kept in the start-up values and not in this form: the form goes away after the last step,
    // and the lock has to be held for as long as the program runs.
    values_.instance = SingleInstanceLock::take(instanceFolder);
    if (!values_.instance) {
        station_.env.dialogs->tell(QString::fromLatin1(SecondInstanceMessage));
        station_.env.ending->endProgram();
    }
    letEventsRun();
    main_.values.StartupFormActive = true;

    measured_ = screen_.screen;
    bool resolutionCorrected = false;
    CheckScreenSize(resolutionCorrected);

    // The window is 15540 twips wide. On a screen of 1025 pixels or more it is set against the
    // right: at 15 twips to a pixel, 1280 pixels give 19200 - 15525 = 3675 for the left, so the
    // right edge falls at 19215, one pixel past the screen. On a narrower screen it starts
    // slightly outside the top left corner instead.
    setTwipsGeometry(measured_.width() < 1025 ? -90 : measured_.width() * TwipsPerPixel - 15525,
                     measured_.width() < 1025 ? -60 : 0, 15540, DesignHeight + 120);

    const QDateTime now = screen_.realNow();
    // The taskbar advice is limited to the days after the program folder changed: for a change on
    // the 1st it can appear up to the 10th (9 days) and no longer on the 11th (10 days). Without a
    // valid change time it is left out.
    if (screen_.programFolderChanged.isValid() && screen_.programFolderChanged.date().daysTo(now.date()) < 10)
        CheckTaskBar(resolutionCorrected);

    Show();
    // Has to come before DoSetup, which reads InstallFolder and DemoMode. ShowDesign in turn needs
    // the geometry set above, because it sizes its picture by the window.
    Form_Activate();
    ShowDesign();
    placeTwips(Image1, (DesignWidth - LogoWidth) / 2.0, (DesignHeight - LogoHeight) / 2.0, LogoWidth, LogoHeight);
    Image1->show();
    // Paints the finished splash before the first start-up step takes the thread.
    letEventsRun();
    DoSetup();
}

// Lets a screen of at least 1024 by 768 pass without a word. Otherwise it advises the user and
// measures again; Cancel in either question ends the program. The flag is set when the second
// measurement finds the advised size, and CheckTaskBar reads it.
void frmStartUp::CheckScreenSize(bool& resolutionCorrected)
{
    if (measured_.width() >= 1024 && measured_.height() >= 768)
        return;
    DialogHost& dialogs = *station_.env.dialogs;
    const QString advice =
        QStringLiteral("To maximize the information on your screen, Wrenfield requires a video resolution of at least "
                       "1024 X 768 (presently, you're set at %1 X %2).  You must change this setting from within "
                       "Windows.  If you know how already, the task should take less than 15 seconds.  If you do not "
                       "know how, follow these steps (you may keep this message displayed, with its instructions, "
                       "while doing so):\r\n\r\n"
                       "1.  Right-click in any open space on your Windows desktop;\r\n"
                       "2.  Select 'Properties' from the list which then appears\r\n"
                       "3.  Now select the 'Settings' tab;\r\n"
                       "2.  In a space labeled 'Screen Area,' you'll see a movable slider.  Slide the pointer until "
                       "you see '1024 x 768', then click 'OK' and follow the prompts.\r\n\r\n"
                       "That should be all there is to it.  If any problems, please call Harnwick at %3.")
            .arg(measured_.width())
            .arg(measured_.height())
            .arg(SupportTelephone());
    if (dialogs.message(advice, Buttons::OkCancel, Icon::None,
                        QStringLiteral("Better Methods Require More Advanced Screen Resolution"))
        == Answer::Cancel)
        station_.env.ending->endProgram();
    // The user can change the resolution while the advice is still on screen, so the size is asked
    // again after the answer. Form_Load places the window by this new size.
    measured_ = screen_.workArea();
    if (measured_ == QSize(1024, 768)) {
        dialogs.tell(QStringLiteral("Congratulations, you did it!  We'll now proceed with loading Wrenfield"),
                     Icon::None, QStringLiteral("SUCCESS DETECTED!"));
        resolutionCorrected = true;
        return;
    }
    if (dialogs.message(QStringLiteral("It appears you have still not set your system to the needed resolution.  "
                                       "While you MAY continue as is, much of what's intended for display will NOT "
                                       "FIT on your screen.  At most, the system may be moderately usable as thus, "
                                       "albeit in a rather crippled fashion."),
                        Buttons::OkCancel, Icon::None, QStringLiteral("SORRY"))
        == Answer::Cancel)
        station_.env.ending->endProgram();
}

void frmStartUp::CheckTaskBar(bool resolutionCorrected)
{
    const QSize work = screen_.workArea();
    const QSize screen = screen_.screen;
    // A work area smaller than the screen means that something is docked at an edge: 1280 x 994 on
    // a 1280 x 1024 screen brings up the advice. After a corrected resolution the height is left
    // out and the width alone decides, because screen_.screen still holds the size read before the
    // change.
    if (work.width() < screen.width() || (!resolutionCorrected && work.height() < screen.height()))
        station_.env.dialogs->tell(
            QStringLiteral("It appears you have your Windows Taskbar is not set optimally.  We recommend using both "
                           "'Always On Top' and 'Auto-Hide'.  To do so, right-click on the Taskbar, select "
                           "properties, then check both items.  Once done, you'll find the Taskbar does not get in "
                           "the way of any program -- but you can still access it, simply by dragging your mouse to "
                           "the bottom of the screen."),
            Icon::Information,
            QStringLiteral("Apparent Screen Size of only %1 X %2").arg(work.width()).arg(work.height()));
}

void frmStartUp::Form_Activate()
{
    const QString programFolder = QDir::fromNativeSeparators(station_.config.installFolder);
    // Taken from the configured folder, before a fixed folder may replace InstallFolder below.
    ProgramDrive = programFolder.left(2);
    InstallFolder = programFolder.endsWith(QLatin1Char('/')) ? programFolder : programFolder + QLatin1Char('/');
    const QString fixedFolder = FixedInstallFolderFor(station_, programFolder);
    if (!fixedFolder.isEmpty()) {
        InstallFolder = fixedFolder;
        // The station gets the replaced folder as well, so that code working from the station's
        // folders and this form agree on one place.
        station_.folders.InstallFolder = fixedFolder;
    }
    if (IsDemoInstallFolder(InstallFolder, station_.config.driveMounts.values()))
        DemoMode = true;
    // Joined with "or", so demonstration mode that was already on elsewhere stays on; this code
    // can switch it on but does not switch it off.
    station_.DemoMode = station_.DemoMode || DemoMode;
    main_.values.DemoMode = main_.values.DemoMode || DemoMode;

    LogoPicturePath = InstallFolder + QStringLiteral("wflogo.bmp");
    const QFileInfo models(resolveCaseInsensitive(InstallFolder + QStringLiteral("models")));
    // The other logo is used while the "models" entry is less than seven calendar months old:
    // changed in March, it gives wflogoWP.bmp through September (6) and wflogo.bmp from October
    // (7). The real time is used, as it is compared with a file time.
    if (models.exists()
        && calendarMonthsBetween(models.lastModified().date(), screen_.realNow().date()) < 7)
        LogoPicturePath = InstallFolder + QStringLiteral("wflogoWP.bmp");
    main_.values.LogoPicturePath = LogoPicturePath;

    const QString logo = resolveCaseInsensitive(LogoPicturePath);
    QPixmap picture;
    // A picture that exists but cannot be read ends in the same message as a missing one. Start-up
    // goes on either way, with an empty label.
    if (QFileInfo::exists(logo) && picture.load(logo))
        Image1->setPixmap(picture);
    else
        station_.env.dialogs->tell(QStringLiteral("Missing '%1'.  Without this file, you'll have no Wrenfield Logo.")
                                       .arg(QDir::toNativeSeparators(LogoPicturePath)));
}

// Leaves Cancel as it came, so this form does not hold up its own unloading, and takes back the
// flag that Form_Load set.
void frmStartUp::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    main_.values.StartupFormActive = false;
}

void frmStartUp::ShowDesign()
{
    // The surface has the window's own size, converted to twips, while the frames are drawn by the
    // design size. The finished image is kept, so a repaint copies it and draws no frames again.
    ImageCanvas surface(int(pixelsToTwips(width())), int(pixelsToTwips(height())), WhiteBackground);
    DrawLogoFrames(surface, DesignWidth, DesignHeight);
    surface.endDoc();
    design_ = surface.image();
    update();
}

void frmStartUp::paintEvent(QPaintEvent* event)
{
    Form::paintEvent(event);
    // Paints that arrive before ShowDesign has run show the plain background.
    if (design_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, design_);
}

void frmStartUp::LoadZoneList()
{
    // The wf:: is needed because this method hides the free function of the same name. The table
    // is taken over before the problems are told, so bad lines do not keep the readable ones from
    // use.
    const ZoneListLoad load = wf::LoadZoneList(station_);
    values_.zones = load.table;
    TellZoneListProblems(load.problems, *station_.env.dialogs);
}

// First builds the list of actions and runs nothing until the last line. The list's order counts,
// not the step labels: "13" stands between "2" and "2.5", and several actions share a label.
// DemoMode is copied at the start, so the choice of steps is fixed before any of them runs.
void frmStartUp::DoSetup()
{
    Station& s = station_;
    const bool demo = DemoMode;
    std::vector<StartupAction> actions;
    auto add = [&actions](const char* step, std::function<void()> run, bool fatal = false) {
        actions.push_back(StartupAction{QString::fromLatin1(step), std::move(run), fatal});
    };

    add("1", [this] { values_.ProgramVersionText = ProgramVersionText(RunningProgramVersion()); });
    add("2", [this, &s, demo] {
            if (!demo)
                CheckIfNewInstallation();
            if (GetLocalValues(s))
                return;
            // The user was handed to the settings form, which reads the local values
            // again when it saves them.
            const auto formShowing = [&s] { return s.isSettingsFormShowing && s.isSettingsFormShowing(); };
            // Later steps need these paths, so the sequence is held here while the settings form
            // is open. The wait ends when the paths are found, when a new reading succeeds, or
            // with the error once the form is gone. An unset isSettingsFormShowing counts as no
            // form.
            while (!s.EssentialPathsFound) {
                if (formShowing()) {
                    s.wait.WaitTicks(1);
                    continue;
                }
                // The form closed after a save that read only the network settings (the
                // ones that were missing): the local values are read once more here.
                if (GetLocalValues(s))
                    break;
                // With no settings form left to wait for, the step fails instead of
                // waiting for ever.
                if (!formShowing())
                    throw FileError(err::PathNotFound, s.folders.LocalDataFolder);
            }
        }, true);
    add("2", [&s] { TellWhenNoBusinessNamed(s); });
    // An installation without its identity (one made before identities were kept)
    // gets it now, before any notice of its own is written or compared.
    add("2", [&s] { InstallationIdentity(s); });
    // The data version is checked before this station writes anything to the server.
    if (!demo)
        add("13", [&s] { ApplyDataVersionGuard(s, RunningProgramVersion(), QStringLiteral("13")); });
    add("2.5", [&s] { GetNetValues(s); });
    add("2.5", [&s] { s.catalogue.OpenCstmrDbaseFiles(); });
    add("2.5", [&s] { s.catalogue.OpenStreetListFiles(); });
    add("2.5", [this] {
        values_.callsheets = &InstallCallsheetWindows(main_, station_);
        // Street insertion reads the zone list that step 14 loads.
        values_.callsheets->actions.ZoneForZip = ZonesOf(values_.zones);
        // The Job/Sale option prints with the map and layout facts the later steps read.
        InstallJobCreation(*values_.callsheets, [values = &values_] { return JobPrintSettingsOf(*values); });
        // Holds a pointer to the values and not to this form, since the main window may ask long
        // after the form has unloaded. The settings are worked out at each call, so the invoice
        // layout and the map read by later steps are included without setting this again.
        main_.setJobPrintSettings([values = &values_] { return JobPrintSettingsOf(*values); });
        slideShow_ = &InstallSlideShow(main_, station_, *values_.callsheets);
    });
    add("2.5", [this] {
        ArrangeMainWindows(main_, *values_.callsheets, QRect(screen_.workAreaCorner, screen_.workArea()));
        FillDeskLists(*values_.callsheets);
    });
    add("2.5", [this] { ReadInvoiceLayout(station_, values_.invoiceLayout); });
    // Hides the window without unloading it: the steps that follow still use its members.
    add("2.5", [this] { Hide(); });
    add("3", [this] { RemoveStaleArchivingNotice(station_, screen_.realNow()); });
    add("4", [this, &s, demo] {
        if (IsDemoBusinessName(s.ini.BusinessName))
            main_.values.DateToRestoreOnExit = ApplyDemonstrationDate(s.env, demo);
    });
    add("5", [this] { ShowCallsheetWindows(); });
    // A street list out of order misses streets in its lookups: the sort-in puts it right.
    add("5", [this] { CheckStreetListOrderAtStartup(main_, station_); });
    if (!demo) {
        add("6", [this] { CheckForNewerExe(); });
        // Belongs to the action added last, so it must stay directly after that add. It reads the
        // two fields at the time of the failure. The point is a float, and six significant digits
        // hide its rounding: 2.1 is shown as 2.1 and not as 2.0999999.
        actions.back().afterFailure = [this, &s] {
            s.env.dialogs->tell(QStringLiteral("Execution in the 'CheckForNewerExe' routine reached Point ") +
                                QString::number(double(NewerExeCheckPoint), 'g', 6) +
                                QStringLiteral(", while examining drive '") + NewerExeCheckDrive +
                                QStringLiteral("', before the problem arose.  Will resume startup without competing "
                                               "check for newer exe file . . ."));
        };
    }
    add("7", [this] { CheckOnCstmrDbaseIndexes(); });
    // Starts two of the timers, once the call sheet windows have had their step; a main window
    // without timers is passed over.
    add("8", [this] {
        if (MainTimerControl* timers = main_.timers()) {
            timers->setEnabled(MainTimers::Timer1, true);
            timers->setEnabled(MainTimers::Timer2, true);
        }
    });
    add("9", [this] {
        if (station_.local.TechModeAtStartup)
            main_.EnterZeriDudideMode();
    });
    // Loading the map window reads the map instruction file, which reports its own
    // failures; a window that cannot be loaded is told of, and start-up goes on.
    add("10", [this] {
        // When no map window comes back, mapGeometry keeps its default value, and
        // JobPrintSettingsOf works from that.
        if (frmMap* map = LoadDispatchMapAtStartup(main_, station_))
            values_.mapGeometry = map->geometry();
    });
    add("11", [this] {
        if (station_.local.CallsheetDropDownLists != 0)
            FillDropDownLists();
    });
    // A demonstration installation runs the slide show in place of the remaining steps;
    // its street insertions still give the zone of step 14's list, which the job creation
    // the tour shows looks for.
    if (demo)
        add("11", [this] { LoadZoneList(); });
    if (demo)
        add("11", [this] {
            // Still null when the step that makes the call sheet windows did not reach its last
            // line; there is then no show to start.
            if (slideShow_)
                slideShow_->StartSlideShowDemo();
        });
    if (!demo) {
        add("12", [&s] { s.wait.WaitTicks(3); });
        add("12", [this] { CopySomeFilesIfNEeededToFileServerNetFolder(); });
        add("12", [this] {
            main_.MhState1->setValue(true);
            main_.MhState3->setValue(true);
        });
        add("14", [&s] { s.wait.WaitTicks(3); });
        add("14", [&s] { CheckScheduleListFormat(s); });
        add("14", [&s] { s.GracePeriods = LoadGracePeriods(s.paths.GracePeriodsPath, *s.env.dialogs); });
        add("14", [this] { LoadZoneList(); });
        // The call sheet edit kept when the program last ended without its server.
        add("14", [this] { RestoreKeptCallsheet(*values_.callsheets); });
        // Must remain the last action, because the ones before it work through this form.
        add("15", [this] { Unload(); });
    }
    // The actions hold references to locals of this method, so they have to be run before it
    // returns.
    RunStartupActions(s.env, actions);
}

// The guide links the installation check to the settings form and lives for this call alone. The
// result may be empty, which leaves InstallDate without a time.
void frmStartUp::CheckIfNewInstallation()
{
    SettingsFormGuide guide(station_, *this);
    values_.InstallDate = wf::CheckIfNewInstallation(station_, InstallFolder, guide);
}

void frmStartUp::CheckForNewerExe()
{
    NewerProgramCheck check;
    check.installFolder = InstallFolder;
    check.programFolder = screen_.programFolder;
    check.startUpdater = screen_.startUpdater;
    if (!check.startUpdater)
        check.startUpdater = [](const QString& updater, const QString& folder) {
            // Drops the first argument, the program's own name, and passes on the ones it was
            // started with.
            return StartUpdaterProcess(updater, folder, QCoreApplication::arguments().mid(1));
        };
    // The two fields follow the check even when a failure leaves it.
    struct KeepPlace {
        // The destructor copies the place on a normal return and also when an exception passes
        // through, so the failure message of step 6 finds it. It must be declared after `check`:
        // locals are destroyed in reverse order, and `check` has to exist still when it is read.
        frmStartUp& form;
        NewerProgramCheck& check;
        ~KeepPlace()
        {
            form.NewerExeCheckPoint = check.NewerExeCheckPoint;
            form.NewerExeCheckDrive = check.NewerExeCheckDrive;
        }
    } keepPlace{*this, check};
    wf::CheckForNewerExe(station_, check);
}

void frmStartUp::CheckOnCstmrDbaseIndexes()
{
    wf::CheckOnCstmrDbaseIndexes(station_, MainWindowCopyLinks(main_, station_));
}

void frmStartUp::CopySomeFilesIfNEeededToFileServerNetFolder()
{
    // DoSetup does not queue this step for a demonstration; the test covers a direct call, as the
    // method is public.
    if (DemoMode)
        return;
    CopyShippedFilesToServer(station_, InstallFolder, ShippedServerFiles(station_));
}

void frmStartUp::ShowCallsheetWindows()
{
    // The main window appears even when the call sheet windows were not made; the rest of the
    // method is then skipped.
    main_.show();
    // From here on a file the server cannot give fails the one operation that needed
    // it; what is typed stays on screen until it can be saved.
    station_.catalogue.setMainWindowUp();
    if (!values_.callsheets)
        return;
    for (int k = 1; k <= 4; ++k) {
        if (frmCallSheet* window = values_.callsheets->window(k)) {
            window->Show();
            letEventsRun();
        }
    }
    // Comes after the loop, since showing another window can take the focus away again.
    values_.callsheets->FocusFirstFreeCallsheet();
    letEventsRun();
}

void frmStartUp::FillDropDownLists()
{
    station_.wait.WaitTicks(3);
    // Without the unit database the lists stay empty, and no message is given.
    if (!values_.callsheets || !QFileInfo::exists(station_.paths.UnitInfoDbPath))
        return;
    UnitInfoDatabase database(station_);
    // Read once and used for all four windows. A failed reading gives no value and leaves the
    // lists as they are.
    const std::optional<UnitDropDownLists> lists = database.ReadDropDownLists();
    if (!lists)
        return;
    for (int k = 1; k <= 4; ++k) {
        frmCallSheet* window = values_.callsheets->window(k);
        if (!window)
            continue;
        // Adds to what the list holds already, so a second run of this method would show the
        // entries twice.
        window->lstTypes->addItems(lists->types);
        window->lstMakes->addItems(lists->makes);
    }
}

// Reads the values as they stand at the call: before step 10 has run, the map geometry is still
// the default one. Settings not named here keep their defaults.
JobPrintSettings JobPrintSettingsOf(const StartupValues& startup)
{
    JobPrintSettings settings;
    settings.serviceCallRateOfGrid = ServiceCallRateOnMap(startup.mapGeometry);
    settings.InvoiceBox29Used = startup.invoiceLayout.InvoiceBox29Used;
    settings.InvoiceBox30Used = startup.invoiceLayout.InvoiceBox30Used;
    return settings;
}

} // namespace wf
