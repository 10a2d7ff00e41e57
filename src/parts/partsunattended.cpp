/*
 * Runs the parts purge unattended and turns its messages into report lines, or leaves the files
 * alone and reports one line when request edits are pending.
 */
#include "parts/partsunattended.h"

#include "parts/partspurge.h"

namespace wf {

QString PurgePartsUnattended(Station& station, bool requestEditsPending, const PartsWindowsInStep& windowsInStep)
{
    const QString within = QStringLiteral("Within frmPrtsRqst.cmdPurge:  ");
    const QString crLf = QStringLiteral("\r\n");
    if (requestEditsPending)
        return within + QStringLiteral("the PartsProcess files were not purged, as edits were pending in its window.") +
               crLf;
    PartsPurgeOutcome outcome = RunPartsPurge(station, true);
    // Called before the note is built, so the messages it adds are reported too.
    if (outcome.done && windowsInStep)
        windowsInStep(outcome.requestCount, outcome.messages);
    QString note;
    for (const QString& message : outcome.messages)
        note += within + message + crLf;
    return note;
}

} // namespace wf
