#pragma once

#include "core/openforscope.h"

#include <QByteArray>
#include <QString>

namespace wf {

class Catalogue;
class Station;

// The stock catalogue, its index, the inventory list and the inventory journal.
namespace stockfiles {
constexpr int StckList = 29;
constexpr int StckIndx = 54;
constexpr int IList = 56;
constexpr int IJrnl = 57;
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

    QByteArray toRecord() const;
    static StockListRecord fromRecord(const QByteArray& record);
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
StockRange FindStockListIndexRange(const Catalogue& files, const QString& key);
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

} // namespace wf
