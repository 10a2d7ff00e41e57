#pragma once

#include "core/blockscan.h"
#include "files/salesjournal.h"

#include <QByteArray>
#include <QDate>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace wf {

class Catalogue;
class ProgramClock;
class Station;
struct NetSettings;

// What the journal of sales window reads of SlsJrnl: its pages of fifty entries, the
// page line of an entry, the jump to where a date begins and the four searches that
// read the journal from the newest entry back.

constexpr int SalesPageEntries = 50;

// Page n holds records 50 (n - 1) + 1 to 50 n (to the count on the last page).
struct SalesPageRange {
    qint64 first = 1;
    qint64 last = 0;  // below first on an empty page
};
SalesPageRange SalesPageRecords(qint32 page, qint64 count);
// The page holding a record number (1 for anything up to 50).
qint32 SalesPageOf(qint64 recordNumber);

// The journal's size when the window counts it: whole records, and the bytes of a
// torn last record after them. Throws FileError.
struct SalesJournalSize {
    qint64 count = 0;
    qint64 fragmentBytes = 0;
};
SalesJournalSize MeasureSalesJournal(Station& station);

// One entry as a line of the window, by character column: the record number, date and
// technician from column 1, the name from 24, the invoice from 41, the amounts ending
// in columns 57, 67, 78, 87, the tax in 96 and the total in 106, the pay code after
// the total. `tax` is the tax column's amount.
QList<std::pair<int, QString>> SalesLineColumns(qint64 recordNumber, const SalesJournalEntry& entry, double tax);
// The page line's tax: what the total holds beyond its four amounts, worked in 4-byte
// floats; 0 for discounts and funds write-offs.
float ImpliedSalesTax(const SalesJournalEntry& entry);
// A search result's tax: the network's rates on the four amounts.
double NormalSalesTax(const SalesJournalEntry& entry, const NetSettings& net);

// The record number where a date begins, by halving the journal between its first
// and its last record (the journal is taken to be in date order): the first record
// dated on or after the day among records 2 to count, 2 for a journal of fewer than
// three records. A stored date that is no day counts as before it. Throws FileError.
qint64 FindFirstEntryOnDate(const Catalogue& files, qint64 count, const QDate& day, const ProgramClock& clock);

// ---- Searches ----------------------------------------------------------------------

enum class SalesSearchKind { Name, Invoice, Total, PayCode };

// Whether a target typed for the kind may start a search: a name of more than 2
// characters, an invoice number of 5 or 6 characters, a number for a total, a pay
// code above 0 and below 7.
bool IsUsableSalesTarget(SalesSearchKind kind, const QString& text);

// A search's target, taken once from the typed text (and the margin of a total).
class SalesSearchTarget {
public:
    SalesSearchTarget(SalesSearchKind kind, const QString& text, float margin = 0);
    SalesSearchKind kind() const { return kind_; }
    // Whether a whole stored record matches: a name position by position ("*" any one
    // character, letter case ignored, positions past the tenth only by "*"), the
    // invoice number, a total within the margin, or the pay code.
    bool matches(QByteArrayView record) const;

private:
    SalesSearchKind kind_;
    // A name: the positions that are not "*", each with the bytes that match there;
    // a position past the name's tenth character matches nothing.
    std::vector<std::pair<int, std::array<bool, 256>>> namePositions_;
    bool nameMatchesNothing_ = false;
    qint32 invoice_ = 0;
    float total_ = 0;
    float margin_ = 0;
    double payCode_ = 0;
};

// A search from the newest record of the count back to record 1, stepping to the
// points where the window has something to do:
//
//     for (SalesJournalSearch search(files, target, count);;) {
//         const auto step = search.next();
//         if (step == SalesJournalSearch::Done) break;
//         ...  // Found: print entry(); Progress: show lastDate(); Events: let events run
//     }
//
// Progress comes before each record number that is a multiple of 500 is read, Events
// once `eventsEveryMs` have passed since the last (checked every few records), Found
// after each match. The file must stay open (SlsJrnl, records) for the walk. Throws
// FileError.
class SalesJournalSearch {
public:
    enum Step { Found, Progress, Events, Done };

    SalesJournalSearch(const Catalogue& files, const SalesSearchTarget& target, qint64 count, int eventsEveryMs = 50);

    Step next();
    // Found: the match's record number; Progress: the record about to be read.
    qint64 recordNumber() const { return current_; }
    SalesJournalEntry entry() const;
    // At a Progress step: the date of the entry read last, as mm/dd/yy (empty before
    // the first).
    QString lastDate() const;

private:
    SalesSearchTarget target_;
    std::optional<NewestFirstScan> scan_;
    qint64 next_;
    qint64 current_ = 0;
    qint64 nextProgress_;  // the next multiple of 500 to show progress before
    int eventsEveryMs_;
    int sinceLook_ = 0;
    qint64 eventsAt_ = -1;  // the record the last Events came before
    QElapsedTimer sinceEvents_;
    QByteArray found_;
    std::array<char, SalesJournalEntry::DateWidth> lastDate_{};
    bool anyRead_ = false;
    bool dateKept_ = false;
};

// ---- Correcting an entry in place ----------------------------------------------------

// An entry as the edit row read it: its record number, its 44 bytes (empty when the
// journal ends before it) and the entry they hold.
struct SalesEntryAsRead {
    qint64 recordNumber = 0;
    QByteArray record;
    SalesJournalEntry entry;
};
// Reads record `recordNumber` of SlsJrnl for the edit row. Throws FileError.
SalesEntryAsRead ReadSalesEntryForCorrection(Station& station, qint64 recordNumber);

// The texts of the edit row's boxes, in the row's order.
struct SalesEntryTexts {
    QString date, technician, name, invoice, merchandise, parts, serviceCall, labour, tax, total, payCode;
};

// The row filled from a stored entry: the date as mm/dd/yy, the technician as stored,
// the name trimmed, the invoice as "00000", each amount and the total to the nearest
// cent (a stored 19.99 is a Single just below it) and the tax the total holds beyond
// its four amounts worked in currency, all as plain numbers, the pay code's digits.
SalesEntryTexts SalesEntryBoxTexts(const SalesJournalEntry& entry);

// The tax and total the row shows after an amount changed. With divergent tax rates
// allowed, the tax stays as typed and the total is the tax and the four amounts as
// they add up; otherwise the tax is the network's rates on the goods and on the service
// call and labour, and the total the four amounts and that tax, each cut down to the
// cent. A box whose text begins with no number counts as 0.
struct SalesTaxAndTotal {
    QString tax, total;
};
SalesTaxAndTotal RecomputeSalesTaxAndTotal(const SalesEntryTexts& texts, const NetSettings& net);

// The entry the boxes make, or the message that refuses them: a date that is no day,
// a pay code other than 1 to 6, an invoice number or an amount that is no number or
// too large for the journal to keep.
struct SalesEntryFromBoxes {
    std::optional<SalesJournalEntry> entry;
    QString refusal;
};
SalesEntryFromBoxes BuildCorrectedSalesEntry(const SalesEntryTexts& texts, const ProgramClock& clock);

inline const QString SalesInvalidDateText = QStringLiteral(
    "Sorry, your edits cannot be accepted with an invalid date.  Please correct then try again.");
inline const QString SalesEntryChangedMeanwhileText = QStringLiteral(
    "Sorry, this entry was changed at another station after you opened it, so your edits were not saved.  It is "
    "shown again as it now stands; please make your correction again.");

// Writes the corrected entry over its record under SlsJrnl's exclusive write section,
// only when the record is still as it was read; ChangedMeanwhile (nothing written)
// when another station changed it since, or the journal no longer reaches it. Throws
// FileError.
enum class SalesCorrection { Written, ChangedMeanwhile };
SalesCorrection SaveSalesJournalCorrection(Station& station, const SalesEntryAsRead& asRead,
                                           const SalesJournalEntry& corrected);

} // namespace wf
