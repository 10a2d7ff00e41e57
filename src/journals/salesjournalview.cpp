/*
 * Supplies the sales journal's view with page ranges, printed columns, a search and the correction
 * of a stored entry. The search walks from the newest entry to the oldest and hands control back
 * at each hit, progress mark or pause for events, so its caller drives the loop. A correction goes
 * from the record as read, through box texts and an optional tax recalculation, to a checked entry
 * that is written back. The raw bytes from that first read travel along, because the save compares
 * them with the file before it overwrites anything.
 */
#include "journals/salesjournalview.h"

#include "core/catalogue.h"
#include "core/dates.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/openforscope.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/cp1252.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace wf {

namespace {

// Byte offsets into the raw stored record, which let the search test a field without decoding the
// whole entry. They must stay in step with the record layout of SalesJournalEntry.
constexpr int NameAt = SalesJournalEntry::DateWidth + SalesJournalEntry::TechnicianWidth;
constexpr int TotalSaleAt = 38;
constexpr int PayCodeAt = 42;
// Records walked between looks at the time, so that the look costs nothing beside a read.
constexpr int RecordsBetweenLooks = 256;
constexpr qint64 ProgressEvery = 500;

// The caller must pass a record with at least four bytes from the offset on. Copying the bits
// avoids reading a float through a pointer that may not be aligned for one.
float StoredSingle(QByteArrayView record, int at)
{
    const quint32 bits = qFromLittleEndian<quint32>(record.data() + at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A number right-aligned to end in a character column.
std::pair<int, QString> EndingIn(int column, const QString& text)
{
    // "1,234.50" has 8 characters, so to end in column 57 it starts in column 50.
    return {column + 1 - int(text.size()), text};
}

} // namespace

// Pages count from 1. The last page is cut to the entries there are, and a page beyond the end
// gets a last record below its first, which makes an empty range.
SalesPageRange SalesPageRecords(qint32 page, qint64 count)
{
    SalesPageRange range;
    range.first = qint64(SalesPageEntries) * (page - 1) + 1;
    range.last = std::min(range.first + SalesPageEntries - 1, count);
    return range;
}

qint32 SalesPageOf(qint64 recordNumber)
{
    // The counterpart of SalesPageRecords: record SalesPageEntries is still on page 1 and the one
    // after it opens page 2.
    return DivideRoundingUp(double(recordNumber), SalesPageEntries);
}

SalesJournalSize MeasureSalesJournal(Station& station)
{
    Catalogue& files = station.catalogue;
    OpenForScope open(files, salesjournal::SlsJrnl, [&files] { files.OpenSalesJournalFile(); },
                      [&files] { files.CloseSalesJournalFile(); });
    const qint64 length = files.lengthOf(salesjournal::SlsJrnl);
    SalesJournalSize size;
    // Only whole records count, so a torn tail never becomes an entry of the view.
    size.count = length / SalesJournalEntry::Length;
    size.fragmentBytes = length - size.count * SalesJournalEntry::Length;
    return size;
}

QList<std::pair<int, QString>> SalesLineColumns(qint64 recordNumber, const SalesJournalEntry& entry, double tax)
{
    const auto money = [](double amount) { return FormatNumber(amount, QStringLiteral("##,##0.00")); };
    const QString head = FormatNumber(double(recordNumber), QStringLiteral("00000")) + QStringLiteral("  ") +
                         FormatMask(entry.DateRecorded, QStringLiteral("00/00/00")) + QStringLiteral("  ") +
                         entry.Technician;
    // The pay code follows the total as a number is printed: a blank for its sign, then the digits.
    const QString payCode = QStringLiteral("  ") + (entry.PayCode < 0 ? QString() : QStringLiteral(" ")) +
                            QString::number(entry.PayCode);
    // The total is aligned before the pay code is joined on, so its last digit stays in column 106
    // however wide the code is.
    std::pair<int, QString> total = EndingIn(106, money(entry.TotalSale));
    total.second += payCode;
    return {{1, head},
            {24, entry.CustomerName},
            {41, FormatNumber(entry.InvoiceNumber, QStringLiteral("00000"))},
            EndingIn(57, money(entry.MerchandiseSold)),
            EndingIn(67, money(entry.PartsSold)),
            EndingIn(78, money(entry.SCallSold)),
            EndingIn(87, money(entry.LaborSold)),
            EndingIn(96, FormatNumber(tax, QStringLiteral("#,##0.00"))),
            total};
}

// The journal keeps no tax of its own here, so it is what the total leaves after the four amounts:
// 108.25 with 100 of merchandise gives 8.25. Discounts and funds write-offs count as untaxed.
float ImpliedSalesTax(const SalesJournalEntry& entry)
{
    if (entry.PayCode == SalesJournalEntry::Discount || entry.PayCode == SalesJournalEntry::FundsWriteOff)
        return 0;
    float tax = entry.TotalSale;
    for (const float amount : {entry.MerchandiseSold, entry.PartsSold, entry.SCallSold, entry.LaborSold})
        tax -= amount;
    return tax;
}

// The rates multiply the amounts directly, so they are fractions: at a parts rate of 0.08,
// merchandise of 50 and parts of 25 give 6.00. The result is not rounded.
double NormalSalesTax(const SalesJournalEntry& entry, const NetSettings& net)
{
    return net.PartsTaxRate * (double(entry.MerchandiseSold) + entry.PartsSold) +
           double(net.LaborTaxRate) * (double(entry.SCallSold) + entry.LaborSold);
}

// Halves the range between low and high until they are neighbours, which relies on the journal's
// dates running in ascending order. With 10 entries and the day starting at entry 7, the probes
// are 5, 7 and 6, and the answer is low + 1 = 7.
qint64 FindFirstEntryOnDate(const Catalogue& files, qint64 count, const QDate& day, const ProgramClock& clock)
{
    qint64 low = 1;
    qint64 high = count;
    while (high - low >= 2) {
        const qint64 middle = (high - low) / 2 + low;
        SalesJournalEntry entry;
        // Only the date at the head of the record is read, which keeps each probe small; the rest
        // of the entry stays at its defaults.
        entry.DateRecorded = fromCp1252(files.getRecordHead(salesjournal::SlsJrnl, middle, SalesJournalEntry::DateWidth));
        const QDate recorded = SalesEntryRecordedDate(entry, clock);
        // An unreadable date counts as earlier than the day, so the search goes on in the newer
        // half.
        if (recorded.isValid() && recorded >= day)
            high = middle;
        else
            low = middle;
    }
    return low + 1;
}

bool IsUsableSalesTarget(SalesSearchKind kind, const QString& text)
{
    switch (kind) {
    case SalesSearchKind::Name:
        // The length is that of the text as given, blanks included.
        return text.size() > 2;
    case SalesSearchKind::Invoice:
        return IsInvoiceNumber(text);
    case SalesSearchKind::Total:
        return IsNumeric(text);
    case SalesSearchKind::PayCode: {
        const std::optional<double> value = ConvertToNumber(text);
        // A fraction such as 2.5 passes here, but it later equals no stored pay code.
        return value && *value > 0 && *value < 7;
    }
    }
    return false;
}

// Prepares the target once, so that testing a record needs no parsing or text conversion. Validity
// is not checked here; that is the work of IsUsableSalesTarget.
SalesSearchTarget::SalesSearchTarget(SalesSearchKind kind, const QString& text, float margin)
    : kind_(kind)
{
    const std::optional<double> value = ConvertToNumber(text);
    switch (kind) {
    case SalesSearchKind::Name: {
        const std::array<QChar, 256>& upper = cp1252UpperTable();
        const QString name = TrimBlanks(text).toUpper();
        for (qsizetype k = 0; k < name.size(); ++k) {
            // A star accepts any character at its place but still takes up that place: "SM*TH"
            // tests offsets 0, 1, 3 and 4. Names longer than the pattern match too, as nothing
            // after it is tested.
            if (name.at(k) == QLatin1Char('*'))
                continue;
            // A wanted character beyond the stored width can match no record. Stars out there were
            // skipped above and do no harm.
            if (k >= SalesJournalEntry::CustomerNameWidth) {
                nameMatchesNothing_ = true;
                break;
            }
            // Marks every byte whose capital is the wanted character, so case is ignored by one
            // table lookup per position.
            std::array<bool, 256> accepted{};
            for (int b = 0; b < 256; ++b)
                accepted[b] = upper[b] == name.at(k);
            namePositions_.emplace_back(int(k), accepted);
        }
        break;
    }
    case SalesSearchKind::Invoice:
        // Whole numbers round half to even, as integer conversions do.
        if (value && std::fabs(*value) < double(std::numeric_limits<qint32>::max()))
            invoice_ = qint32(std::nearbyint(*value));
        break;
    case SalesSearchKind::Total:
        total_ = value ? float(*value) : 0.0f;
        margin_ = margin;
        break;
    case SalesSearchKind::PayCode:
        // The value is kept unrounded, unlike the invoice number.
        payCode_ = ConvertToNumber(TrimBlanks(text)).value_or(0);
        break;
    }
}

// The record must be a whole one, since the fields are read at fixed offsets without a length
// check.
bool SalesSearchTarget::matches(QByteArrayView record) const
{
    switch (kind_) {
    case SalesSearchKind::Name:
        if (nameMatchesNothing_)
            return false;
        for (const auto& [k, accepted] : namePositions_)
            if (!accepted[uchar(record[NameAt + k])])
                return false;
        return true;
    case SalesSearchKind::Invoice:
        return SalesJournalEntry::invoiceOf(record) == invoice_;
    case SalesSearchKind::Total:
        // The margin is inclusive: 100 with a margin of 0.5 accepts 99.5 and 100.5.
        return std::fabs(StoredSingle(record, TotalSaleAt) - total_) <= margin_;
    case SalesSearchKind::PayCode:
        return double(qFromLittleEndian<qint16>(record.data() + PayCodeAt)) == payCode_;
    }
    return false;
}

// The first progress mark is the highest multiple of 500 within the count: 1234 entries give 1000.
// Below 500 it is 0, which the walk never reaches.
SalesJournalSearch::SalesJournalSearch(const Catalogue& files, const SalesSearchTarget& target, qint64 count,
                                       int eventsEveryMs)
    : target_(target)
    , next_(count)
    , nextProgress_(count / ProgressEvery * ProgressEvery)
    , eventsEveryMs_(eventsEveryMs)
{
    if (count > 0)
        scan_.emplace(files, salesjournal::SlsJrnl, 1, count);
    sinceEvents_.start();
}

// Returns one step at a time, and the caller calls again until Done. Progress and Events come back
// before record next_ is read, so the following call takes up the same record and none is skipped.
SalesJournalSearch::Step SalesJournalSearch::next()
{
    while (next_ >= 1) {
        if (next_ == nextProgress_) {
            // Lowered before returning, or the next call would report the same mark again.
            nextProgress_ -= ProgressEvery;
            // The entry read last is still the scan's record.
            if (anyRead_) {
                // The date belongs to the record read before this mark. When the count is itself a
                // multiple of 500, the first mark comes before any read and there is no date to
                // keep.
                std::memcpy(lastDate_.data(), scan_->record().data(), lastDate_.size());
                dateKept_ = true;
            }
            current_ = next_;
            return Progress;
        }
        // eventsAt_ allows one pause per record; without it an interval of 0 or less would return
        // Events for the same record forever. Such an interval pauses before every record,
        // otherwise the clock is looked at once in 256 passes.
        if (eventsAt_ != next_ && (++sinceLook_ >= RecordsBetweenLooks || eventsEveryMs_ <= 0)) {
            sinceLook_ = 0;
            if (sinceEvents_.elapsed() >= eventsEveryMs_) {
                sinceEvents_.restart();
                eventsAt_ = next_;
                current_ = next_;
                return Events;
            }
        }
        // The scan and next_ both start at count and move down together, so each turn must advance
        // both exactly once.
        scan_->next();
        const QByteArrayView record = scan_->record();
        current_ = next_--;
        anyRead_ = true;
        if (target_.matches(record)) {
            // Copied out of the scan, whose record changes as the search goes on.
            found_ = record.toByteArray();
            return Found;
        }
    }
    return Done;
}

// Holds the latest match, so it has meaning only after a Found step, and later steps leave it
// alone until the next match.
SalesJournalEntry SalesJournalSearch::entry() const
{
    return SalesJournalEntry::fromRecord(found_);
}

// Changes only at progress marks, not with each record read; empty until a mark follows a read.
QString SalesJournalSearch::lastDate() const
{
    if (!dateKept_)
        return QString();
    return FormatMask(fromCp1252(lastDate_.data(), lastDate_.size()), QStringLiteral("00/00/00"));
}

// ---- Correcting an entry in place ----------------------------------------------------

namespace {

// The largest amount a currency value holds (8-byte fixed point, four decimals); the
// sales entry window takes a journal amount beyond it for a corruption.
constexpr double CurrencyLimit = 922337203685477.0;

QString plainNumber(double value)
{
    return FormatNumber(value, QStringLiteral("General Number"));
}

// A value as currency: rounded to four decimals.
double asCurrency(double value)
{
    // 8.23456 becomes 8.2346. A value that is not finite or lies beyond the limit comes back
    // unchanged.
    return std::isfinite(value) && std::fabs(value) <= CurrencyLimit ? std::round(value * 10000.0) / 10000.0 : value;
}

// Cut down to the cent (towards minus infinity), after the value is taken as currency
// so that a product that lands a hair below a whole cent keeps it.
double cutToCent(double value)
{
    // 1.15 times 100 is slightly under 115 in binary and would be cut to 1.14; going through 11500
    // ten-thousandths keeps 1.15. A real fraction is cut, 8.2575 to 8.25 and -8.2575 to -8.26.
    const double currency = asCurrency(value);
    return std::isfinite(currency) ? std::floor(std::round(currency * 10000.0) / 100.0) / 100.0 : currency;
}

// A stored amount rounded to the nearest cent (half away from zero).
double toNearestCent(float amount)
{
    // Widening a Single shows its binary error: 19.99 reads as about 19.9899998, and rounding
    // brings back 19.99.
    return std::isfinite(amount) ? std::round(double(amount) * 100.0) / 100.0 : double(amount);
}

// The number a box's text begins with, 0 when none.
double boxValue(const QString& text)
{
    return ParseNumberWithCommas(text);
}

// An amount box's text as the amount stored: an empty box is 0; text that is no number
// or lies beyond what a currency value holds is refused.
std::optional<double> storableAmount(const QString& text)
{
    // The empty box is settled first, because the conversion below would have no number to find in
    // it.
    if (TrimBlanks(text).isEmpty())
        return 0.0;
    const std::optional<double> value = ConvertToNumber(text);
    if (!value || std::fabs(*value) > CurrencyLimit)
        return std::nullopt;
    return value;
}

QString amountRefusal(const QString& box, const QString& text)
{
    return QStringLiteral("Sorry, '") + TrimBlanks(text) + QStringLiteral("' in the ") + box +
           QStringLiteral(" box is not an amount the SalesJournal can hold.  Please correct then try again.");
}

} // namespace

// Keeps the raw bytes beside the decoded entry for the comparison at saving. A number outside the
// journal leaves the record empty, and SaveSalesJournalCorrection writes nothing for such a
// reading.
SalesEntryAsRead ReadSalesEntryForCorrection(Station& station, qint64 recordNumber)
{
    Catalogue& files = station.catalogue;
    OpenForScope open(files, salesjournal::SlsJrnl, [&files] { files.OpenSalesJournalFile(); },
                      [&files] { files.CloseSalesJournalFile(); });
    SalesEntryAsRead read;
    read.recordNumber = recordNumber;
    if (recordNumber >= 1 && recordNumber <= files.recordCount(salesjournal::SlsJrnl)) {
        read.record = files.getRecord(salesjournal::SlsJrnl, recordNumber);
        read.entry = SalesJournalEntry::fromRecord(read.record);
    }
    return read;
}

SalesEntryTexts SalesEntryBoxTexts(const SalesJournalEntry& entry)
{
    SalesEntryTexts texts;
    texts.date = FormatMask(entry.DateRecorded, QStringLiteral("00/00/00"));
    texts.technician = entry.Technician;
    texts.name = TrimBlanks(entry.CustomerName);
    texts.invoice = FormatNumber(entry.InvoiceNumber, QStringLiteral("00000"));
    texts.merchandise = plainNumber(toNearestCent(entry.MerchandiseSold));
    texts.parts = plainNumber(toNearestCent(entry.PartsSold));
    texts.serviceCall = plainNumber(toNearestCent(entry.SCallSold));
    texts.labour = plainNumber(toNearestCent(entry.LaborSold));
    // The tax box holds the remainder at four decimals, not rounded to the cent as the other
    // amounts are. Taking each Single as currency first keeps its binary error out of the
    // subtraction.
    double tax = asCurrency(entry.TotalSale);
    for (const float amount : {entry.MerchandiseSold, entry.PartsSold, entry.SCallSold, entry.LaborSold})
        tax -= asCurrency(amount);
    texts.tax = plainNumber(asCurrency(tax));
    texts.total = plainNumber(toNearestCent(entry.TotalSale));
    texts.payCode = QString::number(entry.PayCode);
    return texts;
}

// Works from the box texts alone and changes neither them nor the journal; the caller puts the
// results back.
SalesTaxAndTotal RecomputeSalesTaxAndTotal(const SalesEntryTexts& texts, const NetSettings& net)
{
    const double m = boxValue(texts.merchandise);
    const double p = boxValue(texts.parts);
    const double s = boxValue(texts.serviceCall);
    const double l = boxValue(texts.labour);
    SalesTaxAndTotal result;
    // With divergent tax allowed, the typed tax stands as it is and only the total is added up
    // anew.
    if (net.AllowDivergentSalesTax) {
        result.tax = texts.tax;
        result.total = plainNumber(asCurrency(boxValue(texts.tax) + m + p + s + l));
        return result;
    }
    // The tax is cut to the cent before it joins the total, so the boxes add up: at a parts rate
    // of 0.0825, merchandise of 100.10 gives 8.25825, cut to 8.25, and a total of 108.35.
    const double tax = cutToCent(net.PartsTaxRate * (m + p) + double(net.LaborTaxRate) * (s + l));
    result.tax = plainNumber(tax);
    result.total = plainNumber(cutToCent(p + m + s + l + tax));
    return result;
}

// Checks date, pay code, invoice and amounts in that order and stops at the first refusal. The
// entry is handed over only when all have passed. The tax box is not read, and the total is taken
// from its box without being compared with the other amounts.
SalesEntryFromBoxes BuildCorrectedSalesEntry(const SalesEntryTexts& texts, const ProgramClock& clock)
{
    SalesEntryFromBoxes built;
    const QDate day = ParseDateText(texts.date, clock);
    if (!day.isValid()) {
        built.refusal = SalesInvalidDateText;
        return built;
    }
    const QString payCode = TrimBlanks(texts.payCode);
    // Exactly one character from 1 to 6 is let through, which is what allows the plain digit
    // subtraction below.
    if (payCode.size() != 1 || payCode.at(0) < QLatin1Char('1') || payCode.at(0) > QLatin1Char('6')) {
        built.refusal = QStringLiteral("Sorry, the pay code must be one of 1 to 6 (1 paid at completion, 2 billed, "
                                       "3 final payment, 4 bad debt, 5 discount, 6 funds item written off).  Please "
                                       "correct then try again.");
        return built;
    }
    SalesJournalEntry entry;
    entry.DateRecorded = FormatDate(day, QStringLiteral("mmddyy"));
    entry.Technician = texts.technician;
    entry.CustomerName = texts.name;
    entry.PayCode = qint16(payCode.at(0).unicode() - '0');
    // An empty invoice box is no error; the entry keeps its initial invoice number.
    if (!TrimBlanks(texts.invoice).isEmpty()) {
        // Whole numbers round half to even, as integer conversions do.
        const std::optional<double> invoice = ConvertToNumber(texts.invoice);
        // The range is tested on the rounded value, the same one that is converted, so the
        // conversion cannot overflow: 2147483647.4 is accepted as 2147483647.
        if (!invoice || !std::isfinite(*invoice) ||
            std::fabs(std::nearbyint(*invoice)) > double(std::numeric_limits<qint32>::max())) {
            built.refusal = QStringLiteral("Sorry, '") + TrimBlanks(texts.invoice) +
                            QStringLiteral("' is not an invoice number.  Please correct then try again.");
            return built;
        }
        entry.InvoiceNumber = qint32(std::nearbyint(*invoice));
    }
    // Ties each box to its field and to the name used in a refusal. The order decides which of
    // several bad boxes is named.
    const struct {
        const QString& text;
        float SalesJournalEntry::*field;
        const char* box;
    } amounts[] = {{texts.merchandise, &SalesJournalEntry::MerchandiseSold, "merchandise"},
                   {texts.parts, &SalesJournalEntry::PartsSold, "parts"},
                   {texts.serviceCall, &SalesJournalEntry::SCallSold, "service call"},
                   {texts.labour, &SalesJournalEntry::LaborSold, "labor"},
                   {texts.total, &SalesJournalEntry::TotalSale, "total"}};
    for (const auto& a : amounts) {
        const std::optional<double> value = storableAmount(a.text);
        if (!value) {
            built.refusal = amountRefusal(QString::fromLatin1(a.box), a.text);
            return built;
        }
        entry.*a.field = float(*value);
    }
    built.entry = entry;
    return built;
}

// The exclusive section comes before the comparison and lasts past the write, so the bytes
// compared are the bytes replaced. Being declared first, it also ends after the file's scope has
// closed.
SalesCorrection SaveSalesJournalCorrection(Station& station, const SalesEntryAsRead& asRead,
                                           const SalesJournalEntry& corrected)
{
    ExclusiveWriteSection section(station, station.paths.SlsJrnlPath);
    Catalogue& files = station.catalogue;
    OpenForScope open(files, salesjournal::SlsJrnl, [&files] { files.OpenSalesJournalFile(); },
                      [&files] { files.CloseSalesJournalFile(); });
    const qint64 n = asRead.recordNumber;
    // The number is checked before the record is fetched, as the journal may have become shorter.
    // A difference in any byte, even in a field the user did not touch, leaves the file as it is.
    if (asRead.record.isEmpty() || n < 1 || n > files.recordCount(salesjournal::SlsJrnl) ||
        files.getRecord(salesjournal::SlsJrnl, n) != asRead.record)
        return SalesCorrection::ChangedMeanwhile;
    files.putRecord(salesjournal::SlsJrnl, n, corrected.toRecord());
    return SalesCorrection::Written;
}

} // namespace wf
