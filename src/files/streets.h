#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace wf {

class Catalogue;
class DialogHost;
class Station;
struct ZoneTable;

// The reference files of the service area: the street list (map-set code + ".str")
// with the streets added since the last sort-in ("AddStrts"), the city list (".cty"),
// the state list ("wrenfeld.stl") and the address blocks (".blk"). All are files of
// fixed-length records, record 1 first; texts are CP1252, blank-padded.

// One street, zip and grid of the street list or of AddStrts (48 bytes). The fields
// hold the texts as stored, padding included.
struct StreetRecord {
    static constexpr int Length = 48;

    QString StreetName;  // 28, left-justified
    QString Zip;         // 5, left-justified
    QString City;        // 3, city initials, right-justified
    QString GridPage;    // 4, right-justified
    QString GridColumn;  // 3, right-justified
    QString GridRow;     // 3, right-justified

    static StreetRecord fromBytes(const QByteArray& bytes, const QString& fileName = QString());
    // The record as written: name and zip left-justified, initials and grid parts
    // right-justified, a carriage return and line feed at the end.
    QByteArray toBytes() const;
    // The trimmed grid parts joined without separators ("46D3").
    QString gridText() const;
};

// One city of the city list (32 bytes).
struct CityRecord {
    static constexpr int Length = 32;

    QString Initials;   // 3, left-justified
    QString Spacer;     // 1, not interpreted
    QString CityName;   // 26, "CITY, ST"
    QString Tail;       // 2, not interpreted

    static CityRecord fromBytes(const QByteArray& bytes, const QString& fileName = QString());
    QByteArray toBytes() const;
};

// One state of the state list (25 bytes).
struct StateListRecord {
    static constexpr int Length = 25;

    QString Code;       // 2
    QString Spacer;     // 1
    QString StateName;  // 20
    QString Tail;       // 2

    static StateListRecord fromBytes(const QByteArray& bytes, const QString& fileName = QString());
    QByteArray toBytes() const;
};

// One block of house numbers of a street within one zip (48 bytes, no line end).
struct AddressBlockRecord {
    static constexpr int Length = 48;

    QString Street;      // 26
    qint32 Zip = 0;
    qint32 LowNumber = 0;
    qint32 HighNumber = 0;
    QString GridPage;    // 4
    QString GridColumn;  // 3
    QString GridRow;     // 3

    static AddressBlockRecord fromBytes(const QByteArray& bytes, const QString& fileName = QString());
    QByteArray toBytes() const;
    QString gridText() const;
};

// Fixed-length records read by number, 1 to recordCount(). Reading throws FileError.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    virtual qint64 recordCount() const = 0;
    virtual QByteArray record(qint64 recordNumber) const = 0;
};

// Records held in memory: a whole file's bytes cut into records of one length (a
// short last record counts as a record, its missing bytes read as zero).
class RecordBytes : public RecordSource {
public:
    RecordBytes(QByteArray bytes, int recordLength);
    qint64 recordCount() const override;
    QByteArray record(qint64 recordNumber) const override;

private:
    QByteArray bytes_;
    int length_;
};

// Which of the files a lookup opens for itself.
enum class StreetFile { Additions, Cities, States, Blocks };

// Where the lookups find the files: the street list and the other files, each as it
// stands at the lookup; the street list's source stays valid as long as the files
// object, the others' until they go away.
class StreetFiles {
public:
    virtual ~StreetFiles() = default;
    // The street list, or nullptr when it is not open. Throws FileError when it
    // cannot be read.
    virtual const RecordSource* streetList() = 0;
    // The file as it stands now; nullptr when it does not exist. Throws FileError
    // when it exists but cannot be read.
    virtual std::unique_ptr<RecordSource> open(StreetFile which) = 0;
};

// A station's files: the street list at the station's StreetFilePath while the list
// is open (OpenStreetListFiles, done at start-up), read through the station's read
// view of that path, so a list replaced by a sort-in or a copy, or the list of a new
// map set, is read anew at the next lookup; the city, state
// and block files through their views too; the additions, which grow in place, read
// whole at each lookup under a free file number. Files are found in their folder
// without regard to case.
class StationStreetFiles : public StreetFiles {
public:
    explicit StationStreetFiles(Station& station);
    ~StationStreetFiles() override;
    const RecordSource* streetList() override;
    std::unique_ptr<RecordSource> open(StreetFile which) override;

private:
    Station& station_;
    std::unique_ptr<RecordSource> list_;
};

// The zone of a zip code in the zone list, searched in its order: the first entry's
// zone, or nothing when the zip is not listed (or there is no zone list).
using ZoneOfZip = std::function<std::optional<QString>(const QString& zip)>;
// That search over the station's zone list.
ZoneOfZip ZonesOf(const ZoneTable& zones);

// What the street lookup tells: all empty when the street is not found.
struct StreetCityAndGrid {
    QString CityName;    // the trimmed city name; empty when the initials are not listed
    QString GridText;    // "[" + the joined grid parts + "]"
    QString ZoneSuffix;  // ZoneTag of the zone when the street's zip lies in a zone
};

// The zone tag the street insertion puts after a city line's zip: " [Z" + zone + "]".
QString ZoneTag(const QString& zone);
// The city line without the zone tag at its end ("RIVERTON, ST 12345 [Z3]" gives
// "RIVERTON, ST 12345"): the tag is this program's own marker, so what leaves the
// program as an address (mailing lists, bills, claim forms and files) goes without it.
// A line without a tag is given back as it is.
QString CityLineWithoutZoneTag(const QString& cityLine);

// The key the street list is kept in order by (the one the sort-in files streets
// under): the name itself when its first non-blank character is a digit or a letter,
// else "ZZZZZ", so such names stand at the end of the list.
QString StreetOrderKey(const QString& name);

// Finds the street with this zip (the name upper-cased, without house number; the
// zip compared with all five characters of the field): first in the street list,
// by its order, then in AddStrts from its first record on. Nothing is reported: a
// file that cannot be read contributes no match.
StreetCityAndGrid FindStreetCityAndGrid(StreetFiles& files, const QString& street, const QString& zip,
                                        const ZoneOfZip& zoneOfZip = {});

// The initials of the city a typed city line names ("RIVERTON, ST 12345 [Z3]"), as
// stored (three characters); empty when no city matches, and for an empty line.
QString GetCityInitials(StreetFiles& files, const QString& cityLine);
// The 26-character city name of these initials as stored; empty when not listed.
QString GetCityNameForInitials(StreetFiles& files, const QString& initials);
// The trimmed name of a two-letter state code; empty when not listed.
QString GetStateName(StreetFiles& files, const QString& code);

// The grid of a house number in the address blocks of a street and zip:
// "StreetNotFound" when no block of the street has this zip, "RangeNotFound" when
// blocks of the zip exist but none covers the number, else the fallback grid text
// when the zip's blocks agree on one grid, or the covering block's joined grid parts
// when they do not. low and high receive the smallest LowNumber and the largest
// HighNumber of the street's blocks in that zip (99999999 and 0 when the street has
// blocks but none in the zip); they are left alone when the street has no block.
QString CheckAddressBlockRange(StreetFiles& files, const QString& street, const QString& zip,
                               const QString& houseNumber, const QString& fallbackGrid, qint32& low, qint32& high);

// A place where the street list is out of order: the record whose name sorts before
// the name of the record ahead of it.
struct StreetListOrderFault {
    qint64 RecordNumber = 0;
    QString PreviousName;  // trimmed
    QString Name;          // trimmed
};

// The street list's order check, one pass over the list. The lookups halve the list
// by its order, so a list out of order silently misses streets; start-up runs this
// check and offers the sort-in.
std::optional<StreetListOrderFault> FindStreetListOrderFault(const RecordSource& streetList);
// Tells the user where the street list is out of order and offers to sort it in;
// true when the user wants the sort-in.
bool OfferSortInForOrderFault(DialogHost& dialogs, const QString& streetFilePath, const StreetListOrderFault& fault);

// The records of the street list whose names equal the key over the shorter of the
// two lengths, found by halving the list in its order (StreetOrderKey): the first
// and the last record number, first > last when none does. Throws FileError.
struct StreetNameRange {
    qint64 first = 1;
    qint64 last = 0;
};
StreetNameRange FindStreetNameRange(const RecordSource& streetList, const QString& key);

} // namespace wf
