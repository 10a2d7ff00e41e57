#pragma once

#include "files/fundsjournal.h"
#include "journals/fundsview.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace wf {

class Catalogue;

// The funds window's search: the receipts, refunds and moved applications of the
// whole FndsJrnl, newest first, that a typed target matches, a page of 38 at a time.

constexpr qint64 FundsSearchProgressEvery = 1111;

// A target, taken once from the typed text. A record matches when the target is a
// number equal to its invoice, when the target is its check number written as a
// whole number, or when the target is the beginning of its name (letter case ignored
// in both texts; an empty target begins every name).
class FundsSearchTarget {
public:
    explicit FundsSearchTarget(const QString& text);
    bool matches(QByteArrayView record) const;

private:
    std::optional<qint32> invoice_;
    std::optional<qint32> check_;
    // For each position of the target, the stored bytes that read as its character;
    // a target longer than the name matches no name.
    std::vector<std::array<bool, 256>> name_;
    bool nameTooLong_ = false;
};

// The kinds a search finds under the window's kind choice ("All", "Checks",
// "Bankcard", "Cash", "Other"): receipts, refunds and moves, whatever their DateOut.
FundsViewFilter FundsSearchFilter(const QString& kindFilter);

// How a scan ended.
struct FundsSearchOutcome {
    int matches = 0;
    bool stopped = false;     // the user asked for the stop at a progress step
    qint64 last = 0;          // the record read last (the 38th match when the page filled)
    double lastDateIn = 0;    // its DateIn
    bool anyRead = false;
};

// Scans the open FndsJrnl from record `start` (at most the journal's last) down to 1.
// Before each record whose number is a multiple of 1111, `progress` is told the
// records searched so far and the DateIn of the record read last (none before the
// first), and answers whether the user has asked for the stop; the scan stops after
// the next record once it has. Each match goes to `found` as it is read; the scan
// ends at the 38th. Throws FileError.
using FundsSearchProgress = std::function<bool(qint64 searched, std::optional<double> lastDateIn)>;
using FundsSearchFound = std::function<void(qint64 record, const FundsJournalEntry& entry)>;
FundsSearchOutcome SearchFundsRecords(const Catalogue& files, const FundsViewFilter& filter,
                                      const FundsSearchTarget& target, qint64 start,
                                      const FundsSearchProgress& progress, const FundsSearchFound& found);

// The instruction label's texts of the search.
QString FundsSearchProgressText(qint64 searched, std::optional<double> lastDateIn);
// The outcome's text, and the record the next Enter starts from (0: the last record).
struct FundsSearchEnd {
    QString instruction;
    qint64 nextStart = 0;
};
FundsSearchEnd FundsSearchEndText(const FundsSearchOutcome& outcome, qint64 start);

} // namespace wf
