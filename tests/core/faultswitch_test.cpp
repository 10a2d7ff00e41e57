#include "core/archiverun.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filefaults.h"
#include "core/fileset.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/station.h"
#include "support/failing_server.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>

namespace wf {
namespace {

using test::FailingServer;
using test::TestStation;

// The calls of the file layer that went around the fault switch: while the server
// fails, each fails as a real share's would, and nothing is taken for done or for gone.
struct FaultSwitchTest : ::testing::Test {
    TestStation one;
    Station& station = one.station();
    QString netData = one.netDataFolder();

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
};

struct SwitchCase {
    const char* name;
    FileCall failing;     // the one kind of call the server fails
    std::function<void(FaultSwitchTest&)> run;
    std::function<void(FaultSwitchTest&)> check; // after the server answers again
};

TEST_F(FaultSwitchTest, EveryCallUnderAFailingServerFailsAndLeavesTheFilesAsTheyWere)
{
    const QString first = netData + QStringLiteral("/SetOne");
    const QString second = netData + QStringLiteral("/SetTwo");
    const QString journal = netData + QStringLiteral("/WipFile.Arc.run");
    const SwitchCase cases[] = {
        {"the renames of a set replaced together", FileCall::Rename,
         [&](FaultSwitchTest&) {
             ReplaceFileSet(netData, QStringLiteral("Pair"),
                            {{first, "new one", "old one", {}}, {second, "new two", "old two", {}}});
         },
         [&](FaultSwitchTest& t) {
             EXPECT_EQ(t.contentOf(first), QByteArray("old one"));
             EXPECT_EQ(t.contentOf(second), QByteArray("old two"));
         }},
        {"the removal of an archive run's journal", FileCall::Look,
         [&](FaultSwitchTest&) { RemoveArchiveRunJournal(journal); },
         [&](FaultSwitchTest& t) {
             EXPECT_EQ(t.contentOf(journal), QByteArray("1 0 0 1 1\r\n")) << "the journal is not taken for gone";
         }},
        {"the removal of an archive run's journal, its removal failing", FileCall::Remove,
         [&](FaultSwitchTest&) { RemoveArchiveRunJournal(journal); },
         [&](FaultSwitchTest& t) { EXPECT_EQ(t.contentOf(journal), QByteArray("1 0 0 1 1\r\n")); }},
        {"the lock of a file not locked before", FileCall::Open,
         [&](FaultSwitchTest& t) {
             if (const int failure = t.station.locks.acquire(second, LockMode::Exclusive))
                 throw FileError(failure, second);
         },
         [&](FaultSwitchTest& t) { EXPECT_FALSE(t.station.locks.holds(second, LockMode::Exclusive)); }},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        write(first, "old one");
        write(second, "old two");
        write(journal, "1 0 0 1 1\r\n");
        {
            FailingServer server(netData, ESTALE);
            server.downFor = [&c](FileCall call, const QString&) { return call == c.failing; };
            try {
                c.run(*this);
                ADD_FAILURE() << "done with the server failing";
            } catch (const FileError& error) {
                EXPECT_EQ(error.number(), err::DeviceUnavailable);
            }
        }
        c.check(*this);
    }
}

// A reopen keeps its file to itself by taking a second hold on the lock before it lets
// the first go: with the server failing meanwhile, the second hold must not fail, or the
// lock is let go and another station writes where this one then writes too.
TEST_F(FaultSwitchTest, ASecondHoldOnALockAlreadyHeldIsKeptWhileTheServerFails)
{
    TestStation two(one);
    const QString path = netData + QStringLiteral("/CllShtFl");
    write(path, "");
    std::optional<ExclusiveWriteSection> held = ExclusiveWriteSection::tryTake(station, path);
    ASSERT_TRUE(held);
    {
        FailingServer server(netData, ESTALE);
        server.down = true;
        std::optional<ExclusiveWriteSection> bridge = ExclusiveWriteSection::tryTake(station, path);
        EXPECT_TRUE(bridge) << "a hold on a lock already held asks nothing of the server";
        held.reset();
        server.down = false;
        EXPECT_FALSE(ExclusiveWriteSection::tryTake(two.station(), path)) << "the lock was let go during the reopen";
    }
    // A lock not yet held is still refused while the server fails.
    FailingServer server(netData, ESTALE);
    server.down = true;
    EXPECT_FALSE(ExclusiveWriteSection::tryTake(two.station(), path));
}

} // namespace
} // namespace wf
