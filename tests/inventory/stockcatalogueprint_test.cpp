#include "inventory/stockcatalogueprint.h"

#include "core/catalogue.h"
#include "core/printerror.h"
#include "core/text.h"
#include "inventory_fixture.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QMap>

namespace wf {
namespace stock_catalogue_print_test {

using namespace test;

QString pad(const char* text, int width)
{
    return QString::fromLatin1(text).leftJustified(width, QLatin1Char(' '));
}

// The three items of the files' fixture: a 16-character Oem of type RF with its
// supplement, a quoted description of type rf without the "O" mark (its StckAux
// record holds old text all the same), a price that is no number and a blank Dscnt,
// and an item of type WA with a price of seven digits and a supplement past the end
// of StckAux.
StockListRecord firstItem()
{
    StockListRecord r = StockItem("WP3363394ABCDEFG", "Drain pump", "R12", "J123");
    r.Tp = QStringLiteral("RF");
    r.Retail = QStringLiteral("12.5");
    r.Dscnt = QStringLiteral("125");
    r.OtherMark = QStringLiteral("O");
    r.TruckType1Min = QStringLiteral("1");
    return r;
}

StockListRecord secondItem()
{
    StockListRecord r = StockItem("WP22", "Filter 24\" wide");
    r.Tp = QStringLiteral("rf");
    r.Retail = QStringLiteral("call");
    r.Dscnt = QString();
    return r;
}

StockListRecord thirdItem()
{
    StockListRecord r = StockItem("GE7", "Belt");
    r.Mk = QStringLiteral("GE");
    r.Retail = QStringLiteral("1234567");
    r.Dscnt = QStringLiteral("9.9");
    r.Trk = QStringLiteral("1");
    r.Sto = QStringLiteral("SU");
    r.OtherMark = QStringLiteral("O");
    return r;
}

StockAuxRecord firstSupplement()
{
    StockAuxRecord a;
    a.BinOffice = QStringLiteral("A-1");
    a.BinTruck = QStringLiteral("T2");
    a.BestVendor = QStringLiteral("Acme");
    a.IdealCost = Currency::fromDouble(10.5);
    a.MaximumCost = Currency::fromDouble(12);
    a.OtherPartNumbers[0] = QStringLiteral("X1");
    a.Notes = QStringLiteral("Keep dry");
    return a;
}

StockAuxRecord oldSupplement()
{
    StockAuxRecord a;
    a.BinOffice = QStringLiteral("OLD");
    a.BestVendor = QStringLiteral("Gone Inc");
    a.Notes = QStringLiteral("left from an earlier item");
    return a;
}

class StockExports : public InventoryTest {
protected:
    StockExports()
    {
        WriteFile(s.paths.StckListPath, QList<StockListRecord>{firstItem(), secondItem(), thirdItem()});
        WriteFile(s.paths.StckAuxPath, QList<StockAuxRecord>{firstSupplement(), oldSupplement()});
        target = QDir(t.localDataFolder()).filePath(QStringLiteral("out.doc"));
    }
    // Writes one of the files as the window does, after its file box opened it.
    bool write(bool full, qint64 count = 3)
    {
        s.catalogue.openInPlace(StockExportFileNumber, target, Access::TextWrite);
        return full ? WriteStockFullFile(s, count, StockExportFileNumber, target)
                    : WriteStockTextFile(s, count, StockExportFileNumber, target);
    }
    QString target;
};

// The column text file as counted out by hand: the title, no stars between RF and rf,
// 84 stars before WA; the first 10 characters of the Oem; 12.5 with its point in
// column 68 and 125 ending in column 67; a price too long for its column one blank on.
TEST_F(StockExports, TheTextFileHoldsEachItemAtItsColumns)
{
    ASSERT_TRUE(write(false));
    const QByteArray expected =
        "CATALOG OF STOCKING PARTS, AS OF 4/15/26\r\n"
        // Oem 1-10, Ind 11-20, Othr 22-27, Mk 29-30, Tp 32-33, Description 35-62,
        // Retail 66-69, Dscnt 72-74, Trk 80-81, Sto 83-84.
        "WP3363394A" "R12       " " J123  " " WP" " RF" " Drain pump                  "
        "   12.5" "  125" "     2 " " 4 \r\n"
        // Retail 64-67, nothing for Dscnt.
        "WP22      " "          " "       " " WP" " rf" " Filter 24\" wide             "
        " call" "            2 " " 4 \r\n" +
        QByteArray(84, '*') + "\r\n"
        // Retail would start in 61, inside the description: 64-70; Dscnt 74-76.
        "GE7       " "          " "       " " GE" " WA" " Belt                        "
        " 1234567" "   9.9" "   1 " " SU\r\n";
    EXPECT_EQ(ReadBytes(target), expected);
}

// The prices of a text-file line: a point in column 68 (Retail) or 75 (Dscnt), a
// price without one ending a column before, blanks around a typed price ignored.
TEST(StockTextFileLine, PricesStandOnTheirDecimalColumns)
{
    struct Case {
        const char* price;
        int column;  // 1-based: where the point, or else the last digit, stands
    };
    for (const Case c : {Case{"12.5", 68}, Case{"125", 67}, Case{" 3.25 ", 68}, Case{".5", 68}, Case{"1234.5", 68}}) {
        for (const bool discount : {false, true}) {
            SCOPED_TRACE(std::string(c.price) + (discount ? " Dscnt" : " Retail"));
            StockListRecord item = StockItem("P1", "Item");
            item.Retail = discount ? QString() : QString::fromLatin1(c.price);
            item.Dscnt = discount ? QString::fromLatin1(c.price) : QString();
            const QString line = StockTextFileLine(item);
            const QString price = TrimBlanks(QString::fromLatin1(c.price));
            const int start = int(line.indexOf(price, 62)) + 1;
            const int point = int(price.indexOf(QLatin1Char('.')));
            EXPECT_EQ(point >= 0 ? start + point : start + int(price.size()) - 1, c.column + (discount ? 7 : 0));
            EXPECT_EQ(line.mid(79), QStringLiteral("2  4"));
        }
    }
}

// The comma-delimited file: 24 quoted fields an item, the whole Oem, blanks kept, the
// prices in currency, a quote doubled, eleven empty fields without the "O" mark, and
// a blank supplement past the end of StckAux.
TEST_F(StockExports, TheFullFileHoldsTwentyFourQuotedFieldsAnItem)
{
    ASSERT_TRUE(write(true));
    const QString blankNumbers = QStringLiteral(",\"%1\"").arg(pad("", 16)).repeated(4);
    const QString expected =
        QStringLiteral("\"WP3363394ABCDEFG\",\"R12       \",\"J123  \",\"WP\",\"RF\",\"%1\",\"$12.50\",\"$125.00\","
                       "\"2 \",\"4 \",\"1 \",\"  \",\"  \",\"A-1    \",\"T2     \",\"Acme        \",\"$10.50\",\"$12.00\","
                       "\"%2\"%3,\"%4\"\r\n")
            .arg(pad("Drain pump", 28), pad("X1", 16), blankNumbers, pad("Keep dry", 390)) +
        QStringLiteral("\"WP22            \",\"          \",\"      \",\"WP\",\"rf\",\"Filter 24\"\" wide             \","
                       "\"call   \",\"       \",\"2 \",\"4 \",\"  \",\"  \",\"  \"%1\r\n")
            .arg(QStringLiteral(",\"\"").repeated(11)) +
        QStringLiteral("\"GE7             \",\"          \",\"      \",\"GE\",\"WA\",\"%1\",\"$1,234,567.00\","
                       "\"$9.90\",\"1 \",\"SU\",\"  \",\"  \",\"  \",\"%2\",\"%2\",\"%3\",\"$0.00\",\"$0.00\"%4%5,\"%6\"\r\n")
            .arg(pad("Belt", 28), pad("", 7), pad("", 12), QStringLiteral(",\"%1\"").arg(pad("", 16)), blankNumbers,
                 pad("", 390));
    EXPECT_EQ(ReadBytes(target), expected.toLatin1());
}

// One type only: no separator in either file; the count given stops the walk, and a
// count past the file's end reads no blank items.
TEST_F(StockExports, OneTypeOnlyHasNoSeparatorAndTheCountBoundsTheWalk)
{
    for (qint64 count : {2, 9}) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(write(false, count));
        const QStringList lines = QString::fromLatin1(ReadBytes(target)).split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.size(), count == 2 ? 4 : 6);  // the title, the items, the star line, the end
        EXPECT_EQ(lines.filter(QStringLiteral("*")).size(), count == 2 ? 0 : 1);
        ASSERT_TRUE(write(true, count));
        EXPECT_EQ(QString::fromLatin1(ReadBytes(target)).count(QStringLiteral("\r\n")), count == 2 ? 2 : 3);
    }
}

// A file that cannot be written (a full disk) is told with the name chosen, and the
// output's number is free again.
TEST_F(StockExports, AFailedWriteIsToldWithTheFileName)
{
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full);
        target = QStringLiteral("/dev/full");
        t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to write '/dev/full'"));
        EXPECT_FALSE(write(full));
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_FALSE(s.catalogue.isOpen(StockExportFileNumber));
    }
}

// ---- The printed list ----

class StockPrintout : public InventoryTest {
protected:
    // 90 items: 40 of type RF, 5 of type rf, 45 of type WA; item n has part number Pn.
    StockPrintout()
    {
        QList<StockListRecord> list;
        for (int n = 1; n <= 90; ++n) {
            StockListRecord r = StockItem(qPrintable(QStringLiteral("P%1").arg(n)), "Door gasket");
            r.Tp = QLatin1String(n <= 40 ? "RF" : n <= 45 ? "rf" : "WA");
            r.Retail = n == 1 ? QStringLiteral("1234.50") : QStringLiteral("9.5");
            r.Sto = QStringLiteral("12");
            list << r;
        }
        WriteFile(s.paths.StckListPath, list);
        PrintStockCatalogue(s, canvas, 90);
    }
    double rightEdge(const DrawnItem& item) const
    {
        RecordingCanvas measure;
        measure.setFont(item.font);
        return item.x + measure.textWidth(item.text);
    }
    RecordingCanvas canvas;
};

TEST_F(StockPrintout, TheTitleIsCentredAndTheRuleCrossesThePageOnce)
{
    const RecordedDocument& doc = canvas.document();
    const DrawnItem* title = doc.findText(QStringLiteral("Catalog of Stocking Parts as of 04/15/26"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->page, 1);
    EXPECT_EQ(title->font, (CanvasFont{QStringLiteral("Courier New"), 12, true}));
    EXPECT_NEAR(title->x + (rightEdge(*title) - title->x) / 2, canvas.pageWidth() / 2, 1);
    int lines = 0;
    for (const DrawnItem& item : doc.items)
        if (item.kind == DrawnItem::Line) {
            ++lines;
            EXPECT_EQ(item.page, 1);
            EXPECT_DOUBLE_EQ(item.x, 0);
            EXPECT_DOUBLE_EQ(item.x2, canvas.pageWidth());
            EXPECT_GT(item.y, title->y);
        }
    EXPECT_EQ(lines, 1);
}

// Every row on its own line at the given positions, right-aligned prices and
// quantities, one separator between rf and WA only, and the rows run over to a second
// page within the printable height.
TEST_F(StockPrintout, RowsStandAtTheirPositionsWithOneSeparatorOverTwoPages)
{
    const RecordedDocument& doc = canvas.document();
    QList<DrawnItem> stars;
    QMap<int, DrawnItem> oem, retail, sto, tp;
    for (const DrawnItem& item : doc.texts()) {
        EXPECT_LE(item.y + RecordingCanvas().textHeight(), canvas.pageHeight()) << item.text.toStdString();
        if (item.text.startsWith(QLatin1Char('*')))
            stars << item;
        else if (item.text.startsWith(QLatin1Char('P')) && item.x == 0)
            oem[item.text.mid(1).toInt()] = item;
        else if (item.text == QLatin1String("12"))
            sto[int(sto.size()) + 1] = item;
        else if (item.text == QLatin1String("9.5") || item.text == QLatin1String("1234.50"))
            retail[int(retail.size()) + 1] = item;
        else if (item.text.compare(QLatin1String("rf"), Qt::CaseInsensitive) == 0 || item.text == QLatin1String("WA"))
            tp[int(tp.size()) + 1] = item;
    }
    ASSERT_EQ(oem.size(), 90);
    ASSERT_EQ(retail.size(), 90);
    ASSERT_EQ(sto.size(), 90);
    ASSERT_EQ(stars.size(), 1);
    EXPECT_EQ(doc.pageCount(), 2);
    for (int n = 1; n <= 90; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(oem[n].font, (CanvasFont{QStringLiteral("Courier New"), 10, false}));
        EXPECT_NEAR(rightEdge(retail[n]), 9000, 0.5);
        EXPECT_NEAR(rightEdge(sto[n]), 11000, 0.5);
        EXPECT_DOUBLE_EQ(tp[n].x, 3900);
        EXPECT_DOUBLE_EQ(retail[n].y, oem[n].y);
        if (n > 1 && oem[n].page == oem[n - 1].page)
            EXPECT_GT(oem[n].y, oem[n - 1].y);
    }
    // The separator stands between items 45 and 46, and the second page starts at its top.
    EXPECT_EQ(stars[0].page, oem[45].page);
    EXPECT_GT(stars[0].y, oem[45].y);
    EXPECT_TRUE(oem[46].page > stars[0].page || oem[46].y > stars[0].y);
    EXPECT_EQ(oem[90].page, 2);
    int firstOnTwo = 90;
    while (firstOnTwo > 1 && oem[firstOnTwo - 1].page == 2)
        --firstOnTwo;
    EXPECT_DOUBLE_EQ(oem[firstOnTwo].y, 0);
}

// Each step of the page's setup stands on its own: a font the printer refuses is told
// with the graphic-print message where it is asked for, and the list still prints.
TEST_F(InventoryTest, APrinterRefusingTheSetupsFontIsToldAndTheListStillPrints)
{
    struct Case {
        const char* refused;
        int told;
    };
    WriteFile(s.paths.StckListPath, QList<StockListRecord>{StockItem("P1", "Door gasket"), StockItem("P2", "Belt")});
    for (const Case c : {Case{"Courier New", 1}, Case{"", 0}}) {
        SCOPED_TRACE(c.refused);
        RecordingCanvas canvas;
        if (*c.refused)
            canvas.refusedFonts = {QString::fromLatin1(c.refused)};
        for (int i = 0; i < c.told; ++i)
            t.dialogs.answer(Answer::Ok, GraphicPrintErrorText());
        PrintStockCatalogue(s, canvas, 2);
        EXPECT_EQ(t.dialogs.pending(), 0);
        const DrawnItem* title = canvas.document().findText(QStringLiteral("Catalog of Stocking Parts as of 04/15/26"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->font.name, QLatin1String(*c.refused ? "Arial" : "Courier New"));
        EXPECT_EQ(title->font.size, 12) << "the size is set all the same";
        EXPECT_TRUE(title->font.bold);
        const DrawnItem* row = canvas.document().findText(QStringLiteral("P2"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->font.size, 10);
        EXPECT_FALSE(row->font.bold);
    }
}

// The separator grows from 40 stars until it passes 10950 twips, and stops at 140 in a
// font too wide or too narrow to reach that.
TEST(StockListSeparator, GrowsUntilWiderThanTheRowsAndStopsAt140)
{
    struct Case {
        double size;
        bool bounded;
    };
    for (const Case c : {Case{10, false}, Case{36, false}, Case{2, true}}) {
        SCOPED_TRACE(c.size);
        RecordingCanvas canvas;
        canvas.setFont(CanvasFont{QStringLiteral("Courier New"), c.size, false});
        const QString stars = StockListSeparator(canvas);
        EXPECT_EQ(stars.count(QLatin1Char('*')), stars.size());
        if (c.bounded) {
            EXPECT_EQ(stars.size(), 140);
            EXPECT_LE(canvas.textWidth(stars), 10950);
        } else if (canvas.textWidth(QString(40, QLatin1Char('*'))) > 10950) {
            EXPECT_EQ(stars.size(), 40);
        } else {
            EXPECT_GT(canvas.textWidth(stars), 10950);
            EXPECT_LE(canvas.textWidth(stars.left(stars.size() - 1)), 10950);
        }
    }
}

} // namespace stock_catalogue_print_test
} // namespace wf
