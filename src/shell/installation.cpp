/*
 * Reads the business name from the first line of the ini file in the install folder, at most 4096
 * bytes, or gives an empty string if opening fails.
 */
#include "shell/installation.h"

#include "platform/cp1252.h"

#include <QDir>
#include <QFile>

namespace wf {

QString readBusinessName(const QString& installFolder)
{
    QFile file(QDir(installFolder).filePath(QString::fromLatin1(InstallationIniName)));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray line = file.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return fromCp1252(line).trimmed();
}

} // namespace wf
