/*
 * Drives the inventory window from the main window by real keys and clicks, and checks what it
 * shows and what it writes to the unit list, the movement journal and the printer. A fixture
 * writes a small catalogue with its index, opens the window with F10 and reads the files back from
 * disk; a derived fixture adds a starting stock and a comparison by raw bytes for the corrections.
 * Tests follow the window's current question through its QryTp state. Dialog answers are queued
 * before the key that raises the dialog, and a pending count of 0 afterwards shows that they were
 * used up.
 */
#include "inventory/ui/frminvntry.h"

#include "core/text.h"
#include "inventory/inventorycorrections.h"
#include "inventory/inventoryentries.h"
#include "inventory/inventoryreviews.h"
#include "inventory_fixture.h"
#include "platform/dialogs.h"
#include "program/ui/frmmdimenu.h"
#include "startup/managerpassword.h"
#include "inventory/restockneeds.h"
#include "inventory/restockprints.h"
#include "platform/ui/printing.h"
#include "shell/printer_answers.h"
#include "support/pictures.h"
#include "support/recording_form_requests.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QTimeZone>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace wf {
namespace {

using namespace test;

// The window on a catalogue of two items (1 WP100 "Drain pump", 2 WP105 "Door
// gasket") indexed by their part numbers, the supplier ABC on file, and the roster of
// John Smith (JS) and Ann Bell (AB).
class InventoryWindow : public InventoryTest {
protected:
    // The catalogue, its index and the supplier file are on disk before the main window is built,
    // so the inventory finds them from its first opening. The check here is an EXPECT because
    // GoogleTest's ASSERT macros leave by a return statement that a constructor does not accept.
    InventoryWindow()
    {
        WriteFile(s.paths.StckListPath, QList<StockListRecord>{StockItem("WP100", "Drain pump"),
                                                                 StockItem("WP105", "Door gasket")});
        // The index goes after the catalogue because writeIndex stamps both files with one time; a
        // catalogue written later would carry the time of the test run instead. A test that
        // replaces the catalogue has to call writeIndex again for the same reason.
        writeIndex({{"WP100", 1}, {"WP105", 2}});
        SupplierListEntry abc;
        abc.Abbreviation = QStringLiteral("ABC");
        abc.Name = QStringLiteral("Appliance Parts Distributors");
        WriteRecords(s.paths.SpplrLstPath, {abc.toRecord()});
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallInventory(*main, s);
        // The main window takes ownership of the recorder. The plain pointer is kept so that tests
        // can read the requests, and it must not be used once main has been reset.
        recorder = new RecordingFormRequests;
        main->setFormRequests(std::unique_ptr<FormRequests>(recorder));
    }
    ~InventoryWindow() override
    {
        // The main window goes first, then the deletions its forms left posted are carried out, so
        // no form is left over for the next test to find by name.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The index, written in the same clock hour as the catalogue.
    void writeIndex(const QList<std::pair<const char*, qint16>>& keys)
    {
        // The record numbers are 1-based positions in the catalogue file, so {"WP105", 2} names
        // its second record. Nothing is checked against the catalogue here: a later test passes
        // {"WP100", 2} on purpose to get an index that disagrees with it.
        QList<StockListIndexRecord> index;
        for (const auto& [key, record] : keys) {
            StockListIndexRecord e;
            e.Key = QString::fromLatin1(key);
            e.Text = QStringLiteral("Item");
            e.Kind = QStringLiteral("Y");
            e.StockRecord = record;
            index << e;
        }
        WriteFile(s.paths.StckIndxPath, index);
        // Both files get 10:30 UTC, so the window has no stale index to report.
        // AStaleIndexIsToldWhenTheWindowOpens moves just the index to 11:00 and then expects a
        // dialog. An ASSERT that fails in this loop leaves this helper, not the test that called
        // it.
        const QDateTime written(QDate(2026, 4, 15), QTime(10, 30), QTimeZone::utc());
        for (const QString& path : {s.paths.StckListPath, s.paths.StckIndxPath}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
        }
    }
    frmInvntry* form() const
    {
        // A closed window is deleted later, from the event queue, so the lookup by name may still
        // meet it. Treating an unloaded window as absent gives null as soon as it has been closed.
        auto* w = qobject_cast<frmInvntry*>(Form::findLoaded(QStringLiteral("frmInvntry")));
        return w && !w->isUnloaded() ? w : nullptr;
    }
    frmInvntry& f10()
    {
        // The main window is made active so that the key reaches it or a control inside it. When
        // the inventory window is already open, F10 leads back to it, which the loops that leave
        // it open between their cases rely on.
        main->activateWindow();
        key(Qt::Key_F10);
        EXPECT_NE(form(), nullptr);
        return *form();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes where the keyboard focus is, and to the main window when nothing has it.
        // Running the events afterwards lets the window finish its reaction, so a test can check
        // its state on the next line.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main.get(), k, modifiers);
        QApplication::processEvents();
    }
    // Types into the control that has the focus and presses Enter.
    void enter(const QString& text)
    {
        // The text joins whatever the box already holds, so tests clear a refused answer before
        // they type again. An empty text sends just Enter, which is how the window is told that a
        // list of items is finished. Without a focused control the helper returns early, and the
        // failure is recorded in the running test.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (!text.isEmpty())
            QTest::keyClicks(focused, text);
        QApplication::processEvents();
        key(Qt::Key_Return);
    }
    // The name of the question being asked. It needs an open window. Some endings leave the last
    // name in place, so it tells where a running routine stands, not whether one is still running.
    QString qryTp() { return form()->state().QryTp; }
    QList<InventoryListRecord> units() const
    {
        // The file is read afresh at each call, so the list shows what was really written. Records
        // are numbered from 1 in the file and from 0 in the list: units().at(1) is record 2. A
        // trailing piece shorter than one record is not counted, because n * Length then exceeds
        // the size.
        QList<InventoryListRecord> all;
        const QByteArray bytes = ReadBytes(s.paths.IListPath);
        for (int n = 1; n * InventoryListRecord::Length <= bytes.size(); ++n)
            all << RecordOf<InventoryListRecord>(bytes, n);
        return all;
    }
    QList<InventoryJournalRecord> movements() const
    {
        QList<InventoryJournalRecord> all;
        const QByteArray bytes = ReadBytes(s.paths.IJrnlPath);
        for (int n = 1; n * InventoryJournalRecord::Length <= bytes.size(); ++n)
            all << RecordOf<InventoryJournalRecord>(bytes, n);
        return all;
    }

    // Picks WP100 in the journal review by part and, once the walk of its first page
    // has drawn a line, does `meanwhile`; gives the lines drawn by then.
    int walkFirstJournalPageDoing(frmInvntry& w, const std::function<void()>& meanwhile)
    {
        // U opens the journal displays and P the one by part. The part number is typed without
        // Enter, because Enter starts the walk and the watch below has to be running by then.
        key(Qt::Key_U);
        key(Qt::Key_P);
        QTest::keyClicks(w.cboFndItm, QStringLiteral("WP100"));
        QApplication::processEvents();
        // LineRecords is used from index 1 to PageLines and holds the record drawn on a line, 0
        // where there is none, so counting the non-zero entries tells how far the page has come.
        const auto drawnLines = [&w] {
            int lines = 0;
            for (int l = 1; l <= InventoryState::PageLines; ++l)
                lines += w.state().LineRecords[size_t(l)] != 0;
            return lines;
        };
        // Stays -1 when the timer never saw a drawn line. The callers ask for at least 1, so that
        // case fails there instead of passing unseen.
        int linesMeanwhile = -1;
        QTimer watch;
        // A zero-interval timer fires when the event loop gets a turn. It can fire in the middle
        // of a page just because the walk lets events run between lines; a walk that kept the
        // thread to itself would let it see nothing but the complete page.
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (drawnLines() == 0)
                return;
            // Stopped before the action, so the action runs once even if it lets events run
            // itself.
            watch.stop();
            linesMeanwhile = drawnLines();
            meanwhile();
        });
        watch.start();
        // The whole walk happens inside this key press, and the watch acts from within it. The
        // stop that follows covers a walk that drew nothing: the timer's function refers to locals
        // of this call and must not fire after it.
        key(Qt::Key_Return);
        watch.stop();
        return linesMeanwhile;
    }

    std::unique_ptr<frmMDIMenu> main;
    RecordingFormRequests* recorder = nullptr;
};

// Opening shows the events frame with Sort and Exit; the option frames, the find box, the answer
// box and their buttons stay hidden until an event needs them. Escape on this bare menu unloads
// the window, and the entry of the main menu then opens it anew.
TEST_F(InventoryWindow, F10AndTheMenuItemOpenTheBareEventsMenuAndEscapeThereClosesIt)
{
    frmInvntry& w = f10();
    EXPECT_TRUE(w.isVisible());
    // The opening caption is written with "&", while a finished or abandoned routine leaves "and".
    // The tests compare the exact text, so the two spellings tell a newly opened window from one
    // that has gone back to its menu.
    EXPECT_EQ(w.caption(), QStringLiteral("Inventory Control & Maintenance"));
    EXPECT_EQ(w.size(), QSize(twipsToPixels(10995), twipsToPixels(7650)));
    EXPECT_EQ(w.fraEvents->title(), QStringLiteral("Events to log/perform "));
    EXPECT_TRUE(w.fraEvents->isVisible());
    for (QGroupBox* frame : {w.fraTransfer, w.fraReturn, w.fraReview, w.fraDisplay, w.fraCorrection, w.fraOrder})
        EXPECT_FALSE(frame->isVisible()) << frame->objectName().toStdString();
    for (QWidget* hidden : std::initializer_list<QWidget*>{w.lblFndItm, w.cboFndItm, w.lblEnter, w.txtEnter, w.cmdYes,
                                                           w.cmdNo, w.cmdBackup, w.cmdPrint, w.lblInstrct, w.Line1})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_TRUE(w.cmdSort->isVisible());
    EXPECT_TRUE(w.cmdExit->isVisible());
    EXPECT_TRUE(w.state().QryTp.isEmpty());
    // Every event can be chosen.
    for (const QRadioButton* option : w.findChildren<QRadioButton*>())
        EXPECT_TRUE(option->isEnabled()) << option->objectName().toStdString();
    // No dialog came up, since the catalogue and its index carry the same time.
    EXPECT_EQ(t.dialogs.transcript().size(), 0);

    key(Qt::Key_Escape);
    // The old window is really deleted before the menu entry is tried, so the window found
    // afterwards is a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form(), nullptr);

    main->menuItem(QStringLiteral("mnuInvntry"))->trigger();
    QApplication::processEvents();
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(form()->isVisible());
}

// The catalogue stays at 10:30 and the index is moved to 11:00, out of the clock hour the two
// shared. The answer is queued before f10 because the dialog comes while the window is opening. An
// answer still pending afterwards would mean that the user was told nothing.
TEST_F(InventoryWindow, AStaleIndexIsToldWhenTheWindowOpens)
{
    const QDateTime later(QDate(2026, 4, 15), QTime(11, 0), QTimeZone::utc());
    QFile index(s.paths.StckIndxPath);
    ASSERT_TRUE(index.open(QIODevice::ReadWrite));
    ASSERT_TRUE(index.setFileTime(later, QFileDevice::FileModificationTime));
    index.close();
    t.dialogs.answer(Answer::Ok, QStringLiteral("Either there is no Index for your StockList"));
    f10();
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// A receipt from a new supplier of two items, with Backup on the second, the
// shipping charge, the label question answered No, then Yes, and the record Yes.
TEST_F(InventoryWindow, AFullReceiptThroughTheKeysWritesItsUnitsAndMovements)
{
    // The questions run GetSupplier, GetNewSpplrAbrv for a supplier not on file, then
    // GetStockDesc, GetQty and GetCost for a line. An empty item leads on to NoMoreItems,
    // GetShippingCost, PrintLabels and LogOrNot. The test walks the whole chain and finds no unit
    // on file before the last Yes.
    frmInvntry& w = f10();
    key(Qt::Key_R);
    EXPECT_TRUE(w.optReceive->isChecked());
    EXPECT_EQ(qryTp(), QStringLiteral("GetSupplier"));
    EXPECT_EQ(w.caption(), QStringLiteral("Checking in Received Parts"));
    EXPECT_EQ(w.lblFndItm->text(), QStringLiteral("Who supplied this package?"));
    ASSERT_EQ(w.cboFndItmList->count(), 1);
    EXPECT_EQ(w.cboFndItmList->item(0)->text(), QStringLiteral("ABC    Appliance Parts Distributors "));

    t.dialogs.answer(Answer::Yes, QStringLiteral("Do you wish to create a new listing with 'FIXIT' as the supplier name?"));
    enter(QStringLiteral("FIXIT"));
    EXPECT_EQ(qryTp(), QStringLiteral("GetNewSpplrAbrv"));
    EXPECT_EQ(w.lblEnter->text(), QStringLiteral("Enter initials to ID this supplier:"));
    enter(QStringLiteral("FX"));
    EXPECT_EQ(qryTp(), QStringLiteral("GetStockDesc"));
    EXPECT_EQ(w.caption(), QStringLiteral("Checking in package from FIXIT"));
    // Skipping 32 bytes passes over ABC's record, so the comparison covers what was appended:
    // three characters of initials, then the name padded with blanks. The new supplier is on file
    // as soon as the initials are given, before the receipt itself is recorded.
    EXPECT_EQ(ReadBytes(s.paths.SpplrLstPath).mid(32), QByteArray("FX FIXIT                        "));

    enter(QStringLiteral("WP100"));
    EXPECT_EQ(qryTp(), QStringLiteral("GetQty"));
    EXPECT_TRUE(w.cmdBackup->isVisible());
    enter(QStringLiteral("2"));
    EXPECT_EQ(qryTp(), QStringLiteral("GetCost"));
    enter(QStringLiteral("12.50"));
    EXPECT_EQ(qryTp(), QStringLiteral("GetStockDesc"));
    EXPECT_EQ(w.lblInstrct->text(), QStringLiteral("Enter nothing in box when ready to conclude this session"));
    enter(QStringLiteral("WP105"));
    enter(QStringLiteral("1"));
    // Backup at the cost question returns to the quantity of the same line. The 1 typed before is
    // replaced by 3, so the receipt comes to 2 + 3 = 5 units. EntryCnt is 2 because a receipt
    // counts its lines, not its units.
    QTest::mouseClick(w.cmdBackup, Qt::LeftButton);
    EXPECT_EQ(qryTp(), QStringLiteral("GetQty"));
    enter(QStringLiteral("3"));
    enter(QStringLiteral("4"));
    EXPECT_EQ(w.state().EntryCnt, 2);

    enter(QString());
    EXPECT_EQ(qryTp(), QStringLiteral("NoMoreItems"));
    EXPECT_TRUE(w.cmdYes->isVisible());
    EXPECT_FALSE(w.cmdBackup->isVisible());
    key(Qt::Key_Y);
    EXPECT_EQ(qryTp(), QStringLiteral("GetShippingCost"));
    enter(QStringLiteral("10"));
    EXPECT_EQ(qryTp(), QStringLiteral("PrintLabels"));
    key(Qt::Key_N);
    EXPECT_EQ(qryTp(), QStringLiteral("LogOrNot"));
    // No to recording leads back to the label question instead of ending the receipt, which gives
    // a second chance to print. The Yes there asks for 5 labels, one for each unit received.
    key(Qt::Key_N);
    EXPECT_EQ(qryTp(), QStringLiteral("PrintLabels"));
    key(Qt::Key_Y);
    EXPECT_EQ(recorder->requests, QStringList{QStringLiteral("part labels 5")});
    EXPECT_EQ(qryTp(), QStringLiteral("LogOrNot"));
    EXPECT_TRUE(units().isEmpty());

    // The Yes to recording raises a further dialog about an update. Answering No to it leaves the
    // receipt written, as the files read next show.
    t.dialogs.answer(Answer::No, QStringLiteral("Do you wish to perform the update now?"));
    key(Qt::Key_Y);
    EXPECT_EQ(t.dialogs.pending(), 0);
    const QList<InventoryListRecord> stock = units();
    ASSERT_EQ(stock.size(), 5);
    // The shipping charge is spread over the units, not over the lines or by cost: 10.00 over 5
    // units is 2.00 each. A line becomes as many unit records as its quantity, here records 1 and
    // 2 for WP100 and 3 to 5 for WP105, while the journal gets one movement for a line.
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(stock.at(n).Location, QStringLiteral("OF"));
        EXPECT_EQ(stock.at(n).Supplier, QStringLiteral("FX "));
        EXPECT_FLOAT_EQ(stock.at(n).ShippingShare, 2.0f);
        EXPECT_EQ(TrimBlanks(stock.at(n).PartNumber), n < 2 ? QStringLiteral("WP100") : QStringLiteral("WP105"));
    }
    const QList<InventoryJournalRecord> moves = movements();
    ASSERT_EQ(moves.size(), 2);
    EXPECT_EQ(moves.at(0).Quantity, 2);
    EXPECT_FLOAT_EQ(moves.at(0).Value, 29.0f);  // (12.50 + 2) x 2
    EXPECT_EQ(moves.at(1).Quantity, 3);
    EXPECT_EQ(moves.at(1).From, QStringLiteral("FX "));
    EXPECT_EQ(moves.at(1).To, QStringLiteral("OF "));
    // The window is back on its bare menu.
    EXPECT_EQ(w.caption(), QStringLiteral("Inventory Control and Maintenance"));
    EXPECT_FALSE(w.optReceive->isChecked());
    EXPECT_FALSE(w.lblEnter->isVisible());
}

// The quantity received: a whole number from 1 to 32767; above 1000 asked again.
TEST_F(InventoryWindow, TheQuantityReceivedIsAWholeNumberWithinTheJournalsCount)
{
    // next is the question that should stand after the answer: GetCost when the quantity was
    // taken, GetQty when it was refused.
    struct Case {
        const char* typed;
        const char* dialog;  // expected dialog, nullptr for none
        Answer answer;
        const char* next;
    };
    // 1000 passes unasked, and 1001 needs a Yes. 32767 is the most a signed 16-bit count holds, so
    // 32768 is refused outright and never gets the question about a large number. Zero, negatives,
    // fractions and words share one message.
    const Case cases[] = {
        {"1000", nullptr, Answer::None, "GetCost"},
        {"1001", "That's a whole lot of items, pilgrim.", Answer::No, "GetQty"},
        {"1001", "That's a whole lot of items, pilgrim.", Answer::Yes, "GetCost"},
        {"-2", "You must enter the quantity received.", Answer::Ok, "GetQty"},
        {"0", "You must enter the quantity received.", Answer::Ok, "GetQty"},
        {"2.5", "You must enter the quantity received.", Answer::Ok, "GetQty"},
        {"ABC", "You must enter the quantity received.", Answer::Ok, "GetQty"},
        {"32768", "You must enter the quantity received.", Answer::Ok, "GetQty"},
    };
    frmInvntry& w = f10();
    key(Qt::Key_R);
    // Typing an abbreviation on file chooses its supplier at once.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ABC"));
    QApplication::processEvents();
    ASSERT_EQ(qryTp(), QStringLiteral("GetStockDesc"));
    EXPECT_EQ(w.state().SpplrNm, QStringLiteral("Appliance Parts Distributors"));
    // One window serves the whole table, so each turn has to end where it began, at GetStockDesc.
    // No turn gives a cost, and so none of them completes a line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        enter(QStringLiteral("WP100"));
        ASSERT_EQ(qryTp(), QStringLiteral("GetQty"));
        if (c.dialog)
            t.dialogs.answer(c.answer, QString::fromLatin1(c.dialog));
        enter(QString::fromLatin1(c.typed));
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(qryTp(), QString::fromLatin1(c.next));
        if (qryTp() == QLatin1String("GetQty")) {
            EXPECT_EQ(w.txtEnter->text(), QString::fromLatin1(c.typed));
            w.txtEnter->clear();
        }
        // A quantity that was taken stands at GetCost and needs two Backups, to GetQty and then to
        // GetStockDesc. A refused one is still at GetQty and needs one. The second click is
        // therefore made only when the first ended at GetQty.
        QTest::mouseClick(w.cmdBackup, Qt::LeftButton);
        if (qryTp() == QLatin1String("GetQty"))
            QTest::mouseClick(w.cmdBackup, Qt::LeftButton);
        ASSERT_EQ(qryTp(), QStringLiteral("GetStockDesc"));
    }
}

// The cost per unit: a number of zero or more, which the unit's cost and the line's
// value (its movement's) keep to the cent; the shipping charge likewise with each
// line's share. A refused answer keeps the question with the text in the box.
TEST_F(InventoryWindow, TheCostsOfAReceiptAreRefusedBelowZeroOrBeyondWhatTheFilesHold)
{
    struct Case {
        const char* quantity;
        const char* cost;
        const char* dialog;  // expected dialog, nullptr for none
        const char* next;
    };
    // The limit of 131,072.00 holds for the cost of a unit and for the value of its line. 50,000
    // would do as a unit cost, but 3 x 50,000 = 150,000 is past the limit, while 2 x 40,000 =
    // 80,000 passes. Exactly 131,072 is taken and one cent more is refused. A word is refused
    // without a dialog.
    const Case cases[] = {
        {"3", "-5", "You must enter a cost per unit of zero or more.", "GetCost"},
        {"3", "-0.01", "You must enter a cost per unit of zero or more.", "GetCost"},
        {"3", "ABC", nullptr, "GetCost"},
        {"1", "131072.01", "the file keeps amounts to the cent only up to 131,072.00", "GetCost"},
        {"3", "50000", "the file keeps amounts to the cent only up to 131,072.00", "GetCost"},
        {"1", "131072", nullptr, "GetStockDesc"},
        {"3", "0", nullptr, "GetStockDesc"},
        {"2", "40000", nullptr, "GetStockDesc"},
    };
    frmInvntry& w = f10();
    key(Qt::Key_R);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ABC"));
    QApplication::processEvents();
    ASSERT_EQ(qryTp(), QStringLiteral("GetStockDesc"));
    // Counts the accepted costs, which must agree with EntryCnt: a line counts as entered once its
    // cost is taken, not when its item or quantity is.
    int lines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        enter(QStringLiteral("WP100"));
        enter(QString::fromLatin1(c.quantity));
        ASSERT_EQ(qryTp(), QStringLiteral("GetCost"));
        if (c.dialog)
            t.dialogs.answer(Answer::Ok, QString::fromLatin1(c.dialog));
        enter(QString::fromLatin1(c.cost));
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(qryTp(), QString::fromLatin1(c.next));
        if (qryTp() == QLatin1String("GetCost")) {
            EXPECT_EQ(w.txtEnter->text(), QString::fromLatin1(c.cost));
            w.txtEnter->clear();
            // From GetCost the way back is two Backups, through GetQty to GetStockDesc, so the
            // abandoned line adds nothing to EntryCnt and the next case picks its item afresh.
            QTest::mouseClick(w.cmdBackup, Qt::LeftButton);
            QTest::mouseClick(w.cmdBackup, Qt::LeftButton);
        } else {
            ++lines;
        }
        ASSERT_EQ(qryTp(), QStringLiteral("GetStockDesc"));
        EXPECT_EQ(w.state().EntryCnt, lines);
    }
    // The lines taken: 1 x 131,072, 3 x 0, 2 x 40,000 (six units). A charge of 6.00 is
    // a share of 1.00 a unit, which takes the first line past what its movement holds.
    enter(QString());
    key(Qt::Key_Y);
    ASSERT_EQ(qryTp(), QStringLiteral("GetShippingCost"));
    // The first charge is past the limit by itself. The second is small, but 131,072.00 + 1.00 =
    // 131,073.00 for the first line is not, so the check has to look at the lines with their
    // shares added and not at the charge alone.
    for (const char* charge : {"131072.01", "6"}) {
        SCOPED_TRACE(charge);
        t.dialogs.answer(Answer::Ok, QStringLiteral("the file keeps amounts to the cent only up to 131,072.00"));
        enter(QString::fromLatin1(charge));
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(qryTp(), QStringLiteral("GetShippingCost"));
        w.txtEnter->clear();
    }
    // A charge of nothing leaves the first line exactly at the limit, which is still allowed, and
    // the receipt goes on.
    enter(QStringLiteral("0"));
    EXPECT_EQ(qryTp(), QStringLiteral("PrintLabels"));
}

// Each transfer event moves the units it gathered and journals one movement a unit.
TEST_F(InventoryWindow, TransfersThroughTheKeysMoveTheUnitsTheyGathered)
{
    // options are the letters pressed in turn: the event, then the choice in the frame it opens,
    // and for a reclaim or a return one more for its kind. from and to are the journal's codes,
    // three characters wide, so two-letter locations end in a blank.
    struct Case {
        const char* name;
        std::vector<Qt::Key> options;
        const char* answer;  // the truck or supplier typed
        const char* source;
        const char* location;  // where the units end
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"disbursement", {Qt::Key_T, Qt::Key_D}, "JS", "OF", "JS", "OF ", "JS "},
        {"reclaim", {Qt::Key_T, Qt::Key_R, Qt::Key_T}, "JS", "JS", "OF", "JS ", "OF "},
        {"return to supplier", {Qt::Key_T, Qt::Key_R, Qt::Key_S}, "ABC", "OF", "--", "OF ", "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four units of one part, the second in other hands. Asking for 2 must take the first and
        // the third, the earliest two at the source in list order. The AB unit between them is
        // passed over and the fourth stays where it was.
        WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit(c.source, "WP100", 10), Unit("AB", "WP100", 10),
                                                                 Unit(c.source, "WP100", 12), Unit(c.source, "WP100", 14)});
        // The journal is emptied for each case, so the count of 2 below is of this case's
        // movements alone.
        WriteRecords(s.paths.IJrnlPath, {});
        frmInvntry& w = f10();
        for (Qt::Key k : c.options)
            key(k);
        ASSERT_TRUE(w.lblFndItm->isVisible());
        // Typed without Enter: letters that match a row of the list choose it at once, and the
        // next question is already up when the events have run.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.answer));
        QApplication::processEvents();
        ASSERT_EQ(qryTp(), QStringLiteral("GetInventory"));
        enter(QStringLiteral("WP100"));
        ASSERT_EQ(qryTp(), QStringLiteral("GetTrnsfrQty"));
        enter(QStringLiteral("2"));
        EXPECT_EQ(w.state().EntryCnt, 2);
        ASSERT_EQ(qryTp(), QStringLiteral("GetInventory"));
        enter(QString());
        ASSERT_EQ(qryTp(), QStringLiteral("TransferComplete"));
        key(Qt::Key_Y);
        const QList<InventoryListRecord> stock = units();
        // Units returned to a supplier are not taken out of the file. Their location becomes "--"
        // and the record stays in its place, so the positions checked here hold for the return as
        // well as for the two moves.
        EXPECT_EQ(stock.at(0).Location, QString::fromLatin1(c.location));
        EXPECT_EQ(stock.at(1).Location, QStringLiteral("AB"));
        EXPECT_EQ(stock.at(2).Location, QString::fromLatin1(c.location));
        EXPECT_EQ(stock.at(3).Location, QString::fromLatin1(c.source));
        const QList<InventoryJournalRecord> moves = movements();
        ASSERT_EQ(moves.size(), 2);
        for (const InventoryJournalRecord& m : moves) {
            EXPECT_EQ(m.From, QString::fromLatin1(c.from));
            EXPECT_EQ(m.To, QString::fromLatin1(c.to));
            EXPECT_EQ(m.Quantity, 1);
        }
        EXPECT_FALSE(w.optTransfer->isChecked());
        // Recording has brought the window back to its menu, so this Escape closes it and the next
        // case starts with a new window.
        key(Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(form(), nullptr);
    }
}

// A Yes/No question takes Enter on the button that has the focus, Yes as it is asked or
// No after a Tab, as a message box does.
TEST_F(InventoryWindow, EnterAnswersTheFocusedYesOrNoButton)
{
    struct Case {
        const char* name;
        bool receipt;  // the receipt's "NoMoreItems", else a disbursement's "TransferComplete"
        bool tabToNo;
        const char* next;  // the question after the answer
    };
    // After Yes to the transfer QryTp still reads TransferComplete although the window has been
    // reset, as the name of the last question is left in place. The files and optTransfer are what
    // show that the transfer was carried out. No leads to GetTrnsfrQty with the routine still
    // running.
    const Case cases[] = {
        {"receipt, Yes", true, false, "GetShippingCost"},
        {"receipt, No", true, true, "GetStockDesc"},
        {"transfer, Yes", false, false, "TransferComplete"},
        {"transfer, No", false, true, "GetTrnsfrQty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten for each case, since the Yes of the transfer moves both units to JS and the No
        // after it needs them back in the office.
        WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("OF", "WP100", 10), Unit("OF", "WP100", 12)});
        WriteRecords(s.paths.IJrnlPath, {});
        frmInvntry& w = f10();
        if (c.receipt) {
            key(Qt::Key_R);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ABC"));
            QApplication::processEvents();
            ASSERT_EQ(qryTp(), QStringLiteral("GetStockDesc"));
            enter(QStringLiteral("WP100"));
            enter(QStringLiteral("2"));
            enter(QStringLiteral("12.50"));
            enter(QString());
            ASSERT_EQ(qryTp(), QStringLiteral("NoMoreItems"));
        } else {
            key(Qt::Key_T);
            key(Qt::Key_D);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("JS"));
            QApplication::processEvents();
            enter(QStringLiteral("WP100"));
            enter(QStringLiteral("2"));
            enter(QString());
            ASSERT_EQ(qryTp(), QStringLiteral("TransferComplete"));
        }
        EXPECT_EQ(w.lblEnter->text(), c.receipt ? QStringLiteral("Are your entries complete for this shipping invoice?")
                                                : QStringLiteral("Are these all the items being transferred for now?"));
        // The key helper sends Enter to the focused widget, so this check makes sure that the
        // Enter below tests the Yes button itself, or No after the Tab, and not a control behind
        // the question.
        ASSERT_EQ(QApplication::focusWidget(), w.cmdYes);
        if (c.tabToNo) {
            key(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), w.cmdNo);
        }
        key(Qt::Key_Return);
        EXPECT_EQ(qryTp(), QString::fromLatin1(c.next));
        if (!c.receipt) {
            // Yes recorded the disbursement and reset the window; No kept the units gathered.
            const QList<InventoryListRecord> stock = units();
            EXPECT_EQ(stock.at(0).Location, c.tabToNo ? QStringLiteral("OF") : QStringLiteral("JS"));
            EXPECT_EQ(movements().size(), c.tabToNo ? 0 : 2);
            EXPECT_EQ(w.optTransfer->isChecked(), c.tabToNo);
        }
        // The cases end at different points of their routines. The reset takes them to the bare
        // menu, from which one Escape closes the window.
        w.ResetInvntry();
        key(Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(form(), nullptr);
    }
}

// A used part goes from a truck to "$$" in the journal and its unit is marked "--"; the
// cancellation finds that unit again and puts it back on the truck. Recording the usage needs the
// Yes to a closing question, while the cancellation takes effect as soon as the item is picked.
TEST_F(InventoryWindow, AUsageAndItsCancellationThroughTheKeys)
{
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("OF", "WP100", 10), Unit("JS", "WP100", 12)});
    WriteRecords(s.paths.IJrnlPath, {});
    frmInvntry& w = f10();
    key(Qt::Key_E);
    EXPECT_EQ(w.caption(), QStringLiteral("Entering Parts Used"));
    EXPECT_EQ(w.lblFndItm->text(), QStringLiteral("Which truck is involved?"));
    // Two trucks, the office and the summary make four rows, with the summary last.
    ASSERT_EQ(w.cboFndItmList->count(), 4);
    EXPECT_EQ(w.cboFndItmList->item(0)->text(), QStringLiteral("JS   John's truck"));
    EXPECT_EQ(w.cboFndItmList->item(3)->text(), QStringLiteral("All (i.e., summary of everything)"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("JS"));
    QApplication::processEvents();
    ASSERT_EQ(qryTp(), QStringLiteral("GetInventory"));
    enter(QStringLiteral("WP100"));
    EXPECT_EQ(w.state().EntryCnt, 1);
    // JS holds a single WP100, and it is already gathered, so the second request finds no further
    // unit. It is refused with a dialog and the count stays at 1, which keeps one unit from being
    // used twice in a session.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Owing to a peculiarity in software design"));
    enter(QStringLiteral("WP100"));
    EXPECT_EQ(w.state().EntryCnt, 1);
    enter(QString());
    key(Qt::Key_Y);
    // The usage takes the unit of the chosen truck, record 2, though the office has the same part
    // at record 1. The unit is marked and not removed, which is what lets the cancellation below
    // restore it in place.
    EXPECT_EQ(units().at(1).Location, QStringLiteral("--"));
    ASSERT_EQ(movements().size(), 1);
    EXPECT_EQ(movements().at(0).From, QStringLiteral("JS "));
    EXPECT_EQ(movements().at(0).To, QStringLiteral("$$ "));

    key(Qt::Key_C);
    EXPECT_EQ(w.caption(), QStringLiteral("Cancelling formerly indicated usage"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("JS"));
    QApplication::processEvents();
    enter(QStringLiteral("WP100"));
    EXPECT_EQ(units().at(1).Location, QStringLiteral("JS"));
    EXPECT_EQ(w.caption(), QStringLiteral("Inventory Control and Maintenance"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Both questions guard what gets booked. The truck question accepts the rows of its list, and the
// find box compares the catalogue record an index key points to with that key before it takes the
// entry.
TEST_F(InventoryWindow, TheTruckQuestionTakesOnlyItsRowsAndTheFindBoxOnlyKeysTheCatalogueStillHolds)
{
    frmInvntry& w = f10();
    key(Qt::Key_E);
    // "OF" picks the office row; an unknown technician is refused.
    t.dialogs.answer(Answer::Ok, QStringLiteral("it must be done from the SettingsForm"));
    enter(QStringLiteral("ZZ"));
    EXPECT_EQ(qryTp(), QStringLiteral("GetTruck"));
    EXPECT_EQ(sound.beeps, 1);
    // The refused text is still in the box; without the clear, OF would be added to ZZ and match
    // no row.
    w.cboFndItm->clear();
    QTest::keyClicks(w.cboFndItm, QStringLiteral("OF"));
    QApplication::processEvents();
    EXPECT_EQ(w.state().SlctdTrck, QStringLiteral("OF"));
    ASSERT_EQ(qryTp(), QStringLiteral("GetInventory"));

    // The index names record 2 under WP100 after the catalogue changed: nothing is booked.
    writeIndex({{"WP100", 2}, {"WP105", 2}});
    t.dialogs.answer(Answer::Ok, QStringLiteral("does not match your StockList"));
    // Record 2 holds WP105, so the key WP100 and the part number found there differ. The entry is
    // dropped and the question stays open for another item.
    enter(QStringLiteral("WP100"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w.state().EntryCnt, 0);
    EXPECT_EQ(qryTp(), QStringLiteral("GetInventory"));
    // A text that no key begins with.
    w.cboFndItm->clear();
    t.dialogs.answer(Answer::Ok, QStringLiteral("There are no items in the list matching your entry."));
    enter(QStringLiteral("XQ"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// The complete InventoryList and the journal shown through the displays: a left click
// edits a unit in place, a right click deletes one or changes a movement's quantity
// behind the manager password; each writes only the record as it was at the click.
TEST_F(InventoryWindow, ClicksOnTheListsEditDeleteAndChangeRecordsBehindThePassword)
{
    const QString passwordPrompt = QStringLiteral("Enter your manager/controller password");
    // Saved and then loaded, so the prompts below meet the password as it was read back. It is
    // stored with a capital K and later typed as "kettle", which is accepted: upper and lower case
    // do not matter.
    ASSERT_EQ(SaveManagerPassword(s, QStringLiteral("Kettle")), PasswordSave::Saved);
    LoadManagerPassword(s);
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("OF", "WP100", 10), Unit("OF", "WP100", 11),
                                                             Unit("JS", "WP105", 12)});
    WriteFile(s.paths.IJrnlPath, QList<InventoryJournalRecord>{Movement("WP100", "ABC", "OF", 2, 21),
                                                                Movement("WP105", "OF", "JS", 1, 12)});
    frmInvntry& w = f10();
    const auto click = [&w](Qt::MouseButton button, int line) {
        QTest::mouseClick(&w, button, Qt::NoModifier, QPoint(60, twipsToPixels((line - 1) * 195 + 90)));
        QApplication::processEvents();
    };
    key(Qt::Key_I);
    key(Qt::Key_V);
    ASSERT_TRUE(w.optIView->isChecked());

    click(Qt::LeftButton, 2);
    ASSERT_TRUE(w.txt1->isVisible());
    EXPECT_EQ(w.txt1->text(), QStringLiteral("OF"));
    EXPECT_EQ(w.txtNmbr->text(), QStringLiteral("WP100"));
    // Selecting the text first makes JS replace "OF" instead of joining it.
    w.txt1->selectAll();
    QTest::keyClicks(w.txt1, QStringLiteral("JS"));
    key(Qt::Key_Return);
    EXPECT_FALSE(w.txt1->isVisible());
    EXPECT_EQ(units().at(1).Location, QStringLiteral("JS"));
    // The cost is checked to show that the edit left it as it was.
    EXPECT_EQ(units().at(1).Cost, 11.0f);

    // "--" is no location; another station's change since the click is not overwritten.
    click(Qt::LeftButton, 1);
    w.txt1->setText(QStringLiteral("--"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, your entry is unacceptable."));
    key(Qt::Key_Return);
    EXPECT_TRUE(w.txt1->isVisible());
    w.txt1->setText(QStringLiteral("AB"));
    // The file is changed behind the open editor, as a second station would do. The record on disk
    // then has a cost of 99 against the 10 seen at the click, so the edit to AB is refused and the
    // location stays OF.
    QList<InventoryListRecord> meanwhile = units();
    meanwhile[0].Cost = 99;
    WriteFile(s.paths.IListPath, meanwhile);
    t.dialogs.answer(Answer::Ok, QStringLiteral("changed at another station"));
    key(Qt::Key_Return);
    EXPECT_EQ(units().at(0).Location, QStringLiteral("OF"));
    EXPECT_EQ(t.dialogs.pending(), 0);

    // Deletion: a refused password writes nothing, the right one marks the unit.
    t.dialogs.answer(Answer::Ok, QStringLiteral("WP105"));
    // The answers stand in the order in which the dialogs come: the unit shown for confirmation,
    // the password, the outcome. A wrong password ends the deletion, and the next right click goes
    // through the whole sequence again, password included.
    t.dialogs.expect(DialogKind::Custom, passwordPrompt, {0, QStringLiteral("teapot"), true});
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
    click(Qt::RightButton, 3);
    EXPECT_EQ(units().at(2).Location, QStringLiteral("JS"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    t.dialogs.answer(Answer::Ok, QStringLiteral("WP105"));
    t.dialogs.expect(DialogKind::Custom, passwordPrompt, {0, QStringLiteral("kettle"), true});
    t.dialogs.answer(Answer::Ok, QStringLiteral("To assure that your InventoryJournal remains consistent"));
    click(Qt::RightButton, 3);
    // Deleting marks the record and leaves it in the file, so the other units keep their record
    // numbers.
    EXPECT_EQ(units().at(2).Location, QStringLiteral("--"));
    EXPECT_EQ(t.dialogs.pending(), 0);

    // The journal, newest first: a new quantity must fit the journal's count.
    key(Qt::Key_Escape);
    key(Qt::Key_U);
    key(Qt::Key_A);
    ASSERT_TRUE(w.optShowAll->isChecked());
    // 40000 does not fit a signed 16-bit quantity and is refused after the password has been
    // accepted; 5 is taken. The expected message is chosen by the first character typed, so a case
    // added here has to suit that test.
    for (const char* typed : {"40000", "5"}) {
        SCOPED_TRACE(typed);
        t.dialogs.answer(Answer::Ok, QStringLiteral("   from OF  to JS     1 X WP105"));
        t.dialogs.expect(DialogKind::Custom, passwordPrompt, {0, QStringLiteral("kettle"), true});
        t.dialogs.answerText(QString::fromLatin1(typed), QStringLiteral("Enter the new quantity"));
        t.dialogs.answer(Answer::Ok, QString::fromLatin1(typed[0] == '5' ? "To assure that your InventoryList"
                                                                          : "whole number from -32768 to 32767"));
        click(Qt::RightButton, 1);
        EXPECT_EQ(t.dialogs.pending(), 0);
    }
    EXPECT_EQ(movements().at(1).Quantity, 5);
    EXPECT_EQ(movements().at(0).Quantity, 2);
}

// The two review-based orders: the deficient items, or the whole catalogue, each line
// taking a quantity; on Escape the order prints the lines above 0 only.
TEST_F(InventoryWindow, OrdersFromTheNeedsOrTheWholeCatalogueTakeQuantitiesAndPrintOnEscape)
{
    struct Case {
        Qt::Key option;
        const char* caption;
        QStringList items;  // the lines, in catalogue order
    };
    // WP100 has 8 units and needs 8, so the list of needs holds WP105 alone, which has none. The
    // whole catalogue gives both lines, whatever is in stock.
    const Case cases[] = {
        {Qt::Key_D, "Items needing replenished net-wide (page 1 of 1)", {"WP105"}},
        {Qt::Key_S, "Formulating an order based on entire listing of items (page 1 of 1)", {"WP100", "WP105"}},
    };
    // WP100 holds its net-wide minimum of 4 + 2 x 2 technicians.
    QList<InventoryListRecord> stock;
    // Five units in the office and three with JS make the 8. The needs are counted net-wide, so it
    // is the sum that matters and not where the units are.
    for (int i = 0; i < 8; ++i)
        stock << Unit(i < 5 ? "OF" : "JS", "WP100", 10);
    WriteFile(s.paths.IListPath, stock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The window is not closed between the cases: printing the order brings it back to its
        // menu, and F10 finds it there.
        frmInvntry& w = f10();
        key(Qt::Key_O);
        ASSERT_TRUE(w.fraOrder->isVisible());
        key(c.option);
        ASSERT_EQ(qryTp(), QStringLiteral("GetOrderQty"));
        EXPECT_EQ(w.caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(w.lblEnter->text(), QStringLiteral("Indicate the quantity to order:"));
        EXPECT_TRUE(w.Line1->isVisible());
        EXPECT_TRUE(w.cmdPrint->isVisible());
        ASSERT_EQ(w.state().NeedsCount, c.items.size());
        // A quantity the order cannot hold is refused on its line.
        t.dialogs.answer(Answer::Ok, QString::fromLatin1(OrderQuantityTooLargeMessage));
        enter(QStringLiteral("40000"));
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(w.state().CursorLine, 1);
        EXPECT_EQ(EntryAt(w.state().NeedsOrderQuantity, 1), 0);
        w.txtEnter->clear();
        // A quantity on every line, then the first set back to 0 after Up.
        for (int line = 1; line <= c.items.size(); ++line)
            enter(QString::number(line + 1));
        EXPECT_EQ(w.lblInstrct->text(), QString::fromLatin1(OrderInstruction));
        if (c.items.size() > 1) {
            key(Qt::Key_Up);
            key(Qt::Key_Up);
            EXPECT_EQ(w.state().CursorLine, 1);
            enter(QStringLiteral("0"));
        }
        {
            // The scripted choice lives just for the Escape that prints, and no choice left
            // pending shows that the printer was really asked for.
            PrinterAnswers answers({PrinterAnswers::Okay});
            key(Qt::Key_Escape);
            EXPECT_EQ(answers.pending(), 0);
        }
        const RecordedDocument* order = t.printing.last();
        ASSERT_NE(order, nullptr);
        EXPECT_TRUE(order->ended);
        EXPECT_NE(order->findText(QStringLiteral("Please ship the indicated quantities for each of the following items,")),
                  nullptr);
        // WP100 is missing from both orders, for different reasons: it is not on the list of needs
        // in the first case, and its quantity was set back to 0 in the second.
        EXPECT_EQ(order->findText(QStringLiteral("WP100")), nullptr);
        const DrawnItem* gasket = order->findText(QStringLiteral("WP105"));
        ASSERT_NE(gasket, nullptr);
        EXPECT_EQ(gasket->x, 1400);
        // The quantity of WP105 is the number of lines + 1: 2 from the list of needs and 3 from
        // the whole catalogue.
        EXPECT_NE(order->findText(QString::number(c.items.size() + 1)), nullptr);
        EXPECT_EQ(w.caption(), QStringLiteral("Inventory Control and Maintenance"));
        EXPECT_FALSE(w.optOrder->isChecked());
        EXPECT_FALSE(w.fraOrder->isVisible());
    }
    EXPECT_EQ(t.printing.documents().size(), 2);

    // Without a quantity above 0 Escape prints nothing and asks for no printer.
    frmInvntry& w = f10();
    key(Qt::Key_O);
    key(Qt::Key_D);
    ASSERT_EQ(qryTp(), QStringLiteral("GetOrderQty"));
    enter(QStringLiteral("0"));
    {
        // No choice is scripted, so a printer dialog that did come up would find no answer
        // waiting. The document count below staying at 2 shows that nothing was printed.
        PrinterAnswers none(std::deque<PrinterAnswers::Choice>{});
        key(Qt::Key_Escape);
    }
    EXPECT_EQ(t.printing.documents().size(), 2);
    EXPECT_FALSE(w.optOrder->isChecked());
}

// Eight units of each part meet the net-wide minimum of 4 + 2 x 2, so the list of needs is empty.
// The window says so, sets NothingNeeded and goes back to its menu without showing a quantity box,
// so there is no empty order to leave with Escape.
TEST_F(InventoryWindow, EveryItemStockedToItsMinimumGivesNoOrderList)
{
    QList<InventoryListRecord> stock;
    for (const char* part : {"WP100", "WP105"})
        for (int i = 0; i < 8; ++i)
            stock << Unit("OF", part, 10);
    WriteFile(s.paths.IListPath, stock);
    frmInvntry& w = f10();
    key(Qt::Key_O);
    t.dialogs.answer(Answer::Ok, QString::fromLatin1(NothingNeededMessage));
    key(Qt::Key_D);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(w.state().NothingNeeded);
    EXPECT_FALSE(w.fraOrder->isVisible());
    EXPECT_FALSE(w.txtEnter->isVisible());
    EXPECT_EQ(w.caption(), QStringLiteral("Inventory Control and Maintenance"));
}

// The order by direct entry: items picked one after another, each asked its quantity,
// listed in the order typed and printed on Escape.
TEST_F(InventoryWindow, ADirectEntryOrderListsItemsInTypingOrderAndPrintsThem)
{
    // The questions below carry 0 for WP105, which has no unit, and 2 for WP100, so that figure
    // takes in the unit marked "--" as well as the one in the office. Both carry 8, the net-wide
    // minimum.
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("OF", "WP100", 10), Unit("--", "WP100", 10)});
    frmInvntry& w = f10();
    key(Qt::Key_O);
    key(Qt::Key_E);
    ASSERT_TRUE(w.optOrder3->isChecked());
    ASSERT_EQ(qryTp(), QStringLiteral("GetStockNmbr"));
    EXPECT_EQ(w.lblFndItm->text(), QStringLiteral("Indicate the item to check:"));
    EXPECT_EQ(w.caption(), QStringLiteral("Inventory Control & Maintenance"));
    // A quantity may be typed with a fraction and is rounded half to even: 3.5 becomes 4 and 2.5
    // becomes 2, the two figures looked for in the printed order.
    t.dialogs.answerText(QStringLiteral("3.5"), TypedOrderQuestion(0, 8));
    enter(QStringLiteral("WP105"));
    t.dialogs.answerText(QStringLiteral("2.5"), TypedOrderQuestion(2, 8));
    enter(QStringLiteral("WP100"));
    // A cancelled question adds nothing.
    t.dialogs.cancelText(TypedOrderQuestion(2, 8));
    // WP100 is already on the list. Cancelling leaves its line with the quantity given before, and
    // NeedsCount stays at 2.
    enter(QStringLiteral("WP100"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_EQ(w.state().NeedsCount, 2);
    EXPECT_EQ(qryTp(), QStringLiteral("GetStockNmbr"));
    EXPECT_EQ(w.caption(), QStringLiteral("Formulating an order based on direct entry of wanted items (page 1 of 1)"));
    EXPECT_EQ(w.lblInstrct->text(), QString::fromLatin1(OrderInstruction));
    {
        PrinterAnswers answers({PrinterAnswers::Okay});
        key(Qt::Key_Escape);
        EXPECT_EQ(answers.pending(), 0);
    }
    const RecordedDocument* order = t.printing.last();
    ASSERT_NE(order, nullptr);
    const DrawnItem* gasket = order->findText(QStringLiteral("WP105"));
    const DrawnItem* pump = order->findText(QStringLiteral("WP100"));
    ASSERT_NE(gasket, nullptr);
    ASSERT_NE(pump, nullptr);
    // WP105 was typed first and is printed higher, although it follows WP100 in the catalogue.
    EXPECT_LT(gasket->y, pump->y);
    EXPECT_NE(order->findText(QStringLiteral("4")), nullptr);
    EXPECT_NE(order->findText(QStringLiteral("2")), nullptr);
    EXPECT_FALSE(w.optOrder3->isChecked());
    EXPECT_FALSE(w.cboFndItm->isVisible());
}

// A truck's needs reviewed: quantities moved from the office, the restock list
// printed with Alt-P, and the transfer approved and recorded.
TEST_F(InventoryWindow, ATrucksNeedsAreReviewedPrintedMovedAndApproved)
{
    // The truck of JS holds nothing, so both catalogue items are on its list. The office has three
    // WP100 and no WP105, which lets the first line be filled and leaves the second without a
    // unit.
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("OF", "WP100", 10), Unit("OF", "WP100", 11),
                                                             Unit("OF", "WP100", 12)});
    WriteRecords(s.paths.IJrnlPath, {});
    frmInvntry& w = f10();
    key(Qt::Key_T);
    key(Qt::Key_N);
    ASSERT_TRUE(w.optRvwDsbrs->isChecked());
    EXPECT_EQ(w.caption(), QStringLiteral("Transferring items to truck"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("JS"));
    QApplication::processEvents();
    ASSERT_EQ(qryTp(), QStringLiteral("GetTrnsfrQty"));
    EXPECT_EQ(w.caption(), QStringLiteral("Items needing restocked to John  (page 1 of 1)"));
    ASSERT_EQ(w.state().NeedsCount, 2);
    EXPECT_TRUE(w.Line1->isVisible());

    // In a transfer EntryCnt counts the units gathered, so this one line makes it 2. The next line
    // asks for a WP105, of which the office has none; the dialog reports 1 of 1 missing and the
    // count stays at 2.
    enter(QStringLiteral("2"));
    EXPECT_EQ(w.state().EntryCnt, 2);
    EXPECT_EQ(w.lblInstrct->text(), QString::fromLatin1(TransferInstruction));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to locate 1 of 1 requested."));
    enter(QStringLiteral("1"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w.state().EntryCnt, 2);

    {
        PrinterAnswers answers({PrinterAnswers::Okay});
        // The access key presses the button as a click does, a moment later.
        key(Qt::Key_P, Qt::AltModifier);
        // The access key's press ends a moment after the key, so the test waits in steps of 10 ms,
        // about a second at most, until a document turns up. The scripted printer choice has to
        // live through this wait.
        for (int i = 0; i < 100 && t.printing.documents().isEmpty(); ++i)
            QTest::qWait(10);
        EXPECT_EQ(answers.pending(), 0);
    }
    const RecordedDocument* list = t.printing.last();
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->findText(QStringLiteral("Items shown as needing restocked to John Smith as of 04/15/26")), nullptr);
    // The list still says 3 although two of these units are gathered: gathering does not change
    // the stock shown.
    EXPECT_NE(list->findText(QStringLiteral("3 onshlf")), nullptr);
    EXPECT_TRUE(w.txtEnter->isVisible());
    // The offscreen platform hands the focus back to no window after the modal dialog.
    main->activateWindow();
    w.txtEnter->setFocus();
    QApplication::processEvents();

    // Escape does not drop the gathered units but leads to two questions, TransferComplete and
    // then ApproveTransfer. Both take a Yes before the files are read below.
    key(Qt::Key_Escape);
    ASSERT_EQ(qryTp(), QStringLiteral("TransferComplete"));
    key(Qt::Key_Y);
    ASSERT_EQ(qryTp(), QStringLiteral("ApproveTransfer"));
    EXPECT_EQ(w.lblEnter->text(), QStringLiteral("Please confirm, these items are being transferred to JS"));
    key(Qt::Key_Y);
    const QList<InventoryListRecord> stock = units();
    EXPECT_EQ(stock.at(0).Location, QStringLiteral("JS"));
    EXPECT_EQ(stock.at(1).Location, QStringLiteral("JS"));
    EXPECT_EQ(stock.at(2).Location, QStringLiteral("OF"));
    const QList<InventoryJournalRecord> moves = movements();
    ASSERT_EQ(moves.size(), 2);
    for (const InventoryJournalRecord& m : moves) {
        EXPECT_EQ(m.From, QStringLiteral("OF "));
        EXPECT_EQ(m.To, QStringLiteral("JS "));
        EXPECT_EQ(m.Quantity, 1);
    }
    // The first two office units were taken, costing 10 and 11, so the second movement carries 11.
    EXPECT_FLOAT_EQ(moves.at(1).Value, 11.0f);
    EXPECT_FALSE(w.optTransfer->isChecked());
}

// The journal reviews through the keys: all entries from the newest page, then by part
// and by truck with the find box kept for the next pick.
TEST_F(InventoryWindow, TheJournalReviewsPageThroughTheKeys)
{
    // At 22 lines a page the 45 movements make pages of 22, 22 and 1, filled from the oldest, so
    // the last page shows record 45 alone. Multiples of 3 are WP100 and multiples of 5 are usages
    // from JS, so the lines of the filtered displays can be worked out by hand.
    QList<InventoryJournalRecord> moves;
    for (int r = 1; r <= 45; ++r)
        moves << Movement(r % 3 == 0 ? "WP100" : "WP105", r % 5 == 0 ? "JS" : "OF", r % 5 == 0 ? "$$" : "AB", 1,
                          float(r));
    WriteFile(s.paths.IJrnlPath, moves);
    // Gives the records on the first lines of the page from top to bottom, 0 for an empty line. It
    // needs an open window.
    const auto drawn = [this](int lines) {
        QList<qint64> records;
        for (int l = 1; l <= lines; ++l)
            records << form()->state().LineRecords[size_t(l)];
        return records;
    };
    frmInvntry& w = f10();
    key(Qt::Key_U);
    ASSERT_TRUE(w.fraDisplay->isVisible());
    key(Qt::Key_A);
    EXPECT_EQ(w.caption(), QStringLiteral("Journal of Inventory Movements (page 3 of 3)"));
    EXPECT_EQ(drawn(2), (QList<qint64>{45, 0}));
    // In the full journal PageUp goes to older movements, here from page 3 to page 2, which runs
    // from 44 at the top down to 23.
    key(Qt::Key_PageUp);
    EXPECT_EQ(w.caption(), QStringLiteral("Journal of Inventory Movements (page 2 of 3)"));
    EXPECT_EQ(drawn(1).first(), 44);
    EXPECT_EQ(drawn(22).last(), 23);

    key(Qt::Key_Escape);
    key(Qt::Key_U);
    key(Qt::Key_P);
    QTest::keyClicks(w.cboFndItm, QStringLiteral("WP100"));
    key(Qt::Key_Return);
    EXPECT_EQ(qryTp(), QStringLiteral("ShowIJrnlByPart"));
    EXPECT_EQ(w.caption(), QStringLiteral("Journal of Inventory Movements, Entries involving Part # WP100"));
    // The multiples of 3 from 45 down to 3 are 15 entries, so they fit on one page with lines to
    // spare.
    EXPECT_EQ(drawn(3), (QList<qint64>{45, 42, 39}));
    EXPECT_EQ(drawn(15).last(), 3);
    EXPECT_TRUE(w.cboFndItm->isVisible());
    // A second pick starts again from the newest movement of the new item.
    w.cboFndItm->clear();
    QTest::keyClicks(w.cboFndItm, QStringLiteral("WP105"));
    key(Qt::Key_Return);
    EXPECT_EQ(drawn(2), (QList<qint64>{44, 43}));
    // Without the multiples of 3 there are 30 records. The first 22 of them, counted down from 44,
    // end at 13, and the next page starts at 11 because 12 is a WP100. In this filtered display it
    // is PageDown that goes to older entries, unlike in the full journal.
    EXPECT_EQ(drawn(22).last(), 13);
    key(Qt::Key_PageDown);
    EXPECT_EQ(drawn(1).first(), 11);
    key(Qt::Key_PageUp);
    EXPECT_EQ(drawn(1).first(), 44);

    key(Qt::Key_Escape);
    key(Qt::Key_U);
    key(Qt::Key_T);
    QTest::keyClicks(w.cboFndItm, QStringLiteral("JS"));
    QApplication::processEvents();
    EXPECT_EQ(qryTp(), QStringLiteral("ShowIJrnlByTech"));
    EXPECT_EQ(w.caption(), QStringLiteral("Journal of Inventory Movements, Entries involving JS"));
    // Nine multiples of 5, then an empty line. Two letters typed were enough to start this
    // display, while the part number needed Enter.
    EXPECT_EQ(drawn(10), (QList<qint64>{45, 40, 35, 30, 25, 20, 15, 10, 5, 0}));
}

// A page of a review lets events run between its lines; a key pressed meanwhile waits
// for the page to be complete and is taken after it.
TEST_F(InventoryWindow, AKeyPressedWhileAJournalPageIsWalkedIsTakenAfterThePage)
{
    // 60 movements of one part fill two pages of 22, 60 to 39 and 38 to 17, and part of a third.
    // The second page is therefore a full one, and its first and last lines show whether it was
    // drawn whole.
    QList<InventoryJournalRecord> moves;
    for (int r = 1; r <= 60; ++r)
        moves << Movement("WP100", "OF", "AB", 1, float(r));
    WriteFile(s.paths.IJrnlPath, moves);
    frmInvntry& w = f10();
    // Once the pick's walk has drawn its first line, PgDn is pressed.
    const int linesAtTheKey =
        walkFirstJournalPageDoing(w, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown); });
    // A count from 1 to 21 shows that the key came in the middle of the page. With -1 or a full
    // page the situation under test would not have arisen, and the checks below would prove
    // nothing.
    EXPECT_GE(linesAtTheKey, 1);
    EXPECT_LT(linesAtTheKey, InventoryState::PageLines) << "events ran while the page was walked";
    // The newest page (60 down to 39) was completed, then PgDn showed the next older one.
    EXPECT_EQ(w.state().LineRecords[1], 38);
    // 38 - 17 + 1 = 22 lines: the one key press turned one page, and JournalPageLow agrees with
    // the record on the last line.
    EXPECT_EQ(w.state().LineRecords[size_t(InventoryState::PageLines)], 17);
    EXPECT_EQ(w.state().JournalPageLow, 17);
}

// A click on Exit or on an option while a page is walked waits, as a key does, until the
// page is complete: the page is not drawn over what the click led to.
TEST_F(InventoryWindow, AClickWhileAJournalPageIsWalkedIsTakenAfterThePage)
{
    QList<InventoryJournalRecord> moves;
    for (int r = 1; r <= 60; ++r)
        moves << Movement("WP100", "OF", "AB", 1, float(r));
    WriteFile(s.paths.IJrnlPath, moves);
    // The button is fetched through a function because each case gets its window after the table
    // is built. For Exit the QryTp keeps the name of the journal display even though that display
    // has ended, so the caption and the hidden list are what tell that the menu is back.
    const struct {
        const char* name;
        std::function<QAbstractButton*(frmInvntry&)> button;
        const char* caption;  // the window's caption afterwards
        const char* qryTp;    // the question afterwards
        bool listShown;       // the find-item list afterwards
    } cases[] = {
        {"Exit", [](frmInvntry& w) { return w.cmdExit; }, "Inventory Control and Maintenance", "ShowIJrnlByPart",
         false},
        {"the receipt's option", [](frmInvntry& w) { return w.optReceive; }, "Checking in Received Parts",
         "GetSupplier", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmInvntry& w = f10();
        // Once the pick's walk has drawn its first line, the button is clicked.
        const int linesAtTheClick = walkFirstJournalPageDoing(w, [&] {
            QAbstractButton* button = c.button(w);
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        });
        // Gives a click that was held back during the walk its turn, so the checks below see the
        // window after it.
        QApplication::processEvents();
        EXPECT_GE(linesAtTheClick, 1);
        EXPECT_LT(linesAtTheClick, InventoryState::PageLines) << "events ran while the page was walked";
        // The page was completed, then the click took the window to the menu or the
        // receipt: nothing of the page is left on it.
        EXPECT_EQ(w.caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(qryTp(), QString::fromLatin1(c.qryTp));
        EXPECT_EQ(w.cboFndItm->isVisible(), c.listShown);
        // Journal lines are painted into this stored image. The white image has the same size and
        // format, so the comparison comes down to the pixels, and a single line drawn after the
        // click would show.
        const QImage drawing = w.persistentImage();
        QImage white(drawing.size(), drawing.format());
        white.fill(Qt::white);
        EXPECT_EQ(drawing, white) << "a journal line is drawn over the menu";
        // The review has ended: the page keys do not page the journal.
        key(Qt::Key_PageDown);
        key(Qt::Key_PageUp);
        EXPECT_EQ(w.persistentImage(), drawing);
        EXPECT_EQ(w.caption(), QString::fromLatin1(c.caption));
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The quantities review through the keys: the location asked, the counts shown, and
// the print button's two prints; the total value and the raw list beside it.
TEST_F(InventoryWindow, TheInventoryReviewsCountPrintAndOpenTheRawList)
{
    // WP100 has two units in stock and one marked "--"; WP105 has one in the office and 84 with
    // AB. The steps below tell three totals apart: 2 and 85 counted by part, 87 units in stock,
    // and 88 records in the file.
    QList<InventoryListRecord> stock{Unit("OF", "WP100", 10), Unit("JS", "WP100", 10), Unit("--", "WP100", 10),
                                     Unit("OF", "WP105", 12.5f)};
    for (int i = 0; i < 84; ++i)
        stock << Unit("AB", "WP105", 1);
    WriteFile(s.paths.IListPath, stock);
    frmInvntry& w = f10();
    key(Qt::Key_I);
    ASSERT_TRUE(w.fraReview->isVisible());
    key(Qt::Key_L);
    EXPECT_EQ(w.lblFndItm->text(), QStringLiteral("Which location (or All if wanted)"));
    QTest::keyClicks(w.cboFndItm, QStringLiteral("All"));
    key(Qt::Key_Return);
    EXPECT_FALSE(w.cboFndItm->isVisible());
    EXPECT_TRUE(w.caption().startsWith(QStringLiteral("Quantities of stock items listed, Totals net-wide")));
    EXPECT_EQ(w.state().NeedsOnHand, (QList<qint32>{2, 85}));
    ASSERT_TRUE(w.cmdPrint->isVisible());
    EXPECT_EQ(w.cmdPrint->text(), QStringLiteral("&Print list/labels"));

    // Alt-P with the window's own focus is the print button's access key, which
    // presses the button a moment later.
    const auto altP = [this] {
        key(Qt::Key_P, Qt::AltModifier);
        // The wait lets the delayed press and the dialog it raises run to their end before the
        // test goes on.
        QTest::qWait(250);
    };
    t.dialogs.answerOption(2, QStringLiteral("Do you want to print an . . .|ordinary &List"));
    altP();
    // Every unit in stock but the removed one.
    EXPECT_TRUE(recorder->requests.contains(QStringLiteral("part labels 87")));
    // 2 + 85 = 87 labels, without the unit marked "--". They go out through the form requests,
    // where the recorder keeps them, so no printer choice is scripted for them; the list printed
    // next does need one.
    EXPECT_EQ(recorder->printedLabels.OemNmbr.size(), 87);
    {
        PrinterAnswers answers({PrinterAnswers::Okay});
        t.dialogs.answerOption(1, QStringLiteral("ordinary &List"));
        altP();
    }
    ASSERT_EQ(t.printing.documents().size(), 1);
    EXPECT_NE(t.printing.last()->findText(
                  QStringLiteral("  Quantities of stock items listed, Totals net-wide, as of 04/15/26")),
              nullptr);
    EXPECT_NE(t.printing.last()->findText(QStringLiteral("lstng 85 of")), nullptr);
    EXPECT_EQ(t.dialogs.pending(), 0);

    // A location's two letters pick its row at once.
    for (const auto& [location, counts] : {std::pair{"OF", QList<qint32>{1, 1}}, std::pair{"JS", QList<qint32>{1, 0}}}) {
        // The office has one unit of each part, and JS has one WP100 and no WP105. The counts
        // follow the catalogue, and a part with nothing at the location keeps its line with 0.
        SCOPED_TRACE(location);
        key(Qt::Key_Escape);
        key(Qt::Key_I);
        key(Qt::Key_L);
        QTest::keyClicks(w.cboFndItm, QString::fromLatin1(location));
        QApplication::processEvents();
        EXPECT_EQ(w.state().NeedsOnHand, counts);
    }

    // 88 units are 4 pages: the raw list opens at page 2.
    key(Qt::Key_Escape);
    key(Qt::Key_I);
    key(Qt::Key_V);
    EXPECT_EQ(w.caption(), QStringLiteral("Complete display of Inventory List (page 2 of 4)"));
    // Page 1 holds records 1 to 22, so page 2 begins with 23. The raw list counts the records as
    // they lie in the file, the "--" unit among them.
    EXPECT_EQ(w.state().LineRecords[1], 23);

    // One item's units by location: the office count is left in the reply.
    key(Qt::Key_Escape);
    key(Qt::Key_I);
    key(Qt::Key_F);
    EXPECT_EQ(w.caption(), QStringLiteral("Checking on quantity and location of specified item"));
    QTest::keyClicks(w.cboFndItm, QStringLiteral("WP100"));
    key(Qt::Key_Return);
    // The office has a single WP100; the unit with JS and the one marked "--" are not part of this
    // figure.
    EXPECT_EQ(w.state().QryRspns, QStringLiteral("1"));
    key(Qt::Key_Escape);
    key(Qt::Key_I);
    key(Qt::Key_T);
    EXPECT_TRUE(w.optITabulate->isChecked());
    // The two dialogs of the whole test both came from the print button, so the total value was
    // worked out without one.
    EXPECT_EQ(t.dialogs.transcript().size(), 2);
}

// The technician window's request: the window loaded unseen prints without a dialog,
// and a technician with nothing needed still gets his (empty) list.
TEST_F(InventoryWindow, ARestockRequestPrintsOnTheChosenPrinterWithoutShowingTheWindow)
{
    // AB has two of each part, which is enough for a truck, and JS has none. The list for JS
    // therefore names both items and the one for AB is empty.
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("AB", "WP100", 10), Unit("AB", "WP100", 10),
                                                             Unit("AB", "WP105", 10), Unit("AB", "WP105", 10)});
    frmInvntry& w = LoadInventory(*main, s);
    // No printer choice is scripted, because the request names its device; the document below must
    // carry that name.
    PrinterAnswers none(std::deque<PrinterAnswers::Choice>{});
    w.printRestockRequest(QStringLiteral("JS"), QStringLiteral("Label Printer"));
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(t.printing.documents().size(), 1);
    const RecordedDocument* list = t.printing.last();
    EXPECT_EQ(list->deviceName, QStringLiteral("Label Printer"));
    EXPECT_NE(list->findText(QStringLiteral("Items shown as needing restocked to John Smith as of 04/15/26")), nullptr);
    EXPECT_NE(list->findText(QStringLiteral("Drain pump")), nullptr);
    EXPECT_NE(list->findText(QStringLiteral("Door gasket")), nullptr);

    // Having nothing to restock raises this message, but the list is printed all the same, with
    // its heading, as the second document shows.
    t.dialogs.answer(Answer::Ok, QString::fromLatin1(NothingNeededMessage));
    w.printRestockRequest(QStringLiteral("AB"), QStringLiteral("Label Printer"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_EQ(t.printing.documents().size(), 2);
    EXPECT_NE(t.printing.last()->findText(QStringLiteral("Items shown as needing restocked to Ann Bell as of 04/15/26")),
              nullptr);
    EXPECT_EQ(t.printing.last()->findText(QStringLiteral("Drain pump")), nullptr);
    // Loading again gives the window that already exists, still hidden, and not a second one.
    EXPECT_EQ(&LoadInventory(*main, s), &w);
    EXPECT_FALSE(w.isVisible());
}

// The corrections of the office count and the change of a truck's technician.
class InventoryCorrections : public InventoryWindow {
protected:
    // Five office units of WP100 at 4 + 0.50, one on JS's truck, none of WP105.
    QList<InventoryListRecord> stock()
    {
        // The five office units are dated 46000 to 46004, so they differ as records and a
        // comparison by bytes shows which of them was changed. The unit on the truck is there to
        // come through the office corrections untouched.
        QList<InventoryListRecord> list;
        for (int i = 0; i < 5; ++i)
            list << Unit("OF", "WP100", 4, 0.5f, 46000 + i);
        list << Unit("JS", "WP100", 4, 0.5f);
        return list;
    }
    // Lays the records one behind another as they stand in the file. Comparing whole files this
    // way also catches a changed field, a different order or an extra record, which checks on
    // single fields would miss.
    template <typename Record>
    static QByteArray bytesOf(const QList<Record>& records)
    {
        QByteArray bytes;
        for (const Record& r : records)
            bytes += r.toRecord();
        return bytes;
    }
    // The events menu's "Correction Mode" and one of its options, by their letters.
    frmInvntry& correct(Qt::Key option)
    {
        // Opens the window, or goes back to it when it is open, and then picks an option of the
        // correction frame. The frame has to be visible before its letter is pressed, which is why
        // the two keys cannot be swapped.
        frmInvntry& w = f10();
        key(Qt::Key_A);
        EXPECT_TRUE(w.fraCorrection->isVisible());
        key(option);
        return w;
    }
    // What a finished or abandoned correction has to leave behind: the caption of a reset window,
    // no correction frame, none of its three options checked and no answer box.
    void expectBareMenu(frmInvntry& w)
    {
        EXPECT_EQ(w.caption(), QStringLiteral("Inventory Control and Maintenance"));
        EXPECT_FALSE(w.fraCorrection->isVisible());
        EXPECT_FALSE(w.optAdjQty->isChecked() || w.optAdjstSlctd->isChecked() || w.optAdjstLst->isChecked());
        EXPECT_FALSE(w.txtEnter->isVisible());
    }
};

// The list starts with the counts on file, 5 and 0, and keeps what is typed in NeedsOrderQuantity
// until Escape. Then the differences are settled line by line: WP100 from 5 to 3 is written, while
// WP105 from 0 to 2 is left out for want of a cost, without undoing the first line.
TEST_F(InventoryCorrections, TheWholeListTakesCountsLineByLineAndRecordsTheDifferences)
{
    const QList<InventoryListRecord> before = stock();
    WriteFile(s.paths.IListPath, before);
    frmInvntry& w = correct(Qt::Key_L);
    ASSERT_TRUE(w.optAdjstLst->isChecked());
    EXPECT_EQ(w.caption(), QStringLiteral("Quantities of items indicated in office (page 1 of 1)"));
    EXPECT_EQ(w.lblEnter->text(), QStringLiteral("Indicate the actual quantity found, if different from indicated:"));
    EXPECT_EQ(w.lblInstrct->text(), QStringLiteral("Quantities will remain the same if nothing different is indicated"));
    EXPECT_TRUE(w.txtEnter->isVisible());
    EXPECT_TRUE(w.Line1->isVisible());
    ASSERT_EQ(w.state().NeedsCount, 2);
    EXPECT_EQ(w.state().NeedsOnHand, (QList<qint32>{5, 0}));

    // Enter on an empty box keeps the count and moves down; Up goes back.
    enter(QString());
    EXPECT_EQ(w.state().CursorLine, 2);
    // An untouched line already holds its count on file, so an empty Enter leaves no difference to
    // record.
    EXPECT_EQ(w.state().NeedsOrderQuantity, (QList<qint16>{5, 0}));
    key(Qt::Key_Up);
    EXPECT_EQ(w.state().CursorLine, 1);
    // The page keys turn the list's pages: one page, so a beep each.
    const int beepsBefore = sound.beeps;
    key(Qt::Key_PageDown);
    key(Qt::Key_PageUp);
    EXPECT_EQ(sound.beeps, beepsBefore + 2);
    EXPECT_EQ(w.state().CurrentPage, 1);
    // What is no count is refused where it was typed.
    const struct {
        const char* typed;
        const char* told;
    } refused[] = {
        {"abc", "Sorry, you must input either nothing, or else a quantity"},
        {"2.5", "Sorry, you must input either nothing, or else a quantity"},
        {"40000", "Sorry, you must input either nothing, or else a quantity"},
        {"-1", "You must enter a quantity of 0 or more."},
    };
    // A refusal leaves the cursor and both quantities alone. 40000 gets the same message as a word
    // because it does not fit the 16-bit count, while -1 is readable as a number and gets a
    // message of its own.
    for (const auto& r : refused) {
        t.dialogs.answer(Answer::Ok, QString::fromLatin1(r.told));
        enter(QString::fromLatin1(r.typed));
        EXPECT_EQ(t.dialogs.pending(), 0) << r.typed;
        EXPECT_EQ(w.state().CursorLine, 1) << r.typed;
        EXPECT_EQ(w.state().NeedsOrderQuantity, (QList<qint16>{5, 0})) << r.typed;
        w.txtEnter->clear();
    }
    enter(QStringLiteral("3"));
    EXPECT_EQ(w.state().CursorLine, 2);
    EXPECT_EQ(w.lblInstrct->text(), QStringLiteral("Press Esc when ready to record your entries"));
    // 0 raised to 2 for a part never received: no cost, so that line is left.
    const int beeps = sound.beeps;
    enter(QStringLiteral("2"));
    EXPECT_EQ(sound.beeps, beeps + 1);  // the last line
    EXPECT_EQ(w.state().NeedsOrderQuantity, (QList<qint16>{3, 2}));
    // Both counts have been typed, and the unit list on disk is still byte for byte the old one.
    EXPECT_EQ(ReadBytes(s.paths.IListPath), bytesOf(before));

    // The dialogs come in this order: the question whether to go ahead, the cost of WP105, and the
    // refusal after the empty answer. WP100, which only loses units, raises no question of its
    // own.
    t.dialogs.answer(Answer::Yes, QStringLiteral("Do you wish to go ahead now and alter your InventoryList"));
    t.dialogs.answerText(QString(), NoItemCostQuestion(QStringLiteral("WP105")));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Cannot add 2 WP105(s) into inventory, without having some cost to "
                                                "attach.  Please try again."));
    key(Qt::Key_Escape);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // This Escape showed three dialogs, so the third from the end is the question whether to go
    // ahead.
    EXPECT_EQ(t.dialogs.transcript().at(t.dialogs.transcript().size() - 3).title,
              QStringLiteral("--------PLEASE BE CERTAIN!--------"));
    // Two office units marked, in list order, and one movement of both at their value.
    QList<InventoryListRecord> after = before;
    after[0].Location = after[1].Location = QStringLiteral("--");
    EXPECT_EQ(ReadBytes(s.paths.IListPath), bytesOf(after));
    // 2 units at 4.00 + 0.50 make the 9.00. Units that cannot be found are journalled from OF to
    // SC, dated today.
    EXPECT_EQ(ReadBytes(s.paths.IJrnlPath),
              Movement("WP100", "OF", "SC", 2, 9.0f, today).toRecord());
    expectBareMenu(w);
}

// Escape after a count asks whether to go ahead. No returns to the entering at once. Cancel leads
// to a second question, whether to end without recording: No returns to the entering, while Yes or
// Cancel ends the routine. Without a count Escape asks nothing. None of these paths may write,
// which the file comparison closing each turn checks.
TEST_F(InventoryCorrections, TheWholeListEndsWithoutRecordingOnEscapeCancelAndAReset)
{
    struct Case {
        const char* name;
        const char* count;                 // typed on line 1, or nothing
        std::vector<Answer> answers;       // to the certain question, then to the ending question
        bool waiting;                      // back to entering (then the window is reset)
    };
    const Case cases[] = {
        {"Escape before any count", nullptr, {}, false},
        {"Escape, Cancel, Cancel", "1", {Answer::Cancel, Answer::Cancel}, false},
        {"Escape, Cancel, Yes", "1", {Answer::Cancel, Answer::Yes}, false},
        {"Escape, Cancel, No", "1", {Answer::Cancel, Answer::No}, true},
        {"Escape, No", "1", {Answer::No}, true},
    };
    const QList<InventoryListRecord> before = stock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(s.paths.IListPath, before);
        frmInvntry& w = correct(Qt::Key_L);
        if (c.count)
            enter(QString::fromLatin1(c.count));
        if (!c.answers.empty())
            t.dialogs.answer(c.answers.at(0), QStringLiteral("Do you wish to go ahead now"));
        if (c.answers.size() > 1)
            t.dialogs.answer(c.answers.at(1), QStringLiteral("Do you wish to end this routine without recording"));
        // Taking the number of dialogs before and after Escape pins it down: the case without
        // answers must get through without a dialog, and the others may not be asked more than is
        // scripted.
        const qsizetype shown = t.dialogs.transcript().size();
        key(Qt::Key_Escape);
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(t.dialogs.transcript().size(), shown + qsizetype(c.answers.size()));
        EXPECT_EQ(w.txtEnter->isVisible(), c.waiting);
        if (c.waiting) {
            // A reset while the list waits ends it; the count typed is never written.
            EXPECT_TRUE(w.optAdjstLst->isChecked());
            w.ResetInvntry();
            key(Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(form(), nullptr);
        } else {
            expectBareMenu(w);
            key(Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(ReadBytes(s.paths.IListPath), bytesOf(before));
        EXPECT_TRUE(ReadBytes(s.paths.IJrnlPath).isEmpty());
    }
}

// Choosing another event abandons the waiting list without a question: the typed count of 1 is
// dropped, the correction frame closes and the receipt begins with its first question. The Escape
// after that must not find the old list still waiting, or it would ask whether to record it.
TEST_F(InventoryCorrections, AnotherEventEndsAWaitingListWithoutRecording)
{
    const QList<InventoryListRecord> before = stock();
    WriteFile(s.paths.IListPath, before);
    frmInvntry& w = correct(Qt::Key_L);
    enter(QStringLiteral("1"));
    QTest::mouseClick(w.optReceive, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(w.optReceive->isChecked());
    EXPECT_FALSE(w.optAdjstLst->isChecked());
    EXPECT_FALSE(w.fraCorrection->isVisible());
    EXPECT_EQ(qryTp(), QStringLiteral("GetSupplier"));
    key(Qt::Key_Escape);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(ReadBytes(s.paths.IListPath), bytesOf(before));
    EXPECT_TRUE(ReadBytes(s.paths.IJrnlPath).isEmpty());
}

// The count typed for an item is compared with its office units on file. Missing units are marked
// "--" and journalled from OF to SC, additional ones are appended and journalled from SC to OF,
// and an equal count writes nothing. Each case starts from the same files and ends back at the
// item question, whatever was answered.
TEST_F(InventoryCorrections, BySelectedItemEachDifferenceIsAskedAndRecorded)
{
    struct Case {
        const char* name;
        const char* item;
        const char* count;
        std::function<void(ScriptedDialogHost&)> script;
        QList<InventoryListRecord> units;      // IList afterwards (the stock first)
        QList<InventoryJournalRecord> moves;   // IJrnl afterwards
    };
    const QList<InventoryListRecord> before = stock();
    // Units are removed by marking them in place, so the file keeps its length. The sixth unit, on
    // the truck of JS, is left alone because the count concerns the office.
    QList<InventoryListRecord> allGone = before;
    for (int i = 0; i < 5; ++i)
        allGone[i].Location = QStringLiteral("--");
    // Builds the list expected after an addition: the old units in their old order, then n office
    // units with the given cost, no shipping share, supplier SC and today's date.
    const auto added = [this](const char* part, const char* description, float cost, int n) {
        QList<InventoryListRecord> list = stock();
        for (int i = 0; i < n; ++i) {
            InventoryListRecord u = Unit("OF", part, cost, 0, today);
            u.Description = QString::fromLatin1(description);
            u.Supplier = QStringLiteral("SC");
            list << u;
        }
        return list;
    };
    const Case cases[] = {
        {"an equal count", "WP100", "5", [](ScriptedDialogHost&) {}, before, {}},
        {"a count of none removes every office unit", "WP100", "0",
         [](ScriptedDialogHost& d) { d.answer(Answer::Yes, QStringLiteral("Okay to remove 5 Drain pump(s) from your inventory?")); },
         allGone, {Movement("WP100", "OF", "SC", 5, 22.5f, today)}},
        {"a removal answered No", "WP100", "4",
         [](ScriptedDialogHost& d) { d.answer(Answer::No, QStringLiteral("Okay to remove 1 Drain pump(s)")); }, before, {}},
        {"an addition at the last unit's cost", "WP100", "7",
         [](ScriptedDialogHost& d) {
             // The value offered is the cost of a unit with its shipping share, 4.00 + 0.50 =
             // 4.50, and the movement comes to 2 x 4.50 = 9.00. The new units carry the 4.50 as
             // plain cost. No to the sorting leaves them at the end of the file, where the
             // expected list has them.
             d.answer(Answer::Yes, QStringLiteral("Okay to add 2 Drain pump(s) to your inventory, at a value of $4.50 each?"));
             d.answer(Answer::No, QStringLiteral("This may be a good occasion for re-sorting your InventoryList."));
         },
         added("WP100", "Drain pump", 4.5f, 2), {Movement("WP100", "SC", "OF", 2, 9.0f, today)}},
        {"an addition at the cost typed instead", "WP100", "6",
         [](ScriptedDialogHost& d) {
             // No refuses the offered cost and not the addition, so the window asks for another
             // cost; it is Cancel, in a later case, that drops the addition. The amount may be
             // typed with a thousands comma: 1,006.25 is read as 1006.25.
             d.answer(Answer::No, QStringLiteral("Okay to add 1 Drain pump(s)"));
             d.answerText(QStringLiteral("1,006.25"), QStringLiteral("Indicate the per/item cost that SHOULD be assigned."));
             d.answer(Answer::No, QStringLiteral("This may be a good occasion for re-sorting"));
         },
         added("WP100", "Drain pump", 1006.25f, 1), {Movement("WP100", "SC", "OF", 1, 1006.25f, today)}},
        {"an addition at a typed cost its value cannot be kept at", "WP100", "7",
         [](ScriptedDialogHost& d) {
             // 70,000 would do for one unit, but the movement would come to 2 x 70,000 = 140,000,
             // past 131,072.00. The refusal comes before either file is touched.
             d.answer(Answer::No, QStringLiteral("Okay to add 2 Drain pump(s)"));
             d.answerText(QStringLiteral("70000"), QStringLiteral("Indicate the per/item cost that SHOULD be assigned."));
             d.answer(Answer::Ok, QStringLiteral("the file keeps amounts to the cent only up to 131,072.00"));
         },
         before, {}},
        {"an addition whose typed cost is cancelled", "WP100", "6",
         [](ScriptedDialogHost& d) {
             d.answer(Answer::No, QStringLiteral("Okay to add 1 Drain pump(s)"));
             d.cancelText(QStringLiteral("Indicate the per/item cost that SHOULD be assigned."));
         },
         before, {}},
        {"an addition cancelled", "WP100", "6",
         [](ScriptedDialogHost& d) { d.answer(Answer::Cancel, QStringLiteral("Okay to add 1 Drain pump(s)")); }, before, {}},
        {"a part never received, its cost not given", "WP105", "2",
         [](ScriptedDialogHost& d) { d.cancelText(NoItemCostQuestion(QStringLiteral("WP105"))); }, before, {}},
        {"a part never received at a cost asked beyond what the files hold", "WP105", "1",
         [](ScriptedDialogHost& d) {
             // One cent past the limit is refused as soon as it is typed, and the question whether
             // to add the unit does not come up.
             d.answerText(QStringLiteral("131072.01"), NoItemCostQuestion(QStringLiteral("WP105")));
             d.answer(Answer::Ok, QStringLiteral("the file keeps amounts to the cent only up to 131,072.00"));
         },
         before, {}},
        {"a part never received at the cost asked", "WP105", "1",
         [](ScriptedDialogHost& d) {
             // There is no earlier WP105 whose cost could be offered, so the cost is asked first,
             // and the usual question follows with the 3.00 typed.
             d.answerText(QStringLiteral("3"), NoItemCostQuestion(QStringLiteral("WP105")));
             d.answer(Answer::Yes, QStringLiteral("Okay to add 1 Door gasket(s) to your inventory, at a value of $3.00 each?"));
             d.answer(Answer::No, QStringLiteral("This may be a good occasion for re-sorting"));
         },
         added("WP105", "Door gasket", 3, 1), {Movement("WP105", "SC", "OF", 1, 3.0f, today)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(s.paths.IListPath, before);
        WriteRecords(s.paths.IJrnlPath, {});
        frmInvntry& w = correct(Qt::Key_S);
        ASSERT_EQ(qryTp(), QStringLiteral("GetStockNmbr"));
        EXPECT_EQ(w.caption(), QStringLiteral("Checking on quantity and location of specified item"));
        EXPECT_EQ(w.lblFndItm->text(), QStringLiteral("Indicate the item to check:"));
        enter(QString::fromLatin1(c.item));
        ASSERT_TRUE(w.txtEnter->isVisible());
        EXPECT_EQ(w.lblEnter->text(), QStringLiteral("Indicate the correct office quantity to make totals accurate:"));
        EXPECT_FALSE(w.lblInstrct->isVisible());
        // The count typed next raises the dialogs, so the case queues its answers first.
        c.script(t.dialogs);
        enter(QString::fromLatin1(c.count));
        EXPECT_EQ(t.dialogs.pending(), 0);
        // Every answer leads back to the next item.
        EXPECT_TRUE(w.optAdjstSlctd->isChecked());
        EXPECT_TRUE(w.cboFndItm->isVisible());
        EXPECT_EQ(qryTp(), QStringLiteral("GetStockNmbr"));
        // Whole files are compared, so a case that should write nothing fails on any changed byte.
        EXPECT_EQ(ReadBytes(s.paths.IListPath), bytesOf(c.units));
        EXPECT_EQ(ReadBytes(s.paths.IJrnlPath), bytesOf(c.moves));
        // The first Escape leaves the item question for the menu and the second closes the window,
        // so the next case starts with a new one.
        key(Qt::Key_Escape);
        expectBareMenu(w);
        key(Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A refused quantity keeps the box open for the same item. Escape from the box gives up the item
// but not the routine, which asks for another one; a Yes to sorting after an addition does end it.
TEST_F(InventoryCorrections, BySelectedItemTheQuantityIsAWholeNumberAndEscapeAsksForAnotherItem)
{
    WriteFile(s.paths.IListPath, stock() << Unit("OF", "WP105", 3));
    frmInvntry& w = correct(Qt::Key_S);
    enter(QStringLiteral("WP100"));
    // -32768 is the lowest signed 16-bit number, so it is read as a quantity and gets the message
    // for negatives, whereas 40000 does not fit and is treated like a word. The two refusals also
    // differ in their titles.
    const struct {
        const char* typed;
        const char* told;
        const char* title;
    } refused[] = {
        {"abc", "Sorry, you must input a quantity", "Wrenfield"},
        {"2.5", "Sorry, you must input a quantity", "Wrenfield"},
        {"40000", "Sorry, you must input a quantity", "Wrenfield"},
        {"-1", "You must enter a quantity of 0 or more.", "-----SORRY-----"},
        {"-32768", "You must enter a quantity of 0 or more.", "-----SORRY-----"},
    };
    for (const auto& r : refused) {
        t.dialogs.answer(Answer::Ok, QString::fromLatin1(r.told));
        enter(QString::fromLatin1(r.typed));
        EXPECT_EQ(t.dialogs.pending(), 0) << r.typed;
        EXPECT_EQ(t.dialogs.transcript().last().title, QString::fromLatin1(r.title)) << r.typed;
        EXPECT_TRUE(w.txtEnter->isVisible()) << r.typed;
        EXPECT_EQ(qryTp(), QStringLiteral("GetStockNmbr")) << r.typed;
        w.txtEnter->clear();
    }
    EXPECT_TRUE(ReadBytes(s.paths.IJrnlPath).isEmpty());
    key(Qt::Key_Escape);
    EXPECT_TRUE(w.cboFndItm->isVisible());
    EXPECT_TRUE(w.optAdjstSlctd->isChecked());
    // The sort after an addition ends the routine.
    t.dialogs.answer(Answer::Yes, QStringLiteral("Okay to add 1 Drain pump(s)"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("This may be a good occasion for re-sorting"));
    enter(QStringLiteral("WP100"));
    enter(QStringLiteral("6"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    expectBareMenu(w);
    // The sort put the new unit, appended after WP105's, in among the others of its part.
    const QList<InventoryListRecord> sorted = units();
    // Five office units, one with JS, one WP105 and the new one make 8. The new unit was appended
    // at index 7, and the sort moved it to index 6, ahead of WP105.
    ASSERT_EQ(sorted.size(), 8);
    EXPECT_EQ(TrimBlanks(sorted.at(6).PartNumber), QStringLiteral("WP100"));
    EXPECT_EQ(TrimBlanks(sorted.at(6).Supplier), QStringLiteral("SC"));
    EXPECT_EQ(TrimBlanks(sorted.at(7).PartNumber), QStringLiteral("WP105"));
    EXPECT_EQ(movements().size(), 1);
}

// The change rewrites the location of the units held under the former initials and journals
// nothing. The new initials have to be on the roster and are stored in the roster's spelling, so
// js ends as JS.
TEST_F(InventoryCorrections, ATrucksUnitsMoveToAnotherTechnicianOfTheRoster)
{
    struct Case {
        const char* name;
        const char* former;
        const char* typed;   // the new initials as typed
        const char* stored;  // where the units end, nullptr: refused
        qint64 count;
    };
    const Case cases[] = {
        {"initials in another case", "ab", "js", "JS", 2},
        {"one letter matches no unit", "A", "JS", "JS", 0},
        {"the office's units", "OF", "AB", "AB", 3},
        {"initials of no technician", "AB", "KT", nullptr, 0},
    };
    // Initials are compared whole and without regard to case: ab finds records 1 and 6, "AB" and
    // "Ab", which makes 2, while A finds none. OF finds records 2, 5 and 7. The unit marked "--"
    // belongs to none of these.
    const QList<InventoryListRecord> before{Unit("AB", "WP100", 4), Unit("OF", "WP100", 4), Unit("--", "WP100", 4),
                                            Unit("JS", "WP105", 4), Unit("OF", "WP105", 4), Unit("Ab", "WP105", 4),
                                            Unit("OF", "WP105", 4)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(s.paths.IListPath, before);
        frmInvntry& w = f10();
        key(Qt::Key_T);
        ASSERT_TRUE(w.fraTransfer->isVisible());
        t.dialogs.answer(Answer::Ok, QStringLiteral("The purpose of this function is to allow you to change, in one stroke"));
        t.dialogs.answerText(QString::fromLatin1(c.former), QStringLiteral("Enter the former tech's initials"));
        t.dialogs.answerText(QString::fromLatin1(c.typed), QStringLiteral("Enter the new tech's initials"));
        QList<InventoryListRecord> after = before;
        if (c.stored) {
            // The confirmation quotes the former initials as they were typed and the new ones as
            // the roster has them. It comes even when no unit matches, and the message after it
            // then reports 0.
            t.dialogs.answer(Answer::Ok, QStringLiteral("Ready to move ALL ITEMS, formerly designated as '%1', to "
                                                        "designation of '%2'.").arg(QString::fromLatin1(c.former),
                                                                                    QString::fromLatin1(c.stored)));
            t.dialogs.answer(Answer::Ok, ReassignedMessage(c.count));
            // The expected list follows the same rule, a whole match without regard to case, so
            // the comparison by bytes also shows that the other units were left alone.
            for (InventoryListRecord& u : after)
                if (u.Location.compare(QString::fromLatin1(c.former), Qt::CaseInsensitive) == 0)
                    u.Location = QString::fromLatin1(c.stored);
        } else {
            t.dialogs.answer(Answer::Ok, QString::fromLatin1(NotATechMessage));
        }
        // The dialogs run inside this key press, which is why their answers are queued above in
        // the order in which they are asked.
        key(Qt::Key_C);
        EXPECT_EQ(t.dialogs.pending(), 0);
        // The last dialog reports how many units were moved, so the confirmation is the one before
        // it. Refused initials end the routine before that confirmation, so the title is not
        // looked for then.
        if (c.stored)
            EXPECT_EQ(t.dialogs.transcript().at(t.dialogs.transcript().size() - 2).title,
                      QStringLiteral("ARE YOU SURE?????"));
        EXPECT_EQ(ReadBytes(s.paths.IListPath), bytesOf(after));
        EXPECT_TRUE(ReadBytes(s.paths.IJrnlPath).isEmpty());
        EXPECT_FALSE(w.fraTransfer->isVisible());
        EXPECT_FALSE(w.optChangeTech->isChecked());
        key(Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Any answer but OK, and an empty answer, ends it before anything is written.
    WriteFile(s.paths.IListPath, before);
    // Three ways out are tried one after another in the same window: Cancel at the explanation,
    // Cancel at the final confirmation and a cancelled first question. T has to be pressed again
    // each time because the transfer frame closes when the routine ends. One comparison at the end
    // is enough, as the file must have come through all three unchanged.
    frmInvntry& w = f10();
    key(Qt::Key_T);
    t.dialogs.answer(Answer::Cancel, QStringLiteral("The purpose of this function"));
    key(Qt::Key_C);
    key(Qt::Key_T);
    t.dialogs.answer(Answer::Ok, QStringLiteral("The purpose of this function"));
    t.dialogs.answerText(QStringLiteral("AB"), QStringLiteral("Enter the former tech's initials"));
    t.dialogs.answerText(QStringLiteral("JS"), QStringLiteral("Enter the new tech's initials"));
    t.dialogs.answer(Answer::Cancel, QStringLiteral("Ready to move ALL ITEMS"));
    key(Qt::Key_C);
    key(Qt::Key_T);
    t.dialogs.answer(Answer::Ok, QStringLiteral("The purpose of this function"));
    t.dialogs.cancelText(QStringLiteral("Enter the former tech's initials"));
    key(Qt::Key_C);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(ReadBytes(s.paths.IListPath), bytesOf(before));
    EXPECT_FALSE(w.fraTransfer->isVisible());
}

// A needs page being ordered from, and the order and the restock list of that page as PDF
// files; the journal, the quantities with their count sheet as a PDF file, and the
// office-count correction list.
WF_PICTURE(InventoryWindow, Pages)
{
    // The pictures and PDF files are made to be looked at, so few checks are made. The steps share
    // one window, and what a step shows depends on the state and the files the steps before it
    // left.
    const QString folder = test::pictureFolder();
    QList<StockListRecord> items;
    QList<std::pair<const char*, qint16>> keys;
    static const char* const parts[] = {"WP100", "WP105", "WP210", "WP300", "WP315", "WP420", "WP500"};
    static const char* const names[] = {"Drain pump", "Door gasket", "Drive belt", "Lid switch", "Timer knob",
                                        "Water valve", "Door latch"};
    // Index records are numbered from 1, hence i + 1. The fixture's catalogue and index are
    // replaced before F10 opens the window, and writeIndex gives the two files the same time
    // again.
    for (int i = 0; i < 7; ++i) {
        items << StockItem(parts[i], names[i], "IND-10", "J77");
        keys << std::pair{parts[i], qint16(i + 1)};
    }
    WriteFile(s.paths.StckListPath, items);
    writeIndex(keys);
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("OF", "WP100", 10), Unit("JS", "WP100", 10),
                                                             Unit("OF", "WP300", 10), Unit("OF", "WP420", 10)});
    frmInvntry& w = f10();
    key(Qt::Key_O);
    key(Qt::Key_S);
    // Quantities go on the first three of the seven lines, so the picture shows filled lines, a
    // zero and untouched lines side by side.
    enter(QStringLiteral("4"));
    enter(QStringLiteral("0"));
    enter(QStringLiteral("6"));
    // Gives the window time to finish painting before the picture is taken.
    QTest::qWait(200);
    test::savePicture(*main, QStringLiteral("frminvntry-needs.png"));
    // A journal page and a quantities page, and the count sheet of the quantities.
    WriteFile(s.paths.IJrnlPath, QList<InventoryJournalRecord>{Movement("WP100", "ABC", "OF", 5, 62.5f),
                                                                Movement("WP300", "OF", "JS", 1, 1234.5f),
                                                                Movement("VOIDED", "--", "--", 0, 0)});
    // Back to the events menu without printing the order.
    w.ResetInvntry();
    key(Qt::Key_U);
    key(Qt::Key_A);
    QTest::qWait(200);
    test::savePicture(*main, QStringLiteral("frminvntry-journal.png"));
    key(Qt::Key_Escape);
    key(Qt::Key_I);
    key(Qt::Key_L);
    QTest::keyClicks(w.cboFndItm, QStringLiteral("OF"));
    QTest::qWait(200);
    test::savePicture(*main, QStringLiteral("frminvntry-quantities.png"));
    {
        // The three prints read w.state() as the display of the OF quantities left it, so they
        // have to run before the reset that follows them. Each canvas lives in a block of its own
        // and is gone before the next one is opened.
        PrinterCanvas sheet(QStringLiteral("PDF"), QStringLiteral("Inventory list"),
                            folder + QStringLiteral("/count-sheet.pdf"));
        ASSERT_TRUE(sheet.isOpen());
        PrintCountSheet(s, w.state(), QString(), sheet);
    }
    {
        PrinterCanvas order(QStringLiteral("PDF"), QStringLiteral("Order"), folder + QStringLiteral("/order.pdf"));
        ASSERT_TRUE(order.isOpen());
        PrintRestockOrder(s, w.state(), order);
    }
    {
        PrinterCanvas list(QStringLiteral("PDF"), QStringLiteral("Restock list"),
                           folder + QStringLiteral("/restock-list.pdf"));
        ASSERT_TRUE(list.isOpen());
        PrintRestockList(s, w.state(), list);
    }
    // The whole-list correction with a count typed on its first line.
    w.ResetInvntry();
    key(Qt::Key_A);
    key(Qt::Key_L);
    // The count of 3 is there for the picture; the reset below ends the correction instead of
    // recording it.
    enter(QStringLiteral("3"));
    QTest::qWait(200);
    test::savePicture(*main, QStringLiteral("frminvntry-corrections.png"));
    w.ResetInvntry();
}

} // namespace
} // namespace wf
