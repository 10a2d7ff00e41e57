/*
 * Drives call sheet windows through a save and then compares three things: the slot in the file,
 * what the window shows, and the page state. The window tests write a file of prepared sheets,
 * install the page on it, type into a window and save with Escape, an option key or
 * WriteFormToFile. The file has to be written before the install, because the page's first sheet
 * and active window come from it. An expected dialog is queued with its answer before the step
 * that raises it. The plain TEST cases call the text, record and advisory functions directly,
 * without a window.
 */
#include "callsheet_fixture.h"

#include "callsheets/callsheetsave.h"
#include "callsheets/ui/callsheetsaving.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/station.h"
#include "support/qt_printers.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QRadioButton>

#include <signal.h>
#include <sys/resource.h>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

TEST(CallsheetOriginTexts, DeskWithTwelveHourTimeAndDayWithShortDate)
{
    struct Case {
        QDateTime moment;
        const char* deskAndTime;
        const char* day;
    };
    // Noon and half past midnight are the edges of the twelve-hour clock: 12:00 reads "12:00 pm"
    // and 0:30 reads "12:30 am", not "0:30 am". Month and day carry no leading zero while the year
    // keeps two digits, so 5 January 2009 is "1/5/09".
    const Case cases[] = {
        {QDateTime(QDate(2026, 12, 15), QTime(9, 5)), "AL 9:05 am", "Tue 12/15/26"},
        {QDateTime(QDate(2026, 12, 20), QTime(12, 0)), "AL 12:00 pm", "Sun 12/20/26"},
        {QDateTime(QDate(2009, 1, 5), QTime(0, 30)), "AL 12:30 am", "Mon 1/5/09"},
        {QDateTime(QDate(2026, 7, 4), QTime(23, 59)), "AL 11:59 pm", "Sat 7/4/26"},
    };
    for (const Case& c : cases) {
        // Both functions take the moment as the stored number, so each case also goes through
        // toStoredDate. A conversion that fell slightly short of the minute could turn 9:05 into
        // 9:04 here.
        EXPECT_EQ(OriginDeskAndTimeText(QStringLiteral("AL"), toStoredDate(c.moment)), QString::fromLatin1(c.deskAndTime));
        EXPECT_EQ(OriginDateText(toStoredDate(c.moment)), QString::fromLatin1(c.day));
    }
}

// One station and its call sheet page, built afresh for each test, so edits, dialogs and clock
// changes do not carry over from one test to the next.
class CallsheetSaveTest : public ::testing::Test {
protected:
    TestStation ts;
    // Built from ts, so it must stay declared after it: members are constructed in this order and
    // destroyed in reverse.
    CallsheetStation cs{ts};
    Station& station() { return ts.station(); }
    // Reads the station's test clock. The tests compare stored moments with now() after the save,
    // which works only while the clock stands still unless a test advances it.
    QDateTime now() const { return ts.clock.now(); }
};

TEST_F(CallsheetSaveTest, ACallTypedIntoANewWindowAndSavedWithEscapeTakesTheNextSlotWithItsOriginStamp)
{
    test::writeCallsheetFile(ts, test::namedSheets(7));
    cs.install();
    // Seven sheets fill the first page of four and three windows of the second. The page therefore
    // starts at 5, and window 4 is free for sheet 5 + 4 - 1 = 8.
    ASSERT_EQ(cs.set->page.PageFirstSheet, 5);
    ASSERT_EQ(cs.set->page.ActiveCallsheet, 4);
    // The blanks at both ends must be gone from the stored name and from the snapshot.
    cs.type(4, 0, QStringLiteral("  HARPER, JOAN  "));
    cs.type(4, 3, QStringLiteral("555-0101"));
    // The extension has a box of its own but shares a field with its number in the file, joined by
    // a bar: "555-0101|12".
    cs.w(4).txtTelSffx[3]->setText(QStringLiteral("12"));
    cs.type(4, 10, QStringLiteral("WASHER"));
    cs.type(4, 11, QStringLiteral("MAYFIELD"));
    cs.type(4, 12, QStringLiteral("4/20 AM"));
    cs.type(4, 13, QStringLiteral("Drum will not turn"));
    // Leaves a line break at the end of the description. The record must come out without it,
    // although the window's text still has it.
    QTest::keyClick(cs.w(4).txtBox[13], Qt::Key_Return);
    cs.press(Qt::Key_Escape);

    EXPECT_EQ(cs.w(4).caption(), CallsheetCaption(8));
    EXPECT_EQ(cs.set->page.CallsheetCount, 8);
    EXPECT_FALSE(cs.set->page.CallsheetEdited);
    // The clock has not moved since the save, so the stamp worked out here equals the one the save
    // took.
    const double stamp = OriginStampOf(now());
    EXPECT_EQ(cs.w(4).Labels[6]->text(), OriginDeskAndTimeText(QStringLiteral("AL"), stamp));
    EXPECT_EQ(cs.w(4).Labels[7]->text(), OriginDateText(stamp));
    // The page must hold the stamp of the file as this save left it; with an older one, its own
    // write would look like a change made by another station.
    EXPECT_EQ(cs.set->page.CllShtFlStamp, TakeFileStamp(station().paths.CllShtFlPath));
    EXPECT_FALSE(station().catalogue.isOpen(callsheetfile::FileNumber));
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());

    // Reading through a second station shows that the sheet can be had from the file itself, not
    // just from what the saving station holds in memory.
    TestStation other(ts);
    const CallsheetRecord r = test::readSlot(other.station(), 8);
    EXPECT_EQ(r.CustomerName, QStringLiteral("HARPER, JOAN"));
    EXPECT_EQ(r.CustomerTel1, QStringLiteral("555-0101|12"));
    EXPECT_EQ(r.ItemType, QStringLiteral("WASHER"));
    EXPECT_EQ(r.Make, QStringLiteral("MAYFIELD"));
    EXPECT_EQ(r.Appointment, QStringLiteral("4/20 AM"));
    EXPECT_EQ(r.Description, QStringLiteral("DRUM WILL NOT TURN"));
    EXPECT_EQ(r.OriginDesk, QStringLiteral("AL"));
    EXPECT_DOUBLE_EQ(r.OriginTime, stamp);
    EXPECT_EQ(r.Status, QStringLiteral("1"));
    EXPECT_EQ(r.ActiveDesk, 1);
    EXPECT_EQ(r.HibernateOption, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(r.WakeUpDate, toStoredDate(now()));
    // The neighbouring slot must be untouched; a write at a wrong offset would show here.
    EXPECT_EQ(test::readSlot(other.station(), 7).CustomerName, QStringLiteral("SHEET 7"));
    // The snapshot holds what was saved, the description's line break included.
    EXPECT_EQ(cs.set->page.CallsheetCache[4][0], QStringLiteral("HARPER, JOAN"));
    EXPECT_EQ(cs.set->page.CallsheetCache[4][13], QStringLiteral("DRUM WILL NOT TURN\n"));
    // The extensions have their own items in the snapshot, and the first of them belongs to
    // telephone 3.
    EXPECT_EQ(cs.set->page.CallsheetCache[4][CallsheetPageState::FirstExtensionItem], QStringLiteral("12"));
}

TEST_F(CallsheetSaveTest, ALaterSaveRewritesTheSlotAndKeepsTheOriginOfTheFirst)
{
    test::writeCallsheetFile(ts, test::namedSheets(2));
    cs.install();
    cs.use(2);
    // An hour passes so that a stamp taken at this save would differ from the origin already
    // stored. The slot must keep desk BO and its first time, although this station's desk is AL.
    ts.clock.advanceMilliseconds(3600 * 1000);
    cs.type(2, 1, QStringLiteral("12 ELM ST"));
    cs.w(2).chkSrvd->setChecked(true);
    ASSERT_TRUE(WriteFormToFile(*cs.set));
    const CallsheetRecord r = test::readSlot(station(), 2);
    EXPECT_EQ(r.CustomerName, QStringLiteral("SHEET 2"));
    EXPECT_EQ(r.CustomerAddress, QStringLiteral("12 ELM ST"));
    EXPECT_EQ(r.OriginDesk, QStringLiteral("BO"));
    EXPECT_DOUBLE_EQ(r.OriginTime, test::namedSheet(QString()).OriginTime);
    EXPECT_EQ(r.Surveyed, QStringLiteral("1"));
    EXPECT_EQ(cs.w(2).caption(), CallsheetCaption(2));
    // Still two slots long: the sheet was rewritten in place and not added at the end.
    EXPECT_EQ(QFileInfo(station().paths.CllShtFlPath).size(), 2 * callsheetfile::SlotLength);
}

TEST_F(CallsheetSaveTest, InBackupViewASaveIsRefusedAndTheBackupLeftAsItWasUntilTheReturn)
{
    test::writeCallsheetFile(ts, test::namedSheets(2));
    cs.install();
    const QByteArray before = ts.readFile(station().paths.CllShtFlPath);
    cs.use(2);
    cs.type(2, 1, QStringLiteral("12 ELM ST"));

    station().BackupViewMode = true;
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Backup view is on"));
    EXPECT_FALSE(WriteFormToFile(*cs.set));
    // The whole file is compared byte by byte, so a change in another slot would be noticed as
    // well.
    EXPECT_EQ(ts.readFile(station().paths.CllShtFlPath), before);
    // A write that passes no refusal of its own changes nothing either.
    station().catalogue.openInPlace(callsheetfile::FileNumber, station().paths.CllShtFlPath, Access::Bytes, 0);
    try {
        // Goes straight to the catalogue, past the refusal in WriteFormToFile. The call has to
        // throw; the next line is reached only when it returns normally.
        station().catalogue.putBytes(callsheetfile::FileNumber, 1, QByteArray("X"));
        ADD_FAILURE() << "wrote into the backup";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), err::PermissionDenied);
        EXPECT_EQ(e.detail(), BackupViewSaveRefusal());
    }
    station().catalogue.close(callsheetfile::FileNumber);
    EXPECT_EQ(ts.readFile(station().paths.CllShtFlPath), before);

    station().BackupViewMode = false;
    // Nothing is typed again: the refused edit is still in the window, and the same call stores it
    // once the flag is off.
    ASSERT_TRUE(WriteFormToFile(*cs.set));
    EXPECT_EQ(test::readSlot(station(), 2).CustomerAddress, QStringLiteral("12 ELM ST"));
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(CallsheetSaveTest, BlankWindowsWriteNothing)
{
    test::writeCallsheetFile(ts, test::namedSheets(1));
    cs.install();
    const QByteArray before = ts.readFile(station().paths.CllShtFlPath);

    // A blank new window: nothing happens, the edited flag stays as it was.
    cs.use(2);
    // Neither a box of blanks nor an extension on its own makes a sheet worth saving, so this
    // window still counts as blank.
    cs.w(2).txtBox[1]->setText(QStringLiteral("   "));
    cs.w(2).txtTelSffx[3]->setText(QStringLiteral("9"));
    // Set by hand to give the check below a known value, which the save must leave alone.
    cs.set->page.CallsheetEdited = true;
    EXPECT_TRUE(WriteFormToFile(*cs.set));
    EXPECT_EQ(cs.w(2).caption(), QStringLiteral("Call Sheet # (unassigned)"));
    EXPECT_TRUE(cs.w(2).txtBox[0]->text().isEmpty());
    EXPECT_TRUE(cs.set->page.CallsheetEdited);

    // A blank assigned window is marked discarded and deLete; the deLete option's
    // action is what records it.
    cs.use(1);
    cs.w(1).txtBox[0]->clear();
    EXPECT_TRUE(WriteFormToFile(*cs.set));
    EXPECT_EQ(cs.w(1).txtBox[0]->text(), QStringLiteral("Callsheet discarded"));
    EXPECT_TRUE(cs.w(1).Options[4]->isChecked());
    // Discarding does not shorten the file: the slot stays in its place with status "3" and the
    // discard text as its name, so later sheets keep their numbers.
    EXPECT_EQ(QFileInfo(station().paths.CllShtFlPath).size(), before.size());
    TestStation other(ts);
    const CallsheetRecord stored = test::readSlot(other.station(), 1);
    EXPECT_EQ(stored.CustomerName, QStringLiteral("Callsheet discarded"));
    EXPECT_EQ(stored.Status, QStringLiteral("3"));
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
}

// Whatever reached the boxes of a sheet that is not editable at this desk stays out
// of the file; its notes, its status and its desk are still saved (with the boxes as
// they were loaded, which the window shows again), and so is a sheet
// typed in while it was editable and then given another status.
TEST_F(CallsheetSaveTest, TextsChangedInASheetThatIsNotEditableAreNeverWritten)
{
    QList<CallsheetRecord> sheets = test::namedSheets(3);
    // Two different reasons for a sheet not being editable here: sheet 2 has status "2", and sheet
    // 3 belongs to desk 2 while this station works as desk 1.
    sheets[1].Status = QStringLiteral("2");
    sheets[2].ActiveDesk = 2;
    sheets[2].Appointment = QStringLiteral("4/20 AM");
    test::writeCallsheetFile(ts, sheets);
    cs.install();
    ASSERT_EQ(cs.set->page.PageFirstSheet, 1);
    const struct {
        int window;
        int box;  // -1: the extension of telephone 3
    } changes[] = {{2, 1}, {2, 13}, {3, 0}, {3, -1}};
    for (const auto& c : changes) {
        SCOPED_TRACE(testing::Message() << c.window << "/" << c.box);
        cs.use(c.window);
        // The page starts at sheet 1, so window and slot numbers are the same.
        const int slot = c.window;
        const CallsheetRecord before = test::readSlot(station(), slot);
        // setText bypasses the keyboard, so the text arrives even though the sheet does not accept
        // typing.
        if (c.box < 0)
            cs.w(c.window).txtTelSffx[3]->setText(QStringLiteral("77"));
        else
            cs.w(c.window).txtBox[c.box]->setText(QStringLiteral("STRAY"));
        // The stray text does mark the sheet as edited, so the save below has a real change to
        // deal with.
        ASSERT_TRUE(cs.set->page.CallsheetEdited);
        EXPECT_TRUE(WriteFormToFile(*cs.set));
        // The save writes the sheet as loaded; only its wake-up moment, unset, is now.
        CallsheetRecord after = test::readSlot(station(), slot);
        EXPECT_DOUBLE_EQ(after.WakeUpDate, toStoredDate(now()));
        // With the one expected difference evened out, the comparison of whole records covers the
        // remaining fields at once.
        after.WakeUpDate = before.WakeUpDate;
        EXPECT_TRUE(after == before);
        // The save has also put the loaded text back into the window, so the screen and the file
        // agree again.
        EXPECT_NE(c.box < 0 ? cs.w(c.window).txtTelSffx[3]->text() : cs.w(c.window).txtBox[c.box]->text(),
                  c.box < 0 ? QStringLiteral("77") : QStringLiteral("STRAY"));
        EXPECT_FALSE(cs.set->page.CallsheetEdited);
        // Loads the page again from the file so that the next case starts from stored texts.
        cs.set->LoadCallsheetPage(false);
    }

    // The notes of a sleeping sheet are kept.
    cs.use(2);
    cs.w(2).strMoreInfo = QStringLiteral("CALLED BACK, NO ANSWER");
    cs.set->page.CallsheetEdited = true;
    ASSERT_TRUE(WriteFormToFile(*cs.set));
    EXPECT_EQ(test::readSlot(station(), 2).MoreInfo, QStringLiteral("CALLED BACK, NO ANSWER"));

    // Another desk's sheet marked done, after an appointment reached its box 12 from
    // outside the window: the status and the notes are written, the boxes as loaded.
    cs.use(3);
    const CallsheetRecord loaded = test::readSlot(station(), 3);
    cs.w(3).txtBox[12]->setText(QStringLiteral("4/21 PM"));
    cs.w(3).strMoreInfo = QStringLiteral("TECH BOOKED BY MAP");
    // Choosing the option saves by itself: the slot is read on the next line with no call to
    // WriteFormToFile in between. Key 6 is stored as status "5".
    cs.w(3).SelectOptionByKey(6);
    const CallsheetRecord marked = test::readSlot(station(), 3);
    EXPECT_EQ(marked.Status, QStringLiteral("5"));
    EXPECT_EQ(marked.ActiveDesk, 2);
    EXPECT_EQ(marked.MoreInfo, QStringLiteral("TECH BOOKED BY MAP"));
    EXPECT_EQ(marked.Appointment, loaded.Appointment);
    EXPECT_EQ(marked.CustomerName, loaded.CustomerName);
    EXPECT_EQ(cs.w(3).txtBox[12]->text().trimmed(), loaded.Appointment);
    EXPECT_FALSE(cs.set->page.CallsheetEdited);
    cs.use(1);
    cs.type(1, 1, QStringLiteral("12 ELM ST"));
    cs.w(1).SelectOptionByKey(6);
    const CallsheetRecord done = test::readSlot(station(), 1);
    EXPECT_EQ(done.CustomerAddress, QStringLiteral("12 ELM ST"));
    EXPECT_EQ(done.Status, QStringLiteral("5"));
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
}

// A window that showed a sleeping sheet (its wake-up option and moment) or an alert sheet
// (its moment) and then takes a new sheet stores the new one with no wake-up of its own:
// option "0" and the moment of its save.
TEST_F(CallsheetSaveTest, ANewSheetTakesNoWakeUpOfTheSheetItsWindowShowedBefore)
{
    QList<CallsheetRecord> sheets = test::namedSheets(8);
    // Index 4 is slot 5 and index 5 is slot 6. With the page starting at 5 they appear in windows
    // 1 and 2, the two windows that take new sheets further down.
    sheets[4].Status = QStringLiteral("2");
    sheets[4].HibernateOption = QStringLiteral("4");
    sheets[4].WakeUpDate = toStoredDate(QDateTime(now().date(), QTime(16, 0)));
    sheets[5].WakeUpDate = toStoredDate(QDateTime(now().date(), QTime(14, 25, 8)));
    test::writeCallsheetFile(ts, sheets);
    cs.install();
    cs.set->page.PageFirstSheet = 5;
    cs.set->LoadCallsheetPage(false);
    ASSERT_EQ(cs.w(1).caption(), CallsheetCaption(5));
    cs.use(4);
    // From the last window of sheets 5 to 8 this turns to the page starting at 9. The same windows
    // are now blank, and anything left over from their former sheets would end up in the new ones.
    cs.press(Qt::Key_PageDown);
    ASSERT_EQ(cs.set->page.PageFirstSheet, 9);
    // Moves the clock on so that the moment of the save cannot be mistaken for the moment the page
    // was loaded.
    ts.clock.advanceMilliseconds(60 * 1000);
    for (const int k : {1, 2}) {
        SCOPED_TRACE(k);
        cs.use(k);
        cs.type(k, 0, QStringLiteral("NEW CALLER %1").arg(k));
        ASSERT_TRUE(WriteFormToFile(*cs.set));
        // Windows 1 and 2 of the page starting at 9 are slots 9 and 10, hence 8 + k.
        const CallsheetRecord stored = test::readSlot(station(), 8 + k);
        EXPECT_EQ(stored.CustomerName, QStringLiteral("NEW CALLER %1").arg(k));
        EXPECT_EQ(stored.Status, QStringLiteral("1"));
        EXPECT_EQ(stored.HibernateOption, QStringLiteral("0"));
        EXPECT_DOUBLE_EQ(stored.WakeUpDate, toStoredDate(now()));
    }
}

TEST_F(CallsheetSaveTest, TheDemonstrationSavesNothing)
{
    test::writeCallsheetFile(ts, {});
    cs.install();
    cs.main->values.DemoRunning = true;
    cs.type(1, 0, QStringLiteral("DEMO"));
    // The result is true although nothing is written, so a caller cannot take true as proof that
    // the sheet is in the file.
    EXPECT_TRUE(WriteFormToFile(*cs.set));
    EXPECT_EQ(QFileInfo(station().paths.CllShtFlPath).size(), 0);
    EXPECT_EQ(cs.w(1).caption(), QStringLiteral("Call Sheet # (unassigned)"));
}

TEST_F(CallsheetSaveTest, AFailedWriteKeepsTheEditAndItsFlagAndReleasesTheFileAndTheColour)
{
    // Under a file-size limit of nothing every write that adds a byte fails, for root
    // as well (a device in the file's place is refused at the open).
    test::writeCallsheetFile(ts, {});
    cs.install();
    cs.type(1, 0, QStringLiteral("KEPT ON SCREEN"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Presently, it is not recorded."));
    // The limit holds for the whole process, so the old value is kept and put back right after the
    // save; otherwise later tests could not write their files.
    struct rlimit kept;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &kept), 0);
    // Exceeding the limit raises SIGXFSZ, whose default action ends the process. With the signal
    // ignored, the write returns an error instead, which is what the save has to handle. It must
    // be ignored before the limit is lowered.
    const auto ignored = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit nothing = kept;
    // Only the soft limit goes down. A lowered hard limit could not be raised again without
    // privileges.
    nothing.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &nothing), 0);
    cs.press(Qt::Key_Escape);
    ::setrlimit(RLIMIT_FSIZE, &kept);
    ::signal(SIGXFSZ, ignored);

    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(cs.w(1).txtBox[0]->text(), QStringLiteral("KEPT ON SCREEN"));
    EXPECT_TRUE(cs.set->page.CallsheetEdited);
    EXPECT_EQ(cs.w(1).caption(), QStringLiteral("Call Sheet # (unassigned)"));
    // The snapshot still holds the empty box, so the failed text is not taken for something
    // already saved.
    EXPECT_EQ(cs.set->page.CallsheetCache[1][0], QString());
    EXPECT_FALSE(station().catalogue.isOpen(callsheetfile::FileNumber));
    // A lock left behind by the failed save would make this attempt come back without a value.
    EXPECT_TRUE(ExclusiveWriteSection::tryTake(station(), station().paths.CllShtFlPath).has_value());
    EXPECT_EQ(cs.main->mdiArea()->background().color(), QColor(0, 128, 128));
    EXPECT_EQ(cs.main->Picture1->palette().color(QPalette::Window), QColor(0, 128, 128));
}

TEST_F(CallsheetSaveTest, TheAlarmsAreCheckedOnceTheSavedSheetIsInTheFileAndTheFileGivenBack)
{
    test::writeCallsheetFile(ts, {});
    cs.install();
    TestStation other(ts);
    int checks = 0;
    bool otherCouldLock = false;
    int countSeen = 0;
    // Stands in for the alarm check and runs in the middle of the save, noting what another
    // station could do and see at that moment.
    cs.set->actions.CheckCallsheetAlarms = [&] {
        ++checks;
        // The section taken here is a temporary, so the lock is given back at the end of this
        // statement and does not hinder the rest of the save.
        otherCouldLock = ExclusiveWriteSection::tryTake(other.station(), other.station().paths.CllShtFlPath).has_value();
        // The count comes from the size of the file on disk. A sheet not yet written out would
        // give 0 instead of 1.
        countSeen = CountCallsheetSlots(QFileInfo(station().paths.CllShtFlPath).size());
    };
    cs.type(1, 0, QStringLiteral("A"));
    ASSERT_TRUE(WriteFormToFile(*cs.set));
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(otherCouldLock);
    EXPECT_EQ(countSeen, 1);
}

TEST_F(CallsheetSaveTest, TwoStationsSavingNewSheetsTakeDifferentSlots)
{
    test::writeCallsheetFile(ts, test::namedSheets(3));
    TestStation secondTs(ts);
    CallsheetStation second(secondTs);
    cs.install();
    second.install();
    // Both pages were loaded before either save, so both stations count three sheets and expect
    // slot 4 to be free. Without a fresh look at the file, the second save would overwrite the
    // first.
    ASSERT_EQ(cs.set->page.CallsheetCount, 3);
    ASSERT_EQ(second.set->page.CallsheetCount, 3);
    ASSERT_EQ(second.set->page.ActiveCallsheet, 4);

    cs.type(4, 0, QStringLiteral("FIRST CALLER"));
    second.type(4, 0, QStringLiteral("SECOND CALLER"));
    ASSERT_TRUE(WriteFormToFile(*cs.set));
    ASSERT_TRUE(WriteFormToFile(*second.set));

    EXPECT_EQ(cs.w(4).caption(), CallsheetCaption(4));
    // The second save first takes in the first one's sheet 4, which ends its page:
    // its new sheet moves to the first window of the next page.
    EXPECT_EQ(second.set->page.PageFirstSheet, 5);
    EXPECT_EQ(second.set->page.ActiveCallsheet, 1);
    EXPECT_EQ(second.w(1).caption(), CallsheetCaption(5));
    EXPECT_EQ(second.set->page.CallsheetCount, 5);
    EXPECT_EQ(test::readSlot(station(), 4).CustomerName, QStringLiteral("FIRST CALLER"));
    EXPECT_EQ(test::readSlot(station(), 5).CustomerName, QStringLiteral("SECOND CALLER"));
}

TEST_F(CallsheetSaveTest, GetCallsheetDeskIsTheOriginDeskOrThisStationsForANewSheet)
{
    test::writeCallsheetFile(ts, test::namedSheets(1));
    cs.install();
    // Window 1 shows a stored sheet and gives its origin, BO. Window 2 has no sheet yet and falls
    // back on this station's desk, AL.
    EXPECT_EQ(GetCallsheetDesk(*cs.set, 1), QStringLiteral("BO"));
    EXPECT_EQ(GetCallsheetDesk(*cs.set, 2), QStringLiteral("AL"));
}

TEST(CallsheetRecordOfWindow, FieldsComeFromTheirBoxesTrimmed)
{
    CallsheetWindowContent c;
    // Blanks on both sides of each text show which end a field is trimmed at.
    for (int i = 0; i < 14; ++i)
        c.boxes[i] = QStringLiteral(" box %1 ").arg(i);
    // In order, these belong to boxes 3, 4, 8 and 9. The last holds only a blank and must count as
    // no extension.
    c.extensions = {QStringLiteral(" 1 "), QString(), QStringLiteral("8"), QStringLiteral(" ")};
    c.moreInfo = QStringLiteral(" notes ");
    c.activeDesk = 2;
    c.status = QStringLiteral("3");
    c.originDesk = QStringLiteral("ALX");
    c.originTime = 45000.5;
    const CallsheetRecord r = BuildCallsheetRecord(c, 46000.25);
    EXPECT_EQ(r.CustomerName, QStringLiteral("box 0"));
    // Telephone fields lose only their trailing blanks, so the leading one stays. The extension is
    // trimmed and follows a bar; with an empty or blank one, as for boxes 4 and 9, the bar is left
    // out too.
    EXPECT_EQ(r.CustomerTel1, QStringLiteral(" box 3|1"));
    EXPECT_EQ(r.CustomerTel2, QStringLiteral(" box 4"));
    EXPECT_EQ(r.LocationTel1, QStringLiteral(" box 8|8"));
    EXPECT_EQ(r.LocationTel2, QStringLiteral(" box 9"));
    EXPECT_EQ(r.Appointment, QStringLiteral("box 12"));
    EXPECT_EQ(r.ItemType, QStringLiteral("box 10"));
    EXPECT_EQ(r.Make, QStringLiteral("box 11"));
    EXPECT_EQ(r.Description, QStringLiteral("box 13"));
    EXPECT_EQ(r.MoreInfo, QStringLiteral("notes"));
    // The desk is cut to two letters: "ALX" is stored as "AL".
    EXPECT_EQ(r.OriginDesk, QStringLiteral("AL"));
    EXPECT_EQ(r.Status, QStringLiteral("3"));
    EXPECT_EQ(r.Surveyed, QStringLiteral("0"));
    // No wake-up option was set in the content, so the record gets "0" and takes the moment passed
    // as the second argument, 46000.25.
    EXPECT_EQ(r.HibernateOption, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(r.WakeUpDate, 46000.25);

    // With an option set, the content's own wake-up moment, 46001.5, goes into the record and the
    // second argument is not used for it.
    c.hibOpt = QStringLiteral("7");
    c.hibTime = 46001.5;
    const CallsheetRecord sleeping = BuildCallsheetRecord(c, 46000.25);
    EXPECT_EQ(sleeping.HibernateOption, QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(sleeping.WakeUpDate, 46001.5);
}

TEST(CallsheetRecordOfWindow, OneFinalLineBreakOfTheDescriptionIsDropped)
{
    // At most one break goes, either "\r\n" or "\n", so two breaks in a row leave one. A lone "\r"
    // at the end does not count as a break, and breaks inside the text stay.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"noisy\r\n", "noisy"}, {"noisy\n", "noisy"}, {"noisy\r\n\r\n", "noisy\r\n"},
        {"noisy", "noisy"},     {"no\r\nisy", "no\r\nisy"}, {"noisy\r", "noisy\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(WithoutFinalLineBreak(QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored));
    }
}

TEST(CallsheetAdvisories, TooManySheetsEveryEighthOverFiftyAStation)
{
    // Both conditions must hold. 48 is a multiple of eight but not over 50, 55 is over 50 but no
    // multiple, and 56 is both. Two stations raise the bar to 100, so 96 is not due and 104 is. No
    // sheets and no stations give no advice, as 0 is not above 0.
    const struct {
        int count, stations;
        bool due;
    } cases[] = {{48, 1, false}, {55, 1, false}, {56, 1, true}, {57, 1, false}, {64, 1, true},
                 {96, 2, false}, {104, 2, true}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(TooManyCallsheetsDue(c.count, c.stations), c.due);
    }
}

TEST_F(CallsheetSaveTest, TheLearningTipFollowsWindowFourOfTheFirstPageInTheMonthOfInstallation)
{
    // The date of installation is taken from this file's modification time, which setMarker
    // changes; its content plays no part in these checks.
    const QString marker = ts.writeFile(QStringLiteral("install/InstllDt"), "x");
    const auto setMarker = [&](const QDate& day) {
        QFile f(marker);
        // A failed ASSERT leaves only this lambda, not the test. The file has to be open for
        // setFileTime to work.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(day, QTime(9, 0)), QFileDevice::FileModificationTime));
    };
    const QDate today = ts.clock.today();
    setMarker(QDate(today.year(), today.month(), 1));
    // The one case that is due. The refusals after it change one thing at a time: another window,
    // window four of the second page, the following month, and a folder that does not hold the
    // marker.
    EXPECT_TRUE(LearningTipDue(4, 4, ts.installFolder(), today));
    EXPECT_FALSE(LearningTipDue(4, 3, ts.installFolder(), today));
    EXPECT_FALSE(LearningTipDue(8, 4, ts.installFolder(), today));
    EXPECT_FALSE(LearningTipDue(4, 4, ts.installFolder(), today.addMonths(1)));
    EXPECT_FALSE(LearningTipDue(4, 4, ts.root(), today));

    test::writeCallsheetFile(ts, test::namedSheets(3));
    cs.install();
    cs.type(4, 0, QStringLiteral("FOURTH"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Now that you've used all four Callsheets"));
    cs.press(Qt::Key_Escape);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // value(0) gives an empty entry when no dialog was shown, so the check fails cleanly instead
    // of reading past the end.
    EXPECT_EQ(ts.dialogs.transcript().value(0).title, QStringLiteral("Learning Tip . . ."));
    EXPECT_EQ(cs.w(4).caption(), CallsheetCaption(4));
}

TEST_F(CallsheetSaveTest, TheAdvisoryFollowsEverySaveThatMakesAMultipleOfEight)
{
    station().stations.StationCount = 1;
    test::writeCallsheetFile(ts, test::namedSheets(55));
    cs.install();
    // The page with sheet 55 starts at 53, so window 4 is free and takes sheet 56 = 7 * 8, which
    // is over the 50 allowed for one station.
    ASSERT_EQ(cs.set->page.ActiveCallsheet, 4);
    cs.type(4, 0, QStringLiteral("FIFTY-SIXTH"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("You have a lot of Callsheets"));
    ASSERT_TRUE(WriteFormToFile(*cs.set));
    EXPECT_EQ(cs.w(4).caption(), CallsheetCaption(56));
    // Every save while the count stays 56 advises again.
    cs.use(1);
    cs.type(1, 1, QStringLiteral("X"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("You have a lot of Callsheets"));
    ASSERT_TRUE(WriteFormToFile(*cs.set));
    EXPECT_EQ(ts.dialogs.pending(), 0);
    ASSERT_EQ(ts.dialogs.transcript().size(), 2);
    EXPECT_EQ(ts.dialogs.transcript().value(0).title, QStringLiteral("-----A D V I S O R Y-----"));
}

} // namespace
} // namespace wf
