#include "inventory/ui/frmstocklist.h"

#include "catalogue_window_fixture.h"
#include "inventory/ui/frmtrucks.h"
#include "platform/dialogs.h"
#include "shell/ui/textbox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wf {
namespace supplement_panel_test {

using namespace test;

QByteArray currencyBytes(qint64 units)
{
    QByteArray bytes(8, '\0');
    for (int i = 0; i < 8; ++i)
        bytes[i] = char((units >> (8 * i)) & 0xFF);
    return bytes;
}

class SupplementPanel : public CatalogueWindowTest {
protected:
    void writeTrucks(const QByteArray& bytes) { WriteRecords(s.paths.TrucksPath, {bytes}); }
    QByteArray listRecord(int n) const
    {
        return ReadBytes(s.paths.StckListPath).mid((n - 1) * StockListRecord::Length, StockListRecord::Length);
    }
    QByteArray auxRecord(int n) const
    {
        return ReadBytes(s.paths.StckAuxPath).mid((n - 1) * StockAuxRecord::Length, StockAuxRecord::Length);
    }
    void typeInto(frmStockList& w, int box, const QString& text)
    {
        w.txtSpplmntl[box]->setFocus();
        w.txtSpplmntl[box]->selectAll();
        type(text);
    }
    // The panel's top in twips from the window's top.
    static int panelTop(const frmStockList& w) { return int(pixelsToTwips(w.pctSpplmntl->y())); }
};

// The band beside line 2 opens the panel of item 2 under the names of Trucks; what is
// typed is saved on Esc into the item's StckList record (marks and minimums) and its
// StckAux record, byte for byte, and shown again as stored.
TEST_F(SupplementPanel, TheBandOpensThePanelAndEscSavesBothRecords)
{
    items(3);
    writeTrucks("Refrigeration, Laundry, Dryer \r\n");
    frmStockList& w = ctrlF10();
    clickBand(w, 2);
    ASSERT_TRUE(w.supplementalShown());
    EXPECT_EQ(w.EditRecord, 2);
    EXPECT_EQ(w.lblSpplmntl[8]->text(), QStringLiteral("Supplemental information for \r\nP2 Item"));
    EXPECT_EQ(w.lblSpplmntl[0]->text(), QStringLiteral("1: Refrigeration"));
    EXPECT_EQ(w.lblSpplmntl[2]->text(), QStringLiteral("3: Dryer"));
    EXPECT_TRUE(w.Shape2->isVisible());
    EXPECT_EQ(int(pixelsToTwips(w.Shape2->y())), 2 * 195);
    EXPECT_EQ(panelTop(w), 3 * 195);  // below the row
    EXPECT_EQ(w.txtSpplmntl[14]->text(), QStringLiteral("2"));

    typeInto(w, 0, QStringLiteral("3"));
    typeInto(w, 1, QStringLiteral("su"));
    typeInto(w, 3, QStringLiteral("A-12"));
    typeInto(w, 5, QStringLiteral("Johnstone"));
    typeInto(w, 6, QStringLiteral("12.5"));
    typeInto(w, 7, QStringLiteral("0"));
    typeInto(w, 9, QStringLiteral("WP-77"));
    typeInto(w, 13, QStringLiteral("Keep two in the van"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(w.supplementalShown());
    EXPECT_FALSE(w.Shape2->isVisible());

    StockListRecord expected = StockItem("P2", "Item");
    expected.TruckMark = QStringLiteral("T");
    expected.OtherMark = QStringLiteral("O");
    expected.TruckType1Min = QStringLiteral("3");
    expected.TruckType2Min = QStringLiteral("su");
    EXPECT_EQ(listRecord(2), expected.toRecord());
    EXPECT_EQ(listRecord(2).mid(82, 8), QByteArray("TO3 su  "));
    EXPECT_EQ(auxRecord(2), Padded("A-12", 7) + Padded("", 7) + Padded("Johnstone", 12) + currencyBytes(125000) +
                                currencyBytes(0) + Padded("", 16) + Padded("WP-77", 16) + Padded("", 48) +
                                Padded("Keep two in the van", 390));
    EXPECT_EQ(ReadBytes(s.paths.StckAuxPath).size(), 2 * StockAuxRecord::Length);

    clickBand(w, 2);
    EXPECT_EQ(w.txtSpplmntl[1]->text(), QStringLiteral("su"));
    EXPECT_EQ(w.txtSpplmntl[6]->text(), QStringLiteral("12.5"));
    EXPECT_EQ(w.txtSpplmntl[7]->text(), QString());
    EXPECT_EQ(w.txtSpplmntl[13]->text(), QStringLiteral("Keep two in the van"));
    // Unchanged, Esc writes nothing.
    const QByteArray before = ReadBytes(s.paths.StckAuxPath);
    key(Qt::Key_Escape);
    EXPECT_EQ(ReadBytes(s.paths.StckAuxPath), before);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Type 2 alone filled sets no "T". Only Type 1 named: boxes 1 and 2 "(undefined)"
// and disabled, their minimums kept when saved; a supplement left under a blank "O"
// mark is not shown and is written over with blanks.
TEST_F(SupplementPanel, UndefinedTypesAndAStaleSupplementAreHandledOnSaving)
{
    StockListRecord item = StockItem("P1", "Item");
    item.TruckType2Min = QStringLiteral("4");
    item.TruckType3Min = QStringLiteral("5");
    WriteFile(s.paths.StckListPath, QList<StockListRecord>{item, StockItem("P2", "Other")});
    StockAuxRecord stale;
    stale.BinOffice = QStringLiteral("OLD");
    stale.Notes = QStringLiteral("Old notes");
    WriteFile(s.paths.StckAuxPath, QList<StockAuxRecord>{stale});
    frmStockList& w = ctrlF10();
    clickBand(w, 2);
    EXPECT_EQ(w.lblSpplmntl[1]->text(), QStringLiteral("Truck Type 2"));
    typeInto(w, 1, QStringLiteral("6"));
    key(Qt::Key_Escape);
    EXPECT_EQ(listRecord(2).mid(82, 8), QByteArray("    6   "));

    writeTrucks("Reefer \r\n");
    clickBand(w, 1);
    for (int k : {1, 2}) {
        EXPECT_EQ(w.txtSpplmntl[k]->text(), QStringLiteral("(undefined)")) << k;
        EXPECT_FALSE(w.txtSpplmntl[k]->isEnabled()) << k;
        EXPECT_EQ(w.lblSpplmntl[k]->text(), QStringLiteral("Truck Type %1").arg(k + 1)) << k;
    }
    EXPECT_EQ(w.lblSpplmntl[0]->text(), QStringLiteral("1: Reefer"));
    EXPECT_TRUE(w.frmSpplmntl[0]->toolTip().startsWith(QLatin1String("Each type of truck must be given")));
    EXPECT_EQ(w.txtSpplmntl[3]->text(), QString());
    EXPECT_EQ(w.txtSpplmntl[13]->text(), QString());
    typeInto(w, 0, QStringLiteral("2"));
    key(Qt::Key_Escape);
    item.TruckMark = QStringLiteral("T");
    item.TruckType1Min = QStringLiteral("2");
    EXPECT_EQ(listRecord(1), item.toRecord());
    EXPECT_EQ(auxRecord(1), Padded("", 26) + currencyBytes(0) + currencyBytes(0) + Padded("", 470));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// A truck box holding neither a number nor "SU" refuses Esc and the moves: the panel
// stays on its item with the entry; set right, Down saves and moves on.
TEST_F(SupplementPanel, ARefusedQuantityKeepsThePanelOnItsItem)
{
    items(3);
    frmStockList& w = ctrlF10();
    clickBand(w, 1);
    typeInto(w, 0, QStringLiteral("x"));
    for (Qt::Key k : {Qt::Key_Escape, Qt::Key_Down}) {
        t.dialogs.answer(Answer::Ok, QStringLiteral("Must have either a quantity or the letters 'SU'"));
        key(k);
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_TRUE(w.supplementalShown());
        EXPECT_EQ(w.txtSpplmntl[14]->text(), QStringLiteral("1"));
        EXPECT_EQ(w.txtSpplmntl[0]->text(), QStringLiteral("x"));
        EXPECT_EQ(QApplication::focusWidget(), w.txtSpplmntl[0]);
    }
    const QByteArray before = ReadBytes(s.paths.StckListPath);
    typeInto(w, 0, QStringLiteral("SU"));
    key(Qt::Key_Down);
    EXPECT_EQ(w.txtSpplmntl[14]->text(), QStringLiteral("2"));
    EXPECT_EQ(listRecord(1).mid(82, 4), QByteArray("T SU"));
    EXPECT_EQ(ReadBytes(s.paths.StckListPath).mid(StockListRecord::Length), before.mid(StockListRecord::Length));
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_EQ(w.txtSpplmntl[14]->text(), QStringLiteral("1"));
}

// Row 39 lies near the bottom: the panel opens above it; Down draws page 2 with the
// panel below its first row, Up goes back.
TEST_F(SupplementPanel, DownFromRow39DrawsPage2AndTheRowDecidesThePlace)
{
    items(41);
    frmStockList& w = ctrlF10();
    clickBand(w, 39);
    EXPECT_EQ(w.EditRecord, 39);
    EXPECT_EQ(panelTop(w), 39 * 195 - frmStockList::PanelHeight + 30);
    key(Qt::Key_Down);
    EXPECT_EQ(w.CurrentPage, 2);
    EXPECT_EQ(w.EditRow, 1);
    EXPECT_EQ(w.caption(), QStringLiteral("Catalog of Stocking Items (Page 2 of 2)"));
    EXPECT_EQ(w.lblSpplmntl[8]->text(), QStringLiteral("Supplemental information for \r\nP40 Item"));
    EXPECT_EQ(panelTop(w), 2 * 195);
    key(Qt::Key_Up);
    EXPECT_EQ(w.CurrentPage, 1);
    EXPECT_EQ(w.EditRow, 39);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// The band refuses a click below the last item and one while the edit row is open;
// the row keeps its item, so Enter records into it.
TEST_F(SupplementPanel, TheBandRefusesClicksBelowTheListAndWhileEditing)
{
    items(2);
    frmStockList& w = ctrlF10();
    t.dialogs.answer(Answer::Ok, QStringLiteral("Must click adjacent to an existing listing"));
    clickBand(w, 5);
    EXPECT_FALSE(w.supplementalShown());
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(twipsToPixels(60), twipsToPixels(195 + 90)));
    QApplication::processEvents();
    ASSERT_TRUE(w.editRowShown());
    t.dialogs.answer(Answer::Ok, QStringLiteral("Please clear out of the Main-section editing boxes"))
        .answer(Answer::Ok, QStringLiteral("Must click adjacent to an existing listing"));
    clickBand(w, 2);
    clickBand(w, 4);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(w.supplementalShown());
    EXPECT_EQ(w.EditRecord, 1);
    w.txtDesc->setFocus();
    w.txtDesc->selectAll();
    type(QStringLiteral("CHANGED"));
    key(Qt::Key_Return);
    EXPECT_EQ(RecordOf<StockListRecord>(ReadBytes(s.paths.StckListPath), 1).Description.trimmed(),
              QStringLiteral("CHANGED"));
}

// Describe&Trucks closes an open panel as Exit does (saving it) before the Trucks form.
TEST_F(SupplementPanel, DescribeTrucksClosesThePanelFirst)
{
    items(1);
    frmStockList& w = ctrlF10();
    clickBand(w, 1);
    typeInto(w, 4, QStringLiteral("B7"));
    click(w.cmdTrucks);
    EXPECT_FALSE(w.supplementalShown());
    EXPECT_EQ(auxRecord(1).left(14), QByteArray("       B7     "));
    EXPECT_NE(loaded<frmTrucks>("frmTrucks"), nullptr);
}

// A click on the listing closes an open panel as Exit does (saving it), then opens
// the edit row of the line clicked.
TEST_F(SupplementPanel, AClickOnTheListingClosesThePanelFirst)
{
    items(2);
    frmStockList& w = ctrlF10();
    clickBand(w, 1);
    typeInto(w, 3, QStringLiteral("Z9"));
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(twipsToPixels(60), twipsToPixels(2 * 195 + 90)));
    QApplication::processEvents();
    EXPECT_FALSE(w.supplementalShown());
    EXPECT_EQ(auxRecord(1).left(7), QByteArray("Z9     "));
    ASSERT_TRUE(w.editRowShown());
    EXPECT_EQ(w.EditRecord, 2);
    EXPECT_EQ(w.txtMfgNmbr->text(), QStringLiteral("P2"));
}

} // namespace supplement_panel_test
} // namespace wf
