/*
 * Sends, lists, reads and discards e-mail kept as one file per recipient in a shared folder. The
 * file name is the address: sender, "to", recipient, a group code if any, and a three-digit
 * number, as in "ABtoCDAT.001", so CountMail, MailSenderOf and MailToTextOf work by position in
 * the name. SendMail has MailBases turn the To text into such names, checks folders, size and free
 * numbers, and only then writes the sent copy and each recipient's file through CreateMailFile. No
 * counter is kept: a number belongs to whoever creates its file first, so stations can send at the
 * same time.
 */
#include "jobs/techmail.h"

#include "core/errors.h"
#include "core/filenames.h"
#include "core/fileio.h"
#include "core/format.h"
#include "core/station.h"
#include "core/stationvalues.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace wf {

namespace {

struct MailGroupEntry {
    const char* code;
    const char* name;
};
// The codes must stay two letters long, because MailToTextOf reads exactly two characters from the
// file name.
constexpr MailGroupEntry MailGroups[] = {
    {"AT", "All technicians"},
    {"AO", "All office personnel"},
    {"EV", "Everyone"},
};

// Closes the date line's quotes and opens the text's; MailFileContent writes it and
// ParseMailFileContent looks for it.
const QString MailSeparator = QStringLiteral("\",\"");
const QString MailCrLf = QStringLiteral("\r\n");

bool IsTwoLetters(const QString& initials)
{
    // File names are taken apart by position, so initials of any other length would shift
    // everything behind them.
    return initials.size() == 2 && initials.at(0).isLetter() && initials.at(1).isLetter();
}

// The initials as the lists spell them, so that every station names a recipient's
// files alike; empty when they are nobody's.
QString ListedMailInitials(const StationList& stations, const TechList& techs, const QString& initials)
{
    if (!IsTwoLetters(initials))
        return {};
    // Entry 0 is not used, and the size check guards against a count larger than the list.
    // Technicians are searched first, so their spelling wins when both lists hold the initials.
    for (int i = 1; i <= techs.TechCount && i < int(techs.TechInitials.size()); ++i)
        if (EqualsNoCase(techs.TechInitials[i], initials))
            return techs.TechInitials[i];
    for (int i = 1; i <= stations.StationCount && i < int(stations.StationInitialsList.size()); ++i)
        if (EqualsNoCase(stations.StationInitialsList[i], initials))
            return stations.StationInitialsList[i];
    return {};
}

// The names a To text lists: its items split at commas and blanks, empty ones left out.
QStringList MailToItems(const QString& toText)
{
    // "AB, CD" gives AB and CD. The expression is static, so it is compiled only once.
    static const QRegularExpression splitter(QStringLiteral("[,\\s]+"));
    return toText.split(splitter, Qt::SkipEmptyParts);
}

QString NotListedRefusal(const QString& initials)
{
    return QStringLiteral("\"%1\" is not the initials of anyone on the station or technician list, so no "
                          "e-mail can be addressed with it.")
        .arg(initials);
}

void WriteWholeDescriptor(int fd, const QByteArray& content, const QString& path)
{
    writeAllAt(fd, content.constData(), content.size(), 0, path);
    // The content is forced to disk before the caller goes on, so a write error surfaces here and
    // not after the mail counts as sent. The descriptor stays open on a throw; the caller closes
    // it.
    if (::fsync(fd) != 0)
        throw FileError(errorNumberFromErrno(errno), path);
}

// Whether the folder's file system cannot make a second name for a file.
bool LinksUnsupported(int error)
{
    // For these errors CreateMailFile falls back to creating the target directly; any other error
    // ends the attempt.
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EXDEV || error == ENOSYS;
}

} // namespace

QString MailGroupName(const QString& code)
{
    for (const MailGroupEntry& group : MailGroups)
        if (EqualsNoCase(code, QLatin1String(group.code)))
            return QLatin1String(group.name);
    return {};
}

QString MailGroupCode(const QString& displayName)
{
    // Only the full display name is a group. A To text of just "AT" gives nothing here and is
    // looked up as somebody's initials.
    for (const MailGroupEntry& group : MailGroups)
        if (EqualsNoCase(displayName.trimmed(), QLatin1String(group.name)))
            return QLatin1String(group.code);
    return {};
}

bool IsMailInitials(const StationList& stations, const TechList& techs, const QString& initials)
{
    return !ListedMailInitials(stations, techs, initials).isEmpty();
}

QString MailDateLine(const QDateTime& moment)
{
    return QStringLiteral("Date: ") + FormatDate(moment, QStringLiteral("dddd, m/d/yyyy, h:nn am/pm"));
}

QByteArray MailFileContent(const QString& dateLine, const QString& text)
{
    // Quotes inside the text are not doubled. ParseMailFileContent copes by relying only on the
    // outer quotes and the first separator.
    return toCp1252(QStringLiteral("\"") + dateLine + MailSeparator + text + QStringLiteral("\"") + MailCrLf);
}

MailFileText ParseMailFileContent(const QByteArray& bytes)
{
    MailFileText read;
    // Four bytes are the least that can hold the opening quote and the closing quote with its line
    // end.
    if (bytes.size() < 4 || bytes.size() > MaxMailFileBytes) {
        read.damaged = true;
        return read;
    }
    // The date line and the text each stand in quotes and the line ends: a file cut
    // anywhere, even right after the separator, lacks the closing quote or line end.
    if (!bytes.startsWith('"') || !bytes.endsWith("\"\r\n")) {
        read.damaged = true;
        return read;
    }
    const QString whole = fromCp1252(bytes);
    // Four characters go: the opening quote, the closing quote, CR and LF. From "D","T" and its
    // line end, nine characters, the five of D","T remain.
    const QString rest = whole.mid(1, whole.size() - 4);
    // A date line from MailDateLine is longer than 19 characters, so starting there does not miss
    // its separator; a shorter date line would not be recognised. The first separator found
    // counts, so the text may contain the same characters.
    const qsizetype at = rest.indexOf(MailSeparator, 19);
    if (at < 0) {
        read.damaged = true;
        return read;
    }
    read.dateLine = rest.left(at);
    read.text = rest.mid(at + MailSeparator.size());
    return read;
}

MailFileText ReadMailFile(const QString& path)
{
    QFile file(path);
    if (!openForReading(file)) {
        MailFileText read;
        read.damaged = true;
        // `missing` tells a file that is gone, perhaps discarded meanwhile, from one that is there
        // but cannot be opened.
        read.missing = !QFileInfo::exists(path);
        return read;
    }
    if (file.size() > MaxMailFileBytes) {
        MailFileText read;
        read.damaged = true;
        return read;
    }
    // Reading one byte past the limit lets the parser notice a file that grew after the size check
    // and refuse it.
    return ParseMailFileContent(file.read(MaxMailFileBytes + 1));
}

QString MailSenderOf(const QString& fileName)
{
    return fileName.left(2);
}

QString MailToTextOf(const QString& fileName, const QString& readerInitials)
{
    // "ABtoCD.001" has ten characters and no group, so the mail was addressed to the reader by
    // name.
    if (fileName.size() == 10)
        return readerInitials;
    // In "ABtoCDAT.001" the characters from position 6 are "AT", shown as "All technicians". A
    // code that is no group is shown as it stands.
    const QString code = fileName.mid(6, 2);
    const QString name = MailGroupName(code);
    return name.isEmpty() ? code : name;
}

QStringList CountMail(const QString& emailFolder, const QString& initials)
{
    QStringList names;
    if (!IsTwoLetters(initials) || emailFolder.isEmpty())
        return names;
    const QString wanted = QStringLiteral("to") + initials;
    // Sorting by name puts mail in order of sender and number, not of arrival. Hidden files are
    // not listed, which keeps the unfinished ".mail-" files of CreateMailFile out.
    const QStringList all = QDir(withForwardSlashes(emailFolder)).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : all) {
        // Characters 2 to 5 of the name are compared, as "toCD" in "ABtoCD.001", so group mail is
        // found the same way.
        if (name.size() >= 6 && name.mid(2, 4).compare(wanted, Qt::CaseInsensitive) == 0)
            names.append(name);
        if (names.size() == MaxMailItems)
            break;
    }
    return names;
}

QString MailReplyQuote(const QString& text)
{
    if (text.size() <= 200)
        return text;
    // A text of 201 characters comes out as 190: the first 184 and the six of the ending. Up to
    // 200 it stays whole.
    return text.left(184) + QStringLiteral(" . . .");
}

QString MailReplyOpening(const QString& quote)
{
    const QString bar(45, QLatin1Char('+'));
    // The empty line at the end separates the quoted mail from the answer typed below it.
    return QStringLiteral("IN REPLY TO: ") + MailCrLf + bar + MailCrLf + quote + MailCrLf + bar + MailCrLf + MailCrLf;
}

MailDirection MailDirectionAfterShowing(int shown, int count, MailDirection direction)
{
    // Reading turns round at either end: after item 3 of 3 the next is 2, and after item 1 going
    // back it is 2 again. With a single item both directions lead off the list, so the caller must
    // look at the count before moving on.
    if (direction == MailDirection::Following && shown >= count)
        return MailDirection::Preceding;
    if (direction == MailDirection::Preceding && shown <= 1)
        return MailDirection::Following;
    return direction;
}

int NextMailItem(int shown, MailDirection direction)
{
    // No range is checked here; the direction should first have gone through
    // MailDirectionAfterShowing.
    return direction == MailDirection::Following ? shown + 1 : shown - 1;
}

QString NextMailCaption(MailDirection direction)
{
    return direction == MailDirection::Following ? QStringLiteral("Read &Next following item")
                                                 : QStringLiteral("Read &Next preceding item");
}

QString MailRecipientHelp(const StationList& stations, const TechList& techs)
{
    QStringList lines = {QStringLiteral("Enter initials for any of the following:"), QString(),
                         QStringLiteral("    TECHNICIANS:")};
    for (int i = 1; i <= techs.TechCount && i < int(techs.TechInitials.size()); ++i)
        lines.append(QStringLiteral("        '%1' . . . (%2)").arg(techs.TechInitials[i], techs.TechNames[i]));
    lines << QString() << QStringLiteral("    OFFICE PERSONNEL:");
    for (int i = 1; i <= stations.StationCount && i < int(stations.StationInitialsList.size()); ++i)
        lines.append(
            QStringLiteral("        '%1' . . . (%2)").arg(stations.StationInitialsList[i], stations.StationNames[i]));
    lines << QString() << QStringLiteral("    Alt-'AT' . . . (All technicians)")
          << QStringLiteral("    Alt-'AO' . . . (All office personnel)") << QStringLiteral("    Alt-'EV' . . . (Everyone)")
          << QString() << QStringLiteral("Hold -Ctrl- while entering to create list ")
          << QStringLiteral("including multiple specific recipients");
    return lines.join(MailCrLf);
}

bool MailToBoxComplete(const QString& toText, const StationList& stations, const TechList& techs)
{
    // A single pair of listed initials is complete at once, without a comma.
    if (IsMailInitials(stations, techs, toText))
        return true;
    const qsizetype comma = toText.indexOf(QLatin1Char(','));
    // A list counts only with a comma after at least two characters: "AB,CD" passes if both are
    // listed, "AB CD" does not. Group names hold no comma and are not complete by this test.
    if (comma < 2)
        return false;
    const QStringList items = MailToItems(toText);
    return !items.isEmpty() && std::all_of(items.begin(), items.end(), [&](const QString& item) {
        return IsMailInitials(stations, techs, item);
    });
}

QStringList MailBases(const QString& sender, const QString& toText, const StationList& stations,
                      const TechList& techs, QString* refusal)
{
    // An empty list always means a refusal, and the reason is handed over only if the caller gave
    // a place for it.
    auto refuse = [&](const QString& why) {
        if (refusal)
            *refusal = why;
        return QStringList();
    };
    // From here on the listed spelling is used, so "ab" and "AB" lead to the same file names.
    const QString from = ListedMailInitials(stations, techs, sender);
    if (from.isEmpty())
        return refuse(NotListedRefusal(sender));

    QStringList bases;
    const QString code = MailGroupCode(toText);
    auto addTechs = [&](const QString& group) {
        // The sender is left out of a group, and so are list entries that are not two letters,
        // since their file names could not be taken apart again.
        for (int i = 1; i <= techs.TechCount && i < int(techs.TechInitials.size()); ++i)
            if (IsTwoLetters(techs.TechInitials[i]) && !EqualsNoCase(techs.TechInitials[i], from))
                bases.append(from + QStringLiteral("to") + techs.TechInitials[i] + group);
    };
    auto addStations = [&](const QString& group) {
        for (int i = 1; i <= stations.StationCount && i < int(stations.StationInitialsList.size()); ++i)
            if (IsTwoLetters(stations.StationInitialsList[i]) && !EqualsNoCase(stations.StationInitialsList[i], from))
                bases.append(from + QStringLiteral("to") + stations.StationInitialsList[i] + group);
    };
    if (code == QLatin1String("AT")) {
        addTechs(code);
    } else if (code == QLatin1String("AO")) {
        addStations(code);
    } else if (code == QLatin1String("EV")) {
        addTechs(code);
        addStations(code);
    } else {
        const QStringList items = MailToItems(toText);
        if (items.isEmpty())
            return refuse(QStringLiteral("This e-mail names nobody to send it to."));
        // One unknown name refuses the whole e-mail, so it never goes to only some of those named.
        // Names are taken as typed: one given twice gets two files, and a sender may write to
        // himself.
        for (const QString& item : items) {
            const QString to = ListedMailInitials(stations, techs, item);
            if (to.isEmpty())
                return refuse(NotListedRefusal(item));
            bases.append(from + QStringLiteral("to") + to);
        }
    }
    // Only a group can end up empty here, for example when the sender is its sole member.
    if (bases.isEmpty())
        return refuse(QStringLiteral("There is nobody else in that group to send this e-mail to."));
    return bases;
}

namespace {

// The lowest number from `from` that no file of the base carries; 0 when none to 999 is free.
int LowestFreeMailNumberFrom(const QString& folder, const QString& base, int from)
{
    std::set<int> taken;
    const QStringList names = QDir(withForwardSlashes(folder)).entryList(QDir::Files);
    for (const QString& name : names) {
        // The length test keeps "ABtoCDAT.001" from counting for the base "ABtoCD"; each base has
        // numbers of its own.
        if (name.size() != base.size() + 4 || name.at(base.size()) != QLatin1Char('.'))
            continue;
        if (name.left(base.size()).compare(base, Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const int n = name.right(3).toInt(&ok);
        if (ok)
            taken.insert(n);
    }
    // With 001 and 003 taken, a search from 1 gives 2 and a search from 3 gives 4. Numbers of
    // discarded mail are thus used again.
    for (int n = from; n <= MaxMailNumber; ++n)
        if (!taken.count(n))
            return n;
    return 0;
}

} // namespace

int LowestFreeMailNumber(const QString& folder, const QString& base)
{
    // This is only a look: another station may take the number before it is used, which
    // CreateMailFile allows for.
    return LowestFreeMailNumberFrom(folder, base, 1);
}

QString CreateMailFile(const QString& folder, const QString& base, const QByteArray& content)
{
    const QString dir = withTrailingSlash(withForwardSlashes(folder));
    // A base with a path in it could put the file outside the folder.
    if (!isPlainFileName(base))
        throw FileError(64, dir + base);
    // The temporary file lies in the target folder because a hard link cannot cross file systems.
    QByteArray temporary = QFile::encodeName(dir + QStringLiteral(".mail-XXXXXX"));
    // mkstemp writes the real name over the X's in place, so `temporary` may be decoded only after
    // this call.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        throw FileError(errorNumberFromErrno(errno), dir + base);
    const QString temporaryPath = QFile::decodeName(temporary);
    // Every station reads and discards the file: not the private mode mkstemp gives.
    ::fchmod(fd, 0664);
    // Removes the temporary name on every way out, exceptions included. After a successful link
    // the content lives on under its mail name.
    struct Cleanup {
        const QByteArray& path;
        ~Cleanup() { ::unlink(path.constData()); }
    } cleanup{temporary};
    try {
        WriteWholeDescriptor(fd, content, temporaryPath);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);

    // The name is taken by linking the finished file under it: the link fails when a
    // file of that name exists, so no mail is replaced and no reader sees half a file.
    // A name found taken is passed over: the next attempt looks above it.
    for (int n = LowestFreeMailNumber(dir, base); n > 0; n = LowestFreeMailNumberFrom(dir, base, n + 1)) {
        // The number is padded to three digits, 7 becoming ".007", which the length test in
        // LowestFreeMailNumberFrom depends on.
        const QString path = dir + base + QStringLiteral(".%1").arg(n, 3, 10, QLatin1Char('0'));
        const QByteArray target = QFile::encodeName(path);
        if (::link(temporary.constData(), target.constData()) == 0)
            return path;
        // errno is saved at once, before another call can change it.
        const int error = errno;
        if (error == EEXIST)
            continue;
        if (!LinksUnsupported(error))
            throw FileError(errorNumberFromErrno(error), path);
        // O_EXCL makes the creation fail if the name exists, so this way replaces no mail either.
        const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (out < 0) {
            if (errno == EEXIST)
                continue;
            throw FileError(errorNumberFromErrno(errno), path);
        }
        // A file that could not be finished is removed again, so it neither shows up as mail nor
        // keeps its number.
        try {
            WriteWholeDescriptor(out, content, path);
        } catch (...) {
            ::close(out);
            ::unlink(target.constData());
            throw;
        }
        ::close(out);
        return path;
    }
    // Reached when no number up to the highest is free, whether at the first look or after losing
    // names to other stations.
    throw MailNumbersExhausted{base};
}

QByteArray SentMailCopyContent(const QString& sender, const QString& toText, const QString& dateLine,
                               const QString& text)
{
    // The copy is plain text without the quoted frame, so ParseMailFileContent would call it
    // damaged.
    return toCp1252(QStringLiteral("From: ") + sender + MailCrLf + QStringLiteral("To: ") + toText.trimmed() + MailCrLf +
                    dateLine + MailCrLf + text + MailCrLf);
}

MailSendResult SendMail(const Station& station, const QString& sender, const QString& toText,
                        const QString& dateLine, const QString& text)
{
    MailSendResult result;
    const QStringList bases = MailBases(sender, toText, station.stations, station.techs, &result.refusal);
    if (bases.isEmpty())
        return result;
    const QString emailFolder = station.folders.EmailFolder;
    const QString oldMailFolder = station.folders.OldMailFolder;
    // Both folders must be there before anything is written, as every e-mail needs its sent copy
    // as well.
    for (const QString& folder : {emailFolder, oldMailFolder}) {
        if (folder.isEmpty() || !folderExists(folder)) {
            result.refusal = QStringLiteral("The mail folder %1 cannot be found, so this e-mail cannot be sent.")
                                 .arg(folder.isEmpty() ? QStringLiteral("(none set)") : QDir::toNativeSeparators(folder));
            return result;
        }
    }
    const QByteArray content = MailFileContent(dateLine, text);
    if (content.size() > MaxMailFileBytes) {
        // The frame is what the content has beyond the text. With a date line of 31 characters it
        // is 38: three quotes at the ends and before the line end counted with the separator and
        // CR LF, so the limit shown is 38 below the maximum.
        result.refusal = QStringLiteral("This e-mail is too long to send: it may hold at most %1 characters.")
                             .arg(FormatNumber(double(MaxMailFileBytes - (content.size() - text.size())),
                                               QStringLiteral("#,##0")));
        return result;
    }
    const QString day = FormatDate(station.env.clock->today(), QStringLiteral("mmddyy"));
    auto exhausted = [&](const QString& base) {
        if (base == day)
            return QStringLiteral("999 e-mails have been filed today already, so no more can be sent today.");
        // In a base such as "ABtoCDAT" the recipient stands at position 4 and the sender at the
        // start.
        return QStringLiteral("%1 already has 999 e-mails from %2 waiting, so no more can be sent until some are "
                              "discarded.")
            .arg(base.mid(4, 2), base.left(2));
    };
    if (LowestFreeMailNumber(oldMailFolder, day) == 0) {
        result.refusal = exhausted(day);
        return result;
    }
    // All bases are checked before the first write, so a full recipient does not leave a group
    // e-mail half delivered. Another station can still take the last number afterwards, hence the
    // catch below.
    for (const QString& base : bases) {
        if (LowestFreeMailNumber(emailFolder, base) == 0) {
            result.refusal = exhausted(base);
            return result;
        }
    }

    // Follows the file being written, so a FileError that carries no name can still be reported
    // with one.
    QString writing = oldMailFolder + day;
    try {
        // The copy is filed first, so no recipient gets an e-mail that has no sent copy. If a
        // later file fails, `sent` stays false and mailPaths lists those already written.
        result.sentCopyPath = CreateMailFile(oldMailFolder, day, SentMailCopyContent(sender, toText, dateLine, text));
        for (const QString& base : bases) {
            writing = emailFolder + base;
            result.mailPaths.append(CreateMailFile(emailFolder, base, content));
        }
    } catch (const MailNumbersExhausted& full) {
        result.refusal = exhausted(full.base);
        return result;
    } catch (const FileError& error) {
        result.refusal = QStringLiteral("The e-mail could not be written as %1 (error %2: %3).")
                             .arg(QDir::toNativeSeparators(error.fileName().isEmpty() ? writing : error.fileName()))
                             .arg(error.number())
                             .arg(error.description());
        return result;
    }
    result.sent = true;
    return result;
}

void DiscardMailFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // A file that is already gone counts as discarded; any other failure is thrown with the path.
    if (::unlink(name.constData()) != 0 && errno != ENOENT)
        throw FileError(errorNumberFromErrno(errno), path);
}

} // namespace wf
