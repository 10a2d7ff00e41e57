/*
 * Walks the stock questions of a job report by keystroke and mouse, then compares the prompts, the
 * history text and the bytes of the stock and journal files with what a use of parts must leave
 * behind. The fixture writes one job, its schedule line, a small catalogue and four stock units,
 * and then opens the windows. Each test walks to the stock question or the find list, picks an
 * item and confirms it. Dialog answers are queued before the key that raises the dialog, and a
 * pending count of zero afterwards shows that all of them were used. Some tests rewrite the index
 * or the unit list on disk to set up their case, in one of them while a confirmation is waiting.
 */
#include "shell/ui/textbox.h"
#include "core/catalogue.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "files/stockfiles.h"
#include "files/jobrecord.h"
#include "jobs/ui/frmwipreport.h"
#include "jobs/ui/frmwipreview.h"
#include "platform/dialogs.h"
#include "program/ui/frmmdimenu.h"
#include "support/recording_sound.h"
#include "support/test_station.h"
#include "wipreport_support.h"
#include "wipreport_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::RecordingSound;
using test::reportScheduleLine;
using test::TestStation;
using test::writeScheduleFile;

// Text longer than the width is cut, not left to overflow, because the last argument of
// leftJustified allows truncation. A field built here therefore has exactly its width, and the
// fields after it in an expected record keep their offsets.
QByteArray stockPadded(const char* text, int width)
{
    return QByteArray(text).leftJustified(width, ' ', true);
}

// The stock fixture: StckList items 1 A1234 (drain pump), 2 B77 (a supply item, "SU"),
// their index entries, and IList with two A1234 units on JS's truck, one in the
// office and one B77 on JS's truck.
class WipReportStock : public test::ReportWindowTest {
protected:
    // GoogleTest builds a new fixture for each test, so files changed by one test do not carry
    // over to the next. The files are written before openWindows, so whatever the windows read on
    // opening is already there.
    WipReportStock()
    {
        // Three initials are filled for a count of 2: the count is the highest index in use, and
        // the office's "OF" sits at index 0 outside it.
        s.techs.TechCount = 2;
        s.techs.TechInitials[0] = QStringLiteral("OF");
        s.techs.TechInitials[1] = QStringLiteral("JS");
        s.techs.TechInitials[2] = QStringLiteral("AB");
        s.stations.StationInitials = QStringLiteral("AL");
        JobRecord job;
        job.InvoiceNumber = 1234;
        job.Status = DispatchedToTech;
        // The day number carries the time as a fraction: 0.375 of a day is 9 hours, which agrees
        // with the 9:00 of the job's history line.
        job.OriginDate = 46125.375;
        job.Desk = QStringLiteral("OF");
        job.CustomerName = QStringLiteral("Harper, Ann");
        job.History = QStringLiteral("4/13/26 9:00 OF: Job created");
        write(s.paths.WipFilePath, job.toRecord());
        writeScheduleFile(s.paths.SchdListPath,
                          {reportScheduleLine(1234, QStringLiteral("JS"), QStringLiteral("19 WED 9-12"))});
        writeCatalogue({});
        // Order and amounts matter to the tests. JS's first pump comes to 12.50 + 1.25 = 13.75 and
        // the second to 20.00 + 2.00 = 22.00, so a journal value tells which unit was taken, and
        // 35.75 means both. The office's pump comes to 2.00.
        units = {unit("JS", "A1234", 12.5f, 1.25f), unit("JS", "A1234", 20.0f, 2.0f), unit("OF", "A1234", 1, 1),
                 unit("JS", "B77", 3, 0)};
        QByteArray list;
        // Records are joined without separators, so the unit at index n starts at n times the
        // record length. Tests rely on this when they rebuild the file or read its second record.
        for (const InventoryListRecord& u : units)
            list += u.toRecord();
        write(s.paths.IListPath, list);
        openWindows();
    }
    // Every unit gets the description "Drain pump", the B77 one too. That is why the prompts in
    // later tests read "B77, Drain pump" although the catalogue calls the item "Gasket glue": the
    // prompt shows the unit's text, not the catalogue's.
    static InventoryListRecord unit(const char* location, const char* part, float cost, float shipping)
    {
        InventoryListRecord u;
        u.Location = QString::fromLatin1(location);
        u.PartNumber = QString::fromLatin1(part);
        u.Description = QStringLiteral("Drain pump");
        u.Purchased = 45981;      // 11/20/25
        u.InStockSince = 46027;   // 1/05/26
        u.Cost = cost;
        u.ShippingShare = shipping;
        u.Supplier = QStringLiteral("SC");
        return u;
    }
    // The two items and their index, with `pumps` further index keys "PUMPnn" of item 1.
    void writeCatalogue(int pumps)
    {
        // The two items carry their part number in different fields, the pump in Oem and the
        // gasket glue in Ind, so the tests cover the lookup of units by either one.
        StockListRecord pump;
        pump.Oem = QStringLiteral("A1234");
        pump.Description = QStringLiteral("Drain pump");
        pump.Trk = QStringLiteral("2");
        StockListRecord gasket;
        gasket.Ind = QStringLiteral("B77");
        gasket.Description = QStringLiteral("Gasket glue");
        // "SU" in place of a number marks the supply item. It makes the report refuse a quantity
        // above one and ask whether a new package is needed.
        gasket.Trk = QStringLiteral("SU");
        // The order fixes the record numbers the index refers to, counted from 1: the pump is 1
        // and the gasket glue 2.
        write(s.paths.StckListPath, pump.toRecord() + gasket.toRecord());
        QByteArray index = entry("A1234", "Drain pump", "Y", 1) + entry("B77", "Gasket glue", "Y", 2);
        // The number is padded to two digits so that the keys stay in ascending text order,
        // PUMP00, PUMP01 and so on up to PUMP51; unpadded, PUMP10 would sort before PUMP2.
        for (int k = 0; k < pumps; ++k)
            index += entry(qPrintable(QStringLiteral("PUMP%1").arg(k, 2, 10, QLatin1Char('0'))), "Drain pump", "N", 1);
        write(s.paths.StckIndxPath, index);
    }
    // The record argument is the one-based position of the item in StckList. Several keys may
    // point to the same item, as the PUMPnn keys do.
    static QByteArray entry(const char* key, const char* text, const char* kind, qint16 record)
    {
        StockListIndexRecord e;
        e.Key = QString::fromLatin1(key);
        e.Text = QString::fromLatin1(text);
        e.Kind = QString::fromLatin1(kind);
        e.StockRecord = record;
        return e.toRecord();
    }

    // Gives an empty string when no report window is open, so a step check then fails instead of
    // crashing on a null window.
    QString step() { return report() ? report()->State.CurrentStep : QString(); }
    // Selecting the old text first makes the typed quantity replace it rather than add to it.
    // Focus then returns to the find box, so the Enter a test presses next is given there.
    void setQuantity(const QString& text)
    {
        report()->txtQty->setFocus();
        report()->txtQty->selectAll();
        type(text);
        report()->cboFndItm->setFocus();
    }

    // Job 01234 from Alt-F7 to "Did we -- on this visit -- use any parts from stock?":
    // JS's appointment, 9:00 to 10:15, one work item. The parts questions come before
    // the stock question on a full report; the walk goes to it from the work.
    frmWipReport* walkToStockUsed()
    {
        // Null comes back when the report window does not open, and callers must assert on it
        // before going on. A wrong prompt further along is recorded as a failure but does not stop
        // the walk.
        frmWipReport* w = pressAltF7();
        if (!w)
            return nullptr;
        answerWith(QStringLiteral("01234"));
        press(Qt::Key_Y);
        press(Qt::Key_Y);
        press(Qt::Key_Y);
        answerWith(QStringLiteral("9:00"));
        answerWith(QStringLiteral("10:15"));
        answerWith(QStringLiteral("replaced pump"));
        EXPECT_EQ(prompt(), QStringLiteral("Are there more work items to report?"));
        w->AskStep(QStringLiteral("StockUsed"));
        EXPECT_EQ(prompt(), QStringLiteral("Did we -- on this visit -- use any parts from stock?"));
        return w;
    }
    // From the stock question to the find list.
    frmWipReport* walkToFindList()
    {
        // Passes on the null of the walk before it. The quantity box is expected to start at 1,
        // which tests that never touch it depend on.
        frmWipReport* w = walkToStockUsed();
        if (!w)
            return nullptr;
        press(Qt::Key_Y);
        EXPECT_EQ(prompt(), QStringLiteral("Enter description or part number of item used"));
        EXPECT_TRUE(w->cboFndItm->isVisible());
        EXPECT_TRUE(w->txtQty->isVisible());
        EXPECT_EQ(w->txtQty->text(), QStringLiteral("1"));
        return w;
    }
    // Reads the text shown in the jobs window, not the job file. Blanks are trimmed so that
    // endsWith compares against the last words of the history.
    QString history() { return TrimBlanks(review()->txtHistory->toPlainText()); }

    // Holds the units as first written. Tests don't update it after a use, so it serves as the
    // source of the untouched records in the expected file contents.
    QList<InventoryListRecord> units;
};

TEST_F(WipReportStock, OneUnitFromTheTechniciansTruckIsCheckedOffJournaledAndWrittenInTheHistory)
{
    frmWipReport* w = walkToFindList();
    ASSERT_NE(w, nullptr);
    // Part of the number in lower case is enough to find A1234. The box keeps the typed text
    // although a line matches, and Enter then chooses the first line without any arrow key.
    type(QStringLiteral("a12"));
    ASSERT_EQ(w->cboFndItm->count(), 1);
    EXPECT_EQ(w->cboFndItm->itemText(0), QStringLiteral("A1234        Drain pump            1"));
    EXPECT_EQ(w->cboFndItm->currentText(), QStringLiteral("a12"));
    press(Qt::Key_Return);
    EXPECT_EQ(prompt(), QStringLiteral("Found a listing for A1234, Drain pump -- purchased on 11/20/25 at a cost of "
                                       "$13.75 and assigned to 'JS' on 1/05/26.  Is this the item you used?"));
    EXPECT_FALSE(w->cmdBack->isVisible());
    press(Qt::Key_Y);
    EXPECT_EQ(prompt(), QStringLiteral("Just to confirm, was this part used directly from stock assigned to JS (if "
                                       "not, answer 'No')?"));
    press(Qt::Key_Y);
    EXPECT_EQ(prompt(), QStringLiteral("Were any additional parts used from stock?"));
    // The words about the source are still missing here. They are added when the run of parts from
    // one source ends, in this case by answering that no more parts were used.
    EXPECT_TRUE(history().endsWith(QStringLiteral(", replaced pump, used 1 A1234")));
    press(Qt::Key_N);
    EXPECT_TRUE(history().endsWith(QStringLiteral(", replaced pump, used 1 A1234 from stock"))) << qPrintable(history());

    // The first unit on JS's truck is used, dated with the day alone; the movement
    // goes from JS to the job at the unit's cost and shipping share.
    const QByteArray used = "--" + stockPadded("A1234", 16) + stockPadded("Drain pump", 25) +
                            QByteArray::fromHex("00000000a073e640") + QByteArray::fromHex("00000000e085e640") +
                            QByteArray::fromHex("00004841") + QByteArray::fromHex("0000a03f") + "SC " + "  ";
    // The used unit stays in the file at its old position with "--" as its location; nothing is
    // removed or moved, and the other three records must match byte for byte.
    EXPECT_EQ(read(s.paths.IListPath), used + units.at(1).toRecord() + units.at(2).toRecord() + units.at(3).toRecord());
    // The whole file is compared, so this also shows that one confirmed use writes one journal
    // record and no more.
    EXPECT_EQ(read(s.paths.IJrnlPath), stockPadded("A1234", 16) + "JS $$ " + QByteArray::fromHex("0100") +
                                           QByteArray::fromHex("00005c41") + QByteArray::fromHex("00000000e085e640") +
                                           QByteArray(4, ' '));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Another station uses the unit found while the technician confirms it: the next
// unit of the part on the same truck is checked off instead; with none left nothing
// is written and the report asks about another source.
TEST_F(WipReportStock, AUnitTakenByAnotherStationMeanwhileIsReplacedOrNothingIsWritten)
{
    frmWipReport* w = walkToFindList();
    ASSERT_NE(w, nullptr);
    type(QStringLiteral("A1234"));
    press(Qt::Key_Return);
    ASSERT_TRUE(IsStep(step(), "CnfrmInvntryUse"));
    // Rewriting the file while the confirmation is on screen plays the other station: the unit the
    // prompt describes is already marked used when the answer arrives.
    InventoryListRecord gone = units.at(0);
    gone.Location = QStringLiteral("--");
    write(s.paths.IListPath, gone.toRecord() + units.at(1).toRecord() + units.at(2).toRecord() +
                                 units.at(3).toRecord());
    press(Qt::Key_Y);
    press(Qt::Key_Y);
    EXPECT_EQ(prompt(), QStringLiteral("Were any additional parts used from stock?"));
    EXPECT_EQ(InventoryListRecord::fromRecord(read(s.paths.IListPath).mid(InventoryListRecord::Length)).Location,
              QStringLiteral("--"));
    // 22.00 is the second unit's 20.00 + 2.00. The value thus follows the unit really checked off,
    // not the 13.75 unit that was found and shown earlier.
    EXPECT_FLOAT_EQ(InventoryJournalRecord::fromRecord(read(s.paths.IJrnlPath)).Value, 22.0f);
    EXPECT_TRUE(history().endsWith(QStringLiteral(", used 1 A1234")));

    // The office's unit, found and then taken elsewhere: nothing more is written.
    press(Qt::Key_Y);
    type(QStringLiteral("A1234"));
    press(Qt::Key_Return);
    // Both of JS's pumps are used by now, so this Y answers the question about another source, and
    // the initials that follow name the office.
    press(Qt::Key_Y);
    answerWith(QStringLiteral("OF"));
    ASSERT_TRUE(IsStep(step(), "CnfrmInvntryUse"));
    write(s.paths.IListPath, gone.toRecord() + gone.toRecord() + gone.toRecord() + units.at(3).toRecord());
    t.dialogs.answer(Answer::Ok, QStringLiteral("No unit of A1234 is listed in OF stock any more; nothing was checked off."));
    press(Qt::Key_Y);
    EXPECT_TRUE(IsStep(step(), "NoInvntryItemFound"));
    // The journal still holds just the record from JS's unit, so the failed second use left no
    // movement behind.
    EXPECT_EQ(read(s.paths.IJrnlPath).size(), InventoryJournalRecord::Length);
    EXPECT_TRUE(history().endsWith(QStringLiteral(", used 1 A1234")));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// A find text matching 51 keys lists them all; 52 list 51 and the overflow line,
// which chooses nothing, as Enter in an empty list chooses nothing.
class WipReportStockIndex : public WipReportStock, public ::testing::WithParamInterface<int> {};

TEST_P(WipReportStockIndex, TheFindListShowsAtMost51LinesAndOnlyItemLinesCanBeChosen)
{
    const int pumps = GetParam();
    // Replaces the fixture's index before the walk begins, adding the PUMPnn keys to the two it
    // had.
    writeCatalogue(pumps);
    frmWipReport* w = walkToFindList();
    ASSERT_NE(w, nullptr);
    t.dialogs.answer(Answer::Ok, QStringLiteral("There are no items in the list matching your entry."));
    press(Qt::Key_Return);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("-----SORRY-----"));
    EXPECT_TRUE(IsStep(step(), "GetStockItem"));
    type(QStringLiteral("PUMP"));
    // Both cases show 51 item lines. With 52 keys one more line is added for the overflow text,
    // which makes the count 52 again.
    ASSERT_EQ(w->cboFndItm->count(), pumps == 51 ? 51 : 52);
    EXPECT_EQ(w->cboFndItm->itemText(0), QStringLiteral("PUMP00       Drain pump            1"));
    EXPECT_EQ(w->cboFndItm->itemText(w->cboFndItm->count() - 1) == QLatin1String("Too many matches to fit in list"),
              pumps == 52);
    // Sixty presses are more than the longest list of 52 lines, so the selection must stop at the
    // last line instead of wrapping or running past it.
    for (int k = 0; k < 60; ++k)
        press(Qt::Key_Down);
    EXPECT_EQ(w->cboFndItm->currentIndex(), w->cboFndItm->count() - 1);
    EXPECT_TRUE(IsStep(step(), "GetStockItem"));
    // Taken after the arrow keys, so that a beep caused by them cannot be mistaken for the one
    // expected from Enter.
    const int beeps = sound.beeps;
    press(Qt::Key_Return);
    if (pumps == 52) {
        EXPECT_EQ(sound.beeps, beeps + 1);
        EXPECT_TRUE(IsStep(step(), "GetStockItem"));
    } else {
        EXPECT_TRUE(IsStep(step(), "CnfrmInvntryUse"));
    }
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// 51 is the largest number of matches that fits and 52 the first that does not.
INSTANTIATE_TEST_SUITE_P(Keys, WipReportStockIndex, ::testing::Values(51, 52));

TEST_F(WipReportStock, DownArrowThenEnterChoosesTheSelectedLineNotTheFirst)
{
    // An index of description keys "GASKET ..." of both items, the second item's line second.
    write(s.paths.StckIndxPath, entry("GASKET DOOR", "pump and gasket", "S", 1) +
                                    entry("GASKET GLUE", "Gasket glue tube", "S", 2) + entry("ZZ", "end", "N", 1));
    frmWipReport* w = walkToFindList();
    ASSERT_NE(w, nullptr);
    type(QStringLiteral("gasket"));
    ASSERT_EQ(w->cboFndItm->count(), 2);
    // The line ends with the item's StckList record number, here 2. Choosing the line puts that
    // number in StockItemRcrd and leaves the text before it in FindItemText.
    EXPECT_EQ(w->cboFndItm->itemText(1), QStringLiteral("GASKET GLUE     Gasket    glue tube      2"));
    press(Qt::Key_Down);
    EXPECT_TRUE(IsStep(step(), "GetStockItem"));
    press(Qt::Key_Down);
    EXPECT_TRUE(IsStep(step(), "GetStockItem"));
    EXPECT_EQ(w->cboFndItm->currentIndex(), 1);
    // Had Enter taken the first line, item 1 would be chosen and the prompt would name A1234, so
    // the B77 prompt proves that the selection counted.
    press(Qt::Key_Return);
    EXPECT_TRUE(prompt().startsWith(QStringLiteral("Found a listing for B77, Drain pump"))) << qPrintable(prompt());
    EXPECT_EQ(w->State.StockItemRcrd, 2);
    EXPECT_EQ(w->State.FindItemText.trimmed(), QStringLiteral("GASKET GLUE     Gasket    glue tube"));
}

// The lines stand open under the typed text, and a click on one chooses it.
TEST_F(WipReportStock, TheListStandsOpenUnderTheTextAndAClickOnALineChoosesIt)
{
    write(s.paths.StckIndxPath, entry("GASKET DOOR", "pump and gasket", "S", 1) +
                                    entry("GASKET GLUE", "Gasket glue tube", "S", 2) + entry("ZZ", "end", "N", 1));
    frmWipReport* w = walkToFindList();
    ASSERT_NE(w, nullptr);
    // The grown window reaches down over the jobs window under it, and stands over it.
    frmWipReview* jobs = review();
    ASSERT_TRUE(jobs && jobs->isVisible());
    const auto subOf = [](QWidget* form) { return qobject_cast<QMdiSubWindow*>(form->parentWidget()); };
    // The overlap is a precondition of the next check: if the two windows did not meet, their
    // stacking order would say nothing about the list being covered.
    ASSERT_TRUE(subOf(w)->geometry().intersects(subOf(jobs)->geometry()));
    // Qt returns this list from the bottom window to the top one, so the larger index is the
    // window in front.
    const QList<QMdiSubWindow*> stack = main->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_GT(stack.indexOf(subOf(w)), stack.indexOf(subOf(jobs))) << "the find list lies behind the jobs window";
    type(QStringLiteral("gasket"));
    ASSERT_TRUE(w->cboFndItmList->isVisible());
    ASSERT_EQ(w->cboFndItmList->model()->rowCount(), 2);
    // Focus stays in the text box while the list is open, so the technician can go on typing to
    // narrow it.
    EXPECT_EQ(QApplication::focusWidget(), w->cboFndItm);
    // visualRect answers in viewport coordinates, which is why the click goes to the viewport and
    // not to the list view itself.
    const QRect second = w->cboFndItmList->visualRect(w->cboFndItmList->model()->index(1, 0));
    QTest::mouseClick(w->cboFndItmList->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_TRUE(prompt().startsWith(QStringLiteral("Found a listing for B77, Drain pump"))) << qPrintable(prompt());
    EXPECT_EQ(w->State.StockItemRcrd, 2);
    EXPECT_FALSE(w->cboFndItmList->isVisible());
}

TEST_F(WipReportStock, QuantityThreeWithTwoUnitsOnTheTruckOffersTheTwo)
{
    frmWipReport* w = walkToFindList();
    ASSERT_NE(w, nullptr);
    type(QStringLiteral("A1234"));
    // Enter in the quantity box chooses as Enter in the list does.
    w->txtQty->setFocus();
    w->txtQty->selectAll();
    type(QStringLiteral("3"));
    t.dialogs.answer(Answer::Yes, QStringLiteral(
                                      "Able to find only 2 items out of 3 you claim were used.  Perhaps the remainder "
                                      "came off another truck (or directly from office stock) -- and you should so "
                                      "report it (be sure you do so if appropriate, or consult the SysOp).  At any "
                                      "rate, do you wish to proceed with checking off 2 items, as used from JS stock?"));
    press(Qt::Key_Return);
    // After Yes the box itself is lowered to the number found, and the confirmation and the
    // history use that 2 instead of the 3 typed.
    EXPECT_EQ(w->txtQty->text(), QStringLiteral("2"));
    EXPECT_EQ(prompt(), QStringLiteral("Confirm usage of -2 out of 2- A1234 Drain pumps, listed as belonging to 'JS "
                                       "stock?"));
    press(Qt::Key_Y);
    EXPECT_EQ(prompt(), QStringLiteral("Just to confirm, were these parts used directly from stock assigned to JS (if "
                                       "not, answer 'No')?"));
    press(Qt::Key_Y);
    EXPECT_TRUE(history().endsWith(QStringLiteral(", used 2 A1234s")));
    // Both units go into a single record with quantity 2 and their summed value: 13.75 + 22.00 =
    // 35.75.
    const InventoryJournalRecord movement = InventoryJournalRecord::fromRecord(read(s.paths.IJrnlPath));
    EXPECT_EQ(movement.Quantity, 2);
    EXPECT_FLOAT_EQ(movement.Value, 35.75f);

    // The office's one unit of a second use closes JS's run first.
    press(Qt::Key_Y);
    type(QStringLiteral("A1234"));
    press(Qt::Key_Return);
    EXPECT_EQ(prompt(), QStringLiteral("No listing found for 'A1234 Drain pump' assigned to 'JS.'  Could you have used "
                                       "this part from another source?"));
    press(Qt::Key_Y);
    // The source is typed in lower case here, yet the prompt and the history show it as OF.
    answerWith(QStringLiteral("of"));
    EXPECT_TRUE(prompt().startsWith(QStringLiteral("Found a listing for A1234, Drain pump -- purchased on 11/20/25 at "
                                                   "a cost of $2.00 and assigned to 'OF'")));
    press(Qt::Key_Y);
    press(Qt::Key_N);
    // A run from the technician's own truck ends in plain "from stock", while one from elsewhere
    // names its source. The change of source closes the first run, which is why both endings
    // appear in one line.
    EXPECT_TRUE(history().endsWith(QStringLiteral(", used 2 A1234s from stock and 1 A1234 from OF stock")))
        << qPrintable(history());
    EXPECT_EQ(read(s.paths.IJrnlPath).size(), 2 * InventoryJournalRecord::Length);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(WipReportStock, QuantitiesThatAreNoWholeNumberAboveZeroAndSupplyItemsAboveOneAreRefused)
{
    frmWipReport* w = walkToFindList();
    ASSERT_NE(w, nullptr);
    type(QStringLiteral("B77"));
    // Each row fails a different rule or a different side of one: "x" is no number, "0" is too
    // small, "1.5" is not whole, and "2" is a valid quantity refused because B77 is a supply item.
    const struct {
        const char* quantity;
        const char* message;
    } refused[] = {{"x", "You must have a numeric quantity specified"},
                   {"0", "The quantity must be a whole number of at least 1."},
                   {"1.5", "The quantity must be a whole number of at least 1."},
                   {"2", "Truck Quantity for this item is designated with the letters 'SU,'"}};
    for (const auto& r : refused) {
        setQuantity(QString::fromLatin1(r.quantity));
        t.dialogs.answer(Answer::Ok, QString::fromLatin1(r.message));
        press(Qt::Key_Return);
        EXPECT_TRUE(IsStep(step(), "GetStockItem")) << r.quantity;
        // Checked within the loop, so a message that failed to appear is reported with its own
        // quantity and is not met by a later round.
        EXPECT_EQ(t.dialogs.pending(), 0) << r.quantity;
    }
    EXPECT_EQ(read(s.paths.IJrnlPath), QByteArray());

    // Quantity 1 of the supply item goes on; the technician who needs no new package
    // writes nothing.
    setQuantity(QStringLiteral("1"));
    press(Qt::Key_Return);
    EXPECT_TRUE(IsStep(step(), "CnfrmInvntryUse"));
    t.dialogs.answer(Answer::No, QStringLiteral("Do you presently need a new package of these items?"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Thank you for for avoiding a present overstock of this item."));
    press(Qt::Key_Y);
    EXPECT_EQ(prompt(), QStringLiteral("Were any additional parts used from stock?"));
    // The thanks came last, so the question about a new package is the last but one in the
    // transcript. Its default is checked as button index 1.
    EXPECT_EQ(t.dialogs.transcript().at(t.dialogs.transcript().size() - 2).defaultButton, 1);
    EXPECT_TRUE(history().endsWith(QStringLiteral(", replaced pump")));
    EXPECT_EQ(read(s.paths.IJrnlPath), QByteArray());

    // Needing a new package, asked twice, is written as any other use.
    press(Qt::Key_Y);
    type(QStringLiteral("B77"));
    press(Qt::Key_Return);
    t.dialogs.answer(Answer::Yes, QStringLiteral("Do you presently need a new package of these items?"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("Once again, do you really need a new package?"));
    // One key raises both queued questions in turn; after two Yes answers the report goes on to
    // the same truck confirmation as for an ordinary part.
    press(Qt::Key_Y);
    EXPECT_TRUE(IsStep(step(), "YourTruck"));
    press(Qt::Key_Y);
    press(Qt::Key_N);
    EXPECT_TRUE(history().endsWith(QStringLiteral(", replaced pump, used 1 B77 from stock")));
    EXPECT_EQ(read(s.paths.IJrnlPath).size(), InventoryJournalRecord::Length);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// The first question after the stock part. Seeing it means the stock questions were left, whether
// by an answer or by being skipped.
const QString AnyMoneyPrompt = QStringLiteral("Was there any money (not otherwise reported) collected on this trip?");

TEST_F(WipReportStock, WithoutACatalogueOrBelowInventoryTheStockQuestionsArePassedOver)
{
    // An index with a single entry counts as no catalogue: answering Yes brings a message and then
    // the money question instead of the find list.
    write(s.paths.StckIndxPath, entry("A1234", "Drain pump", "Y", 1));
    frmWipReport* w = walkToStockUsed();
    ASSERT_NE(w, nullptr);
    t.dialogs.answer(Answer::Ok, QStringLiteral("The system cannot take reports regarding parts used from stock until"));
    press(Qt::Key_Y);
    EXPECT_EQ(prompt(), AnyMoneyPrompt);
    w->AskStep(QStringLiteral("StockUsed"));
    press(Qt::Key_N);
    EXPECT_EQ(prompt(), AnyMoneyPrompt);
    // At this level the step is passed over without being shown: AskStep alone, with no key
    // pressed, must end at the money question.
    s.net.LearningStepLevel = 6;
    w->AskStep(QStringLiteral("StockUsed"));
    EXPECT_EQ(prompt(), AnyMoneyPrompt);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

} // namespace
} // namespace wf
