/*
 * Checks how UpdateJobsCreatedCounts carries a comma-separated line of seven counts from the file,
 * through a callback that alters them, and back to the file. The table compares the bytes before
 * and after one update and the messages shown on the way. The later tests put the file out of
 * reach, first by another station's write section and then by a staged outage, and look at whether
 * the stored bytes survive. Answers are queued in the dialogs before the update, because the
 * question comes up inside that call.
 */
#include "files/jobscreatedcounts.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/station.h"
#include "core/catalogue.h"
#include "support/outage_at_look.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace wf {
namespace {

using test::OutageAtTheLook;
using test::TestStation;

// One update that counts a job and adds nothing else, over the line as a file held it.
TEST(JobsCreatedCountsFile, TheLineIsReadAndWrittenWholeAndADamagedOneIsToldOnce)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> before;  // nothing: no file
        QByteArray after;
        bool told;
    };
    // Damage is judged value by value: an unreadable value becomes empty while its neighbours
    // stay. In "a letter" the x is dropped and 3,1,2 goes on as 4,1,2; in "a blank" the first
    // value is itself unreadable, so the added job makes it 1. Missing values are filled with
    // empty ones and an eighth is cut. A missing file is a normal start and raises no message, but
    // an empty one does. Eighteen digits is the widest value read, and a count of eighteen nines
    // is not raised further.
    const Case cases[] = {
        {"no file", std::nullopt, "1,,,,,,\r\n", false},
        {"empty values stay empty", "7,3,2,1,1,0,\r\n", "8,3,2,1,1,0,\r\n", false},
        {"every value", "57,12,3,1,6,2,4\r\n", "58,12,3,1,6,2,4\r\n", false},
        {"no line end", "12,,,,,,", "13,,,,,,\r\n", false},
        {"only the first line", "12,,,,,,\r\n99,9,9,9,9,9,9\r\n", "13,,,,,,\r\n", false},
        {"short line", "3,1\r\n", "4,1,,,,,\r\n", true},
        {"empty file", "", "1,,,,,,\r\n", true},
        {"long line", "3,1,2,3,4,5,6,7\r\n", "4,1,2,3,4,5,6\r\n", true},
        {"a letter", "3,1,2,x,,,\r\n", "4,1,2,,,,\r\n", true},
        {"a blank", " 3,1,,,,,\r\n", "1,1,,,,,\r\n", true},
        {"a sign", "3,-1,,,,,\r\n", "4,,,,,,\r\n", true},
        {"a fraction", "3.5,1,,,,,\r\n", "1,1,,,,,\r\n", true},
        {"too many digits", "1234567890123456789,1,,,,,\r\n", "1,1,,,,,\r\n", true},
        {"the most digits", "999999999999999998,1,,,,,\r\n", "999999999999999999,1,,,,,\r\n", false},
        {"a count at the most digits stays there", "999999999999999999,1,,,,,\r\n", "999999999999999999,1,,,,,\r\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestStation ts;
        Station& s = ts.station();
        if (c.before)
            ts.writeFile(s.paths.JbsCrtdQPath, *c.before);
        if (c.told)
            ts.dialogs.answer(Answer::Ok, s.paths.JbsCrtdQPath + QStringLiteral("' did not hold the seven counts"));
        UpdateJobsCreatedCounts(s, [](JobsCreatedCounts& counts) { counts.add(JobsCreatedCounts::JobsCreated, 1); });
        EXPECT_EQ(ts.readFile(s.paths.JbsCrtdQPath), c.after);
        // No pending answer means the expected message did come up; the transcript size shows that
        // it came up once.
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(ts.dialogs.transcript().size(), c.told ? 1 : 0);
        EXPECT_FALSE(s.catalogue.isOpen(jbscrtdq::JbsCrtdQ));
    }
}

TEST(JobsCreatedCountsFile, AddingZeroMakesAnEmptyValueZero)
{
    JobsCreatedCountsRead read = ReadJobsCreatedCountsLine(QStringLiteral("5,,2,,,,"));
    EXPECT_TRUE(read.whole);
    // An empty value and a zero are distinct in the line, so adding 0 has an effect: MiniNew goes
    // from empty to 0. MiniContinuation goes from 2 to 3 and MiniOther from empty to 3.
    read.counts.add(JobsCreatedCounts::MiniNew, 0);
    read.counts.add(JobsCreatedCounts::MiniContinuation, 1);
    read.counts.add(JobsCreatedCounts::MiniOther, 3);
    EXPECT_EQ(JobsCreatedCountsLine(read.counts), QByteArray("5,0,3,,,,3\r\n"));
}

// Another station holds the file through every attempt: the update is refused naming
// the file, and the file stays as it was.
TEST(JobsCreatedCountsFile, AnUpdateRefusedTheFileChangesNothing)
{
    TestStation first;
    TestStation second(first);
    const QString path = first.station().paths.JbsCrtdQPath;
    first.writeFile(path, "57,12,3,1,6,2,4\r\n");
    ExclusiveWriteSection held(first.station(), path);
    bool changed = false;
    try {
        // The flag shows that the refusal comes before the callback runs, so a callback has had no
        // effects of its own when the error arrives.
        UpdateJobsCreatedCounts(second.station(), [&changed](JobsCreatedCounts&) { changed = true; });
        FAIL() << "the update went through a held file";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), err::PermissionDenied);
        EXPECT_TRUE(e.fileName().endsWith(QStringLiteral("JbsCrtdQ"))) << e.fileName().toStdString();
    }
    EXPECT_FALSE(changed);
    EXPECT_EQ(first.readFile(path), QByteArray("57,12,3,1,6,2,4\r\n"));
}

// The counts out of reach as the update looks for them (the file alone, its folder
// answering) are never started again from nothing: the clerk is asked, and after No the
// update fails with the file as it was; after Yes, the server back, the job is counted.
TEST(JobsCreatedCountsFile, CountsOutOfReachAreNeverStartedAgainFromNothing)
{
    TestStation ts;
    Station& s = ts.station();
    s.catalogue.setMainWindowUp();
    ts.writeFile(s.paths.JbsCrtdQPath, "57,12,3,1,6,2,4\r\n");
    const auto countAJob = [&s] {
        UpdateJobsCreatedCounts(s, [](JobsCreatedCounts& counts) { counts.add(JobsCreatedCounts::JobsCreated, 1); });
    };
    const QString asked = QStringLiteral("JbsCrtdQty file for input.  Do you wish to try again?");
    ts.dialogs.answer(Answer::No, asked);
    {
        OutageAtTheLook outage(ts.netDataFolder(), s.paths.JbsCrtdQPath, ts.dialogs, OutageAtTheLook::FileAlone);
        EXPECT_THROW(countAJob(), FileError);
        // Without this check the FileError could have come from something other than the outage.
        EXPECT_TRUE(outage.wentDown());
    }
    EXPECT_EQ(ts.readFile(s.paths.JbsCrtdQPath), QByteArray("57,12,3,1,6,2,4\r\n"));
    ts.dialogs.answer(Answer::Yes, asked);
    {
        OutageAtTheLook outage(ts.netDataFolder(), s.paths.JbsCrtdQPath, ts.dialogs, OutageAtTheLook::FileAlone);
        countAJob();
    }
    EXPECT_EQ(ts.readFile(s.paths.JbsCrtdQPath), QByteArray("58,12,3,1,6,2,4\r\n"));
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(ts.dialogs.transcript().size(), 2);
}

} // namespace
} // namespace wf
