#pragma once

#include <QString>

#include <vector>

namespace wf {

class Station;

// The parts table of a finished form as it is filled: the cells of `txtParts` in
// their order (column c, row r is cell c x Rows + r), the row the next part takes
// and the part number of the last row added from a parts order, which decides
// whether a further order of the same part adds to that row. A cell the form does
// not have is never written; parts that find no row left are counted in LeftOff.
struct PartsUsedTable {
    int Rows = 0;
    bool SevenColumns = false;  // more than 40 parts boxes: the reference column is there
    std::vector<QString> Cells;
    int NextRow = 0;
    QString LastOrderedPart;
    int LastOrderedRow = -1;    // -1: the last ordered part found no row
    int LeftOff = 0;

    // The table of a form with `boxes` parts boxes in columns of `rows`.
    static PartsUsedTable ofShape(int rows, int boxes);
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString& text);
    // Takes the next row; false (and one more left off) when the table is full.
    bool takeRow(int& row);
    bool operator==(const PartsUsedTable&) const = default;
};

// One part of a technician's stock-use list: the quantity word and the part number as written.
struct StockUseEntry {
    QString Quantity;
    QString PartNumber;
    bool operator==(const StockUseEntry&) const = default;
};

// The parts a visit line lists as used from the technician's own stock. The list
// after " used " is read run by run, each run ending at its " from ..." marker: a run
// closed by " from stock" is read in groups of three words (quantity, part number,
// joiner), a run from another truck or the office is passed over, and a marker's
// words are never read as a group. Nothing without " used " from character 10.
std::vector<StockUseEntry> StockUsesOfVisitLine(const QString& line);

// The parts used from stock on every visit line of the history, one row each: the
// description from the stock-list index in proper case, the unit price the claim
// form's cost (GetLastItemCost, which may ask the user) or the catalogue's retail
// price, and the extended price. Throws FileError.
void AddStockUsedParts(Station& station, PartsUsedTable& table, const QString& history, bool narda);
// The received orders of the invoice's current requests (all of PrtsRqst) and of its
// archived ones (the newest 1,001, newest first). A pointer or record outside its file
// is passed over. Throw FileError.
void AddCurrentOrderedParts(Station& station, PartsUsedTable& table, qint32 invoice);
void AddArchivedOrderedParts(Station& station, PartsUsedTable& table, qint32 invoice);

// The sum of the extended-price column.
double PartsUsedTotal(const PartsUsedTable& table);

// The table's total against the sale's parts amount: the total and its text, the
// claim form's handling text, and on the other forms the discrepancy warning (shown
// here) and the parts amount the sale then takes.
struct PartsSettlement {
    double Total = 0;
    QString TotalText;
    QString HandlingText;
    double SaleParts = 0;
    bool Warned = false;
};
PartsSettlement SettlePartsTotal(Station& station, const PartsUsedTable& table, bool narda, double saleParts);

inline const char* const PartsDiscrepancyTitle = "WARNING  --  DISCREPANCY";
QString PartsDiscrepancyText(double journalParts);
// Told when the table holds fewer rows than the job's parts.
QString PartsLeftOffText(int leftOff);

} // namespace wf
