/*
 * Checks the comparison that tells whether a callsheet on screen, or a page's snapshot of it,
 * still equals its stored record, and the count of windows on a page that have a sheet in the
 * file. The two comparison tests start from a matching pair, prove that it counts as equal, then
 * alter one field at a time and expect a difference. The count is plain arithmetic and needs no
 * record.
 */
#include "callsheets/changedetection.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// Uses the stored forms: a bar joins telephone and extension, and CR LF parts the description's
// lines. A field set here must also be set in shownAsStored, or the equal pair stops being equal.
CallsheetRecord storedSheet()
{
    CallsheetRecord r;
    r.ActiveDesk = 2;
    r.Status = QStringLiteral("1");
    r.CustomerName = QStringLiteral("HARPER, JOAN");
    r.CustomerTel1 = QStringLiteral("555-1234|22");
    r.LocationTel2 = QStringLiteral("555-9999");
    r.Description = QStringLiteral("DRUM WILL NOT TURN\r\nNOISY");
    r.MoreInfo = QStringLiteral("Gate code 12");
    return r;
}

ShownCallsheet shownAsStored()
{
    ShownCallsheet s;
    s.activeDesk = 2;
    s.status = QStringLiteral("1");
    s.boxes[0] = QStringLiteral("HARPER, JOAN");
    // These blanks, and those around the extension, are padding that the comparison must ignore.
    // In the name box a trailing blank counts as a change.
    s.boxes[3] = QStringLiteral("555-1234  ");
    s.extensions[0] = QStringLiteral(" 22 ");
    s.boxes[9] = QStringLiteral("555-9999");
    s.boxes[13] = QStringLiteral("DRUM WILL NOT TURN\nNOISY");
    s.moreInfo = QStringLiteral("Gate code 12");
    return s;
}

TEST(ChangeDetection, AWindowDiffersFromItsRecordByAnyFieldLetterCaseAndBlanksIncluded)
{
    const CallsheetRecord record = storedSheet();
    EXPECT_FALSE(ShownCallsheetDiffers(shownAsStored(), record))
        << "a telephone and its extension match the stored number|extension; a box holds a line break as a line feed";

    struct Case {
        const char* what;
        void (*change)(ShownCallsheet&);
    };
    const Case cases[] = {
        {"letter case only", [](ShownCallsheet& s) { s.boxes[0] = QStringLiteral("Harper, Joan"); }},
        {"a trailing blank", [](ShownCallsheet& s) { s.boxes[0] += QLatin1Char(' '); }},
        {"the extension", [](ShownCallsheet& s) { s.extensions[0] = QStringLiteral("23"); }},
        {"an extension the record lacks", [](ShownCallsheet& s) { s.extensions[3] = QStringLiteral("5"); }},
        {"the notes", [](ShownCallsheet& s) { s.moreInfo = QStringLiteral("gate code 12"); }},
        {"the desk", [](ShownCallsheet& s) { s.activeDesk = 1; }},
        {"the status", [](ShownCallsheet& s) { s.status = QStringLiteral("2"); }},
        {"the description", [](ShownCallsheet& s) { s.boxes[13] = QStringLiteral("DRUM WILL NOT TURN"); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that a difference comes from that case's change and not
        // from an earlier one.
        ShownCallsheet shown = shownAsStored();
        c.change(shown);
        EXPECT_TRUE(ShownCallsheetDiffers(shown, record)) << c.what;
    }
}

TEST(ChangeDetection, TheSheetInUseIsComparedThroughItsSnapshot)
{
    const CallsheetRecord record = storedSheet();
    CallsheetPageState page;
    const int k = 3;
    page.CallsheetDeskCache[k] = 2;
    page.CallsheetStatusCache[k] = QStringLiteral("1");
    auto& cache = page.CallsheetCache[k];
    // Items are numbered like the window's boxes; extensions and notes have their own places,
    // given by the page state's constants.
    cache[0] = QStringLiteral("HARPER, JOAN");
    cache[3] = QStringLiteral("555-1234");
    cache[CallsheetPageState::FirstExtensionItem] = QStringLiteral("22");
    cache[9] = QStringLiteral("555-9999");
    // A save keeps the description's final line break in the snapshot, never in the record.
    cache[13] = QStringLiteral("DRUM WILL NOT TURN\nNOISY\n");
    cache[CallsheetPageState::MoreInfoItem] = QStringLiteral("Gate code 12");
    EXPECT_FALSE(CachedCallsheetDiffers(page, k, record));

    CallsheetRecord other = record;
    other.CustomerName = QStringLiteral("Harper, Joan");
    EXPECT_TRUE(CachedCallsheetDiffers(page, k, other));
    other = record;
    other.Status = QStringLiteral("3");
    EXPECT_TRUE(CachedCallsheetDiffers(page, k, other));
    other = record;
    // The number itself still matches, so the difference must come from the extension 22 that the
    // snapshot holds.
    other.CustomerTel1 = QStringLiteral("555-1234");
    EXPECT_TRUE(CachedCallsheetDiffers(page, k, other));
}

TEST(ChangeDetection, OnlyTheSheetsOfThePageThatTheFileHoldsAreCompared)
{
    struct Case {
        int newCount, pageFirstSheet, windows;
    };
    // The count runs from the page's first sheet to the last slot, held between 0 and 4: 7 slots
    // from sheet 5 give 7 - 5 + 1 = 3, 12 slots give 8 and so 4, and 2 slots from sheet 9 give -6
    // and so 0.
    const Case cases[] = {{12, 5, 4}, {9, 5, 4}, {8, 5, 4}, {7, 5, 3}, {5, 5, 1}, {4, 5, 0}, {0, 1, 0}, {2, 9, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(WindowsToCompare(c.newCount, c.pageFirstSheet), c.windows)
            << c.newCount << " slots, page from " << c.pageFirstSheet;
}

} // namespace
} // namespace wf
