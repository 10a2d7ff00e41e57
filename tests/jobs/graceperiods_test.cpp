/*
 * Exercises how the grace period list is loaded from a station's file and looked up by job status.
 * Each test puts the file in a given state, calls LoadGracePeriods with the station's scripted
 * dialogs, then checks both the resulting days and what the user was told. A missing file yields
 * defaults in silence, an unreachable one throws, a malformed one drops the whole list, and a
 * negative entry loses only itself. Expected dialogs have to be queued before the load that raises
 * them.
 */
#include "jobs/graceperiods.h"
#include "core/errors.h"
#include "files/jobrecord.h"
#include "support/failing_server.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace wf;
using wf::test::TestStation;

namespace {

class GracePeriods : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a list written by one test is not carried
    // in this object to the next.
    TestStation station;
    QString path() { return station.station().paths.GracePeriodsPath; }
    void writeList(const QByteArray& bytes) { station.writeFile("server/Wf/Netdata/GracePeriods", bytes); }
};

TEST_F(GracePeriods, MissingFileGivesTheDefaultsSilently)
{
    const GracePeriodsList list = LoadGracePeriods(path(), station.dialogs);
    // Statuses 0, 12 and -1 share the value 4, the entry for anything outside 1 to 9.
    const qint16 expected[] = {4, 1, 10, 2, 1, 3, 5, 30, 30, 7, 4, 4};  // statuses 0 to 9, 12, -1
    const int statuses[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, -1};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(statuses[i]);
        EXPECT_EQ(list.forStatus(statuses[i]), expected[i]);
    }
    EXPECT_TRUE(station.dialogs.transcript().isEmpty());
}

// The office's list out of reach at the look: not the defaults taken silently for the
// office's choice, nor told as a fault in the list; the file's own error is thrown for
// the caller to tell, and the list reads once the server answers.
TEST_F(GracePeriods, AListOutOfReachIsNeitherTheDefaultsNorAFault)
{
    writeList("2.9\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n17\r\n18\r\n19\r\n");
    {
        test::FailingServer server(station.netDataFolder(), ESTALE);
        server.down = true;
        try {
            LoadGracePeriods(path(), station.dialogs);
            // Without this, a load that returned normally would skip the catch and the test would
            // pass.
            ADD_FAILURE() << "the defaults were taken for the office's list";
        } catch (const FileError& error) {
            EXPECT_EQ(error.number(), err::DeviceUnavailable);
        }
        EXPECT_TRUE(station.dialogs.transcript().isEmpty()) << station.dialogs.lastText().toStdString();
    }
    EXPECT_EQ(LoadGracePeriods(path(), station.dialogs).forStatus(1), 2);
}

TEST_F(GracePeriods, FileLinesFillStatusesWithOtherSeventh)
{
    writeList("2.9\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n17\r\n18\r\n19\r\nignored\r\n");
    const GracePeriodsList list = LoadGracePeriods(path(), station.dialogs);
    const std::array<qint16, 10> expected = {2, 11, 12, 13, 14, 15, 17, 18, 19, 16};
    EXPECT_EQ(list.days, expected);
    EXPECT_EQ(list.forStatus(0), 16);
    EXPECT_EQ(JobStatusAlertName(0), QStringLiteral("OTHER STATUS"));
    EXPECT_TRUE(station.dialogs.transcript().isEmpty());
}

TEST_F(GracePeriods, FaultyFilesRevertEveryEntryToTheDefaults)
{
    const QByteArray files[] = {
        "1\n2\n3\n4\n5\n6\n7\n8\n9\n",            // nine lines
        "1\n2\n3\nthree\n5\n6\n7\n8\n9\n10\n",    // not a number
        "1\n2\n3\n4\n\n6\n7\n8\n9\n10\n",         // empty line
        "1\n2\n3\n4\n5\n6\n7\n8\n9\n40000\n",     // outside 16 bits
        "",
    };
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(bytes.toStdString());
        station.dialogs.answer(Answer::Ok, QStringLiteral("There's a fault in the GracePeriodsList"));
        writeList(bytes);
        EXPECT_EQ(LoadGracePeriods(path(), station.dialogs), GracePeriodsList::defaults());
        // Zero pending shows the queued answer was used, so the fault was really told.
        EXPECT_EQ(station.dialogs.pending(), 0);
    }
}

TEST_F(GracePeriods, NegativeEntryIsToldAndTakesItsDefault)
{
    writeList("5\n5\n-1\n5\n5\n5\n5\n5\n5\n5\n");
    station.dialogs.answer(Answer::Ok, QStringLiteral("Line 3 of the GracePeriodsList"));
    const GracePeriodsList list = LoadGracePeriods(path(), station.dialogs);
    EXPECT_EQ(list.forStatus(DispatchedToTech), 2);
    EXPECT_EQ(list.forStatus(WorkingToSchedule), 5);
    EXPECT_EQ(list.forStatus(MarkedForDeletion), 5);
    EXPECT_EQ(station.dialogs.pending(), 0);
}

} // namespace
