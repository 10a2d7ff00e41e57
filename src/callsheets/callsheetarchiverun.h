#pragma once

#include "files/callsheetarchive.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace wf {

class Station;

// Archiving the call sheet file: what becomes of each sheet and the run that moves the
// finished sheets into the archive.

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

// The "Callsheets" step of the nightly auto-archive, with nobody at the screen: the
// archiving run of ArchiveCallsheetFile for the program clock's day, asking nothing and
// showing nothing (old notices are dropped without a word). `editPending`: a call sheet
// holds an edit not yet saved, which nobody is there to settle and whose slot the run
// would number anew; the archiving then waits for the next run. `note` is what the run's
// report is to say, a line for each message ending in CR LF.
struct UnattendedCallsheetArchive {
    CallsheetArchiveOutcome run;  // done false when no run was made or it failed
    QString note;
};
UnattendedCallsheetArchive ArchiveCallsheetsUnattended(Station& station, bool editPending);
// The beginning of each of the step's lines in the run's report.
extern const QString CallsheetArchiveStepWithin;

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
