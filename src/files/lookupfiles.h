#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace wf {

class ReadView;

// The supplied parts-lookup data in the install folder: Models, one 192-byte record
// for each appliance model in the order of its key, and Parts, one 128-byte record
// for each part in the order of its number. Both come with the data and are only ever
// read; nothing of this system writes them. Brands and Types beside them are text,
// one name to a 24-byte line (22 characters, CR LF).
namespace lookupfiles {
constexpr int ListLineLength = 24;
constexpr int ListNameWidth = 22;
} // namespace lookupfiles

// One model of Models: its number (the file's key), the entries of the type and brand
// lists that name its appliance type and make (0 blank), the reference of the fiche
// that covers it, and the record numbers in Parts of its up to 38 parts in listing
// order (the first 0 ends the list).
struct LookupModelRecord {
    static constexpr int Length = 192;
    static constexpr int KeyWidth = 26;
    static constexpr int FicheRefWidth = 10;
    static constexpr int PartLinks = 38;

    QString ModelKey;
    qint16 TypeIndex = 0;
    qint16 BrandIndex = 0;
    QString FicheRef;
    std::array<qint32, PartLinks> PartRecords{};

    QByteArray toRecord() const;
    static LookupModelRecord fromRecord(const QByteArray& record);
};

// One part of Parts: its number (the file's key), description, the brand list's entry
// of its make, cost, list price and a third amount (ten-thousandths), the more
// information on it, and the record numbers in Parts of a substitute and of a second
// related part (0 none). The record's last 16 bytes are reserved.
struct LookupPartRecord {
    static constexpr int Length = 128;
    static constexpr int KeyWidth = 16;
    static constexpr int DescriptionWidth = 20;
    static constexpr int MoreInfoWidth = 42;
    static constexpr int ReservedWidth = 16;

    QString PartNumber;
    QString Description;
    qint16 MakeIndex = 0;
    Currency Cost;
    Currency ListPrice;
    Currency ThirdPrice;
    QString MoreInfo;
    qint32 SubstituteRecord1 = 0;
    qint32 SubstituteRecord2 = 0;

    QByteArray toRecord() const;
    static LookupPartRecord fromRecord(const QByteArray& record);
};

// Record n (1 to the view's count) of a view of Models or Parts.
LookupModelRecord LookupModelAt(const ReadView& models, qint64 n);
LookupPartRecord LookupPartAt(const ReadView& parts, qint64 n);
// The key of record n read from its head alone, as stored (padding included): what
// the searches compare. A number outside the view throws FileError 63.
QString LookupModelKeyAt(const ReadView& models, qint64 n);
QString LookupPartNumberAt(const ReadView& parts, qint64 n);

} // namespace wf
