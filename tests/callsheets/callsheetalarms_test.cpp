/*
 * Checks how a sleeping call sheet gets its wake-up time, how overdue sheets are counted and how
 * due sleepers are woken. The first tests call the option, period and text functions with fixed
 * times. The scan works on file bytes alone and returns counts and slot numbers; the check goes on
 * to rewrite the slots that are due. The dialog tests drive the windows with keys over a real file
 * and read the result back through a second station. The clock is fixed before each check, since
 * due and overdue are measured against it.
 */
#include "callsheet_fixture.h"

#include "callsheets/callsheetalarms.h"
#include "callsheets/ui/frmhibernate.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

// Half an hour before midnight, so that a ten-minute sleep stays on the date while longer ones
// cross into another day.
const QDateTime MondayLate(QDate(2026, 12, 14), QTime(23, 30));

// The one date field serves a sleeper as its time to wake and an awake sheet as the start of its
// alarm period.
CallsheetRecord sheetOf(const QString& name, qint16 desk, const QString& status, const QString& code, const QDateTime& wake)
{
    CallsheetRecord r = test::namedSheet(name, desk, status);
    r.HibernateOption = code;
    r.WakeUpDate = toStoredDate(wake);
    return r;
}

TEST(HibernateOptions, WakeUpTimesFollowTheOptionTable)
{
    struct Case {
        int option;
        QDateTime chosen;
        QDateTime wakes;
    };
    // Option 1 adds ten minutes, 3 two hours and 5 a full day. Options 6 and 9 go to 7:00 am one
    // and seven calendar days on: chosen at 1:00 am on the 15th, option 6 wakes on the 16th, not
    // six hours later the same morning.
    const Case cases[] = {
        {3, QDateTime(QDate(2026, 12, 14), QTime(22, 30)), QDateTime(QDate(2026, 12, 15), QTime(0, 30))},
        {6, MondayLate, QDateTime(QDate(2026, 12, 15), QTime(7, 0))},
        {6, QDateTime(QDate(2026, 12, 15), QTime(1, 0)), QDateTime(QDate(2026, 12, 16), QTime(7, 0))},
        {5, MondayLate, QDateTime(QDate(2026, 12, 15), QTime(23, 30))},
        {1, MondayLate, QDateTime(QDate(2026, 12, 14), QTime(23, 40))},
        {9, MondayLate, QDateTime(QDate(2026, 12, 21), QTime(7, 0))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HibernateWakeUpTime(c.option, c.chosen), c.wakes) << c.option << " " << qPrintable(c.chosen.toString());
    EXPECT_EQ(WakeUpText(cases[0].wakes), QStringLiteral("Tue 12/15/26 12:30 am"));
}

TEST(HibernateOptions, AlarmPeriodsByCodeAndNotices)
{
    const std::pair<const char*, int> periods[] = {{"0", 120}, {"1", 5}, {"2", 30}, {"3", 60}, {"5", 120},
                                                   {"9", 180}, {"T", 60}, {"t", 60}, {" ", 120}};
    for (const auto& [code, minutes] : periods)
        EXPECT_EQ(GetAlarmPeriodMinutes(QString::fromLatin1(code)), minutes) << code;
    // A notice is told by its customer name in either letter case, and that outranks the code,
    // which alone would give 60 minutes. The colon is part of the mark, so "WipAlerts sent to Ann"
    // falls back to its code.
    CallsheetRecord notice = test::namedSheet(QStringLiteral("wipalert: Inv # 5, pending"));
    notice.HibernateOption = QStringLiteral("T");
    EXPECT_EQ(AlarmPeriodOf(notice), NoticeAlarmMinutes);
    notice.CustomerName = QStringLiteral("WIPALERT: Inv # 5");
    EXPECT_EQ(AlarmPeriodOf(notice), NoticeAlarmMinutes);
    notice.CustomerName = QStringLiteral("WipAlerts sent to Ann");
    EXPECT_EQ(AlarmPeriodOf(notice), 60);
}

TEST(HibernateOptions, TypedWakeUpTextsDropALeadingWeekdayOrAreRefused)
{
    ProgramClock clock;
    clock.setFixed(MondayLate);
    QString accepted;
    // The word before the date is dropped without being checked, so "Xyz" passes as well as "Fri";
    // `accepted` receives the text without it.
    const std::optional<double> read = ReadWakeUpText(QStringLiteral("Fri 12/18/26 9:00 am"), clock, &accepted);
    ASSERT_TRUE(read);
    EXPECT_EQ(fromStoredDate(*read), QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
    EXPECT_TRUE(ReadWakeUpText(QStringLiteral("Xyz 12/18/26 9:00 am"), clock, &accepted));
    EXPECT_EQ(accepted, QStringLiteral("12/18/26 9:00 am"));
    EXPECT_FALSE(ReadWakeUpText(QStringLiteral("next week"), clock));
}

TEST(AlarmScan, CountsThisDesksPastDueSheetsAndFindsItsSleepersDue)
{
    const QDateTime now = MondayLate;
    // 121 minutes against the 120 of code "0" puts each of these one minute past due. They fill
    // slots 1 to 12, so the order of appending fixes the slot numbers below.
    QList<CallsheetRecord> sheets;
    for (int i = 1; i <= 12; ++i)
        sheets.append(sheetOf(QStringLiteral("LATE %1").arg(i), 1, QStringLiteral("1"), QStringLiteral("0"),
                              now.addSecs(-121 * 60)));
    // Slot 13: another desk's sleeper long past; 14: this desk's, due; 15: not yet due.
    sheets.append(sheetOf(QStringLiteral("OTHER"), 2, QStringLiteral("2"), QStringLiteral("3"), now.addDays(-9)));
    sheets.append(sheetOf(QStringLiteral("DUE"), 1, QStringLiteral("2"), QStringLiteral("1"), now.addSecs(-1)));
    sheets.append(sheetOf(QStringLiteral("ASLEEP"), 1, QStringLiteral("2"), QStringLiteral("1"), now.addSecs(1)));
    // 16: code "T" still within its 60 minutes; 17: a notice within its 720 minutes.
    sheets.append(sheetOf(QStringLiteral("TYPED"), 1, QStringLiteral("1"), QStringLiteral("T"), now.addSecs(-59 * 60)));
    sheets.append(sheetOf(QStringLiteral("WipAlert: Inv # 9"), 1, QStringLiteral("1"), QStringLiteral("0"),
                          now.addSecs(-600 * 60)));
    // 18: code "T" past its 60 minutes; 19: another desk's past-due sheet.
    sheets.append(sheetOf(QStringLiteral("TYPED LATE"), 1, QStringLiteral("1"), QStringLiteral("T"), now.addSecs(-61 * 60)));
    sheets.append(sheetOf(QStringLiteral("THEIRS"), 2, QStringLiteral("1"), QStringLiteral("0"), now.addDays(-1)));

    const CallsheetAlarmScan scan = ScanCallsheetAlarms(test::callsheetFileBytes(sheets), 1, now);
    // The twelve LATE sheets and slot 18 make 13; THEIRS is past due too but belongs to desk 2.
    EXPECT_EQ(scan.counts.OverdueCallsheetCount, 13);
    // Slots 16 and 17: awake, of desk 1 and still inside their periods.
    EXPECT_EQ(scan.counts.AttentionCallsheetCount, 2);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(scan.counts.OverdueCallsheetNumbers[size_t(i)], i);
    // Slot 13 is nine days past its time, but it is desk 2's sleeper and not this desk's to wake.
    EXPECT_EQ(scan.dueToWake, std::vector<int>{14});
}

class AlarmCheckTest : public ::testing::Test {
protected:
    TestStation ts;
    Station& station() { return ts.station(); }
    QByteArray fileBytes()
    {
        QFile file(station().paths.CllShtFlPath);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
};

TEST_F(AlarmCheckTest, AWakeRewritesOnlyTheFirstTwelveBytesOfTheSlot)
{
    ts.clock.setFixed(MondayLate);
    // Kept as the stored number, because the same value has to turn up again in the expected head.
    const double wake = toStoredDate(MondayLate.addSecs(-600));
    CallsheetRecord sleeper = sheetOf(QStringLiteral("SLEEPER"), 1, QStringLiteral("2"), QStringLiteral("1"), {});
    sleeper.WakeUpDate = wake;
    sleeper.Description = QStringLiteral("Dryer squeals");
    test::writeCallsheetFile(ts, {test::namedSheet(QStringLiteral("FIRST")), sleeper});
    const QByteArray before = fileBytes();

    CallsheetAlarmCounts counts;
    std::vector<WokenCallsheet> woken;
    ASSERT_TRUE(CheckCallsheetAlarms(station(), 1, counts, woken));
    ASSERT_EQ(woken.size(), 1u);
    EXPECT_EQ(woken[0].slot, 2);
    EXPECT_EQ(counts.AttentionCallsheetCount, 1);
    // FIRST is stamped in April: long past due.
    EXPECT_EQ(counts.OverdueCallsheetCount, 1);

    // The slot's head as the layout gives it: "0", the wake date, desk 1, "1".
    RecordWriter head;
    // 1 + 8 + 2 + 1 bytes make the twelve. Option and status change, but the wake-up time stays
    // the sleeper's own and does not become the time of the check.
    head.fixedText(QStringLiteral("0"), 1).date(wake).int16(1).fixedText(QStringLiteral("1"), 1);
    QByteArray expected = before;
    // Slot 2 begins one slot length into the file; everything outside its head must equal the
    // bytes read before the check.
    expected.replace(callsheetfile::SlotLength, 12, head.data());
    EXPECT_EQ(fileBytes(), expected);

    // Awake now: counted by its code "0", 120 minutes from the wake-up time.
    woken.clear();
    ASSERT_TRUE(CheckCallsheetAlarms(station(), 1, counts, woken));
    EXPECT_TRUE(woken.empty());
    EXPECT_EQ(counts.AttentionCallsheetCount, 1);
    // Ten minutes had passed since the wake-up time at the first check, so 111 more make 121, one
    // over the 120 of code "0". With FIRST that gives two overdue sheets.
    ts.clock.advanceMilliseconds(qint64(111) * 60 * 1000);
    ASSERT_TRUE(CheckCallsheetAlarms(station(), 1, counts, woken));
    EXPECT_EQ(counts.OverdueCallsheetCount, 2);
}

TEST_F(AlarmCheckTest, ASaveByAnotherStationBetweenTheScanAndTheWakeIsKept)
{
    ts.clock.setFixed(MondayLate);
    const CallsheetRecord sleeper =
        sheetOf(QStringLiteral("SLEEPER"), 1, QStringLiteral("2"), QStringLiteral("1"), MondayLate.addSecs(-60));
    test::writeCallsheetFile(ts, {sleeper});
    const CallsheetAlarmScan scan = ScanCallsheetAlarms(fileBytes(), 1, MondayLate);
    ASSERT_EQ(scan.dueToWake, std::vector<int>{1});

    // The other station puts it back to sleep until tomorrow.
    TestStation other(ts);
    CallsheetRecord later = sleeper;
    later.HibernateOption = QStringLiteral("6");
    later.WakeUpDate = toStoredDate(MondayLate.addDays(1));
    other.station().catalogue.OpenCallsheetFile(true);
    int n = 1;
    ASSERT_TRUE(WriteCllshtInfo(other.station(), n, later));
    other.station().catalogue.CloseCallsheetFile();
    const QByteArray saved = fileBytes();

    station().catalogue.OpenCallsheetFile(false);
    // The list from the scan still names slot 1, so the wake has to judge the slot as it stands
    // now. It sleeps until 23:30 tomorrow, so nothing may be written or reported as woken.
    EXPECT_TRUE(WakeCallsheets(station(), scan.dueToWake, 1, MondayLate).empty());
    station().catalogue.CloseCallsheetFile();
    EXPECT_EQ(fileBytes(), saved);
}

// Puts real windows over the station. `cs` keeps a reference to `ts` and must be declared after
// it, so that the windows are destroyed before their station.
class HibernateDialogTest : public ::testing::Test {
protected:
    TestStation ts;
    CallsheetStation cs{ts};
    frmCallSheet& w(int k) { return cs.w(k); }
    frmHibernate* dialog()
    {
        // A loaded form counts only while it is visible; a null result tells the poll to go on
        // waiting.
        for (Form* form : Form::loadedForms())
            if (auto* d = qobject_cast<frmHibernate*>(form); d && d->isVisible())
                return d;
        return nullptr;
    }
    CallsheetRecord stored(int n)
    {
        // A station of its own does the reading, so the result is what reached the file and not
        // what the windows hold.
        TestStation other(ts);
        return test::readSlot(other.station(), n);
    }
    // Alt-H in window 1; the dialog is answered by `answer` while the window waits.
    void hibernate(const std::function<void(frmHibernate&)>& answer)
    {
        // Answered once it is up: the window's status action runs events before opening it.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [this, answer, poll] {
            frmHibernate* d = dialog();
            if (!d)
                return;
            // Stopped before answering, because the answer can run events and a further tick would
            // then start it a second time.
            poll->stop();
            poll->deleteLater();
            answer(*d);
            // An answer that leaves the dialog up would keep the window waiting for ever, so the
            // dialog is cancelled here.
            if (d->isVisible())
                d->cmdCncl_Click();
        });
        // Must run before the key is sent, since the key click does not return until the dialog
        // has been answered.
        poll->start(5);
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target && w(1).isAncestorOf(target) ? target : &w(1), Qt::Key_H, Qt::AltModifier);
        QApplication::processEvents();
    }
};

TEST_F(HibernateDialogTest, AltHOpensTheSettingAndOkaySavesTheSleepThenTheCheckWakesIt)
{
    ts.clock.setFixed(QDateTime(QDate(2026, 12, 14), QTime(22, 30)));
    test::writeCallsheetFile(ts, {test::namedSheet(QStringLiteral("SMITH"))});
    cs.install();
    cs.use(1);
    // Options[2] goes with status "1" and Options[3] with status "2", so the index is one above
    // the stored digit.
    ASSERT_TRUE(w(1).Options[3]->isEnabled());

    QString shownWake;
    bool optionThree = false;
    hibernate([&](frmHibernate& d) {
        // Read before anything is typed, since typing moves the choice to option 10.
        optionThree = d.Option[3]->isChecked();
        shownWake = d.txtAwknTm->text();
        // Queued ahead of the click that raises the message; that nothing is pending at the end
        // shows the message did come up.
        ts.dialogs.answer(Answer::Ok, QStringLiteral("does not constitute a valid date and time"));
        d.txtAwknTm->setFocus();
        d.txtAwknTm->selectAll();
        QTest::keyClicks(d.txtAwknTm, QStringLiteral("next week"));
        EXPECT_TRUE(d.Option[10]->isChecked());
        d.CmdOK_Click();
        EXPECT_TRUE(d.isVisible());
        d.txtAwknTm->selectAll();
        QTest::keyClicks(d.txtAwknTm, QStringLiteral("Mon 12/14/26 10:35 pm"));
        // Option 10 taken after typing keeps the typed text.
        QTest::mouseClick(d.Option[10], Qt::LeftButton);
        EXPECT_EQ(d.txtAwknTm->text(), QStringLiteral("Mon 12/14/26 10:35 pm"));
        QTest::keyClick(d.txtAwknTm, Qt::Key_Return);
    });
    EXPECT_TRUE(optionThree);
    EXPECT_EQ(shownWake, QStringLiteral("Tue 12/15/26 12:30 am"));
    EXPECT_EQ(ts.dialogs.pending(), 0);
    const CallsheetRecord asleep = stored(1);
    EXPECT_EQ(asleep.Status, QStringLiteral("2"));
    // A typed time is stored under the letter "T" and not as 10, since the code takes one byte in
    // the slot.
    EXPECT_EQ(asleep.HibernateOption, QStringLiteral("T"));
    EXPECT_EQ(fromStoredDate(asleep.WakeUpDate), QDateTime(QDate(2026, 12, 14), QTime(22, 35)));
    EXPECT_TRUE(w(1).Options[3]->isChecked());

    // Brings the clock to 22:36, one minute past the typed 22:35 and well beyond the 30 quiet
    // seconds.
    ts.clock.advanceMilliseconds(6 * 60 * 1000);
    cs.set->checkCallsheetAlarms();
    EXPECT_EQ(stored(1).Status, QStringLiteral("1"));
    EXPECT_EQ(stored(1).HibernateOption, QStringLiteral("0"));
    EXPECT_TRUE(w(1).Options[2]->isChecked());
    EXPECT_EQ(cs.main->values.alarmCounts.AttentionCallsheetCount, 1);
}

// Waking a sleeper changes its window: while the clerk is at work the check only
// counts, and the first check after 30 quiet seconds wakes it with the keys still
// going to the box the clerk was in.
TEST_F(HibernateDialogTest, TheChecksWakeUpWaitsForTheClerkAndLeavesTheFocusWhereItWas)
{
    ts.clock.setFixed(MondayLate);
    test::writeCallsheetFile(ts, {test::namedSheet(QStringLiteral("SMITH")),
                                  sheetOf(QStringLiteral("SLEEPER"), 1, QStringLiteral("2"), QStringLiteral("T"),
                                          MondayLate.addSecs(-60))});
    cs.install();
    cs.use(1);
    w(1).txtBox[1]->setFocus();
    // The End key counts as work but changes no text, so only the quiet time holds the wake back,
    // not unsaved edits.
    QTest::keyClick(w(1).txtBox[1], Qt::Key_End);
    ASSERT_FALSE(cs.set->page.CallsheetEdited);

    // At 29 seconds the wait still holds; the 2 seconds added below make 31 and release it.
    ts.clock.advanceMilliseconds(29 * 1000);
    cs.set->checkCallsheetAlarms();
    EXPECT_EQ(stored(2).Status, QStringLiteral("2"));
    EXPECT_TRUE(w(2).Options[3]->isChecked());
    // SMITH, stamped in April, is counted all the same.
    EXPECT_EQ(cs.main->values.alarmCounts.OverdueCallsheetCount, 1);

    ts.clock.advanceMilliseconds(2 * 1000);
    // Noted so that a wake which stamped the sheet in use instead of the sleeper would show up.
    const CallsheetRecord smithBefore = stored(1);
    cs.set->checkCallsheetAlarms();
    EXPECT_EQ(stored(2).Status, QStringLiteral("1"));
    EXPECT_TRUE(w(2).Options[FirstStatusOption]->isChecked());
    // Woken as a click on Current wakes it: the alarm period starts again now, not
    // at the wake-up time that went by while the clerk typed, and the sheet is saved.
    const double now = toStoredDate(ts.clock.now());
    EXPECT_EQ(stored(2).HibernateOption, QStringLiteral("0"));
    EXPECT_EQ(stored(2).WakeUpDate, now);
    EXPECT_EQ(w(2).HibTime, now);
    EXPECT_EQ(stored(2).CustomerName, QStringLiteral("SLEEPER"));
    EXPECT_EQ(stored(1).WakeUpDate, smithBefore.WakeUpDate);
    EXPECT_FALSE(cs.set->page.CallsheetEdited);
    EXPECT_EQ(cs.main->values.alarmCounts.AttentionCallsheetCount, 1);
    EXPECT_EQ(QApplication::focusWidget(), w(1).txtBox[1]);
    EXPECT_EQ(cs.set->page.ActiveCallsheet, 1);
}

TEST_F(HibernateDialogTest, ExitWithoutChangeLeavesTheSheetCurrentAndASleeperIsShownReadOnly)
{
    ts.clock.setFixed(MondayLate);
    // Option 6 chosen now would give 7:00 am, but the sheet holds 23:30, so the dialog has to show
    // the stored time and not work it out anew.
    CallsheetRecord sleeper =
        sheetOf(QStringLiteral("JONES"), 1, QStringLiteral("2"), QStringLiteral("6"), MondayLate.addDays(1));
    test::writeCallsheetFile(ts, {test::namedSheet(QStringLiteral("SMITH")), sleeper});
    cs.install();
    cs.use(1);
    hibernate([&](frmHibernate& d) {
        // Option 10 without typing empties the box; leaving raises the cancel flag.
        QTest::mouseClick(d.Option[10], Qt::LeftButton);
        EXPECT_TRUE(d.txtAwknTm->text().isEmpty());
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(stored(1).Status, QStringLiteral("1"));
    EXPECT_TRUE(w(1).Options[2]->isChecked());
    // The flag is down again once the status action is over, so it cannot carry into the next one.
    EXPECT_FALSE(cs.set->HibernationCancelled);

    // Opened directly, so the call returns with the dialog still up and no poll is needed to
    // answer it.
    frmHibernate* d = ShowHibernateDialog(*cs.set, w(2));
    EXPECT_TRUE(d->Option[6]->isChecked());
    EXPECT_FALSE(d->CmdOK->isEnabled());
    EXPECT_EQ(d->txtAwknTm->text(), QStringLiteral("Tue 12/15/26 11:30 pm"));
    EXPECT_EQ(d->Frame1->title(), QStringLiteral("Presently set sleep duration"));
    d->cmdCncl_Click();
    EXPECT_EQ(stored(2).Status, QStringLiteral("2"));
}

} // namespace
} // namespace wf
