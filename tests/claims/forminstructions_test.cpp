/*
 * Checks how the text of a form definition becomes element records, and the rules applied when a
 * form is loaded from them. The first test covers the splitting into values; the next three give
 * whole definitions to ReadFormDefinition, whose first line holds the counts that decide how many
 * records of each kind follow. The last two cover row counts, scrolling, special tags and the
 * keyboard order over all element kinds.
 */
#include "claims/forminstructions.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace wf {
namespace {

// Writes each value as text@line, with quotes kept around quoted ones, so one list comparison
// covers text, quoting and line number. An empty optional from next() ends the loop.
QStringList valuesOf(const QByteArray& bytes)
{
    DefinitionValues values(bytes);
    QStringList out;
    while (const auto v = values.next())
        out << (v->quoted ? QStringLiteral("\"%1\"@%2").arg(v->text).arg(v->line)
                          : QStringLiteral("%1@%2").arg(v->text).arg(v->line));
    return out;
}

TEST(DefinitionValues, CommasAndLineEndsSeparateAlikeAndQuotedTextsHoldCommas)
{
    struct Case {
        const char* bytes;
        QStringList values;
    };
    // An empty place between commas and a blank line each count as an empty value, but the line
    // end after the last value adds none. Blanks outside quotes are trimmed, text between a
    // closing quote and the next comma is dropped, and an unclosed quote runs on to the end,
    // commas included.
    const Case cases[] = {
        {"1,2\r\n3", {"1@1", "2@1", "3@2"}},
        {"  7 ,\"a, b\" , 8\r\n", {"7@1", "\"a, b\"@1", "8@1"}},
        {"1,,2\n\n3", {"1@1", "@1", "2@1", "@2", "3@3"}},
        {"\"\",True,False\r\n\"x\"junk,4", {"\"\"@1", "True@1", "False@1", "\"x\"@2", "4@2"}},
        {"\"never closed, 5", {"\"never closed, 5\"@1"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(valuesOf(c.bytes), c.values);
    }
}

TEST(FormDefinitionReading, SectionsFollowTheCountsAndAShortFileRepeatsTheLastValues)
{
    // One frame, two plain boxes, no others, three labels announced and two held.
    const QByteArray file =
        "1,2,0,0,0,0,3,0,900,0\r\n"
        "10,20,3000,900,16777215,\"Arial\",8.25,True,False,\"Frame\"\r\n"
        "\"InvNmbr\",100,200,1200,285,14737632,\"Arial\",9,False,False,\"\",2,0\r\n"
        "\"MerchSold\",100,600,1200,285,16777215,\"Arial\",9,False,False,\"0.00\",1,1\r\n"
        "1,2,3,4,255,\"Arial\",8,False,False,\"First\"\r\n"
        "5,6,7,8,255,\"Arial\",8,False,True,\"Second\"\r\n";
    const FormDefinition d = ReadFormDefinition(file);
    EXPECT_FALSE(d.refused);
    // SurfaceWidth 0: the standard surface whatever height is given.
    EXPECT_EQ(d.surfaceWidth, DefaultSurfaceWidth);
    EXPECT_EQ(d.surfaceHeight, DefaultSurfaceHeight);
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_EQ(d.frames[0]->Caption, QStringLiteral("Frame"));
    EXPECT_TRUE(d.frames[0]->look.FontBold);
    ASSERT_EQ(d.plainBoxes.size(), 2u);
    EXPECT_EQ(d.plainBoxes[0]->look.BackColor, 14737632);
    EXPECT_EQ(d.plainBoxes[0]->Alignment, 2);
    EXPECT_EQ(d.plainBoxes[1]->Text, QStringLiteral("0.00"));
    EXPECT_EQ(d.plainBoxes[1]->TabIndex, 1);
    ASSERT_EQ(d.labels.size(), 3u);
    EXPECT_EQ(d.labels[2]->Caption, QStringLiteral("Second"));
    EXPECT_EQ(d.labels[2]->look.Left, 5);
    EXPECT_TRUE(d.labels[2]->look.FontItalic);
    ASSERT_EQ(d.failures.size(), 1u);
    EXPECT_EQ(d.failures[0].kind, BuildFailure::Loading);
    EXPECT_EQ(d.failures[0].line, 7);
}

TEST(FormDefinitionReading, DamagedDefinitionsAreReadWithinTheirLimits)
{
    const QByteArray box = "\"T\",0,0,100,100,0,\"Arial\",8,0,0,\"\",0,0\r\n";
    struct Case {
        const char* what;
        QByteArray file;
        bool refused;
        int firstFailureLine;  // 0: no failure
        std::size_t plainMade;
    };
    // A negative count or 501 frames refuses the whole definition, while 99999 is only noted and
    // leaves its count at 0. A count of 30000 stops at 151 boxes instead of filling memory. A bad
    // number still yields its box, but tab index 301 yields none.
    const Case cases[] = {
        {"negative count", "0,-1,0,0,0,0,0,0,0,0\r\n", true, 1, 0},
        {"frames above 500", "501,0,0,0,0,0,0,0,0,0\r\n", true, 1, 0},
        {"a count out of the 16-bit range stays 0", "0,99999,0,0,0,0,0,0,0,0\r\n", false, 1, 0},
        {"huge count in a short file", "0,30000,0,0,0,0,0,0,0,0\r\n" + box, false, 3, 151},
        {"text for a number", "0,1,0,0,0,0,0,0,0,0\r\n\"T\",zero,0,100,100,0,\"Arial\",8,0,0,\"\",0,0\r\n", false, 2, 1},
        {"tab index beyond the keyboard order", "0,1,0,0,0,0,0,0,0,0\r\n\"T\",0,0,100,100,0,\"Arial\",8,0,0,\"\",0,301\r\n",
         false, 2, 0},
        {"whole and good", "0,1,0,0,0,0,0,0,0,0\r\n" + box, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FormDefinition d = ReadFormDefinition(c.file);
        EXPECT_EQ(d.refused, c.refused);
        if (c.firstFailureLine == 0) {
            EXPECT_TRUE(d.failures.empty());
        } else {
            ASSERT_FALSE(d.failures.empty());
            EXPECT_EQ(d.failures[0].line, c.firstFailureLine);
        }
        // Entries can be empty optionals, so the boxes really made are counted rather than the
        // size of the list.
        const auto made = std::count_if(d.plainBoxes.begin(), d.plainBoxes.end(), [](const auto& r) { return bool(r); });
        EXPECT_EQ(std::size_t(made), c.plainMade);
        EXPECT_LE(d.plainBoxes.size(), std::size_t(PlainBoxTable + 1));
    }
}

TEST(FormDefinitionReading, PlacesAreHeldInsideTheSurface)
{
    const FormDefinition d = ReadFormDefinition("0,1,0,0,0,0,0,5000,4000,0\r\n"
                                                "\"T\",-300,3900,9000,500,0,\"Arial\",8,0,0,\"\",0,0\r\n");
    // On a surface of 5000 by 4000, left -300 becomes 0 and width 9000 becomes 5000. The top fits,
    // so the height is cut to what remains below it: 4000 less 3900 is 100.
    ASSERT_TRUE(d.plainBoxes.at(0));
    const ElementLook& l = d.plainBoxes[0]->look;
    EXPECT_EQ(l.Left, 0);
    EXPECT_EQ(l.Top, 3900);
    EXPECT_EQ(l.Width, 5000);
    EXPECT_EQ(l.Height, 100);
}

TEST(FormLoaderRules, PartsRowsScrollRangeAndSpecialTags)
{
    // The expected rows agree with five boxes to a row for 12, 35 and 40, and seven to a row for
    // 42, 45 and 49. Boxes left over make no row: 45 gives 6.
    for (const auto& [boxes, rows] : {std::pair{35, 7}, {49, 7}, {40, 8}, {45, 6}, {0, 0}, {42, 6}, {12, 2}}) {
        SCOPED_TRACE(boxes);
        EXPECT_EQ(PartsRowsFor(boxes), rows);
    }
    const ScrollSettings s = ScrollSettingsFor(15170, 10520);
    EXPECT_EQ(s.Min, -135);
    // The large step equals the whole range, 5920 less -135, and the small one is a tenth of it,
    // 605.5 rounded to 606.
    EXPECT_EQ(s.Max, 5920);
    EXPECT_EQ(s.SmallChange, 606);
    EXPECT_EQ(s.LargeChange, 6055);

    TaggedBoxIndexes tagged;
    SumRange range;
    bool hasTtldParts = false;
    // Tags match in any letter case, and the result tells whether the tag was a special one.
    // PartsSold at 6 comes after TaxOnSale at 9, so the lower end of the range has to move down as
    // well.
    EXPECT_TRUE(NoteSpecialTag(QStringLiteral("merchsold"), 3, tagged, range, hasTtldParts));
    EXPECT_TRUE(NoteSpecialTag(QStringLiteral("TAXONSALE"), 9, tagged, range, hasTtldParts));
    EXPECT_TRUE(NoteSpecialTag(QStringLiteral("PartsSold"), 6, tagged, range, hasTtldParts));
    EXPECT_TRUE(NoteSpecialTag(QStringLiteral("ttldparts"), 11, tagged, range, hasTtldParts));
    EXPECT_FALSE(NoteSpecialTag(QStringLiteral("InvNmbr"), 1, tagged, range, hasTtldParts));
    EXPECT_EQ(tagged.MerchSold, 3);
    EXPECT_EQ(tagged.TaxOnSale, 9);
    EXPECT_EQ(tagged.TtldParts, 11);
    EXPECT_TRUE(hasTtldParts);
    // Only the summed tags widen the range.
    EXPECT_EQ(range.SumRangeFirst, 6);
    EXPECT_EQ(range.SumRangeLast, 9);
}

TEST(FormLoaderRules, KeyboardOrderTakesTheTabIndexesOverAllKinds)
{
    FormDefinition d;
    const auto box = [](int tab) {
        BoxRecord r;
        r.TabIndex = tab;
        return std::optional<BoxRecord>(r);
    };
    CheckBoxRecord check;
    check.TabIndex = 2;
    d.plainBoxes = {box(1), box(0)};
    d.checkBoxes = {check};
    // A multi-line box at a taken place replaces the plain box there; of the four places
    // counted, place 3 then names nothing and is passed over.
    d.multiBoxes = {box(0)};
    const std::vector<KeyboardEntry> order = KeyboardOrder(d);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].kind, ElementKind::Multi);
    EXPECT_EQ(order[1].kind, ElementKind::Plain);
    // The index is the place within the element's own list, not the tab index: the plain box with
    // tab 1 is the first in plainBoxes.
    EXPECT_EQ(order[1].index, 0);
    EXPECT_EQ(order[2].kind, ElementKind::Check);
}

} // namespace
} // namespace wf
