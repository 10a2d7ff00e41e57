#pragma once

#include "map/dayroster.h"
#include "files/jobrecord.h"
#include "files/schdlist.h"

#include <QDate>
#include <QString>

#include <array>

namespace wf {

struct MapGeometry;
class Station;

// Where the past-day loader scans the schedule archive; kept from one load to the next.
struct ArchiveScanWindow {
    qint32 FirstMiss = 0;
    qint32 LastMiss = 0;
    qint32 ScanFrom = 0;
    qint32 ScanTo = 0;
    qint32 ScanStep = 0;
    bool operator==(const ArchiveScanWindow&) const = default;
};

// What a current-day load took from a line's record, so that a write-back can tell
// the dispatcher's changes from the file's values.
struct RosterLoadedFields {
    QString Tech;
    QString DefOrTnt;
    QString Mark;
};

// The shown day and what the loaders remember between loads.
struct DayRosterState {
    QDate ShownDate;
    FileStamp SchdListStamp;
    bool PastDayView = false;
    ArchiveScanWindow Scan;
    ArchiveScanWindow SavedScan;
    std::array<RosterLoadedFields, DayRoster::MaxEntries + 1> loaded{};
};

inline const QString OfficeInitials = QStringLiteral("OF");

QString RosterLimitMessage();
QString NoArchiveNarration();
// The note for a past day the archive cannot hold yet; `lastArchived` as "mm/dd/yy".
QString NotYetArchivedNarration(const QString& lastArchived);
QString NotYetArchivedCaption(const QDate& shownDate);
QString WatchdogMessage();
QString WriteBackErrorMessage(int number, const QString& description);
QString ResequenceErrorMessage(int number, const QString& description);
QString ReloadedLineGoneMessage(const QString& name);
QString DraggedLineGoneMessage(const QString& name);

// frmMap.ExtrctDt: the text after the first "/" of the appointment's first word (at its
// second character or later), else the first word: "12/15 Fri 8-11" and "15 Fri" give 15.
QString ExtrctDt(const QString& Strng);

// Whether a SchdList record is a line of the day: not deleted ("D", any case) and its
// appointment resolving to that date.
bool IsLineOfShownDay(const SchdListEntry& record, const QDate& shownDate, const ProgramClock& clock);
// Whether an archive record is a line of the day: its day of month, and its month too
// when the appointment's first word carries one.
bool IsArchiveLineOfShownDay(const SchdListEntry& record, const QDate& shownDate);

struct CurrentDayLoad {
    bool limitReached = false;  // 200 lines filled; the limit message has been shown
};
// Fills entries 1..RstrQty with the shown day's lines of SchdList and takes its stamp.
// Throws FileError when the file cannot be read.
CurrentDayLoad LoadDayFromCurrentList(Station& station, const MapGeometry& geometry, DayRoster& roster,
                                      DayRosterState& state);

struct PastDayLoad {
    bool archiveMissing = false;  // nothing loaded; the roster is as it was
    QString narration;            // the note for the narration label (empty: cleared)
    QString caption;              // the main window's caption for a day not yet archived
};
// Fills the roster with the shown day's lines of SchdList.Arc, scanning only the window
// that follows from the previous load: direction -1 a day back, 1 a day forward, 0 the
// same day again.
PastDayLoad LoadDayFromArchive(Station& station, const MapGeometry& geometry, DayRoster& roster,
                               DayRosterState& state, int direction);

// Reloads the current day when SchdList's stamp is no longer the loaded one (or when
// forced). `waitForFile` false: one attempt at opening, a busy file skipping the reload
// (what the window's timer uses). True when the roster was reloaded.
bool ReloadDayIfChanged(Station& station, const MapGeometry& geometry, DayRoster& roster, DayRosterState& state,
                        bool force, bool waitForFile = true);

struct WriteBack {
    bool reloaded = false;   // SchdList had changed: the roster was reloaded first
    int written = 0;         // records written
    int refused = 0;         // lines the watchdog stopped
    int dispatches = 0;      // history lines added
    bool failed = false;     // the error message has been shown
};
// Writes technician (blank for the office), definite/tentative mark and status mark of
// every line back to its SchdList record under SchdList's lock; a line without a job
// writes only its technician. When SchdList changed since the load, the roster is
// reloaded under the lock and the dispatcher's changes are carried to the reloaded
// lines before they are written. A newly dispatched job gets its history line, through
// `addHistory` when given (the map window's, which keeps the jobs window's edits).
WriteBack WriteListBackToFile(Station& station, const MapGeometry& geometry, DayRoster& roster,
                              DayRosterState& state, const JobHistoryAdder& addHistory = {});

struct Resequence {
    bool moved = false;
    qint64 OldPos = 0;
    qint64 NewPos = 0;
    bool failed = false;  // a message has been shown; SchdList is as it was
};
// Moves the record of roster entry `entry` after the m-th line (RltvPos = m + 0.5) of
// technician TchWhsLst on the shown day, with that technician, in one replacement of
// SchdList under its lock, then reloads the day.
Resequence RewriteWithNewSeqence(Station& station, const MapGeometry& geometry, DayRoster& roster,
                                 DayRosterState& state, int entry, const QString& TchWhsLst, float RltvPos);

} // namespace wf
