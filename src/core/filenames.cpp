/*
 * Turns stored paths into the spelling found on disk, and looks at, lists and reads what is there.
 * Most functions first turn backslashes into slashes, then go through resolveCaseInsensitive,
 * which matches one component at a time. The looks come in two strengths: folderExists and
 * fileExists answer a bare yes or no, while folderFailure, listFolder and lookAtFile keep the
 * error, so that a server that fails to answer is not mistaken for a missing file. lookAtFile
 * builds on the other two, and FileIsThere turns its error into a throw.
 */
#include "core/filenames.h"

#include "core/errors.h"
#include "core/filefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wf {

QString withForwardSlashes(const QString& storedPath)
{
    QString path = storedPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString withTrailingSlash(const QString& folder)
{
    QString f = withForwardSlashes(folder);
    // Stops at one character so that the root survives: "/srv//" becomes "/srv/", "/" stays, and
    // an empty folder also becomes "/".
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    if (f == QLatin1String("/"))
        return f;
    return f + QLatin1Char('/');
}

QString folderOfPath(const QString& path)
{
    const QString p = withForwardSlashes(path);
    const int cut = int(p.lastIndexOf(QLatin1Char('/')));
    // A path without a separator has an empty folder part, not "./".
    return cut < 0 ? QString() : p.left(cut + 1);
}

QString nameOfPath(const QString& path)
{
    const QString p = withForwardSlashes(path);
    // Without a separator lastIndexOf gives -1, so the cut starts at 0 and the whole path is the
    // name. A path ending in a slash has an empty name.
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

namespace {

// The entry of `folder` (which exists as spelled) named `name` ignoring case.
QString matchEntry(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // The exact spelling wins when several differ only in case, and it saves a listing. Otherwise
    // the first match in the listing is taken.
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return QString();
}

} // namespace

QString resolveCaseInsensitive(const QString& path)
{
    const QString p = withForwardSlashes(path);
    // Relative paths come back with only their slashes changed, since there is no root to start
    // matching from.
    if (!QDir::isAbsolutePath(p) || QFileInfo::exists(p))
        return p;
    const bool trailing = p.endsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString resolved = QStringLiteral("/");
    int i = 0;
    // If the disk has "/SRV/data", then "/srv/Data/new.dat" becomes "/SRV/data/" here and stops at
    // the missing "new.dat".
    for (; i < parts.size(); ++i) {
        const QString entry = matchEntry(resolved, parts[i]);
        if (entry.isEmpty())
            break;
        resolved += entry;
        if (i + 1 < parts.size())
            resolved += QLatin1Char('/');
    }
    // Nothing below a missing component can be matched, so the rest is added as given.
    for (; i < parts.size(); ++i) {
        if (!resolved.endsWith(QLatin1Char('/')))
            resolved += QLatin1Char('/');
        resolved += parts[i];
    }
    // Splitting dropped the final slash. It is put back because callers such as lookAtFile append
    // a name straight to a resolved folder.
    if (trailing && !resolved.endsWith(QLatin1Char('/')))
        resolved += QLatin1Char('/');
    return resolved;
}

QString findInFolder(const QString& folder, const QString& name)
{
    return resolveCaseInsensitive(withTrailingSlash(folder) + name);
}

// False covers a failed look as well as a missing folder; where the difference matters,
// folderFailure tells them apart.
bool folderExists(const QString& folder)
{
    const QString p = withForwardSlashes(folder);
    if (!QDir::isAbsolutePath(p) || fileFault(FileCall::Look, p))
        return false;
    return QFileInfo(resolveCaseInsensitive(p)).isDir();
}

bool fileExists(const QString& path)
{
    const QString p = withForwardSlashes(path);
    if (!QDir::isAbsolutePath(p) || fileFault(FileCall::Look, p))
        return false;
    return QFileInfo(resolveCaseInsensitive(p)).isFile();
}

namespace {

// The look's error as an error number: a missing entry on the way is a missing path.
int lookFailure(int errnoValue)
{
    // ENOTDIR means that a component on the way is not a folder, so the path is as missing as with
    // ENOENT.
    return errnoValue == ENOENT || errnoValue == ENOTDIR ? err::PathNotFound : errorNumberFromErrno(errnoValue);
}

} // namespace

int folderFailure(const QString& folder)
{
    const QString p = withForwardSlashes(folder);
    if (!QDir::isAbsolutePath(p))
        return err::PathNotFound;
    if (const int fault = fileFault(FileCall::Look, p))
        return lookFailure(fault);
    struct stat st;
    if (::stat(QFile::encodeName(resolveCaseInsensitive(p)).constData(), &st) != 0)
        return lookFailure(errno);
    return S_ISDIR(st.st_mode) ? 0 : err::PathNotFound;
}

// Opens the folder as spelled, with no case matching, so the caller resolves it first, as
// lookAtFile does.
FolderListing listFolder(const QString& folder)
{
    FolderListing listing;
    const QString p = withForwardSlashes(folder);
    if (const int fault = fileFault(FileCall::List, p)) {
        listing.error = lookFailure(fault);
        return listing;
    }
    DIR* dir = ::opendir(QFile::encodeName(p).constData());
    if (!dir) {
        listing.error = lookFailure(errno);
        return listing;
    }
    for (;;) {
        // readdir returns null both at the end and on an error. Only errno tells them apart, so it
        // is cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0)
                listing.error = errorNumberFromErrno(errno);
            break;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            listing.names.push_back(name);
    }
    ::closedir(dir);
    // A listing that broke off halfway gives no names, so a partial one cannot pass as proof that
    // a file is absent.
    if (listing.error)
        listing.names.clear();
    return listing;
}

bool FileIsThere(const QString& path)
{
    const FileLook look = lookAtFile(path);
    if (look.presence == Presence::OutOfReach)
        throw FileError(look.error, path);
    return look.presence == Presence::There;
}

FileLook lookAtFile(const QString& path)
{
    const QString p = withForwardSlashes(path);
    // A relative path or one ending in a slash names no file that could be looked at, so it counts
    // as out of reach, not as absent.
    if (!QDir::isAbsolutePath(p) || p.endsWith(QLatin1Char('/')))
        return {Presence::OutOfReach, err::PathNotFound};
    if (const int fault = fileFault(FileCall::Look, p))
        return {Presence::OutOfReach, lookFailure(fault)};
    const QString folder = resolveCaseInsensitive(folderOfPath(p));
    if (const int failure = folderFailure(folder))
        return {Presence::OutOfReach, failure};
    const auto lookAt = [](const QString& file) -> FileLook {
        struct stat st;
        // OutOfReach with error 0 is an interim answer meaning "no such entry". It stays inside
        // lookAtFile: the exact look goes on to the listing, and a listed entry that has vanished
        // becomes PathNotFound.
        if (::stat(QFile::encodeName(file).constData(), &st) != 0)
            return {Presence::OutOfReach, errno == ENOENT ? 0 : lookFailure(errno)};
        if (!S_ISREG(st.st_mode))
            return {Presence::OutOfReach, err::PathFileAccessError};
        return {Presence::There, 0};
    };
    FileLook exact = lookAt(folder + nameOfPath(p));
    // A real error ends the look here; a listing is only needed when this spelling is missing.
    if (exact.presence == Presence::There || exact.error != 0)
        return exact;
    // Not there as spelled: only a listing that answered can say it holds no other spelling.
    const FolderListing listing = listFolder(folder);
    if (listing.error)
        return {Presence::OutOfReach, listing.error};
    const QString name = nameOfPath(p);
    for (const QString& entry : listing.names) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const FileLook found = lookAt(folder + entry);
        if (found.presence == Presence::OutOfReach && found.error == 0)
            return {Presence::OutOfReach, err::PathNotFound}; // gone between the listing and the look
        return found;
    }
    return {Presence::NotThere, 0};
}

bool isPlainFileName(const QString& name)
{
    // Two dots in a row are refused anywhere, so "a..b" fails, while a single leading dot as in
    // ".set" passes.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f)
            return false;
    }
    return true;
}

bool isPlainShortCode(const QString& code)
{
    if (code.isEmpty() || code.size() > 8)
        return false;
    for (const QChar c : code) {
        // Plain ASCII ranges, so accented letters and other scripts' digits are refused: "MAP_01"
        // passes, "MAP 01" does not.
        const bool ok = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
                        c == QLatin1Char('-');
        if (!ok)
            return false;
    }
    return true;
}

QByteArray readWholeFile(const QString& path, qint64 limit)
{
    int failure = 0;
    const int fd = openRegularFile(resolveCaseInsensitive(path), O_RDONLY, failure);
    if (fd < 0)
        throw FileError(failure, path);
    const auto close = qScopeGuard([fd] { ::close(fd); });
    struct stat st;
    // Asked of the open descriptor, so the size belongs to the file being read even if another is
    // renamed over the path meanwhile.
    if (::fstat(fd, &st) != 0)
        throw FileError(errorNumberFromErrno(errno), path);
    if (st.st_size > limit)
        refuseOversizedFile(path, st.st_size, limit);
    // Read to the end as it is now, up to the limit, whatever the size said.
    QByteArray content(qsizetype(st.st_size), Qt::Uninitialized);
    qint64 done = readAllAt(fd, content.data(), content.size(), 0, path);
    // A file that shrank after the size was taken gives fewer bytes, and the uninitialized rest
    // must go.
    content.truncate(done);
    char more[4096];
    // Picks up growth since the size was taken. With a size of 100 and 150 bytes now there, this
    // adds 50 and ends on a read of 0; under a limit of 120 it refuses, as 100 + 50 is too many.
    for (qint64 n; (n = readAllAt(fd, more, sizeof more, done, path)) > 0; done += n) {
        if (done + n > limit)
            refuseOversizedFile(path, done + n, limit);
        content.append(more, n);
    }
    return content;
}

} // namespace wf
