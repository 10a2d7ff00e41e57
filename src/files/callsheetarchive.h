#pragma once

#include "files/callsheetfile.h"

#include <QByteArray>
#include <QDate>
#include <QString>


namespace wf {

class RecordReader;

class Station;

// The call sheet archive CllShtFl.Arc: finished call sheets one after the other,
// each the sheet's active desk (2 bytes), status (1), origin desk (2) and origin
// time (8, a stored date), then its 15 texts each after its 2-byte length, exactly
// as the call sheet slot held them. Its log CllshtLg.Arc holds, in 4-byte record k,
// the 1-based byte position at which archived sheet k begins. Both only ever grow.
namespace callsheetarchive {
constexpr int ArchiveFileNumber = 5;  // the catalogue's number for CllShtFl.Arc
constexpr int LogFileNumber = 6;      // CllshtLg.Arc
constexpr int TempFileNumber = 7;     // CllShtFl.Tmp, the local working copy
constexpr int LogRecordLength = 4;
constexpr int FixedLength = 13;
constexpr int EmptyRecordLength = FixedLength + 2 * callsheetfile::TextCount;  // 43
// The longest record a call sheet slot can give.
constexpr int MaxRecordLength = callsheetfile::SlotLength - callsheetfile::FixedLength + FixedLength;
} // namespace callsheetarchive

// The archive record of a sheet.
QByteArray EncodeCallsheetArchiveRecord(const CallsheetRecord& record);

// Reads the fixed fields an archive record begins with (FixedLength bytes; throws
// FileError 62 when the reader holds fewer).
void ReadCallsheetArchiveHead(RecordReader& reader, CallsheetRecord& record);

// Reads an archive record from the start of `bytes` (the record may be followed by
// others). Fills the archived fields of `record` (the wake-up setting and the survey
// mark are not archived and stay empty) and sets `length` to the record's length.
// Returns an empty text when the record is whole, else what is damaged.
QString DecodeCallsheetArchiveRecord(const QByteArray& bytes, CallsheetRecord& record, int& length);

// The number of archived sheets a log of that length counts: whole 4-byte records.
qint64 CountArchivedCallsheets(qint64 logLength);

// Archived sheet k (from 1) of the open archive files 5 and 6: its log entry, then
// its record at the position the entry gives. `failure` says what could not be read
// (a number past the log, a position outside the archive, a damaged record).
struct ArchivedCallsheetRead {
    CallsheetRecord record;
    qint64 position = 0;
    QString failure;
    bool whole() const { return failure.isEmpty(); }
};
ArchivedCallsheetRead ReadArchivedCallsheet(Station& station, qint64 k);

} // namespace wf
