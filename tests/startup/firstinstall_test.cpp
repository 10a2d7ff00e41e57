#include "startup/firstinstall.h"

#include "core/station.h"
#include "files/stafftables.h"
#include "startup/ui/firstinstall_ui.h"
#include "startup/ui/frmsettings.h"
#include "program/ui/frmstartup.h"
#include "program/ui/frmmdimenu.h"
#include "startup/settings.h"
#include "support/qt_printers.h"
#include "support/sample_program.h"
#include "support/test_station.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace wf {
namespace {

using test::TestStation;

const QByteArray NetFile = "John Smith, Ann Lee\r\nBob Baker, Tom Reed 2\r\n12 Main St\r\nMapleton, ST 12345\r\n"
                           "555-123-4567\r\n555-123-9999\r\n0012345678\r\n .08 \r\n .0775 \r\n 1 \r\n555\r\n 0 \r\n"
                           " 1 \r\n 0 \r\n 3 \r\n 1 \r\n 0 \r\nTrue\r\n 2 \r\n";

const QString Greeting = QStringLiteral("Since this is a new installation");
const QString GreenSection = QStringLiteral("First, please enter settings into the Green section");
const QString PurpleSection = QStringLiteral("Now, you need to enter settings into the PURPLE section");
const QString Congratulations = QStringLiteral("You've successfully established both local and net-wide settings");

// The messages of a new station on a server whose settings do not list it yet, each
// answered with OK: the settings are found, the name is missing, and the end.
void answerAsAStationJoiningTheServer(test::ScriptedDialogHost& dialogs)
{
    dialogs.answer(Answer::Ok, Greeting)
        .answer(Answer::Ok, GreenSection)
        .answer(Answer::Ok, QStringLiteral("A net-wide settings file has been located"))
        .answer(Answer::Ok, QStringLiteral("is not found in the List of StationNames"))
        .answer(Answer::Ok, Congratulations);
}

// The fresh settings form that the question about a station name missing from the list
// opens: the name typed into the list of station names with Enter, the network values
// saved.
void addNameInTheFreshForm(QTimer& watch, bool& freshShown, Station& s, const SettingsFormGuide& guide,
                           const QString& name)
{
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&freshShown, &s, &guide, name] {
        frmSettings* shown = LoadedSettingsForm(s);
        if (freshShown || !shown || shown == guide.form() || !shown->isVisible())
            return;
        freshShown = true;
        QLineEdit* entry = shown->cboOffcNms->edit;
        entry->setFocus();
        QTest::keyClicks(entry, name);
        QTest::keyClick(entry, Qt::Key_Return);
        ASSERT_TRUE(shown->cmdSaveNetValues->isEnabled());
        QPushButton* save = shown->cmdSaveNetValues;
        QTest::mouseClick(save, Qt::LeftButton, {}, QPoint(8, save->height() / 2));
    });
    watch.start();
}

// A station as a new copy of the program starts it: nothing read yet, the install
// folder holding only the shipped files, the start-up window standing behind.
struct FirstInstallTest : ::testing::Test {
    TestStation t;
    Station s{t.env, t.stationConfig()};
    QWidget startupWindow;
    SettingsFormGuide guide{s, startupWindow};
    // What the person does at the settings form, each when the check waits for a save.
    std::deque<std::function<void(frmSettings&)>> person;
    QTimer watcher;

    FirstInstallTest()
    {
        for (const char* name : {"install/TEST.map", "install/TEST.str", "install/TEST.cty"})
            t.writeFile(QString::fromLatin1(name), "x");
        installSettingsForm(s);
        startupWindow.resize(1024, 768);
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [this] { actWhenWaitedFor(); });
        watcher.start();
    }
    ~FirstInstallTest() override { delete LoadedSettingsForm(s); }

    // The check waits for a save with the tick timer off and the form showing.
    void actWhenWaitedFor()
    {
        frmSettings* form = guide.form();
        if (person.empty() || !form || !form->isVisible() || s.wait.WaitDone || t.ticks.isEnabled())
            return;
        auto act = std::move(person.front());
        person.pop_front();
        act(*form);
    }
    static void click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    }
    // The green section: the server drive chosen by key, the name typed, Save clicked.
    void fillGreenSection(const QString& name = QStringLiteral("John Smith"))
    {
        person.push_back([name](frmSettings& form) {
            EXPECT_EQ(form.focusWidget(), form.cboStationNm);
            form.selSrvrDrv->setFocus();
            QTest::keyClick(form.selSrvrDrv, Qt::Key_Down);
            EXPECT_EQ(form.selSrvrDrv->currentText(), QStringLiteral("f: [server]"));
            form.cboStationNm->setFocus();
            QTest::keyClicks(form.cboStationNm, name);
            ASSERT_TRUE(form.cmdSaveLclValues->isEnabled());
            click(form.cmdSaveLclValues);
        });
    }
    QString install(const QString& name) const { return QDir(t.installFolder()).filePath(name); }
    std::optional<QDateTime> check() { return CheckIfNewInstallation(s, t.installFolder(), guide); }
};

TEST_F(FirstInstallTest, AnEmptyInstallFolderIsLedThroughBothSectionsToCongratulations)
{
    fillGreenSection();
    person.push_back([](frmSettings& form) {
        // The station's name is in the purple list already; saving it is enough.
        EXPECT_EQ(form.cboOffcNms->entries(), QStringList({"John Smith"}));
        ASSERT_TRUE(form.cmdSaveNetValues->isEnabled());
        click(form.cmdSaveNetValues);
    });
    t.dialogs.answer(Answer::Ok, Greeting)
        .answer(Answer::Ok, GreenSection)
        .answer(Answer::Ok, PurpleSection)
        .answer(Answer::Ok, Congratulations);

    const std::optional<QDateTime> installed = check();

    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_FALSE(t.dialogs.transcript().isEmpty());
    EXPECT_EQ(t.dialogs.transcript().last().title, QString::fromLatin1(CongratulationsTitle));
    for (const QString& folder : InstallationFolderTree())
        EXPECT_TRUE(QFileInfo(install(folder)).isDir()) << folder.toStdString();
    EXPECT_EQ(t.readFile(install("InstllDt")), QByteArray("4/15/26\r\n"));
    ASSERT_TRUE(installed.has_value());
    EXPECT_EQ(*installed, QFileInfo(install("InstllDt")).lastModified());
    EXPECT_TRUE(QFileInfo::exists(t.netDataFolder() + "/NetSttng"));
    EXPECT_TRUE(QFileInfo::exists(t.localDataFolder() + "/LclSttng"));
    EXPECT_FALSE(s.CreatingNetSettings);
    EXPECT_TRUE(s.ManagerPassword.isUnset());
    EXPECT_FALSE(guide.settingsFormShowing());
    EXPECT_EQ(InstallationStateOf(t.installFolder()), InstallationState::Marked);
}

TEST_F(FirstInstallTest, AServerWithNetworkSettingsSkipsThePurpleSection)
{
    t.writeFile(QStringLiteral("server/Wf/Netdata/NetSttng"), NetFile);
    fillGreenSection();
    t.dialogs.answer(Answer::Ok, Greeting)
        .answer(Answer::Ok, GreenSection)
        .answer(Answer::Ok, QStringLiteral("A net-wide settings file has been located"))
        .answer(Answer::Ok, Congratulations);

    const std::optional<QDateTime> installed = check();

    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(t.dialogs.texts().join(QLatin1Char('|')).contains(PurpleSection));
    EXPECT_EQ(t.dialogs.transcript().last().title, QString::fromLatin1(CongratulationsTitle));
    EXPECT_TRUE(installed.has_value());
    EXPECT_TRUE(s.net.NetValuesLoaded);
    EXPECT_EQ(s.stations.StationCount, 2);
    EXPECT_EQ(t.readFile(t.netDataFolder() + "/NetSttng"), NetFile);
    EXPECT_FALSE(s.CreatingNetSettings);
    EXPECT_FALSE(guide.settingsFormShowing());
}

// A further station set up on a server whose settings do not list it yet: the settings
// found there are taken, the question about the name leads to a fresh form where the
// name is added and saved, and that ends the guided settings.
TEST_F(FirstInstallTest, ANewStationMissingFromTheServersListAddsItselfOnceAndIsCongratulated)
{
    t.writeFile(QStringLiteral("server/Wf/Netdata/NetSttng"), NetFile);
    fillGreenSection(QStringLiteral("Kim Lowe"));
    bool freshShown = false;
    QTimer watch;
    addNameInTheFreshForm(watch, freshShown, s, guide, QStringLiteral("Kim Lowe"));
    answerAsAStationJoiningTheServer(t.dialogs);

    const std::optional<QDateTime> installed = check();

    EXPECT_TRUE(freshShown) << "no fresh settings form was shown";
    EXPECT_EQ(t.dialogs.pending(), 0);
    const QString shown = t.dialogs.texts().join(QLatin1Char('|'));
    EXPECT_FALSE(shown.contains(QStringLiteral("you must then click on the button that says 'Save Local Values'")));
    EXPECT_FALSE(shown.contains(PurpleSection));
    EXPECT_EQ(t.dialogs.texts().filter(QStringLiteral("is not found in the List")).size(), 1);
    ASSERT_FALSE(t.dialogs.transcript().isEmpty());
    EXPECT_EQ(t.dialogs.transcript().last().title, QString::fromLatin1(CongratulationsTitle));
    EXPECT_TRUE(installed.has_value());
    EXPECT_EQ(InstallationStateOf(t.installFolder()), InstallationState::Marked);
    EXPECT_TRUE(t.readFile(t.netDataFolder() + "/NetSttng").startsWith("John Smith, Ann Lee, Kim Lowe\r\n"));
    EXPECT_EQ(s.local.StationName, QStringLiteral("Kim Lowe"));
    EXPECT_EQ(GetStationName(s.stations, s.stations.StationInitials), QStringLiteral("Kim Lowe"));
    EXPECT_FALSE(s.CreatingNetSettings);
    EXPECT_FALSE(guide.settingsFormShowing());
    EXPECT_EQ(LoadedSettingsForm(s), nullptr);
}

// A second station of the sample office set up as the README tells: an install folder
// holding only the program's shipped files, its server drive S: the sample copy's
// server. Pat Dale's station then finds the new station in the same station list.
TEST(SecondStationOfTheSample, IsSetUpOnTheSameServerAndJoinsItsStationList)
{
    TestStation t;
    QTemporaryDir temp;
    const QString copy = temp.path() + QStringLiteral("/wf");
    ASSERT_TRUE(test::MakeSampleCopy(copy, QDate(2026, 12, 14)));
    const QString second = temp.path() + QStringLiteral("/station2");
    ASSERT_TRUE(QDir().mkpath(second));
    for (const QFileInfo& file : QDir(copy).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(file.absoluteFilePath(), second + QLatin1Char('/') + file.fileName()));
    StationConfig config;
    config.installFolder = second;
    config.driveMounts.insert(QStringLiteral("S:"), copy + QStringLiteral("/server"));
    Station s{t.env, config};
    installSettingsForm(s);
    QWidget startupWindow;
    startupWindow.resize(1024, 768);
    SettingsFormGuide guide{s, startupWindow};
    bool greenFilled = false;
    QTimer person;
    person.setInterval(0);
    QObject::connect(&person, &QTimer::timeout, [&] {
        frmSettings* form = guide.form();
        if (greenFilled || !form || !form->isVisible() || s.wait.WaitDone || t.ticks.isEnabled())
            return;
        greenFilled = true;
        form->selSrvrDrv->setFocus();
        QTest::keyClick(form->selSrvrDrv, Qt::Key_Down);
        EXPECT_EQ(form->selSrvrDrv->currentText(), QStringLiteral("s: [server]"));
        form->cboStationNm->setFocus();
        QTest::keyClicks(form->cboStationNm, QStringLiteral("Kim Lowe"));
        QTest::mouseClick(form->cmdSaveLclValues, Qt::LeftButton);
    });
    person.start();
    bool freshShown = false;
    QTimer watch;
    addNameInTheFreshForm(watch, freshShown, s, guide, QStringLiteral("Kim Lowe"));
    answerAsAStationJoiningTheServer(t.dialogs);

    EXPECT_TRUE(CheckIfNewInstallation(s, second, guide).has_value());

    EXPECT_TRUE(freshShown) << "no fresh settings form was shown";
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(s.paths.NetSttngPath, copy + QStringLiteral("/server/Wf/Netdata/NetSttng"));
    EXPECT_EQ(s.stations.StationInitials, QStringLiteral("KL"));
    QFile net(s.paths.NetSttngPath);
    ASSERT_TRUE(net.open(QIODevice::ReadOnly));
    EXPECT_EQ(net.readLine(), QByteArray("Pat Dale, Kim Lowe\r\n"));
    net.close();
    delete LoadedSettingsForm(s);

    // The sample's own station, on the same server folder, lists both desks.
    TestStation other;
    StationConfig own;
    own.installFolder = copy;
    own.driveMounts.insert(QStringLiteral("S:"), copy + QStringLiteral("/server"));
    Station pat{other.env, own};
    ASSERT_TRUE(GetLocalValues(pat));
    GetNetValues(pat);
    EXPECT_EQ(pat.paths.NetSttngPath, s.paths.NetSttngPath);
    EXPECT_EQ(pat.stations.StationCount, 2);
    EXPECT_EQ(pat.stations.StationInitials, QStringLiteral("PD"));
    EXPECT_EQ(GetStationName(pat.stations, QStringLiteral("KL")), QStringLiteral("Kim Lowe"));
}

TEST_F(FirstInstallTest, AMissingRootIsAnImproperInstallation)
{
    const QString missing = t.root() + QStringLiteral("/nowhere/wf");
    t.dialogs.answer(Answer::Ok, Greeting).answer(Answer::Ok, QStringLiteral("Failed to locate the necessary '\\wf'"));
    EXPECT_THROW(CheckIfNewInstallation(s, missing, guide), ProgramEnded);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().last().title, QString::fromLatin1(ImproperInstallationTitle));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// Cancel at each question ends the program. Before the folders are made the next
// start begins again; after, the local-data folder stands, with what was saved into
// it, and the next start writes the marker silently.
struct CancelCase {
    const char* name;
    std::vector<QString> okFirst;  // answered OK before the one cancelled
    QString cancelled;
    bool greenSaved;
    bool foldersMade;
};

class FirstInstallCancel : public FirstInstallTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(FirstInstallCancel, EndsTheProgramAndTheNextStartFollowsTheFolders)
{
    const CancelCase& c = GetParam();
    ASSERT_TRUE(QDir().mkpath(install("email")));
    if (c.greenSaved)
        fillGreenSection();
    for (const QString& text : c.okFirst)
        t.dialogs.answer(Answer::Ok, text);
    t.dialogs.answer(Answer::Cancel, c.cancelled);

    EXPECT_THROW(check(), ProgramEnded);

    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(QFileInfo::exists(install("InstllDt")));
    EXPECT_TRUE(QFileInfo(install("email")).isDir());
    for (const QString& folder : InstallationFolderTree())
        EXPECT_EQ(QFileInfo(install(folder)).isDir(), c.foldersMade || folder == QLatin1String("email"))
            << folder.toStdString();
    EXPECT_EQ(QFileInfo::exists(t.localDataFolder() + "/LclSttng"), c.greenSaved);
    delete LoadedSettingsForm(s);
    s.CreatingNetSettings = false;
    t.dialogs.clear();

    if (!c.foldersMade) {
        // The next start is led from the beginning again.
        EXPECT_EQ(InstallationStateOf(t.installFolder()), InstallationState::New);
        t.dialogs.answer(Answer::Cancel, Greeting);
        EXPECT_THROW(check(), ProgramEnded);
        EXPECT_EQ(t.dialogs.pending(), 0);
        return;
    }
    // The next start marks the installation and asks nothing.
    EXPECT_EQ(InstallationStateOf(t.installFolder()), InstallationState::MarkerMissing);
    const std::optional<QDateTime> installed = check();
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
    EXPECT_EQ(t.readFile(install("InstllDt")), QByteArray("4/15/26\r\n"));
    EXPECT_TRUE(installed.has_value());
    EXPECT_EQ(InstallationStateOf(t.installFolder()), InstallationState::Marked);
}

INSTANTIATE_TEST_SUITE_P(
    Questions, FirstInstallCancel,
    ::testing::Values(CancelCase{"Greeting", {}, Greeting, false, false},
                      CancelCase{"GreenSection", {Greeting}, GreenSection, false, true},
                      CancelCase{"PurpleSection", {Greeting, GreenSection}, PurpleSection, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy that is not new never sees the settings form.
struct NoSettingsForm : FirstInstallationGuide {
    void showSettingsForm() override { ADD_FAILURE() << "no settings form for a copy that is not new"; }
    void focusStationName() override {}
    bool settingsFormShowing() override { return false; }
};

TEST(InstallationMarkers, TheStateFollowsTheMarkerAndTheLocalDataFolder)
{
    TestStation t;
    Station s{t.env, t.stationConfig()};
    const QString folder = t.installFolder();
    EXPECT_EQ(InstallationStateOf(folder), InstallationState::New);
    t.writeFile(QStringLiteral("install/LclData"), "");  // a file of that name counts too
    EXPECT_EQ(InstallationStateOf(folder), InstallationState::MarkerMissing);

    // A copied station's folder gets its marker silently, nothing asked.
    NoSettingsForm guide;
    const std::optional<QDateTime> installed = CheckIfNewInstallation(s, folder, guide);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
    EXPECT_EQ(t.readFile(folder + "/InstllDt"), QByteArray("4/15/26\r\n"));
    ASSERT_TRUE(installed.has_value());
    EXPECT_EQ(InstallationStateOf(folder), InstallationState::Marked);
}

TEST(InstallationMarkers, AMarkerThatCannotBeWrittenIsToldAndLeavesNoDate)
{
    TestStation t;
    Station s{t.env, t.stationConfig()};
    ASSERT_TRUE(QDir().mkpath(t.installFolder() + "/LclData"));
    // Something of the marker's name that no file can replace.
    ASSERT_TRUE(QDir().mkpath(t.installFolder() + "/InstllDt/inside"));
    NoSettingsForm guide;
    t.dialogs.answer(Answer::Ok, QStringLiteral("while running the 'CheckIfNewInstallation' procedure.  Please "
                                                "inform Harnwick."));
    EXPECT_FALSE(CheckIfNewInstallation(s, t.installFolder(), guide).has_value());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST(InstallationMarkers, TheStartUpWindowKeepsTheInstallationDate)
{
    TestStation t;
    frmMDIMenu main{t.env, t.installFolder()};
    StartupValues values;
    StartupScreen screen;
    screen.realNow = [] { return TestStation::startMoment(); };
    auto* form = new frmStartUp(t.station(), main, values, screen);
    form->InstallFolder = t.installFolder() + QLatin1Char('/');
    t.writeFile(QStringLiteral("install/InstllDt"), "1/2/25\r\n");

    form->CheckIfNewInstallation();

    ASSERT_TRUE(values.InstallDate.has_value());
    EXPECT_EQ(*values.InstallDate, QFileInfo(t.installFolder() + "/InstllDt").lastModified());
    EXPECT_EQ(t.readFile(t.installFolder() + "/InstllDt"), QByteArray("1/2/25\r\n"));  // its text is never rewritten
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
    delete form;
}

} // namespace
} // namespace wf
