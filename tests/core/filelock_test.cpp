/*
 * Checks how two stations sharing one data folder keep each other off a file, through shared and
 * exclusive holds on a lock file beside it. The lowest layer is the acquire and release of holds;
 * catalogue opens and ExclusiveWriteSection build on it, and the atomic replacement writes under
 * such a section. A constructed section waits for the other station and throws when the wait runs
 * out, while tryTake answers at once. Waiting is measured in test ticks, so the tests can state
 * exactly how long a station waited.
 */
#include "core/filelock.h"

#include "core/errors.h"
#include "core/station.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

// The second station is built from the first and works on the same files, so the order of these
// members matters: one must exist before two, and both before the references.
struct FileLockTest : ::testing::Test {
    TestStation one;
    TestStation two{one};
    Station& a = one.station();
    Station& b = two.station();
};

TEST_F(FileLockTest, SharedHoldsMixButAnExclusiveOneRefusesTheOtherStation)
{
    const QString path = a.paths.SchdListPath;
    EXPECT_EQ(a.locks.acquire(path, LockMode::Shared), 0);
    EXPECT_EQ(b.locks.acquire(path, LockMode::Shared), 0);
    // The first station's shared hold blocks the upgrade. The refusal must not cost the second
    // station the shared hold it already has.
    EXPECT_EQ(b.locks.acquire(path, LockMode::Exclusive), err::PermissionDenied);
    EXPECT_TRUE(b.locks.holds(path, LockMode::Shared));
    EXPECT_FALSE(b.locks.holds(path, LockMode::Exclusive));
    a.locks.release(path, LockMode::Shared);
    EXPECT_EQ(b.locks.acquire(path, LockMode::Exclusive), 0);
    EXPECT_EQ(a.locks.acquire(path, LockMode::Shared), err::PermissionDenied);
    EXPECT_TRUE(QFileInfo(path + QStringLiteral(".lck")).isFile());
}

TEST_F(FileLockTest, AStationsOwnOrdinaryOpenDoesNotRefuseItsWriteSectionAndKeepsItsShareAfterwards)
{
    a.catalogue.OpenScheduleListFile(false);
    {
        // The station already has a shared hold from its own open. The section raises that hold
        // instead of competing with it, so it is granted without a wait.
        ExclusiveWriteSection section(a, a.paths.SchdListPath);
        EXPECT_TRUE(section.held());
        EXPECT_EQ(b.catalogue.tryOpenGroup(OpenGroup::ScheduleList), err::PermissionDenied);
    }
    EXPECT_EQ(one.ticks.elapsedTicks(), 0);
    // Back to the ordinary open's shared hold: others may open, none may lock.
    EXPECT_EQ(b.catalogue.tryOpenGroup(OpenGroup::ScheduleList), 0);
    b.catalogue.CloseScheduleListFile();
    // With true the open asks for the file alone, which even another station's shared hold
    // refuses. It succeeds once that station has closed the file.
    EXPECT_EQ(b.catalogue.tryOpenGroup(OpenGroup::ScheduleList, true), err::PermissionDenied);
    a.catalogue.CloseScheduleListFile();
    EXPECT_EQ(b.catalogue.tryOpenGroup(OpenGroup::ScheduleList, true), 0);
}

TEST_F(FileLockTest, AWriteSectionMakesTheOtherStationsOpenAndSectionWaitAndFail)
{
    ExclusiveWriteSection held(a, a.paths.FndsJrnlPath);

    two.dialogs.answer(Answer::Ok, QStringLiteral("FundsJournal Files."));
    EXPECT_THROW(b.catalogue.OpenFundsJournalFiles(false), ProgramEnded);
    // The open gives up after 30 ticks, shows its message and ends the program. The section below
    // waits another 30 and throws, making 60; tryTake adds none.
    EXPECT_EQ(two.ticks.elapsedTicks(), 30);

    try {
        ExclusiveWriteSection refused(b, b.paths.FndsJrnlPath);
        ADD_FAILURE() << "section taken while another station holds it";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), err::PermissionDenied);
        EXPECT_EQ(e.fileName(), b.paths.FndsJrnlPath);
    }
    EXPECT_EQ(two.ticks.elapsedTicks(), 60);
    EXPECT_FALSE(ExclusiveWriteSection::tryTake(b, b.paths.FndsJrnlPath).has_value());
    EXPECT_EQ(two.ticks.elapsedTicks(), 60);
}

TEST_F(FileLockTest, TheOtherStationGetsItsSectionOnceTheHolderLetsGoMidWait)
{
    std::optional<ExclusiveWriteSection> held(std::in_place, a, a.paths.InvLogPath);
    // Lets go from inside the other station's wait, so both sides run in one thread. The holder is
    // an optional so that it can be ended early by reset.
    two.ticks.onTick = [&](qint64 tick) {
        if (tick == 7)
            held.reset();
    };
    ExclusiveWriteSection taken(b, b.paths.InvLogPath);
    EXPECT_TRUE(taken.held());
    // Freed at tick 7 but taken at 9: the waiting station tries again at intervals, not on each
    // tick.
    EXPECT_EQ(two.ticks.elapsedTicks(), 9);
    EXPECT_FALSE(ExclusiveWriteSection::tryTake(a, a.paths.InvLogPath).has_value());
    taken.release();
    EXPECT_TRUE(ExclusiveWriteSection::tryTake(a, a.paths.InvLogPath).has_value());
}

TEST_F(FileLockTest, ASectionOnAFileThatIsNotLockableLeavesOrdinaryOpensAlone)
{
    // An ordinary open of this file takes no hold, so it succeeds at once despite the section.
    // Sections still shut each other out.
    ExclusiveWriteSection held(a, a.paths.SlsJrnlPath);
    b.catalogue.OpenSalesJournalFile();
    EXPECT_TRUE(b.catalogue.isOpen(10));
    EXPECT_FALSE(ExclusiveWriteSection::tryTake(b, b.paths.SlsJrnlPath).has_value());
    EXPECT_EQ(two.ticks.elapsedTicks(), 0);
}

TEST_F(FileLockTest, AnotherProcessSeesTheLock)
{
    ExclusiveWriteSection held(a, a.paths.WipFilePath);
    // Worked out before the fork, so the child needs nothing but plain system calls.
    const QByteArray sidecar = QFile::encodeName(lockSidecarPath(a.paths.WipFilePath));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens the lock file anew. A descriptor inherited through fork shares the
        // parent's open file description and would not conflict with a lock held on it.
        const int fd = ::open(sidecar.constData(), O_RDWR);
        // Zeroed start and length cover the whole file, and the process id has to be zero for this
        // kind of lock.
        struct flock fl = {};
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        const int refused = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) != 0 ? 1 : 0;
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other process got a shared lock through an exclusive one";
}

TEST_F(FileLockTest, AReplacementIsWholeAndLeavesNoTemporaryFileBehind)
{
    const QString path = a.paths.DeptListPath;
    one.writeFile(path, "old contents");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    // Read back rather than compared with the flags just set, because Qt also reports the current
    // user's rights.
    const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
    a.catalogue.OpenDepartmentFiles();
    const QByteArray before = a.catalogue.getRecord(66, 1);
    a.catalogue.CloseDepartmentFiles();

    replaceFileAtomically(a, path, "new contents, longer than before");
    EXPECT_EQ(one.readFile(path), QByteArray("new contents, longer than before"));
    EXPECT_EQ(QFileInfo(path).permissions(), permissions);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show. The
    // lock file stays after the lock is given back.
    const QStringList left = QDir(one.netDataFolder()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, (QStringList{QStringLiteral("DeptAsnd"), QStringLiteral("DeptList"),
                                 QStringLiteral("DeptList.lck")}));
    EXPECT_EQ(before.left(12), QByteArray("old contents"));
    // The lock was given back.
    EXPECT_TRUE(ExclusiveWriteSection::tryTake(b, path).has_value());
}

TEST_F(FileLockTest, AReplacementThatCannotBeDoneKeepsTheOldFile)
{
    const QString path = a.paths.DeptListPath;
    one.writeFile(path, "old");
    ExclusiveWriteSection section(a, path);
    try {
        writeFileAtomically(one.netDataFolder() + QStringLiteral("/missing/DeptList"), "x");
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), err::PathNotFound);
    }
    section.release();
    // A section can replace its file only while it holds the lock; after release it throws and the
    // old content stays.
    EXPECT_THROW(section.replaceWith("new"), FileError);
    EXPECT_EQ(one.readFile(path), QByteArray("old"));

    // Refused while the other station holds it.
    ExclusiveWriteSection other(b, path);
    EXPECT_THROW(replaceFileAtomically(a, path, "new"), FileError);
    EXPECT_EQ(one.readFile(path), QByteArray("old"));
}

TEST_F(FileLockTest, AFileWrittenInPartsHoldsThemInOrderAndAFailedPartKeepsTheOldFile)
{
    const QString path = a.paths.DeptListPath;
    one.writeFile(path, "old");
    const QStringList before = QDir(one.netDataFolder()).entryList(QDir::Files | QDir::Hidden);
    const std::vector<QByteArray> parts = {"one ", "two ", "three"};
    // The failing round has to come first, since the other one replaces the "old" content it
    // checks for.
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "the last part fails" : "every part made");
        std::size_t next = 0;
        // Hands out one part per call and an empty one at the end. In the failing round "one " and
        // "two " are delivered and the third call throws, so the failure comes with part of the
        // new content already produced.
        auto nextPart = [&]() -> QByteArray {
            if (next == parts.size())
                return QByteArray();
            if (fails && next == parts.size() - 1)
                throw FileError(err::DiskFull, path);
            return parts[next++];
        };
        if (fails)
            EXPECT_THROW(writeFileAtomically(path, nextPart), FileError);
        else
            writeFileAtomically(path, nextPart);
        EXPECT_EQ(one.readFile(path), fails ? QByteArray("old") : QByteArray("one two three"));
        // The same names as before: no partly written file is left, and no lock file appears, as
        // this function writes without taking the lock.
        EXPECT_EQ(QDir(one.netDataFolder()).entryList(QDir::Files | QDir::Hidden), before);
    }
}

} // namespace
} // namespace wf
