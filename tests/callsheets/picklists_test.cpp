/*
 * Drives the pick lists of a call sheet window with simulated keys and clicks, checking which list
 * opens, what a pick writes into the box and where the focus goes next. The text rules are first
 * checked on their own, without a window. The remaining tests share a fixture that installs the
 * windows, fills the type and make lists and puts a counter where the date picker would open.
 * Input goes to window 1, and each test then reads the box text, the list state, the focus widget
 * and the picker count. Box 10 goes with the type list, box 11 with the make list, and box 12 with
 * the time frames and the date picker.
 */
#include "callsheet_fixture.h"

#include "callsheets/picktexts.h"
#include "callsheets/ui/picklists.h"
#include "core/ui/datepicker.h"
#include "core/ui/placement.h"
#include "platform/ui/form.h"

#include <QCalendarWidget>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

TEST(PickTexts, APickReplacesTheItemAfterTheLastSlash)
{
    // What stands up to and including the last slash is kept and the rest gives way to the entry:
    // "WASHER/DRYER/RA" with "RANGE" keeps "WASHER/DRYER/". Without a slash the whole text is
    // replaced, and after a closing slash the entry is simply added.
    const struct {
        const char* box;
        const char* entry;
        const char* result;
    } cases[] = {
        {"WASHER/DR", "DRYER", "WASHER/DRYER"},
        {"WASHER/DRYER/RA", "RANGE", "WASHER/DRYER/RANGE"},
        {"DR", "DRYER", "DRYER"},
        {"", "DRYER", "DRYER"},
        {"WASHER/", "DRYER", "WASHER/DRYER"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(PickedItemText(QString::fromLatin1(c.box), QString::fromLatin1(c.entry)),
                  QString::fromLatin1(c.result));
    }
    // "Any-Tm" in either letter case is written as "!", while another frame is written as it
    // reads. A blank already at the end of the date is not doubled, so "16 THU " and "16 THU" give
    // the same text.
    EXPECT_EQ(PickedTimeFrameText("16 THU ", "Any-Tm"), QStringLiteral("16 THU !"));
    EXPECT_EQ(PickedTimeFrameText("16 THU", "any-tm"), QStringLiteral("16 THU !"));
    EXPECT_EQ(PickedTimeFrameText("16 THU", "8-11"), QStringLiteral("16 THU 8-11"));
    // The answer is a zero-based row, found without regard to case. "dr" passes over DISHWASHER at
    // row 0, whose second letter differs, and stops at row 1; -1 means that no entry begins so.
    EXPECT_EQ(FirstEntryBeginningWith({"DISHWASHER", "DRYER", "RANGE"}, "dr"), 1);
    EXPECT_EQ(FirstEntryBeginningWith({"DISHWASHER", "DRYER", "RANGE"}, "X"), -1);
}

// Call sheet windows with the type and make lists filled as start-up fills them; the
// date picker requests are counted instead of shown, unless a test wants the real one.
class PickListWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The drop-down setting is switched on here because with 0 the lists stay closed, which
        // one of the tests below relies on.
        ts.station().local.CallsheetDropDownLists = 1;
        cs.install();
        for (int k = 1; k <= 4; ++k) {
            cs.w(k).lstTypes->addItems(Types);
            cs.w(k).lstMakes->addItems(Makes);
        }
        // Set after the installation, so that this counter is the action in force when a box asks
        // for a date. It opens no window and so takes no focus away; pickerBox keeps the box of
        // the latest request.
        cs.set->actions.ShowDatePicker = [this](frmCallSheet&, QWidget* box) {
            ++pickerRequests;
            pickerBox = box;
        };
        cs.use(1);
    }

    frmCallSheet& w() { return cs.w(1); }
    QString box(int i) { return w().txtBox[i]->text(); }
    QWidget* focus() { return QApplication::focusWidget(); }
    QString dayAfterTomorrow() const
    {
        // The day comes from the station's clock and not from the machine's, and the text from the
        // same function the picks use, so typed and expected dates agree whenever the tests run.
        return PickedDateText(ts.clock.today().addDays(2), false, ts.clock);
    }
    void clickEntry(QListWidget* list, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        // The entry is scrolled into view first, since the rectangle of a row out of sight lies
        // outside the visible area and a click there would miss it. visualItemRect gives viewport
        // coordinates, hence the click on the viewport and not on the list itself.
        list->scrollToItem(list->item(row));
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), button, Qt::NoModifier, r.center());
        QApplication::processEvents();
    }

    // The tests count on this order: DRYER is row 4 with FREEZER next, and AIR CONDITIONER is row
    // 0. Inserting or moving an entry changes what the arrow keys reach.
    const QStringList Types = {"AIR CONDITIONER", "COOKTOP", "DISHWASHER", "DISPOSER", "DRYER", "FREEZER",
                               "ICE MAKER", "MICROWAVE", "OVEN", "RANGE", "REFRIGERATOR", "WASHER"};
    // MAYTAG must stay at row 4, which the mouse test clicks by number.
    const QStringList Makes = {"AMANA", "FRIGIDAIRE", "GE", "KENMORE", "MAYTAG", "WHIRLPOOL"};
    // Must be declared before cs, which is built on it; members are constructed in this order and
    // destroyed in reverse.
    TestStation ts;
    CallsheetStation cs{ts};
    int pickerRequests = 0;
    QWidget* pickerBox = nullptr;
};

TEST_F(PickListWindow, TypingShowsTheTypesAndLeavingTheBoxCompletesThePick)
{
    cs.type(1, 10, "WASHER/DR");
    ASSERT_TRUE(w().lstTypes->isVisible());
    // The list lines up with the item after the slash, "DR", and not with the WASHER at the
    // beginning of the text.
    EXPECT_EQ(w().lstTypes->currentItem()->text(), QStringLiteral("DRYER"));
    EXPECT_EQ(w().lstTypes->x(), w().txtBox[10]->x());
    // Tab takes the highlighted entry without the focus ever having been in the list, and goes on
    // to the next box.
    cs.press(Qt::Key_Tab);
    EXPECT_EQ(box(10), QStringLiteral("WASHER/DRYER"));
    EXPECT_EQ(focus(), w().txtBox[11]);
    EXPECT_FALSE(w().lstTypes->isVisible());
}

TEST_F(PickListWindow, EnterInTheTypeListPicksTheEntry)
{
    cs.type(1, 10, "DR");
    ASSERT_TRUE(w().lstTypes->isVisible());
    // The first Down only moves the focus into the list and stays on the entry already lined up,
    // DRYER. The second one moves on to FREEZER, which is what Enter then picks.
    cs.press(Qt::Key_Down);
    ASSERT_EQ(focus(), w().lstTypes);
    EXPECT_EQ(w().lstTypes->currentItem()->text(), QStringLiteral("DRYER"));
    cs.press(Qt::Key_Down);
    cs.press(Qt::Key_Return);
    EXPECT_EQ(box(10), QStringLiteral("FREEZER"));
    EXPECT_EQ(focus(), w().txtBox[11]);
    EXPECT_FALSE(w().lstTypes->isVisible());
}

TEST_F(PickListWindow, UpOnTheFirstTypeEntryReturnsToTheBoxWithTheListShown)
{
    // "A" lines up with AIR CONDITIONER, the first row, so one Up from there leaves the list at
    // its upper end.
    cs.type(1, 10, "A");
    ASSERT_TRUE(w().lstTypes->isVisible());
    cs.press(Qt::Key_Down);
    ASSERT_EQ(focus(), w().lstTypes);
    ASSERT_EQ(w().lstTypes->currentRow(), 0);
    cs.press(Qt::Key_Up);
    EXPECT_EQ(focus(), w().txtBox[10]);
    EXPECT_TRUE(w().lstTypes->isVisible());
    // The selection is dropped on the way back while the list stays open, and the typed "A" is
    // left as it was: leaving by the arrow key is no pick.
    EXPECT_TRUE(w().lstTypes->selectedItems().isEmpty());
    EXPECT_EQ(box(10), QStringLiteral("A"));
}

TEST_F(PickListWindow, ATypeListOfOneEntryOrTheSettingOffIsNeverShown)
{
    // One entry leaves nothing to choose from, so the list stays closed although "W" matches it
    // and the setting is on.
    w().lstTypes->clear();
    w().lstTypes->addItem(QStringLiteral("WASHER"));
    cs.type(1, 10, "W");
    EXPECT_FALSE(w().lstTypes->isVisible());
    // Changed after the windows are installed, so this also shows that the setting is looked at
    // when typing and not just at the installation. The make list has several entries, which rules
    // out the one-entry rule as the cause.
    ts.station().local.CallsheetDropDownLists = 0;
    cs.type(1, 11, "W");
    EXPECT_FALSE(w().lstMakes->isVisible());
}

// F1 opens the list of the box again once Escape has closed it: on the item typed in
// the type and make boxes (the whole list for an empty box), and in the appointment
// box the time frames of a date or the date picker.
TEST_F(PickListWindow, F1InTheItemAndAppointmentBoxesOpensTheirListsAgain)
{
    const struct {
        int box;
        const char* typed;
        const char* aligned;  // the list's entry; none: the whole list, nothing selected
    } cases[] = {{10, "WASHER/DR", "DRYER"}, {11, "WH", "WHIRLPOOL"}, {10, "", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QListWidget* list = c.box == 10 ? w().lstTypes : w().lstMakes;
        w().txtBox[c.box]->clear();
        // Takes away the row the previous case left, so that a list lined up by F1 cannot be
        // mistaken for one still standing on an old row.
        list->setCurrentRow(-1);
        cs.type(1, c.box, QString::fromLatin1(c.typed));
        // Hidden directly, so that F1 alone accounts for the list being visible below.
        list->hide();
        cs.press(Qt::Key_F1);
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(focus(), w().txtBox[c.box]);
        // For the empty box the row must still be the -1 set above: the whole list is shown with
        // no entry suggested.
        if (c.aligned)
            EXPECT_EQ(list->currentItem()->text(), QString::fromLatin1(c.aligned));
        else
            EXPECT_EQ(list->currentRow(), -1);
        cs.press(Qt::Key_Escape);
        EXPECT_FALSE(list->isVisible());
    }

    // Entering the empty appointment box already asks once, so F1 on the still empty box makes it
    // two.
    w().txtBox[12]->setFocus();
    ASSERT_EQ(pickerRequests, 1);
    cs.press(Qt::Key_F1);
    EXPECT_EQ(pickerRequests, 2);
    EXPECT_EQ(pickerBox, w().txtBox[12]);
    // With a date in the box F1 leads to the time frames instead, which is why the picker count
    // stays at 2 to the end.
    QTest::keyClicks(w().txtBox[12], dayAfterTomorrow());
    cs.press(Qt::Key_Escape);
    ASSERT_FALSE(w().lstTimes->isVisible());
    cs.press(Qt::Key_F1);
    EXPECT_TRUE(w().lstTimes->isVisible());
    EXPECT_EQ(focus(), w().txtBox[12]);
    EXPECT_EQ(pickerRequests, 2);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(PickListWindow, AMakeTakenWithTabLandsInTheAppointmentBox)
{
    cs.type(1, 11, "WH");
    ASSERT_TRUE(w().lstMakes->isVisible());
    // Tab goes on to the next box, 12, whereas Enter and the mouse put the focus in 13, as the
    // following test shows.
    cs.press(Qt::Key_Tab);
    EXPECT_EQ(box(11), QStringLiteral("WHIRLPOOL"));
    EXPECT_EQ(focus(), w().txtBox[12]) << focus()->objectName().toStdString() << " last key " << w().LastKeyCode;
    // The empty appointment box asks for a date.
    EXPECT_EQ(pickerRequests, 1);
    EXPECT_EQ(pickerBox, w().txtBox[12]);
}

TEST_F(PickListWindow, AMakePickedWithEnterOrTheMouseLandsInTheDescription)
{
    cs.type(1, 11, "GE");
    cs.press(Qt::Key_Down);
    ASSERT_EQ(focus(), w().lstMakes);
    // The focus skips the empty appointment box altogether. Had it passed through, the picker
    // count checked at the end would not be 0.
    cs.press(Qt::Key_Return);
    EXPECT_EQ(box(11), QStringLiteral("GE"));
    EXPECT_EQ(focus(), w().txtBox[13]);

    w().txtBox[11]->clear();
    cs.type(1, 11, "M");
    ASSERT_TRUE(w().lstMakes->isVisible());
    clickEntry(w().lstMakes, 4);
    EXPECT_EQ(box(11), QStringLiteral("MAYTAG"));
    EXPECT_EQ(focus(), w().txtBox[13]);
    EXPECT_FALSE(w().lstMakes->isVisible());
    EXPECT_EQ(pickerRequests, 0);
}

TEST_F(PickListWindow, ADateShowsTheTimeFramesAndAnyTimeWritesTheMark)
{
    // The two days ahead are typed as text, and a complete date is what brings up the frames;
    // nothing in them is selected until the user moves into the list.
    cs.type(1, 12, dayAfterTomorrow());
    EXPECT_EQ(pickerRequests, 1);  // the box was empty when it got the focus
    ASSERT_TRUE(w().lstTimes->isVisible());
    EXPECT_EQ(w().lstTimes->count(), 13);
    EXPECT_TRUE(w().lstTimes->selectedItems().isEmpty());
    // QRect::bottom() is the last row of pixels inside the rectangle, so adding 1 gives the first
    // one below it: the list ends exactly where the box begins. Standing above the box, it is
    // entered with Up and left with Down.
    EXPECT_EQ(w().lstTimes->geometry().bottom() + 1, w().txtBox[12]->y());
    clickEntry(w().lstTimes, 6);  // Any-Tm
    EXPECT_EQ(box(12), dayAfterTomorrow() + QStringLiteral(" !"));
    EXPECT_EQ(focus(), w().txtBox[12]);
    EXPECT_FALSE(w().lstTimes->isVisible());
}

TEST_F(PickListWindow, DownOnTheLastTimeFrameReturnsAndEnterPicksAFrame)
{
    cs.type(1, 12, dayAfterTomorrow());
    ASSERT_TRUE(w().lstTimes->isVisible());
    // The list is entered from below, on its last row: 12 of the 13 rows counted from 0.
    cs.press(Qt::Key_Up);
    ASSERT_EQ(focus(), w().lstTimes);
    EXPECT_EQ(w().lstTimes->currentRow(), 12);
    cs.press(Qt::Key_Down);
    EXPECT_EQ(focus(), w().txtBox[12]);
    EXPECT_TRUE(w().lstTimes->isVisible());
    EXPECT_TRUE(w().lstTimes->selectedItems().isEmpty());
    // Enters the list again at row 12; the eleven further steps lead to row 1, "8-11".
    cs.press(Qt::Key_Up);
    for (int i = 0; i < 11; ++i)
        cs.press(Qt::Key_Up);
    ASSERT_EQ(w().lstTimes->currentItem()->text(), QStringLiteral("8-11"));
    cs.press(Qt::Key_Return);
    EXPECT_EQ(box(12), dayAfterTomorrow() + QStringLiteral(" 8-11"));
    EXPECT_FALSE(w().lstTimes->isVisible());
}

TEST_F(PickListWindow, EmptyingTheAppointmentBoxAsksForADateAgain)
{
    cs.type(1, 12, dayAfterTomorrow());
    ASSERT_EQ(pickerRequests, 1);
    // One Backspace for each character. The count rises by one over the whole loop, so the
    // shortening texts in between ask for nothing.
    for (int i = 0; i < dayAfterTomorrow().size(); ++i)
        cs.press(Qt::Key_Backspace);
    EXPECT_TRUE(box(12).isEmpty());
    EXPECT_EQ(pickerRequests, 2);
    EXPECT_FALSE(w().lstTimes->isVisible());
}

TEST_F(PickListWindow, TheMouseOnTheAppointmentBoxOpensTheDatePickerAsItShould)
{
    // A full appointment and a left click from another box: nothing; the right button
    // always asks.
    w().txtBox[12]->setText(dayAfterTomorrow() + QStringLiteral(" 8-11"));
    // The focus is put elsewhere first, so that the click is an entry into the box and not a click
    // within it.
    w().txtBox[0]->setFocus();
    QApplication::processEvents();
    QTest::mouseClick(w().txtBox[12]->viewport(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(focus(), w().txtBox[12]);
    EXPECT_EQ(pickerRequests, 0);
    QTest::mouseClick(w().txtBox[12]->viewport(), Qt::RightButton);
    QApplication::processEvents();
    EXPECT_EQ(pickerRequests, 1);
    // An empty box clicked from another box asks once; clicked again, no more.
    w().txtBox[0]->setFocus();
    QApplication::processEvents();
    // Emptied while another box has the focus. The clearing and the click that follows add one
    // request between them, from 1 to 2.
    w().txtBox[12]->clear();
    QTest::mouseClick(w().txtBox[12]->viewport(), Qt::LeftButton);
    EXPECT_EQ(pickerRequests, 2);
    // The box has the focus by now, so this click is no entry and the count stays.
    QTest::mouseClick(w().txtBox[12]->viewport(), Qt::LeftButton);
    EXPECT_EQ(pickerRequests, 2);
}

// The picker is a window of its own: while it is open the main window is not the active
// one, and once it is put away the window manager hands the activation back, the focus
// returning to the empty appointment box. That return is no entry into the box: the
// picker just put away stays away.
TEST_F(PickListWindow, TheFocusComingBackWithTheMainWindowOpensNoSecondPicker)
{
    w().txtBox[11]->setFocus();
    QApplication::processEvents();
    cs.press(Qt::Key_Tab);
    ASSERT_EQ(focus(), w().txtBox[12]);
    ASSERT_EQ(pickerRequests, 1);
    for (int putAway = 1; putAway <= 2; ++putAway) {
        SCOPED_TRACE(putAway);
        // A widget without a parent is a top-level window, so showing and activating it takes the
        // activation from the main window as the real picker would.
        QWidget pickerWindow;
        pickerWindow.resize(120, 120);
        pickerWindow.show();
        pickerWindow.activateWindow();
        QApplication::processEvents();
        // Without a real loss of activation the checks below would pass and prove nothing, hence
        // the assertion here and its counterpart after the return.
        ASSERT_FALSE(cs.main->isActiveWindow());
        pickerWindow.hide();
        cs.main->activateWindow();
        QApplication::processEvents();
        ASSERT_TRUE(cs.main->isActiveWindow());
        EXPECT_EQ(focus(), w().txtBox[12]);
        EXPECT_EQ(pickerRequests, 1);
    }
    // Entering the box anew still asks for a day.
    cs.press(Qt::Key_Tab, Qt::ShiftModifier);
    cs.press(Qt::Key_Tab);
    EXPECT_EQ(focus(), w().txtBox[12]);
    EXPECT_EQ(pickerRequests, 2);
}

TEST_F(PickListWindow, AnEmptyAppointmentBoxOpensTheRealDatePicker)
{
    // Puts the real picker in place of the counting action set by the fixture.
    InstallPickLists(*cs.set);
    w().txtBox[11]->setFocus();
    QApplication::processEvents();
    bool pickerShown = false;
    // Queued before the Tab that opens the picker, because the look at it has to happen while it
    // is open. The Escape sent from here is what closes it, so the checks after the key press find
    // it gone.
    QTimer::singleShot(0, [&] {
        Form* picker = Form::findLoaded(QStringLiteral("frmDatePicker"));
        pickerShown = picker && picker->isVisible();
        if (picker) {
            auto* calendar = picker->findChild<QCalendarWidget*>();
            // The key goes to the widget inside the calendar that holds the focus, as a typed one
            // would; the picker itself is the fallback when there is none.
            QWidget* target = calendar && calendar->focusWidget() ? calendar->focusWidget() : picker;
            QTest::keyClick(target, Qt::Key_Escape);
        }
    });
    cs.press(Qt::Key_Tab);
    EXPECT_TRUE(pickerShown);
    EXPECT_FALSE(IsFormShowing(QStringLiteral("frmDatePicker")));
    EXPECT_TRUE(box(12).isEmpty());
}

} // namespace
} // namespace wf
