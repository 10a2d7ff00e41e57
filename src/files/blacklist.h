#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace wf {

class Station;

// The problem-customer advisories, shared by every station in BlackList in the
// net-data folder: a plain sequence of 1024-byte records, record n at byte
// (n - 1) x 1024, numbered from 1. Every operation opens the file, works and closes
// it again, so the count is read anew each time.
namespace blacklist {
constexpr int FileNumber = 84;
} // namespace blacklist

// One advisory. Texts are CP1252, left-aligned and blank-padded; the notes keep
// their line ends ("\r\n").
struct BlackListRecord {
    static constexpr int Length = 1024;
    static constexpr int NmWidth = 50;
    static constexpr int AddrsWidth = 38;
    static constexpr int CtyWidth = 38;
    static constexpr int TelWidth = 12;
    static constexpr int NotesWidth = 864;
    static constexpr int StatusCount = 4;  // 0 to 3, the index of the window's status option

    QString Nm;
    QString Addrs;
    QString Cty;
    QString Tel1;
    QString Tel2;
    qint16 Status = 0;
    double Created = 0;  // days since 30 December 1899, the time as the fraction
    QString Notes;

    QByteArray toRecord() const;
    // Reads a record of at least Length bytes (the texts as stored, padding
    // included); throws FileError 62 on a shorter one.
    static BlackListRecord fromRecord(const QByteArray& record);

    bool operator==(const BlackListRecord&) const = default;
};

// The bytes a text takes in its field when stored (one a character).
int StoredTextBytes(const QString& text);

// The Created date as the window shows it, "mm/dd/yy"; empty for a value that is no
// date the program can show (not a number, or outside the years 100 to 9999).
QString CreatedDateText(double created);

// How many whole advisories the file holds (opens and closes it).
qint64 BlackListCount(Station& station);

// One advisory as read, with the count read in the same opening; number 0 reads the
// last advisory. `bytes` is empty when the file holds no record of that number.
struct BlackListRead {
    qint64 count = 0;
    qint64 number = 0;
    QByteArray bytes;
    bool found() const { return !bytes.isEmpty(); }
};
BlackListRead ReadBlackListRecord(Station& station, qint64 number);

// True when some advisory's name, trimmed, equals the trimmed name, letter case ignored.
bool IsNameOnBlackList(Station& station, const QString& name);

// The numbers of the advisories whose trimmed name is exactly the trimmed name
// (letter case counts), in file order.
QList<qint64> BlackListRecordsNamed(Station& station, const QString& name);

// The number of the first advisory whose bytes are exactly these, 0 when none is.
qint64 FindBlackListRecord(Station& station, const QByteArray& bytes);

// The writes, each under the file's exclusive write section from its read to its
// write, so that two stations never write over each other's advisories. Each
// throws FileError when the file cannot be locked, read or written.

// Appends the advisory after the last record counted under the lock; returns its number.
qint64 AppendBlackListRecord(Station& station, const BlackListRecord& record);

// Writes the advisory over record n when that record still holds `shown` (the bytes
// read when it was shown); false, and nothing written, when another station has
// changed or moved it since.
bool RewriteBlackListRecord(Station& station, qint64 number, const QByteArray& shown, const BlackListRecord& record);

// Removes record n when it still holds `shown`, moving every later advisory one
// record down, by one whole-file replacement; returns the count left, or nothing
// (and the file unchanged) when another station has changed or moved it since.
std::optional<qint64> DeleteBlackListRecord(Station& station, qint64 number, const QByteArray& shown);

} // namespace wf
