// The second and third processors' one-line claims built from a filled form's boxes:
// each line against one assembled here field by field from the record tables, the
// field widths against the tables' positions, and the changes of single boxes (codes,
// name and city splits, parts rows, free texts, times, amounts, dates) one row each.

#include "claims/claimwriter2.h"
#include "claims/claimwriter3.h"

#include "claimlines_fixture.h"

#include "files/claimrecords.h"
#include "platform/clock.h"
#include "platform/cp1252.h"

#include <QDateTime>

#include <functional>
#include <span>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::FilledLineClaimForm;

ProgramClock lineClaimClock()
{
    ProgramClock c;
    c.setFixed(QDateTime(QDate(2026, 4, 20), QTime(9, 0)));
    return c;
}

const ProgramClock LineClock = lineClaimClock();

// The characters at a field's positions, counted from 1 as the tables count them.
QString charsAt(const QString& line, int first, int width)
{
    return line.mid(first - 1, width);
}

// The start of every field from the widths, and the end of the last.
std::vector<int> startsOf(std::span<const int> widths, int first)
{
    std::vector<int> starts{first};
    for (int w : widths)
        starts.push_back(starts.back() + w);
    return starts;
}

QString onlyLine(const ClaimWriting& claim)
{
    EXPECT_EQ(claim.lines.size(), 1);
    EXPECT_TRUE(claim.notes.empty());
    return claim.lines.value(0);
}

TEST(ClaimLineLayout, FieldWidthsGiveTheTablesPositions)
{
    // Each field's first position as the tables give it, then one past the last.
    const std::vector<int> serviceBench = {1,    5,    21,   41,   49,   65,   85,   109,  129,  149,  169,  209, 249,
                                           273,  275,  285,  287,  303,  335,  345,  377,  409,  411,  2071, 2073,
                                           2153, 2157, 2167, 2177, 2257, 2259, 2263, 2265, 2273, 2281, 2285, 2293,
                                           2301, 2309, 2317, 2325, 2333, 2341, 2349, 2357, 2365, 2377, 2385, 2397};
    EXPECT_EQ(startsOf(servicebenchclaim::FieldWidths, 1), serviceBench);
    EXPECT_EQ(startsOf(servicebenchclaim::SlotWidths, 1), (std::vector<int>{1, 21, 24, 32, 48, 64, 84}));

    const std::vector<int> keyPrestige = {
        1,   31,  43,  55,  63,  75,  78,  98,  113, 133, 148, 178, 198, 200, 209, 219, 239, 259,
        284, 291, 292, 322, 334, 364, 384, 386, 395, 402, 409, 416, 420, 424, 428, 432, 582, 586,
        590, 594, 598, 848, 858, 868, 878, 888, 898, 908, 910, 917, 924, 931, 938, 945, 952, 959,
        966, 973, 976, 996, 1011, 1015, 1019, 1020, 1023, 1033, 1039, 1051, 1063, 1065, 1066, 1106, 1114, 1116};
    EXPECT_EQ(startsOf(keyprestigeclaim::FieldWidths, 1), keyPrestige);
    EXPECT_EQ(startsOf(keyprestigeclaim::SlotWidths, 0), (std::vector<int>{0, 20, 23, 30, 40, 55, 56, 60, 64, 76, 86}));
}

TEST(ServiceBenchClaim, FilledFormGivesTheLineOfTheTable)
{
    const QString line = onlyLine(WriteServiceBenchClaim(FilledLineClaimForm(), LineClock));
    EXPECT_EQ(line, test::FilledServiceBenchLine());
    EXPECT_EQ(line.size(), 2396);
}

TEST(KeyPrestigeClaim, FilledFormGivesTheLineOfTheTable)
{
    const QString line = onlyLine(WriteKeyPrestigeClaim(FilledLineClaimForm(), LineClock));
    EXPECT_EQ(line, test::FilledKeyPrestigeLine());
    EXPECT_EQ(line.size(), 3351);
}

// A change of the filled form and what it gives at positions of the line.
struct LineChange {
    const char* what;
    std::function<void(ClaimFormBoxes&)> change;
    std::vector<std::pair<int, QString>> expected; // first position, the characters there
};

void checkChanges(std::span<const LineChange> rows, ClaimWriting (*write)(ClaimFormBoxes, const ProgramClock&),
                  int length)
{
    for (const LineChange& row : rows) {
        SCOPED_TRACE(row.what);
        ClaimFormBoxes boxes = FilledLineClaimForm();
        row.change(boxes);
        const QString line = onlyLine(write(boxes, LineClock));
        ASSERT_EQ(line.size(), length);
        for (const auto& [first, text] : row.expected)
            EXPECT_EQ(charsAt(line, first, int(text.size())), text) << "at " << first;
    }
}

QString padded(const char* text, int width)
{
    return PadToLength(QString::fromUtf8(text), width);
}

const auto setPlain = [](int i, const char* text) {
    return [i, text](ClaimFormBoxes& b) { b.plain[i] = QString::fromUtf8(text); };
};
const auto clearRowsFrom = [](int first) {
    return [first](ClaimFormBoxes& b) {
        for (int r = first; r < 7; ++r)
            for (int c = 0; c < 7; ++c)
                b.parts[7 * c + r].clear();
    };
};

TEST(ServiceBenchClaim, SingleBoxChanges)
{
    const QString emptySlot = test::ServiceBenchSlots(0).left(83);
    const LineChange rows[] = {
        {"make GE", setPlain(1, "GE"), {{1, padded("GE", 4)}, {85, padded("GE", 24)}}},
        {"lower-case frigidaire", setPlain(1, "frigidaire"), {{1, "I401"}, {85, padded("frigidaire", 24)}}},
        {"two-word name", setPlain(5, "Alpha Beta"), {{129, padded("Beta", 20) + padded("Alpha", 20)}}},
        {"three-word name", setPlain(5, "Alpha B Gamma"), {{129, padded("B", 20) + padded("Alpha", 20)}}},
        {"one-word name", setPlain(5, "Alpha"), {{129, padded("Alpha", 20) + padded("Alpha", 20)}}},
        {"city without a comma", setPlain(7, "Hilltown"), {{249, padded("Hilltown", 24) + padded("", 12)}}},
        {"three parts rows, one of quantity 2 at 45.50",
         [](ClaimFormBoxes& b) {
             clearRowsFrom(3)(b);
             b.parts[1] = QStringLiteral("2");
             b.parts[22] = QStringLiteral("45.50");
         },
         {{411, test::ServiceBenchSlots(3).left(83)},
          {411 + 83, padded("PN101", 20) + "002" + "00004550"},
          {411 + 3 * 83, emptySlot.repeated(17)}}},
        {"200-character free text", [](ClaimFormBoxes& b) { b.multi[0] = QStringLiteral("abcdefghij").repeated(20); },
         {{2073, QStringLiteral("abcdefghij").repeated(8)}, {2153, " 43 "}}},
        {"empty free text", [](ClaimFormBoxes& b) { b.multi[0].clear(); }, {{2073, padded("", 80)}}},
        {"line breaks in the free texts",
         [](ClaimFormBoxes& b) { b.multi[1] = QStringLiteral("Replaced\r\npump.\nTested"); },
         {{2177, padded("Replaced pump. Tested", 80)}}},
        {"time spent 1:30", setPlain(16, "1:30"), {{2281, "0090"}}},
        {"no time spent", setPlain(16, ""), {{2281, "0000"}}},
        {"handling 0.00", setPlain(41, "0.00"), {{2301, "00000000"}}},
        {"no handling", setPlain(41, ""), {{2301, "00000000"}}},
        {"negative handling", setPlain(41, "-5.00"), {{2301, "00000000"}}},
        {"no handling box", [](ClaimFormBoxes& b) { b.tagged.erase(QStringLiteral("Handling")); },
         {{2301, "00000000"}}},
        {"date 04/19/00", setPlain(8, "04/19/00"), {{335, "04/19/2000"}}},
        {"empty date", setPlain(8, ""), {{335, padded("", 10)}}},
        {"date text too long for its field", setPlain(9, "sometime next week"),
         {{2157, "sometime n"}, {2167, "04/16/2026"}}},
        {"dealer with blanks around its items", setPlain(13, " Ace Appliance ,  Dover ,NH "),
         {{345, padded("Ace Appliance", 32) + padded("Dover", 32) + "NH"}}},
        {"characters without a single byte", setPlain(6, "12 \u0141ód\U0001F600 St"), {{169, padded("12 ?ód? St", 40)}}},
    };
    checkChanges(rows, WriteServiceBenchClaim, 2396);
}

TEST(KeyPrestigeClaim, SingleBoxChanges)
{
    const LineChange rows[] = {
        {"make in any case", setPlain(1, "wHIRLPOOL"), {{1, padded("I550", 30)}, {219, padded("wHIRLPOOL", 20)}}},
        {"city line split", setPlain(7, "Riverton, OH 45678"),
         {{178, padded("Riverton", 20) + "OH" + padded("45678", 9)}}},
        {"box 11 430", setPlain(11, "430"), {{291, " "}, {582, "430 "}}},
        {"box 11 43", setPlain(11, "43"), {{291, "Y"}, {582, "43  "}}},
        {"no tax", setPlain(42, ""), {{959, "0000000"}}},
        {"tax 12.34", setPlain(42, "12.34"), {{959, "0001234"}}},
        {"an amount with a separator", setPlain(30, "1,250.00"), {{917, "0125000"}}},
        {"first visit 8:30 to 10:00 for 01:30",
         [](ClaimFormBoxes& b) {
             b.plain[14] = QStringLiteral("8:30");
             b.plain[15] = QStringLiteral("10:00");
             b.plain[16] = QStringLiteral("01:30");
         },
         {{416, "083010000090"}}},
        {"a bare hour and no time", [](ClaimFormBoxes& b) { b.plain[14] = QStringLiteral("9"); b.plain[15] = QStringLiteral("soon"); },
         {{416, "0900soon"}}},
        {"two parts rows", clearRowsFrom(2),
         {{1116, test::KeyPrestigeSlots(2)}, {31, padded("FREE0", 12)}}},
        {"line breaks in the free texts",
         [](ClaimFormBoxes& b) {
             b.multi[0] = QStringLiteral("one\r\ntwo");
             b.multi[1] = QStringLiteral("three\nfour\tfive");
         },
         {{432, padded("one two", 150)}, {598, padded("three four five", 250)}}},
        {"dates of both centuries and none",
         [](ClaimFormBoxes& b) {
             b.plain[8] = QStringLiteral("04/19/00");
             b.plain[9] = QStringLiteral("12/31/1999");
             b.plain[10] = QStringLiteral("not yet");
         },
         {{284, "1000419"}, {395, "0991231" + padded("", 7)}}},
        {"empty date", setPlain(8, ""), {{284, padded("", 7)}}},
    };
    checkChanges(rows, WriteKeyPrestigeClaim, 3351);
}

TEST(ClaimLineLayout, EveryBoxOverlongOrBrokenKeepsTheLength)
{
    ClaimFormBoxes b = FilledLineClaimForm();
    for (auto* texts : {&b.plain, &b.multi, &b.parts})
        for (auto& [index, text] : *texts)
            text = QStringLiteral("x\r\ny\u20AC\U0001F600\t").repeated(60);
    const struct {
        ClaimWriting (*write)(ClaimFormBoxes, const ProgramClock&);
        int length;
    } writers[] = {{WriteServiceBenchClaim, 2396}, {WriteKeyPrestigeClaim, 3351}};
    for (const auto& w : writers) {
        const QString line = onlyLine(w.write(b, LineClock));
        EXPECT_EQ(line.size(), w.length);
        EXPECT_EQ(toCp1252(line).size(), w.length);
        EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')));
    }
}

TEST(ClaimLineLayout, MissingBoxesAreNamed)
{
    EXPECT_TRUE(MissingServiceBenchClaimBox(FilledLineClaimForm()).isEmpty());
    EXPECT_TRUE(MissingKeyPrestigeClaimBox(FilledLineClaimForm()).isEmpty());
    const struct {
        QString (*missing)(const ClaimFormBoxes&);
        std::function<void(ClaimFormBoxes&)> drop;
        const char* named;
    } rows[] = {
        {MissingServiceBenchClaimBox, [](ClaimFormBoxes& b) { b.plain.erase(45); }, "txtBox(45)"},
        {MissingServiceBenchClaimBox, [](ClaimFormBoxes& b) { b.parts.erase(7 * 5 + 6); }, "txtParts(41)"},
        {MissingServiceBenchClaimBox, [](ClaimFormBoxes& b) { b.tagged.erase(QStringLiteral("Handling")); },
         "tagged \"Handling\""},
        {MissingKeyPrestigeClaimBox, [](ClaimFormBoxes& b) { b.plain.erase(30); }, "txtBox(30)"},
        {MissingKeyPrestigeClaimBox, [](ClaimFormBoxes& b) { b.multi.erase(0); }, "txtMulti(0)"},
        {MissingKeyPrestigeClaimBox, [](ClaimFormBoxes& b) { b.tagged[QStringLiteral("TaxOnSale")] = 99; },
         "tagged \"TaxOnSale\""},
    };
    for (const auto& row : rows) {
        ClaimFormBoxes boxes = FilledLineClaimForm();
        row.drop(boxes);
        EXPECT_EQ(row.missing(boxes), QString::fromLatin1(row.named));
    }
    // The third processor reads no handling box.
    ClaimFormBoxes noHandling = FilledLineClaimForm();
    noHandling.tagged.erase(QStringLiteral("Handling"));
    EXPECT_TRUE(MissingKeyPrestigeClaimBox(noHandling).isEmpty());
}

} // namespace
} // namespace wf
