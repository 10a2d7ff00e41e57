// The claim formatters over the examples of their rules, amounts with thousands
// separators read whole, and the visit times of the Transmit command's check.

#include "claims/claimformat.h"

#include "platform/clock.h"

#include <QDateTime>

#include <functional>

#include <gtest/gtest.h>

namespace wf {
namespace {

// Tables of inputs and expected texts pin down the claim formatters, joined by smaller checks of
// the note list, line building, AM/PM marks, visit times and line-break removal. The main table
// holds each call as a function, and one loop runs them, comparing the returned text and the
// number of notes left behind. Formatters that can report trouble add to a caller's note list, and
// the date formatter also takes a clock. A separate test reads the wording of those notes, which
// the table only counts.
struct FormatCase {
    const char* rule;
    std::function<QString(ClaimNotes&)> format;
    const char* expected;
    int notes;  // notes the call leaves
};

// The clock is built on the first call, set to 9:00 on 20 April 2026, and the same object is
// handed to each later caller, so the date cases do not depend on the day of the run.
ProgramClock& fixedClock()
{
    static ProgramClock clock = [] {
        ProgramClock c;
        c.setFixed(QDateTime(QDate(2026, 4, 20), QTime(9, 0)));
        return c;
    }();
    return clock;
}

TEST(ClaimFormat, EveryFormatterGivesItsFieldExactly)
{
    // Adapts a formatter that takes no note list to the table's signature. The list is ignored, so
    // these rows must expect 0 notes. The callable is captured by value because the returned
    // lambda outlives this call.
    const auto none = [](auto f) { return [f](ClaimNotes&) { return f(); }; };
    // Amounts become cents padded with zeros: 12.5 in width 7 is 1250, then 0001250. FrmtMny
    // counts a minus sign in the width and, when too long, keeps the right end without a note:
    // 123456789 cents in width 8 gives 23456789. NFrmt instead keeps the left end and leaves a
    // note: 1234567 in width 6 gives 123456. It also rounds downwards, so -2.5 becomes -3, padded
    // in front of the sign as 0-3. MkDlrStrng fills columns of 30, 15 and 2 characters. For
    // WarrantyType, a set flag outranks the amounts, and the second flag outranks the first.
    const FormatCase cases[] = {
        {"FrmtMny 12.50 w8", none([] { return FrmtMny("12.50", 8); }), "00001250", 0},
        {"FrmtMny 12.5 w7", none([] { return FrmtMny("12.5", 7); }), "0001250", 0},
        {"FrmtMny width 0 is 8", none([] { return FrmtMny("12.5", 0); }), "00001250", 0},
        {"FrmtMny empty", none([] { return FrmtMny("", 8); }), "00000000", 0},
        {"FrmtMny 0.00", none([] { return FrmtMny("0.00", 8); }), "00000000", 0},
        {"FrmtMny 1234.56 w7", none([] { return FrmtMny("1234.56", 7); }), "0123456", 0},
        {"FrmtMny -5", none([] { return FrmtMny("-5", 8); }), "-0000500", 0},
        {"FrmtMny separators read whole", none([] { return FrmtMny("1,250.00", 8); }), "00125000", 0},
        {"FrmtMny half away from zero", none([] { return FrmtMny("2.345", 8); }), "00000235", 0},
        {"FrmtMny negative half", none([] { return FrmtMny("-2.345", 8); }), "-0000235", 0},
        {"FrmtMny 100000 loses its top", none([] { return FrmtMny("1234567.89", 8); }), "23456789", 0},
        {"NFrmt 3 w3 d0", [](ClaimNotes& n) { return NFrmt("3", 3, 0, n); }, "003", 0},
        {"NFrmt abc", [](ClaimNotes& n) { return NFrmt("abc", 6, 2, n); }, "000000", 0},
        {"NFrmt empty", [](ClaimNotes& n) { return NFrmt("", 3, 0, n); }, "000", 0},
        {"NFrmt 45.50 d2", [](ClaimNotes& n) { return NFrmt("45.50", 6, 2, n); }, "004550", 0},
        {"NFrmt too wide", [](ClaimNotes& n) { return NFrmt("12345.67", 6, 2, n); }, "123456", 1},
        {"NFrmt 2.7 rounds down", [](ClaimNotes& n) { return NFrmt("2.7", 3, 0, n); }, "002", 0},
        {"NFrmt -2.5 rounds down", [](ClaimNotes& n) { return NFrmt("-2.5", 3, 0, n); }, "0-3", 0},
        {"NFrmt mileage 27.6", [](ClaimNotes& n) { return NFrmt("27.6", 3, 0, n); }, "027", 0},
        {"NFrmt separators read whole", [](ClaimNotes& n) { return NFrmt("1,250.00", 6, 2, n); }, "125000", 0},
        {"FrmtNmbr 2 w3", none([] { return FrmtNmbr("2", 3); }), "002", 0},
        {"FrmtNmbr 12.5 w3", none([] { return FrmtNmbr("12.5", 3); }), "2.5", 0},
        {"FrmtNmbr empty w2", none([] { return FrmtNmbr("", 2); }), "00", 0},
        {"FrmtNmbr 03 w2", none([] { return FrmtNmbr("03", 2); }), "03", 0},
        {"FrmtNmbr blanks inside", none([] { return FrmtNmbr(" 1 2\t", 3); }), "012", 0},
        {"CMnts 1:30", none([] { return CMnts("1:30"); }), "90", 0},
        {"CMnts 01:30", none([] { return CMnts("01:30"); }), "90", 0},
        {"CMnts 0130", none([] { return CMnts("0130"); }), "90", 0},
        {"CMnts 12:05", none([] { return CMnts("12:05"); }), "725", 0},
        {"CMnts empty", none([] { return CMnts(""); }), "0", 0},
        {"MfrEiaNmbr Whirlpool", none([] { return MfrEiaNmbr("Whirlpool"); }), "I550", 0},
        {"MfrEiaNmbr frigidaire", none([] { return MfrEiaNmbr("frigidaire"); }), "I401", 0},
        {"MfrEiaNmbr Maytag", none([] { return MfrEiaNmbr("Maytag"); }), "Mayt", 0},
        {"MfrEiaNmbr GE", none([] { return MfrEiaNmbr("GE"); }), "GE", 0},
        {"MkDlrStrng", none([] { return MkDlrStrng("Corner Appliances, Hilltown, OH"); }),
         "Corner Appliances             Hilltown       OH", 0},
        {"MkDlrStrng cut", none([] { return MkDlrStrng("A Dealer Whose Name Runs Far Too Long,Springfield Heights,Ohio"); }),
         "A Dealer Whose Name Runs Far TSpringfield HeiOh", 0},
        {"DtFrmt 04/19/00", [](ClaimNotes& n) { return DtFrmt("04/19/00", fixedClock(), n); }, "041900", 0},
        {"DtFrmt 4/9/2026", [](ClaimNotes& n) { return DtFrmt("4/9/2026", fixedClock(), n); }, "040926", 0},
        {"DtFrmt empty", [](ClaimNotes& n) { return DtFrmt("", fixedClock(), n); }, "000000", 1},
        {"DtFrmt not a date", [](ClaimNotes& n) { return DtFrmt("13/40/26", fixedClock(), n); }, "000000", 1},
        {"WarrantyType labour only", none([] { return WarrantyType(false, false, "0.00", "45.00"); }), "01", 0},
        {"WarrantyType parts only", none([] { return WarrantyType(false, false, "1,250.00", "0.00"); }), "02", 0},
        {"WarrantyType both", none([] { return WarrantyType(false, false, "12.00", "45.00"); }), "03", 0},
        {"WarrantyType neither", none([] { return WarrantyType(false, false, "", ""); }), "03", 0},
        {"WarrantyType check 2", none([] { return WarrantyType(true, false, "0", "45"); }), "04", 0},
        {"WarrantyType check 3", none([] { return WarrantyType(true, true, "0", "45"); }), "05", 0},
    };
    for (const FormatCase& c : cases) {
        // A fresh list for each row keeps one row's notes out of the next row's count.
        ClaimNotes notes;
        EXPECT_EQ(c.format(notes), QString::fromLatin1(c.expected)) << c.rule;
        // Read only after the formatter has run above, since that call is what fills the list.
        EXPECT_EQ(int(notes.size()), c.notes) << c.rule;
    }
}

// Both calls share one list, so this also fixes that notes are appended in call order. The
// returned texts are dropped here because the table already checks them.
TEST(ClaimFormat, NotesCarryTheirMessages)
{
    ClaimNotes notes;
    NFrmt("12345.67", 6, 2, notes);
    DtFrmt("", fixedClock(), notes);
    // Stops the test on a wrong count, as the indexing below would otherwise read past the end.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].text, QStringLiteral("Could not fit a value into the maximum allowed space."));
    EXPECT_EQ(notes[0].icon, Icon::Exclamation);
    EXPECT_EQ(notes[1].text, QStringLiteral("Unable to convert some date text to the proper format"));
}

// With true the old content is discarded, with false the text is appended: "old" becomes AB, then
// ABCD.
TEST(ClaimFormat, MakeStringStartsOrExtendsTheLine)
{
    QString line = QStringLiteral("old");
    MakeString(line, QStringLiteral("AB"), true);
    MakeString(line, QStringLiteral("CD"), false);
    EXPECT_EQ(line, QStringLiteral("ABCD"));
}

TEST(ClaimFormat, AmPmMarksOfTimePairs)
{
    // A later end on the dial does not settle the marks: 7:00 to 9:00 gives A and A, but 7:30 to
    // 7:45 gives A and P.
    const struct {
        const char *start, *end, *startMark, *endMark;
    } pairs[] = {
        {"8:30", "5:00", "A", "P"}, {"1:00", "3:00", "P", "P"}, {"7:30", "7:45", "A", "P"},
        {"9:00", "8:30", "A", "P"}, {"8:30", "4:15", "A", "P"}, {"11:00", "12:30", "A", "P"},
        {"6:45", "9:00", "P", "P"}, {"7:00", "9:00", "A", "A"},
        // Not clock times: the marks stay as they were.
        {"8", "9", "x", "y"},       {"8:30", "", "x", "y"},
    };
    for (const auto& p : pairs) {
        // Starting values that are neither A nor P, and differ from each other, show whether a
        // mark was left untouched. They are set anew for each pair.
        QString startMark = QStringLiteral("x"), endMark = QStringLiteral("y");
        GetAmPmForTimePair(p.start, p.end, startMark, endMark);
        EXPECT_EQ(startMark, QString::fromLatin1(p.startMark)) << p.start << " " << p.end;
        EXPECT_EQ(endMark, QString::fromLatin1(p.endMark)) << p.start << " " << p.end;
    }
}

TEST(ClaimFormat, WorkTimeCheck)
{
    // A blank start passes whatever the end holds, while a filled start needs a readable end. Hour
    // 0 and minute 75 are refused, 23:59 is accepted, and the end may be earlier on the clock than
    // the start.
    const struct {
        const char *start, *end;
        bool valid;
    } visits[] = {
        {"8:30", "5", true},     {"", "anything", true}, {"   ", "5pm", true}, {"8:30", "5pm", false},
        {"8:75", "9:00", false}, {"8", "9", true},       {"8:30", "", false}, {"0:30", "9:00", false},
        {"8-9", "10:00", false}, {"23:59", "1:00", true},
    };
    for (const auto& v : visits)
        EXPECT_EQ(VisitTimesAreValid(v.start, v.end), v.valid) << v.start << " " << v.end;

    // A bare hour counts as a full hour here, so "8" reads as 8:00, whereas the AM/PM marking
    // leaves its marks alone for the same text.
    const std::optional<VisitClock> bare = ReadVisitTime(QStringLiteral("8"));
    // The optional must hold a value before it is dereferenced, so a failed read ends the test
    // here.
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->hour, 8);
    EXPECT_EQ(bare->minute, 0);
    // Blanks around the time are ignored.
    const std::optional<VisitClock> clock = ReadVisitTime(QStringLiteral(" 4:15 "));
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->hour, 4);
    EXPECT_EQ(clock->minute, 15);
}

TEST(ClaimFormat, LineBreaksAndTabsBecomeBlanks)
{
    // A carriage return followed by a line feed yields one blank, not two; either one alone, or a
    // tab, also yields one.
    EXPECT_EQ(OneLineText(QStringLiteral("a\r\nb\nc\rd\te")), QStringLiteral("a b c d e"));
}

} // namespace
} // namespace wf
