#pragma once

#include "shell/cstmrdbscopywindows.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace wf {

class Station;

// One file of this station's customer database as read, with its modification time.
struct CstmrDbaseFileRead {
    QString path;
    QByteArray bytes;
    QDateTime modified;
};
// The five files of a customer database at these paths, in the order CstmrDbs,
// CmbNmNdx, CmbAdNdx, CmbTlNdx, InvNdx, read as one set: every file's write section is
// taken before any is read and held until all five are, so another station's copy into
// the folder lands wholly before or wholly after, and a copy that stopped between its
// renames is finished first. A missing file reads empty, without a modification time.
// Throws FileError (70 when a file stays busy).
QList<CstmrDbaseFileRead> ReadCstmrDbaseFiles(Station& station, const QStringList& paths);
// This station's own five files read so.
QList<CstmrDbaseFileRead> ReadCstmrDbaseSet(Station& station);

// What ends every copy of customer-database files, however it ended: the archiving
// flag off, the banner gone, this station's own notice withdrawn (another station's
// stays) and this station's customer-database files open again.
void EndCstmrDbaseCopy(Station& station, const CstmrDbaseCopyWindows& windows);

// The line of one target in the successes text ("     G:") and in the failures text
// ("     G: (path not found)"), each ending in CR LF.
QString CopySuccessLine(const QString& drive);
QString CopyFailureLine(const QString& drive, const QString& reason);

// The "Update Report:" text of a finished copy.
QString CopyUpdateReportText(const QString& successes, const QString& failures);

// Copies this station's five customer-database files into the CstmrDbs folder of the
// program tree of every other station listed in the network settings that a
// configured drive reaches (StationDrives), each target's five files as one set
// (CopySet): a target that fails keeps its old set whole. Posts the archiving notice
// with this station's name unless a notice is there already (the auto-archive's),
// waits one tick of the other stations' main windows for them to close their copies,
// closes this station's own files for the copy and opens them again at the end in
// every case. A configured drive whose folder cannot be reached is "drive not ready";
// a station's tree without a CstmrDbs folder is "path not found"; any other failure
// names its error. Only this station's own notice is withdrawn. With showReport the
// "Update Report:" box follows; a failure outside the per-target work is told in the
// "Update to others failed" box, or without showReport appended to errorLog.
void CopyCstmrDbaseToStations(Station& station, QString& successes, QString& failures, QString& errorLog,
                              bool showReport, const CstmrDbaseCopyWindows& windows = {});

} // namespace wf
