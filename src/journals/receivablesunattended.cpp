#include "journals/receivablesunattended.h"

#include "core/filenames.h"
#include "core/station.h"
#include "journals/receivablesbrowser.h"

namespace wf {

QString PurgeReceivablesUnattended(Station& station, bool browserEditsPending)
{
    const QString within = QStringLiteral("Within frmAR_Read.cmdPurge:  ");
    if (!fileExists(station.paths.ARFilePath))
        return QString();
    if (browserEditsPending)
        return within + QStringLiteral("the A/R File was not purged, as edits were pending in its window.\r\n");
    const ReceivablesPurgeRun run = RunReceivablesPurge(station);
    if (!run.failure)
        return QString();
    return within + QString::number(run.failure->number()) + QStringLiteral("   ") + run.failure->description() +
           QStringLiteral(" '") + run.failedPath + QStringLiteral("'\r\n");
}

} // namespace wf
