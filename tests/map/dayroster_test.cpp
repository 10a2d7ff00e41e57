/*
 * Tests a dispatcher's day roster: lines are loaded from the current list or the archive, changed
 * in memory, written back, or moved by dragging. The tests build files of 96-byte records and
 * afterwards compare the stored bytes, the roster and the messages shown. A second station on the
 * same files plays the other dispatcher, whose changes must survive. The state carries the list's
 * stamp and the archive's scan window from call to call, so a day is loaded before it is written
 * back or dragged. An expected message is queued as an answer before the call that shows it.
 */
#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobrecord.h"
#include "map/dayrosterload.h"
#include "map/gridplacement.h"
#include "map/mapinstructions.h"
#include "map/ui/frmmap.h"
#include "schedule/schedule_test_fixture.h"
#include "schedule/schedulelines.h"
#include "core/errors.h"
#include "support/outage_at_look.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::OutageAtTheLook;
using wf::test::TestStation;
namespace st = wf::schedtest;

namespace {

const QDate Today(2026, 3, 4);  // a Wednesday

// Cells of 300 x 240; page 11 at (10, 4); letter B one cell from the page's corner,
// number 3 two cells.
MapGeometry rosterGeometry()
{
    // Page 11 starts at 10 * 300 = 3000 across and 4 * 240 = 960 down; B adds one cell of 300 and
    // 3 adds two of 240, so the square 11 B 3 has its corner at (3300, 1440). The first marker on
    // it is expected 30 to the right and 5 down, at (3330, 1445).
    MapGeometry g;
    g.CellW = 300;
    g.CellH = 240;
    g.PagePlaces = {{"11", 10, 4}};
    g.LetterPlaces = {{"B", 1}};
    g.NumberPlaces = {{"3", 2}};
    return g;
}

// Every line gets the same square, so the markers of one day collide unless the placement moves
// them apart.
st::Line line(qint32 invoice, const char* name, const char* appointment, const char* tech, char status = ' ')
{
    st::Line l = st::job(invoice, appointment, tech, status);
    l.name = name;
    l.page = "11";
    l.column = "B";
    l.row = "3";
    return l;
}

QByteArray recordsOf(const std::vector<st::Line>& lines)
{
    QByteArray bytes;
    for (const st::Line& l : lines)
        bytes += st::recordOf(l);
    return bytes;
}

// Two stations share the schedule files: what is written through other's path is what s reads. The
// order of the members matters, as second is built from first and the references are bound to
// both.
class DayRosterTest : public ::testing::Test {
protected:
    TestStation first;
    TestStation second{first};
    Station& s = first.station();
    Station& other = second.station();
    MapGeometry geometry = rosterGeometry();
    DayRoster roster;
    DayRosterState state;

    void SetUp() override
    {
        first.clock.setFixed(QDateTime(Today, QTime(9, 30)));
        second.clock.setFixed(QDateTime(Today, QTime(9, 31)));
        s.stations.StationInitials = QStringLiteral("AB");
        // Technicians count from 1. Colour slot 0 serves lines without a technician, which the
        // roster names OF; JB takes 4 and TS 6.
        s.techs.TechCount = 2;
        s.techs.TechInitials[1] = QStringLiteral("JB");
        s.techs.TechInitials[2] = QStringLiteral("TS");
        roster.TchColor[0] = 9;
        roster.TchColor[1] = 4;
        roster.TchColor[2] = 6;
        state.ShownDate = Today;
        // Invoices 1001 to 1006 become records 1 to 6, so job() finds a record by taking 1000 from
        // the invoice.
        QFile jobs(s.paths.WipFilePath);
        ASSERT_TRUE(jobs.open(QIODevice::WriteOnly));
        for (qint32 invoice = 1001; invoice <= 1006; ++invoice)
            jobs.write(st::makeJob(invoice).toRecord());
    }
    void writeList(const QByteArray& bytes) { writeFile(s.paths.SchdListPath, bytes); }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    QByteArray list() { return first.readFile(s.paths.SchdListPath); }
    // Records count from 1: record 2 is bytes 96 to 191.
    QByteArray record(qint64 n) { return list().mid((n - 1) * 96, 96); }
    JobRecord job(qint32 invoice)
    {
        // Read from the file, so it shows what was stored and not what the roster holds in memory.
        s.catalogue.OpenJobsCurrentFile(false);
        const JobRecord j = ReadJobRecord(s.catalogue, invoice - 1000);
        s.catalogue.CloseJobsCurrentFile();
        return j;
    }
    void load() { LoadDayFromCurrentList(s, geometry, roster, state); }
    QStringList names()
    {
        QStringList out;
        for (int i = 1; i <= roster.RstrQty; ++i)
            out << roster.entries[i].RstrNm;
        return out;
    }
    // The name stands in 12 bytes from offset 4 of a record. A tail shorter than a whole record is
    // ignored.
    QStringList fileNames()
    {
        QStringList out;
        const QByteArray bytes = list();
        for (qsizetype at = 0; at + 96 <= bytes.size(); at += 96)
            out << TrimBlanks(QString::fromLatin1(bytes.mid(at + 4, 12)));
        return out;
    }
};

// The day is what follows the first slash of the first word: 12/15 gives 15, and 12/15/99 keeps
// its year as 15/99. Without a slash the whole word counts, a slash in first place does not divide
// (/7 stays /7), and leading blanks are skipped.
TEST(DayRosterDates, ExtrctDtTakesTheDayOfTheFirstWord)
{
    const struct {
        const char* text;
        const char* day;
    } cases[] = {{"12/15 Fri 8-11", "15"}, {"15 Fri 8-11", "15"}, {"12/15/99 Fri", "15/99"}, {"  3/4 WED !", "4"},
                 {"/7 SUN", "/7"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ExtrctDt(QString::fromLatin1(c.text)), QString::fromLatin1(c.day)) << c.text;
}

// Of six records four load: 1, 2, 5 and 6. Record 3 is for the 5th and record 4 has the status d.
// Record 5 names just the day, 4, and still belongs to March 4. The helper line has invoice 0,
// which leaves three jobs among the four lines.
TEST_F(DayRosterTest, TodaysLinesLoadWithTheirFieldsAndPositions)
{
    st::Line helper = line(0, "HLPNG JB", "3/4 WED 12-1", "", 'X');
    helper.dort = "T";
    st::Line dashed = line(1004, "KELLER", "3/4 WED 1-3", "TS");
    dashed.column = "-";
    dashed.row = "3";
    writeList(recordsOf({line(1001, "HARPER", "3/4 WED 8-11", "JB"), helper, line(1002, "MOSS", "3/5 THU 8-11", "JB"),
                         line(1003, "GONE", "3/4 WED 8-11", "JB", 'd'), line(1005, "BLANK", "4 W 9-12", ""), dashed}));
    load();

    ASSERT_EQ(roster.RstrQty, 4);
    EXPECT_EQ(roster.RstrJobQty, 3);
    EXPECT_EQ(names(), QStringList({"Harper", "Hlpng Jb", "Blank", "Keller"}));
    const RosterEntry& harper = roster.entries[1];
    EXPECT_EQ(harper.RstrRcrd, 1);
    EXPECT_EQ(harper.RstrInv, 1001);
    EXPECT_EQ(harper.RstrTel, "555-0100");
    EXPECT_EQ(harper.RstrCty, "QM");
    EXPECT_EQ(harper.RstrAppmnt, "3/4 WED 8-11");
    EXPECT_EQ(harper.RstrTech, "JB");
    EXPECT_EQ(harper.RstrDefOrTnt, "D");
    EXPECT_EQ(harper.RstrMark, " ");
    EXPECT_TRUE(harper.RstrIsJob);
    EXPECT_EQ(harper.RstrJbCnt, 1);
    EXPECT_EQ(harper.RstrColor, 4);
    EXPECT_EQ(MapPoint(harper.RstrX, harper.RstrY), MapPoint(3330, 1445));

    const RosterEntry& h = roster.entries[2];
    EXPECT_EQ(h.RstrRcrd, 2);
    EXPECT_FALSE(h.RstrIsJob);
    EXPECT_EQ(h.RstrTech, "OF");
    EXPECT_EQ(h.RstrMark, " ");  // a line without a job takes no mark from its record
    EXPECT_EQ(h.RstrDefOrTnt, "");

    EXPECT_EQ(roster.entries[3].RstrRcrd, 5);
    EXPECT_EQ(roster.entries[3].RstrTech, "OF");
    EXPECT_EQ(roster.entries[3].RstrColor, 9);
    // A middle part "-" takes the last part's value; the marker is moved clear of the first.
    const RosterEntry& keller = roster.entries[4];
    const std::vector<MapPoint> before = {{harper.RstrX, harper.RstrY},
                                          {roster.entries[3].RstrX, roster.entries[3].RstrY}};
    // Blank's line shares Harper's square, so equal points would mean that the placement had not
    // moved it.
    EXPECT_NE(before[1], before[0]);
    const MapPoint expected = *GridToMapPosition(geometry, "11", "3", "3", before);
    EXPECT_EQ(MapPoint(keller.RstrX, keller.RstrY), expected);
    EXPECT_EQ(keller.RstrColor, 6);
    EXPECT_EQ(state.SchdListStamp, TakeFileStamp(s.paths.SchdListPath));
    EXPECT_TRUE(first.dialogs.texts().isEmpty());
}

TEST_F(DayRosterTest, AnEmptyListOrADayWithoutLinesLoadsNothing)
{
    writeList(QByteArray());
    load();
    EXPECT_EQ(roster.RstrQty, 0);
    EXPECT_EQ(roster.RstrJobQty, 0);
    // This list is not empty, but its line is for the 5th, so the count must come from matching
    // days.
    writeList(recordsOf({line(1002, "MOSS", "3/5 THU 8-11", "JB")}));
    load();
    EXPECT_EQ(roster.RstrQty, 0);
    EXPECT_EQ(roster.RstrJobQty, 0);
}

TEST_F(DayRosterTest, TwoHundredLinesFillTheRosterWithTheLimitMessage)
{
    // The message already comes with exactly 200 lines, when the roster is full. With 201 the last
    // line is left out, so slot 200 holds record 200 in both runs.
    for (const int count : {200, 201}) {
        std::vector<st::Line> lines;
        for (int i = 0; i < count; ++i)
            lines.push_back(line(2000 + i, "LINE", "3/4 WED 8-11", "JB"));
        writeList(recordsOf(lines));
        first.dialogs.answer(Answer::Ok, QStringLiteral("no more than 200 jobs"));
        load();
        EXPECT_EQ(roster.RstrQty, 200) << count;
        EXPECT_EQ(roster.entries[200].RstrRcrd, 200);
        EXPECT_EQ(first.dialogs.pending(), 0) << count;
        EXPECT_EQ(first.dialogs.lastText(), RosterLimitMessage());
    }
}

TEST_F(DayRosterTest, ADispatchIsWrittenByteExactWithOneHistoryLine)
{
    const st::Line harper = line(1001, "HARPER", "3/4 WED 8-11", "JB");
    const st::Line office = line(1004, "OFFICE", "3/4 WED 9-12", "");
    writeList(recordsOf({harper, office}));
    load();
    roster.entries[2].RstrMark = QString(QChar(DispatchedMark));
    const WriteBack w = WriteListBackToFile(s, geometry, roster, state);
    EXPECT_FALSE(w.reloaded);
    EXPECT_EQ(w.written, 1);
    EXPECT_EQ(w.dispatches, 1);

    // Just the status byte may change. The roster shows OF for the blank technician, and the
    // history line uses it, but it must not reach the list.
    st::Line dispatched = office;
    dispatched.status = char(0xD6);
    EXPECT_EQ(list(), recordsOf({harper, dispatched}));  // the technician stays blank
    EXPECT_EQ(roster.entries[2].RstrTech, "OF");
    EXPECT_TRUE(job(1004).History.contains(QStringLiteral("3/4/26 9:30 AB: Dsptchd to OF")));
    EXPECT_EQ(job(1004).Status, 3);
    // The write-back takes the stamp anew; otherwise the station's own writing would look like
    // another station's change the next time.
    EXPECT_EQ(state.SchdListStamp, TakeFileStamp(s.paths.SchdListPath));

    // Later write-backs of the same day add no second line.
    WriteListBackToFile(s, geometry, roster, state);
    load();
    WriteListBackToFile(s, geometry, roster, state);
    EXPECT_EQ(job(1004).History.count(QStringLiteral("Dsptchd to")), 1);
    EXPECT_EQ(job(1001).History.count(QStringLiteral("Dsptchd to")), 0);
}

// For a line with invoice 0 the roster holds a blank mark and an empty RstrDefOrTnt, although its
// record has X and T. Writing those two back would erase them, so a change of technician must
// leave both bytes alone.
TEST_F(DayRosterTest, ALineWithoutAJobKeepsItsStoredMarks)
{
    st::Line helper = line(0, "HLPNG JB", "3/4 WED 12-1", "", 'X');
    helper.dort = "T";
    writeList(recordsOf({helper}));
    load();
    roster.entries[1].RstrTech = QStringLiteral("TS");
    WriteListBackToFile(s, geometry, roster, state);
    st::Line expected = helper;
    expected.tech = "TS";
    EXPECT_EQ(list(), recordsOf({expected}));
}

TEST_F(DayRosterTest, TheWatchdogRefusesAReplacedRecordAndWritesTheOthers)
{
    writeList(recordsOf({line(1001, "HARPER", "3/4 WED 8-11", "JB"), line(1002, "MOSS", "3/4 WED 9-12", "JB")}));
    load();
    // Record 1 gets another invoice while the roster still has Harper's line there. As the stamp
    // is renewed below, no reload is triggered, and the check of the single record is what keeps
    // Harper's data from overwriting it.
    const st::Line stranger = line(1006, "STRANGER", "3/9 MON 8-11", "TS");
    writeList(recordsOf({stranger, line(1002, "MOSS", "3/4 WED 9-12", "JB")}));
    // A rewrite the stamp did not show.
    state.SchdListStamp = TakeFileStamp(s.paths.SchdListPath);
    roster.entries[1].RstrTech = QStringLiteral("TS");
    roster.entries[2].RstrTech = QStringLiteral("TS");
    first.dialogs.answer(Answer::Ok, QStringLiteral("watchdog code"));
    const WriteBack w = WriteListBackToFile(s, geometry, roster, state);
    EXPECT_EQ(w.refused, 1);
    EXPECT_EQ(w.written, 1);
    EXPECT_EQ(first.dialogs.pending(), 0);
    EXPECT_EQ(record(1), st::recordOf(stranger));
    EXPECT_EQ(record(2), st::recordOf(line(1002, "MOSS", "3/4 WED 9-12", "TS")));
}

TEST_F(DayRosterTest, AChangeAtAnotherStationIsReloadedAndTheDispatchersChangeKept)
{
    writeList(recordsOf({line(1001, "HARPER", "3/4 WED 8-11", "JB"), line(1002, "MOSS", "3/4 WED 9-12", "JB"),
                         line(1003, "WEBB", "3/4 WED 1-3", "JB")}));
    load();
    // Another station inserts a line at the front and removes Webb's.
    writeFile(other.paths.SchdListPath, st::recordOf(line(1005, "NEWCOMER", "3/4 WED !", "TS")) + list().left(2 * 96));
    // Both changes refer to the roster from before the other station's write. Moss was record 2
    // and is now record 3, so the mark must follow the line and not the number; Webb's line is
    // gone, and its change is dropped with a message.
    roster.entries[2].RstrMark = QString(QChar(DispatchedMark));
    roster.entries[3].RstrTech = QStringLiteral("TS");
    first.dialogs.answer(Answer::Ok, QStringLiteral("line of Webb is no longer"));

    const WriteBack w = WriteListBackToFile(s, geometry, roster, state);
    EXPECT_TRUE(w.reloaded);
    EXPECT_EQ(first.dialogs.pending(), 0);
    EXPECT_EQ(names(), QStringList({"Newcomer", "Harper", "Moss"}));
    st::Line moss = line(1002, "MOSS", "3/4 WED 9-12", "JB");
    moss.status = char(0xD6);
    EXPECT_EQ(list(), st::recordOf(line(1005, "NEWCOMER", "3/4 WED !", "TS")) +
                          st::recordOf(line(1001, "HARPER", "3/4 WED 8-11", "JB")) + st::recordOf(moss));
    EXPECT_EQ(job(1002).History.count(QStringLiteral("Dsptchd to JB")), 1);
}

TEST_F(DayRosterTest, DroppingAtTheTopOfAnotherListMovesTheRecordToRecordOne)
{
    writeList(recordsOf({line(1001, "A", "3/4 WED 8-11", "JB"), line(1002, "B", "3/4 WED 8-11", "TS"),
                         line(1003, "C", "3/4 WED 9-12", "JB"), line(1004, "D", "3/4 WED 9-12", "TS")}));
    load();
    const Resequence r = RewriteWithNewSeqence(s, geometry, roster, state, 3, QStringLiteral("TS"), 0.5f);
    EXPECT_TRUE(r.moved);
    EXPECT_EQ(r.OldPos, 3);
    EXPECT_EQ(r.NewPos, 1);
    EXPECT_EQ(fileNames(), QStringList({"C", "A", "B", "D"}));
    EXPECT_EQ(record(1), st::recordOf(line(1003, "C", "3/4 WED 9-12", "TS")));
    EXPECT_EQ(names(), QStringList({"C", "A", "B", "D"}));  // the day is loaded again
    EXPECT_EQ(roster.entries[1].RstrTech, "TS");
}

TEST_F(DayRosterTest, DraggingOneLineDownShiftsTheRecordsBetween)
{
    const std::vector<st::Line> lines = {line(1001, "A", "3/4 WED 8-11", "JB"), line(1002, "B", "3/4 WED 8-11", "TS"),
                                         line(1003, "C", "3/4 WED 9-12", "JB"), line(1004, "D", "3/4 WED 9-12", "TS")};
    writeList(recordsOf(lines));
    load();
    // JB's list is A, C, so 2.5 lies below C, its second line. A leaves record 1, B and C move up
    // to 1 and 2, and A takes record 3. D stays at 4.
    const Resequence r = RewriteWithNewSeqence(s, geometry, roster, state, 1, QStringLiteral("JB"), 2.5f);
    EXPECT_EQ(r.NewPos, 3);
    EXPECT_EQ(list(), recordsOf({lines[1], lines[2], lines[0], lines[3]}));
}

TEST_F(DayRosterTest, DraggingToThePlaceItHoldsChangesOnlyTheTechnician)
{
    std::vector<st::Line> lines = {line(1001, "A", "3/4 WED 8-11", "JB"), line(1002, "B", "3/4 WED 8-11", "TS"),
                                   line(1003, "C", "3/4 WED 9-12", "JB")};
    writeList(recordsOf(lines));
    load();
    // In JB's list of A and C the place 1.5 lies between records 1 and 3, where B already stands.
    // No record moves, but the technician still has to be written.
    const Resequence same = RewriteWithNewSeqence(s, geometry, roster, state, 2, QStringLiteral("JB"), 1.5f);
    EXPECT_EQ(same.OldPos, 2);
    EXPECT_EQ(same.NewPos, 2);
    lines[1].tech = "JB";
    EXPECT_EQ(list(), recordsOf(lines));
}

TEST_F(DayRosterTest, AnotherStationsChangeDuringADragIsNotOverwritten)
{
    writeList(recordsOf({line(1001, "A", "3/4 WED 8-11", "JB"), line(1002, "B", "3/4 WED 8-11", "TS"),
                         line(1003, "C", "3/4 WED 9-12", "JB")}));
    load();
    // The other station changes record 1 in place while the line of C is dragged.
    const SchdListEntry changed = SchdListEntry::fromRecord(st::recordOf(line(1001, "A", "3/4 WED 1-3", "TS")));
    ASSERT_FALSE(WriteScheduleLine(other, changed, 1, TakeFileStamp(other.paths.SchdListPath)).listChanged);
    // The roster still holds A's old time and technician. Shifting record 1 down must therefore
    // keep what the file has now, which record 2 proves below.
    RewriteWithNewSeqence(s, geometry, roster, state, 3, QStringLiteral("TS"), 0.5f);
    EXPECT_EQ(record(1), st::recordOf(line(1003, "C", "3/4 WED 9-12", "TS")));
    EXPECT_EQ(record(2), changed.toRecord());

    // Records shifted by the other station: the dragged record is gone from its place.
    const QByteArray before = st::recordOf(line(1005, "E", "3/4 WED !", "TS")) + list();
    writeFile(other.paths.SchdListPath, before);
    first.dialogs.answer(Answer::Ok, QStringLiteral("please drag the line again"));
    // After the first drag entry 1 is C, but record 1 of the file is now E. The drag is refused,
    // the file stays as it was, and the roster is loaded again with E in front.
    const Resequence r = RewriteWithNewSeqence(s, geometry, roster, state, 1, QStringLiteral("JB"), 0.5f);
    EXPECT_FALSE(r.moved);
    EXPECT_EQ(first.dialogs.pending(), 0);
    EXPECT_EQ(list(), before);
    EXPECT_EQ(names(), QStringList({"E", "C", "A", "B"}));
}

// Adds an archive of seven records to the fixture. back() lowers the date before it loads, so its
// first call shows March 3.
class PastDayTest : public DayRosterTest {
protected:
    // 3/1: a, b; 3/2: c, d; a record of February 3; 3/3: e, f.
    void SetUp() override
    {
        DayRosterTest::SetUp();
        // Records 2 and 4 name just the day. The February record, number 5, has the same day of
        // the month as E and F, yet must end the scan for March 3.
        writeFile(s.paths.SchdListArcPath,
                  recordsOf({line(1, "A", "3/1 SUN 8-11", "JB"), line(2, "B", "1 SUN 9-12", "JB"),
                             line(3, "C", "3/2 MON 8-11", "TS"), line(0, "D", "2 MON 1-3", "TS"),
                             line(9, "FEBRUARY", "2/3 TUE 8-11", "JB"), line(5, "E", "3/3 TUE 8-11", "JB"),
                             line(6, "F", "3/3 TUE 1-3", "")}));
        writeFile(s.paths.SchdArcdLogPath, "3/4/2026\r\n");
        state.PastDayView = true;
    }
    PastDayLoad back()
    {
        state.ShownDate = state.ShownDate.addDays(-1);
        return LoadDayFromArchive(s, geometry, roster, state, -1);
    }
};

TEST_F(PastDayTest, SteppingBackScansFromTheLastRecordThenBelowTheDayFound)
{
    const PastDayLoad yesterday = back();
    EXPECT_FALSE(yesterday.archiveMissing);
    EXPECT_TRUE(yesterday.narration.isEmpty());
    EXPECT_EQ(names(), QStringList({"E", "F"}));  // not February's record of the 3rd
    EXPECT_EQ(roster.entries[1].RstrRcrd, 6);
    EXPECT_EQ(roster.entries[2].RstrTech, "OF");
    // The scan for March 3 took records 7 and 6 and stopped at 5. The record of the miss must be
    // looked at again next time: March 2 ends at record 2, which is B of March 1.
    EXPECT_EQ(state.Scan.FirstMiss, 5);
    EXPECT_EQ(roster.RstrJobQty, 2);

    back();
    EXPECT_EQ(names(), QStringList({"C", "D"}));
    EXPECT_EQ(roster.RstrJobQty, 1);
    EXPECT_EQ(roster.entries[2].RstrDefOrTnt, "D");  // an archive line takes every field
    EXPECT_EQ(roster.entries[2].RstrColor, 6);
    EXPECT_EQ(state.Scan.FirstMiss, 2);

    back();
    EXPECT_EQ(names(), QStringList({"A", "B"}));

    // The same day again comes from the saved window; a day forward from the last miss.
    LoadDayFromArchive(s, geometry, roster, state, 0);
    EXPECT_EQ(names(), QStringList({"A", "B"}));
    state.ShownDate = state.ShownDate.addDays(1);
    LoadDayFromArchive(s, geometry, roster, state, 1);
    EXPECT_EQ(names(), QStringList({"C", "D"}));
}

TEST_F(PastDayTest, AWindowBeyondAShorterArchiveStartsAtItsEnd)
{
    // The saved place 50 lies past the seven records. The scan starts at the end instead and
    // passes over F, E and February before it finds March 2.
    state.Scan.FirstMiss = 50;
    state.ShownDate = Today.addDays(-1);
    back();
    EXPECT_EQ(names(), QStringList({"C", "D"}));
}

TEST_F(PastDayTest, WithoutAnArchiveThePreviousRosterStays)
{
    back();
    QFile::remove(s.paths.SchdListArcPath);
    // The date has moved to March 2 by now, but the roster keeps March 3: a missing archive is
    // told in the narration and empties nothing.
    const PastDayLoad load = back();
    EXPECT_TRUE(load.archiveMissing);
    EXPECT_EQ(load.narration, NoArchiveNarration());
    EXPECT_EQ(names(), QStringList({"E", "F"}));
}

// The archive out of reach as a past day is loaded is never told as missing: the clerk
// is asked, and after Yes, the server back, the day is shown; after No the loading fails
// and the roster shown stays.
TEST_F(PastDayTest, AnArchiveOutOfReachIsNeverToldAsMissing)
{
    s.catalogue.setMainWindowUp();
    const QString asked = QStringLiteral("Auxilliary ScheduleList Files.  Do you wish to try again?");
    first.dialogs.answer(Answer::Yes, asked);
    {
        OutageAtTheLook outage(first.netDataFolder(), s.paths.SchdListArcPath, first.dialogs);
        const PastDayLoad load = back();
        // Confirms that the load really met the outage; without this the test could pass on an
        // archive that was in reach throughout.
        EXPECT_TRUE(outage.wentDown());
        EXPECT_FALSE(load.archiveMissing);
        EXPECT_NE(load.narration, NoArchiveNarration());
    }
    EXPECT_EQ(names(), QStringList({"E", "F"}));
    first.dialogs.answer(Answer::No, asked);
    {
        OutageAtTheLook outage(first.netDataFolder(), s.paths.SchdListArcPath, first.dialogs);
        EXPECT_THROW(back(), FileError);
    }
    EXPECT_EQ(first.dialogs.pending(), 0);
    EXPECT_EQ(names(), QStringList({"E", "F"}));
}

TEST_F(PastDayTest, ADayNotYetArchivedIsToldByTheLogsDate)
{
    writeFile(s.paths.SchdArcdLogPath, "3/2/2026\r\n");
    // The three steps go to March 3, 2 and 1. The log's own date still counts as not archived;
    // March 1 is the first day before it and loads without narration.
    const PastDayLoad load = back();
    EXPECT_EQ(load.narration, NotYetArchivedNarration(QStringLiteral("03/02/26")));
    EXPECT_TRUE(load.narration.contains(QStringLiteral("not archived the Current list since 03/02/26.")));
    EXPECT_EQ(load.caption, QStringLiteral("03/03/26, Jobs Not Yet Moved To Archive"));
    EXPECT_TRUE(back().narration.contains(QStringLiteral("since 03/02/26")));
    EXPECT_TRUE(back().narration.isEmpty());
}

TEST_F(DayRosterTest, TheMapsWatchReloadsAChangedListAndSkipsABusyOne)
{
    writeList(recordsOf({line(1001, "A", "3/4 WED 8-11", "JB")}));
    frmMap map(s);
    map.show();  // the watch looks only while the map is visible
    map.dayState().ShownDate = Today;
    EXPECT_TRUE(map.ReloadIfChanged(true));
    EXPECT_EQ(map.roster().RstrQty, 1);
    EXPECT_FALSE(map.ReloadIfChanged(false));

    writeFile(other.paths.SchdListPath, recordsOf({line(1001, "A", "3/4 WED 8-11", "JB"),
                                                   line(1002, "B", "3/4 WED 8-11", "TS")}));
    {
        // While the other station holds the list for writing, a tick skips its look without a
        // message. The change is not lost, as the first tick after this block loads it.
        ExclusiveWriteSection busy(other, other.paths.SchdListPath);
        map.tmrReload_Timer();
        EXPECT_EQ(map.roster().RstrQty, 1);
    }
    EXPECT_TRUE(first.dialogs.texts().isEmpty());
    map.tmrReload_Timer();
    EXPECT_EQ(map.roster().RstrQty, 2);

    map.dayState().PastDayView = true;
    // A past day comes from the archive, so a look at the current list loads nothing, even with
    // true.
    EXPECT_FALSE(map.ReloadIfChanged(true));
}

} // namespace
