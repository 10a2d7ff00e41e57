/*
 * Tests the checks made at start-up: the demonstration date, the search for a newer program and
 * its replacement by the updater, the fetch of fresher customer database files from another
 * station, and the copying of shipped files to the server. A test lays out files with chosen
 * contents and modification times in a TestStation's folders, maps drive letters to them, queues
 * the answers to the dialogs it expects and then calls the check. Afterwards it compares the
 * files, the dialog transcript and what the callbacks recorded. Answers have to be queued before
 * the call, and pending() at 0 shows that each was used. File times decide most outcomes, so a
 * file is stamped after its last write.
 */
#include "program/startupchecks.h"

#include "core/catalogue.h"
#include "core/filefaults.h"
#include "core/fileset.h"
#include "core/station.h"
#include "files/cstmrdbs.h"
#include "startup/copyupdates.h"
#include "startup/copyupdates_fixture.h"
#include "startup/updater.h"
#include "program/ui/frmstartup.h"
#include "program/ui/frmmdimenu.h"
#include "shell/ui/frmnarrate.h"
#include "support/failing_server.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

// Sets a file's modification time through an open file, as Qt requires; ReadWrite leaves the
// contents as they are. It has to follow the last write, because writing sets the time anew. A
// failed assertion returns from this helper alone, not from the test that called it.
void stampFile(const QString& path, const QDateTime& when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Makes a new QFileInfo for each call, so the time comes from the disk and not from a value cached
// before a change.
QDateTime modifiedOf(const QString& path)
{
    return QFileInfo(path).lastModified();
}

// ---- The demonstration date ----------------------------------------------------------

TEST(DemonstrationDate, MovesOnlyTheProgramClockAndKeepsTodayForTheReturn)
{
    // Both modes move the clock in the same way. They differ in the message: without demo mode the
    // user is told once, with it nothing is shown.
    for (const bool demoMode : {false, true}) {
        SCOPED_TRACE(demoMode);
        TestStation t;
        if (!demoMode)
            t.dialogs.answer(Answer::Ok, QStringLiteral("we are changing the system date to 4/19/00"));
        // The date handed back is the one from before the move, which the caller needs to return
        // to it.
        EXPECT_EQ(ApplyDemonstrationDate(t.env, demoMode), TestStation::startMoment().date());
        EXPECT_EQ(t.clock.today(), QDate(2000, 4, 19));
        // The date moves by whole days, so the time of day stays.
        EXPECT_EQ(t.clock.time(), TestStation::startMoment().time());
        EXPECT_EQ(t.dialogs.transcript().size(), demoMode ? 0 : 1);
        if (!demoMode)
            EXPECT_EQ(t.dialogs.transcript().at(0).title, QStringLiteral("CHANGING SYSTEM DATE"));
        // Only the offset moved: the clock's base, the machine's time here, is as it was.
        t.clock.clearOffset();
        EXPECT_EQ(t.clock.now(), TestStation::startMoment());
    }
}

TEST(DemonstrationDate, AlreadyOnTheDateAsksUntilAValidDateIsTyped)
{
    TestStation t;
    // The clock itself stands on the demonstration date, so there is nothing to move and the user
    // is asked for a date instead.
    t.clock.setFixed(QDateTime(QDate(2000, 4, 19), QTime(8, 0)));
    // Four replies to the same question: an empty text, a cancel, a date with month 13, and a
    // valid one. The first three each bring the question back. The last is read month first, so
    // 5/1/2026 is the first of May.
    t.dialogs.answerText(QString(), QStringLiteral("already at 4/19/00"));
    t.dialogs.cancelText(QStringLiteral("already at 4/19/00"));
    t.dialogs.answerText(QStringLiteral("13/45/2001"), QStringLiteral("already at 4/19/00"));
    t.dialogs.answerText(QStringLiteral("5/1/2026"), QStringLiteral("already at 4/19/00"));
    EXPECT_EQ(ApplyDemonstrationDate(t.env, false), QDate(2026, 5, 1));
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The typed date is just returned; the program's clock is not moved to it.
    EXPECT_EQ(t.clock.offsetSeconds(), 0);
}

TEST(DemonstrationDate, DemoIsAWordOfTheBusinessNameInAnyCase)
{
    // A space, a hyphen or either end of the name bounds the word. That is why "Wf-Demo" counts
    // while "Wfdemo" and "Demonstration Appliance" do not.
    for (const char* yes : {"Acme DEMO Repair", "Wf-Demo", "demo", "Appliance Demo"})
        EXPECT_TRUE(IsDemoBusinessName(QString::fromUtf8(yes))) << yes;
    for (const char* no : {"Demonstration Appliance", "Demolition Repair", "Dem Appliance", "Wfdemo", ""})
        EXPECT_FALSE(IsDemoBusinessName(QString::fromUtf8(no))) << no;
}

// ---- The newer program ---------------------------------------------------------------

// This station's program in its own folder, the server F: with its Wf folder, and
// the updater in the install folder.
class NewerProgram : public testing::Test {
protected:
    // The starter records its two arguments and reports success, so no process is run. Tests that
    // need a failing start replace it before the check.
    void SetUp() override
    {
        own = t.writeFile(QStringLiteral("bin/wrenfield"), "old program");
        stampFile(own, ownTime);
        check.installFolder = t.installFolder();
        check.programFolder = t.root() + QStringLiteral("/bin");
        check.startUpdater = [this](const QString& updater, const QString& folder) {
            started.append(updater + QLatin1Char('|') + folder);
            return true;
        };
        updater = t.writeFile(QStringLiteral("install/VovodoDozoraz"), "updater");
    }
    // Writes a program file that many minutes newer than this station's own; a negative number
    // makes it older. The minutes are part of the contents, so files published with different ages
    // also differ in bytes. With "good" the checksum file holds the hash of these contents, with
    // "bad" the hash of another text, and with any other word no checksum file is written.
    QString publish(const QString& relative, int minutesNewer, const char* checksum = "good")
    {
        const QByteArray content = "new program " + QByteArray::number(minutesNewer);
        const QString path = t.writeFile(relative, content);
        stampFile(path, ownTime.addSecs(60 * minutesNewer));
        if (QByteArray(checksum) == "good")
            t.writeFile(relative + QStringLiteral(".sha256"), Sha256Hex(content) + "  wrenfield\n");
        else if (QByteArray(checksum) == "bad")
            t.writeFile(relative + QStringLiteral(".sha256"), Sha256Hex("something else") + "  wrenfield\n");
        return path;
    }
    // The file that tells the updater what to replace and with what. If it is there after a check,
    // a replacement is still pending.
    QString handOverPath() const { return t.installFolder() + QStringLiteral("/NewUpdateString"); }

    TestStation t;
    // Kept as a member so that a test can alter the folder or the starter before the call and read
    // the check point after it.
    NewerProgramCheck check;
    QStringList started;
    QString own;
    QString updater;
    // Seconds into a minute, so that 20 minute boundaries are 20 whole minutes here.
    const QDateTime ownTime = QDateTime(QDate(2026, 4, 1), QTime(10, 0, 10));
};

TEST_F(NewerProgram, TwentyOneMinutesNewerWithItsChecksumIsHandedToTheUpdaterOnYes)
{
    // 21 is the first whole minute past the limit; the case with 20 below is not offered.
    const QString newer = publish(QStringLiteral("server/Wf/wrenfield"), 21);
    t.station();
    t.dialogs.answer(Answer::Yes, QStringLiteral("Found a newer version of the Wrenfield program file on drive 'F:'"));
    // A Yes ends the program by this exception, since the updater can replace the file only once
    // the program no longer runs.
    EXPECT_THROW(CheckForNewerExe(t.station(), check), ProgramEnded);
    EXPECT_EQ(t.dialogs.transcript().at(0).title, QStringLiteral("Update Wrenfield?"));
    EXPECT_EQ(t.readFile(handOverPath()), NewUpdateStringText(own, newer));
    // Two lines, each ended by CR LF: one more or fewer would change what the updater reads.
    EXPECT_EQ(t.readFile(handOverPath()).count("\r\n"), 2);
    EXPECT_EQ(started, QStringList{updater + QLatin1Char('|') + t.installFolder()});
}

struct NotOfferedCase {
    const char* name;
    const char* relative;
    int minutesNewer;
    const char* checksum;
    const char* told;  // the one message, or none
};

class NewerProgramNotTaken : public NewerProgram, public testing::WithParamInterface<NotOfferedCase> {};

TEST_P(NewerProgramNotTaken, StartUpGoesOnWithoutAHandOver)
{
    const NotOfferedCase& c = GetParam();
    // G: is mounted on the folder used by the last case, so that case's file can be reached. The
    // silence there shows that the drive is not searched, not that it was missing.
    t.station().config.driveMounts.insert(QStringLiteral("G:"), t.root() + QStringLiteral("/other"));
    publish(QString::fromLatin1(c.relative), c.minutesNewer, c.checksum);
    // A case with a message queues one Ok and expects one dialog; a case without one expects an
    // empty transcript.
    if (*c.told)
        t.dialogs.answer(Answer::Ok, QString::fromLatin1(c.told));
    CheckForNewerExe(t.station(), check);
    EXPECT_EQ(t.dialogs.transcript().size(), *c.told ? 1 : 0);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(QFile::exists(handOverPath()));
    EXPECT_TRUE(started.isEmpty());
}

// The limit lies between 20 minutes, passed over in silence, and 21, where the missing checksum is
// told. In the faulty checksum cases no Yes is queued, so the checksum has to be judged before
// anything is offered. The case at the server's root shows that a file there is considered when
// the Wf folder has none.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewerProgramNotTaken,
    testing::Values(
        NotOfferedCase{"TwentyMinutesIsNotNewer", "server/Wf/wrenfield", 20, "good", ""},
        NotOfferedCase{"OlderIsNotNewer", "server/Wf/wrenfield", -300, "good", ""},
        NotOfferedCase{"Unsigned", "server/Wf/wrenfield", 21, "none", "but no checksum file"},
        NotOfferedCase{"Mismatched", "server/Wf/wrenfield", 90, "bad", "does not match its checksum file"},
        NotOfferedCase{"AtTheRootWithoutWfCopy", "server/wrenfield", 30, "bad", "does not match"},
        // Decision: only the server of the local settings publishes programs.
        NotOfferedCase{"AnotherDriveIsNeverLookedAt", "other/Wf/wrenfield", 600, "good", ""}),
    [](const testing::TestParamInfo<NotOfferedCase>& info) { return std::string(info.param.name); });

TEST_F(NewerProgram, TheWfFolderCopyIsTheOnlyCandidateWhenBothExist)
{
    // At 5 minutes the Wf copy is within the limit, while the root copy at 500 would be offered if
    // it were looked at. No dialog means that the first alone was judged.
    publish(QStringLiteral("server/Wf/wrenfield"), 5);
    publish(QStringLiteral("server/wrenfield"), 500);
    CheckForNewerExe(t.station(), check);
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

TEST_F(NewerProgram, AnUnreadyServerDriveIsPassedOver)
{
    publish(QStringLiteral("server/Wf/wrenfield"), 60);
    // F: now points to a folder that was never made, which stands for a drive that is not ready.
    t.station().config.driveMounts.insert(QStringLiteral("F:"), t.root() + QStringLiteral("/unmounted"));
    CheckForNewerExe(t.station(), check);
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
    // The f suffix matters: 4.24 has no exact binary form, so the float would not equal the double
    // 4.24.
    EXPECT_EQ(check.NewerExeCheckPoint, 4.24f);
}

TEST_F(NewerProgram, AMissingUpdaterIsToldAndStartUpGoesOn)
{
    publish(QStringLiteral("server/Wf/wrenfield"), 21);
    // The updater is removed after SetUp made it. The user still gets the offer and says Yes, and
    // only then learns that the tool is missing; no hand-over file may remain.
    QFile::remove(updater);
    t.dialogs.answer(Answer::Yes, QStringLiteral("Found a newer version"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, but the utility that's needed for this operation, '"));
    CheckForNewerExe(t.station(), check);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(QFile::exists(handOverPath()));
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(NewerProgram, AnUpdaterThatCannotStartLeavesNoHandOverAndStartUpGoesOn)
{
    publish(QStringLiteral("server/Wf/wrenfield"), 21);
    // A start that fails after the Yes is reported as error 70. The hand-over file must not stay
    // behind, or a later run of the updater would act on an update that was never carried through.
    check.startUpdater = [](const QString&, const QString&) { return false; };
    t.dialogs.answer(Answer::Yes, QStringLiteral("Found a newer version"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Encountered error # 70 (Permission denied) while in step 4.5 of the "
                                                "'CheckForNewerExe' procedure."));
    CheckForNewerExe(t.station(), check);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(QFile::exists(handOverPath()));
    EXPECT_EQ(t.ending.endings(), 0);
}

TEST_F(NewerProgram, AMissingOwnProgramIsToldWithThePointAndTheDrive)
{
    publish(QStringLiteral("server/Wf/wrenfield"), 21);
    // Without its own file the check has no time to compare with. It fails at step 4.4, before the
    // offer, which is why no Yes is queued here.
    QFile::remove(own);
    check.programFolder.clear();
    t.dialogs.answer(Answer::Ok, QStringLiteral("Encountered error # 53 (File not found) while in step 4.4 of the "
                                                "'CheckForNewerExe' procedure.  At the time, the drive under "
                                                "examination was 'F:'."));
    CheckForNewerExe(t.station(), check);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// ---- The updater ---------------------------------------------------------------------

class Updater : public NewerProgram {
protected:
    // Hooks that record the program's path instead of waiting for a process or starting one. The
    // first returns true when the program has ended; it reads stillRunning at the time of the
    // call, so a test sets the flag before it runs the updater.
    UpdaterHooks hooks()
    {
        UpdaterHooks h;
        h.waitForEnd = [this](const QString& program) {
            waited.append(program);
            return stillRunning == false;
        };
        h.restart = [this](const QString& program) {
            restarted.append(program);
            return true;
        };
        return h;
    }
    QStringList waited;
    QStringList restarted;
    bool stillRunning = false;
};

TEST_F(Updater, ReplacesTheProgramWithTheCheckedFileAndStartsItAgain)
{
    const QString newer = publish(QStringLiteral("server/Wf/wrenfield"), 45);
    t.writeFile(QStringLiteral("install/NewUpdateString"), NewUpdateStringText(own, newer));
    QString report;
    EXPECT_EQ(RunUpdater(t.installFolder(), hooks(), report), UpdateOutcome::Replaced) << report.toStdString();
    EXPECT_EQ(t.readFile(own), t.readFile(newer));
    // The new program takes over the time of the published file. With a difference of 0 minutes
    // the next start finds nothing newer and does not offer the same file again.
    EXPECT_EQ(modifiedOf(own), modifiedOf(newer));
    // Without the execute permission the replaced program could not be started again.
    EXPECT_TRUE(QFileInfo(own).permissions().testFlag(QFileDevice::ExeOwner));
    // The hand-over is used up, so another run of the updater does not repeat the replacement.
    EXPECT_FALSE(QFile::exists(handOverPath()));
    EXPECT_EQ(waited, QStringList{own});
    EXPECT_EQ(restarted, QStringList{own});
}

TEST_F(Updater, RefusesAFileChangedAfterTheOfferAndRestartsTheOldProgram)
{
    const QString newer = publish(QStringLiteral("server/Wf/wrenfield"), 45);
    t.writeFile(QStringLiteral("install/NewUpdateString"), NewUpdateStringText(own, newer));
    // The checksum file still describes the earlier contents, so the updater's own check of the
    // file fails. The offer at start-up is not enough, because the file can change between the
    // two.
    t.writeFile(QStringLiteral("server/Wf/wrenfield"), "changed on the server meanwhile");
    QString report;
    EXPECT_EQ(RunUpdater(t.installFolder(), hooks(), report), UpdateOutcome::Refused);
    EXPECT_EQ(t.readFile(own), QByteArray("old program"));
    // After a refusal the old program is started again, so the user is not left without one.
    EXPECT_EQ(restarted, QStringList{own});
}

TEST_F(Updater, LeavesTheProgramAloneWhileItStillRuns)
{
    const QString newer = publish(QStringLiteral("server/Wf/wrenfield"), 45);
    t.writeFile(QStringLiteral("install/NewUpdateString"), NewUpdateStringText(own, newer));
    stillRunning = true;
    QString report;
    EXPECT_EQ(RunUpdater(t.installFolder(), hooks(), report), UpdateOutcome::StillRunning);
    EXPECT_EQ(t.readFile(own), QByteArray("old program"));
    // Nothing is started, because the program that would be started is still running.
    EXPECT_TRUE(restarted.isEmpty());
    QString none;
    // The first run removed the hand-over even though it replaced nothing, so the second finds
    // none.
    EXPECT_EQ(RunUpdater(t.installFolder(), hooks(), none), UpdateOutcome::NoHandOver);
}

// The arguments hold a space, an equals sign and quotation marks, which a plain join and split
// would break apart.
TEST(UpdaterArguments, TheProgramArgumentsSurviveTheHandOver)
{
    const QStringList arguments = {QStringLiteral("--drive"), QStringLiteral("S:=/srv/a b"),
                                   QStringLiteral("/home/x/\"wf\"")};
    EXPECT_EQ(DecodeProgramArguments(EncodeProgramArguments(arguments)), arguments);
    EXPECT_TRUE(DecodeProgramArguments(QString()).isEmpty());
}

// ---- The customer-database index freshness -------------------------------------------

const QStringList SetNames = {"CstmrDbs", "CmbNmNdx", "CmbAdNdx", "CmbTlNdx", "InvNdx"};

// This station ("C:") and two other stations of the network settings, their
// local roots mounted as G: and H:, each with a whole customer database.
class IndexFreshness : public testing::Test {
protected:
    // Makes a the station under test. C: is mounted before the paths are resolved. The station
    // names count from 1, and the local name equals the first of them, so the other two are the
    // places to search.
    void SetUp() override
    {
        Station& s = a.station();
        s.config.driveMounts.insert(QStringLiteral("C:"), a.root());
        s.resolveFoldersAndPaths();
        s.stations.StationCount = 3;
        s.stations.StationNames[1] = QStringLiteral("Ann Lee");
        s.stations.StationNames[2] = QStringLiteral("Bob Jones");
        s.stations.StationNames[3] = QStringLiteral("Cy Moss");
        s.local.StationName = QStringLiteral("Ann Lee");
        mount(b, QStringLiteral("G:"), "Bob Jones");
        mount(c, QStringLiteral("H:"), "Cy Moss");
        marker = a.writeFile(QStringLiteral("server/Wf/Netdata/DtLstIndxd"), "#2026-04-15 06:00:00#\r\n");
        stampFile(marker, stamp);
    }
    // Gives the other station local settings whose third line is its name, the same as in the list
    // of stations, and maps the letter to its local folder. The mapping is made in a's
    // configuration, since a is the one that searches.
    void mount(TestStation& other, const QString& letter, const QByteArray& name)
    {
        other.writeFile(QStringLiteral("local/LclData/LclSttng"), "F:\r\nx\r\n" + name + "\r\n 0 \r\n");
        a.station().config.driveMounts.insert(letter, other.localRoot());
    }
    // A whole set of `entries` customers, its files `minutesOff` from the stamp.
    static void writeSet(TestStation& station, int entries, char fill, int minutesOff)
    {
        for (int i = 0; i < SetNames.size(); ++i) {
            const int length = i == 0 ? 48 * entries : (i == 4 ? 16 * (entries + 2) : 16 * entries);
            const QString path =
                station.writeFile(QStringLiteral("local/CstmrDbs/") + SetNames[i], QByteArray(length, fill));
            stampFile(path, stamp.addSecs(-60 * minutesOff));
        }
    }
    QString localPath(int i) const { return a.cstmrDbaseFolder() + QLatin1Char('/') + SetNames[i]; }
    // Stands in for the windows of the fetch and records what it is told. Whether the notice file
    // exists is looked up at each change of the archiving flag and kept once true, because the
    // notice is gone again when the fetch returns.
    CstmrDbaseCopyWindows windows()
    {
        CstmrDbaseCopyWindows w;
        w.showBanner = [this](const QString& text) { narration.append(text); };
        w.removeBanner = [this] { narration.append(QStringLiteral("(removed)")); };
        w.setArchivingInProgress = [this](bool on) {
            archiving.append(on);
            noticeWhileArchiving = noticeWhileArchiving || QFile::exists(a.station().paths.ArchvngNtcPath);
        };
        return w;
    }

    TestStation a;
    // The other two stations are built from a, so they come after it here and are destroyed before
    // it.
    TestStation b{a};
    TestStation c{a};
    QString marker;
    // Static, because writeSet is static and uses it without a fixture object.
    static inline const QDateTime stamp = QDateTime(QDate(2026, 4, 15), QTime(6, 0, 30));
    QStringList narration;
    QList<bool> archiving;
    bool noticeWhileArchiving = false;
};

// One search: how far each copy is from the stamp, and which drive, if any, should be found.
struct SearchCase {
    const char* name;
    int own;          // minutes this station's copy is off the stamp
    int g, h;         // the other stations' (-1: no copy)
    FresherCstmrDbase::Kind kind;
    const char* drive;
};

class IndexSearch : public IndexFreshness, public testing::WithParamInterface<SearchCase> {};

TEST_P(IndexSearch, FindsTheFirstGoodCopyElseTheLastCloserByMoreThan91)
{
    const SearchCase& p = GetParam();
    writeSet(a, 2, 'a', p.own);
    // A negative number leaves that station mounted but without a customer database.
    if (p.g >= 0)
        writeSet(b, 3, 'b', p.g);
    if (p.h >= 0)
        writeSet(c, 4, 'c', p.h);
    int point = 0;
    const FresherCstmrDbase found = FindFresherCstmrDbase(a.station(), point);
    EXPECT_EQ(found.kind, p.kind);
    EXPECT_EQ(found.drive, QString::fromLatin1(p.drive));
    // The folder is compared just for the two kinds that name a source; the other kinds have none.
    if (p.kind == FresherCstmrDbase::Closer || p.kind == FresherCstmrDbase::Good)
        EXPECT_EQ(found.folder, (p.drive == std::string("G:") ? b : c).cstmrDbaseFolder());
}

// Up to 90 minutes off, this station's copy counts as current. Beyond that, a copy that is not
// good itself has to be more than 91 minutes closer: 300 against 200 gains 100 and is offered, 300
// against 209 gains 91 and is not. Later drives are measured against the best so far, not against
// this station: after 500 and 300, a copy at 250 gains only 50, so G: stays. A good copy wins even
// after a closer one was found.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexSearch,
    testing::Values(SearchCase{"NinetyOffIsCurrent", 90, 0, 0, FresherCstmrDbase::NoCheck, ""},
                    SearchCase{"NinetyOneSearchesAndFindsAGoodOne", 91, 10, 0, FresherCstmrDbase::Good, "G:"},
                    SearchCase{"TheFirstGoodOneStopsTheSearch", 400, 5, 1, FresherCstmrDbase::Good, "G:"},
                    SearchCase{"AGoodOneAfterACloserOne", 400, 200, 3, FresherCstmrDbase::Good, "H:"},
                    SearchCase{"CloserByMoreThan91", 300, 200, -1, FresherCstmrDbase::Closer, "G:"},
                    SearchCase{"CloserByOnly91IsNotOffered", 300, 209, -1, FresherCstmrDbase::None, ""},
                    SearchCase{"TheLastCloserOneWins", 500, 400, 300, FresherCstmrDbase::Closer, "H:"},
                    SearchCase{"ALaterOneNotCloserEnoughLoses", 500, 300, 250, FresherCstmrDbase::Closer, "G:"},
                    SearchCase{"NoOtherCopies", 500, -1, -1, FresherCstmrDbase::None, ""}),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST_F(IndexFreshness, WithoutTheStampOrALocalCopyNothingIsChecked)
{
    // Another station holds a perfect set, so a check that did run would make an offer. First the
    // stamp file is missing, then the stamp is back but this station's database file is gone.
    writeSet(b, 3, 'b', 0);
    QFile::remove(marker);
    writeSet(a, 2, 'a', 500);
    CheckOnCstmrDbaseIndexes(a.station(), windows());
    stampFile(a.writeFile(QStringLiteral("server/Wf/Netdata/DtLstIndxd"), "x"), stamp);
    QFile::remove(localPath(0));
    CheckOnCstmrDbaseIndexes(a.station(), windows());
    EXPECT_TRUE(a.dialogs.transcript().isEmpty());
    EXPECT_TRUE(narration.isEmpty());
}

TEST_F(IndexFreshness, YesFetchesAllFiveWithTheirTimesUnderThisStationsNotice)
{
    // 91 is the first value past the limit, and 4 makes the other copy good, so the offer speaks
    // of good ones and not just of closer ones.
    writeSet(a, 2, 'a', 91);
    writeSet(b, 3, 'b', 4);
    // The files are open when the fetch begins, as in the running program. They have to be open
    // again afterwards, which is checked below.
    a.station().catalogue.OpenCstmrDbaseFiles();
    a.dialogs.answer(Answer::Yes, QStringLiteral("However, 'G:' appears to have good ones.  Okay to copy these?"));
    CheckOnCstmrDbaseIndexes(a.station(), windows());
    EXPECT_EQ(a.dialogs.pending(), 0);
    EXPECT_EQ(a.dialogs.transcript().size(), 1);
    EXPECT_EQ(a.dialogs.transcript().at(0).title, QStringLiteral("Update Indexes?"));
    for (int i = 0; i < SetNames.size(); ++i) {
        const QString source = b.cstmrDbaseFolder() + QLatin1Char('/') + SetNames[i];
        EXPECT_EQ(a.readFile(localPath(i)), b.readFile(source)) << SetNames[i].toStdString();
        // The copies keep the times of their source. Freshness is judged by these times, so copies
        // stamped with the present would hide their real age.
        EXPECT_EQ(modifiedOf(localPath(i)), modifiedOf(source)) << SetNames[i].toStdString();
        EXPECT_EQ(narration.at(i), QStringLiteral("Copying from ") + source + QStringLiteral(" to ") + localPath(i));
    }
    EXPECT_EQ(narration.constLast(), QStringLiteral("(removed)"));
    // The archiving state is set once before the copying and cleared once after it.
    EXPECT_EQ(archiving, (QList<bool>{true, false}));
    EXPECT_FALSE(QFile::exists(a.station().paths.ArchvngNtcPath));
    EXPECT_TRUE(a.station().catalogue.isOpen(cstmrdbs::CstmrDbs));
    // Nothing of the fetch is left in the local data folder.
    EXPECT_TRUE(QDir(a.localDataFolder()).entryList({QStringLiteral("*.Rcv")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(IndexFreshness, TheStartUpWindowNarratesTheFetchOnTheMainWindowAndRemovesTheNotice)
{
    writeSet(a, 2, 'a', 91);
    writeSet(b, 3, 'b', 4);
    // Declared before the form that is given it. The form is deleted by hand at the end of the
    // test, while the main window, the values and the screen still exist.
    frmMDIMenu main{a.env, a.installFolder()};
    StartupValues values;
    StartupScreen screen;
    screen.realNow = [] { return TestStation::startMoment(); };
    auto* form = new frmStartUp(a.station(), main, values, screen);
    a.dialogs.answer(Answer::Yes, QStringLiteral("appears to have good ones"));
    a.station().catalogue.OpenCstmrDbaseFiles();
    form->CheckOnCstmrDbaseIndexes();
    EXPECT_EQ(a.dialogs.pending(), 0);
    // The notice bar was unloaded after its last line and waits only for its deletion.
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmNarrate")), nullptr);
    auto* notice = main.findChild<frmNarrate*>();
    ASSERT_NE(notice, nullptr);
    // The notice shows its last line, which is for the fifth file, as the files are copied in list
    // order.
    EXPECT_EQ(notice->narration(), QStringLiteral("Copying from ") + b.cstmrDbaseFolder() +
                                       QStringLiteral("/InvNdx to ") + localPath(4));
    EXPECT_EQ(a.readFile(localPath(3)), b.readFile(b.cstmrDbaseFolder() + QStringLiteral("/CmbTlNdx")));
    EXPECT_FALSE(QFile::exists(a.station().paths.ArchvngNtcPath));
    delete form;
}

// A copy into the source's folder stopped after two of its renames: the fetch takes
// the set that copy leaves once finished, never its new entries with the old indexes.
TEST_F(IndexFreshness, AFetchTakesTheSetACopyLeftBetweenItsRenamesAtTheSourceWhole)
{
    writeSet(a, 2, 'a', 91);
    writeSet(b, 3, 'b', 4);
    QList<QByteArray> newer;
    // The newer set is for four customers: 192 bytes for the database, 96 for the last index and
    // 64 for each of the others. Its letter n tells it from the b files it replaces.
    for (int i = 0; i < SetNames.size(); ++i)
        newer.append(QByteArray(i == 0 ? 48 * 4 : (i == 4 ? 16 * 6 : 16 * 4), 'n'));
    // Two of the five files already have their new contents and three are still waiting. The time
    // given is the 4 minutes of the old set, so the offer is the same whichever files are looked
    // at.
    test::leaveCopyStoppedBetweenRenames(b.cstmrDbaseFolder(), SetNames, newer, 2, stamp.addSecs(-60 * 4));
    a.station().catalogue.OpenCstmrDbaseFiles();
    a.dialogs.answer(Answer::Yes, QStringLiteral("However, 'G:' appears to have good ones.  Okay to copy these?"));
    CheckOnCstmrDbaseIndexes(a.station(), windows());
    EXPECT_EQ(a.dialogs.pending(), 0);
    EXPECT_EQ(a.dialogs.transcript().size(), 1);
    for (int i = 0; i < SetNames.size(); ++i)
        EXPECT_EQ(a.readFile(localPath(i)), newer[i]) << SetNames[i].toStdString();
    // The journal at the source is gone, so the interrupted copy was completed there before its
    // files were fetched.
    EXPECT_FALSE(QFile::exists(FileSetJournalPath(b.cstmrDbaseFolder())));
}

// One file of the source set that is missing or has the wrong length, and the message it should
// lead to.
struct BrokenSetCase {
    const char* name;
    int file;              // which of the five
    qint64 size;           // -1: missing
    const char* told;
};

class IndexFetchRefused : public IndexFreshness, public testing::WithParamInterface<BrokenSetCase> {};

TEST_P(IndexFetchRefused, AMissingOrShortFileLeavesTheOldSetWhole)
{
    const BrokenSetCase& p = GetParam();
    // 300 against 200 is closer but not good, so the offer is the one to improve the indexes.
    writeSet(a, 2, 'a', 300);
    writeSet(b, 3, 'b', 200);
    const QString broken = b.cstmrDbaseFolder() + QLatin1Char('/') + SetNames[p.file];
    // The altered file gets the same time as the rest of its set. The offer therefore still comes,
    // and the fault shows up only during the fetch.
    if (p.size < 0)
        QFile::remove(broken);
    else
        stampFile(b.writeFile(QStringLiteral("local/CstmrDbs/") + SetNames[p.file], QByteArray(int(p.size), 'b')),
                stamp.addSecs(-60 * 200));
    a.station().catalogue.OpenCstmrDbaseFiles();
    a.dialogs.answer(Answer::Yes, QStringLiteral("at least those at 'G:' appear closer"));
    a.dialogs.answer(Answer::Ok, QString::fromLatin1(p.told));
    CheckOnCstmrDbaseIndexes(a.station(), windows());
    EXPECT_EQ(a.dialogs.pending(), 0);
    EXPECT_EQ(a.dialogs.transcript().at(0).title, QStringLiteral("Improve Indexes?"));
    // The sizes and the letter are those writeSet gave this station for two customers, so not one
    // of the five files was exchanged, including those fetched before the fault.
    for (int i = 0; i < SetNames.size(); ++i)
        EXPECT_EQ(a.readFile(localPath(i)), QByteArray(i == 0 ? 96 : (i == 4 ? 64 : 32), 'a'));
    // The notice was up during the attempt and is gone below, so a failed fetch also clears it and
    // does not hold up the other stations.
    EXPECT_TRUE(noticeWhileArchiving);
    EXPECT_EQ(archiving, (QList<bool>{true, false}));
    EXPECT_FALSE(QFile::exists(a.station().paths.ArchvngNtcPath));
    EXPECT_TRUE(a.station().catalogue.isOpen(cstmrdbs::CstmrDbs));
}

// 100 bytes are two entries of 48 and 4 bytes over, so the database ends inside an entry. An index
// of 32 bytes has two entries of 16, while the three customers of the database need 48.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexFetchRefused,
    testing::Values(
        BrokenSetCase{"MissingInvNdx", 4, -1, "Encountered a 'File not found' error at point 9 in the "
                                             "'CheckOnCstmrDbaseIndexes' procedure.  Please inform Harnwick."},
        BrokenSetCase{"PartEntry", 0, 100, "Encountered a 'Bad record length' error at point 9"},
        BrokenSetCase{"ShortNameIndex", 1, 32, "Encountered a 'Bad record length' error at point 9"}),
    [](const testing::TestParamInfo<BrokenSetCase>& info) { return std::string(info.param.name); });

TEST_F(IndexFreshness, UnreadyDrivesAndDeclinedOffersChangeNothing)
{
    writeSet(a, 2, 'a', 300);
    writeSet(c, 4, 'c', 0);
    // The good copy is out of reach and G: holds no set, so the search finds nothing and says so.
    a.station().config.driveMounts.insert(QStringLiteral("H:"), a.root() + QStringLiteral("/gone"));
    a.dialogs.answer(Answer::Ok, QStringLiteral("failed to find any indexes that appear more up-do-date"));
    CheckOnCstmrDbaseIndexes(a.station(), windows());
    EXPECT_EQ(a.dialogs.transcript().at(0).title, QStringLiteral("CstmrDbase Indexes Out of Date"));
    // 300 minutes before the stamp of 6:00 am is 1:00 am, the first time in the message.
    EXPECT_TRUE(a.dialogs.lastText().startsWith(QStringLiteral("The CstmrDbase indexes at this station are dated "
                                                               "\r\n\r\n4/15/26   1:00 am\r\n\r\nwhile the last "
                                                               "index-updating event reportedly ran at \r\n\r\n"
                                                               "4/15/26   6:00 am\r\n\r\n")))
        << a.dialogs.lastText().toStdString();

    // With H: back its set is 0 minutes off and is offered. After the No the files are unchanged
    // and archiving was never switched on.
    a.station().config.driveMounts.insert(QStringLiteral("H:"), c.localRoot());
    a.dialogs.answer(Answer::No, QStringLiteral("'H:' appears to have good ones"));
    CheckOnCstmrDbaseIndexes(a.station(), windows());
    EXPECT_EQ(a.readFile(localPath(0)), QByteArray(96, 'a'));
    EXPECT_TRUE(archiving.isEmpty());
}

TEST_F(IndexFreshness, AnotherStationsNoticeDefersTheCheck)
{
    writeSet(a, 2, 'a', 500);
    // Without the notice this set would be offered, so the empty transcript is due to the notice
    // alone.
    writeSet(b, 3, 'b', 0);
    a.writeFile(QStringLiteral("server/Wf/Netdata/Archvng.Ntc"), "Bob Jones\r\nother-installation\r\n");
    CheckOnCstmrDbaseIndexes(a.station(), windows());
    EXPECT_TRUE(a.dialogs.transcript().isEmpty());
    // The notice belongs to the other station, so this one must leave it in place.
    EXPECT_TRUE(QFile::exists(a.station().paths.ArchvngNtcPath));
}

// Another station's notice out of reach at the look: taken for none, the fetch was
// offered (and on Yes this station posted its own notice over the other's). The check
// is deferred as for a notice that is there.
TEST_F(IndexFreshness, ANoticeOutOfReachDefersTheCheckToo)
{
    writeSet(a, 2, 'a', 500);
    writeSet(b, 3, 'b', 0);
    const QString notice = a.writeFile(QStringLiteral("server/Wf/Netdata/Archvng.Ntc"), "Bob Jones\r\nother-installation\r\n");
    test::FailingServer server(a.netDataFolder());
    // Only the look at the notice fails. The stamp file in the same folder still answers, so the
    // check is not skipped for want of a stamp.
    server.downFor = [](FileCall call, const QString& path) {
        return call == FileCall::Look && path.endsWith(QLatin1String("/Archvng.Ntc"), Qt::CaseInsensitive);
    };
    CheckOnCstmrDbaseIndexes(a.station(), windows());
    EXPECT_TRUE(a.dialogs.transcript().isEmpty()) << a.dialogs.lastText().toStdString();
    EXPECT_EQ(a.readFile(notice), QByteArray("Bob Jones\r\nother-installation\r\n"));
}

// ---- Shipped files on the server -----------------------------------------------------

class ShippedFiles : public testing::Test {
protected:
    // The three files as the program lists them, two with a delivery date. The third has a null
    // date, which matches no file, so an install copy of it is never taken for the delivered one.
    QList<ShippedFile> files()
    {
        const QString net = t.netDataFolder() + QLatin1Char('/');
        return {{net + QStringLiteral("generic.frm"), QStringLiteral("GENERIC.FRM"), QDate(2000, 3, 12)},
                {net + QStringLiteral("narda.frm"), QStringLiteral("NARDA.FRM"), QDate(2000, 4, 17)},
                {net + QStringLiteral("custom.frm"), QStringLiteral("CUSTOM.FRM"), QDate()}};
    }
    // Writes the file first and stamps it afterwards. The time of 14:05 is away from midnight, so
    // a match on the delivery date has to compare days and not moments.
    QString at(const QString& relative, const QByteArray& content, const QDate& day)
    {
        const QString path = t.writeFile(relative, content);
        stampFile(path, QDateTime(day, QTime(14, 5)));
        return path;
    }
    TestStation t;
};

TEST_F(ShippedFiles, MissingOnesComeFromTheInstallFolderOrItsNetdataFolder)
{
    // A file directly in the install folder is moved to the server, so it is gone from there
    // afterwards. One in the netdata folder below it is copied with its time and stays. The third
    // is in neither place, so the user is asked to supply it.
    const QString install = at(QStringLiteral("install/GENERIC.FRM"), "generic", QDate(2000, 3, 12));
    const QString netdata = at(QStringLiteral("install/netdata/NARDA.FRM"), "narda", QDate(2000, 4, 17));
    t.station();
    t.dialogs.answer(Answer::Ok, QStringLiteral("make use of a 'CUSTOM.FRM' file."));
    CopyShippedFilesToServer(t.station(), t.installFolder(), files());
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().at(0).title, QStringLiteral("Fix needed"));
    EXPECT_TRUE(t.dialogs.lastText().contains(QStringLiteral("copy it to the 'F:\\WF' folder")));
    EXPECT_EQ(t.readFile(files()[0].serverPath), QByteArray("generic"));
    EXPECT_FALSE(QFile::exists(install));
    EXPECT_EQ(t.readFile(files()[1].serverPath), QByteArray("narda"));
    EXPECT_EQ(modifiedOf(files()[1].serverPath), modifiedOf(netdata));
    EXPECT_TRUE(QFile::exists(netdata));
    EXPECT_FALSE(QFile::exists(files()[2].serverPath));
}

TEST_F(ShippedFiles, OnlyAnInstallCopyOfTheDeliveredDateIsCleared)
{
    at(QStringLiteral("server/Wf/Netdata/generic.frm"), "server generic", QDate(2001, 1, 1));
    at(QStringLiteral("server/Wf/Netdata/narda.frm"), "server narda", QDate(2001, 1, 1));
    at(QStringLiteral("server/Wf/Netdata/custom.frm"), "server custom", QDate(2001, 1, 1));
    // Three install copies beside files the server already has. The first has its delivery date
    // and is cleared, although its name is written in another case. The second is one day later
    // than its date, 18 against 17 April, and stays. The third has no delivery date to match and
    // stays too.
    const QString delivered = at(QStringLiteral("install/Generic.frm"), "generic", QDate(2000, 3, 12));
    const QString later = at(QStringLiteral("install/NARDA.FRM"), "narda", QDate(2000, 4, 18));
    const QString custom = at(QStringLiteral("install/CUSTOM.FRM"), "custom", QDate(2000, 4, 17));
    CopyShippedFilesToServer(t.station(), t.installFolder(), files());
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
    EXPECT_FALSE(QFile::exists(delivered));
    EXPECT_TRUE(QFile::exists(later));
    EXPECT_TRUE(QFile::exists(custom));
    EXPECT_EQ(t.readFile(files()[1].serverPath), QByteArray("server narda"));
    // The program's own list is the three definitions, in this order and with these dates.
    const QList<ShippedFile> shipped = ShippedServerFiles(t.station());
    // Asserted before the loop, which uses the same index in both lists.
    ASSERT_EQ(shipped.size(), files().size());
    for (qsizetype i = 0; i < shipped.size(); ++i) {
        EXPECT_EQ(shipped[i].name, files()[i].name);
        EXPECT_EQ(shipped[i].delivered, files()[i].delivered);
        // The paths are compared without regard to case, as the spelling of a file name may differ
        // between the two lists.
        EXPECT_EQ(shipped[i].serverPath.compare(files()[i].serverPath, Qt::CaseInsensitive), 0);
    }
}

// The office's own custom form out of reach at the look (a share away says "no such
// file") and back by the write: taken for missing, the install folder's copy was written
// over the office's form and removed. The work stops instead, told by the file's error,
// and both copies stay.
TEST_F(ShippedFiles, AServerFileOutOfReachIsNotReplacedByTheInstallCopy)
{
    const QString office = at(QStringLiteral("server/Wf/Netdata/custom.frm"), "office custom", QDate(2001, 1, 1));
    const QString install = at(QStringLiteral("install/CUSTOM.FRM"), "shipped custom", QDate(2000, 4, 17));
    const QString away = office + QStringLiteral(".away");
    // Moves the office's form aside, so that a look finds nothing at its path although the form
    // still exists.
    ASSERT_TRUE(QFile::rename(office, away));
    bool down = true;
    // Puts the form back once. It runs at the first call that is not a look, or after the work if
    // there was none, so the final comparison finds the form in either case.
    const auto comeBack = [&] {
        if (!down)
            return;
        down = false;
        QFile::rename(away, office);
    };
    test::FailingServer server(t.netDataFolder());
    // Fails each look at the form while it is away. Any other call on that path brings the form
    // back first and then goes ahead, so a write made in the belief that the form is missing would
    // hit the office's own copy.
    server.downFor = [&](FileCall call, const QString& path) {
        if (!down || !path.contains(QLatin1String("/custom.frm"), Qt::CaseInsensitive))
            return false;
        if (call == FileCall::Look)
            return true;
        comeBack();
        return false;
    };
    t.dialogs.answer(Answer::Ok, QStringLiteral("Encountered error # 57 while running the "
                                                "'CopySomeFilesIfNEeededToFileServerNetFolder' procedure."));
    // Just the custom form is passed, so the other two, which are missing here, add no dialogs of
    // their own.
    CopyShippedFilesToServer(t.station(), t.installFolder(), {files()[2]});
    comeBack();
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.readFile(office), QByteArray("office custom"));
    EXPECT_TRUE(QFile::exists(install));
}

TEST_F(ShippedFiles, AFailureIsToldAndEndsTheWork)
{
    at(QStringLiteral("install/GENERIC.FRM"), "generic", QDate(2000, 3, 12));
    // The server's folder is a file here, so the copy cannot be written.
    QList<ShippedFile> list = files();
    // The path runs through a file as if it were a folder, so nothing can be created there.
    list[0].serverPath = t.writeFile(QStringLiteral("server/blocked"), "x") + QStringLiteral("/generic.frm");
    t.dialogs.answer(Answer::Ok, QStringLiteral(" while running the 'CopySomeFilesIfNEeededToFileServerNetFolder' "
                                                "procedure.  Please inform Harnwick."));
    CopyShippedFilesToServer(t.station(), t.installFolder(), list);
    // The other two files are missing as well and would be told of if the work went on. A single
    // dialog shows that it ended at the first failure.
    EXPECT_EQ(t.dialogs.transcript().size(), 1);
    EXPECT_TRUE(t.dialogs.lastText().startsWith(QStringLiteral("Encountered error # ")));
    // The install copy is still there: it may go only after its copy on the server has been
    // written.
    EXPECT_TRUE(QFile::exists(t.installFolder() + QStringLiteral("/GENERIC.FRM")));
}

} // namespace
} // namespace wf
