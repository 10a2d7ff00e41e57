#pragma once

#include "files/jobarchive.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace wf {

class Catalogue;
class Station;

// ---- Finding archived jobs ---------------------------------------------------------

// The most archived jobs one name, address or telephone search keeps.
constexpr int MaxArchiveMatches = 500;

// The archived jobs that a customer index (42 name, 43 address, 44 telephone) finds
// for the first 11 characters of the text, in index order: only entries of source
// 'A', at most MaxArchiveMatches. The index files must be open. An index or entry
// that cannot be read ends the walk with what was collected.
QList<qint32> ListArchivedIndexMatches(const Catalogue& files, int indexFileNumber, const QString& text);

// True when the text begins with the target, letter case ignored, an asterisk in
// the target standing for any one character. A text shorter than the target never
// matches; an empty target matches every text.
bool BeginsWithPattern(const QString& text, const QString& target);

// The three scans of the archive, newest record first.
enum class ArchiveScanKind { Invoice, PoNumber, Street };

// Whether an archived job matches a scan's target: the invoice number equal to the
// target's value; ExtractPoNumber of the customer name beginning with it; the
// customer or location address after its first blank beginning with it.
bool ArchivedJobMatches(ArchiveScanKind kind, const ArchivedJobRecord& job, const QString& target);

// One step of a scan, told before each record is examined: its number and the origin
// date of the record examined before it (0 at the first step). False stops the scan.
using ArchiveScanStep = std::function<bool(qint32 record, double previousOriginDate)>;

// The outcome of a scan: the matching record (0 when none) with its job, and whether
// the step stopped the scan.
struct ArchiveScanResult {
    qint32 record = 0;
    std::optional<ArchivedJobRecord> job;
    bool stopped = false;
    // The last record examined (the match, or where the scan stopped or ended).
    qint32 lastExamined = 0;
};

// Scans records `from` down to 1 for the first match. The archive files must be open;
// WipFile.Log is read whole and WipFile.Arc in blocks. A record this pass cannot read
// is read by ReadArchivedJobRecord, which tells why, and is passed over when that
// fails too.
ArchiveScanResult ScanArchiveBackwards(Station& station, ArchiveScanKind kind, const QString& target, qint32 from,
                                       const ArchiveScanStep& step = {});

// ---- Editing in place ---------------------------------------------------------------

// The room of an archived record when it is the last one.
constexpr qint64 LastArchiveRecordRoom = 4096;

// The bytes archived record n may occupy: up to the position of record n + 1, or
// LastArchiveRecordRoom for the last record. 0 when n names no record. The archive
// files must be open.
qint64 ArchiveRecordRoom(const Catalogue& files, qint32 n);

enum class ArchiveSaveResult { Written, DoesNotFit, OtherJob, BadRecord };

// Writes the edited texts of archived record n over it where it stands, under the
// archive's write section: the stored record is read again and must still be the job
// with that invoice number; its room is worked out afresh from WipFile.Log, and the
// record is written only when it fits, so that it never overwrites the next one. The
// invoice number, origin and desk stay as stored. Opens and closes the archive files
// itself. Throws FileError when a write fails.
ArchiveSaveResult SaveArchivedJobInPlace(Station& station, qint32 n, qint32 expectedInvoice,
                                         const std::array<QString, 16>& texts);
// The same for a new invoice number over the stored record, its texts unchanged.
ArchiveSaveResult ChangeArchivedInvoiceNumber(Station& station, qint32 n, qint32 expectedInvoice,
                                              qint32 newInvoiceNumber);

// The edited job's 16 texts as they would be stored: each trimmed at both ends.
std::array<QString, 16> TrimmedJobTexts(const std::array<QString, 16>& texts);

} // namespace wf
