/*
 * Purges the settled receivables with nobody at the screen and turns whatever kept the purge from
 * succeeding into one line for the run's report. The file's presence is looked at first, then
 * pending edits, and only then does RunReceivablesPurge() rewrite the file.
 */
#include "journals/receivablesunattended.h"

#include "core/errors.h"
#include "core/filenames.h"
#include "core/station.h"
#include "journals/receivablesbrowser.h"

namespace wf {

QString PurgeReceivablesUnattended(Station& station, bool browserEditsPending)
{
    const QString within = QStringLiteral("Within frmAR_Read.cmdPurge:  ");
    // Nobody is at the screen: a file out of reach fails the purge, told in the run's note.
    const FileLook look = lookAtFile(station.paths.ARFilePath);
    // A missing file leaves nothing to purge, so the note stays empty even when edits are pending.
    if (look.presence == Presence::NotThere)
        return QString();
    if (look.presence == Presence::OutOfReach)
        return within + QString::number(look.error) + QStringLiteral("   ") + errorDescription(look.error) +
               QStringLiteral(" '") + station.paths.ARFilePath + QStringLiteral("'\r\n");
    if (browserEditsPending)
        return within + QStringLiteral("the A/R File was not purged, as edits were pending in its window.\r\n");
    const ReceivablesPurgeRun run = RunReceivablesPurge(station);
    if (!run.failure)
        return QString();
    return within + QString::number(run.failure->number()) + QStringLiteral("   ") + run.failure->description() +
           QStringLiteral(" '") + run.failedPath + QStringLiteral("'\r\n");
}

} // namespace wf
