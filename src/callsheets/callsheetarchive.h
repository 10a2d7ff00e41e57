#pragma once

#include "files/callsheetfile.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace wf {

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

// A sheet is discardable when its customer name, blanks trimmed, is empty or
// "Callsheet discarded" (letter case aside) and its other fourteen texts are empty.
bool IsDiscardableCallsheet(const CallsheetRecord& record);

// What archiving does with a sheet, by the first rule that fits: discardable sheets
// are dropped; notice sheets (WipAlerts, the notices of unreported and of schedule
// items) of an earlier day than `today` are dropped as old notices; Job/Sale and
// othrws Dn sheets go to the archive; Current and Hibernate sheets stay; deLete
// sheets are dropped. A status that is not a digit counts as 0: the sheet stays.
enum class CallsheetFate { Drop, DropOldNotice, Archive, Keep };
CallsheetFate FateOfCallsheet(const CallsheetRecord& record, const QDate& today);

// The archive record of a sheet.
QByteArray EncodeCallsheetArchiveRecord(const CallsheetRecord& record);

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

// What one archiving run makes of the call sheet file's bytes: the new call sheet
// file (the kept sheets from slot 1 in their old order, each slot written up to the
// end of its last text), the records to append to an archive now `archiveLength`
// bytes long and their log entries, and the counts. `damagedSlot` is the first slot
// that cannot be read (0 when every slot reads whole); nothing else is then filled.
struct CallsheetArchivePlan {
    QByteArray callsheetFile;
    QByteArray archiveRecords;
    std::vector<qint32> logEntries;
    int kept = 0;
    int archived = 0;
    int oldNotices = 0;
    int damagedSlot = 0;
    QString damage;
};
CallsheetArchivePlan PlanCallsheetArchive(const QByteArray& callsheetFile, qint64 archiveLength, const QDate& today);

// The archiving run on the files: holds the call sheet file locked (the catalogue's
// locked open) and the archive and its log exclusively from the first read to the
// end, reads the call sheet file in one block, copies it to CllShtFl.Bak in the local
// data folder, writes the kept sheets into the local working copy CllShtFl.Tmp,
// appends the finished sheets to the archive and then their log entries, and
// replaces the call sheet file by the kept sheets (a temporary file renamed over it,
// the lock still held). Anything that fails stops the run with a message naming the
// file, the archive and its log are cut back to their lengths before the run and
// the call sheet file stays as it was. `done` is false then.
struct CallsheetArchiveOutcome {
    bool done = false;
    int kept = 0;
    int archived = 0;
    int oldNotices = 0;
};
CallsheetArchiveOutcome ArchiveCallsheetFile(Station& station, const QDate& today);

// A run stopped between its appends and the replacement of the call sheet file leaves a
// journal beside the archive; the next run (or this call, under the same locks) takes the
// archive and log back to their lengths before it while the call sheet file is still the
// one the run was to replace, so no sheet is archived twice. Throws FileError.
void FinishInterruptedCallsheetArchive(Station& station);

// Called, when set, between the appends and the replacement: lets a test stop a run there.
inline std::function<void()> stopBeforeCallsheetReplace;

extern const QString ArchiveConfirmTitle;
extern const QString ArchiveConfirmText;
extern const QString OldNoticesTitle;
QString OldNoticesText(int count);
extern const QString ArchiveWarningTitle;

} // namespace wf
