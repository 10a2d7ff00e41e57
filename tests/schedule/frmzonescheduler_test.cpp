#include "callsheets/callsheet_fixture.h"
#include "core/passwordverifier.h"
#include "files/streets.h"
#include "jobs/ui/frmwipreview.h"
#include "core/station.h"
#include "platform/canvas.h"
#include "schedule/schedule_test_fixture.h"
#include "schedule/ui/frmschdlist.h"
#include "schedule/ui/frmzonescheduler.h"
#include "schedule/zoneloads.h"
#include "program/ui/frmmdimenu.h"
#include "support/outage_at_look.h"
#include "support/recording_sound.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace wf {
namespace {

using test::CallsheetStation;
using test::OutageAtTheLook;
using test::RecordingSound;
using test::TestStation;
using namespace schedtest;

// Builds the bytes of a ZoneLoads file: seven capacities a zone, Sunday first, each in four bytes
// with the low byte in front. A capacity of 300 becomes 2C 01 00 00. A zone thus takes 28 bytes,
// and three zones take 84. Only the low 16 bits of a capacity are kept.
QByteArray zoneFile(const QList<std::array<int, 7>>& zones)
{
    QByteArray bytes;
    for (const auto& week : zones)
        for (int capacity : week) {
            bytes.append(char(capacity & 0xFF)).append(char((capacity >> 8) & 0xFF));
            bytes.append(2, '\0');
        }
    return bytes;
}
// The same capacity on all seven days, for tests whose result should not hang on the weekday
// shown.
std::array<int, 7> every(int capacity)
{
    std::array<int, 7> week;
    week.fill(capacity);
    return week;
}

class ZoneSchedulerTest : public ::testing::Test {
protected:
    // The files come first and the handlers after them. The schedule starts empty, so a zone has
    // no load until a test writes lines with writeSchedule.
    ZoneSchedulerTest()
    {
        write(s().paths.ZoneListTxtPath, "93001\t1\r\n");
        write(s().paths.SchdListPath, QByteArray());
        InstallSchdList(*cs.main, s());
        InstallZoneScheduler(*cs.main, s());
    }
    Station& s() { return ts.station(); }
    // Truncates, so each call replaces the whole file. The file is closed when out goes out of
    // scope, and its contents are then on hand for the form.
    void write(const QString& path, const QByteArray& bytes)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    void writeSchedule(const QList<Line>& lines)
    {
        QByteArray bytes;
        for (const Line& l : lines)
            bytes += recordOf(l);
        write(s().paths.SchdListPath, bytes);
    }
    // A zone of 0 stands for a line without a valid zone. The job count is what the line adds to
    // its zone's load, so a single line can fill a zone.
    static Line booked(qint32 invoice, const char* appointment, qint16 zone, qint16 jobCount = 1)
    {
        Line l = job(invoice, appointment);
        l.zone = zone;
        l.jobCount = jobCount;
        return l;
    }
    QString exceptionsPath() { return ZoneLoadsExceptionsPath(s().paths.ZoneLoadsPath); }

    // Passes over a form that is unloaded but still listed, so null means that the scheduler is
    // closed.
    frmZoneScheduler* form() const
    {
        for (Form* f : Form::loadedForms())
            if (auto* z = qobject_cast<frmZoneScheduler*>(f); z && !z->isUnloaded())
                return z;
        return nullptr;
    }
    frmZoneScheduler& f() const { return *form(); }
    // Lets waiting events run before looking, since a close may still be in the queue. Use this
    // rather than form() alone after a key or click that should close the window.
    bool gone()
    {
        QApplication::processEvents();
        return form() == nullptr;
    }
    // A request as a box of another window makes it.
    void request(QWidget* callingForm, QWidget* callingBox, QWidget* target, bool notForInsertion = false)
    {
        ShowZoneSchedulerForRequest(*cs.main, s(), callingForm, callingBox, target, notForInsertion);
        QApplication::processEvents();
        ASSERT_NE(form(), nullptr);
    }
    // A stand-in calling form with its city and appointment boxes.
    void requestFromBox(const QString& city, bool notForInsertion = false)
    {
        // A new caller replaces the one before, which takes its two boxes with it, so cityBox and
        // target are set again at once. The target begins as "old": finding that text later proves
        // that nothing was inserted.
        caller = std::make_unique<QWidget>();
        caller->setObjectName(QStringLiteral("frmCallSheet_9"));
        cityBox = new QLineEdit(city, caller.get());
        target = new QLineEdit(QStringLiteral("old"), caller.get());
        request(caller.get(), cityBox, target, notForInsertion);
    }
    // The key goes to the widget that has the focus, as it would for a user, so the form's
    // handling of keys is tested from there. With no focus widget the form itself gets it.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(&f()), k, m);
        QApplication::processEvents();
    }
    // The calendar's inner view is what receives arrow keys and double clicks, not the calendar
    // widget around it.
    QAbstractItemView* grid() const { return f().MonthView1->findChild<QAbstractItemView*>(); }
    QLabel* label(const QString& name) const { return f().findChild<QLabel*>(name); }
    // Positions on the drawing are in twips, while the image is addressed in pixels.
    QRgb pixelAt(int xTwips, int yTwips) const
    {
        return f().graphImage().image().pixel(xTwips / TwipsPerPixel, yTwips / TwipsPerPixel);
    }

    // The order matters: cs keeps to the station given to it and must be destroyed before ts.
    TestStation ts;
    CallsheetStation cs{ts};
    RecordingSound sound;
    std::unique_ptr<QWidget> caller;
    QLineEdit* cityBox = nullptr;
    QLineEdit* target = nullptr;
};

// ---- Opening and inserting ---------------------------------------------------------------

TEST_F(ZoneSchedulerTest, ACallSheetCityBoxOpensItsZoneAndEnterInsertsTheDayIntoTheAppointmentBox)
{
    // A Thursday: 25 days ahead is Monday 5/20, 24 days ahead Sunday 5/19.
    ts.clock.setFixed(QDateTime(QDate(2024, 4, 25), QTime(9, 0)));
    // Four zones are needed for [Z4] to be a zone of the graph and to be highlighted.
    write(s().paths.ZoneLoadsPath, zoneFile({every(5), every(5), every(5), every(5)}));
    test::writeCallsheetFile(ts, {});
    cs.install();
    cs.use(1);
    frmCallSheet& sheet = cs.w(1);
    // Box 2 is the customer's city and box 7 the location's. With the setting off, the appointment
    // names no month at 0 or 24 days ahead but does at 25; with it on, the 24-day case gets its
    // month too.
    const struct {
        int box, days;
        bool fullMonth;
        const char* appointment;
    } cases[] = {
        {2, 25, false, "5/20 MON !"},
        {7, 24, false, "19 SUN !"},
        {2, 24, true, "5/19 SUN !"},
        {2, 0, false, "25 THU !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appointment);
        s().local.FullMonthInAppointments = c.fullMonth;
        cs.type(1, c.box, QStringLiteral("RIVERTON, ST [Z4]"));
        QTest::mouseDClick(sheet.txtBox[c.box]->viewport(), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_NE(form(), nullptr);
        EXPECT_EQ(f().caption(), QStringLiteral("Zone Scheduler"));
        // The sheet was saved before the scheduler opened.
        EXPECT_FALSE(cs.set->page.CallsheetEdited);
        // Read back from the file and not from the sheet, which proves that the typed city was
        // stored before the scheduler came up.
        const CallsheetRecord stored = test::readSlot(s(), 1);
        EXPECT_TRUE((c.box == 2 ? stored.CustomerCity : stored.LocationCity).contains(QStringLiteral("[Z4]")));
        EXPECT_EQ(f().RequestedZone, 4);
        EXPECT_TRUE(f().layout().highlight);
        EXPECT_TRUE(f().cmdInsert->isEnabled());
        // Page Down moves on by one day, so 25 presses lead from 4/25 to 5/20.
        for (int d = 0; d < c.days; ++d)
            key(Qt::Key_PageDown);
        EXPECT_EQ(f().shownDay(), QDate(2024, 4, 25).addDays(c.days));
        key(Qt::Key_Return);
        EXPECT_TRUE(gone());
        EXPECT_EQ(sheet.txtBox[12]->text(), QString::fromLatin1(c.appointment));
        // Clears the city for the next case, which may use the other box.
        sheet.txtBox[c.box]->clear();
    }
}

TEST_F(ZoneSchedulerTest, ShiftF5ShowsTheLoadsOnlyAndNothingInsertsThem)
{
    write(s().paths.ZoneLoadsPath, zoneFile({every(5)}));
    test::writeCallsheetFile(ts, {});
    cs.install();
    cs.use(1);
    // The bracket in box 0 is the only zone on the sheet, so the requested zone 1 must come from
    // there.
    cs.w(1).txtBox[0]->setPlainText(QStringLiteral("HARPER [Z1]"));
    cs.w(1).txtBox[12]->setPlainText(QStringLiteral("16 THU 8-11"));
    cs.press(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_NE(form(), nullptr);
    EXPECT_FALSE(f().cmdInsert->isEnabled());
    EXPECT_EQ(f().RequestedZone, 1);
    EXPECT_EQ(f().shownDay(), QDate(2026, 4, 15));
    // Three ways to insert are tried in turn: Enter, the button's handler and a double click on
    // the calendar. The handler is called directly because a click on a disabled button would not
    // reach it, and the handler has to hold back by itself.
    key(Qt::Key_Return);
    f().cmdInsert_Click();
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, grid()->viewport()->rect().center());
    QApplication::processEvents();
    EXPECT_FALSE(gone());
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(cs.w(1).txtBox[12]->text(), QStringLiteral("16 THU 8-11"));

    // A request for insertion afterwards enables the button again; Escape closes.
    requestFromBox(QStringLiteral("X [Z1]"));
    EXPECT_TRUE(f().cmdInsert->isEnabled());
    key(Qt::Key_Escape);
    EXPECT_TRUE(gone());
    EXPECT_EQ(target->text(), QStringLiteral("old"));
}

TEST_F(ZoneSchedulerTest, TheThreeOverBookingWarningsCanEachBackOutButNeverRefuse)
{
    // One job against a capacity of 1 is already enough to warn: the zone is full before the new
    // appointment is added.
    write(s().paths.ZoneLoadsPath, zoneFile({every(1), every(1)}));
    writeSchedule({booked(1001, "15 WED 8-11", 2)});
    const QString first = QStringLiteral("This zone already has 1 jobs scheduled, compared to a capacity of just 1.  "
                                         "Please go back and select a different date for this customer.\r\n\r\n(say "
                                         "'no' only if you are determined to proceed");
    // The sense of the answers changes on the way. Yes to the first warning goes back, while No
    // goes on; at the second, Yes goes on and both No and Cancel go back. Only the last case gets
    // through to the insertion.
    const struct {
        const char* name;
        QList<Answer> answers;
        bool inserted;
    } cases[] = {
        {"yes to the first", {Answer::Yes}, false},
        {"no to the second", {Answer::No, Answer::No}, false},
        {"cancel to the second", {Answer::No, Answer::Cancel}, false},
        {"cancel to the last", {Answer::No, Answer::Yes, Answer::Cancel}, false},
        {"passed all three", {Answer::No, Answer::Yes, Answer::Ok}, true},
    };
    const QString texts[] = {first, QStringLiteral("Are you still determined?"),
                             QStringLiteral("Okay, but don't say you weren't warned.")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        requestFromBox(QStringLiteral("RIVERTON [Z2]"));
        // The answers are queued before Enter, because the dialogs come up and are answered within
        // that key press. Each is tied to the text it expects, and pending() at 0 shows that no
        // warning was left out.
        for (int i = 0; i < c.answers.size(); ++i)
            ts.dialogs.answer(c.answers[i], texts[i]);
        key(Qt::Key_Return);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(gone(), c.inserted);
        EXPECT_EQ(target->text(), c.inserted ? QStringLiteral("15 WED !") : QStringLiteral("old"));
        if (!c.inserted) {
            // Backing out leaves the window open with the focus on the calendar, ready for another
            // day. It is then unloaded so that the next case starts afresh.
            EXPECT_EQ(QApplication::focusWidget(), grid());
            f().Unload();
            QApplication::processEvents();
        }
    }
    // The transcript runs on over the cases, which ask 1, 2, 2, 3 and 3 times. Entry 0 is
    // therefore the first case's only warning, entry 2 the second warning of the second case, and
    // entry 7 the last warning of the fourth.
    const QList<DialogRequest>& asked = ts.dialogs.transcript();
    EXPECT_EQ(asked[0].title, QStringLiteral("WARNING: OVER-BOOKING DETECTED"));
    EXPECT_EQ(asked[0].buttons, Buttons::YesNo);
    EXPECT_EQ(asked[2].title, QStringLiteral("SECOND WARNING!"));
    EXPECT_EQ(asked[2].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(asked[7].title, QStringLiteral("LAST CHANCE TO BACK OUT . . ."));
    EXPECT_EQ(asked[7].buttons, Buttons::OkCancel);

    // A zone above N has neither capacity nor load: the warning says 0 against 0.
    requestFromBox(QStringLiteral("RIVERTON [Z4]"));
    // The zone number is kept though the graph has just two columns, so there is no bar to
    // highlight or blink. The check for over-booking still runs, and 0 jobs against 0 counts as
    // full.
    EXPECT_FALSE(f().layout().highlight);
    EXPECT_FALSE(f().Timer1->isActive());
    ts.dialogs.answer(Answer::Yes, QStringLiteral("This zone already has 0 jobs scheduled, compared to a capacity of just 0."));
    key(Qt::Key_Return);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_FALSE(gone());
    // A box without a bracket never warns.
    f().Unload();
    // A box without a bracket never warns; the insert button inserts when released.
    requestFromBox(QStringLiteral("RIVERTON"));
    // No zone is requested here, so Enter or the button has no load to compare, even though zone 2
    // is still full on this day. Pressing the button changes only its caption; the insertion waits
    // for the release.
    EXPECT_EQ(f().insertCaption(), QStringLiteral("Insert appointment for Day Shown"));
    QTest::mousePress(f().cmdInsert, Qt::LeftButton);
    EXPECT_EQ(f().insertCaption(), QStringLiteral("for greater ease, you may just hit 'Enter' instead"));
    EXPECT_FALSE(gone());
    QTest::mouseRelease(f().cmdInsert, Qt::LeftButton);
    EXPECT_TRUE(gone());
    EXPECT_EQ(target->text(), QStringLiteral("15 WED !"));
}

TEST_F(ZoneSchedulerTest, TheJobsCurrentCityBoxBooksTheDayThroughTheScheduleList)
{
    // Three zones, so that the job's [Z3] has a column, each with room enough that no warning
    // comes between Enter and the booking.
    write(s().paths.ZoneLoadsPath, zoneFile({every(5), every(5), every(5)}));
    JobRecord harper = makeJob(1002);
    harper.CustomerName = QStringLiteral("HARPER, JOHN");
    harper.CustomerAddress = QStringLiteral("123 ELM ST [103C4]");
    harper.CustomerCity = QStringLiteral("RIVERTON, ST [Z3]");
    harper.CustomerTel1 = QStringLiteral("555-0123");
    // Two jobs are written so that asking for 1002 has to find the right record rather than the
    // first.
    write(s().paths.WipFilePath, makeJob(1001).toRecord() + harper.toRecord());
    CityRecord city;
    city.Initials = QStringLiteral("RV ");
    city.Spacer = QStringLiteral(" ");
    // The name is padded to 26 characters to keep the fields of the city record in their places.
    city.CityName = QStringLiteral("RIVERTON, ST").leftJustified(26, QLatin1Char(' '));
    city.Tail = QStringLiteral("  ");
    write(s().paths.CityFilePath, city.toBytes());
    s().techs.TechCount = 1;
    s().techs.TechInitials[1] = QStringLiteral("JB");
    InstallWipReview(*cs.main, s());
    frmWipReview& review = WipReviewFormOf(*cs.main, s());
    review.RequestJob(1002);
    QApplication::processEvents();
    // Without the job loaded, the double click below would work on an empty city box, so the test
    // stops here if loading failed.
    ASSERT_EQ(review.Loaded.InvNmbr, 1002);

    // The list's date picker would wait, modal, for a day: it is only counted.
    int pickerRequests = 0;
    SchdListFormOf(*cs.main, s()).openDatePicker = [&pickerRequests](QWidget*) { ++pickerRequests; };
    QTest::mouseDClick(review.txtCstmrCty->viewport(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(f().RequestedZone, 3);
    // One day on from Wednesday 4/15 gives the Thursday expected in the new line.
    key(Qt::Key_PageDown);
    key(Qt::Key_Return);
    EXPECT_TRUE(gone());
    // A new line of the schedule list for the job, its appointment the day chosen.
    frmSchdList* list = qobject_cast<frmSchdList*>(Form::findLoaded(QStringLiteral("frmSchdList")));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->editing());
    EXPECT_EQ(list->boxes[frmSchdList::Inv]->text(), QStringLiteral("01002"));
    EXPECT_EQ(list->boxes[frmSchdList::Zn]->text(), QStringLiteral("3"));
    EXPECT_EQ(list->boxes[frmSchdList::DtTm]->text(), QStringLiteral("16 THU !"));
    // The cursor stands behind the last of the eight characters of "16 THU !". With the date
    // filled in, the focus goes on to the next box to complete instead of staying there.
    EXPECT_EQ(list->boxes[frmSchdList::DtTm]->cursorPosition(), 8);
    EXPECT_EQ(QApplication::focusWidget(), list->boxes[frmSchdList::Tech]);
}

// ---- Columns, bars and totals ----------------------------------------------------------------

TEST_F(ZoneSchedulerTest, BarsColourByLoadAndTheRequestedZoneBlinks)
{
    // The three zones have the same capacity but loads of 5, 4 and 3, which give 100, 80 and 60
    // percent. A bar's height is that share of the frame: 4020 * 4 / 5 = 3216 and 4020 * 3 / 5 =
    // 2412. The fuller zone blinks at the shorter interval, and the one at 60 percent does not
    // blink.
    write(s().paths.ZoneLoadsPath, zoneFile({every(5), every(5), every(5)}));
    writeSchedule({booked(1001, "15 WED 8-11", 1, 5), booked(1002, "15 WED 1-4", 2, 4), booked(1003, "15 WED !", 3, 3)});
    const struct {
        int zone;
        qint64 colour;
        int height;  // of the 4020 frame
        int blink;
    } cases[] = {{1, BarDarkRed, 4020, 100}, {2, BarYellowOlive, 3216, 250}, {3, BarGreen, 2412, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        requestFromBox(QStringLiteral("RIVERTON [Z%1]").arg(c.zone));
        // The blinking as started; then stopped, undimmed, so that ticks come only from here.
        EXPECT_EQ(f().Timer1->isActive(), c.blink > 0);
        if (c.blink > 0)
            EXPECT_EQ(f().Timer1->interval(), c.blink);
        // A tick may already have dimmed the bar while events ran. Stopping the timer and, if need
        // be, ticking once by hand leaves the bar in its full colour, so the checks do not depend
        // on timing.
        f().Timer1->stop();
        if (f().BlinkDimmed)
            f().Timer1_Timer();
        EXPECT_EQ(f().BlinkColour, c.colour);
        const frmZoneScheduler::Bar& bar = f().bar(c.zone);
        EXPECT_EQ(bar.colour, c.colour);
        EXPECT_EQ(bar.height, c.height);
        // Bars stand on the lower edge of the frame and grow upwards, so top and height must add
        // up to that edge whatever the load.
        EXPECT_EQ(bar.top + bar.height, frmZoneScheduler::FrameTop + frmZoneScheduler::FrameHeight);
        // The bar stands on the drawing in its colour.
        EXPECT_EQ(QColor(pixelAt(bar.left + bar.width / 2, bar.top + bar.height - 30)), windowsColor(c.colour));
        // The load falls as the zone number rises: 5 for zone 1, 4 for zone 2, 3 for zone 3.
        EXPECT_EQ(label(QStringLiteral("lblQtyOfItems_%1").arg(c.zone))->text(),
                  QStringLiteral("JobCnt value is %1").arg(5 - c.zone + 1));
        EXPECT_EQ(label(QStringLiteral("lblMaxLoads_%1").arg(c.zone))->text(), QStringLiteral("5"));
        EXPECT_EQ(label(QStringLiteral("lblFullLoads_%1").arg(c.zone))->text(), QStringLiteral("4"));
        if (c.blink > 0) {
            // Two ticks make one blink, dimmed and back. The pixel is read again after the first
            // to show that the drawing was redone and not just the stored colour.
            f().Timer1_Timer();
            EXPECT_EQ(f().bar(c.zone).colour, BarDimmed);
            EXPECT_EQ(QColor(pixelAt(bar.left + bar.width / 2, bar.top + bar.height - 30)), windowsColor(BarDimmed));
            f().Timer1_Timer();
            EXPECT_EQ(f().bar(c.zone).colour, c.colour);
        }
        f().Unload();
        QApplication::processEvents();
    }
}

TEST_F(ZoneSchedulerTest, TheTotalsThePercentageAndTheNotesFollowTheDay)
{
    // Wednesday and Thursday each add up to 10 over the two zones, 4 + 6 and 5 + 5. The other days
    // hold 0, which is needed for the Saturday check.
    write(s().paths.ZoneLoadsPath, zoneFile({{0, 0, 0, 4, 5, 0, 0}, {0, 0, 0, 6, 5, 0, 0}}));
    write(exceptionsPath(), "4/16/2026,2,9\r\n");
    writeSchedule({booked(1001, "16 THU 8-11", 1, 2), booked(1002, "16 THU 1-4", 0, 1)});
    requestFromBox(QStringLiteral("RIVERTON"));
    // Wednesday: capacity 10, no jobs, no override.
    EXPECT_EQ(label(QStringLiteral("lblMiscelaneous_2"))->text(), QStringLiteral("showing for Wednesday, 4/15/26"));
    EXPECT_EQ(label(QStringLiteral("lblMiscelaneous_3"))->text(), QStringLiteral("Percent of system loaded: 0 %"));
    EXPECT_FALSE(label(QStringLiteral("lblMiscelaneous_4"))->isVisible());
    EXPECT_FALSE(label(QStringLiteral("lblMiscelaneous_5"))->isVisible());
    // Thursday: the override makes 14 of a normal 10; two jobs, one without a zone.
    key(Qt::Key_PageDown);
    // Zone 2's override of 9 takes the place of its 5 and is not added to it: 5 + 9 = 14.
    EXPECT_EQ(f().capacity().DayCapacity, 14);
    EXPECT_EQ(label(QStringLiteral("lblMiscelaneous_4"))->text(),
              QStringLiteral("*(today's normal system capacity would be 10 jobs)"));
    EXPECT_TRUE(label(QStringLiteral("lblMiscelaneous_4"))->isVisible());
    // Only the load of valid zones enters the percentage: 2 of 14 is 14 percent. Counting the job
    // without a zone would give 3 of 14, or 21. The total of job counts below does include it and
    // is 3.
    EXPECT_EQ(label(QStringLiteral("lblMiscelaneous_3"))->text(), QStringLiteral("Percent of system loaded: 14 %"));
    EXPECT_EQ(label(QStringLiteral("lblMiscelaneous_5"))->text(),
              QStringLiteral("you have 1 job not presently assigned to a valid zone"));
    EXPECT_TRUE(label(QStringLiteral("lblMiscelaneous_5"))->isVisible());
    EXPECT_EQ(f().loads().JobCountTotal, 3);
    // Saturday: capacity 0 and no jobs show 0 %.
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    // A day without capacity would mean a division by zero, so the percentage has to be settled
    // separately as 0.
    EXPECT_EQ(f().capacity().DayCapacity, 0);
    EXPECT_EQ(label(QStringLiteral("lblMiscelaneous_3"))->text(), QStringLiteral("Percent of system loaded: 0 %"));
    // The columns of two zones of capacity 0 are each 210 wide.
    EXPECT_EQ(f().layout().columns[0].width, 210);
    EXPECT_EQ(f().layout().columns[1].width, 210);
}

TEST_F(ZoneSchedulerTest, NoPastDayCanBeShown)
{
    write(s().paths.ZoneLoadsPath, zoneFile({every(5)}));
    requestFromBox(QStringLiteral("RIVERTON [Z1]"));
    const QDate today(2026, 4, 15);
    // Page Up on today, and an arrow key to yesterday in the calendar: a beep, today.
    key(Qt::Key_PageUp);
    EXPECT_EQ(f().shownDay(), today);
    EXPECT_EQ(sound.beeps, 1);
    // With the focus in the calendar, the arrow key moves the calendar's own selection, and the
    // form has to bring it back to today. Page Up, tried before, is a different path to the same
    // rule.
    grid()->setFocus();
    key(Qt::Key_Left);
    EXPECT_EQ(f().shownDay(), today);
    EXPECT_EQ(sound.beeps, 2);
    key(Qt::Key_Right);
    EXPECT_EQ(f().shownDay(), today.addDays(1));
    EXPECT_EQ(label(QStringLiteral("lblMiscelaneous_2"))->text(), QStringLiteral("showing for Thursday, 4/16/26"));
    key(Qt::Key_PageUp);
    EXPECT_EQ(f().shownDay(), today);
    // Going back from tomorrow to today is allowed, so the count of beeps stays at 2.
    EXPECT_EQ(sound.beeps, 2);

    // A double click on a day inserts that day.
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    // The cell is taken from the current index, which is now Friday 4/17, two days on from
    // Wednesday.
    const QRect cell = grid()->visualRect(grid()->currentIndex());
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(gone());
    EXPECT_EQ(target->text(), QStringLiteral("17 FRI !"));
    EXPECT_EQ(sound.beeps, 2);
}

TEST_F(ZoneSchedulerTest, AChangedScheduleIsCountedAgainAtTheWatch)
{
    write(s().paths.ZoneLoadsPath, zoneFile({every(5)}));
    requestFromBox(QStringLiteral("RIVERTON [Z1]"));
    EXPECT_EQ(f().loads().ActualLoads[1], 0);
    EXPECT_TRUE(f().Timer2->isActive());
    // The watch runs every five seconds. The test calls its handler directly instead of waiting
    // that long.
    EXPECT_EQ(f().Timer2->interval(), 5000);
    writeSchedule({booked(1001, "15 WED 8-11", 1, 2)});
    f().Timer2_Timer();
    // One line with a job count of 2 gives a load of 2: jobs are counted, not lines.
    EXPECT_EQ(f().loads().ActualLoads[1], 2);
    EXPECT_EQ(label(QStringLiteral("lblQtyOfItems_1"))->text(), QStringLiteral("JobCnt value is 2"));
}

TEST_F(ZoneSchedulerTest, ASecondRequestReusesTheGraphElements)
{
    write(s().paths.ZoneLoadsPath, zoneFile({every(5), every(5)}));
    requestFromBox(QStringLiteral("RIVERTON [Z1]"));
    // The first form stays open during the second request, which must take it over rather than
    // open another. A single label of each name shows that the graph's elements were reused and
    // not created a second time.
    frmZoneScheduler* first = form();
    requestFromBox(QStringLiteral("RIVERTON [Z2]"));
    EXPECT_EQ(form(), first);
    EXPECT_EQ(f().RequestedZone, 2);
    EXPECT_EQ(f().findChildren<QLabel*>(QStringLiteral("lblMaxLoads_1")).size(), 1);
    EXPECT_EQ(f().findChildren<QLabel*>(QStringLiteral("lblMaxLoads_2")).size(), 1);
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);
    // More zones than the layout holds: refused with a message, no columns.
    write(s().paths.ZoneLoadsPath, QByteArray(12 * 28, '\0'));
    // Twelve zones of 28 bytes are one more than the 11 the layout can hold. The labels made
    // earlier still exist but are hidden, which is why they can be looked up afterwards.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("ZoneLoads holds 12 zones"));
    requestFromBox(QStringLiteral("RIVERTON [Z2]"));
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(f().zoneCount(), 0);
    EXPECT_FALSE(label(QStringLiteral("lblMaxLoads_1"))->isVisible());
}

// ---- The planner ---------------------------------------------------------------------------

class ZonePlannerTest : public ZoneSchedulerTest {
protected:
    // The base constructor has already installed the scheduler, so the clock and files set here
    // take effect at the request. The planner shows 14 days from the clock's day, 4/14 to 4/27. Of
    // the three overrides, the one on 4/13 lies a day before that span and the one on 4/28 a day
    // after it.
    ZonePlannerTest()
    {
        // A Tuesday.
        ts.clock.setFixed(QDateTime(QDate(2026, 4, 14), QTime(9, 0)));
        // The values tell where they came from: zone 1 holds the weekday's number, Sunday being 1,
        // and zone 2 holds 10 more. A 13 can only be zone 2's Tuesday.
        write(s().paths.ZoneLoadsPath, zoneFile({{1, 2, 3, 4, 5, 6, 7}, {11, 12, 13, 14, 15, 16, 17}}));
        // Thursday 4/16 of zone 2, and lines the planner does not show.
        write(exceptionsPath(), "4/16/2026,2,40\r\n4/13/2026,1,40\r\n4/28/2026,1,40\r\n");
        requestFromBox(QStringLiteral("RIVERTON [Z1]"));
        QTest::mouseClick(f().cmdShowPlanner, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The boxes are numbered from 1, row by row with seven to a zone: zone 2's Thursday is 7 * 2 +
    // 5 - 7 = 12.
    QLineEdit* dflt(int zone, int weekday) const { return f().txtDfltQty[7 * zone + weekday - 7]; }
    // The same numbering with 14 boxes to a zone: column 3 of zone 2 is 14 * 2 + 3 - 14 = 17.
    QLineEdit* planned(int zone, int column) const { return f().txtPlnndQty[14 * zone + column - 14]; }
    // Empties the box before typing, so the result is the given text whatever a click selects. The
    // keys go through the box's normal editing, which lets the form notice the change.
    void typeInto(QLineEdit* box, const QString& text)
    {
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QApplication::processEvents();
    }
};

TEST_F(ZonePlannerTest, TheGridsShowTheDefaultsAndTheOverridesInDarkRed)
{
    ASSERT_TRUE(f().plannerShown());
    EXPECT_FALSE(f().PlannerChanged);
    EXPECT_EQ(f().UpDown1->value(), 2);
    EXPECT_EQ(f().findChild<QLabel*>(QStringLiteral("lblZoneQty"))->text(), QStringLiteral("2"));
    EXPECT_EQ(dflt(2, 3)->text(), QStringLiteral("13"));
    EXPECT_EQ(f().lblDaysPlnnd[1]->text(), QStringLiteral("4/14 "));
    EXPECT_EQ(f().lblDaysDefault[1]->text(), QStringLiteral("Sun"));
    // Column 1 is today, a Tuesday; column 3 Thursday carries zone 2's override.
    for (int m = 1; m <= 14; ++m) {
        SCOPED_TRACE(m);
        // Turns a column into a weekday from 1 for Sunday to 7. Column 1 gives 2 % 7 + 1 = 3,
        // Tuesday; column 3 gives 5, Thursday; column 6 gives 7 % 7 + 1 = 1, Sunday.
        const int weekday = (2 + m - 1) % 7 + 1;
        EXPECT_EQ(planned(1, m)->text(), QString::number(weekday));
        EXPECT_FALSE(f().isOverride(14 + m - 14));
        EXPECT_EQ(planned(1, m)->palette().color(QPalette::Base), ColorForDayOfWeek(weekday));
        // Zone 2's boxes follow the 14 of zone 1, so the index comes to 14 + m.
        EXPECT_EQ(f().isOverride(28 + m - 14), m == 3);
        EXPECT_EQ(planned(2, m)->text(), m == 3 ? QStringLiteral("40") : QString::number(10 + weekday));
    }
    EXPECT_EQ(planned(2, 3)->palette().color(QPalette::Text), QColor(128, 0, 0));
    int p1 = 0, p2 = 0;
    // A default box belongs to the two planned boxes of its weekday. Sunday falls on columns 6 and
    // 13, and in zone 2 these are boxes 20 and 27. For Tuesday the later column comes first, 8
    // before 1, so callers cannot count on a rising order.
    for (const auto& [box, first, second] : {std::tuple{1, 6, 13}, {3, 8, 1}, {8, 20, 27}}) {
        f().GetMatchingPositions(box, p1, p2);
        EXPECT_EQ(p1, first);
        EXPECT_EQ(p2, second);
    }
}

TEST_F(ZonePlannerTest, ADefaultBoxCarriesToItsTwoDaysUnlessTheyAreOverrides)
{
    // Zone 2's Thursday: column 3 is an override, column 10 follows.
    typeInto(dflt(2, 5), QStringLiteral("22"));
    EXPECT_TRUE(f().PlannerChanged);
    EXPECT_EQ(planned(2, 10)->text(), QStringLiteral("22"));
    EXPECT_FALSE(f().isOverride(28 + 10 - 14));
    EXPECT_EQ(planned(2, 3)->text(), QStringLiteral("40"));
    EXPECT_TRUE(f().isOverride(28 + 3 - 14));
    // Typing the default's value into the override turns it black again.
    typeInto(planned(2, 3), QStringLiteral("22"));
    EXPECT_FALSE(f().isOverride(28 + 3 - 14));
    // The Tuesday default of zone 1 is 3, so a 9 in today's column makes an override: the mark
    // follows from the comparison with the default.
    typeInto(planned(1, 1), QStringLiteral("9"));
    EXPECT_TRUE(f().isOverride(1));

    // A click into a default box selects its text: what is typed replaces it.
    QTest::mouseClick(dflt(1, 4), Qt::LeftButton);
    QApplication::processEvents();
    // The box held 4. Without the selection made by the click, the 7 would be added to it and not
    // replace it.
    QTest::keyClicks(dflt(1, 4), QStringLiteral("7"));
    EXPECT_EQ(dflt(1, 4)->text(), QStringLiteral("7"));
}

TEST_F(ZonePlannerTest, CancelAsksOnlyAfterAChange)
{
    QTest::mouseClick(f().cmdCancelPlanner, Qt::LeftButton);
    EXPECT_FALSE(f().plannerShown());
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);

    QTest::mouseClick(f().cmdShowPlanner, Qt::LeftButton);
    typeInto(dflt(1, 2), QStringLiteral("8"));
    // Cancel and No end alike here: the planner closes and the change is dropped. Escape takes the
    // same path as the cancel button.
    for (Answer a : {Answer::Cancel, Answer::No}) {
        ts.dialogs.answer(a, QStringLiteral("Do you wish to save your changes?"));
        // Needed in the second round only, since the first closed the planner. The change must be
        // typed again, or no question would be asked.
        if (!f().plannerShown())
            QTest::mouseClick(f().cmdShowPlanner, Qt::LeftButton), typeInto(dflt(1, 2), QStringLiteral("8"));
        key(Qt::Key_Escape);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_FALSE(f().plannerShown());
        EXPECT_EQ(ts.dialogs.transcript().constLast().title, QStringLiteral("Save Changes?"));
    }
    EXPECT_EQ(ts.readFile(s().paths.ZoneLoadsPath), zoneFile({{1, 2, 3, 4, 5, 6, 7}, {11, 12, 13, 14, 15, 16, 17}}));
}

// A save replaces the loads file, keeps its former bytes as a backup and writes the exceptions
// anew. The fixture's lines for 4/13 and 4/28 are dropped there, as they lie outside the planned
// days. What remains is written zone by zone, not by date: zone 2's 4/16 stands before zone 3's
// 4/15.
TEST_F(ZonePlannerTest, OkaySavesOnlyWithThePasswordAndWritesTheCounterFullOfZones)
{
    // The password is set here with a capital and typed below in small letters, so the comparison
    // must disregard letter case.
    s().ManagerPassword = MakeManagerPasswordVerifier(QStringLiteral("Secret"), 1000);
    const QByteArray old = ts.readFile(s().paths.ZoneLoadsPath);
    // Three zones: the third row is empty and saves as zeros.
    f().UpDown1->setFocus();
    key(Qt::Key_Up);
    EXPECT_EQ(f().UpDown1->value(), 3);
    EXPECT_EQ(dflt(3, 1)->text(), QString());
    // Raising the count must add a row without losing what the first two show, the override
    // included.
    EXPECT_EQ(planned(2, 3)->text(), QStringLiteral("40"));
    typeInto(dflt(1, 1), QStringLiteral("9"));
    // Column 2 is Wednesday 4/15. Fractions are possible in an override because the exceptions are
    // stored as text.
    typeInto(planned(3, 2), QStringLiteral("2.5"));

    ts.dialogs.expect(DialogKind::Custom, QString(), DialogReply{0, QStringLiteral("wrong"), true});
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
    // A wrong password is answered with a message, after which the planner stays open with its
    // entries and the file is untouched, so the second attempt can save the same changes.
    QTest::mouseClick(f().cmdOkay, Qt::LeftButton);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_TRUE(f().plannerShown());
    EXPECT_EQ(ts.readFile(s().paths.ZoneLoadsPath), old);

    ts.dialogs.expect(DialogKind::Custom, QString(), DialogReply{0, QStringLiteral("secret"), true});
    QTest::mouseClick(f().cmdOkay, Qt::LeftButton);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_FALSE(f().plannerShown());
    EXPECT_FALSE(f().PlannerChanged);
    const QByteArray saved = ts.readFile(s().paths.ZoneLoadsPath);
    EXPECT_EQ(saved, zoneFile({{9, 2, 3, 4, 5, 6, 7}, {11, 12, 13, 14, 15, 16, 17}, every(0)}));
    EXPECT_EQ(saved.size(), 84);
    EXPECT_EQ(ts.readFile(ZoneLoadsBackupPath(s().paths.ZoneLoadsPath)), old);
    // The overrides of the 14 days from today: zone 2's Thursday and zone 3's Wednesday.
    EXPECT_EQ(ts.readFile(exceptionsPath()), QByteArray("4/16/2026,2,40\r\n4/15/2026,3,2.5\r\n"));
    // The window shows the new zone count.
    EXPECT_EQ(f().zoneCount(), 3);
    EXPECT_TRUE(label(QStringLiteral("lblZoneTitles_3"))->isVisible());

    // The counter stops at the layout's 11 zones.
    QTest::mouseClick(f().cmdShowPlanner, Qt::LeftButton);
    f().UpDown1->setFocus();
    // Ten steps up from 3 would reach 13, so the limit is really met. Box 77 is the last of zone
    // 11, 7 * 11, and no box 78 is created.
    for (int i = 0; i < 10; ++i)
        key(Qt::Key_Up);
    EXPECT_EQ(f().UpDown1->value(), 11);
    EXPECT_NE(f().txtDfltQty[77], nullptr);
    EXPECT_EQ(f().txtDfltQty[78], nullptr);
}

// The planner's files are read whole before its grids show them: with ZoneLoads out of
// reach as the planner opens, the clerk is asked, and after No no planner of blanks is
// shown, so no Save can write blanks over every zone's loads.
TEST_F(ZonePlannerTest, APlannerWhoseLoadsAreOutOfReachIsNotShownWithBlanks)
{
    const QByteArray old = ts.readFile(s().paths.ZoneLoadsPath);
    s().catalogue.setMainWindowUp();
    // The fixture has already opened the planner, so it is closed first; the files are read when
    // it opens again.
    QTest::mouseClick(f().cmdCancelPlanner, Qt::LeftButton);
    ASSERT_FALSE(f().plannerShown());
    // Queued in the order they come up: No gives up the retry, and Ok then confirms the message
    // that the loads could not be shown.
    ts.dialogs.answer(Answer::No, QStringLiteral("ZoneLoads file.  Do you wish to try again?"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("while showing the zone loads"));
    {
        OutageAtTheLook outage(ts.netDataFolder(), s().paths.ZoneLoadsPath, ts.dialogs);
        QTest::mouseClick(f().cmdShowPlanner, Qt::LeftButton);
        QApplication::processEvents();
        // Confirms that the outage took place during the opening. Without it the test could pass
        // with the file readable throughout.
        EXPECT_TRUE(outage.wentDown());
    }
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_FALSE(f().plannerShown());
    EXPECT_FALSE(f().PlannerChanged);
    EXPECT_EQ(ts.readFile(s().paths.ZoneLoadsPath), old);
}

// A change of the zone count reads the files again: with them out of reach it fails
// (asked, then told), and the grids keep what was typed and their count; answered
// Yes once the server is back, the count changes as usual.
TEST_F(ZonePlannerTest, AZoneCountChangeWithTheFilesOutOfReachKeepsWhatWasTyped)
{
    s().catalogue.setMainWindowUp();
    // Typed before the outage, so there is an unsaved entry that a failed reload could wipe out.
    typeInto(dflt(1, 1), QStringLiteral("9"));
    ts.dialogs.answer(Answer::No, QStringLiteral("ZoneLoads file.  Do you wish to try again?"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("while showing the zone loads"));
    {
        OutageAtTheLook outage(ts.netDataFolder(), s().paths.ZoneLoadsPath, ts.dialogs);
        f().UpDown1->setFocus();
        key(Qt::Key_Up);
        EXPECT_TRUE(outage.wentDown());
    }
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // The counter had been raised by the key and must return to 2, or it would disagree with the
    // rows shown. Box 15 would be zone 3's Sunday, 7 * 3 + 1 - 7; its absence shows that no part
    // of a third row was built.
    EXPECT_EQ(f().UpDown1->value(), 2);
    EXPECT_EQ(f().findChild<QLabel*>(QStringLiteral("lblZoneQty"))->text(), QStringLiteral("2"));
    EXPECT_EQ(dflt(1, 1)->text(), QStringLiteral("9"));
    EXPECT_EQ(f().txtDfltQty[15], nullptr);
    // The typed 9 is still unsaved, so the planner must go on counting as changed.
    EXPECT_TRUE(f().PlannerChanged);

    // Yes reads the files again, and a single question is enough. The third row then appears empty
    // beside the defaults of the first two.
    ts.dialogs.answer(Answer::Yes, QStringLiteral("ZoneLoads file.  Do you wish to try again?"));
    {
        OutageAtTheLook outage(ts.netDataFolder(), s().paths.ZoneLoadsPath, ts.dialogs);
        f().UpDown1->setFocus();
        key(Qt::Key_Up);
    }
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(f().UpDown1->value(), 3);
    EXPECT_EQ(dflt(2, 3)->text(), QStringLiteral("13"));
    EXPECT_EQ(dflt(3, 1)->text(), QString());
}

} // namespace
} // namespace wf
