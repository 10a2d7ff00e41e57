#pragma once

#include "core/archivetext.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace wf {

class Catalogue;
class Station;

// The 16 texts that a job record and an archived job share, by position: 0
// (CustomerName) to 15 (History).
template <typename Record>
auto& jobTextOf(Record& record, int index)
{
    switch (index) {
    case 0: return record.CustomerName;
    case 1: return record.CustomerAddress;
    case 2: return record.CustomerCity;
    case 3: return record.CustomerTel1;
    case 4: return record.CustomerTel2;
    case 5: return record.LocationName;
    case 6: return record.LocationAddress;
    case 7: return record.LocationCity;
    case 8: return record.LocationTel1;
    case 9: return record.LocationTel2;
    case 10: return record.Appointment;
    case 11: return record.ItemType;
    case 12: return record.Make;
    case 13: return record.Description;
    case 14: return record.MoreInfo;
    default: return record.History;
    }
}

// The job archive ("JobsArchived") and its catalogue numbers: WipFile.Arc, the archived
// jobs one after the other, and WipFile.Log, record k the 1-based byte position of
// archived job k. They are opened together with WipFile.Tmp by
// OpenJobsCurrentAuxiliaryFiles.
namespace wipfile {
constexpr int WipFileTmp = 20;
constexpr int WipFileArc = 21;
constexpr int WipFileLog = 22;
} // namespace wipfile

// One archived job: invoice number, origin date and desk, then the 16 texts of the
// job record from CustomerName to History, trimmed, each stored as the type tag 3
// (2 bytes), its length (4 bytes) and its bytes. 110 bytes plus the text lengths.
struct ArchivedJobRecord {
    static constexpr int FixedBytes = 14;      // invoice number, origin date, desk
    static constexpr int TextHeaderBytes = ArchiveText::HeaderBytes;
    static constexpr qint16 LengthTag = ArchiveText::Tag;

    qint32 InvoiceNumber = 0;
    double OriginDate = 0;
    QString Desk;
    QString CustomerName;
    QString CustomerAddress;
    QString CustomerCity;
    QString CustomerTel1;
    QString CustomerTel2;
    QString LocationName;
    QString LocationAddress;
    QString LocationCity;
    QString LocationTel1;
    QString LocationTel2;
    QString Appointment;
    QString ItemType;
    QString Make;
    QString Description;
    QString MoreInfo;
    QString History;

    // The 16 texts by position, 0 (CustomerName) to 15 (History).
    QString& text(int index);
    const QString& text(int index) const;

    // The record as stored, and its length.
    QByteArray toBytes() const;
    qint64 storedLength() const;

    bool operator==(const ArchivedJobRecord&) const = default;
};

// The number of archived jobs: the length of WipFile.Log / 4 (open).
qint64 ArchivedJobCount(const Catalogue& files);

// Reads archived job k with the archive files open. A number outside WipFile.Log, or
// a position in it below 1, is the 'Bad record number' error with its message; the
// first other error of a call (a wrong type tag, a read that fails) is told and the
// read goes on with the next field, a second one ends the call silently. A length
// that does not fit in what the file holds from there is told as such an error and
// ends the call: nothing is allocated for it. On failure k is set to 0 and nothing
// is returned. The record's position is given in `position` when it is not null.
std::optional<ArchivedJobRecord> ReadArchivedJobRecord(Station& station, qint32& k, qint64* position = nullptr);

// Reads archived jobs first to last in order, as ReadArchivedJobRecord reads each,
// with few calls to the system: the positions of WipFile.Log in blocks and WipFile.Arc
// in large spans. `use` gets each job with its number. A job this pass cannot read
// whole is read by ReadArchivedJobRecord, which tells why, and is passed over when
// that fails too. The archive files must be open. Throws FileError as the reads do.
void ScanArchivedJobs(Station& station, qint64 first, qint64 last,
                      const std::function<void(qint64, const ArchivedJobRecord&)>& use);

// The same pass from job `newest` back to job `oldest`, newest first, the log read
// in blocks from its end and the archive in large spans reaching back. A job this
// pass cannot read whole is read by ReadArchivedJobRecord; when that fails too (it
// has told why) the pass ends there, the jobs before it handed over, and false is
// returned. The archive files must be open. Throws FileError as the reads do.
bool ScanArchivedJobsNewestFirst(Station& station, qint64 newest, qint64 oldest,
                                 const std::function<void(qint64, const ArchivedJobRecord&)>& use);

// Writes the record at a 1-based byte position of WipFile.Arc (open); nothing after
// it is touched and WipFile.Log is left alone. Throws FileError.
void WriteArchivedJobRecord(Catalogue& files, qint64 position, const ArchivedJobRecord& record);

// The two messages of the reader.
QString BadArchiveRecordNumberText(qint32 k);
QString ArchiveReadErrorText(const QString& error, qint32 k);

} // namespace wf
