/*
 * Checks how a grid text is pulled from the brackets of an address, cut into page, middle and last
 * part by a map book format's rule, and chosen between a customer's and a location's lines. A
 * GridReport made without dialogs is quiet and gathers its complaints; one made on a
 * ScriptedDialogHost shows them, so an expected message is scripted before the call, and pending()
 * at zero afterwards proves that it came.
 */
#include "customers/grid.h"

#include "customers/streets_fixture.h"
#include "support/qt_printers.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace wf::test {
namespace {

// Parts the caller passed in, so a test sees what a split leaves alone.
const QString PageIn = QStringLiteral("p?");
const QString MiddleIn = QStringLiteral("m?");
const QString LastIn = QStringLiteral("l?");

// The three parts are what the caller's variables must hold after the call, so "m?" and "l?" in a
// row mean the split left them as passed in.
struct SplitCase {
    const char* format;
    const char* text;
    GridSplitResult result;
    const char* page;
    const char* middle;
    const char* last;
};

constexpr auto Split = GridSplitResult::Split;
constexpr auto Refused = GridSplitResult::Refused;
constexpr auto Direct = GridSplitResult::DirectPosition;
constexpr auto Empty = GridSplitResult::Empty;

TEST(SplitGridReference, EachMapBookFormatSplitsOrRefusesByItsRule)
{
    // A refused row empties the page but leaves middle and last alone. Outer blanks are dropped
    // and inner ones stay, so "829 J7" has the page "829 " with its blank. With two letters
    // ThomasG cuts at the later one: "829JJ7" gives 829J, J, 7. RandM rows that split report the
    // page as 0 and keep the digits with the letter, so "12W5" gives 0, 12W, 5.
    const SplitCase cases[] = {
        {"ThomasG", "829-J7", Split, "829", "J", "7"},
        {"ThomasG", "829J7", Split, "829", "J", "7"},
        {"ThomasG", "1234A5", Split, "1234", "A", "5"},
        {"ThomasG", "829J10", Split, "829", "J", "10"},
        {"ThomasG", "829 J7", Split, "829 ", "J", "7"},
        {"ThomasG", "829JJ7", Split, "829J", "J", "7"},
        {"ThomasG", "X829J7", Split, "X829", "J", "7"},
        {"ThomasG", "  829J7  ", Split, "829", "J", "7"},
        {"ThomasG", "A12", Refused, "", "m?", "l?"},
        {"ThomasG", "829J", Refused, "", "m?", "l?"},
        {"ThomasG", "ABCD829J7", Refused, "", "m?", "l?"},
        {"thomasg", "829J7", Split, "829", "J", "7"},
        {"SloppyThomasG", "829J7", Split, "829", "J", "7"},
        {"SloppyThomasG", "829-J7", Split, "829-", "J", "7"},
        {"SloppyThomasG", "J7", Split, "", "J", "7"},
        {"SloppyThomasG", "8297", Refused, "", "m?", "l?"},
        {"SloppyThomasG", "7", Refused, "", "m?", "l?"},
        {"Mapsco", "25-K", Split, "25", "-", "K"},
        {"Mapsco", "25K", Refused, "", "m?", "l?"},
        {"Mapsco", "-25K", Refused, "", "m?", "l?"},
        {"RandM", "12W5", Split, "0", "12W", "5"},
        {"RandM", "40e7", Split, "0", "40e", "7"},
        {"RandM", "E12W5", Split, "0", "E12W", "5"},
        {"RandM", "125", Refused, "", "m?", "l?"},
        {"Columbus", "12A3", Split, "12", "A", "3"},
        {"Columbus", "12AB3", Split, "12", "AB", "3"},
        {"Columbus", "12ABC3", Split, "12", "ABC", "3"},
        {"Columbus", "12A-B3", Split, "12", "A-B", "3"},
        {"Columbus", "A12B3", Split, "A12", "B", "3"},
        {"Columbus", "12AB", Split, "12", "AB", ""},
        {"Columbus", "12A", Refused, "", "m?", "l?"},
        {"Columbus", "1234", Refused, "", "m?", "l?"},
        {"Columbus", "A123", Refused, "", "m?", "l?"},
        {"None", "829J7", Refused, "", "m?", "l?"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " '" + c.text + "'");
        // Seeded anew for each row, since a part left over from the row before could hide one the
        // call did not write.
        QString page = PageIn, middle = MiddleIn, last = LastIn;
        GridReport quiet;
        EXPECT_EQ(SplitGridReference(c.text, c.format, page, middle, last, quiet), c.result);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(middle, c.middle);
        EXPECT_EQ(last, c.last);
        EXPECT_TRUE(quiet.complaints().isEmpty());
    }
}

TEST(SplitGridReference, DirectPositionsAndEmptyTextsNeedNoFormat)
{
    // Numbers on both sides of a star need no known format, so even "Misspelt" raises no message.
    // For "120*4A" the refusal still hands back the star and "4A" and empties only the page, while
    // a blank text empties all three parts.
    const SplitCase cases[] = {
        {"ThomasG", "120*45", Direct, "120", "*", "45"},
        {"None", "120*45", Direct, "120", "*", "45"},
        {"", "120*45", Direct, "120", "*", "45"},
        {"Misspelt", " 12.5*7 ", Direct, "12.5", "*", "7"},
        {"ThomasG", "120*4A", Refused, "", "*", "4A"},
        {"", "120*4A", Refused, "", "*", "4A"},
        {"ThomasG", "", Empty, "", "", ""},
        {"", "   ", Empty, "", "", ""},
        {"Columbus", "   ", Empty, "", "", ""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " '" + c.text + "'");
        QString page = PageIn, middle = MiddleIn, last = LastIn;
        ScriptedDialogHost dialogs;  // no message expected
        GridReport report(dialogs);
        EXPECT_EQ(SplitGridReference(c.text, c.format, page, middle, last, report), c.result);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(middle, c.middle);
        EXPECT_EQ(last, c.last);
    }
}

TEST(SplitGridReference, AStarInFirstPlaceIsNoDirectPosition)
{
    QString page = PageIn, middle = MiddleIn, last = LastIn;
    GridReport quiet;
    // With nothing before the star the text falls to the format's own rule: Mapsco needs a dash,
    // so "*45" is refused and "*4-5" is cut at its dash.
    EXPECT_EQ(SplitGridReference("*45", "Mapsco", page, middle, last, quiet), Refused);
    EXPECT_EQ(SplitGridReference("*4-5", "Mapsco", page, middle, last, quiet), Split);
    EXPECT_EQ(page, "*4");
}

TEST(SplitGridReference, AnUnknownFormatIsToldAndChangesNoPart)
{
    // "Thomas" and "Mapsco2" show that a format name must match as a whole; a shortened or
    // lengthened one is as unknown as an empty one.
    for (const char* format : {"", "Thomas", "Mapsco2"}) {
        SCOPED_TRACE(format);
        ScriptedDialogHost dialogs;
        dialogs.answer(Answer::Ok, GridFormatMessage());
        GridReport report(dialogs);
        QString page = PageIn, middle = MiddleIn, last = LastIn;
        EXPECT_EQ(SplitGridReference("829J7", format, page, middle, last, report), GridSplitResult::UnknownFormat);
        EXPECT_EQ(page, PageIn);
        EXPECT_EQ(middle, MiddleIn);
        EXPECT_EQ(last, LastIn);
        EXPECT_EQ(dialogs.pending(), 0);
    }
}

TEST(SplitGridReference, TheQuietModeKeepsEveryComplaintForOneSummary)
{
    GridReport quiet;
    QString page, middle, last;
    for (const char* text : {"829J7", "12A3", "25-K"})
        EXPECT_EQ(SplitGridReference(text, "Unnamed", page, middle, last, quiet), GridSplitResult::UnknownFormat);
    EXPECT_EQ(page, "");
    EXPECT_TRUE(quiet.isQuiet());
    // Equal complaints are not folded together: three calls leave the same message three times.
    EXPECT_EQ(quiet.complaints(), QStringList(3, GridFormatMessage()));
}

TEST(ExtractGridReference, TheTextBetweenTheFirstBrackets)
{
    struct Case {
        const char* text;
        const char* grid;
        bool malformed;
    };
    // Only the first pair counts, and its inner blanks stay. Without an opening bracket there is
    // simply no grid, even if a closing one is present; an opening bracket that is never closed,
    // or that follows the first closing one, is malformed.
    const Case cases[] = {
        {"1234 Elm St [829J7]", "829J7", false},
        {"1234 Elm St [ 829J7 ] [9]", " 829J7 ", false},
        {"Elm St []", "", false},
        {"Elm St", "", false},
        {"Elm St 829J7]", "", false},
        {"Elm St [829J7", "", true},
        {"Elm] St [829J7]", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedDialogHost dialogs;
        if (c.malformed)
            dialogs.answer(Answer::Ok, MalformedGridMessage(c.text));
        GridReport report(dialogs);
        EXPECT_EQ(ExtractGridReference(c.text, report), c.grid);
        EXPECT_EQ(dialogs.pending(), 0);
        // An address without brackets still yields a value, the empty text; only a malformed one
        // yields none.
        EXPECT_EQ(TryExtractGridReference(c.text).has_value(), !c.malformed);
    }
    EXPECT_EQ(MalformedGridMessage("Elm St [829J7"),
              "Unable to extract usable grid info from the string 'Elm St [829J7'.  Please make sure the grid "
              "portion of the string is in the proper format.");
}

TEST(ServiceBlock, TheLocationServesWhenOnlyItsAddressCarriesABracket)
{
    struct Case {
        const char* customer;
        const char* location;
        bool location_serves;
    };
    // A bracket in first place does not count for this choice: "[12] Elm St" leaves the block to
    // the location, and a location of "[829J7]" does not take it. If both lines or neither carry a
    // bracket that counts, the customer's serves.
    const Case cases[] = {
        {"1234 Elm St", "55 Oak Ave [829J7]", true},
        {"1234 Elm St [101A1]", "55 Oak Ave [829J7]", false},
        {"1234 Elm St", "55 Oak Ave", false},
        {"[12] Elm St", "55 Oak Ave [829J7]", true},
        {"1234 Elm St", "[829J7]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.customer) + " / " + c.location);
        EXPECT_EQ(IsLocationServiceBlock(c.customer, c.location), c.location_serves);
        GridReport quiet;
        const QString expected = ExtractGridReference(c.location_serves ? c.location : c.customer, quiet);
        EXPECT_EQ(GetServiceGridReference(c.customer, c.location, quiet), expected);
        EXPECT_EQ(PickServiceBlockField(c.customer, " 555-1111 ", c.location, " 555-2222 "),
                  c.location_serves ? "555-2222" : "555-1111");
    }
}

TEST(ServiceBlock, TheZoneOfTheServiceCityLine)
{
    GridReport quiet;
    // The Z is dropped in either case, and the second city line is read when the first has no
    // bracket.
    EXPECT_EQ(GetServiceGridWithoutZ("RIVERTON, ST [Z3]", "", quiet), "3");
    EXPECT_EQ(GetServiceGridWithoutZ("RIVERTON, ST", "QUILLMERE, WF [z12]", quiet), "12");
    EXPECT_EQ(GetServiceGridWithoutZ("RIVERTON, ST", "", quiet), "");
}

TEST(ServiceBlock, GridFromAddressesPrefersTheCustomerAndTellsAMalformedOneOnce)
{
    GridReport quiet;
    // Unlike the service block choice, this lookup accepts a bracket in first place, so "[1A] Elm
    // St" answers 1A.
    EXPECT_EQ(GetGridFromAddresses("[1A] Elm St", "55 Oak Ave [829J7]", quiet), "1A");
    EXPECT_EQ(GetGridFromAddresses("1234 Elm St", "55 Oak Ave [829J7]", quiet), "829J7");

    ScriptedDialogHost dialogs;
    // Part of the message is enough to script it. The malformed customer line is told, then the
    // location's grid is used.
    dialogs.answer(Answer::Ok, "'1234 Elm St [101A1'");
    GridReport report(dialogs);
    EXPECT_EQ(GetGridFromAddresses("1234 Elm St [101A1", "55 Oak Ave [829J7]", report), "829J7");
    EXPECT_EQ(report.complaints().size(), 1);
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST(ServiceBlock, CityInitialsOfTheServiceBlocksCityLine)
{
    MemoryStreetFiles files;
    files.set(StreetFile::Cities,
              std::vector<CityRecord>{makeCity("RV", "RIVERTON, ST"), makeCity("QM", "QUILLMERE, WF")});
    // The zip after the city name does not hinder the match with the city record, and the initials
    // come back three characters wide, hence the blank after QM.
    EXPECT_EQ(GetServiceCityInitials(files, "1234 Elm St", "RIVERTON, ST 12345", "55 Oak Ave [829J7]",
                                     "QUILLMERE, WF 00120"),
              "QM ");
    EXPECT_EQ(GetServiceCityInitials(files, "1234 Elm St [1A1]", "RIVERTON, ST 12345", "55 Oak Ave [829J7]",
                                     "QUILLMERE, WF 00120"),
              "RV ");
}

TEST(PlainNumbers, WhatGridTextsCountAsNumbers)
{
    for (const char* number : {"7", " 45 ", "-3", "+3", "12.5", ".5", "5."})
        EXPECT_TRUE(PlainNumberValue(number)) << number;
    // A lone sign or point, an exponent, a thousands comma and a blank between digits each make
    // the text no number.
    for (const char* text : {"", "  ", "-", ".", "4A", "1e5", "1,200", "$5", "1.2.3", "1 2"})
        EXPECT_FALSE(PlainNumberValue(text)) << text;
    EXPECT_EQ(*PlainNumberValue(" 12.5 "), 12.5);
}

} // namespace
} // namespace wf::test
