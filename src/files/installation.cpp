#include "files/installation.h"

#include "core/fileio.h"
#include "core/filenames.h"
#include "platform/cp1252.h"

#include <QFile>

namespace wf {

QString readBusinessName(const QString& installFolder)
{
    // Found without regard to letter case, as the settings reader finds it.
    QFile file(findInFolder(installFolder, QString::fromLatin1(InstallationIniName)));
    if (!openForReading(file))
        return QString();
    QByteArray line = file.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return fromCp1252(line).trimmed();
}

} // namespace wf
