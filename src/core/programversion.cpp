/*
 * Keeps the running version's numbers in one place and builds the About texts from them; the title
 * reuses ProgramVersionText, so both show the same version.
 */
#include "core/programversion.h"

namespace wf {

ProgramVersion RunningProgramVersion()
{
    return ProgramVersion{0, 1, 0};
}

QString ProgramVersionText(const ProgramVersion& version)
{
    return QStringLiteral("%1.%2").arg(version.major).arg(version.minor);
}

QString VersionTitle(const QString& design, const ProgramVersion& version)
{
    return design + QLatin1Char(' ') + ProgramVersionText(version) + QStringLiteral(" (") +
           QString::number(version.revision) + QLatin1Char(')');
}

} // namespace wf
