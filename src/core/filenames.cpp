#include "core/filenames.h"

#include "core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>

#include <cerrno>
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
    return cut < 0 ? QString() : p.left(cut + 1);
}

QString nameOfPath(const QString& path)
{
    const QString p = withForwardSlashes(path);
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

namespace {

// The entry of `folder` (which exists as spelled) named `name` ignoring case.
QString matchEntry(const QString& folder, const QString& name)
{
    const QDir dir(folder);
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
    if (!QDir::isAbsolutePath(p) || QFileInfo::exists(p))
        return p;
    const bool trailing = p.endsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString resolved = QStringLiteral("/");
    int i = 0;
    for (; i < parts.size(); ++i) {
        const QString entry = matchEntry(resolved, parts[i]);
        if (entry.isEmpty())
            break;
        resolved += entry;
        if (i + 1 < parts.size())
            resolved += QLatin1Char('/');
    }
    for (; i < parts.size(); ++i) {
        if (!resolved.endsWith(QLatin1Char('/')))
            resolved += QLatin1Char('/');
        resolved += parts[i];
    }
    if (trailing && !resolved.endsWith(QLatin1Char('/')))
        resolved += QLatin1Char('/');
    return resolved;
}

QString findInFolder(const QString& folder, const QString& name)
{
    return resolveCaseInsensitive(withTrailingSlash(folder) + name);
}

bool folderExists(const QString& folder)
{
    const QString p = withForwardSlashes(folder);
    if (!QDir::isAbsolutePath(p))
        return false;
    return QFileInfo(resolveCaseInsensitive(p)).isDir();
}

bool fileExists(const QString& path)
{
    const QString p = withForwardSlashes(path);
    if (!QDir::isAbsolutePath(p))
        return false;
    return QFileInfo(resolveCaseInsensitive(p)).isFile();
}

bool isPlainFileName(const QString& name)
{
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
    if (::fstat(fd, &st) != 0)
        throw FileError(errorNumberFromErrno(errno), path);
    if (st.st_size > limit)
        refuseOversizedFile(path, st.st_size, limit);
    // Read to the end as it is now, up to the limit, whatever the size said.
    QByteArray content(qsizetype(st.st_size), Qt::Uninitialized);
    qint64 done = readAllAt(fd, content.data(), content.size(), 0, path);
    content.truncate(done);
    char more[4096];
    for (qint64 n; (n = readAllAt(fd, more, sizeof more, done, path)) > 0; done += n) {
        if (done + n > limit)
            refuseOversizedFile(path, done + n, limit);
        content.append(more, n);
    }
    return content;
}

} // namespace wf
