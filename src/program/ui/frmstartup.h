#pragma once

#include "jobs/jobprintdata.h"
#include "map/mapinstructions.h"
#include "platform/ui/form.h"
#include "files/invoicelayout.h"
#include "files/zonelist.h"
#include "program/startupsequence.h"

#include <QDateTime>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QLabel;

namespace wf {

class SlideShowDemo;

class CallsheetWindowSet;
class Station;
class frmMDIMenu;

// What the start-up window measures of this machine: the screen and the desktop
// work area in pixels (the work area is asked again after the user was advised to
// change the resolution), when the program's folder last changed, and the real time
// that file times are compared with.
struct StartupScreen {
    QSize screen;
    std::function<QSize()> workArea;
    // Where the work area begins (a panel at the screen's top or left moves it).
    QPoint workAreaCorner;
    QDateTime programFolderChanged;
    std::function<QDateTime()> realNow;
    // The folder the running program file is in; empty when it is not known.
    QString programFolder;
    // Starts the updater (its path, the install folder); the program's own start
    // of a detached process when empty.
    std::function<bool(const QString&, const QString&)> startUpdater;
};

// The program-wide values that the start-up sequence fills and the program keeps.
struct StartupValues {
    QString ProgramVersionText;
    InvoiceLayoutFacts invoiceLayout;
    ZoneTable zones;
    // The area's map as step 10 read it, until the dispatch map window holds it.
    MapGeometry mapGeometry;
    CallsheetWindowSet* callsheets = nullptr;
    // When this copy was installed (the installation marker's time), for the About box.
    std::optional<QDateTime> InstallDate;
    // This copy's hold on the machine's instance lock, for as long as it runs.
    std::optional<SingleInstanceLock> instance;
};

// The start-up window: refuses a second copy on this machine, checks the screen,
// shows the logo and runs the numbered start-up sequence that brings up the main
// window with its call sheets. Made with new; it unloads itself at the end.
class frmStartUp : public Form {
    Q_OBJECT
public:
    frmStartUp(Station& station, frmMDIMenu& main, StartupValues& values, StartupScreen screen);

    // The loading: the checks, the splash, then DoSetup.
    void Form_Load();
    // Settles the install folder, the program drive, demonstration mode and the logo.
    void Form_Activate() override;
    // The numbered start-up sequence.
    void DoSetup();
    // Step 2's first part: marks the installation, or sets up a new one through
    // the settings form.
    void CheckIfNewInstallation();
    // Step 6: a newer program file on the server, handed to the updater on Yes.
    void CheckForNewerExe();
    // Step 7: this station's customer-database indexes against the last rebuild.
    void CheckOnCstmrDbaseIndexes();
    // Step 12: the shipped files that the server is missing.
    void CopySomeFilesIfNEeededToFileServerNetFolder();
    // Steps 11 and 14: the zone list read into the start-up's zone table; its lines
    // that do not read well are told in one message.
    void LoadZoneList();
    // The splash's ten nested frames in the light grey foreground, drawn into the
    // window's kept picture, which every paint shows.
    void ShowDesign();
    const QImage& designPicture() const { return design_; }

    // Where the newer-program check was, for the failure message of step 6.
    float NewerExeCheckPoint = 0;
    QString NewerExeCheckDrive;

    QString InstallFolder;
    QString ProgramDrive;
    bool DemoMode = false;
    QString LogoPicturePath;
    QLabel* Image1 = nullptr;

protected:
    void Form_Unload(int& Cancel) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CheckScreenSize(bool& resolutionCorrected);
    void CheckTaskBar(bool resolutionCorrected);
    void ShowCallsheetWindows();
    void FillDropDownLists();

    Station& station_;
    frmMDIMenu& main_;
    // The demonstration the call sheets start with Ctrl+S (made with the call sheet windows).
    SlideShowDemo* slideShow_ = nullptr;
    StartupValues& values_;
    StartupScreen screen_;
    QSize measured_;
    QImage design_;
};

// The install folder of a program run from C:\HARNPROG (compared ignoring case, on the
// C: mount): the fixed "c:\wf\", that is the station's fixed local root (or "c:\wf" on
// the C: mount), with a trailing slash. Empty for any other program folder, which is
// then the install folder itself.
QString FixedInstallFolderFor(const Station& station, const QString& programFolder);

// The support telephone number that the display advice ends with.
QString SupportTelephone();

// What the gathering needs of the start-up's readings: the area's map and whether the
// invoice layout places boxes 29 and 30.
JobPrintSettings JobPrintSettingsOf(const StartupValues& startup);

} // namespace wf
