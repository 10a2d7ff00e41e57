#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace wf {

// The station's customer database, held in its customer-database folder: the 48-byte
// entries of CstmrDbs, three sorted 16-byte indexes over them and the sorted 16-byte
// index of every job's invoice number. The catalogue's file numbers name them, and a
// search is told which index to use by its number.
namespace cstmrdbs {
constexpr int CmbNmNdx = 42;  // index by Name
constexpr int CmbAdNdx = 43;  // index by Address
constexpr int CmbTlNdx = 44;  // index by Telephone
constexpr int CstmrDbs = 45;  // the entries
constexpr int InvNdx = 78;    // every job by invoice number
} // namespace cstmrdbs

// One entry of CstmrDbs: a job's customer block, a job's location block whose address
// carries a grid reference, or a problem-customer advisory.
struct CustomerDbaseEntry {
    static constexpr int Length = 48;
    static constexpr int NameWidth = 15;
    static constexpr int AddressWidth = 15;
    static constexpr int TelephoneWidth = 12;

    QString Name;          // 15 characters as stored, blank padded
    QString Address;       // 15
    QString Telephone;     // 12
    qint32 RecordNumber = 0;  // slot of JobsCurrent, archived-job number, or BlackList record
    char Role = ' ';       // 'C' customer block, 'L' location block, 'X' advisory
    char Source = ' ';     // 'A' archived job, 'C' current job, 'B' advisory

    QByteArray toRecord() const;
    // Reads a record of at least Length bytes; throws FileError 62 on a short one.
    static CustomerDbaseEntry fromRecord(const QByteArray& record);

    bool operator==(const CustomerDbaseEntry&) const = default;
};

// One record of CmbNmNdx, CmbAdNdx or CmbTlNdx: the first 12 characters of the indexed
// field exactly as stored (case kept, blank padded) and the entry's record in CstmrDbs.
struct CustomerIndexEntry {
    static constexpr int Length = 16;
    static constexpr int KeyWidth = 12;

    QString Key;
    qint32 Pointer = 0;

    QByteArray toRecord() const;
    static CustomerIndexEntry fromRecord(const QByteArray& record);

    bool operator==(const CustomerIndexEntry&) const = default;
};

// One record of InvNdx. The pointer is signed: +n is slot n of JobsCurrent, -n is
// archived job n (record n of WipFile.Log). The last 8 bytes carry nothing and are
// written as zeros.
struct InvoiceIndex {
    static constexpr int Length = 16;

    qint32 InvoiceNumber = 0;
    qint32 Pointer = 0;

    QByteArray toRecord() const;
    static InvoiceIndex fromRecord(const QByteArray& record);

    bool operator==(const InvoiceIndex&) const = default;
};

// The field of an entry that the index of that file number is made over: Name for
// CmbNmNdx, Address for CmbAdNdx, Telephone for CmbTlNdx; empty for any other number.
QString IndexedField(const CustomerDbaseEntry& entry, int indexFileNumber);
// The width of that field (15, 15 or 12; 0 for any other number).
int IndexedFieldWidth(int indexFileNumber);
// Where that field starts in a 48-byte CstmrDbs record (0 for any other number).
int IndexedFieldOffset(int indexFileNumber);

// The stamp DtLstIndxd in the net-data folder, rewritten whole at the end of every
// build and update of the indexes: one line "#yyyy-mm-dd hh:mm:ss#" and a line end.
QString IndexStampLine(const QDateTime& moment);
// Writes the stamp file whole (temporary file renamed over it); throws FileError.
void WriteIndexStamp(const QString& path, const QDateTime& moment);
// Only the stamp's modification time counts: a station's customer database is current
// when its CstmrDbs was modified less than 91 minute boundaries away from the stamp.
int MinuteBoundariesBetween(const QDateTime& a, const QDateTime& b);
bool IsCstmrDbaseCurrent(const QDateTime& cstmrDbsModified, const QDateTime& stampModified);

} // namespace wf
