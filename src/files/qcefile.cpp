/*
 * Keeps templates as fixed 512-byte records of one catalogue file, numbered from 1, with a field
 * layout turning a record into a struct and back. Reads open the file through a scope object and
 * copy what they need before it closes. A single template is written in place, while removal and
 * exchange change the list of stored records in memory and replace the file whole. Both kinds of
 * write take the exclusive section before they open the file, so the count or records they work
 * from stay true until the write. The client lookup runs over the decoded templates, and two
 * helpers convert between amounts and text.
 */
#include "files/qcefile.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"

#include <cmath>
#include <utility>

namespace wf {

using quickentries::FileNumber;

// The order here, in setBlockTexts and in BlockWidths must stay the same, or texts taken from one
// record would land in other fields of the next.
std::array<QString, QuickEntryRecord::BlockTextCount> QuickEntryRecord::blockTexts() const
{
    return {CustomerName, CustomerAddress, CustomerCity, CustomerTel1, CustomerTel2,
            LocationName, LocationAddress, LocationCity, LocationTel1, LocationTel2};
}

void QuickEntryRecord::setBlockTexts(const std::array<QString, BlockTextCount>& texts)
{
    QString* fields[] = {&CustomerName, &CustomerAddress, &CustomerCity, &CustomerTel1, &CustomerTel2,
                         &LocationName, &LocationAddress, &LocationCity, &LocationTel1, &LocationTel2};
    for (int i = 0; i < BlockTextCount; ++i)
        *fields[i] = texts[i];
}

namespace {

// The filler is always written blank; a record that ends before it is refused.
constexpr auto QuickEntryFields = [] {
    using namespace fields;
    using R = QuickEntryRecord;
    // Widths go by position, so w[5] = 50 belongs to LocationName; the order of the calls below is
    // the byte order on disk.
    constexpr auto w = R::BlockWidths;
    return layout<R>(text(&R::CustomerName, w[0]), text(&R::CustomerAddress, w[1]), text(&R::CustomerCity, w[2]),
                     text(&R::CustomerTel1, w[3]), text(&R::CustomerTel2, w[4]), text(&R::LocationName, w[5]),
                     text(&R::LocationAddress, w[6]), text(&R::LocationCity, w[7]), text(&R::LocationTel1, w[8]),
                     text(&R::LocationTel2, w[9]), text(&R::HvcAbbreviation, R::HvcAbbreviationWidth),
                     text(&R::ServicerId, R::IdWidth), text(&R::StateId, R::IdWidth), int16(&R::SubstituteFlag),
                     currency(&R::ServiceCallAmount), currency(&R::LaborAmount), filler(R::FillerWidth));
}();
// The ten block texts take 300 bytes, the abbreviation 3, the two ids 24, the flag 2, the amounts
// 16 and the filler 167: 512 in all. When a width changes, the filler has to give or take the
// difference.
static_assert(QuickEntryFields.bytes() == QuickEntryRecord::Length);

} // namespace

QByteArray EncodeQuickEntryRecord(const QuickEntryRecord& record)
{
    return QuickEntryFields.encode(record);
}

QuickEntryRecord DecodeQuickEntryRecord(const QByteArray& bytes, const QString& fileName)
{
    return QuickEntryFields.decode(bytes, fileName);
}

namespace {

// Opens QCEFile for one operation and closes it however the operation leaves.
class QuickEntriesOpen {
public:
    explicit QuickEntriesOpen(Station& station)
        : files_(station.catalogue)
    {
        // If this throws, the object was never built, so its destructor does not run and no close
        // follows.
        files_.OpenQuickEntriesFile();
    }
    ~QuickEntriesOpen() { close(); }
    QuickEntriesOpen(const QuickEntriesOpen&) = delete;
    QuickEntriesOpen& operator=(const QuickEntriesOpen&) = delete;

    Catalogue& files() const { return files_; }
    qint64 count() const { return files_.recordCount(FileNumber); }
    QString path() const { return files_.pathOf(FileNumber); }
    void close()
    {
        if (!open_)
            return;
        // Cleared before the attempt, so the destructor does not repeat a close already made or
        // one that failed.
        open_ = false;
        // The destructor comes through here, and an exception leaving a destructor would end the
        // program.
        try {
            files_.CloseQuickEntriesFile();
        } catch (const FileError&) {
            // The number is free all the same.
        }
    }

private:
    Catalogue& files_;
    bool open_ = true;
};

// The whole records of the open file, each as stored.
std::vector<QByteArray> wholeRecords(const QuickEntriesOpen& open)
{
    std::vector<QByteArray> records;
    if (open.count() == 0)
        return records;
    BlockScan scan(open.files(), FileNumber);
    while (scan.next())
        records.push_back(scan.recordBytes());
    return records;
}

QByteArray joined(const std::vector<QByteArray>& records)
{
    QByteArray content;
    content.reserve(qsizetype(records.size()) * QuickEntryRecord::Length);
    for (const QByteArray& r : records)
        content += r;
    return content;
}

// Rewrites the file whole from what `change` makes of its records under the lock;
// false (nothing written) when `change` declines.
template <typename Change>
bool rewriteWhole(Station& station, Change change)
{
    // The section comes before the reading, so no other writer that takes it can change the file
    // between the copy and the replacement. The records stay raw bytes throughout, so those that
    // `change` leaves alone go back exactly as they were stored.
    ExclusiveWriteSection section(station, station.paths.QCEFilePath);
    QuickEntriesOpen open(station);
    std::vector<QByteArray> records = wholeRecords(open);
    // The records are already copied, so the file is closed before its content is replaced.
    open.close();
    if (!change(records))
        return false;
    section.replaceWith(joined(records));
    return true;
}

} // namespace

qint64 QuickEntryTemplateCount(Station& station)
{
    QuickEntriesOpen open(station);
    return open.count();
}

std::vector<QuickEntryRecord> ReadQuickEntryTemplates(Station& station)
{
    QuickEntriesOpen open(station);
    std::vector<QuickEntryRecord> templates;
    const QString path = open.path();
    for (const QByteArray& bytes : wholeRecords(open))
        templates.push_back(DecodeQuickEntryRecord(bytes, path));
    return templates;
}

std::optional<QuickEntryRecord> ReadQuickEntry(Station& station, qint64 number)
{
    QuickEntriesOpen open(station);
    if (number < 1 || number > open.count())
        return std::nullopt;
    return DecodeQuickEntryRecord(open.files().getRecord(FileNumber, number), open.path());
}

qint64 PutQuickEntryRecord(Station& station, qint64 number, const QuickEntryRecord& record)
{
    ExclusiveWriteSection section(station, station.paths.QCEFilePath);
    QuickEntriesOpen open(station);
    const qint64 count = open.count();
    // With 5 templates on file, number 3 is written at 3, while 0 or 9 goes to 6, so an addition
    // leaves no gap.
    const qint64 written = number >= 1 && number <= count ? number : count + 1;
    open.files().putRecord(FileNumber, written, EncodeQuickEntryRecord(record));
    return written;
}

bool RemoveQuickEntryRecord(Station& station, qint64 number)
{
    return rewriteWhole(station, [number](std::vector<QByteArray>& records) {
        // Checked against the list read under the lock, not against a count the caller saw
        // earlier.
        if (number < 1 || number > qint64(records.size()))
            return false;
        records.erase(records.begin() + (number - 1));
        return true;
    });
}

bool ExchangeQuickEntryRecords(Station& station, qint64 a, qint64 b)
{
    return rewriteWhole(station, [a, b](std::vector<QByteArray>& records) {
        const qint64 count = qint64(records.size());
        // Equal numbers pass: the order stays as it is, the file is still rewritten and the result
        // is true.
        if (a < 1 || b < 1 || a > count || b > count)
            return false;
        std::swap(records[size_t(a - 1)], records[size_t(b - 1)]);
        return true;
    });
}

namespace {

constexpr int ClientMatchWidth = 20;
constexpr double HighestDefaultAmount = 500;

// An amount output outside 0 to 500 (by the number its text begins with) becomes "0".
void keepInRange(QString& amount)
{
    // "$750" reads as 750 and becomes "0"; exactly 500 stays. Text that begins with no number
    // reads as 0, which is in range, so it is left as typed.
    const double value = LeadingAmount(amount).toDouble();
    if (value < 0 || value > HighestDefaultAmount)
        amount = QStringLiteral("0");
}

} // namespace

std::optional<QuickEntryRecord> GetQuickEntryClientDefaults(Station& station, const QString& clientName,
                                                            QString& servicerId, QString& stateId,
                                                            QString& serviceCallAmount, QString& laborAmount)
{
    std::optional<QuickEntryRecord> found;
    const QString wanted = clientName.left(ClientMatchWidth);
    for (const QuickEntryRecord& record : ReadQuickEntryTemplates(station)) {
        if (!EqualsNoCase(record.CustomerName.left(ClientMatchWidth), wanted))
            continue;
        servicerId = TrimBlanks(record.ServicerId);
        stateId = TrimBlanks(record.StateId);
        serviceCallAmount = CurrencyShortText(record.ServiceCallAmount);
        laborAmount = CurrencyShortText(record.LaborAmount);
        found = record;
        // The first match in file order wins, so between two templates whose names share their
        // first 20 characters, the position in the file decides.
        break;
    }
    // Just the output texts are limited; the record returned keeps its amounts as stored.
    keepInRange(serviceCallAmount);
    keepInRange(laborAmount);
    return found;
}

QString CurrencyShortText(Currency amount)
{
    const bool negative = amount.units < 0;
    // Adding 1 before the sign change and again after it keeps the lowest 64-bit value from
    // overflowing: -22500 gives 22499, then 22500, and in the end "-2.25".
    const quint64 units = negative ? quint64(-(amount.units + 1)) + 1 : quint64(amount.units);
    QString text = QString::number(units / 10000);
    // The padding to four digits keeps the zeros after the point: 450500 units leave 500, written
    // "0500" and cut to "05", so the text is "45.05" and not "45.5".
    QString fraction = QStringLiteral("%1").arg(units % 10000, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // A whole amount has lost all four zeros by now and gets no point.
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return negative ? QLatin1Char('-') + text : text;
}

Currency LeadingAmount(const QString& text)
{
    QString number = LTrimBlanks(text);
    if (number.startsWith(QLatin1Char('$')))
        number.remove(0, 1);
    const double value = ParseNumberWithCommas(number);
    // Far beyond any amount a currency field can hold: kept as 0 rather than overflowing.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e14)
        return Currency{};
    // 9.0e14 at 10,000 units to the whole is 9.0e18, just below the 9.22e18 that a signed 64-bit
    // number holds.
    return Currency::fromDouble(value);
}

} // namespace wf
