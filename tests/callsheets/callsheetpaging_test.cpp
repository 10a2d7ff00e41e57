/*
 * Sends the paging keys to the call sheet windows and checks which page and window end up in use
 * and what was saved on the way. A page is four windows, so pages begin at sheets 1, 5, 9 and 13,
 * and window k shows sheet PageFirstSheet + k - 1. Most tests write a file of sheets, install the
 * windows, show a page, press a key, then read the page state and the file's slots. The last test
 * calls the rules behind PgDn directly, without windows.
 */
#include "callsheet_fixture.h"

#include "callsheets/callsheetpaging.h"
#include "callsheets/ui/callsheetnavigation.h"
#include "support/qt_printers.h"

#include <QRadioButton>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

class CallsheetPagingTest : public ::testing::Test {
protected:
    TestStation ts;
    CallsheetStation cs{ts};
    CallsheetPageState& page() { return cs.set->page; }

    void installWith(int sheets)
    {
        // The file has to be there before install, which loads the windows from it.
        test::writeCallsheetFile(ts, test::namedSheets(sheets));
        cs.install();
    }
    void showPage(int first, int active)
    {
        // The load reads the page that PageFirstSheet names, so it is set first, to 1, 5, 9 or 13;
        // the window is put in use after the load, over whatever was in use before.
        page().PageFirstSheet = first;
        cs.set->LoadCallsheetPage(false);
        cs.use(active);
    }
    QString shownName(int k) { return cs.w(k).txtBox[0]->text(); }
};

TEST_F(CallsheetPagingTest, CtrlPgDnShowsThePageOfTheFirstFreeSlot)
{
    // The first free slot is one past the last sheet. With 6 sheets it is slot 7, the third window
    // of the page beginning at 5; with 8 the page is full and slot 9 opens the next one.
    const struct {
        int sheets, first, active;
    } cases[] = {{0, 1, 1}, {6, 5, 3}, {8, 9, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheets);
        // Each case has a station and windows of its own, so no sheets or page state carry over
        // from the case before.
        TestStation station;
        CallsheetStation s(station);
        test::writeCallsheetFile(station, test::namedSheets(c.sheets));
        s.install();
        s.set->page.PageFirstSheet = 1;
        s.set->LoadCallsheetPage(false);
        s.use(1);
        s.press(Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(s.set->page.PageFirstSheet, c.first);
        EXPECT_EQ(s.set->page.ActiveCallsheet, c.active);
    }
}

TEST_F(CallsheetPagingTest, CtrlPgDnSavesTheEditFirst)
{
    // Window 2 of page 1 is slot 2, where the typed address has to be found after the move to the
    // page of free slot 6.
    installWith(5);
    showPage(1, 2);
    cs.type(2, 1, QStringLiteral("9 OAK AVE"));
    cs.press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(page().PageFirstSheet, 5);
    EXPECT_FALSE(page().CallsheetEdited);
    EXPECT_EQ(test::readSlot(ts.station(), 2).CustomerAddress, QStringLiteral("9 OAK AVE"));
}

TEST_F(CallsheetPagingTest, PgDnIsRefusedUnlessWindowFourIsAssignedOrBeingTyped)
{
    installWith(6);
    // Sheets 5 and 6 fill windows 1 and 2, so window 4 is free and window 2 is in use. The refusal
    // comes before any save: the edit flag and the text stay, and slot 6 keeps its empty address.
    showPage(5, 2);
    cs.type(2, 1, QStringLiteral("UNSAVED"));
    cs.press(Qt::Key_PageDown);
    EXPECT_EQ(page().PageFirstSheet, 5);
    EXPECT_TRUE(page().CallsheetEdited);
    EXPECT_EQ(cs.w(2).txtBox[1]->text(), QStringLiteral("UNSAVED"));
    EXPECT_TRUE(test::readSlot(ts.station(), 6).CustomerAddress.isEmpty());

    // Typing a new sheet into window 4: saved as the last sheet, then the next page.
    showPage(5, 4);
    // Window 4 stands at place 8, but the sheet is appended behind sheet 6 and so lands in slot 7,
    // leaving no gap.
    cs.type(4, 0, QStringLiteral("EIGHTH"));
    cs.press(Qt::Key_PageDown);
    EXPECT_EQ(test::readSlot(ts.station(), 7).CustomerName, QStringLiteral("EIGHTH"));
    EXPECT_EQ(page().PageFirstSheet, 9);
    EXPECT_EQ(page().ActiveCallsheet, 1);
    EXPECT_EQ(cs.w(1).caption(), CallsheetCaption(0));
}

TEST_F(CallsheetPagingTest, PgDnKeepsTheWindowPlaceUnlessThatPassesTheFirstFreeWindow)
{
    // Page 9 holds sheets 9 and 10, so window 3 is its first free one: 4 falls back to 3, and the
    // lower windows keep their place.
    const struct {
        int from, to;
    } cases[] = {{4, 3}, {3, 3}, {2, 2}, {1, 1}};
    installWith(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        showPage(5, c.from);
        cs.press(Qt::Key_PageDown);
        EXPECT_EQ(page().PageFirstSheet, 9);
        EXPECT_EQ(page().ActiveCallsheet, c.to);
    }
}

TEST_F(CallsheetPagingTest, PgUpMovesBackAPageAndIsRefusedOnPageOne)
{
    installWith(10);
    showPage(1, 1);
    cs.type(1, 1, QStringLiteral("KEPT"));
    cs.press(Qt::Key_PageUp);
    EXPECT_EQ(page().PageFirstSheet, 1);
    EXPECT_TRUE(page().CallsheetEdited);

    // Window 3 is free on page 9; going up keeps the place, which on page 5 is sheet 5 + 3 - 1 =
    // 7.
    showPage(9, 3);
    cs.press(Qt::Key_PageUp);
    EXPECT_EQ(page().PageFirstSheet, 5);
    EXPECT_EQ(page().ActiveCallsheet, 3);
    EXPECT_EQ(shownName(3), QStringLiteral("SHEET 7"));
}

TEST_F(CallsheetPagingTest, CtrlPgUpShowsTheFirstPageWithWindowOneInUse)
{
    installWith(10);
    showPage(9, 2);
    cs.type(2, 1, QStringLiteral("TENTH"));
    cs.press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(page().PageFirstSheet, 1);
    EXPECT_EQ(page().ActiveCallsheet, 1);
    EXPECT_EQ(shownName(1), QStringLiteral("SHEET 1"));
    EXPECT_EQ(test::readSlot(ts.station(), 10).CustomerAddress, QStringLiteral("TENTH"));
}

TEST_F(CallsheetPagingTest, CtrlEnterStepsToTheNextWindowAndOverThePageEdge)
{
    installWith(10);
    // Window 4 is the page's last, so one step on is window 1 of page 5.
    showPage(1, 4);
    cs.press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(page().PageFirstSheet, 5);
    EXPECT_EQ(page().ActiveCallsheet, 1);

    cs.type(1, 1, QStringLiteral("STEPPED"));
    cs.press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(page().ActiveCallsheet, 2);
    EXPECT_EQ(test::readSlot(ts.station(), 5).CustomerAddress, QStringLiteral("STEPPED"));
    // The key carried out types nothing into the box.
    EXPECT_EQ(cs.w(1).txtBox[1]->text(), QStringLiteral("STEPPED"));

    // On a free sheet without edits it beeps and stays.
    showPage(9, 3);
    cs.press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(page().ActiveCallsheet, 3);
    EXPECT_EQ(page().PageFirstSheet, 9);
}

TEST_F(CallsheetPagingTest, CtrlBackspaceStepsBackAndIsRefusedOnSheetOne)
{
    installWith(10);
    showPage(5, 1);
    cs.press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(page().PageFirstSheet, 1);
    EXPECT_EQ(page().ActiveCallsheet, 4);

    showPage(1, 1);
    cs.press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(page().PageFirstSheet, 1);
    EXPECT_EQ(page().ActiveCallsheet, 1);
    EXPECT_EQ(shownName(1), QStringLiteral("SHEET 1"));
}

TEST_F(CallsheetPagingTest, AltBackspaceStopsOnWindowOneOfPageOneWhenNothingEarlierIsEditable)
{
    // All six sheets carry status 5, which the walk passes over; it ends on sheet 1 though that
    // sheet is not editable either.
    QList<CallsheetRecord> sheets;
    for (int i = 1; i <= 6; ++i)
        sheets.append(test::namedSheet(QStringLiteral("DONE %1").arg(i), 1, QStringLiteral("5")));
    test::writeCallsheetFile(ts, sheets);
    cs.install();
    showPage(5, 3);
    cs.press(Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(page().PageFirstSheet, 1);
    EXPECT_EQ(page().ActiveCallsheet, 1);
}

TEST_F(CallsheetPagingTest, AltEnterWalksOnToTheNextEditableSheet)
{
    QList<CallsheetRecord> sheets = test::namedSheets(6);
    // The list counts from 0, so sheets 2, 3 and 4 are changed: two by status, one by belonging to
    // desk 2. Sheet 5 is the next that can be edited, in window 1 of page 5.
    sheets[1].Status = QStringLiteral("5");
    sheets[2].ActiveDesk = 2;
    sheets[3].Status = QStringLiteral("4");
    test::writeCallsheetFile(ts, sheets);
    cs.install();
    showPage(1, 1);
    cs.press(Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(page().PageFirstSheet, 5);
    EXPECT_EQ(page().ActiveCallsheet, 1);
    EXPECT_EQ(shownName(1), QStringLiteral("SHEET 5"));
}

TEST_F(CallsheetPagingTest, AltPgDnMovesToTheNextPageWithAnEditableSheet)
{
    // Sheets 1 to 8 belong to desk 2, so page 5 is skipped whole and page 9, with this desk's four
    // sheets, is the first to stop at.
    QList<CallsheetRecord> sheets;
    for (int i = 1; i <= 8; ++i)
        sheets.append(test::namedSheet(QStringLiteral("OTHER %1").arg(i), 2));
    sheets.append(test::namedSheets(4));
    test::writeCallsheetFile(ts, sheets);
    cs.install();
    showPage(1, 1);
    cs.press(Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(page().PageFirstSheet, 9);

    // On the last page, with a free window there, it refuses and stays.
    showPage(13, 1);
    cs.press(Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(page().PageFirstSheet, 13);
}

TEST_F(CallsheetPagingTest, AltPgUpMovesBackToAPageWithAnEditableSheetOrToPageOne)
{
    QList<CallsheetRecord> sheets = test::namedSheets(4);
    for (int i = 5; i <= 12; ++i)
        sheets.append(test::namedSheet(QStringLiteral("OTHER %1").arg(i), 2));
    test::writeCallsheetFile(ts, sheets);
    cs.install();
    // Page 13 is empty and pages 9 and 5 hold desk 2's sheets, so the walk goes back to page 1.
    showPage(13, 1);
    cs.press(Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_EQ(page().PageFirstSheet, 1);
}

TEST_F(CallsheetPagingTest, AFailedSaveStopsTheMove)
{
    installWith(6);
    showPage(5, 3);
    cs.type(3, 0, QStringLiteral("NEW ONE"));
    // The three keys below save before they move, so a save that returns false has to leave page,
    // window, edit flag and text as they were.
    cs.set->actions.WriteFormToFile = [] { return false; };
    cs.press(Qt::Key_PageUp);
    cs.press(Qt::Key_PageDown, Qt::ControlModifier);
    cs.press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(page().PageFirstSheet, 5);
    EXPECT_EQ(page().ActiveCallsheet, 3);
    EXPECT_TRUE(page().CallsheetEdited);
    EXPECT_EQ(shownName(3), QStringLiteral("NEW ONE"));
}

TEST(CallsheetPaging, WindowAfterPageDownStepsBackOverUnassignedWindows)
{
    const struct {
        int active;
        // Index 0 is unused, so that windows 1 to 4 index the array directly. From 4 with windows
        // 1 and 2 assigned the result is 3: it steps back while the window before is unassigned,
        // and stops at 1 at the latest.
        std::array<bool, 5> assigned;
        int expected;
    } cases[] = {
        {4, {false, true, true, false, false}, 3}, {4, {false, false, false, false, false}, 1},
        {2, {false, true, true, false, false}, 2}, {4, {false, true, true, true, true}, 4},
        {3, {false, true, false, false, false}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        EXPECT_EQ(WindowAfterPageDown(c.active, c.assigned), c.expected);
    }
    // An assigned window 4 allows PgDn from any window; without it, the window in use has to be 4
    // and an edit has to be under way.
    EXPECT_TRUE(PageDownAllowed(true, 1, false));
    EXPECT_TRUE(PageDownAllowed(false, 4, true));
    EXPECT_FALSE(PageDownAllowed(false, 3, true));
    EXPECT_FALSE(PageDownAllowed(false, 4, false));
}

} // namespace
} // namespace wf
