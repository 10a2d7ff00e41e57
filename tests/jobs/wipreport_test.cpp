/*
 * Checks the report's helpers on plain values first: typed times, typed answers, the visit line
 * and the room left in the history. The schedule tests then work on real files in a test station:
 * they write the list, and for some the archive, fill in a ReportState by hand, call the search or
 * the check-off and read the files back. SchdPos and SchdKey in that state carry the chosen
 * appointment; the search fills them and the check-off reads them. Record numbers count from 1, so
 * 0 means that no record was found or chosen.
 */
#include "core/numbers.h"
#include "core/station.h"
#include "jobs/wipreport.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "support/outage_at_look.h"
#include "support/test_station.h"
#include "wipreport_support.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::readScheduleFile;
using test::reportScheduleLine;
using test::OutageAtTheLook;
using test::TestStation;
using test::writeScheduleFile;

// A point separates like a colon, and a single minute digit counts as tens: "14.5" becomes 14:50
// and "8:5" becomes 8:50, while "8:05" stays. Afternoon times go to the 24-hour clock, "12:15 am"
// becomes 0:15 without a leading zero, and "?" passes through unchanged.
TEST(WipReportTimes, TypedTimesBecomeHoursAndTwoDigitMinutes)
{
    const struct {
        const char* typed;
        const char* made;
    } cases[] = {{"8:30", "8:30"}, {"8", "8:00"},      {"14.5", "14:50"}, {"8:5", "8:50"},
                 {"8:05", "8:05"}, {"2:30 pm", "14:30"}, {"?", "?"},     {"12:15 am", "0:15"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(MakeGoodTimeReference(QString::fromLatin1(c.typed)), QString::fromLatin1(c.made));
    }
}

TEST(WipReportAnswers, EachStepShowsEnterOnlyForItsKindOfAnswer)
{
    TestStation t;
    Station& s = t.station();
    // TechCount is the highest index in use, not the number of techs: with 1, both OF at index 0
    // and JS at index 1 are accepted below.
    s.techs.TechCount = 1;
    s.techs.TechInitials[0] = QStringLiteral("OF");
    s.techs.TechInitials[1] = QStringLiteral("JS");
    // An incomplete answer hides Enter silently, since more typing may complete it, while a
    // character that cannot belong beeps: "1234" is merely too short for an invoice number, "12a"
    // beeps. Five or six digits are accepted, which is why 1234 is typed as 01234. The start time
    // takes "none" but not "ns", and the end time the reverse. Step names match in either case.
    const struct {
        const char* step;
        const char* text;
        bool enter;
        bool beep;
    } cases[] = {
        {"GetInvNmbr", "1234", false, false},   {"GetInvNmbr", "01234", true, false},
        {"getinvnmbr", "123456", true, false},  {"GetInvNmbr", "1234567", false, false},
        {"GetInvNmbr", "12a", false, true},     {"GetActualTech", "OF", true, false},
        {"GetActualTech", "of", true, false},   {"GetActualTech", "none", true, false},
        {"GetActualTech", "js", true, false},   {"GetActualTech", "XY", false, false},
        {"GetActualDate", "4/19", true, false}, {"GetActualDate", "soon", false, false},
        {"GetStrtTm", "NONE", true, false},     {"GetStrtTm", "?", true, false},
        {"GetStrtTm", "9:00", true, false},     {"GetStrtTm", "ns", false, false},
        {"GetEndTm", "ns", true, false},        {"GetEndTm", "?", true, false},
        {"GetEndTm", "none", false, false},     {"GetWaitTm", "15", true, false},
        {"GetWaitTm", "15m", false, true},      {"HowMuch", "1,250.50", true, false},
        {"HowMuch", "4.555", false, true},      {"GetWrkDscrptn", "a", false, false},
        {"GetWrkDscrptn", "ok", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 \"%2\"").arg(QLatin1String(c.step), QLatin1String(c.text)).toStdString());
        const AnswerCheck check =
            CheckReportAnswer(QString::fromLatin1(c.step), QString::fromLatin1(c.text), s.techs, *s.env.clock);
        EXPECT_TRUE(check.reacts);
        EXPECT_EQ(check.enter, c.enter);
        EXPECT_EQ(check.beep, c.beep);
    }
    // Not reacting differs from reacting with neither Enter nor beep, as "1234" does above: for a
    // step such as CnfrmJob the check does not judge the text.
    EXPECT_FALSE(CheckReportAnswer(QStringLiteral("CnfrmJob"), QStringLiteral("x"), s.techs, *s.env.clock).reacts);
}

TEST(WipReportVisitLine, ThePhraseFollowsTheTimesGiven)
{
    TestStation t;
    const ProgramClock& clock = *t.station().env.clock;
    // An end time of "ns" turns the phrase into an arrival with the minutes waited. A start of "?"
    // counts as no start time, so the last case loses its wait of 15 minutes too and reads like
    // the case with no times. The condensed form changes the wording of a visit without times.
    const struct {
        const char* start;
        const char* end;
        const char* wait;
        bool condensed;
        const char* phrase;
    } cases[] = {
        {"9:00", "10:15", "", false, " there 19 Wed, 9:00 to 10:15"},
        {"9:00", "ns", "15", false, " arrvd 19 Wed at 9:00, waited 15 mins against NS."},
        {"", "", "", false, " rspndd on 19 Wed"},
        {"", "", "", true, " there 19 Wed"},
        {"?", "ns", "15", false, " rspndd on 19 Wed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phrase);
        ReportState state;
        state.ActualTech = QStringLiteral("JS");
        state.ActualDate = QStringLiteral("19 Wed");
        state.StrtTm = QString::fromLatin1(c.start);
        state.EndTm = QString::fromLatin1(c.end);
        state.WaitTm = QString::fromLatin1(c.wait);
        // The phrase begins with a blank because the full line sets it straight after the tech's
        // initials.
        EXPECT_EQ(VisitPhrase(state, c.condensed, clock), QString::fromLatin1(c.phrase));
        EXPECT_EQ(VisitLine(state, c.condensed, clock),
                  FormatNowStamp(clock) + QStringLiteral(": JS") + QString::fromLatin1(c.phrase));
    }
}

TEST(WipReportVisitLine, OnlyALastLineArrivalCallInIsReplaced)
{
    const QString visit = QStringLiteral("4/19/00 16:05: JS there 4/19 Wed, 9:00 to 10:15");
    const QString created = QStringLiteral("4/13/00 9:00 OF: Job created");
    const QString callIn = QStringLiteral("4/19/00 9:30 AB: Tech called in his arrival");
    // The call-in text may follow other words on its line; the whole line is replaced, not just
    // the call-in text at its end.
    const QString longCallIn = QStringLiteral("4/19/00 9:30 AB: after two calls and a page, Tech called in his arrival");
    const QString crlf = QStringLiteral("\r\n");
    const struct {
        QString history;
        QString saved;
        QString result;
    } cases[] = {
        {created + crlf + callIn, created + crlf + callIn, created + crlf + visit},
        // A short line before the call-in stays.
        {created + crlf + QStringLiteral("ok") + crlf + callIn, created + crlf + QStringLiteral("ok") + crlf + callIn,
         created + crlf + QStringLiteral("ok") + crlf + visit},
        {created + crlf + longCallIn, created + crlf + longCallIn, created + crlf + visit},
        {callIn, callIn, visit},
        // The stored history no longer ends with the call-in: the visit is a line of its own.
        {created + crlf + callIn, created, created + crlf + callIn + crlf + visit},
        {created, created, created + crlf + visit},
    };
    // The visit takes the place of the call-in only if both the history at hand and the saved one
    // end with it. Otherwise it is appended after a line break, and where the call-in was the
    // whole history the visit stands alone, with no break before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.history.toStdString());
        EXPECT_EQ(WithVisitLine(c.history, c.saved, visit), c.result);
    }
}

TEST(WipReportHistory, SpaceMessagesAndTrimmingKeepTheRoom)
{
    // The room is 3072 characters. Ninety percent of that is 2764.8, so 2765 is the first length
    // to be warned about; 3000 is 97.7 percent and is shown as 98. At exactly 3072 the text
    // changes to the one for exceeded space.
    EXPECT_TRUE(HistorySpaceMessage(2764).isEmpty());
    EXPECT_TRUE(HistorySpaceMessage(2765).startsWith(QStringLiteral("You've now used 90 % of available space")));
    EXPECT_TRUE(HistorySpaceMessage(3000).startsWith(QStringLiteral("You've now used 98 %")));
    EXPECT_TRUE(HistorySpaceMessage(3072).startsWith(QStringLiteral("You're entries have exceeded")));

    const QString crlf = QStringLiteral("\r\n");
    const QString first = QString(1000, QLatin1Char('a'));
    const QString second = QString(1000, QLatin1Char('b'));
    const QString last = QString(1000, QLatin1Char('c'));
    // Three lines of 1000 and two breaks of 2 make 3004 characters, leaving 68 free. A need of 60
    // fits; 80 costs the oldest line with its break, and 1500 costs two. With the last line alone
    // 2072 are free, so 2100 gets no value: the last line is not given up.
    const QString history = first + crlf + second + crlf + last;
    EXPECT_EQ(TrimOldestHistoryLines(history, 60), history);
    EXPECT_EQ(TrimOldestHistoryLines(history, 80), second + crlf + last);
    EXPECT_EQ(TrimOldestHistoryLines(history, 1500), last);
    EXPECT_FALSE(TrimOldestHistoryLines(history, 2100).has_value());
}

class WipReportSchedule : public ::testing::Test {
protected:
    void writeList(const QList<SchdListEntry>& lines) { writeScheduleFile(s.paths.SchdListPath, lines); }
    void writeArchive(const QList<SchdListEntry>& lines) { writeScheduleFile(s.paths.SchdListArcPath, lines); }
    // Sets the job number alone; a test that needs a chosen appointment adds SchdPos and SchdKey
    // itself.
    ReportState stateFor(qint32 job)
    {
        ReportState state;
        state.RprtInvNmbr = job;
        return state;
    }

    // Must stay declared before s, which is bound to a part of it: members are initialised in the
    // order of their declaration.
    TestStation t;
    Station& s = t.station();
};

TEST_F(WipReportSchedule, TheSearchPassesOverReportedDeletedAndOneWordAppointments)
{
    // Records 1 to 4 are passed over in turn: reported with X, deleted with a lower-case d, an
    // appointment of a single word, another job. Record 5 is accepted in spite of its W, and its
    // leading blanks are dropped.
    writeList({reportScheduleLine(1234, QStringLiteral("JS"), QStringLiteral("19 WED 9-12"), QStringLiteral("X")),
               reportScheduleLine(1234, QStringLiteral("JS"), QStringLiteral("19 WED 1-4"), QStringLiteral("d")),
               reportScheduleLine(1234, QStringLiteral("JS"), QStringLiteral("SOMEDAY")),
               reportScheduleLine(999, QStringLiteral("AB"), QStringLiteral("19 WED 9-12")),
               reportScheduleLine(1234, QStringLiteral("AB"), QStringLiteral("  20 THU 8-10"), QStringLiteral("W")),
               reportScheduleLine(1234, QStringLiteral("J"), QStringLiteral("21 FRI 8-10"))});
    ReportState state = stateFor(1234);
    ASSERT_TRUE(FindNextScheduleEntryOfJob(s, state));
    EXPECT_EQ(state.SchdPos, 5);
    EXPECT_EQ(state.ActualTech, QStringLiteral("AB"));
    EXPECT_EQ(state.ActualDate, QStringLiteral("20 THU"));
    // The key is the tech filled to two characters, then the appointment and blanks. A one-letter
    // tech therefore keeps a blank, as in "J 21 FRI 8-10" below.
    EXPECT_EQ(state.SchdKey, QStringLiteral("AB20 THU 8-10     "));
    // The search goes on after SchdPos, so repeated calls with the same state walk through the
    // job's appointments.
    ASSERT_TRUE(FindNextScheduleEntryOfJob(s, state));
    EXPECT_EQ(state.SchdPos, 6);
    EXPECT_EQ(state.SchdKey, QStringLiteral("J 21 FRI 8-10     "));
    EXPECT_FALSE(FindNextScheduleEntryOfJob(s, state));
    // A search without a result leaves SchdPos one past the six records and empties the tech and
    // date, so nothing of the previous match remains there.
    EXPECT_EQ(state.SchdPos, 7);
    EXPECT_TRUE(state.ActualTech.isEmpty());
    EXPECT_TRUE(state.ActualDate.isEmpty());
}

TEST_F(WipReportSchedule, CheckOffMarksTheFirstListMatchByItsStatus)
{
    // The old status decides the new one: W becomes D, D stays as it is, and the other marks tried
    // here become X.
    const struct {
        QString before;
        QString after;
    } cases[] = {{QStringLiteral("W"), QStringLiteral("D")},
                 {QStringLiteral("D"), QStringLiteral("D")},
                 {QStringLiteral(" "), QStringLiteral("X")},
                 {schdmark::Dispatched, QStringLiteral("X")},
                 {schdmark::Arrived, QStringLiteral("X")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        // The appointment has moved since it was chosen: it is found by its content.
        writeList({reportScheduleLine(1234, QStringLiteral("AB"), QStringLiteral("19 WED 9-12")),
                   reportScheduleLine(1234, QStringLiteral("js"), QStringLiteral("19 wed 9-12"), c.before),
                   reportScheduleLine(1234, QStringLiteral("JS"), QStringLiteral("19 WED 9-12"))});
        ReportState state = stateFor(1234);
        // Records 2 and 3 both match the key, record 2 in lower case, so case does not count. The
        // first match gets the mark although SchdPos names record 3.
        state.SchdPos = 3;
        state.SchdKey = QStringLiteral("JS19 WED 9-12      ");
        const CheckOffOutcome outcome = CheckOffDispatch(s, state);
        EXPECT_TRUE(outcome.ran);
        EXPECT_EQ(outcome.listRecord, 2);
        const QList<SchdListEntry> lines = readScheduleFile(s.paths.SchdListPath);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0].Status, QStringLiteral(" "));
        EXPECT_EQ(lines[1].Status, c.after);
        EXPECT_EQ(lines[2].Status, QStringLiteral(" "));
    }
}

TEST_F(WipReportSchedule, NoChosenAppointmentOpensNothing)
{
    // SchdPos is left unset. The key alone does not start a check-off, and neither schedule file
    // is created on the way.
    ReportState state = stateFor(1234);
    state.SchdKey = QStringLiteral("JS19 WED 9-12      ");
    const CheckOffOutcome outcome = CheckOffDispatch(s, state);
    EXPECT_FALSE(outcome.ran);
    EXPECT_FALSE(QFileInfo::exists(s.paths.SchdListPath));
    EXPECT_FALSE(QFileInfo::exists(s.paths.SchdListArcPath));
}

// The archive out of reach as the check-off looks for it is never passed over as one
// that is not there: the clerk is asked, and after Yes, the server back, the archived
// appointment is marked; after No the check-off fails and the archive is as it was.
TEST_F(WipReportSchedule, TheCheckOffNeverPassesOverAnArchiveOutOfReach)
{
    s.catalogue.setMainWindowUp();
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::No ? "No" : "Yes");
        // Written anew in each turn, so that both answers start from an unmarked archive.
        writeArchive({reportScheduleLine(1234, QStringLiteral("JS"), QStringLiteral("19 WED 9-12"))});
        // The list holds the same tech and appointment under another job, so there is no match in
        // it and the check-off has to turn to the archive.
        writeList({reportScheduleLine(77, QStringLiteral("JS"), QStringLiteral("19 WED 9-12"))});
        ReportState state = stateFor(1234);
        state.SchdPos = 1;
        state.SchdKey = QStringLiteral("JS19 WED 9-12      ");
        t.dialogs.answer(answer, QStringLiteral("Auxilliary ScheduleList Files.  Do you wish to try again?"));
        bool failed = false;
        {
            OutageAtTheLook outage(t.netDataFolder(), s.paths.SchdListArcPath, t.dialogs);
            try {
                CheckOffDispatch(s, state);
            } catch (const FileError&) {
                failed = true;
            }
            // Guards the test itself: had the outage not happened, neither result below would say
            // anything about it.
            EXPECT_TRUE(outage.wentDown());
        }
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(failed, answer == Answer::No);
        const QList<SchdListEntry> archive = readScheduleFile(s.paths.SchdListArcPath);
        ASSERT_EQ(archive.size(), 1);
        EXPECT_EQ(archive[0].Status, answer == Answer::No ? QStringLiteral(" ") : QStringLiteral("X"));
    }
}

TEST_F(WipReportSchedule, TheArchiveIsMarkedInItsLast401RecordsOnly)
{
    for (const qint64 size : {qint64(1000), qint64(300)}) {
        SCOPED_TRACE(size);
        const SchdListEntry match = reportScheduleLine(1234, QStringLiteral("JS"), QStringLiteral("19 WED 9-12"));
        QList<SchdListEntry> archive;
        // With 1000 records the matches stand at 1, 599, 600 and 1000, on both sides of the
        // border. With 300 the two middle positions are negative and drop out, leaving 1 and 300.
        for (qint64 r = 1; r <= size; ++r)
            archive << (r == 1 || r == size - 401 || r == size - 400 || r == size
                            ? match
                            : reportScheduleLine(1234, QStringLiteral("AB"), QStringLiteral("19 WED 9-12")));
        writeArchive(archive);
        writeList({reportScheduleLine(77, QStringLiteral("JS"), QStringLiteral("19 WED 9-12"))});
        ReportState state = stateFor(1234);
        state.SchdPos = 1;
        state.SchdKey = QStringLiteral("JS19 WED 9-12      ");
        const CheckOffOutcome outcome = CheckOffDispatch(s, state);
        // The list has no match, yet the archive is still marked; 0 tells the caller that no list
        // record was touched.
        EXPECT_EQ(outcome.listRecord, 0);
        const QList<SchdListEntry> after = readScheduleFile(s.paths.SchdListArcPath);
        ASSERT_EQ(after.size(), size);
        QList<qint64> marked;
        for (qint64 r = 1; r <= size; ++r)
            if (after[r - 1].Status == QStringLiteral("X"))
                marked << r;
        // The range takes in both ends: 600 to 1000 is 401 records, so 599 stays unmarked. A
        // shorter archive is searched from record 1. Unlike in the list, more than one match is
        // marked.
        const QList<qint64> expected =
            size == 1000 ? QList<qint64>{600, 1000} : QList<qint64>{1, 300};
        EXPECT_EQ(marked, expected);
        EXPECT_EQ(RecentArchiveRange(size), (std::pair<qint64, qint64>(size == 1000 ? 600 : 1, size)));
    }
}

} // namespace
} // namespace wf
