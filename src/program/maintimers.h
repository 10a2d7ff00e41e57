#pragma once

#include "shell/timerjobs.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace wf {

class Station;

// ---- The caption ------------------------------------------------------------------

// The clock and the date the caption's notices stand between: "Mon, 9:05 am" and
// "Dec 14, 2026", in US English whatever the machine's language.
QString ClockText(const QDateTime& now);
QString DayText(const QDate& day);
// The minute of the hour without a leading zero, as the clock step remembers it.
QString ClockMinuteOf(const QDateTime& now);
// The caption while the file server does not answer: since when, by the program clock.
QString ServerAwayCaption(const QDateTime& now, const QString& drive, const QDateTime& since);
// The desk part of the clock caption while a temporary desk is in force.
QString TemporaryDeskText(const QString& personName);

// Where the caption's rotation stands; lives as long as the main window.
struct CaptionSteps {
    qint16 CaptionStep = 0;
    qint16 OverdueShownIndex = 0;
    bool CaptionRefreshPending = false;
    QString ClockMinute;
};

// What one tick's caption steps look at.
struct CaptionFacts {
    QDateTime now;
    // The banner or the temporary desk's text.
    QString deskText;
    QString stationName;
    // Asked only when the mail step is reached.
    std::function<bool()> mailPending;
    bool zeriDudideMode = false;
    bool silenced = false;       // the alarm silence has seconds left
    bool chimesOn = false;
    CallsheetAlarmCounts alarms;
};

// What the steps did: the new caption (none: it stays), and the beeps and chimes
// to sound.
struct CaptionOutcome {
    std::optional<QString> caption;
    int beeps = 0;
    int chimes = 0;
};

// Marks the clock caption due when the minute changed or the caption shows no
// clock (no comma from its fourth character on).
void NoteClockMinute(CaptionSteps& steps, const QDateTime& now, const QString& currentCaption);
// Runs the step the rotation stands at, moving past steps with nothing to show:
// clock, mail, attention, then the overdue sheets one a tick.
CaptionOutcome RunCaptionSteps(CaptionSteps& steps, const CaptionFacts& facts);

// Whether mail addressed to this desk waits in the mail folder: a file named with
// any two characters, "to" and the desk's two-letter initials, then anything.
// Initials that are not two letters match nothing.
bool MailPendingFor(const QString& emailFolder, const QString& initials);

// ---- The minute's timed jobs ------------------------------------------------------

// The nightly archive runs once a night on weekdays, at 12:30 am, when this station
// has it on and the last run (the date kept in the net-data folder) is not today.
// While the clerk is at work it waits for a later minute, but only until 1:00 am: a
// night not begun by then is missed, as a missed minute is.
bool NightlyArchiveDue(const QDateTime& now, bool nightlyArchiveOn, const std::optional<QDate>& lastRun);
// How long the clerk must have left the keys and the mouse alone before the nightly
// archive begins.
inline constexpr int NightlyArchiveIdleSeconds = 60;
// The clerk is at work for the nightly archive: a window holds edits not yet saved, or
// a key or a click came less than a minute before `now` (`lastActivity` invalid: none
// since the program started).
bool ClerkAtWorkForNightlyArchive(const QDateTime& now, const QDateTime& lastActivity, bool unsavedEdits);
// The file in the net-data folder that holds the date of the last nightly run.
QString NightlyArchiveLogPath(const Station& station);
std::optional<QDate> ReadNightlyArchiveDate(const Station& station);
// Records today as the night's run under the file's exclusive lock; false when
// another station holds it (that station is running tonight's archive).
bool ClaimNightlyArchive(Station& station, const QDate& today);

// The schedule archiving reminder's view of SchdArcd.Log and the schedule list.
enum class ScheduleReminder { Nothing, Ask, CreateLog, Busy };
// `logChanged`: the log's modification time, none when there is no log; the
// reminder is due when it lies more than three calendar days before `realNow`.
// `scheduleRecords` is asked only when needed; none means the list is busy.
ScheduleReminder ScheduleArchiveReminder(const std::optional<QDateTime>& logChanged, const QDateTime& realNow,
                                         const std::function<std::optional<qint64>()>& scheduleRecords);
// The records of the schedule list (whole part of its length / 96), through one
// non-waiting open; none when the file is busy.
std::optional<qint64> CountScheduleRecords(Station& station);
// Writes `day` as the only line of SchdArcd.Log; false (told nothing) when busy.
bool WriteScheduleArchiveDate(Station& station, const QDate& day);

// The WipAlerts are due when their log is missing, holds no date, or the date written
// in it ("mm/dd/yy") is before today of the program clock.
bool WipAlertsDue(const std::optional<QDate>& loggedDay, const QDate& today);
// The date written in this station's WpAlrtLg; none when it is missing or holds none.
std::optional<QDate> ReadWipAlertLogDate(const Station& station);

// ---- The street-insertion notice --------------------------------------------------

// What the street insertion asks the notice to show: "Label1 Mssg1" and the like.
struct StreetNoticeRequest {
    int label = -1;   // 0 the customer block's caption, 1 the location block's; -1 none
    QString word;     // "Mssg1" or "Mssg2"
    QString text;     // the notice, empty for an unknown word
};
StreetNoticeRequest ParseStreetNoticeRequest(const QString& state);
inline constexpr int StreetNoticeTicks = 26;

// ---- The server probe -------------------------------------------------------------

// Lists the top level of the server drive (normal files only) off the window's
// thread, so a hung mount cannot freeze the window. Each one-second tick polls it:
// a listing still running after DeadlineTicks polls counts as unreachable.
class ServerProbe {
public:
    enum class Result { Pending, Unreachable, Empty, HasFiles };
    static constexpr int DeadlineTicks = 5;
    // Lists a folder: its first normal file's name (empty when it holds none), or
    // none when the folder cannot be listed.
    using Lister = std::function<std::optional<QString>(const QString& folder)>;

    explicit ServerProbe(Lister lister = {}, int waitMs = 250);
    ~ServerProbe();

    // Starts a listing when none is running and waits up to waitMs for it.
    Result poll(const QString& folder);

    static std::optional<QString> ListFirstFile(const QString& folder);

private:
    struct Job;
    Lister lister_;
    int waitMs_;
    std::shared_ptr<Job> job_;
    int pendingTicks_ = 0;
};

} // namespace wf
