#pragma once

#include "core/errors.h"
#include "files/schdlist.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace wf {

class ProgramClock;
class Station;
struct TechList;

// The daily archiving of the schedule list: past lines go to SchdList.Arc, deleted
// and unusable lines disappear, and a past appointment no technician has reported on
// stays in the list as a waiting ("W") copy until five days after its day.

// What becomes of one line.
enum class ScheduleArchiveFate {
    Unusable,     // the appointment text is no appointment reference: dropped
    Drop,         // deleted, or a past helping line
    Keep,         // stays in the list (possibly with its technician blanked)
    Archive,      // goes to the archive only
    ArchiveAndWait,  // goes to the archive and stays in the list as a "W" copy
    Unreported,   // a waiting copy more than five days old: dropped and listed
};

// What the run needs besides the line: today, the technicians, the learning step and
// the installation's map-set code.
struct ScheduleArchiveRules {
    QDate today;
    const TechList* techs = nullptr;
    int learningStepLevel = 0;
    QString mapSetCode;
};

// The fate of one line, and the line as it is kept (technician blanked, or the
// waiting copy with its date written with the month, so that the copy never moves to
// another month). `clock` resolves the appointment text; the run passes one fixed at
// its start.
struct ScheduleLineFate {
    ScheduleArchiveFate fate = ScheduleArchiveFate::Keep;
    SchdListEntry kept;
};
ScheduleLineFate DecideScheduleLine(const SchdListEntry& line, const ScheduleArchiveRules& rules,
                                    const ProgramClock& clock);

// The counters of one run and the listing of the dropped waiting copies (each line
// introduced by a line break).
struct ScheduleArchiveOutcome {
    qint64 kept = 0;
    qint64 archived = 0;
    qint64 unreported = 0;
    qint64 unusable = 0;
    QString unreportedListing;
};

// Runs the archiving over SchdList as it stands: SchdList.Bak receives the list,
// the archived lines are appended to SchdList.Arc, SchdList is replaced whole by the
// kept lines, and SchdArcd.Log is rewritten with today's date; all of it inside
// SchdList's exclusive write section, so a line another station appends meanwhile
// waits for the new list. Throws FileError when a file cannot be read or written;
// SchdList and SchdList.Arc are then as they were. `afterAppend`, when set, is
// called between the archive's append and the list's replacement (tests make a
// failure there).
ScheduleArchiveOutcome ArchiveScheduleList(Station& station, const std::function<void()>& afterAppend = {});

// The texts of the two notice call sheets.
struct NoticeSheetText {
    QString customerName, customerAddress, locationName, locationAddress, locationCity, description, moreInfo;
};
NoticeSheetText UnreportedNoticeText(qint64 count, const QString& listing, const QDate& today);
NoticeSheetText DataRepairNoticeText(qint64 count);
// What tells that a notice could not be put on a call sheet, with the notice's whole
// text: its boxes that hold text, one a line, then its more-info text.
QString NoticeNotPlacedText(const NoticeSheetText& notice);
// The call sheet boxes a notice fills (by box number) with their texts.
QList<std::pair<int, QString>> NoticeSheetBoxes(const NoticeSheetText& notice);

// One archiving as the list window's button and the nightly run make it: what the run
// did, or the error that stopped it (the list and the archive then as they were), and
// the notices it leaves to put on call sheets, in order: the waiting copies dropped
// unreported, then the unusable lines.
struct ScheduleArchiveRun {
    ScheduleArchiveOutcome outcome;
    std::optional<FileError> failure;
    QList<NoticeSheetText> notices;
};
ScheduleArchiveRun RunScheduleArchive(Station& station, const std::function<void()>& afterAppend = {});
// An error of the run as its messages name it: its description, then the file in quotes.
QString ScheduleArchiveFailureText(const FileError& error);

// The most characters the unreported notice's more-info text keeps.
constexpr int UnreportedNoticeMoreInfoLimit = 1692;

} // namespace wf
