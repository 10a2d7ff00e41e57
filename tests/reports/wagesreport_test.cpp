// The employee wages report: TallyTimeLog over small logs (the lines of a day, the
// overtime, the three bases, every message naming its entry, an In left open), the
// deductions, and the report through the reports window's keys on the monitor (the
// last seven lines of a long report) and on paper (headings centred, every line, the
// deductions of the sample installation).

#include "reports/wagesreport.h"

#include "core/station.h"
#include "files/timelog.h"
#include "reports/reportprinting.h"
#include "reports/reportswindowopen.h"
#include "shell/printer_answers.h"
#include "support/recording_canvas.h"
#include "support/test_station.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace wf {
namespace {

using test::DrawnItem;
using test::PrinterAnswers;
using test::RecordedDocument;
using test::RecordingCanvas;
using test::TestStation;

// The entry goes through TimeLogLine, so the logs have the program's own line format. The stamp is
// not looked at here, which lets a case pass '13/45/26 12:00' or 'Unknown' and still get a
// well-formed line around it.
QByteArray line(const char* stamp, const char* word)
{
    return TimeLogLine(QString::fromLatin1(stamp), QString::fromLatin1(word));
}

// A day's two intervals, 08:00 to 12:00 and 13:00 to the time given.
QByteArray day(const QString& date, const char* until)
{
    // In and Out alternate in time order, so the day is closed. The morning is fixed at 4 hours
    // and the afternoon starts at 13:00: "17:00" gives 8.00 hours, "17:30" gives 8.50 and "18:00"
    // gives 9.00.
    return TimeLogLine(date + " 08:00", "In") + TimeLogLine(date + " 12:00", "Out") +
           TimeLogLine(date + " 13:00", "In") + TimeLogLine(date + " " + until, "Out");
}

// The counts of blanks right-align the amounts: "8.50 hours total" stands behind 51 blanks,
// "18.00" behind 50 and "112.00" behind 49.
QString pad(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Calls TallyTimeLog directly, without a window: log() writes the file at path, tally() reads it
// back. s is a reference into ts, so ts has to stay declared before it.
class WagesTally : public ::testing::Test {
protected:
    TestStation ts;
    Station& s = ts.station();
    QString path;

    WagesTally()
    {
        ts.clock.setFixed(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
        path = s.folders.NetDataFolder + "TimeLog.AL";
    }
    // WriteOnly truncates, so a second call replaces the log instead of adding to it. The file
    // closes when f goes out of scope, before tally() opens it. A failed ASSERT here leaves this
    // helper, not the calling test.
    void log(const QByteArray& bytes) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The defaults cover 12/01/26 to 12/20/26 at $10.00 an hour, so a test names just what it
    // changes. Answers to messages have to be queued in ts.dialogs before the call.
    WageTally tally(const char* basis = "Hourly", double rate = 10, QDate start = QDate(2026, 12, 1),
                    QDate end = QDate(2026, 12, 20))
    {
        return TallyTimeLog(ts.clock, ts.dialogs, path, QString::fromLatin1(basis), rate, start, end);
    }
};

TEST_F(WagesTally, OneDayOfTwoIntervalsWithHalfAnHourOfOvertime)
{
    log(day("12/14/26", "17:30"));
    const WageTally t = tally();
    // 4.00 + 4.50 = 8.50 hours, of which 0.50 lies above 8 for the day. Overtime counts one and a
    // half times, so 0.25 is added: 8.75 payable hours at $10.00 make $87.50.
    const QStringList expected = {
        "12/14/26  08:00 to 12:00 -- 4.00 hours",
        "          13:00 to 17:30 -- 4.50 hours       8.50 hours for the day",
        pad(10) + QString(57, '='),
        pad(51) + "8.50 hours total",
        pad(51) + "0.50 in overtime",
        pad(17) + "making effective payable hours of 8.75",
        pad(46) + "at $10.00 per hour",
        "",
        "          Gross Earnings:    " + pad(32) + "$87.50",
    };
    EXPECT_EQ(t.lines, expected);
    EXPECT_DOUBLE_EQ(t.grossEarnings, 87.5);
    EXPECT_FALSE(t.endShortened);
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);
}

TEST_F(WagesTally, OvertimeIsPerDayAndTheSalariedArePaidByTheirBasis)
{
    struct Case {
        const char* what;
        QByteArray log;
        const char* basis;
        double rate;
        QStringList has;  // lines the report holds
        double gross;
    };
    // 9 hours a day give 1 hour of overtime each, 2.00 in all, although 18.00 hours would be far
    // from a full week. Gross is (18 + 2 x 0.5) x 10 = 190.
    const QByteArray nineHours = day("12/14/26", "18:00") + day("12/15/26", "18:00");
    // Five days of 8 hours: 40.00.
    QByteArray week;
    for (int d = 14; d <= 18; ++d)
        week += day(QStringLiteral("12/%1/26").arg(d), "17:00");
    // The weekly salary counts once, $500.00, although the range is twenty days long; over 40.00
    // hours that is $12.50 an hour. A semi-monthly rate is given per month and half of it is
    // earned, 3000 / 2 = 1500. The basis "weekly" is in small letters here and "Weekly" further
    // down: both have to be understood.
    const Case cases[] = {
        {"two days of nine hours", nineHours, "Hourly", 10,
         {pad(10) + QString(57, '-'), pad(50) + "18.00 hours total", pad(51) + "2.00 in overtime"}, 190},
        {"weekly", week, "weekly", 500,
         {"At the current salary of & $500.00/week, period earnings are $500.00",
          "This brings your average earnings per hour, for the period, to $12.50"},
         500},
        {"semi-monthly", week, "Semi-Monthly", 3000,
         {"At the current salary of & $3,000.00/month, period earnings are $1,500.00",
          "          Gross Earnings:    " + pad(29) + "$1,500.00"},
         1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log(c.log);
        const WageTally t = tally(c.basis, c.rate);
        // contains() on a string list compares whole lines, so the padding is checked along with
        // the words.
        for (const QString& l : c.has)
            EXPECT_TRUE(t.lines.contains(l)) << l.toStdString() << "\n" << t.lines.join('\n').toStdString();
        EXPECT_NEAR(t.grossEarnings, c.gross, 1e-9);
    }
}

TEST_F(WagesTally, EveryFaultOfTheLogAbandonsTheReportNamingItsEntry)
{
    struct Case {
        const char* what;
        QByteArray log;
        QStringList told;  // parts of the one message shown
    };
    // The first case spells out its second line by hand to lose the quote after the stamp; the
    // message counts lines from 1. The night shift alternates In and Out properly and is still
    // refused, because an interval has to close on the date it opened. The November entries of the
    // last case are sound but lie before 12/01/26, which leaves nothing to tally.
    const Case cases[] = {
        {"a missing quote", line("12/14/26 08:00", "In") + "\"12/14/26 12:00,\"Out\"\r\n",
         {"Encountered a non-valid time entry", "TimeLog.AL, line 2:"}},
        {"a bad date", line("12/14/26 08:00", "In") + line("13/45/26 12:00", "Out"),
         {"           '13/45/26 12:00'", "Please go to the file at '"}},
        {"Unknown inside the range", line("12/14/26 08:00", "In") + line("Unknown", "Out"),
         {"'Unknown'"}},
        {"two Ins in a row", line("12/14/26 08:00", "In") + line("12/14/26 09:00", "In"),
         {"This 'In' entry: '12/14/26 08:00 In'", "followed by an 'Out' entry.",
          "Instead, it's followed by:  '12/14/26 09:00 In'", "and correct this sequence"}},
        {"an Out first", line("12/14/26 08:00", "Out"),
         {"The first entry, within the requested date range, should be an 'In'", "'12/14/26 08:00 Out"}},
        {"two Outs in a row", day("12/14/26", "17:00") + line("12/14/26 18:00", "Out"),
         {"This 'Out' entry: '12/14/26 17:00 Out'", "followed by:  '12/14/26 18:00 Out'"}},
        {"an Out the next day", line("12/14/26 20:00", "In") + line("12/15/26 02:00", "Out"),
         {"should have been followed by an 'Out' entry of the same date.", "'12/15/26 02:00 Out'",
          "through-the-night"}},
        {"nothing in the range", line("11/02/26 08:00", "In") + line("11/02/26 12:00", "Out"),
         {"There are no work times posted", "within the given date range."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log(c.log);
        // Emptying the transcript lets the case demand exactly one message: the first fault ends
        // the tally, and no line of the days before it is returned.
        ts.dialogs.clear();
        ts.dialogs.answer(Answer::Ok, c.told.first());
        const WageTally t = tally();
        EXPECT_TRUE(t.lines.isEmpty());
        ASSERT_EQ(ts.dialogs.transcript().size(), 1);
        for (const QString& part : c.told)
            EXPECT_TRUE(ts.dialogs.lastText().contains(part)) << ts.dialogs.lastText().toStdString();
    }

    // No file: the OOPS message.
    QFile::remove(path);
    ts.dialogs.answer(Answer::Ok, "Unable to find the '" + path + "' file");
    EXPECT_TRUE(tally().lines.isEmpty());
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("------OOPS------"));
}

TEST_F(WagesTally, EntriesBeforeTheStartAreSkippedAndAnOpenInEndsTheRangeAtTheLastClosedDay)
{
    // An "Unknown" and a line in November before the range; an In left open on the 16th.
    log(line("Unknown", "In") + line("11/30/26 17:00", "Out") + day("12/14/26", "17:00") +
        day("12/15/26", "18:00") + line("12/16/26 08:00", "In") + line("12/16/26 12:00", "Out") +
        line("12/16/26 13:00", "In"));
    ts.dialogs.answer(Answer::Ok, "This 'In' entry, '12/16/26 13:00', is not yet followed by an 'Out' entry.");
    // The 16th has a closed morning of 4 hours, yet it is left out together with the open
    // afternoon: a day counts as a whole or not at all. The leading "Unknown", a fault inside the
    // range, is passed over here because it comes before the range.
    WageTally t = tally();
    EXPECT_TRUE(t.endShortened);
    // The 16th's In closed the 15th: the report covers the 14th and the 15th, with no
    // separator after the 15th and nothing of the 16th.
    EXPECT_EQ(t.lastClosedDay, QDate(2026, 12, 15));
    // Fatal, because the checks below read the lines up to index 7 and would run past the end of a
    // shorter list.
    ASSERT_GE(t.lines.size(), 8);
    EXPECT_TRUE(t.lines[1].endsWith("8.00 hours for the day"));
    EXPECT_EQ(t.lines[2], pad(10) + QString(57, '-'));
    EXPECT_TRUE(t.lines[4].endsWith("9.00 hours for the day"));
    EXPECT_EQ(t.lines[5], pad(10) + QString(57, '='));
    EXPECT_EQ(t.lines[6], pad(50) + "17.00 hours total");
    EXPECT_EQ(t.lines[7], pad(51) + "1.00 in overtime");
    EXPECT_FALSE(t.lines.join('\n').contains("12/16/26"));
    // 17.00 hours with 1.00 of overtime make 17.50 payable hours, at $10.00 each $175.00.
    EXPECT_NEAR(t.grossEarnings, 175, 1e-9);

    // An In open on the first day: no day closed, no report.
    log(line("12/14/26 08:00", "In"));
    ts.dialogs.answer(Answer::Ok, "is not yet followed by an 'Out' entry.");
    t = tally();
    // endShortened is set in this case as well; the null lastClosedDay is what tells that no
    // shorter range is left to report on.
    EXPECT_TRUE(t.endShortened);
    EXPECT_TRUE(t.lastClosedDay.isNull());
    EXPECT_TRUE(t.lines.isEmpty());

    // A salaried person's average over no hours is N/A.
    log(line("12/14/26 08:00", "In") + line("12/14/26 08:00", "Out"));
    // An In and an Out at the same minute are a proper pair worth 0 hours, so the salary of 500
    // has nothing to be divided by.
    t = tally("Weekly", 500);
    EXPECT_TRUE(t.lines.contains("This brings your average earnings per hour, for the period, to N/A"));
}

TEST(WagesLayout, DeductionsHeadingsAndTheMonitorRule)
{
    // On 1000 the rates can be read off: 15 % federal, 6.2 % social security, 1.45 % medicare and
    // 0.9 % disability. The state's tax is 2 % of what exceeds 160, so 840 x 0.02 = 16.80.
    // Together 252.30 is taken off.
    const QStringList deductions = WageDeductionLines(1000);
    const QStringList expected = {
        "          Federal Income Tax:" + pad(31) + "$150.00",
        "          Social Security:" + pad(35) + "$62.00",
        "          Medicare:" + pad(42) + "$14.50",
        "          State Income Tax:" + pad(34) + "$16.80",
        "          State Disability:" + pad(35) + "$9.00",
        pad(10) + QString(57, '-'),
        "          NET EARNINGS:" + pad(37) + "$747.70",
    };
    EXPECT_EQ(deductions, expected);
    // Below 160 the state's tax is nothing, not a negative amount raising the net.
    const QStringList small = WageDeductionLines(100);
    // Without the floor 2 % of 100 - 160 would be -1.20 and the net 77.65. With it the net is 100
    // - 15.00 - 6.20 - 1.45 - 0.90 = 76.45.
    EXPECT_TRUE(small[3].endsWith(" $0.00"));
    EXPECT_TRUE(small[6].endsWith(" $76.45"));

    struct Heading {
        int length;
        int column;
    };
    // The columns agree with (70 - length) / 2, halves rounded to the even number: 23.5 becomes
    // 24, but 14.5 becomes 14 and 22.5 becomes 22.
    for (const Heading h : {Heading{23, 24}, Heading{41, 14}, Heading{20, 25}, Heading{25, 22}})
        EXPECT_EQ(WageHeadingColumn(QString(h.length, 'x')), h.column) << h.length;

    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QString::number(i);
    // 40 lines are cut to the last seven, 34 to 40; 39 lines are still shown whole.
    EXPECT_EQ(WageMonitorLines(lines), lines.mid(33));
    EXPECT_EQ(WageMonitorLines(lines.mid(1)), lines.mid(1));
}

// The report through the reports window: F11, W, M or P, the dates, the initials, Enter.
class WagesWindow : public ::testing::Test {
protected:
    TestStation ts;
    Station& s = ts.station();
    test::ReportsWindowOpen opened;
    // Collects what the window draws during a test and is not emptied between two reports, so a
    // test with a second report notes the number of texts before it and reads on from there.
    RecordingCanvas echo{std::make_shared<test::RecordedDocument>(), frmReports::SurfaceWidth, 30000};

    WagesWindow()
    {
        ts.clock.setFixed(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
        s.stations.StationCount = 1;
        s.stations.StationNames[1] = "Ann Lee";
        s.stations.StationInitialsList[1] = "AL";
        s.techs.TechCount = 1;
        s.techs.TechNames[1] = "Jim Stone";
        s.techs.TechInitials[1] = "JS";
        // Of the two people set up above, just Jim Stone gets a rate, hourly at 10. AL stays known
        // to the station but without a basis.
        QFile rates(s.paths.ErngsRtPath);
        EXPECT_TRUE(rates.open(QIODevice::WriteOnly));
        rates.write("Jim Stone, Hourly, 10, , , , , , \r\n");
    }
    // The window is given initials and not a path: the log it reads for JS is the one with those
    // initials as its extension.
    void log(const QByteArray& bytes) const
    {
        QFile f(s.folders.NetDataFolder + "timelog.js");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A key meant for the form goes to the focused control inside it, as it would from a keyboard.
    // The events are run afterwards so that the key has taken effect before the next step.
    static void key(QWidget* target, Qt::Key k)
    {
        QWidget* focus = QApplication::focusWidget();
        if (qobject_cast<frmReports*>(target) && focus && target->isAncestorOf(focus))
            target = focus;
        QTest::keyClick(target, k);
        QApplication::processEvents();
    }
    // Selecting first makes the typed text replace what the box holds instead of being inserted
    // into it.
    static void type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
        QApplication::processEvents();
    }
    // Messages the report will raise need their answers queued before this call, since the final
    // Enter runs the report to its end. Null means the window did not open, so callers assert on
    // the result.
    frmReports* produce(const QString& initials, Qt::Key destination)
    {
        frmReports* w = opened.pressF11(ts);
        if (!w)
            return nullptr;
        w->Form_Activate();
        // Set ahead of the first key, so that whatever this report draws also reaches echo.
        w->surfaceEcho = &echo;
        EXPECT_TRUE(w->optWages->isEnabled());
        key(w, Qt::Key_W);
        key(w, destination);
        EXPECT_TRUE(w->optWages->isChecked());
        type(w->txtStrtDt, "12/01/26");
        type(w->txtEndDt, "12/20/26");
        type(w->txtCmTch, initials);
        EXPECT_FALSE(w->cmdExecute->isHidden());
        key(w->txtCmTch, Qt::Key_Return);
        return w;
    }
    // The texts drawn on the window surface, from the n-th on.
    QStringList drawn(qsizetype from = 0) const
    {
        QStringList texts;
        for (const DrawnItem& item : echo.document().texts())
            texts << item.text;
        return texts.mid(from);
    }
};

TEST_F(WagesWindow, TheMonitorShowsAShortReportWholeAndALongOneByItsTotals)
{
    log(day("12/14/26", "17:30"));
    // Small letters do for the initials: "js" finds the same rate and log as "JS".
    ASSERT_NE(produce("js", Qt::Key_M), nullptr);
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);
    const QStringList shown = drawn();
    EXPECT_TRUE(shown.contains("12/14/26  08:00 to 12:00 -- 4.00 hours"));
    EXPECT_TRUE(shown.contains("          Gross Earnings:    " + pad(32) + "$87.50"));
    EXPECT_FALSE(shown.join('\n').contains("Work Report for")) << "no title on the monitor";

    // Fourteen days: 41 lines and the totals; the monitor shows only the last seven.
    QByteArray days;
    for (int d = 1; d <= 14; ++d)
        days += day(QStringLiteral("12/%1/26").arg(d, 2, 10, QChar('0')), "17:00");
    log(days);
    const qsizetype before = shown.size();
    ASSERT_NE(produce("JS", Qt::Key_M), nullptr);
    const QStringList totals = drawn(before);
    // The seven are the whole closing block, from the line of equals signs to Gross Earnings,
    // which is why no day's line is among them. 14 days of 8 hours make the 112.00.
    EXPECT_EQ(totals.size(), 7) << "the last seven lines";
    EXPECT_FALSE(totals.join('\n').contains("hours for the day"));
    EXPECT_TRUE(totals.contains(pad(10) + QString(57, '=')));
    EXPECT_TRUE(totals.contains(pad(49) + "112.00 hours total"));
}

TEST_F(WagesWindow, PaperGetsTheCentredHeadingsEveryLineAndTheSampleDeductions)
{
    QByteArray days;
    for (int d = 1; d <= 14; ++d)
        days += day(QStringLiteral("12/%1/26").arg(d, 2, 10, QChar('0')), "17:00");
    log(days);
    // This map set is what makes the report add the deductions; the second half of the test
    // changes it to see them go.
    s.MapSetCode = "PINWARREN";
    // One answer for each of the three paper reports below: two are printed, the third is
    // cancelled. pending() falling to 2 and at last to 0 shows that each report used one.
    PrinterAnswers printer({PrinterAnswers::Okay, PrinterAnswers::Okay, PrinterAnswers::Cancel});
    ASSERT_NE(produce("JS", Qt::Key_P), nullptr);
    EXPECT_EQ(printer.pending(), 2);
    ASSERT_EQ(ts.printing.documents().size(), 1);
    const RecordedDocument& doc = *ts.printing.documents()[0];
    EXPECT_TRUE(doc.ended);
    // Turns a drawn position back into a heading column. Column 22 is drawn 23 column widths from
    // the left, hence the minus one; lround takes up fractions from the conversion.
    const auto columnOf = [](const DrawnItem* item) { return int(std::lround(item->x / ReportColumnTwips)) - 1; };
    const DrawnItem* title = doc.findText("Work Report for Jim Stone");
    const DrawnItem* period = doc.findText("Covering period from 12/01/26 to 12/20/26");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(columnOf(title), 22);
    EXPECT_EQ(columnOf(period), 14);
    // Paper is not cut to the last seven lines, so the line closing each of the 14 days has to be
    // found.
    int dayLines = 0;
    for (const DrawnItem& item : doc.texts())
        dayLines += item.text.endsWith("hours for the day") ? 1 : 0;
    EXPECT_EQ(dayLines, 14);
    // Gross is 112 x 10 = 1120.00. Off go 168.00, 69.44, 16.24, 19.20 for the state (2 % of 960)
    // and 10.08, which leaves 837.04.
    EXPECT_NE(doc.findText("          NET EARNINGS:" + pad(37) + "$837.04"), nullptr);
    // The deductions follow the last report line at once, a line apart as their own lines are.
    const auto lineWith = [&doc](const char* words) -> const DrawnItem* {
        // Looped by reference, because the address of the item is returned; a copy would be gone
        // by then.
        for (const DrawnItem& item : doc.items)
            if (item.kind == DrawnItem::Text && item.text.contains(QLatin1String(words)))
                return &item;
        return nullptr;
    };
    const DrawnItem* gross = lineWith("Gross Earnings:");
    const DrawnItem* federal = lineWith("Federal Income Tax:");
    const DrawnItem* social = lineWith("Social Security:");
    ASSERT_TRUE(gross && federal && social);
    // Heights can be compared just within one page, so the page is checked before the distances.
    EXPECT_EQ(gross->page, federal->page);
    EXPECT_GT(social->y, federal->y);
    EXPECT_DOUBLE_EQ(federal->y - gross->y, social->y - federal->y);

    // Elsewhere than the sample installation no deductions follow; a cancelled printer
    // prints nothing.
    s.MapSetCode = "TEST";
    ASSERT_NE(produce("JS", Qt::Key_P), nullptr);
    ASSERT_EQ(ts.printing.documents().size(), 2);
    EXPECT_EQ(ts.printing.documents()[1]->findText("          NET EARNINGS:" + pad(37) + "$837.04"), nullptr);
    EXPECT_NE(ts.printing.documents()[1]->findText("Work Report for Jim Stone"), nullptr);
    ASSERT_NE(produce("JS", Qt::Key_P), nullptr);
    EXPECT_EQ(printer.pending(), 0);
    EXPECT_EQ(ts.printing.documents().size(), 2);
}

TEST_F(WagesWindow, AnOpenInPutsTheLastClosedDayIntoTheEndBoxAndKeepsTheInitials)
{
    // The 14th is closed with 8.50 hours, while the 15th has an open afternoon. The end of the
    // range therefore moves from 12/20/26 back to 12/14/26, and the report is still drawn, for the
    // shorter range.
    log(day("12/14/26", "17:30") + line("12/15/26 08:00", "In") + line("12/15/26 12:00", "Out") +
        line("12/15/26 13:00", "In"));
    ts.dialogs.answer(Answer::Ok, "This 'In' entry, '12/15/26 13:00', is not yet followed by an 'Out' entry.");
    frmReports* w = produce("JS", Qt::Key_M);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(w->txtEndDt->text(), QStringLiteral("12/14/26"));
    EXPECT_EQ(w->txtCmTch->text(), QStringLiteral("JS"));
    EXPECT_TRUE(drawn().contains("          13:00 to 17:30 -- 4.50 hours       8.50 hours for the day"));
    EXPECT_FALSE(drawn().join('\n').contains("12/15/26"));
}

TEST_F(WagesWindow, InitialsWithoutABasisAreToldWithTheirTitle)
{
    ts.dialogs.answer(Answer::Ok, NoWageBasisMessage());
    // No log is written for AL, so the missing basis has to be the last thing told, ahead of any
    // complaint about a file.
    ASSERT_NE(produce("AL", Qt::Key_M), nullptr);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("- AL -"));
    EXPECT_TRUE(drawn().isEmpty());
}

} // namespace
} // namespace wf
