/*
 * Pins down how a station turns its drive letter, map set code and configuration into data
 * folders, how those folders become file paths, and what happens when something essential is
 * missing on disk. Folders are resolved first, paths are built from them and from what exists at
 * that moment, and the essential check then works on the stored results, so a test that changes
 * the disk or the drive may have to rebuild before checking. Real files are created and removed in
 * a temporary tree. Dialog replies are queued before the call that asks for them, and a forced end
 * of the program arrives as an exception.
 */
#include "startup/folders.h"

#include "core/errors.h"
#include "core/station.h"
#include "support/failing_server.h"
#include "support/test_station.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wf {
namespace {

using test::TestStation;

// Fixture for stations built over a private folder tree. Tests either take the ready station from
// t or call make() when they need to change its inputs before folders are resolved.
struct FoldersTest : ::testing::Test {
    TestStation t;

    // A station over t's folders, set up by `prepare` before its folders are resolved.
    std::unique_ptr<Station> make(const std::function<void(Station&)>& prepare = {},
                                  const std::function<void(StationConfig&)>& configure = {})
    {
        // The configuration is a copy, so a change made by `configure` reaches this one station
        // and leaves what t hands out untouched. It has to be complete before the constructor
        // receives it.
        StationConfig config = t.stationConfig();
        if (configure)
            configure(config);
        auto s = std::make_unique<Station>(t.env, config);
        // These defaults come before `prepare`, so a test can override them, as the demo mode test
        // does by switching the drive to Q:.
        s->ServerDrive = QStringLiteral("F:");
        s->MapSetCode = QStringLiteral("TEST");
        if (prepare)
            prepare(*s);
        // Resolving comes last because it reads the flags, drive and code set above. If it ends
        // the program the exception leaves make() and no station is returned.
        s->resolveFoldersAndPaths();
        return s;
    }
    // What the essential checks look for.
    void writeEssentials()
    {
        // With TEST.map in the install folder, a path build made after this call picks that copy;
        // one made earlier still points at the net data folder.
        for (const char* name : {"install/TEST.map", "install/TEST.str", "install/TEST.cty"})
            t.writeFile(QString::fromLatin1(name), "x");
        t.writeFile(QStringLiteral("server/Wf/Netdata/NetSttng"), "x");
    }
    // Joins with exactly one slash, so the folder must come without a trailing one. A name ending
    // in a slash, such as "plain/Netdata/", gives the form the resolved folders have.
    QString in(const QString& folder, const char* name) const { return folder + QLatin1Char('/') + QLatin1String(name); }
};

TEST_F(FoldersTest, AStationWithItsServerProgramFolderGetsEveryFolderAndPath)
{
    Station& s = t.station();
    const DataFolders& f = s.folders;
    EXPECT_EQ(f.InstallFolder, t.installFolder() + QLatin1Char('/'));
    // The local root is stored without a trailing slash, unlike the other folders here. Code that
    // appends a name to it must add the separator.
    EXPECT_EQ(f.LocalRootFolder, t.localRoot());
    EXPECT_EQ(f.LocalDataFolder, t.localDataFolder() + QLatin1Char('/'));
    EXPECT_EQ(f.CstmrDbaseFolder, t.cstmrDbaseFolder() + QLatin1Char('/'));
    EXPECT_EQ(f.NetDataFolder, t.netDataFolder() + QLatin1Char('/'));
    EXPECT_EQ(f.EmailFolder, t.emailFolder() + QLatin1Char('/'));
    EXPECT_EQ(f.OldMailFolder, t.oldMailFolder() + QLatin1Char('/'));
    EXPECT_EQ(f.InvcClmsFolder, t.invcClmsFolder() + QLatin1Char('/'));

    const DataFilePaths& p = s.paths;
    // The path member is a reference into the station's own paths, so the table reads the live
    // values and must not outlive the station.
    const struct {
        const QString& path;
        QString expected;
    } cases[] = {
        {p.LclSttngPath, in(t.localDataFolder(), "LclSttng")},
        {p.QceTmpPath, in(t.localDataFolder(), "QCE.tmp")},
        {p.ReportsToWebPath, in(t.localDataFolder(), "ReportsToWeb.Txt")},
        {p.CstmrDbsPath, in(t.cstmrDbaseFolder(), "CstmrDbs")},
        {p.InvNdxPath, in(t.cstmrDbaseFolder(), "InvNdx")},
        {p.NetSttngPath, in(t.netDataFolder(), "NetSttng")},
        {p.CllShtFlPath, in(t.netDataFolder(), "CllShtFl")},
        {p.UnitInfoDbPath, in(t.netDataFolder(), "unitinfo.db")},
        {p.ZoneListTxtPath, in(t.netDataFolder(), "ZoneList.Txt")},
        {p.StreetFilePath, in(t.installFolder(), "TEST.str")},
        {p.BlockFilePath, in(t.installFolder(), "TEST.blk")},
        {p.CityFilePath, in(t.installFolder(), "TEST.cty")},
        {p.ModelsPath, in(t.installFolder(), "Models")},
        {p.MapFilePath, in(t.netDataFolder(), "TEST.map")},
        {p.InvoiceLayoutPath, in(t.netDataFolder(), "TEST.prg")},
        {p.InvcLogoPath, in(t.netDataFolder(), "InvcLogo.bmp")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.path, c.expected);
}

TEST_F(FoldersTest, AServerWithoutTheProgramFolderHasTheSharedFoldersAtItsRoot)
{
    // InvcClms is left out on purpose: its folder is still resolved below, which shows that
    // resolving does not require it to exist.
    for (const char* name : {"plain/Netdata", "plain/Email", "plain/OldMail"})
        QDir().mkpath(in(t.root(), name));
    auto s = make({}, [&](StationConfig& c) { c.driveMounts.insert(QStringLiteral("G:"), in(t.root(), "plain")); });
    // make() has already resolved against F:, so the drive is switched afterwards and only the
    // folders are resolved again. The file paths still belong to F: but are not looked at here.
    s->ServerDrive = QStringLiteral("G:");
    SetDataFolders(*s);
    EXPECT_EQ(s->folders.NetDataFolder, in(t.root(), "plain/Netdata/"));
    EXPECT_EQ(s->folders.EmailFolder, in(t.root(), "plain/Email/"));
    EXPECT_EQ(s->folders.InvcClmsFolder, in(t.root(), "plain/InvcClms/"));
}

TEST_F(FoldersTest, WithTheProgramFolderPresentAllFourSharedFoldersLieUnderIt)
{
    // Email now exists only at the server root, beside the program folder. The resolved folder
    // must still be the missing one under the program folder, because the layout is chosen once
    // for the four shared folders and not folder by folder.
    QDir(t.emailFolder()).removeRecursively();
    QDir().mkpath(in(t.serverRoot(), "Email"));
    auto s = make();
    EXPECT_EQ(s->folders.EmailFolder, t.emailFolder() + QLatin1Char('/'));
    writeEssentials();
    // make() ran before the essential files existed, so its map path pointed at the net data
    // folder. Rebuilding moves it to the install copy, and the check gets past the map to the
    // missing Email folder.
    BuildDataFilePaths(*s);
    // Option 2 is the terminate choice, and the text asked for is just the part naming the folder.
    t.dialogs.answerOption(2, t.emailFolder() + QLatin1Char('/'));
    EXPECT_THROW(AreEssentialPathsThere(*s), ProgramEnded);
}

TEST_F(FoldersTest, TheLocalRootIsTheFixedFolderWhenThereElseTheInstallFolderWithLclData)
{
    // Both candidates now exist, so the first station shows which one wins: the fixed folder.
    QDir().mkpath(in(t.installFolder(), "LclData"));
    auto both = make();
    EXPECT_EQ(both->folders.LocalRootFolder, t.localRoot());
    EXPECT_EQ(both->folders.LocalDataFolder, t.localDataFolder() + QLatin1Char('/'));

    // A fixed root that does not exist makes the choice fall through to the install folder, which
    // qualifies because LclData was created in it above.
    auto installOnly = make({}, [&](StationConfig& c) { c.fixedLocalRoot = in(t.root(), "nowhere"); });
    EXPECT_EQ(installOnly->folders.LocalRootFolder, t.installFolder());
    EXPECT_EQ(installOnly->folders.LocalDataFolder, in(t.installFolder(), "LclData/"));
    EXPECT_EQ(installOnly->paths.LclSttngPath, in(t.installFolder(), "LclData/LclSttng"));
    // The customer database folder follows the local root, so it moves along with the fallback
    // instead of staying in the fixed location.
    EXPECT_EQ(installOnly->folders.CstmrDbaseFolder, in(t.installFolder(), "CstmrDbs/"));
}

TEST_F(FoldersTest, NoUsableLocalRootIsExplainedAndEndsTheProgram)
{
    // The trailing slash is part of the expected message: the text puts "LclData" directly after
    // this string.
    const QString install = t.installFolder() + QLatin1Char('/');
    t.dialogs.answer(Answer::Ok,
                     QStringLiteral("Unable to deduce a sensible location for local data.  In this effort, Wrenfield "
                                    "first looks for a 'c:\\wf' path.  If it finds this path, it assumes local data "
                                    "should be kept at 'c:\\wf\\lcldata'.  Otherwise, it looks at the path where it's "
                                    "being run from (in this case '") +
                         install +
                         QStringLiteral("'), and looks for an appropriate folder structure there (in this case it "
                                        "would need to be '") +
                         install + QStringLiteral("LclData').  Please take steps to make at least one of these two "
                                                  "paths available."));
    // An empty fixed root counts as no candidate, and the install folder has no LclData in this
    // test, so neither location is usable.
    EXPECT_THROW(make({}, [](StationConfig& c) { c.fixedLocalRoot.clear(); }), ProgramEnded);
    EXPECT_EQ(t.ending.endings(), 1);
}

TEST_F(FoldersTest, InDemoModeEveryFolderIsTheInstallFolderAndTheServerIsNotTested)
{
    auto s = make([](Station& st) {
        st.DemoMode = true;
        // Q: has no configured folder. Resolving succeeds anyway, which shows that the server
        // drive plays no part in demo mode.
        st.ServerDrive = QStringLiteral("Q:");
    });
    const QString install = t.installFolder() + QLatin1Char('/');
    const DataFolders& f = s->folders;
    // The local root is in this list too, so in demo mode it does end in a slash, unlike in normal
    // operation.
    for (const QString* folder : {&f.LocalRootFolder, &f.LocalDataFolder, &f.CstmrDbaseFolder, &f.NetDataFolder,
                                  &f.EmailFolder, &f.OldMailFolder, &f.InvcClmsFolder})
        EXPECT_EQ(*folder, install);
    EXPECT_EQ(s->paths.LclSttngPath, install + QStringLiteral("LclSttng"));
    EXPECT_EQ(s->paths.MapFilePath, install + QStringLiteral("TEST.map"));

    // The network settings file goes in the install folder as well, since the net data folder is
    // the same place in demo mode.
    for (const char* name : {"install/TEST.map", "install/TEST.str", "install/TEST.cty", "install/NetSttng"})
        t.writeFile(QString::fromLatin1(name), "x");
    BuildDataFilePaths(*s);
    EXPECT_TRUE(AreEssentialPathsThere(*s));

    // Removed only after the check has passed once, so the failure below can come from this file
    // alone.
    QFile::remove(in(t.installFolder(), "TEST.cty"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to find your '") + install +
                                     QStringLiteral("TEST.cty' file.  Please take steps to correct."));
    EXPECT_THROW(AreEssentialPathsThere(*s), ProgramEnded);
}

TEST_F(FoldersTest, BackupViewMovesOnlyTheNetDataFolder)
{
    QDir().mkpath(in(t.serverRoot(), "Backups/Day1"));
    auto s = make([](Station& st) {
        st.BackupViewMode = true;
        // Given as a drive path with backslashes and no trailing slash. F: maps to the server
        // root, so it becomes the server root followed by "/Backups/Day1/".
        st.BackupViewFolder = QStringLiteral("F:\\Backups\\Day1");
    });
    EXPECT_EQ(s->folders.NetDataFolder, in(t.serverRoot(), "Backups/Day1/"));
    EXPECT_EQ(s->paths.NetSttngPath, in(t.serverRoot(), "Backups/Day1/NetSttng"));
    EXPECT_EQ(s->paths.SchdListPath, in(t.serverRoot(), "Backups/Day1/SchdList"));
    EXPECT_EQ(s->folders.EmailFolder, t.emailFolder() + QLatin1Char('/'));
    EXPECT_EQ(s->folders.InvcClmsFolder, t.invcClmsFolder() + QLatin1Char('/'));
    // Folders and paths are stored values, so clearing the flag must be followed by resolving
    // again before the schedule path returns to the normal net data folder.
    s->BackupViewMode = false;
    s->resolveFoldersAndPaths();
    EXPECT_EQ(s->paths.SchdListPath, in(t.netDataFolder(), "SchdList"));
}

TEST_F(FoldersTest, MapAndInvoiceLayoutAreEachTakenFromTheInstallFolderWhenThere)
{
    t.writeFile(QStringLiteral("install/TEST.map"), "x");
    auto s = make();
    EXPECT_EQ(s->paths.MapFilePath, in(t.installFolder(), "TEST.map"));
    EXPECT_EQ(s->paths.InvoiceLayoutPath, in(t.netDataFolder(), "TEST.prg"));
    EXPECT_EQ(s->paths.InvcLogoPath, in(t.netDataFolder(), "InvcLogo.bmp"));

    QFile::remove(in(t.installFolder(), "TEST.map"));
    // The map is gone and the invoice layout has appeared, so the two choices swap sides. This
    // shows that neither decides the other.
    t.writeFile(QStringLiteral("install/TEST.prg"), "x");
    BuildDataFilePaths(*s);
    EXPECT_EQ(s->paths.MapFilePath, in(t.netDataFolder(), "TEST.map"));
    EXPECT_EQ(s->paths.InvoiceLayoutPath, in(t.installFolder(), "TEST.prg"));
    // No logo file was written anywhere: the logo path follows the folder chosen for the invoice
    // layout, not its own existence.
    EXPECT_EQ(s->paths.InvcLogoPath, in(t.installFolder(), "InvcLogo.bmp"));
    // The street file has no fallback. It stays in the install folder even though it does not
    // exist there.
    EXPECT_EQ(s->paths.StreetFilePath, in(t.installFolder(), "TEST.str"));
}

TEST_F(FoldersTest, NamesOnDiskAreFoundWhateverTheirLetterCase)
{
    // The usual folder has to go first, otherwise both spellings could exist side by side on a
    // case-sensitive file system and the match would be ambiguous.
    QDir(in(t.serverRoot(), "Wf")).removeRecursively();
    for (const char* name : {"WF/NETDATA", "WF/email", "WF/OldMail", "WF/InvcClms"})
        QDir().mkpath(in(t.serverRoot(), name));
    t.writeFile(QStringLiteral("server/WF/NETDATA/cllshtfl"), "sheets");
    t.writeFile(QStringLiteral("install/test.MAP"), "x");
    auto s = make();
    EXPECT_EQ(s->folders.NetDataFolder, in(t.serverRoot(), "WF/NETDATA/"));
    EXPECT_EQ(s->folders.EmailFolder, in(t.serverRoot(), "WF/email/"));
    EXPECT_EQ(s->paths.CllShtFlPath, in(t.serverRoot(), "WF/NETDATA/cllshtfl"));
    // No such file exists, so there is no spelling on disk to adopt: the folder keeps its real
    // case and the file name keeps the requested one.
    EXPECT_EQ(s->paths.SchdListPath, in(t.serverRoot(), "WF/NETDATA/SchdList"));
    EXPECT_EQ(s->paths.MapFilePath, in(t.installFolder(), "test.MAP"));

    s->catalogue.OpenCallsheetFile(false);
    // The six bytes are the whole content written above, so the path found by ignoring case really
    // opens the file.
    EXPECT_EQ(s->catalogue.getBytes(1, 1, 6), QByteArray("sheets"));
}

TEST_F(FoldersTest, AMapSetCodeThatIsNotAPlainShortCodeIsRefused)
{
    auto s = make();
    // The refused codes cover a parent step, both kinds of slash, an empty code, eleven characters
    // and a colon. The code becomes part of file names, so any of these could lead outside the
    // intended folder or give no usable name.
    for (const char* code : {"../etc", "A/B", "", "TOOLONGCODE", "a\\b", "C:"}) {
        SCOPED_TRACE(code);
        s->MapSetCode = QString::fromLatin1(code);
        try {
            BuildDataFilePaths(*s);
            // A non-fatal failure, so the remaining codes are still tried and the trace names the
            // one that was accepted.
            ADD_FAILURE() << "accepted";
        } catch (const FileError& e) {
            EXPECT_EQ(e.number(), err::BadFileName);
        }
    }
}

TEST_F(FoldersTest, DriveLettersMapToTheirConfiguredFolders)
{
    Station& s = t.station();
    EXPECT_EQ(mountedPath(s, QStringLiteral("F:")), t.serverRoot());
    // The drive letter matches in either case and backslashes become slashes, so "f:\Wf\Netdata"
    // gives the server root plus "/Wf/Netdata".
    EXPECT_EQ(mountedPath(s, QStringLiteral("f:\\Wf\\Netdata")), t.serverRoot() + QStringLiteral("/Wf/Netdata"));
    // A drive without a configured folder gives an empty string, which callers must tell apart
    // from a usable path.
    EXPECT_EQ(mountedPath(s, QStringLiteral("Q:\\Wf")), QString());
    // A path with no drive letter passes through unchanged.
    EXPECT_EQ(mountedPath(s, QStringLiteral("/srv/backup")), QStringLiteral("/srv/backup"));
}

// Fixture for the essential check. It starts from a station where everything is present, so each
// test removes just the item it is about.
struct EssentialsTest : FoldersTest {
    // Being a member of the derived fixture, the station is destroyed before the base's
    // TestStation, whose environment it was built with.
    std::unique_ptr<Station> s;
    int settingsShown = 0;
    bool settingsShowing = false;

    void SetUp() override
    {
        // Must run before make(), so that the map path resolves to the install copy.
        writeEssentials();
        s = make();
        // The check goes on at once: it shows the form without waiting for it.
        s->showSettingsFormNoWait = [this] { ++settingsShown; };
        s->showSettingsForm = [] { ADD_FAILURE() << "the essential-paths check waits for no settings form"; };
        // Reads the flag at the time of the call, so a test can change it between two checks.
        s->isSettingsFormShowing = [this] { return settingsShowing; };
    }
};

TEST_F(EssentialsTest, EverythingThereGivesTrueAndAMissingClaimsFolderIsMade)
{
    // The claims folder is the one shared folder that the check creates itself, without asking
    // anything.
    QDir(t.invcClmsFolder()).removeRecursively();
    EXPECT_TRUE(AreEssentialPathsThere(*s));
    EXPECT_TRUE(QFileInfo(t.invcClmsFolder()).isDir());
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

TEST_F(EssentialsTest, TheFirstMissingMapCityOrStreetFileIsNamedAndEndsTheProgram)
{
    // A missing map is named at its server location because the rebuilt path falls back to the net
    // data folder. The city and street files have no fallback and are named in the install folder.
    const struct {
        const char* remove;
        const char* named;
    } cases[] = {{"TEST.map", "server/Wf/Netdata/TEST.map"}, {"TEST.cty", "install/TEST.cty"},
                 {"TEST.str", "install/TEST.str"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remove);
        QFile::remove(in(t.installFolder(), c.remove));
        BuildDataFilePaths(*s);
        t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to find your '") + in(t.root(), c.named) +
                                         QStringLiteral("' file.  Please take steps to correct."));
        EXPECT_THROW(AreEssentialPathsThere(*s), ProgramEnded);
        // Put back so that the next round fails for its own file and not for this one.
        t.writeFile(QStringLiteral("install/") + QLatin1String(c.remove), "x");
    }
}

TEST_F(EssentialsTest, AMissingCustomerDatabaseFolderEndsTheProgram)
{
    QDir(t.cstmrDbaseFolder()).removeRecursively();
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to find the expected '") + t.cstmrDbaseFolder() +
                                     QStringLiteral("/'.  This is essential to operation.  Please take steps to "
                                                    "correct."));
    EXPECT_THROW(AreEssentialPathsThere(*s), ProgramEnded);
}

TEST_F(EssentialsTest, AMissingServerFolderOffersTheSettingsFormOrTheEnd)
{
    QDir(t.emailFolder()).removeRecursively();
    // The bars separate the question from its choices: 1 goes to the settings form, 2 terminates,
    // and 0 stands for Escape.
    const QString text = QStringLiteral("For the FileServer presently specified, we expect but cannot find the path '") +
                         t.emailFolder() +
                         QStringLiteral("/'.  Would you like to:|&Go to the Settings form and specify a different "
                                        "server; or|&Terminate for now and deal with the problem by other means.");
    t.dialogs.answerOption(1, text);
    EXPECT_FALSE(AreEssentialPathsThere(*s));
    EXPECT_EQ(settingsShown, 1);
    // Choosing the settings form also overwrites the drive, so the old server is no longer
    // selected while the user picks another.
    EXPECT_EQ(s->ServerDrive, QStringLiteral("NOT VALID"));
    const DialogRequest& asked = t.dialogs.transcript().last();
    EXPECT_EQ(asked.kind, DialogKind::Options);
    EXPECT_EQ(asked.title, QStringLiteral("Setup Problem"));
    EXPECT_EQ(asked.text, text);
    EXPECT_EQ(asked.defaultButton, 0);
    EXPECT_FALSE(asked.disableEscape);

    settingsShowing = true;
    // The first answer left "NOT VALID" here, so the drive is restored before the second round.
    // With the form already showing, the count must stay at 1.
    s->ServerDrive = QStringLiteral("F:");
    t.dialogs.answerOption(1, text);
    EXPECT_FALSE(AreEssentialPathsThere(*s));
    EXPECT_EQ(settingsShown, 1);

    // Escape is treated like the terminate choice: during startup both end the program.
    for (const int option : {2, 0}) {
        SCOPED_TRACE(option);
        t.dialogs.answerOption(option, text);
        EXPECT_THROW(AreEssentialPathsThere(*s), ProgramEnded);
    }
}

// Once the main window is up nothing here ends the program: Terminate or Escape fails
// the one operation that looked, and the station keeps its server.
TEST_F(EssentialsTest, OnceTheMainWindowIsUpAMissingServerFolderFailsTheOperationOnly)
{
    s->catalogue.setMainWindowUp();
    QDir(t.emailFolder()).removeRecursively();
    for (const int option : {2, 0}) {
        SCOPED_TRACE(option);
        t.dialogs.answerOption(option, QStringLiteral("we expect but cannot find the path '") + t.emailFolder());
        EXPECT_THROW(AreEssentialPathsThere(*s), OpenFailure);
        EXPECT_EQ(s->ServerDrive, QStringLiteral("F:"));
        // Nothing left in the queue proves that the question was asked in this round, so the
        // exception did not come from somewhere earlier.
        EXPECT_EQ(t.dialogs.pending(), 0);
    }
    EXPECT_EQ(t.ending.endings(), 0);
}

// A server that does not answer is asked about as an open asks, and No fails the one
// operation: it is never taken for a server without its folders or its settings.
TEST_F(EssentialsTest, OnceTheMainWindowIsUpAServerNotAnsweringIsAskedAboutAndNoFailsTheOperation)
{
    s->catalogue.setMainWindowUp();
    // ESTALE is the error for a stale network file handle. It differs from "not found", so the
    // check can tell an unreachable server from a missing folder.
    test::FailingServer server(t.serverRoot(), ESTALE);
    server.down = true;
    t.dialogs.answer(Answer::No, QStringLiteral("Do you wish to try again?"));
    EXPECT_THROW(AreEssentialPathsThere(*s), OpenFailure);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // Exactly one dialog: declining the retry must not lead on to the missing folder or network
    // settings questions.
    EXPECT_EQ(t.dialogs.transcript().size(), 1) << t.dialogs.lastText().toStdString();
    EXPECT_EQ(s->ServerDrive, QStringLiteral("F:"));
    EXPECT_EQ(t.ending.endings(), 0);
    server.down = false;
    // The same station passes once the server answers, with no new resolving, so the failed
    // attempt left its folders and paths usable.
    EXPECT_TRUE(AreEssentialPathsThere(*s));
}

TEST_F(EssentialsTest, AnUnconfiguredServerDriveIsASetupProblem)
{
    s->ServerDrive = QStringLiteral("Q:");
    // Folders first, then paths, because the paths are built from the folders. Without both steps
    // the check would still look at F:.
    SetDataFolders(*s);
    BuildDataFilePaths(*s);
    // With no folder behind the drive, the letter itself stays in the path. No program folder can
    // be found there either, so the shared folders are expected at the root: "Q:/Netdata/".
    t.dialogs.answerOption(1, QStringLiteral("cannot find the path 'Q:/Netdata/'"));
    EXPECT_FALSE(AreEssentialPathsThere(*s));
}

TEST_F(EssentialsTest, AMissingNetworkSettingsFileAsksForTheSettingsFormUnlessTheyAreBeingCreated)
{
    QFile::remove(in(t.netDataFolder(), "NetSttng"));
    const QString text = QStringLiteral("Unable to find '") + in(t.netDataFolder(), "NetSttng") +
                         QStringLiteral("'.  This is a file where the system expects to find your Net-Wide settings "
                                        "(at least as presently setup).  To correct, you may either specify a "
                                        "different server (i.e., one that contains this file) or create one on this "
                                        "server.  To do either, you must use the Settings form.");
    t.dialogs.answer(Answer::Ok, text);
    // Ok shows the settings form and returns false, so the caller must not carry on as if the
    // paths were there. Cancel, tried below, ends the program.
    EXPECT_FALSE(AreEssentialPathsThere(*s));
    EXPECT_EQ(settingsShown, 1);
    EXPECT_EQ(t.dialogs.transcript().last().buttons, Buttons::OkCancel);

    t.dialogs.answer(Answer::Cancel, text);
    EXPECT_THROW(AreEssentialPathsThere(*s), ProgramEnded);

    // The file is still missing and no answer is queued. While the settings are being created its
    // absence is expected, so the check passes without asking.
    s->CreatingNetSettings = true;
    EXPECT_TRUE(AreEssentialPathsThere(*s));
}

TEST_F(EssentialsTest, AClaimsFolderThatCannotBeMadeIsReportedAsAnErrorOfTheRoutine)
{
    QDir(t.invcClmsFolder()).removeRecursively();
    // A plain file with the folder's name means the folder is absent and cannot be created either,
    // which forces the error path.
    t.writeFile(QStringLiteral("server/Wf/InvcClms"), "a file in the way");
    // The failure is reported as error 75 with the routine's name, and acknowledging it ends the
    // program instead of returning false.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Encountered error # 75 ('Path/File access error') while in the "
                                                "'AreEssentialPathsThere' routine.  For this problem, you probably "
                                                "need help from the designer.  Please consult Harnwick."));
    EXPECT_THROW(AreEssentialPathsThere(*s), ProgramEnded);
}

} // namespace
} // namespace wf
