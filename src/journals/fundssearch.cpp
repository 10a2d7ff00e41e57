/*
 * Finds journal records that fit a typed text, one page at a time, and words the result for the
 * window. The text is turned once into a target that can be tested on raw record bytes; the scan
 * then walks from a start record towards record 1, puts each record through the view filter and
 * the target, and decodes only matches. Its outcome, together with the same start, yields the
 * closing message and the record to go on from.
 */
#include "journals/fundssearch.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/format.h"
#include "core/numbers.h"
#include "platform/cp1252.h"

#include <QtEndian>

#include <cmath>
#include <limits>

namespace wf {

namespace {

constexpr int NameAt = 12;
constexpr int CheckNumberAt = 28;

} // namespace

FundsSearchTarget::FundsSearchTarget(const QString& text)
{
    // Rule 1: any text that reads as a number ("012345", "$12,345") whose value is a
    // whole number an invoice can hold.
    if (const std::optional<double> value = ConvertToNumber(text);
        value && std::floor(*value) == *value && std::fabs(*value) <= double(std::numeric_limits<qint32>::max()))
        invoice_ = qint32(*value);
    // Rule 2: the check number as it is written, so "012345" is no check number.
    bool whole = false;
    const qint64 check = text.toLongLong(&whole);
    if (whole && check >= std::numeric_limits<qint32>::min() && check <= std::numeric_limits<qint32>::max() &&
        QString::number(check) == text)
        check_ = qint32(check);
    // Rule 3: the name's first characters.
    const std::array<QChar, 256>& upper = cp1252UpperTable();
    const QString name = text.toUpper();
    // Measured after toUpper, which can lengthen a text: "ß" becomes "SS" and takes two positions.
    nameTooLong_ = name.size() > FundsJournalEntry::NameWidth;
    for (qsizetype k = 0; k < name.size() && !nameTooLong_; ++k) {
        // Marks the bytes whose upper case equals this character; one that no byte stands for
        // leaves the row all false, so no name matches.
        std::array<bool, 256> accepted{};
        for (int b = 0; b < 256; ++b)
            accepted[b] = upper[b] == name.at(k);
        name_.push_back(accepted);
    }
}

bool FundsSearchTarget::matches(QByteArrayView record) const
{
    if (invoice_ && FundsJournalEntry::invoiceOf(record) == *invoice_)
        return true;
    if (check_ && qFromLittleEndian<qint32>(record.data() + CheckNumberAt) == *check_)
        return true;
    // A target that is too long has an empty name_, and without this test the loop below would
    // accept every record.
    if (nameTooLong_)
        return false;
    // The cast keeps bytes above 127 from becoming negative indexes.
    for (size_t k = 0; k < name_.size(); ++k)
        if (!name_[k][uchar(record[NameAt + qsizetype(k)])])
            return false;
    return true;
}

FundsViewFilter FundsSearchFilter(const QString& kindFilter)
{
    return FundsViewFilter{kindFilter, QStringLiteral("ReceiptsAndOther"), QStringLiteral("All")};
}

FundsSearchOutcome SearchFundsRecords(const Catalogue& files, const FundsViewFilter& filter,
                                      const FundsSearchTarget& target, qint64 start,
                                      const FundsSearchProgress& progress, const FundsSearchFound& found)
{
    FundsSearchOutcome outcome;
    // A start below 1 reads nothing, so the 0 that FundsSearchEndText can return has to be turned
    // into the last record by the caller.
    const qint64 newest = std::min(start, files.recordCount(fundsjournal::FndsJrnl));
    if (newest < 1)
        return outcome;
    // Every searched show passes whatever its date or place: the partition plays no part.
    const FundsViewTest view(filter, 1);
    bool stopAsked = false;
    for (NewestFirstScan scan(files, fundsjournal::FndsJrnl, 1, newest); scan.next();) {
        const qint64 r = scan.recordNumber();
        // With start 5000, reaching record 4444 reports 556 searched, the records 5000 to 4445. A
        // stop asked for here takes effect only after record 4444 is tested, so a match there is
        // still delivered.
        if (r % FundsSearchProgressEvery == 0 && progress &&
            progress(start - r, outcome.anyRead ? std::optional<double>(outcome.lastDateIn) : std::nullopt))
            stopAsked = true;
        const QByteArrayView record = scan.record();
        outcome.last = r;
        outcome.anyRead = true;
        outcome.lastDateIn = qFromLittleEndian<double>(record.data());
        if (view.passes(record, r) && target.matches(record)) {
            ++outcome.matches;
            if (found)
                found(r, FundsJournalEntry::fromRecord(scan.recordBytes()));
            // Leaves before the stop is looked at, so a page filled by that same record ends as a
            // full page, not as stopped.
            if (outcome.matches == FundsPageLines)
                break;
        }
        if (stopAsked) {
            outcome.stopped = true;
            break;
        }
    }
    return outcome;
}

QString FundsSearchProgressText(qint64 searched, std::optional<double> lastDateIn)
{
    return QStringLiteral("%1 records searched, going back to %2")
        .arg(searched)
        .arg(lastDateIn ? FormatDate(*lastDateIn, QStringLiteral("mm/dd/yy")) : QString());
}

FundsSearchEnd FundsSearchEndText(const FundsSearchOutcome& outcome, qint64 start)
{
    // Must come first: a stopped scan can have matches or none, and the tests below would report
    // it as finished.
    if (outcome.stopped)
        return {QStringLiteral("Search aborted after reviewing %1 out of %2 records, going back to %3")
                    .arg(start - outcome.last)
                    .arg(start)
                    .arg(FormatDate(outcome.lastDateIn, QStringLiteral("mm/dd/yy"))),
                start};
    if (outcome.matches == 0)
        return {QStringLiteral("Sorry, that entry cannot be found"), start};
    if (outcome.matches == FundsPageLines)
        return {QStringLiteral("Press 'Enter' when ready to view the next page of matches to your search request"),
                outcome.last};
    return {QStringLiteral("Those are all the entries matching your search request"), 0};
}

} // namespace wf
