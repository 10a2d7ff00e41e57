/*
 * Converts the fixed-length records of the stock, inventory and supplier files to and from
 * structs, and finds runs of records by key prefix in the sorted ones. Each record type has one
 * compile-time layout that serves both toRecord and fromRecord, so the two directions cannot
 * disagree about an offset. Range searches go through findSortedRange, which relies on the file
 * being sorted in the order of CompareStockTexts; the unit lookups then scan the run it returns.
 * Functions taking a Station can open the files for the length of the call, while those taking a
 * Catalogue need them open already.
 */
#include "files/stockfiles.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/openforscope.h"
#include "core/readview.h"
#include "core/records.h"
#include "core/station.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace wf {

namespace {

bool isStockBlank(QChar c)
{
    // Only the space and the zero character count as blank; a tab, for instance, stays part of the
    // text.
    return c == QLatin1Char(' ') || c == QChar(0);
}

QStringView trimStockText(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isStockBlank(text.at(start)))
        ++start;
    while (end > start && isStockBlank(text.at(end - 1)))
        --end;
    // The result points into `text` and holds no copy, so the string passed must outlive it.
    return QStringView(text).mid(start, end - start);
}

// The key field of a record, read from the record's head only.
QString stockKeyField(const Catalogue& files, int number, qint64 recordNumber, int offset, int width)
{
    // Reads just up to the end of the field: for a part number of IList that is 2 + 16 = 18 of the
    // record's 72 bytes.
    RecordReader reader(files.getRecordHead(number, recordNumber, offset + width), files.pathOf(number));
    reader.skip(offset);
    return reader.fixedText(width);
}

// The two searches by halving over records 1 to N of a file sorted by one text field;
// probe gives the field of a record.
template <typename Probe>
StockRange findSortedRange(qint64 records, const QString& key, const Probe& keyField)
{
    const qsizetype keyLength = key.size();
    // Cutting each field to the key's length turns equality into "begins with": for the key "AB"
    // the field "ABC123" is compared as "AB". An empty key matches every record.
    const auto probe = [&](qint64 recordNumber) { return keyField(recordNumber).left(keyLength); };
    // 0 and records + 1 lie outside the file and are never probed. Throughout, records up to lo
    // are not above the key and records from hi on are above it, so lo ends on the last candidate.
    // With AA, AB, AB, AC, AD and the key AB, the probes at 3 and 4 leave lo at 3.
    qint64 lo = 0;
    qint64 hi = records + 1;
    while (hi - lo >= 2) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (CompareStockTexts(key, probe(mid)) < 0)
            hi = mid;
        else
            lo = mid;
    }
    const qint64 last = lo;
    // The second halving looks for the first record not below the key, and only up to the last
    // candidate. In the same example the probes at 2 and 1 leave hi at 2, so the run is 2 to 3,
    // count 2.
    lo = 0;
    hi = last + 1;
    while (hi - lo >= 2) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (CompareStockTexts(probe(mid), key) < 0)
            lo = mid;
        else
            hi = mid;
    }
    StockRange range;
    range.first = hi;
    range.last = last;
    // Without a match hi stays at last + 1, which gives a count of 0; an empty file ends the same
    // way with first 1 and last 0.
    range.count = std::max<qint64>(0, last - hi + 1);
    return range;
}

// Whether a unit's record is at the location ("**": any), told from its first two
// bytes without reading the rest of the record.
bool atStockLocation(QByteArrayView record, const QString& location)
{
    if (location == QLatin1String(stockfiles::AnyLocation))
        return true;
    // The field as stored, its padding included, against the location as passed.
    if (location.size() != InventoryListRecord::LocationWidth)
        return false;
    // The width check above makes both indexes valid for the location. Each stored byte is decoded
    // before its case is folded, so accented letters also match in either case.
    for (int i = 0; i < InventoryListRecord::LocationWidth; ++i)
        if (cp1252Char(static_cast<unsigned char>(record.at(i))).toUpper() != location.at(i).toUpper())
            return false;
    return true;
}

// Visits the units of the part's run at the location in record order until the
// visitor says stop.
void visitUnitsAtLocation(Station& station, const QString& partNumber, const QString& location, bool openFiles,
                          const std::function<bool(qint64, QByteArrayView)>& visit)
{
    // Declared before the scan, so the scan is destroyed first and the files stay open until it is
    // done, also on an early return or an exception.
    std::optional<InventoryFilesOpen> open;
    if (openFiles)
        open.emplace(station.catalogue);
    const StockRange range = FindInventoryListRange(station.catalogue, partNumber);
    if (range.count == 0)
        return;
    // The visitor is called only for units at the location; the others are passed over and the
    // scan goes on. The run is sorted by part number, and nothing here expects units of one
    // location to lie together.
    for (BlockScan scan(station.catalogue, stockfiles::IList, range.first, range.last); scan.next();)
        if (atStockLocation(scan.record(), location) && !visit(scan.recordNumber(), scan.record()))
            return;
}

} // namespace

// The four records' layouts, each field once in stored order.
namespace {

// The order of the fields is the file format: swapping two moves their bytes even where the total
// stays 96.
constexpr auto StockListFields = [] {
    using namespace fields;
    using R = StockListRecord;
    return layout<R>(text(&R::Oem, R::OemWidth), text(&R::Ind, R::IndWidth), text(&R::Othr, R::OthrWidth),
                     text(&R::Mk, 2), text(&R::Tp, 2), text(&R::Description, R::DescriptionWidth),
                     text(&R::Retail, R::PriceWidth), text(&R::Dscnt, R::PriceWidth),
                     text(&R::Trk, R::QuantityWidth), text(&R::Sto, R::QuantityWidth), text(&R::TruckMark, 1),
                     text(&R::OtherMark, 1), text(&R::TruckType1Min, R::QuantityWidth),
                     text(&R::TruckType2Min, R::QuantityWidth), text(&R::TruckType3Min, R::QuantityWidth),
                     bytes(&R::Reserved, R::ReservedWidth));
}();
// Stops the build when a width changes without the record length: 16 + 10 + 6 + 2 + 2 + 28 + 2 x 7
// + 2 x 2 + 2 x 1 + 3 x 2 + 6 = 96.
static_assert(StockListFields.bytes() == StockListRecord::Length);

// The last 10 bytes have no member, unlike Reserved in StockListRecord, so reading an entry and
// writing it back does not carry their content over.
constexpr auto StockListIndexFields = [] {
    using namespace fields;
    using R = StockListIndexRecord;
    return layout<R>(text(&R::Key, R::KeyWidth), text(&R::Text, R::TextWidth), text(&R::Source, 1),
                     text(&R::Kind, 1), int16(&R::StockRecord), filler(R::ReservedWidth));
}();
static_assert(StockListIndexFields.bytes() == StockListIndexRecord::Length);

constexpr auto InventoryListFields = [] {
    using namespace fields;
    using R = InventoryListRecord;
    return layout<R>(text(&R::Location, R::LocationWidth), text(&R::PartNumber, R::PartNumberWidth),
                     text(&R::Description, R::DescriptionWidth), date(&R::Purchased), date(&R::InStockSince),
                     single(&R::Cost), single(&R::ShippingShare), text(&R::Supplier, R::SupplierWidth),
                     filler(R::ReservedWidth));
}();
static_assert(InventoryListFields.bytes() == InventoryListRecord::Length);
// stockKeyField takes the part number straight from the record's bytes without the layout, so the
// offset has to follow the location's width or the search would compare the wrong bytes.
static_assert(InventoryListRecord::PartNumberOffset == InventoryListRecord::LocationWidth);

constexpr auto InventoryJournalFields = [] {
    using namespace fields;
    using R = InventoryJournalRecord;
    return layout<R>(text(&R::PartNumber, R::PartNumberWidth), text(&R::From, R::PlaceWidth),
                     text(&R::To, R::PlaceWidth), int16(&R::Quantity), single(&R::Value), date(&R::MovedOn),
                     filler(R::ReservedWidth));
}();
static_assert(InventoryJournalFields.bytes() == InventoryJournalRecord::Length);

// A text of the supplementary files: as a fixed text, the zero bytes of a record
// never written (past the end of the file) read as blanks.
struct BlankText {
    int width;
    constexpr int bytes() const { return width; }
    void read(RecordReader& r, QString& value) const
    {
        value = r.fixedText(width);
        // Done on reading only. The struct then holds blanks, so a record written back stores
        // blanks where the zero bytes were.
        value.replace(QChar(0), QLatin1Char(' '));
    }
    void write(RecordWriter& w, const QString& value) const { w.fixedText(value, width); }
};

// The one array entry covers all five part numbers: 2 x 7 + 12 + 2 x 8 + 5 x 16 + 390 = 512 bytes.
constexpr auto StockAuxFields = [] {
    using namespace fields;
    using R = StockAuxRecord;
    return layout<R>(field(&R::BinOffice, BlankText{R::BinWidth}), field(&R::BinTruck, BlankText{R::BinWidth}),
                     field(&R::BestVendor, BlankText{R::VendorWidth}), currency(&R::IdealCost),
                     currency(&R::MaximumCost), array(&R::OtherPartNumbers, BlankText{R::PartNumberWidth}),
                     field(&R::Notes, BlankText{R::NotesWidth}));
}();
static_assert(StockAuxFields.bytes() == StockAuxRecord::Length);

constexpr auto SupplierListFields = [] {
    using namespace fields;
    using R = SupplierListEntry;
    return layout<R>(field(&R::Abbreviation, BlankText{R::AbbreviationWidth}),
                     field(&R::Name, BlankText{R::NameWidth}));
}();
static_assert(SupplierListFields.bytes() == SupplierListEntry::Length);

} // namespace

QByteArray StockListRecord::toRecord() const
{
    return StockListFields.encode(*this);
}

StockListRecord StockListRecord::fromRecord(const QByteArray& record)
{
    return StockListFields.decode(record, QStringLiteral("StckList"));
}

QByteArray StockListIndexRecord::toRecord() const
{
    return StockListIndexFields.encode(*this);
}

StockListIndexRecord StockListIndexRecord::fromRecord(const QByteArray& record)
{
    return StockListIndexFields.decode(record, QStringLiteral("StckIndx"));
}

QByteArray InventoryListRecord::toRecord() const
{
    return InventoryListFields.encode(*this);
}

InventoryListRecord InventoryListRecord::fromRecord(const QByteArray& record)
{
    return InventoryListFields.decode(record, QStringLiteral("IList"));
}

QByteArray InventoryJournalRecord::toRecord() const
{
    return InventoryJournalFields.encode(*this);
}

InventoryJournalRecord InventoryJournalRecord::fromRecord(const QByteArray& record)
{
    return InventoryJournalFields.decode(record, QStringLiteral("IJrnl"));
}

QByteArray StockAuxRecord::toRecord() const
{
    return StockAuxFields.encode(*this);
}

StockAuxRecord StockAuxRecord::fromRecord(const QByteArray& record)
{
    return StockAuxFields.decode(record, QStringLiteral("StckAux"));
}

QByteArray SupplierListEntry::toRecord() const
{
    return SupplierListFields.encode(*this);
}

SupplierListEntry SupplierListEntry::fromRecord(const QByteArray& record)
{
    return SupplierListFields.decode(record, QStringLiteral("SpplrLst"));
}

StockListRecord ReadStockListRecord(const Catalogue& files, qint64 record)
{
    return StockListRecord::fromRecord(files.getRecord(stockfiles::StckList, record));
}

InventoryListRecord ReadInventoryUnit(const Catalogue& files, qint64 record)
{
    return InventoryListRecord::fromRecord(files.getRecord(stockfiles::IList, record));
}

// The files are searched by halving in this order, so a change here would make searches miss
// records in files already sorted by the old rule.
int CompareStockTexts(const QString& a, const QString& b)
{
    // Leading blanks are dropped as well as trailing ones, so " AB" equals "AB".
    const QStringView left = trimStockText(a);
    const QStringView right = trimStockText(b);
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        // Compares character codes, not numbers or a language's alphabet: "10" comes before "9".
        const char16_t l = left.at(i).toUpper().unicode();
        const char16_t r = right.at(i).toUpper().unicode();
        if (l != r)
            return l < r ? -1 : 1;
    }
    if (left.size() == right.size())
        return 0;
    return left.size() < right.size() ? -1 : 1;
}

StockRange FindStockListIndexRange(const Catalogue& files, const QString& key)
{
    return FindStockListIndexRange(*files.readView(stockfiles::StckIndx), key);
}

StockRange FindStockListIndexRange(const ReadView& index, const QString& key)
{
    // Key is the first field of the entry, so its 16 bytes are decoded from the record's start
    // without an offset.
    return findSortedRange(index.recordCount(), key, [&index](qint64 n) {
        return fromCp1252(index.recordData(n), StockListIndexRecord::KeyWidth);
    });
}

StockListIndexRecord StockListIndexEntryOf(const ReadView& index, qint64 n)
{
    return StockListIndexRecord::fromRecord(index.record(n));
}

StockRange FindInventoryListRange(const Catalogue& files, const QString& partNumber)
{
    // The record count is taken once, before the first probe. Each probe reads a record head
    // through the catalogue; for 10,000 records the two halvings need at most 28 of them.
    return findSortedRange(files.recordCount(stockfiles::IList), partNumber, [&files](qint64 n) {
        return stockKeyField(files, stockfiles::IList, n, InventoryListRecord::PartNumberOffset,
                             InventoryListRecord::PartNumberWidth);
    });
}

InventoryUnitFound FindInventoryUnitAtLocation(Station& station, const QString& partNumber,
                                               const QString& location, bool openFiles)
{
    InventoryUnitFound found;
    // Returning false ends the scan at the first unit that matches. If none does, `found` keeps
    // its default record number 0.
    visitUnitsAtLocation(station, partNumber, location, openFiles, [&found](qint64 recordNumber, QByteArrayView unit) {
        found.recordNumber = recordNumber;
        found.unit = InventoryListRecord::fromRecord(unit.toByteArray());
        return false;
    });
    return found;
}

qint64 CountInventoryUnitsAtLocation(Station& station, const QString& partNumber, const QString& location,
                                     bool openFiles)
{
    qint64 count = 0;
    // Returns true each time so that the whole run is visited; the count therefore costs a scan of
    // all the part's units, whatever the location.
    visitUnitsAtLocation(station, partNumber, location, openFiles, [&count](qint64, QByteArrayView) {
        ++count;
        return true;
    });
    return count;
}

bool StockCatalogueIsSetUp(Station& station)
{
    StockListFilesOpen open(station.catalogue);
    // An index of exactly 48 bytes, a single record, does not count as set up; one of 96 bytes
    // does.
    return station.catalogue.lengthOf(stockfiles::StckIndx) > StockListIndexRecord::Length;
}

StockAuxRecord ReadStockAux(Station& station, qint32 stockRecord)
{
    // The object needs a name: an unnamed temporary would end with this statement, before the
    // record is read.
    StockListFilesOpen open(station.catalogue);
    return StockAuxRecord::fromRecord(station.catalogue.getRecord(stockfiles::StckAux, stockRecord));
}

QList<SupplierListEntry> ReadSupplierList(Station& station)
{
    SupplierListFilesOpen open(station.catalogue);
    QList<SupplierListEntry> suppliers;
    // Without record bounds the scan covers the whole file, so blank entries are returned like the
    // others.
    for (BlockScan scan(station.catalogue, stockfiles::SpplrLst); scan.next();)
        suppliers << SupplierListEntry::fromRecord(scan.recordBytes());
    return suppliers;
}

} // namespace wf
