/*
 * Checks that the station tells an absent file from a folder it cannot reach. A FailingServer
 * stands over one folder and, while its down flag is set, makes file work there fail with a chosen
 * errno; the tests raise and drop that flag around the calls they check. The failure comes back as
 * a presence and error number from a look, as an error from a listing or lock, or as a thrown
 * FileError or OpenFailure. Opens through the catalogue may also ask the user, so the dialog
 * transcript is checked too.
 */
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filefaults.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/station.h"
#include "support/failing_server.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace wf {
namespace {

using test::FailingServer;
using test::TestStation;


// The members below are references into or values taken from one, so one has to stay the first
// member.
struct FileReachTest : ::testing::Test {
    TestStation one;
    Station& station = one.station();
    Catalogue& cat = station.catalogue;
    QString netData = one.netDataFolder();
};

struct LookCase {
    const char* name;
    std::function<void(const QString& folder)> arrange;
    const char* looked; // the name looked for in the net-data folder
    // Also decides whether the server is down at all: a 0 leaves it answering.
    int fault;          // the server's errno while looking, 0 when it answers
    Presence presence;
    int error;
};

TEST_F(FileReachTest, ALookSaysNotThereOnlyWhenTheFolderAnsweredAndHoldsNoSuchFile)
{
    // ASSERT_TRUE leaves just this lambda when the open fails; the test itself runs on and then
    // fails at its expectations.
    const auto write = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    const LookCase cases[] = {
        {"a regular file", [&](const QString& f) { write(f + "/Trucks"); }, "Trucks", 0, Presence::There, 0},
        {"spelled in another case", [&](const QString& f) { write(f + "/TRUCKS"); }, "Trucks", 0, Presence::There, 0},
        {"no such file in an answering folder", [](const QString&) {}, "Trucks", 0, Presence::NotThere, 0},
        {"a folder in the file's place", [](const QString& f) { QDir().mkpath(f + "/Trucks"); }, "Trucks", 0,
         Presence::OutOfReach, err::PathFileAccessError},
        {"its folder missing", [](const QString&) {}, "Gone/Trucks", 0, Presence::OutOfReach, err::PathNotFound},
        {"the server failing with EIO", [&](const QString& f) { write(f + "/Trucks"); }, "Trucks", EIO,
         Presence::OutOfReach, err::DeviceIoError},
        {"the server failing with ESTALE, no file", [](const QString&) {}, "Trucks", ESTALE, Presence::OutOfReach,
         err::DeviceUnavailable},
        {"the server failing with EHOSTDOWN", [](const QString&) {}, "Trucks", EHOSTDOWN, Presence::OutOfReach,
         err::DeviceUnavailable},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The position in the table names the folder, so a file arranged for one case cannot
        // answer for another. The loop must run over references for this subtraction to hold.
        const QString folder = one.root() + QStringLiteral("/look-") + QString::number(&c - cases);
        ASSERT_TRUE(QDir().mkpath(folder));
        c.arrange(folder);
        // Made after the arranging, so the case's files are written normally. The EIO for a zero
        // fault is never seen, because down stays false in those cases.
        FailingServer server(folder, c.fault ? c.fault : EIO);
        server.down = c.fault != 0;
        const FileLook look = lookAtFile(folder + QLatin1Char('/') + QLatin1String(c.looked));
        EXPECT_EQ(look.presence, c.presence);
        EXPECT_EQ(look.error, c.error);
        // Checked just for the failing cases. In the EIO case Trucks was written and is still
        // denied, which is why a plain existence test cannot stand in for lookAtFile.
        EXPECT_FALSE(server.down && fileExists(folder + QStringLiteral("/Trucks")))
            << "a plain existence test says no while the server fails, as a real share does";
    }
}

TEST_F(FileReachTest, AListingThatFailsIsAFailedListingNotAnEmptyFolder)
{
    one.writeFile(netData + QStringLiteral("/SchdList"), "x");
    FailingServer server(netData, ESTALE);
    const FolderListing answered = listFolder(netData);
    EXPECT_EQ(answered.error, 0);
    EXPECT_FALSE(answered.names.isEmpty());
    server.down = true;
    const FolderListing failed = listFolder(netData);
    EXPECT_EQ(failed.error, err::DeviceUnavailable);
    EXPECT_TRUE(failed.names.isEmpty());
    // The server is still down, but this folder lies outside the net-data folder, so it gets its
    // own error and not DeviceUnavailable.
    EXPECT_EQ(listFolder(one.root() + QStringLiteral("/none")).error, err::PathNotFound);
}

TEST_F(FileReachTest, AServerThatIsNotAnsweringIsNeverTheQuietCloseNumber)
{
    for (const int e : {ESTALE, ENOTCONN, EHOSTDOWN, ETIMEDOUT}) {
        SCOPED_TRACE(e);
        EXPECT_EQ(errorNumberFromErrno(e), err::DeviceUnavailable);
    }
    EXPECT_EQ(errorNumberFromErrno(EIO), err::DeviceIoError);
    // The bare errno does not separate a missing file from a missing folder: ENOENT gives
    // FileNotFound here, while a look into a missing folder gives PathNotFound.
    EXPECT_EQ(errorNumberFromErrno(ENOENT), err::FileNotFound);
}

struct OpenErrorCase {
    int fault;
    int error;
    const char* description;
};

TEST_F(FileReachTest, AnOpenOnAFailingServerTellsTheErrorThatHappenedNotAMissingPath)
{
    cat.setMainWindowUp();
    const OpenErrorCase cases[] = {
        {EIO, err::DeviceIoError, "Device I/O error"},
        {ESTALE, err::DeviceUnavailable, "Device unavailable"},
        {EHOSTDOWN, err::DeviceUnavailable, "Device unavailable"},
    };
    for (const OpenErrorCase& c : cases) {
        SCOPED_TRACE(c.description);
        FailingServer server(netData, c.fault);
        server.down = true;
        // The transcript is emptied for each case, so the size of 1 below counts this case's
        // question alone. The answer No is what turns the failure into an OpenFailure.
        one.dialogs.clear();
        one.dialogs.answer(Answer::No, QStringLiteral("try again"));
        try {
            cat.OpenARFiles();
            ADD_FAILURE() << "the open returned with the server failing";
        } catch (const OpenFailure& failure) {
            EXPECT_EQ(failure.number(), c.error);
        }
        ASSERT_EQ(one.dialogs.transcript().size(), 1);
        EXPECT_TRUE(one.dialogs.transcript().at(0).text.startsWith(
            QStringLiteral("Wrenfield generated a -%1- error while attempting to open your ARFiles.")
                .arg(QLatin1String(c.description))))
            << one.dialogs.transcript().at(0).text.toStdString();
        // The lock reports its failure as a returned number, where the open above throws. It must
        // be asked while this case's server is still down.
        EXPECT_EQ(station.locks.acquire(station.paths.SchdListPath, LockMode::Shared), c.error)
            << "the lock's folder is not taken for a missing one";
    }
    EXPECT_EQ(one.ending.endings(), 0);
}

TEST_F(FileReachTest, TheSwitchFailsFilesAlreadyOpenAndEverythingAnswersAgainAfter)
{
    FailingServer server(netData);
    cat.OpenScheduleListFile(false);
    // Record 1 is written while the server answers, so there is a known content to compare with
    // after the outage.
    cat.putRecord(32, 1, QByteArray(96, 'A'));
    server.down = true;
    EXPECT_THROW(cat.getRecord(32, 1), FileError);
    EXPECT_THROW(cat.putRecord(32, 1, QByteArray(96, 'B')), FileError);
    EXPECT_THROW(cat.lengthOf(32), FileError);
    EXPECT_THROW(writeFileAtomically(netData + QStringLiteral("/Trucks"), QByteArray("new")), FileError);
    server.down = false;
    // Reading A again shows that the refused write of B left the record as it was.
    EXPECT_EQ(cat.getRecord(32, 1).left(1), QByteArray("A")) << "the failed write wrote nothing";
    // Asked after the server is back, since a plain existence test says no during an outage
    // whether or not the file was written.
    EXPECT_FALSE(QFile::exists(netData + QStringLiteral("/Trucks")));
    cat.closeAll();
}

TEST_F(FileReachTest, ALookForAFileWaitsOutAShortOutageAndAsksOnceTheLooksAreSpent)
{
    const QString trucks = netData + QStringLiteral("/Trucks");
    one.writeFile(trucks, "T\r\n");
    FailingServer server(netData, ESTALE);
    cat.setMainWindowUp();

    // Back after a few looks: the file is there, nothing was asked.
    server.down = true;
    const qint64 start = one.ticks.elapsedTicks();
    // Ten waits between eleven looks take 30 ticks in the lasting outage below, which is 3 a wait
    // if they are even. The server coming back at tick 9 is then noticed at the fourth look, well
    // before the question is due.
    one.ticks.onTick = [&](qint64 tick) {
        if (tick - start == 9)
            server.down = false;
    };
    EXPECT_TRUE(cat.lookForFile(trucks, QStringLiteral("Trucks file.")));
    // The callback refers to start and server, which end with this test, while one belongs to the
    // fixture and outlives them.
    one.ticks.onTick = nullptr;
    EXPECT_TRUE(one.dialogs.transcript().isEmpty());

    // Away for good: eleven looks, then the question; No fails the one operation.
    server.down = true;
    one.dialogs.answer(Answer::No, QStringLiteral("try again"));
    const qint64 before = one.ticks.elapsedTicks();
    EXPECT_THROW(cat.lookForFile(trucks, QStringLiteral("Trucks file.")), OpenFailure);
    EXPECT_EQ(one.ticks.elapsedTicks() - before, 30);
    ASSERT_EQ(one.dialogs.transcript().size(), 1);
    EXPECT_EQ(one.dialogs.transcript().at(0).text,
              QStringLiteral("Wrenfield generated a -Device unavailable- error while attempting to open your Trucks "
                             "file.  Do you wish to try again?"));

    // Unattended work asks nobody.
    one.dialogs.clear();
    {
        // The guard lasts to the closing brace. Under it the same outage ends in the same
        // OpenFailure, but without a question.
        const UnattendedOpens unattended(cat);
        EXPECT_THROW(cat.lookForFile(trucks, QStringLiteral("Trucks file.")), OpenFailure);
    }
    EXPECT_TRUE(one.dialogs.transcript().isEmpty());

    // A file that is truly not there is said so at once.
    server.down = false;
    QFile::remove(trucks);
    // A missing file is a plain false, while an outage throws; a caller can therefore take false
    // as a real answer from the folder.
    EXPECT_FALSE(cat.lookForFile(trucks, QStringLiteral("Trucks file.")));
    EXPECT_TRUE(one.dialogs.transcript().isEmpty());
    EXPECT_EQ(one.ending.endings(), 0);
}

} // namespace
} // namespace wf
