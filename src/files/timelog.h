#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace wf {

class ProgramClock;
class Station;

// The time logs: one text file a person in the net data folder, "TimeLog." and the
// person's two-letter initials, each clocking appended as one line of two quoted
// fields, comma between, CR LF at the end: the moment "mm/dd/yy hh:nn" (or "Unknown"
// for a clocking not recorded at the time) and the word "In" or "Out". Lines are only
// ever appended; the operator corrects "Unknown" lines by hand.
struct TimeLogEntry {
    QString stamp;
    QString word;
    // The line's number in the file (from 1), and whether it held its two quoted
    // fields; an unreadable line keeps its whole text as stamp and word.
    int lineNumber = 0;
    bool readable = true;
};

inline const QString TimeLogIn = QStringLiteral("In");
inline const QString TimeLogOut = QStringLiteral("Out");
inline const QString TimeLogUnknown = QStringLiteral("Unknown");

// The stamp of a moment: "mm/dd/yy hh:nn" on the 24-hour clock.
QString TimeLogStamp(const QDateTime& moment);
// The moment a stamp names (the shared date reading, two-digit years by the shared
// rule); nothing for "Unknown" and any other text that is no date and time.
std::optional<QDateTime> TimeLogMoment(const QString& stamp, const ProgramClock& clock);
// The bytes of one line, CR LF included.
QByteArray TimeLogLine(const QString& stamp, const QString& word);

// Whether the initials can name a time log: two letters.
bool IsTimeLogInitials(const QString& initials);
// The time log of a person: the net data folder's file whose name is "TimeLog." and
// the initials, found without regard to letter case (the report's "Timelog." reaches
// the same file); a file still to be made is spelled "TimeLog." with the initials in
// capitals. Nothing when the initials are not two letters.
std::optional<QString> TimeLogPath(const Station& station, const QString& initials);
// What the user is told for initials that cannot name a time log.
QString TimeLogInitialsRefusal(const QString& initials);

// The whole log as read; no file gives no entries and `exists` false. Empty lines
// are passed over. Throws FileError when the file exists but cannot be read.
struct TimeLogRead {
    bool exists = false;
    QList<TimeLogEntry> entries;
};
TimeLogRead ReadTimeLog(const QString& path);
// What the user is told of the unreadable lines of a log (empty when there are none):
// the file and the line numbers.
QString UnreadableTimeLogMessage(const QString& path, const TimeLogRead& log);

// Appends the lines in one write while holding the file's exclusive lock from reading
// its last line to the write, so two stations clocking one person never both append
// after the same line. When `expectedLastWord` is given and the file's last word is
// no longer it (another station clocked this person since it was read; empty for a
// file without lines), nothing is written and false is returned. A last line left
// without its line end gets one first. Throws FileError naming the file when it
// cannot be read or written.
bool AppendTimeLogLines(Station& station, const QString& path, const QList<TimeLogEntry>& lines,
                        const std::optional<QString>& expectedLastWord);

} // namespace wf
