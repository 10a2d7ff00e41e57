/*
 * Keeps the shared file of advisories: looks records up by number, name or exact bytes, and
 * appends, rewrites or deletes them. BlackListOpen holds the file open for one operation, and the
 * searches walk it with a BlockScan from the first record on. The writes enter the exclusive
 * section before opening, so their count and comparison still hold when they write. Rewrite and
 * delete take the bytes the caller last saw and change nothing if the stored record differs.
 */
#include "files/blacklist.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/cp1252.h"

#include <cmath>

namespace wf {

namespace {

// The earliest and latest days the program shows: 1 January 100 and 31 December 9999.
constexpr double FirstShownDay = -657434;
// An exclusive bound: 31 December 9999 is day 2958465, so 2958465.75, six in the evening, is still
// shown while 2958466 is not.
constexpr double LastShownDay = 2958466;

// The file opened through its open procedure for the time of one operation.
class BlackListOpen {
public:
    explicit BlackListOpen(Station& station)
        : files_(station.catalogue)
    {
        files_.OpenBlackListFile();
    }
    BlackListOpen(const BlackListOpen&) = delete;
    BlackListOpen& operator=(const BlackListOpen&) = delete;
    ~BlackListOpen() { close(); }

    // Can run twice on one object, since DeleteBlackListRecord calls it early and the destructor
    // calls it again. Catching FileError here keeps such a failure from leaving the destructor,
    // where it would end the program.
    void close()
    {
        try {
            files_.close(blacklist::FileNumber);
        } catch (const FileError&) {
            // Only reads and whole-record writes went through the number; its close
            // has nothing left to lose.
        }
    }
    qint64 count() const { return files_.recordCount(blacklist::FileNumber); }
    QByteArray record(qint64 n) const { return files_.getRecord(blacklist::FileNumber, n); }
    Catalogue& files() const { return files_; }

private:
    Catalogue& files_;
};

// The name is the first field, so the leading 50 bytes are enough and a scan need not decode the
// whole record.
QString trimmedName(const QByteArrayView record)
{
    return TrimBlanks(fromCp1252(record.data(), BlackListRecord::NmWidth));
}

} // namespace

namespace {

// The stored order and widths: 50 + 38 + 38 + 12 + 12 for the short texts, 2 for the status, 8 for
// the date and 864 for the notes make 1024. trimmedName relies on Nm staying first.
constexpr auto BlackListFields = [] {
    using namespace fields;
    using R = BlackListRecord;
    return layout<R>(text(&R::Nm, R::NmWidth), text(&R::Addrs, R::AddrsWidth), text(&R::Cty, R::CtyWidth),
                     text(&R::Tel1, R::TelWidth), text(&R::Tel2, R::TelWidth), int16(&R::Status),
                     date(&R::Created), text(&R::Notes, R::NotesWidth));
}();
static_assert(BlackListFields.bytes() == BlackListRecord::Length);

} // namespace

QByteArray BlackListRecord::toRecord() const
{
    return BlackListFields.encode(*this);
}

BlackListRecord BlackListRecord::fromRecord(const QByteArray& record)
{
    return BlackListFields.decode(record, QStringLiteral("BlackList"));
}

int StoredTextBytes(const QString& text)
{
    return int(toCp1252(text).size());
}

QString CreatedDateText(double created)
{
    // The finite test comes first because a NaN compares false with both bounds and would
    // otherwise get through to FormatDate.
    if (!std::isfinite(created) || created < FirstShownDay || created >= LastShownDay)
        return QString();
    return FormatDate(created, QStringLiteral("mm/dd/yy"));
}

qint64 BlackListCount(Station& station)
{
    return BlackListOpen(station).count();
}

BlackListRead ReadBlackListRecord(Station& station, qint64 number)
{
    BlackListOpen open(station);
    BlackListRead read;
    read.count = open.count();
    // In an empty file number 0 resolves to 0 again, which fails the range test below, so the
    // result has no bytes and found() is false. Negative numbers and numbers past the end finish
    // the same way.
    read.number = number == 0 ? read.count : number;
    if (read.number >= 1 && read.number <= read.count)
        read.bytes = open.record(read.number);
    return read;
}

// Stops at the first match. A blank name is not treated specially: it matches an advisory whose
// name is blank.
bool IsNameOnBlackList(Station& station, const QString& name)
{
    const QString wanted = TrimBlanks(name);
    BlackListOpen open(station);
    for (BlockScan scan(open.files(), blacklist::FileNumber); scan.next();)
        if (EqualsNoCase(trimmedName(scan.record()), wanted))
            return true;
    return false;
}

QList<qint64> BlackListRecordsNamed(Station& station, const QString& name)
{
    const QString wanted = TrimBlanks(name);
    QList<qint64> numbers;
    BlackListOpen open(station);
    for (BlockScan scan(open.files(), blacklist::FileNumber); scan.next();)
        if (trimmedName(scan.record()) == wanted)
            numbers.append(scan.recordNumber());
    return numbers;
}

// Compares whole records, padding included, so the bytes must be as stored. Where identical
// advisories exist, the lowest number is returned.
qint64 FindBlackListRecord(Station& station, const QByteArray& bytes)
{
    BlackListOpen open(station);
    for (BlockScan scan(open.files(), blacklist::FileNumber); scan.next();)
        if (scan.record() == bytes)
            return scan.recordNumber();
    return 0;
}

qint64 AppendBlackListRecord(Station& station, const BlackListRecord& record)
{
    // Declared before the open, so the file is closed before the section ends. With 12 advisories
    // counted inside it, the new one becomes 13 and no other station's append can take that
    // number.
    ExclusiveWriteSection section(station, station.paths.BlackListPath);
    BlackListOpen open(station);
    const qint64 number = open.count() + 1;
    open.files().putRecord(blacklist::FileNumber, number, record.toRecord());
    return number;
}

bool RewriteBlackListRecord(Station& station, qint64 number, const QByteArray& shown, const BlackListRecord& record)
{
    ExclusiveWriteSection section(station, station.paths.BlackListPath);
    BlackListOpen open(station);
    // The range is tested before the record is read, and the comparison covers all its bytes, so a
    // change to any field by another station refuses the rewrite.
    if (number < 1 || number > open.count() || open.record(number) != shown)
        return false;
    open.files().putRecord(blacklist::FileNumber, number, record.toRecord());
    return true;
}

std::optional<qint64> DeleteBlackListRecord(Station& station, qint64 number, const QByteArray& shown)
{
    ExclusiveWriteSection section(station, station.paths.BlackListPath);
    BlackListOpen open(station);
    const qint64 count = open.count();
    if (number < 1 || number > count || open.record(number) != shown)
        return std::nullopt;
    // Gathers every record but the one removed. Deleting 2 of 4 keeps 1, 3 and 4 in 3072 bytes,
    // and the old 3 becomes 2, so numbers held from before the deletion may now point at another
    // advisory.
    QByteArray content;
    content.reserve((count - 1) * BlackListRecord::Length);
    for (BlockScan scan(open.files(), blacklist::FileNumber, 1, count); scan.next();)
        if (scan.recordNumber() != number)
            content.append(scan.record());
    // The number reads the old file until it is closed; the replacement comes after.
    open.close();
    section.replaceWith(content);
    // Deleting the only advisory returns 0, which is a success; callers must test whether the
    // optional holds a value, not whether the count is nonzero.
    return count - 1;
}

} // namespace wf
