#include "files/streets.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/station.h"
#include "core/readview.h"
#include "core/records.h"
#include "core/text.h"
#include "core/numbers.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "files/zonelist.h"

#include <algorithm>

namespace wf {

namespace {

constexpr int StreetNameWidth = 28;
constexpr int BlockStreetWidth = 26;
constexpr int StateCount = 51;
constexpr qint32 NoLowNumber = 99999999;

const QString StreetNotFound = QStringLiteral("StreetNotFound");
const QString RangeNotFound = QStringLiteral("RangeNotFound");

// A text right-aligned in its field: trimmed, cut to the width, blanks on the left.
QString rightJustified(const QString& text, int width)
{
    return TrimBlanks(text).left(width).rightJustified(width, QLatin1Char(' '));
}

QString joinGrid(const QString& page, const QString& column, const QString& row)
{
    return TrimBlanks(page) + TrimBlanks(column) + TrimBlanks(row);
}

// The last record number from low to high for which `holds` is true, where it is true
// for a leading run of the records and false after; low - 1 when it holds for none.
// Each step halves the interval at the whole part of (high - low) / 2 + low.
template <typename Holds>
qint64 lastHolding(qint64 low, qint64 high, Holds holds)
{
    qint64 found = low - 1;
    while (low <= high) {
        const qint64 middle = (high - low) / 2 + low;
        if (holds(middle)) {
            found = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return found;
}

// The first record number from low to high for which `holds` is true, where it is
// false for a leading run and true after; high + 1 when it holds for none.
template <typename Holds>
qint64 firstHolding(qint64 low, qint64 high, Holds holds)
{
    qint64 found = high + 1;
    while (low <= high) {
        const qint64 middle = (high - low) / 2 + low;
        if (holds(middle)) {
            found = middle;
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return found;
}

struct RecordRange {
    qint64 first = 1;
    qint64 last = 0;
};

// The records whose key equals `key` over the shorter of the two lengths (the whole
// key when both are padded to one width), in a source kept in order by that key.
template <typename KeyOf>
RecordRange rangeOfKey(const RecordSource& source, const QString& key, KeyOf keyOf)
{
    RecordRange range;
    range.last = lastHolding(1, source.recordCount(), [&](qint64 n) { return !IsKeyBefore(key, keyOf(n)); });
    range.first = firstHolding(1, range.last, [&](qint64 n) { return !IsKeyBefore(keyOf(n), key); });
    return range;
}

QString streetNameOf(const RecordSource& source, qint64 recordNumber)
{
    return fromCp1252(source.record(recordNumber).left(StreetNameWidth));
}

bool isStreetAndZip(const StreetRecord& record, const QString& street, const QString& zip)
{
    return EqualsNoCase(TrimBlanks(record.StreetName), street) && EqualsNoCase(record.Zip, zip);
}

std::optional<StreetRecord> findInStreetList(const RecordSource& list, const QString& street, const QString& zip)
{
    // Halved by the sort-in's own key, so a street named with neither a digit nor a letter first is found again.
    const QString key = StreetOrderKey(street);
    const RecordRange range =
        rangeOfKey(list, key, [&](qint64 n) { return StreetOrderKey(streetNameOf(list, n)); });
    for (qint64 n = range.first; n <= range.last; ++n) {
        const StreetRecord record = StreetRecord::fromBytes(list.record(n));
        if (isStreetAndZip(record, street, zip))
            return record;
    }
    return std::nullopt;
}

std::optional<StreetRecord> findInAdditions(StreetFiles& files, const QString& street, const QString& zip)
{
    const std::unique_ptr<RecordSource> additions = files.open(StreetFile::Additions);
    if (!additions)
        return std::nullopt;
    for (qint64 n = 1; n <= additions->recordCount(); ++n) {
        const StreetRecord record = StreetRecord::fromBytes(additions->record(n));
        if (isStreetAndZip(record, street, zip))
            return record;
    }
    return std::nullopt;
}

// The city line's part that names the city: through the comma and the state code
// after it; without a comma, the text before a bracket; else the text before a gap.
// A comma or bracket in the first two characters does not count.
QString cityKeyOf(const QString& cityLine)
{
    const qsizetype comma = cityLine.indexOf(QLatin1Char(','), 2);
    if (comma >= 0)
        return cityLine.left(comma + 2) + GetFirstWord(LTrimBlanks(cityLine.mid(comma + 1)));
    const qsizetype bracket = cityLine.indexOf(QLatin1Char('['), 2);
    if (bracket >= 0)
        return TrimBlanks(cityLine.left(bracket));
    return GetTextBeforeDoubleBlank(cityLine);
}

// The records of one version of a file held in a read view. Each record handed out
// is a copy of its own, so it outlives the source.
class ViewRecords : public RecordSource {
public:
    explicit ViewRecords(std::shared_ptr<const ReadView> view)
        : view_(std::move(view))
    {
    }
    // The source reads another version of the file from now on.
    void setView(std::shared_ptr<const ReadView> view) { view_ = std::move(view); }
    qint64 recordCount() const override { return view_->recordCount(); }
    QByteArray record(qint64 recordNumber) const override
    {
        QByteArray record = view_->record(recordNumber);
        record.detach();
        return record;
    }

private:
    std::shared_ptr<const ReadView> view_;
};

// Every whole record of a file another station adds to in place, read as it stands
// now under a free file number, many records a call.
std::unique_ptr<RecordSource> readWholeRecords(Catalogue& catalogue, const QString& path, int length)
{
    const int number = catalogue.FreeFile();
    catalogue.openInPlace(number, path, Access::Records, length);
    struct Closer {
        Catalogue& catalogue;
        int number;
        ~Closer()
        {
            try {
                catalogue.close(number);
            } catch (const FileError&) {
                // The file was only read, and its number is free again all the same.
            }
        }
    } closer{catalogue, number};
    QByteArray bytes;
    for (BlockScan scan(catalogue, number); scan.next();) {
        if (bytes.isEmpty())
            bytes.reserve(qsizetype(scan.last()) * length);
        bytes.append(scan.record());
    }
    return std::make_unique<RecordBytes>(std::move(bytes), length);
}

constexpr int StreetListFileNumber = 30;

} // namespace

// ---- Records ------------------------------------------------------------------------

namespace {

// A text read as stored and written right-aligned in its field (rightJustified).
struct RightAlignedText {
    int width;
    constexpr int bytes() const { return width; }
    void read(RecordReader& r, QString& value) const { value = r.fixedText(width); }
    void write(RecordWriter& w, const QString& value) const { w.fixedText(rightJustified(value, width), width); }
};

template <typename R>
constexpr auto rightAligned(QString R::*member, int width)
{
    return fields::field(member, RightAlignedText{width});
}

// A street's line ends its record; reading never looks at it.
constexpr auto StreetFields = [] {
    using namespace fields;
    using R = StreetRecord;
    return layout<R>(text(&R::StreetName, StreetNameWidth), text(&R::Zip, 5), rightAligned(&R::City, 3),
                     rightAligned(&R::GridPage, 4), rightAligned(&R::GridColumn, 3), rightAligned(&R::GridRow, 3),
                     trailer("\r\n"));
}();
static_assert(StreetFields.bytes() == StreetRecord::Length);

constexpr auto CityFields = [] {
    using namespace fields;
    using R = CityRecord;
    return layout<R>(text(&R::Initials, 3), text(&R::Spacer, 1), text(&R::CityName, 26), text(&R::Tail, 2));
}();
static_assert(CityFields.bytes() == CityRecord::Length);

constexpr auto StateListFields = [] {
    using namespace fields;
    using R = StateListRecord;
    return layout<R>(text(&R::Code, 2), text(&R::Spacer, 1), text(&R::StateName, 20), text(&R::Tail, 2));
}();
static_assert(StateListFields.bytes() == StateListRecord::Length);

constexpr auto AddressBlockFields = [] {
    using namespace fields;
    using R = AddressBlockRecord;
    return layout<R>(text(&R::Street, BlockStreetWidth), int32(&R::Zip), int32(&R::LowNumber),
                     int32(&R::HighNumber), rightAligned(&R::GridPage, 4), rightAligned(&R::GridColumn, 3),
                     rightAligned(&R::GridRow, 3));
}();
static_assert(AddressBlockFields.bytes() == AddressBlockRecord::Length);

} // namespace

StreetRecord StreetRecord::fromBytes(const QByteArray& bytes, const QString& fileName)
{
    return StreetFields.decode(bytes, fileName);
}

QByteArray StreetRecord::toBytes() const
{
    return StreetFields.encode(*this);
}

QString StreetRecord::gridText() const
{
    return joinGrid(GridPage, GridColumn, GridRow);
}

CityRecord CityRecord::fromBytes(const QByteArray& bytes, const QString& fileName)
{
    return CityFields.decode(bytes, fileName);
}

QByteArray CityRecord::toBytes() const
{
    return CityFields.encode(*this);
}

StateListRecord StateListRecord::fromBytes(const QByteArray& bytes, const QString& fileName)
{
    return StateListFields.decode(bytes, fileName);
}

QByteArray StateListRecord::toBytes() const
{
    return StateListFields.encode(*this);
}

AddressBlockRecord AddressBlockRecord::fromBytes(const QByteArray& bytes, const QString& fileName)
{
    return AddressBlockFields.decode(bytes, fileName);
}

QByteArray AddressBlockRecord::toBytes() const
{
    return AddressBlockFields.encode(*this);
}

QString AddressBlockRecord::gridText() const
{
    return joinGrid(GridPage, GridColumn, GridRow);
}

RecordBytes::RecordBytes(QByteArray bytes, int recordLength)
    : bytes_(std::move(bytes))
    , length_(recordLength)
{
}

qint64 RecordBytes::recordCount() const
{
    return (bytes_.size() + length_ - 1) / length_;
}

QByteArray RecordBytes::record(qint64 recordNumber) const
{
    if (recordNumber < 1)
        throw FileError(err::BadRecordNumber);
    QByteArray record = bytes_.mid((recordNumber - 1) * length_, length_);
    record.append(QByteArray(length_ - record.size(), '\0'));
    return record;
}

StationStreetFiles::StationStreetFiles(Station& station)
    : station_(station)
{
}

StationStreetFiles::~StationStreetFiles() = default;

const RecordSource* StationStreetFiles::streetList()
{
    Catalogue& catalogue = station_.catalogue;
    if (!catalogue.isOpen(StreetListFileNumber))
        return nullptr;
    // The list the station's paths name now, as that path holds it now, like the city
    // and block files: a sort-in or a copy that replaced it, or a new map set, is read
    // at the next lookup, and an unchanged list is not read again. The open file only
    // tells that the list is not given up for an archiving run.
    std::shared_ptr<const ReadView> view =
        catalogue.readViews().view(station_.paths.StreetFilePath, StreetRecord::Length);
    // The source handed out before stays valid and reads the list as it stands now.
    if (auto* held = dynamic_cast<ViewRecords*>(list_.get()))
        held->setView(std::move(view));
    else
        list_ = std::make_unique<ViewRecords>(std::move(view));
    return list_.get();
}

std::unique_ptr<RecordSource> StationStreetFiles::open(StreetFile which)
{
    QString path;
    int length = 0;
    switch (which) {
    case StreetFile::Additions:
        path = station_.paths.AddStrtsPath;
        length = StreetRecord::Length;
        break;
    case StreetFile::Cities:
        path = station_.paths.CityFilePath;
        length = CityRecord::Length;
        break;
    case StreetFile::States:
        path = findInFolder(station_.folders.InstallFolder, QStringLiteral("wrenfeld.stl"));
        length = StateListRecord::Length;
        break;
    case StreetFile::Blocks:
        path = station_.paths.BlockFilePath;
        length = AddressBlockRecord::Length;
        break;
    }
    // A missing file holds nothing; opening it for records would create it.
    if (!fileExists(path))
        return nullptr;
    // The additions grow in place as streets are added; the other files are only
    // ever replaced whole, so they are read through their views.
    if (which == StreetFile::Additions)
        return readWholeRecords(station_.catalogue, path, length);
    try {
        return std::make_unique<ViewRecords>(station_.catalogue.readViews().view(path, length));
    } catch (const FileError& error) {
        if (error.number() == err::FileNotFound)
            return nullptr;
        throw;
    }
}

ZoneOfZip ZonesOf(const ZoneTable& zones)
{
    return [&zones](const QString& zip) -> std::optional<QString> {
        const int count = std::min({zones.ZoneCount, int(zones.ZoneList.size()), int(zones.ZoneNames.size())});
        for (int i = 0; i < count; ++i)
            if (EqualsNoCase(zones.ZoneList.at(i), zip))
                return zones.ZoneNames.at(i);
        return std::nullopt;
    };
}

// ---- Lookups ------------------------------------------------------------------------

QString StreetOrderKey(const QString& name)
{
    const QString trimmed = LTrimBlanks(name);
    if (!trimmed.isEmpty()) {
        const char16_t first = trimmed.at(0).unicode();
        if ((first >= u'0' && first <= u'9') || (first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z'))
            return name;
    }
    return QStringLiteral("ZZZZZ");
}

StreetCityAndGrid FindStreetCityAndGrid(StreetFiles& files, const QString& street, const QString& zip,
                                        const ZoneOfZip& zoneOfZip)
{
    StreetCityAndGrid found;
    std::optional<StreetRecord> match;
    try {
        if (const RecordSource* list = files.streetList())
            match = findInStreetList(*list, street, zip);
    } catch (const FileError&) {
        // An unreadable street list finds nothing; the additions may still hold the street.
    }
    if (!match) {
        try {
            match = findInAdditions(files, street, zip);
        } catch (const FileError&) {
            return found;
        }
    }
    if (!match)
        return found;

    try {
        found.CityName = TrimBlanks(GetCityNameForInitials(files, match->City));
    } catch (const FileError&) {
        found.CityName.clear();
    }
    found.GridText = QLatin1Char('[') + match->gridText() + QLatin1Char(']');
    if (zoneOfZip) {
        if (const std::optional<QString> zone = zoneOfZip(match->Zip))
            found.ZoneSuffix = ZoneTag(*zone);
    }
    return found;
}

QString ZoneTag(const QString& zone)
{
    return QStringLiteral(" [Z") + TrimBlanks(zone) + QLatin1Char(']');
}

QString CityLineWithoutZoneTag(const QString& cityLine)
{
    const QString line = RTrimBlanks(cityLine);
    if (!line.endsWith(QLatin1Char(']')))
        return cityLine;
    const qsizetype open = line.lastIndexOf(QLatin1Char('['));
    if (open < 0 || line.mid(open + 1, 1).compare(QLatin1String("Z"), Qt::CaseInsensitive) != 0 ||
        (open > 0 && line.at(open - 1) != QLatin1Char(' ')))
        return cityLine;
    return RTrimBlanks(line.left(open));
}

QString GetCityInitials(StreetFiles& files, const QString& cityLine)
{
    const QString key = cityKeyOf(cityLine);
    // An empty key would begin every city name; an empty line names no city.
    if (TrimBlanks(key).isEmpty())
        return QString();
    const std::unique_ptr<RecordSource> cities = files.open(StreetFile::Cities);
    if (!cities)
        return QString();
    for (qint64 n = 1; n <= cities->recordCount(); ++n) {
        const CityRecord city = CityRecord::fromBytes(cities->record(n));
        if (city.CityName.size() >= key.size() && EqualsNoCase(city.CityName.left(key.size()), key))
            return city.Initials;
    }
    return QString();
}

QString GetCityNameForInitials(StreetFiles& files, const QString& initials)
{
    const std::unique_ptr<RecordSource> cities = files.open(StreetFile::Cities);
    if (!cities)
        return QString();
    const QString wanted = TrimBlanks(initials);
    for (qint64 n = 1; n <= cities->recordCount(); ++n) {
        const CityRecord city = CityRecord::fromBytes(cities->record(n));
        if (EqualsNoCase(TrimBlanks(city.Initials), wanted))
            return city.CityName;
    }
    return QString();
}

QString GetStateName(StreetFiles& files, const QString& code)
{
    const std::unique_ptr<RecordSource> states = files.open(StreetFile::States);
    if (!states)
        return QString();
    const qint64 count = std::min<qint64>(StateCount, states->recordCount());
    for (qint64 n = 1; n <= count; ++n) {
        const StateListRecord state = StateListRecord::fromBytes(states->record(n));
        if (EqualsNoCase(state.Code, code))
            return TrimBlanks(state.StateName);
    }
    return QString();
}

QString CheckAddressBlockRange(StreetFiles& files, const QString& street, const QString& zip,
                               const QString& houseNumber, const QString& fallbackGrid, qint32& low, qint32& high)
{
    const QString key = PadToLength(street, BlockStreetWidth);
    const std::unique_ptr<RecordSource> blocks = files.open(StreetFile::Blocks);
    if (!blocks)
        return StreetNotFound;

    const RecordRange range = rangeOfKey(*blocks, key, [&](qint64 n) {
        return fromCp1252(blocks->record(n).left(BlockStreetWidth));
    });
    if (range.first > range.last)
        return StreetNotFound;

    const std::optional<double> zipNumber = PlainNumberValue(zip);
    const std::optional<double> number = PlainNumberValue(houseNumber);
    std::vector<AddressBlockRecord> ofZip;
    for (qint64 n = range.first; n <= range.last; ++n) {
        AddressBlockRecord block = AddressBlockRecord::fromBytes(blocks->record(n));
        if (zipNumber && double(block.Zip) == *zipNumber)
            ofZip.push_back(std::move(block));
    }

    bool mixed = false;
    QString previous;
    for (const AddressBlockRecord& block : ofZip) {
        const QString grid = block.gridText();
        if (!previous.isEmpty() && !EqualsNoCase(grid, previous)) {
            mixed = true;
            break;
        }
        previous = grid;
    }

    low = NoLowNumber;
    high = 0;
    QString result = StreetNotFound;
    for (const AddressBlockRecord& block : ofZip) {
        low = std::min(low, block.LowNumber);
        high = std::max(high, block.HighNumber);
        if (number && block.LowNumber <= *number && *number <= block.HighNumber)
            result = mixed ? block.gridText() : fallbackGrid;
    }
    if (result == StreetNotFound && !ofZip.empty())
        result = RangeNotFound;
    return result;
}

// ---- Order check --------------------------------------------------------------------

std::optional<StreetListOrderFault> FindStreetListOrderFault(const RecordSource& streetList)
{
    QString previous;
    for (qint64 n = 1; n <= streetList.recordCount(); ++n) {
        const QString name = streetNameOf(streetList, n);
        if (n > 1 && CompareCharByChar(StreetOrderKey(previous), StreetOrderKey(name), false) > 0)
            return StreetListOrderFault{n, TrimBlanks(previous), TrimBlanks(name)};
        previous = name;
    }
    return std::nullopt;
}

bool OfferSortInForOrderFault(DialogHost& dialogs, const QString& streetFilePath, const StreetListOrderFault& fault)
{
    const QString text = QStringLiteral("Your street list '") + streetFilePath
                         + QStringLiteral("' is out of alphabetical order at record ")
                         + QString::number(fault.RecordNumber) + QStringLiteral(" ('") + fault.Name
                         + QStringLiteral("' follows '") + fault.PreviousName
                         + QStringLiteral("'), so street lookups may miss streets.  Sort the street list in now?");
    return dialogs.message(text, Buttons::YesNo, Icon::Exclamation) == Answer::Yes;
}

// ---- Street name search ------------------------------------------------------------

StreetNameRange FindStreetNameRange(const RecordSource& streetList, const QString& key)
{
    // The records are probed by the sort-in's key: names it filed at the end are still found.
    const RecordRange range =
        rangeOfKey(streetList, key, [&](qint64 n) { return StreetOrderKey(streetNameOf(streetList, n)); });
    return StreetNameRange{range.first, range.last};
}

} // namespace wf
