/*
 * Drives the startup checks against a TestStation and asserts on the files, dialogs and program
 * endings they leave behind. Dialogs that a test expects are queued with answer() before the call,
 * together with a fragment of their text; pending() at zero afterwards shows that the queue was
 * used up, and transcript() holds what was shown. An ending of the program surfaces as a
 * ProgramEnded exception, so a test can go on and look at the state after it. A TestStation built
 * from another one works on the same server files but has its own local data, which is how two
 * machines are played against each other.
 */
#include "program/startupsequence.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "startup/copyupdates.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

// ---- The data-version guard ---------------------------------------------------------

struct GuardCase {
    // Becomes the suffix of the generated test name, so it must be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    // An empty array is a different case from none: the file then exists but has no lines to read.
    std::optional<QByteArray> stored;  // none: no LastAppUsed
    ProgramVersion running;
    DataVersionVerdict verdict;
    QByteArray fileAfter;              // empty: as before
    int messages;
};

class DataVersionGuard : public testing::TestWithParam<GuardCase> {};

TEST_P(DataVersionGuard, ComparesMajorThenMinorAndRewritesOnlyForNewerPrograms)
{
    const GuardCase& c = GetParam();
    TestStation t;
    Station& station = t.station();
    const QString path = station.paths.LastAppUsedPath;
    if (c.stored)
        t.writeFile(QStringLiteral("server/Wf/Netdata/LastAppUsed"), *c.stored);
    // One message without a NewerData verdict means the stored file could not be read to its end.
    // The guard reports that under the step number passed in, here 13, and still returns a
    // verdict.
    if (c.messages == 1 && c.verdict != DataVersionVerdict::NewerData)
        t.dialogs.answer(Answer::Ok, QStringLiteral("(Input past end of file) while in step 13"));

    // With newer data the guard never returns: it shows the warning and ends the program, so the
    // verdict only selects this branch and cannot be compared.
    if (c.verdict == DataVersionVerdict::NewerData) {
        t.dialogs.answer(Answer::Ok, QStringLiteral("(Ver. 2.10)"));
        EXPECT_THROW(ApplyDataVersionGuard(station, c.running, QStringLiteral("13")), ProgramEnded);
        EXPECT_EQ(t.dialogs.transcript().constLast().title, QStringLiteral("WARNING: OLD VERSION NOT ALLOWED WITH NEWER DATA"));
        EXPECT_TRUE(t.dialogs.lastText().contains(QStringLiteral("than this older version (2.9) is configured for")));
    } else {
        EXPECT_EQ(ApplyDataVersionGuard(station, c.running, QStringLiteral("13")), c.verdict);
    }
    EXPECT_EQ(t.dialogs.transcript().size(), c.messages);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // An empty fileAfter stands for the stored bytes, so a guard that rewrote the file without
    // need, even just the revision, fails here.
    const QByteArray expected = c.fileAfter.isEmpty() ? c.stored.value_or(QByteArray()) : c.fileAfter;
    // A missing file counts as empty here, so the comparison works whether or not the file exists.
    EXPECT_EQ(QFile::exists(path) ? t.readFile(path) : QByteArray(), expected);
}

// The file holds major, minor and revision on separate lines. Parts compare as numbers: 10 beats
// 9, although as text "10" sorts before "9". Stored 1.12 is older than running 2.0 because the
// major decides first, and the blanks around the 1 do no harm. "two" reads as 0, so the data
// counts as 0.9, equals the running 0.9 and stays untouched, odd lines included.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataVersionGuard,
    testing::Values(
        GuardCase{"NoFile", std::nullopt, {2, 9, 7}, DataVersionVerdict::Recorded, "2\r\n9\r\n7\r\n", 0},
        GuardCase{"MinorTenIsNewerThanNine", QByteArray("2\r\n9\r\n3\r\n"), {2, 10, 1},
                  DataVersionVerdict::Recorded, "2\r\n10\r\n1\r\n", 0},
        GuardCase{"OlderMajor", QByteArray(" 1 \r\n12\r\n0\r\n"), {2, 0, 0}, DataVersionVerdict::Recorded,
                  "2\r\n0\r\n0\r\n", 0},
        GuardCase{"NewerDataEnds", QByteArray("2\r\n10\r\n0\r\n"), {2, 9, 7}, DataVersionVerdict::NewerData, "",
                  1},
        GuardCase{"EqualIgnoresRevision", QByteArray("2\r\n9\r\n3\r\n"), {2, 9, 7}, DataVersionVerdict::Unchanged,
                  "", 0},
        GuardCase{"EmptyFileToldOnce", QByteArray(""), {2, 9, 7}, DataVersionVerdict::Recorded,
                  "2\r\n9\r\n7\r\n", 1},
        GuardCase{"NonNumberLineIsZero", QByteArray("two\r\n9\r\nx\r\n"), {0, 9, 4},
                  DataVersionVerdict::Unchanged, "", 0}),
    [](const testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

// The guard reads and writes LastAppUsed under its write section: while another
// station (a newer program) writes its version, this one neither reads nor writes.
TEST(DataVersionGuardSharing, NoVersionIsWrittenWhileAnotherStationWritesOne)
{
    TestStation t;
    // Shares the server folder with t, so both stations contend for the same LastAppUsed.
    TestStation newer(t);
    const QString path = t.writeFile(QStringLiteral("server/Wf/Netdata/LastAppUsed"), "2\r\n9\r\n0\r\n");
    {
        // Held until the end of the block. Program 2.10 would otherwise record itself over 2.9, so
        // the FileError and the unchanged bytes show that the guard gave up before writing.
        ExclusiveWriteSection writing(newer.station(), newer.station().paths.LastAppUsedPath);
        EXPECT_THROW(ApplyDataVersionGuard(t.station(), {2, 10, 0}, QStringLiteral("13")), FileError);
        EXPECT_EQ(t.readFile(path), "2\r\n9\r\n0\r\n");
        // The other station's 2.11 lands before the section is released. The next guard call must
        // read it afresh and find 2.10 too old, rather than act on the 2.9 that was there before.
        writing.replaceWith("2\r\n11\r\n0\r\n");
    }
    t.dialogs.answer(Answer::Ok, QStringLiteral("(Ver. 2.11)"));
    EXPECT_THROW(ApplyDataVersionGuard(t.station(), {2, 10, 0}, QStringLiteral("13")), ProgramEnded);
    EXPECT_EQ(t.readFile(path), "2\r\n11\r\n0\r\n");
}

TEST(ProgramVersions, CompareBothWaysAndEqual)
{
    // Only the sign of the result is checked. The revision takes no part, so 2.9.1 and 2.9.8 are
    // equal, and the version text leaves it out as well.
    EXPECT_LT(CompareProgramVersions({2, 9, 9}, {2, 10, 0}), 0);
    EXPECT_GT(CompareProgramVersions({2, 10, 0}, {2, 9, 9}), 0);
    EXPECT_GT(CompareProgramVersions({3, 0, 0}, {2, 99, 0}), 0);
    EXPECT_EQ(CompareProgramVersions({2, 9, 1}, {2, 9, 8}), 0);
    EXPECT_EQ(ProgramVersionText({2, 12, 4}), QStringLiteral("2.12"));
}

// ---- One copy per machine -----------------------------------------------------------

TEST(SingleInstance, SecondTakeIsRefusedUntilTheFirstIsReleased)
{
    TestStation t;
    // The lock lasts as long as this object, so the result has to be kept; a discarded one would
    // release at once.
    std::optional<SingleInstanceLock> first = SingleInstanceLock::take(t.installFolder());
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(SingleInstanceLock::take(t.installFolder()).has_value());
    // Another machine's folder is not this one's.
    EXPECT_TRUE(SingleInstanceLock::take(t.localRoot()).has_value());
    // Destroying the lock is what releases it; there is no separate release call here.
    first.reset();
    EXPECT_TRUE(SingleInstanceLock::take(t.installFolder()).has_value());
}

TEST(SingleInstance, AMovedLockKeepsHolding)
{
    TestStation t;
    std::optional<SingleInstanceLock> held;
    {
        std::optional<SingleInstanceLock> taken = SingleInstanceLock::take(t.installFolder());
        ASSERT_TRUE(taken.has_value());
        // Moving out of an optional leaves it engaged, so a moved-from lock is still destroyed at
        // the end of this block. That destructor must not release what now belongs to held.
        held = std::move(taken);
    }
    EXPECT_FALSE(SingleInstanceLock::take(t.installFolder()).has_value());
}

// ---- The failure rule ---------------------------------------------------------------

TEST(StartupFailureRule, AFatalStepEndsTheProgramAfterTwoMessages)
{
    TestStation t;
    QStringList ran;
    t.dialogs.answer(Answer::Ok, QStringLiteral("Encountered error # 53 (File not found) while in step 2 of the "
                                                "'frmStartup_DoSetup' procedure."));
    t.dialogs.answer(Answer::Ok, QString::fromLatin1(FatalStartupText));
    // An action is a step number, the work, and an optional flag that makes a failure fatal. Step
    // 2 sets the flag, so its failure brings the error message, then the fatal text, then the
    // ending, and step 2.5 never runs.
    const std::vector<StartupAction> actions{
        {QStringLiteral("1"), [&] { ran << "1"; }},
        {QStringLiteral("2"), [&] { throw FileError(err::FileNotFound, QStringLiteral("LclSttng")); }, true},
        {QStringLiteral("2.5"), [&] { ran << "2.5"; }},
    };
    EXPECT_THROW(RunStartupActions(t.env, actions), ProgramEnded);
    EXPECT_EQ(ran, QStringList{"1"});
    EXPECT_EQ(t.ending.endings(), 1);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST(StartupFailureRule, OtherStepsGoOnWithTheNextAction)
{
    TestStation t;
    QStringList ran;
    // Receives the number of the step being run. The last action records this variable instead of
    // a literal, so the "5" expected in ran proves it is set before the action starts.
    QString step;
    t.dialogs.answer(Answer::Ok, QStringLiteral("Encountered error # 70 (Permission denied) while in step 2.5 of"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("while in step 3 of"));
    // Two actions share step 2.5: a failure skips only the rest of its own action, not others with
    // the same number. The runtime_error in step 3 shows that exceptions other than FileError are
    // reported and passed over too.
    const std::vector<StartupAction> actions{
        {QStringLiteral("2.5"), [&] { throw FileError(err::PermissionDenied); }},
        {QStringLiteral("2.5"), [&] { ran << "2.5 next"; }},
        {QStringLiteral("3"), [&] { throw std::runtime_error("broken"); }},
        {QStringLiteral("5"), [&] { ran << step; }},
    };
    RunStartupActions(t.env, actions, &step);
    EXPECT_EQ(ran, (QStringList{"2.5 next", "5"}));
    EXPECT_EQ(t.ending.endings(), 0);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST(StartupFailureRule, AStepsOwnSecondMessageFollowsTheFailureAndTheSequenceGoesOn)
{
    TestStation t;
    QStringList ran;
    t.dialogs.answer(Answer::Ok, QStringLiteral("Encountered error # 53 (File not found) while in step 6 of"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("reached Point 4.4"));
    std::vector<StartupAction> actions{
        {QStringLiteral("6"), [] { throw FileError(err::FileNotFound); }},
        {QStringLiteral("7"), [&] { ran << "7"; }},
    };
    // Runs after the failure has been reported, so its message comes second. The step is not
    // fatal, and step 7 still follows.
    actions.front().afterFailure = [&t] { t.dialogs.tell(QStringLiteral("reached Point 4.4")); };
    RunStartupActions(t.env, actions);
    EXPECT_EQ(ran, QStringList{"7"});
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST(StartupFailureRule, AnEndingInsideAStepIsNotReportedAsAFailure)
{
    TestStation t;
    bool after = false;
    // ProgramEnded is itself an exception, so the handler for failing steps has to let it through;
    // otherwise the user would get an error message and step 14 would run.
    const std::vector<StartupAction> actions{
        {QStringLiteral("13"), [&] { t.env.ending->endProgram(); }},
        {QStringLiteral("14"), [&] { after = true; }},
    };
    EXPECT_THROW(RunStartupActions(t.env, actions), ProgramEnded);
    EXPECT_FALSE(after);
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

// ---- The archiving notice -----------------------------------------------------------

struct NoticeCase {
    const char* name;
    // First line of the notice file; the identity is the second.
    const char* poster;
    bool postedHere;  // the notice carries this installation's identity
    // Added to the file's modification time to give the current time passed to the check.
    qint64 ageSeconds;
    std::optional<Answer> asked;  // the answer to the question, when it is asked
    NoticeOutcome outcome;
};

class ArchivingNotice : public testing::TestWithParam<NoticeCase> {};

TEST_P(ArchivingNotice, OnlyOurOwnOrAnAgreedOldNoticeIsRemoved)
{
    const NoticeCase& c = GetParam();
    TestStation t;
    Station& station = t.station();
    // Fixed for all cases, so a poster of "FrontDesk" matches this station by name whatever the
    // identity says.
    station.local.StationName = QStringLiteral("FrontDesk");
    const QByteArray identity = c.postedHere ? InstallationIdentity(station).toLatin1()
                                             : QByteArray("5f0c7a4e-0000-4000-8000-00000000beef");
    const QString path = t.writeFile(QStringLiteral("server/Wf/Netdata/Archvng.Ntc"),
                                     QByteArray(c.poster) + "\r\n" + identity + "\r\n");
    // Counting from the file's own timestamp keeps the ages exact without waiting or changing the
    // file's time.
    const QDateTime written = QFileInfo(path).lastModified();
    if (c.asked)
        t.dialogs.answer(*c.asked, QStringLiteral("more than two hours ago"));
    EXPECT_EQ(RemoveStaleArchivingNotice(station, written.addSecs(c.ageSeconds)), c.outcome);
    EXPECT_EQ(QFile::exists(path), c.outcome == NoticeOutcome::Kept);
    EXPECT_EQ(t.dialogs.transcript().size(), c.asked ? 1 : 0);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// The identity decides ownership, not the name: ours goes under another name, while a fresh one
// with our name but a foreign identity stays. Foreign notices are asked about only past two hours:
// 3600 seconds is kept silently, 2 * 3600 + 60 = 7260 brings the question, and the answer settles
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchivingNotice,
    testing::Values(NoticeCase{"OursFresh", "FrontDesk", true, 60, std::nullopt, NoticeOutcome::Removed},
                    NoticeCase{"OursUnderAnotherName", "TempDesk", true, 60, std::nullopt, NoticeOutcome::Removed},
                    NoticeCase{"SameNameOtherInstallation", "FrontDesk", false, 3600, std::nullopt,
                               NoticeOutcome::Kept},
                    NoticeCase{"OtherLive", "Office2", false, 3600, std::nullopt, NoticeOutcome::Kept},
                    NoticeCase{"OtherOldAgreed", "Office2", false, 2 * 3600 + 60, Answer::Yes, NoticeOutcome::Removed},
                    NoticeCase{"OtherOldRefused", "Office2", false, 2 * 3600 + 60, Answer::No, NoticeOutcome::Kept},
                    NoticeCase{"NamelessOld", "", false, 5 * 3600, Answer::Yes, NoticeOutcome::Removed}),
    [](const testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

// Another station posts its notice while the user is asked about an old one: the
// answer was about the old notice, and the new one stays.
TEST(ArchivingNoticeReplaced, ANoticePostedWhileAskingStays)
{
    TestStation t;
    TestStation other(t);
    const QString path = t.writeFile(QStringLiteral("server/Wf/Netdata/Archvng.Ntc"),
                                     "Office2\r\n5f0c7a4e-0000-4000-8000-00000000beef\r\n");
    const QDateTime written = QFileInfo(path).lastModified();
    other.station().local.StationName = QStringLiteral("Office3");
    // Answers the question from inside the dialog, which is the moment when the other station can
    // replace the file. The reply is Yes, so only a fresh look at the notice after the answer can
    // lead to Kept.
    t.dialogs.setFallback([&](const DialogRequest&) {
        PostArchivingNotice(other.station());
        return DialogReply{int(Answer::Yes), QString(), true};
    });
    EXPECT_EQ(RemoveStaleArchivingNotice(t.station(), written.addSecs(3 * 3600)), NoticeOutcome::Kept);
    EXPECT_TRUE(t.readFile(path).startsWith("Office3\r\n"));
}

TEST(InstallationIdentity, IsMadeOnceAndKeptInTheLocalDataFolder)
{
    TestStation t;
    TestStation other(t);
    // The first call creates the identity and later calls must return the same one, since a
    // station recognises its own notices by it.
    const QString first = InstallationIdentity(t.station());
    EXPECT_FALSE(QUuid::fromString(first).isNull());
    EXPECT_EQ(InstallationIdentity(t.station()), first);
    EXPECT_TRUE(QFile::exists(t.localDataFolder() + QStringLiteral("/InstallId")));
    // The other station has its own local data folder, so it gets an identity of its own even
    // though the server files are shared.
    EXPECT_NE(InstallationIdentity(other.station()), first);
    t.station().local.StationName = QStringLiteral("FrontDesk");
    EXPECT_EQ(ArchivingNoticeText(t.station()), "FrontDesk\r\n" + first.toLatin1() + "\r\n");
}

TEST(ArchivingNoticeAbsent, NothingToDo)
{
    TestStation t;
    // No file gives None, which is distinct from Kept, where a notice is still in place.
    EXPECT_EQ(RemoveStaleArchivingNotice(t.station(), TestStation::startMoment()), NoticeOutcome::None);
}

// ---- Demonstration installations ----------------------------------------------------

TEST(DemoInstallFolder, OnlyDirectlyUnderADriveRoot)
{
    // A folder directly under a listed mount point counts as being under a drive root, as does one
    // directly under "/" or a drive letter. Case and a trailing separator make no difference, but
    // one folder in between, such as Programs, is enough to rule it out.
    const QStringList mounts{QStringLiteral("/mnt/d")};
    EXPECT_TRUE(IsDemoInstallFolder(QStringLiteral("D:\\WfDemo\\"), mounts));
    EXPECT_TRUE(IsDemoInstallFolder(QStringLiteral("d:\\wfdemo"), mounts));
    EXPECT_TRUE(IsDemoInstallFolder(QStringLiteral("/mnt/d/WFDEMO/"), mounts));
    EXPECT_TRUE(IsDemoInstallFolder(QStringLiteral("/WfDemo"), mounts));
    EXPECT_FALSE(IsDemoInstallFolder(QStringLiteral("D:\\Programs\\WfDemo\\"), mounts));
    EXPECT_FALSE(IsDemoInstallFolder(QStringLiteral("/mnt/d/Programs/WfDemo"), mounts));
    EXPECT_FALSE(IsDemoInstallFolder(QStringLiteral("/mnt/d/wf"), mounts));
}

} // namespace
} // namespace wf
