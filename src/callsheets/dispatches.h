#pragma once

#include <QByteArray>
#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace wf {

class DialogHost;
class ProgramClock;
class Station;
struct QuickEntryRecord;

// Service dispatches that reach the call sheets from outside: the home-warranty
// company's e-mailed dispatch, copied to the clipboard, and the claims service's
// dispatch export file.

// ---- Helpers shared by both ----------------------------------------------------------

// left, blanks and right in exactly `width` characters, both trimmed. When both do not
// fit, left is cut first (keeping one blank before right), so a reference at the right
// (a dispatch number, a deductible) survives whole; right itself is cut only when it is
// wider than the box.
QString JoinKeepingRight(const QString& left, const QString& right, int width);

// ---- The e-mailed home-warranty dispatch ---------------------------------------------

inline const QString HomeWarrantyCompany = QStringLiteral("American Home Shield");
// The template of the company: the first whose customer name begins with this.
inline const QString HomeWarrantyTemplatePrefix = QStringLiteral("AMERICAN HOME");
inline const QString NoInsertableDispatchText = QStringLiteral(
    "Not detecting an insertable dispatch in the Windows clipboard.  Please go to the applicable email, select the "
    "dispatch text (including header with client company's name), then press Alt-I again.");
inline const QString NoHomeWarrantyTemplateText = QStringLiteral(
    "Unable to find a QuickEntry for 'AMERICAN HOME SHIELD'.  Please create such an entry in your QuickEntries form "
    "[Alt-Q].");

struct HomeWarrantyItem {
    QString type;
    QString brand;
    QString symptoms;
};

// What the dispatch text gives the call sheet, each value trimmed; missing labels give
// empty values.
struct HomeWarrantyDispatch {
    QString dispatchId;
    QString homeowner;      // the reordered name, parenthesized remark and double blanks gone
    QString address;
    QString cityLine;
    QString telephone1;     // "(555) 123-4567" as "555-123-4567"
    QString telephone2;
    std::vector<HomeWarrantyItem> items;
};

// The text names the company (ignoring case).
bool IsHomeWarrantyDispatch(const QString& text);
// The first word of the value after "Service Fee :" (a missing label is told).
QString ReadHomeWarrantyFee(const QString& text, DialogHost& dialogs);
// What keeps the item part of the text from being read: no "Dispatch Date" from the
// 100th character on, no line end behind it, or an "Item " line whose colon lies on a
// later line. Empty when the layout holds.
QString HomeWarrantyLayoutProblem(const QString& text);
// Reads the homeowner block and the items; each missing label is told once as
// "Failed to locate " and the label, however often it is looked up. The layout must hold (HomeWarrantyLayoutProblem).
HomeWarrantyDispatch ReadHomeWarrantyDispatch(const QString& text, DialogHost& dialogs);
// A telephone line of the dispatch: every "(" removed and every ") " made "-".
QString HomeWarrantyTelephone(const QString& line);
// The location name: the homeowner at the left, the fee and " DEDUCTIBLE" at the right
// of 50 characters; the homeowner alone for an empty fee.
QString HomeWarrantyLocationName(const QString& homeowner, const QString& fee);

// ---- The dispatch export file ---------------------------------------------------------

constexpr int DispatchFieldCount = 33;
inline const QString DispatchFileFilter =
    QStringLiteral("Text and Data Files (*.txt; .csv)|*.txt;*.csv|Any files (*.*)|*.*");
inline const QString DispatchLocationFileName = QStringLiteral("DispatchDataFile");
inline const QString UnitDatabaseUnavailableText =
    QStringLiteral("Unable to open the UnitInfo Database.  Please correct before using this procedure.");
inline const QString DispatchedByPrefix = QStringLiteral("Dispatched by ServiceBench as # ");
inline const QString DispatchReferencePrefix = QStringLiteral("Dsptch# ");

// One line of the export: fields 1 to 33 (field(n)), the line's number in the file,
// and what is wrong with it (empty for a sound line).
struct DispatchExportLine {
    std::array<QString, DispatchFieldCount> fields;
    int lineNumber = 0;
    QString problem;
    const QString& field(int n) const { return fields[size_t(n - 1)]; }
    // A dispatch: field 1 not blank.
    bool isDispatch() const;
    QString dispatchNumber() const;
};

// Every line of the file, cut at quote, comma, quote. A line with fewer fields leaves
// the rest empty; a line without its outer quotes, with a quote inside a field, with
// more than 33 fields or with a field wider than the box it goes to is marked with its
// problem ("<file>, line <n>: ...").
std::vector<DispatchExportLine> ReadDispatchExport(const QStringList& lines, const QString& fileName);
// The same over the bytes of the file (CP1252 lines).
std::vector<DispatchExportLine> ReadDispatchExport(const QByteArray& content, const QString& fileName);

// The type word of an appliance description; empty for one not in the table.
QString ApplianceTypeAbbreviation(const QString& description);
// "8-12", "12-6", "!" or empty for the period "AM", "PM", "All Day" or anything else.
QString TimeFrameFromAmPm(const QString& period);
// The address of a street found in the street list, with its grid, upper-cased.
QString JoinUnitAddress(const QString& line1, const QString& line2, const QString& grid);
// The name the file takes after its import: in its folder, its name up to the last dot
// of the file name and "imp" (".imp" added to a name without a dot).
QString ImportedFileName(const QString& path);
// That name, or when a file of that name exists the first free one with " (2)", " (3)"
// ... before ".imp".
QString FreeImportedFileName(const QString& path);

// The coverage a dispatch is inserted under.
enum class DispatchCoverage { InWarranty, Contract, ConsumerPaid };
// By field 10, a purchase date (field 5) less than 365 days before today (or later)
// counting as in warranty.
DispatchCoverage CoverageOf(const DispatchExportLine& line, const ProgramClock& clock);

// The templates that in-warranty and contract dispatches are inserted with: those that
// Alt-4 and Alt-3 insert.
constexpr int InWarrantyTemplateNumber = 4;
constexpr int ContractTemplateNumber = 3;
// The stop when the template of that number is missing.
QString NoDispatchTemplateText(int number);
// The record number (from 1) of the first template, in file order, whose customer name
// begins with `namePrefix` (ignoring case); 0 when none.
qint64 FindDispatchTemplate(const std::vector<QuickEntryRecord>& templates, const QString& namePrefix);

// The dispatch numbers the call sheet file already holds, from the references its
// name boxes carry: "Dsptch# n" at the end of the customer name or the consumer-paid
// location line. Read in blocks of slots; damaged slots give nothing.
QSet<QString> DispatchNumbersOnFile(Station& station);
// The dispatch numbers a sheet's two names carry (at most one each).
QStringList DispatchNumbersOfNames(const QString& customerName, const QString& locationName);

// The counting pass: how many dispatches are new, which are on file already (or earlier
// in the same file), which lines are bad, and the range of the new ones' dispatch dates.
struct DispatchCount {
    int newDispatches = 0;
    QStringList alreadyOnFile;  // dispatch numbers
    QStringList problems;       // one text per bad line
    std::optional<QDate> earliest;
    std::optional<QDate> latest;
    bool needsInWarranty = false;
    bool needsContract = false;
};
DispatchCount CountDispatches(const std::vector<DispatchExportLine>& lines, const QSet<QString>& onFile,
                              const ProgramClock& clock);
// "These dispatches are already in your Callsheet file and are not inserted again: # a, # b"
QString AlreadyOnFileText(const QStringList& numbers);
// "Ready to insert n item(s), with dispatch dates ranging from a to b."
QString InsertionReadyText(const DispatchCount& count);

// The more-info text of an imported sheet: the notes in brackets (when any) and the
// dispatch date with ": call taken by ServiceBench".
QString ImportedMoreInfo(const QString& notes, const QString& dispatchDate);

} // namespace wf
