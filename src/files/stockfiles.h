#pragma once

#include "core/openforscope.h"
#include "core/records.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

namespace wf {

class Catalogue;
class Station;

// The stock catalogue, its index, the inventory list and the inventory journal.
namespace stockfiles {
constexpr int StckList = 29;
constexpr int StckIndx = 54;
constexpr int IList = 56;
constexpr int IJrnl = 57;
constexpr int SpplrLst = 55;
constexpr int StckAux = 69;
// The location code that matches every unit of a part, removed ones included.
inline const char* const AnyLocation = "**";
} // namespace stockfiles

// The inventory files (IList, IJrnl) open for one piece of work.
class InventoryFilesOpen : public OpenForScope {
public:
    explicit InventoryFilesOpen(Catalogue& files)
        : OpenForScope(files, stockfiles::IList, [&files] { files.OpenInventoryFiles(); },
                       [&files] { files.CloseInventoryFiles(); })
    {
    }
};

// The stock catalogue files (StckList, StckAux, StckIndx, OrdrLst) open for one piece of work.
class StockListFilesOpen : public OpenForScope {
public:
    explicit StockListFilesOpen(Catalogue& files)
        : OpenForScope(files, stockfiles::StckIndx, [&files] { files.OpenStockListFiles(); },
                       [&files] { files.CloseStockListFiles(); })
    {
    }
};

// The supplier list (SpplrLst) open for one piece of work.
class SupplierListFilesOpen : public OpenForScope {
public:
    explicit SupplierListFilesOpen(Catalogue& files)
        : OpenForScope(files, stockfiles::SpplrLst, [&files] { files.OpenSupplierListFiles(); },
                       [&files] { files.CloseSupplierListFiles(); })
    {
    }
};

// One catalogue item of StckList, all texts: its part numbers (the first filled one
// controls), the make and type it fits, description, prices as typed, the truck and
// storeroom quantity texts, the marks of its supplementary information and the
// minimums of the three further truck types.
struct StockListRecord {
    static constexpr int Length = 96;
    static constexpr int OemWidth = 16;
    static constexpr int IndWidth = 10;
    static constexpr int OthrWidth = 6;
    static constexpr int DescriptionWidth = 28;
    static constexpr int PriceWidth = 7;
    static constexpr int QuantityWidth = 2;
    static constexpr int ReservedWidth = 6;

    QString Oem;
    QString Ind;
    QString Othr;
    QString Mk;
    QString Tp;
    QString Description;
    QString Retail;
    QString Dscnt;
    QString Trk;
    QString Sto;
    QString TruckMark;
    QString OtherMark;
    QString TruckType1Min;
    QString TruckType2Min;
    QString TruckType3Min;
    // The 6 bytes after the minimums, kept as read so a rewrite leaves them as they
    // were; blanks in a new item.
    QByteArray Reserved;

    QByteArray toRecord() const;
    static StockListRecord fromRecord(const QByteArray& record);
};

// The supplementary information of a catalogue item: record n of StckAux belongs to
// StckList record n and is read only when the item's OtherMark is "O". Bin places in
// the office and on the truck, the preferred vendor, the ideal and the highest
// acceptable cost (0 when not given), five further part numbers and free notes. Zero
// bytes (a record past the end of the file) read as blanks.
struct StockAuxRecord {
    static constexpr int Length = 512;
    static constexpr int BinWidth = 7;
    static constexpr int VendorWidth = 12;
    static constexpr int PartNumberWidth = 16;
    static constexpr int PartNumberCount = 5;
    static constexpr int NotesWidth = 390;

    QString BinOffice;
    QString BinTruck;
    QString BestVendor;
    Currency IdealCost;
    Currency MaximumCost;
    std::array<QString, PartNumberCount> OtherPartNumbers;
    QString Notes;

    QByteArray toRecord() const;
    static StockAuxRecord fromRecord(const QByteArray& record);
};

// One supplier of SpplrLst: the initials that name it in IList and IJrnl, and its
// full name. Zero bytes read as blanks.
struct SupplierListEntry {
    static constexpr int Length = 32;
    static constexpr int AbbreviationWidth = 3;
    static constexpr int NameWidth = 29;

    QString Abbreviation;
    QString Name;

    QByteArray toRecord() const;
    static SupplierListEntry fromRecord(const QByteArray& record);
};

// One entry of the sorted index StckIndx: the key (a part number or the first 16
// characters of a description), the text shown beside it, the source ("S"), the kind
// ("Y" controlling number, "N" further number, "S" description) and the item's record
// number in StckList.
struct StockListIndexRecord {
    static constexpr int Length = 48;
    static constexpr int KeyWidth = 16;
    static constexpr int TextWidth = 18;
    static constexpr int ReservedWidth = 10;

    QString Key;
    QString Text;
    QString Source = QStringLiteral("S");
    QString Kind;
    qint16 StockRecord = 0;

    QByteArray toRecord() const;
    static StockListIndexRecord fromRecord(const QByteArray& record);
};

// One physical unit of IList: where it is ("OF" storeroom, a technician's initials,
// "--" removed), its controlling part number, description, the day received and the
// day it came to its location (stored date values, days alone), its cost and share of
// shipping, and its supplier.
struct InventoryListRecord {
    static constexpr int Length = 72;
    static constexpr int LocationWidth = 2;
    static constexpr int PartNumberWidth = 16;
    static constexpr int DescriptionWidth = 25;
    static constexpr int SupplierWidth = 3;
    static constexpr int ReservedWidth = 2;
    static constexpr int PartNumberOffset = 2;

    QString Location;
    QString PartNumber;
    QString Description;
    double Purchased = 0;
    double InStockSince = 0;
    float Cost = 0;
    float ShippingShare = 0;
    QString Supplier;

    QByteArray toRecord() const;
    static InventoryListRecord fromRecord(const QByteArray& record);
};

// One movement of IJrnl: the part, where from and to, how many, the total value
// (units x (cost + shipping share)) and the day moved (a stored date value, the day
// alone).
struct InventoryJournalRecord {
    static constexpr int Length = 40;
    static constexpr int PartNumberWidth = 16;
    static constexpr int PlaceWidth = 3;
    static constexpr int ReservedWidth = 4;

    QString PartNumber;
    QString From;
    QString To;
    qint16 Quantity = 0;
    float Value = 0;
    double MovedOn = 0;

    QByteArray toRecord() const;
    static InventoryJournalRecord fromRecord(const QByteArray& record);
};

// Record n of the open StckList and IList (blank past the end). Throw FileError.
StockListRecord ReadStockListRecord(const Catalogue& files, qint64 record);
InventoryListRecord ReadInventoryUnit(const Catalogue& files, qint64 record);

// The one order of every sort and search of these files: blanks (and the zero bytes
// of unfilled fields) trimmed, then character by character without regard to letter
// case, a prefix before the longer text. Negative, 0 or positive.
int CompareStockTexts(const QString& a, const QString& b);

// A run of records whose key field begins with a key: how many, and the record
// numbers of the first and last (meaningless with a count of 0).
struct StockRange {
    qint64 count = 0;
    qint64 first = 0;
    qint64 last = 0;
};

// The StckIndx entries whose Key begins with the key (its length as passed, trailing
// blanks included, decides how much of each Key counts), by halving the open index.
// Throws FileError.
// Read through the index's cached view, one view for the whole search.
StockRange FindStockListIndexRange(const Catalogue& files, const QString& key);
// The same over one view of StckIndx, so that a caller reading the entries found
// reads them from the very version it searched.
StockRange FindStockListIndexRange(const ReadView& index, const QString& key);
// Index entry n of a view (blank past its end).
StockListIndexRecord StockListIndexEntryOf(const ReadView& index, qint64 n);
// The same over the open IList and its PartNumber.
StockRange FindInventoryListRange(const Catalogue& files, const QString& partNumber);

// The first unit of the part's run at the location ("**": the first of the run), with
// its record number; record number 0 when none. With openFiles the inventory files are
// opened for the search and closed again; otherwise IList is open already.
struct InventoryUnitFound {
    qint64 recordNumber = 0;
    InventoryListRecord unit;
};
InventoryUnitFound FindInventoryUnitAtLocation(Station& station, const QString& partNumber,
                                               const QString& location, bool openFiles);
// How many units of the part's run are at the location ("**": the whole run).
qint64 CountInventoryUnitsAtLocation(Station& station, const QString& partNumber, const QString& location,
                                     bool openFiles);

// Whether a stock catalogue has been set up: an index of more than one record's
// length. Throws FileError.
bool StockCatalogueIsSetUp(Station& station);

// The supplementary information of the item at a StckList record number (blank past
// the end of StckAux); the stock list files are opened and closed here. Throws FileError.
StockAuxRecord ReadStockAux(Station& station, qint32 stockRecord);
// Every supplier in file order, read in blocks; the supplier list is opened and
// closed here. Throws FileError.
QList<SupplierListEntry> ReadSupplierList(Station& station);

} // namespace wf
