// The saved layout's file as bytes, and the amounts of the finished forms.

#include "claims/boxamounts.h"
#include "claims/savedlayout.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// MoneyOf turns an amount into whole units of a ten-thousandth, and MoneyText turns such units
// back into text with two decimals. The two tables test the two roundings separately, because an
// amount can be a tie at one of them and not at the other.
TEST(FinishedFormAmounts, TiesRoundAwayFromZeroAtFourDecimalsAndAtTwo)
{
    // 0.03125 and its kin are exact in binary: true ties at the fourth decimal.
    struct Case {
        double amount;
        // Units are ten-thousandths, so 2.5 is 25000.
        qint64 units;
    };
    // 0.03125 times 10,000 is 312.5, which goes to 313, and its negative goes to -313 rather than
    // -312. 0.00004 is only 0.4 of a unit and vanishes.
    for (const Case& c : {Case{0.03125, 313}, Case{-0.03125, -313}, Case{1.00015625, 10002}, Case{2.5, 25000},
                          Case{0.00004, 0}}) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(MoneyOf(c.amount).units, c.units);
    }
    struct Shown {
        qint64 units;
        const char* picture;
        // Asks for an empty text when the amount is zero; the rows below fix what counts as zero.
        bool emptyWhenZero;
        const char* text;
    };
    // 10050 units are 1.005, a tie at the second decimal, so the text is 1.01; 10049 units are
    // 1.0049 and stay at 1.00. 49 units are 0.0049: they show as 0.00 even with emptyWhenZero set,
    // so the blank depends on the units themselves and not on the rounded text.
    for (const Shown& c : {Shown{10050, "##0.00", false, "1.01"}, Shown{-10050, "##0.00", false, "-1.01"},
                           Shown{10049, "##0.00", false, "1.00"}, Shown{12500000, "###,##0.00", false, "1,250.00"},
                           Shown{-1250000, "###,##0.00", false, "-125.00"}, Shown{0, "###,##0.00", false, "0.00"},
                           Shown{0, "##0.00", true, ""}, Shown{49, "###,###,##0.00", true, "0.00"},
                           Shown{123456789012, "###,###,##0.00", true, "12,345,678.90"}}) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(MoneyText(Currency{c.units}, QString::fromLatin1(c.picture), c.emptyWhenZero),
                  QString::fromLatin1(c.text));
    }
}

// Parts are taxed at the first rate, service call and labor at the second. For 100 of parts, 20 of
// service call and 30 of labor that is 8.00 plus 50 times 0.05, or 10.50, which is 105000 units.
// Handling of 10 adds nothing to the 10.00 due on 125 of parts, while handling of -125 takes the
// tax on those parts away.
TEST(FinishedFormAmounts, HandlingIsNeverTaxedAndPartsThatHandlingCancelsAreNot)
{
    struct Case {
        double parts, handling, serviceCall, labor;
        qint64 units;
    };
    for (const Case& c : {Case{125, -125, 0, 0, 0}, Case{125, -125, 40, 0, 20000}, Case{125, 10, 0, 0, 100000},
                          Case{0, 10, 0, 0, 0}, Case{100, 0, 20, 30, 105000}}) {
        SCOPED_TRACE(c.parts + c.handling);
        // The second rate is a single-precision 0.05 widened to double, slightly above 0.05. On 40
        // the excess is about 0.00000003, far below half a unit, so the result is still exactly
        // 20000.
        EXPECT_EQ(SaleTaxOf(c.parts, c.handling, c.serviceCall, c.labor, 0.08, double(0.05f)).units, c.units);
    }
}

// The file as written out by hand: four headers with their counts, "][" for the
// line break, a check state between blanks.
const QByteArray HandWritten = "TextBoxes-Plain 3\r\n"
                               "Smith\r\n"
                               "\r\n"
                               "1,250.00\r\n"
                               "TextBoxes-MultiLine 1\r\n"
                               "AB][CD\r\n"
                               "TextBoxes-Parts 2\r\n"
                               "2\r\n"
                               "Caf\xe9\r\n"
                               "CheckBoxes 2\r\n"
                               " 1 \r\n"
                               " 0 \r\n";

// The same content as HandWritten, in memory. The two must be changed together, since one test
// compares them in both directions.
SavedLayout handWrittenLayout()
{
    SavedLayout l;
    // The empty second box still takes a line of its own in the file and counts towards the 3 in
    // the header; dropping it would shift the boxes after it.
    l.plainBoxes = QStringList{"Smith", "", "1,250.00"};
    // A line break inside a box would split its line in the file, so it is stored there as "]["
    // and has to come back as CR LF.
    l.multiBoxes = QStringList{"AB\r\nCD"};
    // The accented letter is one byte, E9, in the file, so a UTF-8 writer would fail the
    // comparison.
    l.partsBoxes = QStringList{"2", QStringLiteral("Caf\u00e9")};
    l.checkBoxes = {1, 0};
    return l;
}

TEST(SavedLayoutFile, WritesTheFourSectionsAndReadsThemBack)
{
    EXPECT_EQ(WriteSavedLayout(handWrittenLayout()), HandWritten);
    const SavedLayoutRead read = ReadSavedLayout(HandWritten);
    EXPECT_FALSE(read.defect);
    EXPECT_EQ(read.layout.plainBoxes, handWrittenLayout().plainBoxes);
    EXPECT_EQ(read.layout.multiBoxes, handWrittenLayout().multiBoxes);
    EXPECT_EQ(read.layout.partsBoxes, handWrittenLayout().partsBoxes);
    EXPECT_EQ(read.layout.checkBoxes, handWrittenLayout().checkBoxes);

    // A form without check boxes ends with the empty section's header.
    SavedLayout none;
    none.plainBoxes = QStringList{"x"};
    EXPECT_EQ(WriteSavedLayout(none),
              QByteArray("TextBoxes-Plain 1\r\nx\r\nTextBoxes-MultiLine 0\r\nTextBoxes-Parts 0\r\nCheckBoxes 0\r\n"));
    // The name is "Inv", the invoice number with its leading zero kept, and the first three
    // letters of the form's name as extension.
    EXPECT_EQ(SavedLayoutFileName(QStringLiteral("01234"), QStringLiteral("Narda")), QStringLiteral("Inv01234.Nar"));
    EXPECT_EQ(SavedLayoutFileName(QStringLiteral("12345"), QStringLiteral("Generic")), QStringLiteral("Inv12345.Gen"));
}

TEST(SavedLayoutFile, ChecksAreReadAsRoundedNumbersAndExtraLinesStayInTheirSection)
{
    // Blanks around the count and around a state are ignored. 1.4 is read as 1 and 0.5 as 0, and
    // the state 2 is accepted as it stands.
    const SavedLayoutRead read = ReadSavedLayout("TextBoxes-Plain  2 \r\na\r\nb\r\nTextBoxes-MultiLine 0\r\n"
                                                 "TextBoxes-Parts 0\r\nCheckBoxes 3\r\n2\r\n  1.4 \r\n0.5\r\n");
    EXPECT_FALSE(read.defect);
    EXPECT_EQ(read.layout.plainBoxes, (QStringList{"a", "b"}));
    EXPECT_EQ(read.layout.checkBoxes, (std::vector<int>{2, 1, 0}));

    // The count is the header's second item; what follows it is not read.
    const SavedLayoutRead more = ReadSavedLayout("TextBoxes-Plain 2 x\r\na\r\nb\r\nTextBoxes-MultiLine 0 of 3\r\n"
                                                 "TextBoxes-Parts 0\r\nCheckBoxes 1 1\r\n 1 \r\n");
    EXPECT_FALSE(more.defect);
    EXPECT_EQ(more.layout.plainBoxes, (QStringList{"a", "b"}));
    // "0 of 3" counts as 0, so the next line is taken as the parts header and not as a box.
    EXPECT_TRUE(more.layout.multiBoxes.isEmpty());
    EXPECT_EQ(more.layout.checkBoxes, (std::vector<int>{1}));
}

// Sections read completely before the defect stay in the layout, and defectLine gives the place of
// the defect, counted from 1.
TEST(SavedLayoutFile, ADamagedFileIsADefectAndKeepsWhatWasReadBeforeIt)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int plainRead;
        int defectLine;
    };
    const QByteArray plain = "TextBoxes-Plain 2\r\na\r\nb\r\n";
    for (const Case& c : {
             Case{"empty", "", 0, 1},
             Case{"no count", "TextBoxes-Plain\r\na\r\n", 0, 1},
             Case{"count not a number", "TextBoxes-Plain x\r\n", 0, 1},
             Case{"negative count", "TextBoxes-Plain -1\r\n", 0, 1},
             Case{"more lines than the file holds", "TextBoxes-Plain 99999999\r\na\r\n", 0, 1},
             Case{"ends before the multi-line section", plain, 2, 4},
             Case{"a count with no line after its header", plain + "TextBoxes-MultiLine 1\r\n", 2, 4},
             Case{"state 3", plain + "TextBoxes-MultiLine 0\r\nTextBoxes-Parts 0\r\nCheckBoxes 1\r\n 3 \r\n", 2, 7},
             Case{"state not a number", plain + "TextBoxes-MultiLine 0\r\nTextBoxes-Parts 0\r\nCheckBoxes 1\r\nx\r\n", 2,
                  7},
         }) {
        SCOPED_TRACE(c.name);
        const SavedLayoutRead read = ReadSavedLayout(c.bytes);
        EXPECT_TRUE(read.defect);
        EXPECT_EQ(read.defectLine, c.defectLine);
        EXPECT_EQ(read.layout.plainBoxes.size(), c.plainRead);
        // Holds for each case, because the only states in the table are bad ones.
        EXPECT_TRUE(read.layout.checkBoxes.empty());
    }
}

} // namespace
} // namespace wf
