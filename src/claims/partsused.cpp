/*
 * Fills the parts table of a finished form from three places: the technicians' visit lines in the
 * job's history, the invoice's current parts orders and its archived ones. Each source parses or
 * scans its records and takes rows from one shared PartsUsedTable, whose next row, last ordered
 * part and left-off count carry over from call to call, so the order of the calls decides the
 * order of the rows. SettlePartsTotal then adds up the extended prices in whole cents and sets
 * them against the parts amount of the sale, warning the user when the two disagree on a form
 * other than the claim form.
 */
#include "claims/partsused.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/format.h"
#include "core/lines.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "files/partsarchive.h"
#include "files/partsrequest.h"
#include "files/stockfiles.h"
#include "inventory/restockneeds.h"
#include "inventory/stockuse.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <cmath>

namespace wf {

namespace {

// Column numbers of the table, used as c x Rows + r. With seven rows UnitPrice starts at cell 21,
// Extended at 28 and Reference at 42; column 5 is not filled by this code.
enum Column { Quantity = 0, PartNumber = 1, Description = 2, UnitPrice = 3, Extended = 4, Reference = 6 };

QString extendedText(const QString& quantity, const QString& unitPrice)
{
    return FormatNumber(ParseNumberWithCommas(quantity) * ParseNumberWithCommas(unitPrice), QStringLiteral("##0.00"));
}

qint64 cents(double amount)
{
    return std::llround(amount * 100);
}

// The words of a text, split at blanks.
QStringList wordsOf(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A box's Sold amount as money: the typed-zero marker is a price of 0.
double soldAmount(float sold)
{
    return sold == partsmoney::TypedZero ? 0.0 : double(sold);
}

// One received order of the job: added to the row of the last ordered part when it
// is the same part, else a row of its own.
void addOrder(PartsUsedTable& table, const QString& partNumber, double received, double sold, const QString& notes,
              const QString& description)
{
    // Written as a negated test so that a quantity that is not a number is turned away along with
    // zero and negative ones.
    if (!(received > 0))
        return;
    const QString part = TrimBlanks(partNumber).toUpper();
    // Only neighbouring orders merge, since just the last part is remembered: orders for A, A, B,
    // A give three rows. The memory lives in the table, so the first archived order can still join
    // the last current one.
    if (!table.LastOrderedPart.isEmpty() && EqualsNoCase(part, table.LastOrderedPart)) {
        const int row = table.LastOrderedRow;
        // The part found no row the first time, so each further order of it is counted as left off
        // too.
        if (row < 0) {
            ++table.LeftOff;
            return;
        }
        // Each received order counts as one piece, whatever its received quantity, and keeps the
        // price of the row's first order: a row of 1 at 12.50 becomes 2 with 25.00 extended.
        const double quantity = ParseNumberWithCommas(table.cell(Quantity, row)) + 1;
        table.setCell(Quantity, row, QString::number(quantity));
        table.setCell(Extended, row,
                      FormatNumber(quantity * ParseNumberWithCommas(table.cell(UnitPrice, row)), QStringLiteral("##0.00")));
        return;
    }
    table.LastOrderedPart = part;
    int row = 0;
    if (!table.takeRow(row)) {
        // The part is remembered even without a row; otherwise its next order would be handled as
        // a new part.
        table.LastOrderedRow = -1;
        return;
    }
    table.LastOrderedRow = row;
    const QString price = FormatNumber(sold, QStringLiteral("##0.00"));
    table.setCell(Quantity, row, QStringLiteral("1"));
    table.setCell(PartNumber, row, part);
    table.setCell(Description, row, TrimBlanks(description));
    table.setCell(UnitPrice, row, price);
    table.setCell(Extended, row, price);
    const QString reference = GetFirstWord(notes);
    // The first word of the notes serves as the reference only when it is numeric, so ordinary
    // remarks stay out of the column.
    if (table.SevenColumns && !reference.isEmpty() && IsNumeric(reference))
        table.setCell(Reference, row, reference);
}

} // namespace

// Negative shapes become an empty table. In such a table each takeRow fails and counts, and cell
// and setCell do nothing.
PartsUsedTable PartsUsedTable::ofShape(int rows, int boxes)
{
    PartsUsedTable table;
    table.Rows = std::max(0, rows);
    table.SevenColumns = boxes > 40;
    table.Cells.resize(size_t(std::max(0, boxes)));
    return table;
}

QString PartsUsedTable::cell(int column, int row) const
{
    // The row is tested apart from the cell number because a row past the end would land in the
    // next column: with seven rows, row 7 of column 0 is cell 7, the first cell of column 1. The
    // 64-bit product keeps large arguments from overflowing.
    const qint64 n = qint64(column) * Rows + row;
    return row >= 0 && row < Rows && n >= 0 && n < qint64(Cells.size()) ? Cells[size_t(n)] : QString();
}

void PartsUsedTable::setCell(int column, int row, const QString& text)
{
    const qint64 n = qint64(column) * Rows + row;
    if (row >= 0 && row < Rows && n >= 0 && n < qint64(Cells.size()))
        Cells[size_t(n)] = text;
}

// Rows are handed out once, from the top, and not given back. On failure the caller's row keeps
// its value.
bool PartsUsedTable::takeRow(int& row)
{
    if (NextRow >= Rows) {
        ++LeftOff;
        return false;
    }
    row = NextRow++;
    return true;
}

// For "... used 2 AB1 and 1 CD2 from stock and 1 EF3 from Bob's stock" the first run gives {2,
// AB1} and {1, CD2}. Its marker is one word long, so the reading resumes at " and 1 EF3"; that run
// closes with a two-word marker and adds nothing.
std::vector<StockUseEntry> StockUsesOfVisitLine(const QString& line)
{
    std::vector<StockUseEntry> uses;
    const qsizetype used = line.indexOf(QLatin1String(" used "), 9, Qt::CaseInsensitive);
    if (used < 0)
        return uses;
    QString rest = line.mid(used + 6);
    bool firstRun = true;
    for (;;) {
        const qsizetype from = rest.indexOf(QLatin1String(" from "), 0, Qt::CaseInsensitive);
        // A run with no closing marker names no stock: it is not read.
        if (from < 0)
            break;
        QStringList run = wordsOf(rest.left(from));
        // The marker is read only up to a comma, so "from stock, belt replaced" still yields the
        // word "stock" rather than "stock,".
        const QStringList after = wordsOf(rest.mid(from + 6).section(QLatin1Char(','), 0, 0));
        bool own = false;
        int markerWords = 0;
        if (!after.isEmpty() && EqualsNoCase(after[0], QStringLiteral("stock"))) {
            own = true;
            markerWords = 1;
        } else if (after.size() >= 2 && EqualsNoCase(after[1], QStringLiteral("stock"))) {
            markerWords = 2;
        } else {
            break;
        }
        // Every run after the first begins with the joiner that follows the marker before it.
        if (!firstRun && !run.isEmpty() && EqualsNoCase(run[0], QStringLiteral("and")))
            run.removeFirst();
        if (own) {
            // The bound i + 1 drops a quantity left without a part number at the end of a run. The
            // step of 3 passes over the joiner, so five words give the pairs at 0 and 3.
            for (qsizetype i = 0; i + 1 < run.size(); i += 3)
                uses.push_back({run[i], run[i + 1]});
        }
        firstRun = false;
        // Past the marker: the list goes on only with a further run (" and ...").
        QString next = rest.mid(from + 6);
        // Cutting at the blank and keeping it leaves the remainder starting with " and " when the
        // list goes on. A marker that ends the line leaves an empty text, which ends the loop.
        for (int w = 0; w < markerWords; ++w) {
            next = next.trimmed();
            const qsizetype blank = next.indexOf(QLatin1Char(' '));
            next = blank < 0 ? QString() : next.mid(blank);
        }
        if (!next.startsWith(QLatin1String(" and "), Qt::CaseInsensitive))
            break;
        rest = next;
    }
    return uses;
}

void AddStockUsedParts(Station& station, PartsUsedTable& table, const QString& history, bool narda)
{
    Catalogue& files = station.catalogue;
    StockListFilesOpen stockList(files);
    InventoryFilesOpen inventory(files);
    const std::shared_ptr<const ReadView> index = files.readView(stockfiles::StckIndx);
    const qint64 items = files.recordCount(stockfiles::StckList);
    int position = 1;
    while (position != 0) {
        QString line;
        // The search moves position on past the line it returns; a position of 0 or an empty line
        // ends the walk.
        FindTimeWindowLine(history, position, line, *station.env.clock);
        if (line.isEmpty())
            break;
        for (const StockUseEntry& use : StockUsesOfVisitLine(line)) {
            int row = 0;
            // Going on rather than stopping lets takeRow count each remaining part, so LeftOff is
            // complete when the user is told.
            if (!table.takeRow(row))
                continue;
            table.setCell(Quantity, row, use.Quantity);
            table.setCell(PartNumber, row, use.PartNumber);
            const StockRange range = FindStockListIndexRange(*index, ExactPartKey(use.PartNumber));
            StockListIndexRecord entry;
            if (range.count > 0) {
                entry = StockListIndexEntryOf(*index, range.first);
                table.setCell(Description, row, ProperCase(TrimBlanks(entry.Text)));
            }
            QString price;
            // The claim form takes the item's cost. When the user was asked for it, a numeric
            // answer is formatted like the rest and other text goes into the price cell as typed.
            if (narda) {
                const LastItemCost cost = GetLastItemCost(station, use.PartNumber);
                if (!cost.asked)
                    price = FormatNumber(cost.cost, QStringLiteral("##,##0.00"));
                else if (IsNumeric(cost.answer))
                    price = FormatNumber(ParseNumberWithCommas(cost.answer), QStringLiteral("##,##0.00"));
                else
                    price = cost.answer;
            } else if (range.count > 0 && entry.StockRecord >= 1 && entry.StockRecord <= items) {
                price = FormatNumber(ParseNumberWithCommas(ReadStockListRecord(files, entry.StockRecord).Retail),
                                     QStringLiteral("##,##0.00"));
            }
            table.setCell(UnitPrice, row, price);
            table.setCell(Extended, row, extendedText(use.Quantity, price));
        }
    }
}

void AddCurrentOrderedParts(Station& station, PartsUsedTable& table, qint32 invoice)
{
    if (invoice <= 0)
        return;
    Catalogue& files = station.catalogue;
    PartsCatalogOpen open(files);
    const qint64 boxes = files.recordCount(partsrequest::PrtsPrcs);
    for (BlockScan scan(files, partsrequest::PrtsRqst); scan.next();) {
        const QByteArrayView bytes = scan.record();
        // The length is tested before the invoice number is read from the raw bytes, and only a
        // matching request is decoded in full, which keeps the scan of the whole file cheap.
        if (bytes.size() < PartsRequestRecord::Length || PartsRequestNumbersOf(bytes).invoice != invoice)
            continue;
        const PartsRequestRecord request = PartsRequestRecord::fromRecord(scan.recordBytes());
        for (const qint32 link : request.LineLinks) {
            if (link <= 0 || link > boxes)
                continue;
            const PartsProcessRecord box =
                PartsProcessRecord::fromRecord(files.getRecord(partsrequest::PrtsPrcs, link));
            addOrder(table, box.PartNumber, box.Received, soldAmount(box.Sold), box.Notes, request.Description);
        }
    }
}

void AddArchivedOrderedParts(Station& station, PartsUsedTable& table, qint32 invoice)
{
    if (invoice <= 0)
        return;
    Catalogue& files = station.catalogue;
    PartsAuxiliaryOpen open(files);
    const qint64 newest = ArchivedPartsRequestCount(files);
    const qint64 boxes = ArchivedPartsProcessCount(files);
    // With 5,000 archived requests this reads 5,000 down to 4,000. With 300 it stops at 1, and an
    // empty archive gives no pass at all.
    for (qint64 k = newest; k >= std::max<qint64>(1, newest - 1000); --k) {
        const ArchivedPartsRead<PartsRequestArchiveEntry> request = ReadArchivedPartsRequest(station, k);
        if (!request.ok() || request.entry.InvNmbr != invoice)
            continue;
        for (const qint32 link : request.entry.ArchivedBoxes) {
            if (link <= 0 || link > boxes)
                continue;
            const ArchivedPartsRead<PartsProcessArchiveEntry> box = ReadArchivedPartsProcess(station, link);
            if (!box.ok())
                continue;
            addOrder(table, box.entry.PartNumber, box.entry.Received, soldAmount(box.entry.Sold), box.entry.Notes,
                     request.entry.Description);
        }
    }
}

// Each cell is rounded to cents before it is added, so the result equals what a reader gets by
// adding the printed column.
double PartsUsedTotal(const PartsUsedTable& table)
{
    qint64 sum = 0;
    for (int r = 0; r < table.Rows; ++r)
        sum += cents(ParseNumberWithCommas(table.cell(Extended, r)));
    return double(sum) / 100;
}

QString PartsDiscrepancyText(double journalParts)
{
    return QStringLiteral(
               "There is already a SalesJournal entry for this item, but its PartsTotal does not equal the total "
               "that's derived based on a search for parts used on the job (and values assigned based thereon).   "
               "Please correct the list of items used (and/or assigned values therefor) to assure that it corresponds "
               "with the already-recorded PartsTotal of $") +
           FormatNumber(journalParts, QStringLiteral("#,##0.00")) + QStringLiteral(".");
}

QString PartsLeftOffText(int leftOff)
{
    return QStringLiteral("The parts table of this form has no room for ") + QString::number(leftOff) +
           (leftOff == 1 ? QStringLiteral(" more part; it was") : QStringLiteral(" more parts; they were")) +
           QStringLiteral(" left off the table.  Please add them by hand where the form allows.");
}

// On the claim form the sale amount stands and the difference becomes handling: 150.00 sold
// against 120.50 in the table gives 29.50. On other forms a sale amount of 0 means there is
// nothing to compare, and the table's total is taken.
PartsSettlement SettlePartsTotal(Station& station, const PartsUsedTable& table, bool narda, double saleParts)
{
    PartsSettlement s;
    s.Total = PartsUsedTotal(table);
    s.TotalText = FormatNumber(s.Total, QStringLiteral("##,##0.00"));
    s.SaleParts = saleParts;
    if (narda) {
        // The difference may be negative when the table costs more than the sale; it is formatted
        // as it comes.
        s.HandlingText = FormatNumber(saleParts - s.Total, QStringLiteral("##,##0.00"));
    } else if (saleParts != 0 && cents(s.Total) != cents(saleParts)) {
        station.env.dialogs->tell(PartsDiscrepancyText(saleParts), Icon::Critical,
                                  QString::fromLatin1(PartsDiscrepancyTitle));
        s.Warned = true;
        // After the warning the disputed amount is withdrawn, so the form does not carry a parts
        // figure that contradicts its own table.
        s.SaleParts = 0;
    } else {
        // The amount is read back from the formatted text so that the number and the text shown
        // cannot differ by a fraction of a cent.
        s.SaleParts = s.Total != 0 ? ParseNumberWithCommas(s.TotalText) : 0;
    }
    return s;
}

} // namespace wf
