#pragma once

#include "core/readview.h"

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QString>

namespace wf {

class Catalogue;
class ProgramClock;

// The files that hold schedule records, by their catalogue numbers.
namespace schdlist {
constexpr int SchdList = 32;     // the shared schedule list (net data), opened locked by writers
constexpr int SchdListTmp = 33;  // local working copy of a whole-list rewrite
constexpr int SchdListArc = 34;  // archive of past appointments (net data)
} // namespace schdlist

// One appointment, or a blocked stretch of a technician's time: a 96-byte record of
// SchdList, SchdList.Arc and SchdList.Tmp, no header, record n at byte (n - 1) x 96.
// Texts are held as stored (blank padded to their width); Trimmed() and the grid
// parts' readers drop the blanks for display. Spare is kept byte for byte, so a
// record read and written back unchanged is identical.
struct SchdListEntry {
    static constexpr int Length = 96;
    static constexpr int NameWidth = 12;
    static constexpr int TelephoneWidth = 12;
    static constexpr int CityWidth = 3;
    static constexpr int AppointmentWidth = 16;
    static constexpr int TechWidth = 2;
    static constexpr int GridPageWidth = 4;
    static constexpr int GridColumnWidth = 3;
    static constexpr int GridRowWidth = 3;
    static constexpr int SpareWidth = 29;

    qint32 InvoiceNumber = 0;       // 0 for a line without a job
    QString Name;                   // short job name or free text
    QString Telephone;
    QString City;                   // initials of the service city
    QString AppointmentText;        // "12/9 MON 8-11"
    QString Tech;                   // technician's initials, blank when none
    QString DefiniteOrTentative;    // "D", "T" or blank
    QString GridPage;
    QString GridColumn;             // "*" for a direct-coordinates reference
    QString GridRow;
    QString Status;                 // status mark, see the marks below
    qint16 Zone = 0;                // 0 when none is known
    qint16 Department = 0;          // 1-based position in the department list
    qint16 JobCount = 1;            // jobs the appointment counts for in the zone loads
    QByteArray Spare = QByteArray(SpareWidth, ' ');

    QByteArray toRecord() const;
    // Reads a record of at least Length bytes; throws FileError 62 on a short one.
    static SchdListEntry fromRecord(const QByteArray& record);

    bool operator==(const SchdListEntry&) const = default;
};

// The status marks of a schedule line; compared ignoring letter case.
namespace schdmark {
inline const QString Scheduled = QStringLiteral(" ");
inline const QString Dispatched = QString(QChar(0xD6));  // byte 214
inline const QString Arrived = QString(QChar(0xDF));     // byte 223
inline const QString Reported = QStringLiteral("X");
inline const QString Waiting = QStringLiteral("W");
inline const QString Deleted = QStringLiteral("D");
} // namespace schdmark

// Whether the line's mark is that mark (letter case ignored, blanks around ignored;
// an empty mark is the blank one).
bool HasScheduleMark(const SchdListEntry& entry, const QString& mark);
// A line is current while it is neither waiting for its report nor deleted.
bool IsCurrentScheduleLine(const SchdListEntry& entry);

// The comparison value of an appointment text, which orders the list and tells a
// changed appointment: 400 x year + 32 x month + day of the date the text resolves to
// (1 January 1990 when none) plus the middle hour of its time frame / 20. 0 for a
// text without a blank.
double DtTmVal(const QString& appointmentText, const ProgramClock& clock);

// The three stored grid parts as one text: "12*40" for a direct-coordinates
// reference (empty when shorter than 2 characters), else "23C4" (empty when shorter
// than 3 characters).
QString JoinGridReference(const QString& page, const QString& middle, const QString& last);

// Records of an open schedule file (one of the numbers above); each throws FileError.
qint64 ScheduleRecordCount(const Catalogue& files, int fileNumber);
SchdListEntry ReadScheduleRecord(const Catalogue& files, int fileNumber, qint64 recordNumber);
void WriteScheduleRecord(Catalogue& files, int fileNumber, qint64 recordNumber, const SchdListEntry& entry);

// What a station remembers of a shared file when it loads from it (SchdList, and
// WipFile for the loaded job), to tell later whether another station (or another
// window) has written it since: the file's version as the read views take it
// (identity, size, modification and status-change times to the nanosecond), so
// that a rewrite of the same size within the modification time's resolution, or a
// file put in its place by rename, still shows as a change. A missing or unreadable
// file has the empty version (size -1).
using FileStamp = FileVersion;
FileStamp TakeFileStamp(const QString& path);
// True when the file's stamp is no longer the one remembered.
bool IsFileChangedSince(const QString& path, const FileStamp& remembered);

} // namespace wf
