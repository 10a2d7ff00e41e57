// The parts-used table reaching the finished form's txtParts boxes through Load Item.

#include "printclaims_fixture.h"

#include "core/catalogue.h"
#include "files/jobrecord.h"
#include "files/partsrequest.h"
#include "files/stockfiles.h"

#include <QLineEdit>

namespace wf {
namespace partstablewindow {
namespace {

using test::Definition;
using test::PrintClaimsWindow;

// Colour of the parts boxes in the form definition below.
constexpr qint64 Surface = 14737632;

// Joins the records end to end, so the first in the list is record 1 for links that point to it.
template <typename Record>
QByteArray recordsOf(const QList<Record>& records)
{
    QByteArray bytes;
    for (const Record& r : records)
        bytes += r.toRecord();
    return bytes;
}

// Sets up one job with a part from each source: two belts from stock, named in the visit line, and
// one received order.
class PartsTableWindow : public PrintClaimsWindow {
protected:
    PartsTableWindow()
    {
        StockListRecord belt;
        belt.Oem = QStringLiteral("PN100");
        belt.Description = QStringLiteral("DRIVE BELT");
        belt.Retail = QStringLiteral("12.50");
        StockListIndexRecord entry;
        entry.Key = QStringLiteral("PN100");
        entry.Text = QStringLiteral("DRIVE BELT");
        entry.Kind = QStringLiteral("Y");
        // Points to the belt, the first and only record of the stock list.
        entry.StockRecord = 1;
        write(s.paths.StckListPath, belt.toRecord());
        write(s.paths.StckIndxPath, entry.toRecord());
        write(s.paths.IListPath, QByteArray());
        write(s.paths.IJrnlPath, QByteArray());
        PartsProcessRecord box;
        box.InvNmbr = 10001;
        box.PartNumber = QStringLiteral("WP10");
        box.Received = 46100;
        // A received day other than 0 marks the part as received, so it counts as used.
        box.Sold = 20;
        PartsRequestRecord request;
        request.InvNmbr = 10001;
        request.Description = QStringLiteral("Valve");
        // The first link leads to PrtsPrcs record 1; a 0 is an unused link.
        request.LineLinks = {1, 0, 0, 0, 0, 0, 0, 0};
        write(s.paths.PrtsPrcsPath, recordsOf(QList<PartsProcessRecord>{box}));
        write(s.paths.PrtsRqstPath, recordsOf(QList<PartsRequestRecord>{request}));

        JobRecord job;
        job.InvoiceNumber = 10001;
        job.OriginDate = 46125.375;
        job.CustomerName = QStringLiteral("JONES, AMY");
        job.History = QStringLiteral("4/13/26 9:00: OF Job created\r\n"
                                     "4/14/26 11:42: AB there Tue 4/14, 9:15 to 11:30, used 2 PN100 from stock");
        s.catalogue.OpenJobsCurrentFile(false);
        WriteJobRecord(s.catalogue, 1, job);
        s.catalogue.CloseJobsCurrentFile();
    }
};

TEST_F(PartsTableWindow, LoadItemFillsTheTableColumnByColumnAndItsTotal)
{
    // Two plain boxes and ten parts boxes: five columns of two rows.
    Definition d;
    d.plain = 2;
    d.parts = 10;
    d.box(QStringLiteral("InvNmbr"), 0).box(QStringLiteral("TtldParts"), 1);
    // Parts boxes follow the two plain ones, so their tabs start at 2.
    for (int i = 0; i < 10; ++i)
        d.box(QString(), 2 + i, Surface, 300 * i);
    frmPrintClaims& w = built(d);
    ASSERT_EQ(w.PartsRows, 2);
    w.txtInvTrgt->setFocus();
    QTest::keyClicks(w.txtInvTrgt, QStringLiteral("10001"));
    QTest::keyClick(w.txtInvTrgt, Qt::Key_Return);
    QApplication::processEvents();

    // Cells run down each column before the next begins, so box n is column n / 2, row n % 2. Box
    // 8 is the belts' amount, 2 x 12.50 = 25.00, and box 9 the valve's, 20.00.
    QStringList cells;
    for (int n = 0; n < 10; ++n)
        cells << w.txtParts[n]->text();
    EXPECT_EQ(cells, (QStringList{"2", "1", "PN100", "WP10", "Drive Belt", "Valve", "12.50", "20.00", "25.00",
                                  "20.00"}));
    // 25.00 for the belts plus 20.00 for the valve.
    EXPECT_EQ(w.txtBox[1]->text(), QStringLiteral("45.00"));
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
    EXPECT_FALSE(w.LayoutChanged);
}

} // namespace
} // namespace partstablewindow
} // namespace wf
