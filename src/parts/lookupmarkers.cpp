/*
 * Stores on/off settings as files whose mere presence means on, so ticking a box writes a small
 * file and unticking it deletes that file.
 */
#include "parts/lookupmarkers.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/station.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace wf {

bool LookupMarkerExists(const QString& path)
{
    return fileExists(path);
}

LookupHideFlags ReadLookupHideFlags(const Station& station)
{
    return {LookupMarkerExists(station.paths.HideListPath), LookupMarkerExists(station.paths.HideCostPath)};
}

void ApplyLookupMarker(Station& station, const QString& path, bool ticked, bool& flag)
{
    const bool there = LookupMarkerExists(path);
    // Nothing is written when box and disk agree; flag then keeps the value it came with.
    if (ticked == there)
        return;
    const QString onDisk = resolveCaseInsensitive(path);
    // A marker already gone at the unlink (ENOENT) counts as removed.
    try {
        if (ticked) {
            writeFileAtomically(onDisk, LookupMarkerContent);
        } else if (::unlink(QFile::encodeName(onDisk).constData()) != 0 && errno != ENOENT) {
            throw FileError(errorNumberFromErrno(errno), onDisk);
        }
        flag = ticked;
    } catch (const FileError& error) {
        TellRecordWriteFailure(station, onDisk, error);
        flag = LookupMarkerExists(path);
    }
}

} // namespace wf
