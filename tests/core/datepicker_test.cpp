/*
 * Checks how a picked day is turned into text for an appointment box, and how the picker window
 * behaves when worked by real key and mouse events. The text functions are tested alone against a
 * fixed clock. The window tests go through the fixture's run(), which queues the user's action
 * first and then makes the blocking request, so the action happens while the picker waits. The
 * fixture's links record each switch of the loading flag together with the box's text at that
 * moment. After a request, the tests look at the box, the focus, the flag and whether the picker
 * is still loaded.
 */
#include "core/ui/datepicker.h"

#include "core/station.h"
#include "platform/clock.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace wf {
namespace {

using test::TestStation;

// 15 May 2017 was a Monday.
const QDate Today(2017, 5, 15);

// The time of day is arbitrary; the fixed date is what makes the expected texts repeatable.
ProgramClock clockAt(const QDate& today)
{
    ProgramClock clock;
    clock.setFixed(QDateTime(today, QTime(9, 0)));
    return clock;
}

TEST(PickedDateText, DayOrMonthForm)
{
    // The short form leaves the month out while the day can still be told from its number and
    // weekday. From 15 May, 8 June is 24 days ahead and stays "8 THU", while 9 June is 25 days
    // ahead and becomes "6/9 FRI". The full-month setting overrides this for near days too.
    const struct {
        const char* what;
        QDate today;
        QDate day;
        bool fullMonth;
        QString text;
    } cases[] = {
        {"five days ahead", Today, QDate(2017, 5, 20), false, QStringLiteral("20 SAT")},
        {"today", Today, Today, false, QStringLiteral("15 MON")},
        {"24 days ahead, next month", Today, QDate(2017, 6, 8), false, QStringLiteral("8 THU")},
        {"25 days ahead", Today, QDate(2017, 6, 9), false, QStringLiteral("6/9 FRI")},
        {"26 days ahead", Today, QDate(2017, 6, 10), false, QStringLiteral("6/10 SAT")},
        {"yesterday", Today, QDate(2017, 5, 14), false, QStringLiteral("14 SUN")},
        {"last month", Today, QDate(2017, 4, 17), false, QStringLiteral("17 MON")},
        {"full month always", Today, QDate(2017, 5, 20), true, QStringLiteral("5/20 SAT")},
        {"full month for yesterday", Today, QDate(2017, 5, 14), true, QStringLiteral("5/14 SUN")},
        // Short forms that would be read back as another day get their month.
        {"two months back, no day of that name near", Today, QDate(2017, 3, 15), false, QStringLiteral("3/15 WED")},
        {"two months back, same weekday next month", QDate(2017, 6, 15), QDate(2017, 4, 10), false,
         QStringLiteral("4/10 MON")},
        {"next month, read back past this February's day", QDate(2017, 2, 28), QDate(2017, 3, 20), false,
         QStringLiteral("20 MON")},
        {"two months back over February", QDate(2017, 4, 15), QDate(2017, 2, 10), false, QStringLiteral("2/10 FRI")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Some cases move today as well, so each gets its own clock.
        const ProgramClock clock = clockAt(c.today);
        EXPECT_EQ(PickedDateText(c.day, c.fullMonth, clock), c.text);
    }
}

TEST(PickedAppointmentText, KeepsOnlyALoneTimeWindow)
{
    // The old text survives only if, once trimmed, it is nothing but a time window such as "9-12".
    // The default frame is then added at the end, so "  9-12 " with frame "8-5" gives "20 SAT 9-12
    // 8-5". Without a frame, the result ends in a space.
    const struct {
        QString old;
        QString frame;
        QString text;
    } cases[] = {
        {QString(), QString(), QStringLiteral("20 SAT ")},
        {QString(), QStringLiteral("8-5"), QStringLiteral("20 SAT 8-5")},
        {QStringLiteral("9-12"), QString(), QStringLiteral("20 SAT 9-12 ")},
        {QStringLiteral("  9-12 "), QStringLiteral("8-5"), QStringLiteral("20 SAT 9-12 8-5")},
        {QStringLiteral("4/19 WED 9-12"), QString(), QStringLiteral("20 SAT ")},
        {QStringLiteral("9"), QString(), QStringLiteral("20 SAT ")},
        {QStringLiteral("call"), QString(), QStringLiteral("20 SAT ")},
        {QStringLiteral("9-12 PM"), QString(), QStringLiteral("20 SAT ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PickedAppointmentText(QStringLiteral("20 SAT"), c.old, c.frame), c.text) << c.old.toStdString();
}

// ---- The picker on screen -------------------------------------------------------------

QString textOf(const QWidget* box)
{
    // The box must be a QLineEdit or a QPlainTextEdit, because the second cast is used without a
    // check. The same holds for setText() and caretOf().
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    return qobject_cast<const QPlainTextEdit*>(box)->toPlainText();
}

void setText(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else
        qobject_cast<QPlainTextEdit*>(box)->setPlainText(text);
}

int caretOf(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->cursorPosition();
    return qobject_cast<const QPlainTextEdit*>(box)->textCursor().position();
}

// The calendar widget does not expose its grid of days, so it is looked up as a child view. Keys
// and clicks have to be sent there to act as a user's would.
QAbstractItemView* dayGrid(frmDatePicker& picker)
{
    return picker.MonthView1->findChild<QAbstractItemView*>();
}

// Moves the calendar's selection from today by arrow keys.
void moveDays(frmDatePicker& picker, int days)
{
    // Whole weeks go by the up and down keys and the rest day by day: 26 days are three presses
    // down and five to the right, and -1 is one press to the left. The keys start from the current
    // selection, so the distance counts from today only if the picker has just opened.
    QAbstractItemView* grid = dayGrid(picker);
    for (; days >= 7; days -= 7)
        QTest::keyClick(grid, Qt::Key_Down);
    for (; days <= -7; days += 7)
        QTest::keyClick(grid, Qt::Key_Up);
    for (; days > 0; --days)
        QTest::keyClick(grid, Qt::Key_Right);
    for (; days < 0; ++days)
        QTest::keyClick(grid, Qt::Key_Left);
}

void clickSelectedDay(frmDatePicker& picker)
{
    QAbstractItemView* grid = dayGrid(picker);
    // The cell's rectangle is in viewport coordinates, so the click is sent to the viewport and
    // not to the view itself.
    const QRect cell = grid->visualRect(grid->currentIndex());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// A window holding boxes, named as the forms that ask for the picker.
struct BoxWindow {
    // The boxes are created as children of this form and are deleted with it, so pointers returned
    // by add() are good only while the window object lives.
    std::unique_ptr<Form> form = std::make_unique<Form>();
    template <typename Box>
    Box* add(const QString& name, int x, int y)
    {
        auto* box = new Box(form.get());
        box->setObjectName(name);
        box->setGeometry(x, y, 120, 22);
        box->show();
        return box;
    }
    BoxWindow(const QString& name, QPoint at)
    {
        form->setObjectName(name);
        // The position is given in pixels and converted, whereas the size is in twips already.
        form->setTwipsGeometry(pixelsToTwips(at.x()), pixelsToTwips(at.y()), 6000, 3000);
        form->Show();
    }
};

struct DatePickerTest : ::testing::Test {
    TestStation ts;
    Station& station = ts.station();
    QString defaultFrame;
    // CallsheetsLoading as the picker switched it, and the box's text at each switch.
    std::vector<bool> loading;
    QStringList textAtSwitch;
    // A guarded pointer, so the recording link sees null and not a stale address if the box has
    // been destroyed.
    QPointer<QWidget> watchedBox;
    std::function<QWidget*()> activeCallsheet;

    // Fixes the day before any picker exists, as the expected texts and the starting selection
    // depend on it.
    DatePickerTest() { ts.clock.setFixed(QDateTime(Today, QTime(10, 30))); }

    DatePickerLinks links()
    {
        DatePickerLinks l;
        // The frame is read when the picker asks for it, but the active call sheet function below
        // is copied when the links are built. A test must therefore set that one before calling
        // run().
        l.defaultTimeFrame = [this] { return defaultFrame; };
        l.setCallsheetsLoading = [this](bool on) {
            loading.push_back(on);
            textAtSwitch << (watchedBox ? textOf(watchedBox) : QString());
        };
        l.activeCallsheetWindow = activeCallsheet;
        return l;
    }

    // Shows the picker for the box and works it, while it waits, with `action`.
    QPointer<frmDatePicker> run(QWidget* box, const std::function<void(frmDatePicker&)>& action)
    {
        watchedBox = box;
        QPointer<frmDatePicker> picker = &frmDatePicker::ForRequest(station, links());
        bool acted = false;
        // Queued before the request because ShowForRequest does not return until the picker is put
        // away. The timer fires from the event loop that runs during that wait.
        QTimer::singleShot(0, [&] {
            acted = true;
            if (picker && picker->isVisible())
                action(*picker);
            else
                ADD_FAILURE() << "the picker is not showing";
        });
        // If the action fails to put the picker away, this hides it after five seconds, so the
        // test fails and does not hang. The pointer is captured by value because the timer can
        // fire after run() has returned.
        QTimer::singleShot(5000, [picker] {
            if (picker && picker->isVisible()) {
                ADD_FAILURE() << "the picker was still waiting";
                picker->Hide();
            }
        });
        picker->ShowForRequest(box);
        EXPECT_TRUE(acted);
        return picker;
    }

    ~DatePickerTest() override
    {
        // A picker put away with Tab stays loaded, so it is unloaded here, while the station it
        // was built for still exists. Its deferred deletion is then delivered by hand, as no event
        // loop runs at this point.
        if (auto* left = Form::findLoaded(QStringLiteral("frmDatePicker")))
            left->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Choosing a day by click or by Enter writes the text, puts the caret at its end, returns the
// focus to the box and unloads the picker.
TEST_F(DatePickerTest, ADayChosenIsWrittenIntoTheBox)
{
    enum class How { Click, Enter };
    const struct {
        const char* what;
        QString before;
        int daysAhead;
        bool fullMonth;
        QString frame;
        How how;
        QString after;
    } cases[] = {
        {"a click in an empty box", QString(), 5, false, QString(), How::Click, QStringLiteral("20 SAT ")},
        {"26 days ahead", QString(), 26, false, QString(), How::Click, QStringLiteral("6/10 SAT ")},
        {"yesterday", QString(), -1, false, QString(), How::Click, QStringLiteral("14 SUN ")},
        {"full month on", QString(), 5, true, QString(), How::Click, QStringLiteral("5/20 SAT ")},
        {"a typed time window stays", QStringLiteral("9-12"), 5, false, QString(), How::Click,
         QStringLiteral("20 SAT 9-12 ")},
        {"a whole reference is replaced", QStringLiteral("4/19 WED 9-12"), 5, false, QString(), How::Click,
         QStringLiteral("20 SAT ")},
        {"the one time frame of the list", QString(), 5, false, QStringLiteral("8-5"), How::Click,
         QStringLiteral("20 SAT 8-5")},
        {"Enter takes the selected day", QStringLiteral("9-12"), 5, false, QString(), How::Enter,
         QStringLiteral("20 SAT 9-12 ")},
        {"Enter on today", QString(), 0, false, QString(), How::Enter, QStringLiteral("15 MON ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoxWindow schedule(QStringLiteral("frmSchdList"), {40, 300});
        auto* box = schedule.add<QLineEdit>(QStringLiteral("txtDtTm"), 20, 150);
        // The old text matters: a lone time window is carried over into the result, while a whole
        // reference is replaced.
        setText(box, c.before);
        station.local.FullMonthInAppointments = c.fullMonth;
        defaultFrame = c.frame;
        loading.clear();
        textAtSwitch.clear();

        const QPointer<frmDatePicker> picker = run(box, [&](frmDatePicker& p) {
            EXPECT_EQ(p.MonthView1->selectedDate(), Today) << "each request starts at today";
            moveDays(p, c.daysAhead);
            if (c.how == How::Click)
                clickSelectedDay(p);
            else
                QTest::keyClick(dayGrid(p), Qt::Key_Return);
        });

        QCoreApplication::processEvents();
        EXPECT_EQ(textOf(box), c.after);
        EXPECT_EQ(caretOf(box), c.after.size());
        EXPECT_EQ(schedule.form->focusWidget(), box);
        // The flag goes on once and off once for each request, whatever the outcome.
        EXPECT_EQ(loading, (std::vector<bool>{true, false}));
        EXPECT_EQ(textAtSwitch, (QStringList{c.before, c.before})) << "the box is written after the flag is off";
        EXPECT_EQ(Form::findLoaded(QStringLiteral("frmDatePicker")), nullptr) << "unloaded after the choice";
        // The unload leaves the object waiting for deletion; delivering that event here lets the
        // next check see the pointer become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(picker.isNull());
    }
}

TEST_F(DatePickerTest, EscapeAndTheCloseBoxLeaveTheBoxAlone)
{
    const struct {
        const char* what;
        std::function<void(frmDatePicker&)> putAway;
    } cases[] = {
        {"Escape", [](frmDatePicker& p) { QTest::keyClick(dayGrid(p), Qt::Key_Escape); }},
        {"close box", [](frmDatePicker& p) { p.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoxWindow schedule(QStringLiteral("frmSchdList"), {40, 300});
        auto* box = schedule.add<QLineEdit>(QStringLiteral("txtDtTm"), 20, 150);
        box->setText(QStringLiteral("4/19 WED 9-12"));
        loading.clear();
        const QPointer<frmDatePicker> picker = run(box, [&](frmDatePicker& p) {
            // Moving the selection first shows that arrow keys alone write nothing and that
            // putting the picker away discards the move.
            moveDays(p, 3);
            c.putAway(p);
        });
        EXPECT_EQ(box->text(), QStringLiteral("4/19 WED 9-12"));
        EXPECT_EQ(loading, (std::vector<bool>{true, false}));
        EXPECT_EQ(Form::findLoaded(QStringLiteral("frmDatePicker")), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(picker.isNull());
    }
}

// Both call sheet windows have a box with the same name, so the window that gets the focus shows
// which one the picker used. It should be the call sheet in use if the link reports one, and
// otherwise the window of the box itself.
TEST_F(DatePickerTest, TabMovesOnAndKeepsThePickerForTheNextRequest)
{
    BoxWindow first(QStringLiteral("frmCallSheet1"), {0, 0});
    auto* appointment = first.add<QPlainTextEdit>(QStringLiteral("txtBox_12"), 20, 100);
    auto* ownNext = first.add<QPlainTextEdit>(QStringLiteral("txtBox_13"), 20, 130);
    BoxWindow second(QStringLiteral("frmCallSheet2"), {420, 0});
    auto* otherNext = second.add<QPlainTextEdit>(QStringLiteral("txtBox_13"), 20, 130);
    BoxWindow schedule(QStringLiteral("frmSchdList"), {0, 300});
    auto* scheduleBox = schedule.add<QLineEdit>(QStringLiteral("txtDtTm"), 20, 100);
    auto* tech = schedule.add<QLineEdit>(QStringLiteral("txtTech"), 20, 130);
    appointment->setPlainText(QStringLiteral("9-12"));
    scheduleBox->setText(QStringLiteral("10-1"));

    const struct {
        const char* what;
        QWidget* box;
        Form* activeCallsheet;  // nullptr: not told
        QWidget* next;
        Form* nextWindow;
    } cases[] = {
        {"call sheet box, its own window", appointment, nullptr, ownNext, first.form.get()},
        {"call sheet box, the call sheet in use", appointment, second.form.get(), otherNext, second.form.get()},
        {"schedule box", scheduleBox, nullptr, tech, schedule.form.get()},
    };
    QPointer<frmDatePicker> previous;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form* active = c.activeCallsheet;
        // An empty function stands for a link that is not set, which is different from a link that
        // returns null.
        activeCallsheet = active ? std::function<QWidget*()>([active] { return active; }) : nullptr;
        const QString before = textOf(c.box);
        loading.clear();
        const QPointer<frmDatePicker> picker = run(c.box, [&](frmDatePicker& p) {
            // The previous request left the same picker two days ahead, so this also checks that
            // the selection is reset each time.
            EXPECT_EQ(p.MonthView1->selectedDate(), Today);
            moveDays(p, 2);
            QTest::keyClick(dayGrid(p), Qt::Key_Tab);
        });
        // Unlike a choice or Escape, Tab only hides the picker, so the same object must come back
        // for the following request.
        if (previous) {
            EXPECT_EQ(picker, previous) << "the hidden picker serves the next request";
        }
        ASSERT_FALSE(picker.isNull());
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(Form::findLoaded(QStringLiteral("frmDatePicker")), picker.data());
        EXPECT_EQ(textOf(c.box), before);
        EXPECT_EQ(c.nextWindow->focusWidget(), c.next);
        EXPECT_EQ(loading, (std::vector<bool>{true, false}));
        previous = picker;
    }
}

TEST_F(DatePickerTest, OpensCentredAboveTheBox)
{
    // This window is not shown; its name and position are enough for it to count in the expected
    // place. At 15 twips to the pixel, 20 and 10 pixels give the 300 and 150 used below.
    QWidget main;
    main.setObjectName(QStringLiteral("frmMDIMenu"));
    main.setGeometry(20, 10, 300, 200);
    BoxWindow window(QStringLiteral("frmSchdList"), {100, 200});
    auto* box = window.add<QLineEdit>(QStringLiteral("txtDtTm"), 30, 40);

    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    // Escape unloads the picker, so its place and size are read while it is still on screen.
    run(box, [&](frmDatePicker& p) {
        left = p.Left();
        top = p.Top();
        width = p.Width();
        height = p.Height();
        QTest::keyClick(dayGrid(p), Qt::Key_Escape);
    });
    // The tolerance of 15 twips is one pixel, which allows for rounding between the two units.
    EXPECT_NEAR(width, 2700 + 115, 15);
    EXPECT_NEAR(height, 2370 + 400, 15);
    // Main window 300, 150; box window 1500, 3000; box 450, 600 and 1800 wide.
    EXPECT_NEAR(left, 300 + 1500 + 75 + 450 - (2815 - 1800) / 2.0, 15);
    // The sum comes to 2415. The picker's own height of 2770 is taken off, so a taller picker
    // would open higher up and not lower down.
    EXPECT_NEAR(top, 150 + 3000 + 75 + 600 - 2770 + 1360, 15);
}

} // namespace
} // namespace wf
