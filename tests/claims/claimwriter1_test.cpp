// The first processor's claim built from a filled form's boxes: every record against
// one assembled here field by field from the record tables, and the changes of single
// boxes (claim type, splits, pieces, visits, parts rows, the notes) one row each.

#include "claims/claimwriter1.h"

#include "claimwriter1_fixture.h"

#include "platform/clock.h"

#include <QDateTime>

#include <functional>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::claimRecord;
using test::FilledClaimForm;
using test::FilledClaimLines;

ProgramClock clockOn(QDate day)
{
    ProgramClock c;
    c.setFixed(QDateTime(day, QTime(9, 0)));
    return c;
}

const ProgramClock Clock = clockOn(QDate(2026, 4, 20));

QStringList linesOfType(const ClaimWriting& claim, const char* type)
{
    QStringList found;
    for (const QString& line : claim.lines)
        if (line.mid(16, 2) == QLatin1String(type))
            found << line;
    return found;
}

TEST(MaytagClaim, FilledFormGivesEveryRecordOfTheTables)
{
    const ClaimWriting claim = WriteMaytagClaim(FilledClaimForm(), Clock);
    EXPECT_EQ(claim.lines, FilledClaimLines());
    EXPECT_TRUE(claim.notes.empty());
    for (const QString& line : claim.lines)
        EXPECT_EQ(line.size(), 200);
}

struct BoxChange {
    const char* what;
    std::function<void(ClaimFormBoxes&)> change;
    std::function<void(const ClaimWriting&)> check;
};

TEST(MaytagClaim, SingleBoxChanges)
{
    const BoxChange rows[] = {
        {"key from a 13-character box 44", [](ClaimFormBoxes&) {},
         [](const ClaimWriting& c) {
             for (const QString& line : c.lines)
                 EXPECT_EQ(line.left(16), QStringLiteral("A12345678945001 "));
         }},
        {"checks 1 and 2 give claim type 2", [](ClaimFormBoxes& b) { b.checks[1] = b.checks[2] = true; },
         [](const ClaimWriting& c) { EXPECT_EQ(c.lines[0].mid(18, 1), QStringLiteral("2")); }},
        {"no check gives claim type 1", [](ClaimFormBoxes& b) { b.checks[1] = b.checks[2] = false; },
         [](const ClaimWriting& c) { EXPECT_EQ(c.lines[0].mid(18, 1), QStringLiteral("1")); }},
        {"empty mileage", [](ClaimFormBoxes& b) { b.extras[2].clear(); },
         [](const ClaimWriting& c) { EXPECT_EQ(c.lines[0].mid(67, 3), QStringLiteral("000")); }},
        {"city line without a zip", [](ClaimFormBoxes& b) { b.plain[7] = QStringLiteral("Hilltown, OH"); },
         [](const ClaimWriting& c) {
             EXPECT_EQ(c.lines[1].mid(74, 25).trimmed(), QStringLiteral("Hilltown"));
             EXPECT_EQ(c.lines[1].mid(99, 2), QStringLiteral("OH"));
             EXPECT_EQ(c.lines[1].mid(101, 10), QStringLiteral("OH        "));
         }},
        {"one-word name", [](ClaimFormBoxes& b) { b.plain[5] = QStringLiteral(" Prince "); },
         [](const ClaimWriting& c) {
             EXPECT_EQ(c.lines[1].mid(18, 15), QStringLiteral("Prince         "));
             EXPECT_EQ(c.lines[1].mid(34, 15), QStringLiteral("Prince         "));
         }},
        {"empty multi-line boxes", [](ClaimFormBoxes& b) { b.multi[0] = QStringLiteral("   "); b.multi[1].clear(); },
         [](const ClaimWriting& c) {
             EXPECT_TRUE(linesOfType(c, "03").isEmpty());
             EXPECT_TRUE(linesOfType(c, "04").isEmpty());
         }},
        {"leading blanks and a typed line break",
         [](ClaimFormBoxes& b) { b.multi[1] = QStringLiteral("   first line\nsecond\tpart, and the text runs on past fifty"); },
         [](const ClaimWriting& c) {
             const QStringList pieces = linesOfType(c, "04");
             ASSERT_EQ(pieces.size(), 2);
             EXPECT_EQ(pieces[0].mid(18, 50), QStringLiteral("first line second part, and the text runs on past "));
             EXPECT_EQ(pieces[1].mid(18, 50), PadToLength(QStringLiteral("fifty"), 50));
         }},
        {"part number without a quantity", [](ClaimFormBoxes& b) { b.parts[2].clear(); b.parts[5] = QStringLiteral(" "); },
         [](const ClaimWriting& c) {
             const QStringList parts = linesOfType(c, "06");
             ASSERT_EQ(parts.size(), 5);
             EXPECT_EQ(parts[2].mid(27, 14), QStringLiteral("PN103         "));
         }},
        {"no second visit", [](ClaimFormBoxes& b) { b.plain[17] = QStringLiteral(" "); },
         [](const ClaimWriting& c) {
             const QStringList visits = linesOfType(c, "05");
             ASSERT_EQ(visits.size(), 1);
             EXPECT_EQ(visits[0].mid(28, 6), QStringLiteral("041426"));
         }},
        {"bare hours", [](ClaimFormBoxes& b) { b.plain[14] = QStringLiteral("8"); b.plain[15] = QStringLiteral("5"); },
         [](const ClaimWriting& c) { EXPECT_EQ(linesOfType(c, "05")[0].mid(18, 10), QStringLiteral("0800A0500P")); }},
        {"diagnostic fee", [](ClaimFormBoxes& b) { b.plain[32] = QStringLiteral("25"); },
         [](const ClaimWriting& c) {
             ASSERT_EQ(c.notes.size(), 1u);
             EXPECT_EQ(c.notes[0].text, QStringLiteral("Please note that, as presently configured, your Maytag claim will "
                                                       "not transmit the $25.00 that you have entered as a diagnostic fee."));
             EXPECT_EQ(c.notes[0].icon, Icon::Information);
             EXPECT_EQ(c.notes[0].title, QStringLiteral("WARNING!"));
             EXPECT_EQ(c.lines, FilledClaimLines());
         }},
        {"three empty dates, no visits",
         [](ClaimFormBoxes& b) { b.plain[8].clear(); b.plain[9].clear(); b.plain[10].clear();
                                 b.plain[14].clear(); b.plain[17].clear(); },
         [](const ClaimWriting& c) {
             ASSERT_EQ(c.notes.size(), 3u);
             for (const ClaimNote& note : c.notes)
                 EXPECT_EQ(note.text, DateNotConvertedText);
             EXPECT_EQ(c.lines[0].mid(70, 18), QString(18, QLatin1Char('0')));
         }},
        {"an amount too wide is noted and cut", [](ClaimFormBoxes& b) { b.plain[30] = QStringLiteral("12,345.67"); },
         [](const ClaimWriting& c) {
             ASSERT_EQ(c.notes.size(), 1u);
             EXPECT_EQ(c.notes[0].text, ValueDoesNotFitText);
             EXPECT_EQ(c.lines[0].mid(88, 6), QStringLiteral("123456"));
         }},
        {"characters beyond CP1252 and line breaks in plain boxes",
         [](ClaimFormBoxes& b) { b.plain[6] = QStringLiteral("12 \u0141ódź St\r\n#4"); },
         [](const ClaimWriting& c) {
             EXPECT_EQ(c.lines[1].mid(49, 25), PadToLength(QStringLiteral("12 ?ód? St #4"), 25));
             for (const QString& line : c.lines)
                 EXPECT_EQ(line.size(), 200);
         }},
        {"a form lacking boxes writes blanks", [](ClaimFormBoxes& b) { b = ClaimFormBoxes(); },
         [](const ClaimWriting& c) {
             ASSERT_EQ(c.lines.size(), 2);
             EXPECT_EQ(c.lines[0].left(19), QStringLiteral("                01") + QLatin1Char('1'));
         }},
    };
    for (const BoxChange& row : rows) {
        SCOPED_TRACE(row.what);
        ClaimFormBoxes boxes = FilledClaimForm();
        row.change(boxes);
        row.check(WriteMaytagClaim(boxes, Clock));
    }
}

TEST(MaytagClaim, MissingBoxesAreNamed)
{
    EXPECT_TRUE(MissingMaytagClaimBox(FilledClaimForm()).isEmpty());
    const struct {
        std::function<void(ClaimFormBoxes&)> drop;
        const char* named;
    } rows[] = {
        {[](ClaimFormBoxes& b) { b.plain.erase(44); }, "txtBox(44)"},
        {[](ClaimFormBoxes& b) { b.multi.erase(1); }, "txtMulti(1)"},
        {[](ClaimFormBoxes& b) { b.checks.erase(2); }, "chkType(2)"},
        {[](ClaimFormBoxes& b) { b.parts.erase(7 * 6 + 6); }, "txtParts(48)"},
    };
    for (const auto& row : rows) {
        ClaimFormBoxes boxes = FilledClaimForm();
        row.drop(boxes);
        EXPECT_EQ(MissingMaytagClaimBox(boxes), QString::fromLatin1(row.named));
    }
}

} // namespace
} // namespace wf
