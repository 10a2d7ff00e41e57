/*
 * Words a failed read as one exclamation message for the station's dialogs; the file name in the
 * error goes first, since the caller's path may name another file.
 */
#include "journals/journalfiles.h"

#include "core/errors.h"
#include "core/station.h"
#include "platform/dialogs.h"

namespace wf {

void TellJournalReadFailure(Station& station, const QString& path, const FileError& error)
{
    station.env.dialogs->tell(QStringLiteral("The file '%1' could not be read: error # %2 (%3).")
                                  .arg(error.fileName().isEmpty() ? path : error.fileName())
                                  .arg(error.number())
                                  .arg(error.description()),
                              Icon::Exclamation);
}

} // namespace wf
