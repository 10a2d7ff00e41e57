/*
 * Reads a person's clocking log into entries and appends new clockings to it. Reading and
 * appending share one parser, which keeps unreadable lines as marked entries instead of dropping
 * them, so they can be reported by number and still count as the last line. Appending holds the
 * file's lock while it reads the content, compares the last word with what the caller saw, and
 * writes all new lines as one text. Stamps stay plain text throughout and are turned into moments
 * only on request.
 */
#include "files/timelog.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/lines.h"
#include "core/records.h"
#include "core/station.h"
#include "platform/cp1252.h"

#include <QRegularExpression>

namespace wf {

namespace {

// A line of two quoted fields; blanks around the fields and the comma are let pass.
const QRegularExpression& lineShape()
{
    // Neither field can hold a quote, but either may be empty. The pattern is static so that it is
    // built once, not for each line.
    static const QRegularExpression shape(QStringLiteral("^\\s*\"([^\"]*)\"\\s*,\\s*\"([^\"]*)\"\\s*$"));
    return shape;
}

TimeLogEntry readLine(const QString& text, int lineNumber)
{
    TimeLogEntry entry;
    entry.lineNumber = lineNumber;
    const QRegularExpressionMatch match = lineShape().match(text);
    if (match.hasMatch()) {
        entry.stamp = match.captured(1);
        entry.word = match.captured(2);
    } else {
        // Keeping the raw text as the word lets AppendTimeLogLines compare an unreadable last line
        // like any other.
        entry.readable = false;
        entry.stamp = text;
        entry.word = text;
    }
    return entry;
}

TimeLogRead readContent(const QByteArray& content, const QString& path)
{
    TimeLogRead log;
    log.exists = true;
    TextFileLines lines(content, path);
    while (!lines.atEnd()) {
        const QString text = lines.readLine();
        if (text.trimmed().isEmpty())
            continue;
        // The number comes from the reader, not from the count of entries, so blank lines passed
        // over do not shift it.
        log.entries.append(readLine(text, lines.lineNumber()));
    }
    return log;
}

} // namespace

QString TimeLogStamp(const QDateTime& moment)
{
    // In this format "mm" is the month and "nn" the minutes: 5 March 2024, 14:07 gives "03/05/24
    // 14:07".
    return FormatDate(moment, QStringLiteral("mm/dd/yy hh:nn"));
}

std::optional<QDateTime> TimeLogMoment(const QString& stamp, const ProgramClock& clock)
{
    const std::optional<double> value = ReadDateText(stamp.trimmed(), clock);
    if (!value)
        return std::nullopt;
    return fromStoredDate(*value);
}

QByteArray TimeLogLine(const QString& stamp, const QString& word)
{
    // Nothing is escaped, so a field must not hold a double quote or lineShape will not match the
    // line again. The two-argument arg fills both places in one pass, so a "%2" inside the stamp
    // stays as it is.
    return toCp1252(QStringLiteral("\"%1\",\"%2\"\r\n").arg(stamp, word));
}

bool IsTimeLogInitials(const QString& initials)
{
    // The size is tested first, which makes the indexing valid. isLetter alone would accept
    // letters such as "É"; the limit of 128 leaves only A to Z in either case.
    return initials.size() == 2 && initials[0].isLetter() && initials[1].isLetter() && initials[0].unicode() < 128 &&
           initials[1].unicode() < 128;
}

std::optional<QString> TimeLogPath(const Station& station, const QString& initials)
{
    // The initials become part of a file name, so this check also keeps out dots and path
    // separators.
    if (!IsTimeLogInitials(initials))
        return std::nullopt;
    return findInFolder(station.folders.NetDataFolder, QStringLiteral("TimeLog.") + initials.toUpper());
}

QString TimeLogInitialsRefusal(const QString& initials)
{
    return QStringLiteral("'%1' are not two letters of a person's initials, so no TimeLog file can be kept for them.  "
                          "Please check the initials in the SettingsForm.")
        .arg(initials);
}

TimeLogRead ReadTimeLog(const QString& path)
{
    if (!fileExists(path))
        return {};
    return readContent(readWholeFile(path), path);
}

QString UnreadableTimeLogMessage(const QString& path, const TimeLogRead& log)
{
    QStringList problems;
    for (const TimeLogEntry& entry : log.entries)
        if (!entry.readable)
            problems << DescribeLineProblem(path, entry.lineNumber,
                                            QStringLiteral("not a quoted time and a quoted In or Out"));
    if (problems.isEmpty())
        return QString();
    return QStringLiteral("The TimeLog file holds lines that cannot be read:\r\n\r\n") +
           problems.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\n\r\nPlease bring this to the attention of the Sysop, for correction of the file.");
}

bool AppendTimeLogLines(Station& station, const QString& path, const QList<TimeLogEntry>& lines,
                        const std::optional<QString>& expectedLastWord)
{
    // Taken before the content is read; locking only for the write would let another station
    // append between the comparison and the write.
    ExclusiveWriteSection section(station, path);
    QByteArray content;
    if (fileExists(path))
        content = readWholeFile(path);
    // Without a value the check is skipped, while an empty value demands a log with no entries. If
    // the caller saw "In" and another station has since added "Out", the words differ and nothing
    // is written.
    if (expectedLastWord) {
        const TimeLogRead log = readContent(content, path);
        const QString last = log.entries.isEmpty() ? QString() : log.entries.last().word;
        if (last != *expectedLastWord)
            return false;
    }
    QByteArray bytes;
    // Without this the first new clocking would run on from the old last line and make both
    // unreadable. An empty file needs no such start.
    if (!content.isEmpty() && !content.endsWith('\n') && !content.endsWith('\r'))
        bytes += "\r\n";
    for (const TimeLogEntry& line : lines)
        bytes += TimeLogLine(line.stamp, line.word);
    if (bytes.isEmpty())
        return true;
    // One write of the whole text: a station killed at the write leaves all of it or none.
    Catalogue& files = station.catalogue;
    const int number = files.FreeFile();
    files.openInPlace(number, path, Access::TextAppend);
    try {
        // printLine ends the text with its own CR LF, so the last one is taken off here. If only a
        // missing line end was to be added, the text is now empty and printLine still writes that
        // end.
        bytes.chop(2);
        files.printLine(number, fromCp1252(bytes));
    } catch (const FileError&) {
        // A second failure while closing is swallowed so that the caller gets the write error,
        // rethrown below.
        try {
            files.close(number);
        } catch (const FileError&) {
        }
        throw;
    }
    // Outside the try block, so a failure in this close reaches the caller as well.
    files.close(number);
    return true;
}

} // namespace wf
