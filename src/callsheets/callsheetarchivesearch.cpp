/*
 * Builds the captions and messages for browsing the call sheet archive and searches it backwards
 * for a target. A search first collects the byte positions from the log, then walks the archive
 * from the newest wanted sheet towards sheet 1. Each record goes through decodeSearchedPart and,
 * when readable, through ArchivedSheetMatches, which tries MatchesSearchTarget on one field after
 * another. Sheet numbers and byte positions both count from 1, while offsets into a block count
 * from 0. Nothing is remembered between calls.
 */
#include "callsheets/callsheetarchivesearch.h"

#include "files/callsheetarchive.h"
#include "core/blockscan.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/cp1252.h"

#include <vector>

namespace wf {

namespace ca = callsheetarchive;
namespace cs = callsheetfile;

namespace {

// The captions divide by this; PageFirstSheetOf in callsheetfields.cpp works with its own 4, so
// the two must change together.
constexpr int SheetsPerArchivePage = 4;
// Bytes of the archive read at a time, walking towards its start.
constexpr qint64 ArchiveSearchBlockBytes = 1 << 20;
// The texts a search reads of a sheet: customer name to the second location telephone.
constexpr int SearchedTextCount = 10;

// Reads the fixed fields and the first ten texts of the record at `offset` of
// `block`; false when a length is out of bounds or runs past the block.
bool decodeSearchedPart(const QByteArray& block, int offset, CallsheetRecord& sheet)
{
    // The fixed fields are read without further checks, so all of them must lie within the block
    // first.
    if (block.size() - offset < ca::FixedLength)
        return false;
    RecordReader r(block);
    r.seek(offset);
    ReadCallsheetArchiveHead(r, sheet);
    for (int i = 0; i < SearchedTextCount; ++i) {
        // Each text is a two-byte length and then that many bytes. Both are checked before they
        // are read, so a damaged length cannot carry the reader past the block. After a false
        // return the sheet may hold a mixture of this record and an earlier one.
        if (r.remaining() < 2)
            return false;
        const int length = r.int16();
        if (length < 0 || length > cs::MaxTextLength || length > r.remaining())
            return false;
        sheet.*CallsheetRecord::Texts[i] = fromCp1252(r.bytes(length));
    }
    return true;
}

} // namespace

const QString ArchiveSearchInstruction = QStringLiteral(
    "Enter as much of any Name, Address or Telephone segment you wish to find (asterisks may be used as global "
    "characters).  Searching will begin on the page preceding that below, and will match to the name or street "
    "address for either Customer or Location.");
const QString ArchiveSearchNotFoundText =
    QStringLiteral("Sorry, we searched to the beginning of the file without finding the target.");

QString ArchiveSearchNotFoundMessage(int damaged, const QString& archivePath)
{
    if (damaged <= 0)
        return ArchiveSearchNotFoundText;
    // One damaged sheet gives "1 archived call sheet in '...' could not be read and was passed
    // over."; two or more take the plural in both places.
    const bool one = damaged == 1;
    return ArchiveSearchNotFoundText + QStringLiteral("  ") + QString::number(damaged)
           + (one ? QStringLiteral(" archived call sheet in '") : QStringLiteral(" archived call sheets in '"))
           + archivePath + QStringLiteral("' could not be read and ")
           + (one ? QStringLiteral("was passed over.") : QStringLiteral("were passed over."));
}

QString ArchivePageCaption(qint64 pageFirstSheet, qint64 archivedCount)
{
    // With four sheets a page, first sheet 5 of 17 archived gives "Page 2 of 5".
    return QStringLiteral("Archive Browse Utility (Page %1 of %2)")
        .arg(DivideRoundingUp(double(pageFirstSheet), SheetsPerArchivePage))
        .arg(DivideRoundingUp(double(archivedCount), SheetsPerArchivePage));
}

QString ArchiveSheetCaption(qint64 sheetNumber)
{
    if (sheetNumber == 0)
        return QStringLiteral("Archive Sheet # (unassigned)");
    return QStringLiteral("Archive Sheet #  %1").arg(sheetNumber);
}

qint64 ResolveArchivePageFirstSheet(qint64 requested, qint64 archivedCount)
{
    // For an empty archive a request of 0 gives 1, not 0. A request beyond the newest sheet is not
    // lowered here.
    const qint64 first = requested == 0 ? qMax<qint64>(archivedCount, 1) : requested;
    return qMax<qint64>(first, 1);
}

bool MatchesSearchTarget(const QString& field, const QString& target)
{
    // The added blank lets a target that ends in a blank ask for a whole word: "Smith " matches
    // the field "Smith" but not "Smithson". An asterisk must have a character to stand for, so
    // "Smith**" does not match "Smith". An empty target matches every field.
    const QString padded = TrimBlanks(field) + QLatin1Char(' ');
    if (padded.size() < target.size())
        return false;
    for (int i = 0; i < target.size(); ++i)
        if (target[i] != QLatin1Char('*') && target[i] != padded[i])
            return false;
    return true;
}

// Each field compared here has to be among the texts decodeSearchedPart reads; one beyond the
// tenth would never have been filled from the record.
bool ArchivedSheetMatches(const CallsheetRecord& sheet, const QString& target)
{
    // The telephones as stored: the number, and "|" and the extension when there is one.
    for (const QString* text : {&sheet.CustomerName, &sheet.CustomerAddress, &sheet.LocationName,
                                &sheet.LocationAddress, &sheet.CustomerTel1, &sheet.CustomerTel2, &sheet.LocationTel1,
                                &sheet.LocationTel2})
        if (MatchesSearchTarget(*text, target))
            return true;
    return false;
}

QString ArchiveSearchProgressCaption(const QString& target, qint64 left, double lastOriginTime)
{
    return QStringLiteral("Searching for '") + target + QStringLiteral("', ") + QString::number(left)
           + QStringLiteral(" records left to go, back to ") + FormatDate(lastOriginTime, QStringLiteral("mm/dd/yy"));
}

QString ArchiveSearchFoundCaption(const QString& target)
{
    return QLatin1Char('\'') + target + QStringLiteral("' has been found");
}

ArchiveSearchOutcome SearchArchiveBackwards(Station& station, const QString& target, qint64 from,
                                            const std::function<bool(qint64 left, double lastOriginTime)>& between)
{
    ArchiveSearchOutcome outcome;
    Catalogue& files = station.catalogue;
    // A start beyond the newest logged sheet is lowered to it. With an empty log, or a start below
    // 1, the outcome keeps its defaults: nothing found, not cancelled, nothing damaged.
    from = qMin(from, CountArchivedCallsheets(files.lengthOf(ca::LogFileNumber)));
    if (from < 1)
        return outcome;

    std::vector<qint32> positions;
    positions.reserve(size_t(from));
    for (BlockScan scan(files, ca::LogFileNumber, 1, from); scan.next();)
        positions.push_back(RecordReader(scan.recordBytes()).int32());

    const qint64 archiveLength = files.lengthOf(ca::ArchiveFileNumber);
    QByteArray block;
    qint64 blockStart = 0;  // 1-based position of the block's first byte; 0 for none
    double lastOriginTime = 0;
    CallsheetRecord sheet;
    // Taking the smaller of the two counts keeps the index inside the vector should the scan
    // deliver fewer entries than were asked for.
    for (qint64 i = qMin<qint64>(from, qint64(positions.size())); i >= 1; --i) {
        // From sheet 250 the callback runs at 200 and 100, before that sheet is read. The origin
        // time handed over is that of the last readable sheet, and 0 when none has been read yet.
        if (i % 100 == 0 && between && !between(i, lastOriginTime)) {
            outcome.cancelled = true;
            return outcome;
        }
        const qint64 position = positions[size_t(i - 1)];
        // Checked before any block arithmetic, since a wild log entry would otherwise lead to a
        // read outside the archive.
        if (position < 1 || position > archiveLength) {
            ++outcome.damaged;
            continue;
        }
        // A whole record lies within MaxRecordLength bytes of its start: the block is
        // read anew, ending there, whenever it does not hold that much of this one.
        const qint64 wanted = qMin<qint64>(position + ca::MaxRecordLength, archiveLength + 1);
        if (blockStart == 0 || position < blockStart || wanted > blockStart + block.size()) {
            // With an archive of 3,000,000 bytes and a record near its end, wanted is 3,000,001
            // and the block starts at 1,951,425, covering 1,048,576 bytes. Earlier records are
            // then served from memory until one starts before the block. The block size must not
            // fall below MaxRecordLength, or the block could begin after the record it was read
            // for.
            blockStart = qMax<qint64>(1, wanted - ArchiveSearchBlockBytes);
            block = files.getBytes(ca::ArchiveFileNumber, blockStart, int(wanted - blockStart));
        }
        // Both positions count from 1, so their difference is the offset from 0 that the decoder
        // expects.
        if (!decodeSearchedPart(block, int(position - blockStart), sheet)) {
            ++outcome.damaged;
            continue;
        }
        lastOriginTime = sheet.OriginTime;
        if (ArchivedSheetMatches(sheet, target)) {
            outcome.found = i;
            return outcome;
        }
    }
    return outcome;
}

} // namespace wf
