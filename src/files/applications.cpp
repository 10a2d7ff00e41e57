/*
 * Turns applications of payments into fixed 44-byte records and back, and reads and extends the
 * two kinds of file that hold them. One field layout serves both: the shared journal is reached
 * through ApplicationsJournalOpen, an account file through EdaAccountOpen with its path. Each
 * public function opens its file for its own duration, so record counts are taken afresh every
 * time. The two appends first enter the write section, then open, count, encode everything into
 * one buffer and write once. Account appends also carry a running balance forward from the last
 * stored record.
 */
#include "files/applications.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/records.h"
#include "core/station.h"

#include <cmath>

namespace wf {

namespace {

// The order here is the stored order: 8 bytes of date, 8 of name, then seven 4-byte fields, 44 in
// all. The header's in-place readers use fixed offsets into the same bytes, so moving or resizing
// a field means changing those constants too.
constexpr auto ApplicationFields = [] {
    using namespace fields;
    using R = ApplicationRecord;
    return layout<R>(date(&R::AppDate), text(&R::PayerName, R::PayerWidth), int32(&R::ChkNmbr), single(&R::ChkAmnt),
                     int32(&R::InvNmbr), single(&R::BalDue), single(&R::AppldFrmChk), single(&R::ActlCrdtd),
                     single(&R::ToFromEDA));
}();
static_assert(ApplicationFields.bytes() == ApplicationRecord::Length);
// Measures the fields before ChkNmbr, 8 + 8 = 16 bytes, so that the offset used by the in-place
// readers cannot drift from the layout unnoticed.
static_assert(fields::layout<ApplicationRecord>(fields::date(&ApplicationRecord::AppDate),
                                                fields::text(&ApplicationRecord::PayerName, 8))
                  .bytes() == ApplicationRecord::ChkNmbrAt);


// An account as it stands: its whole records, a length that is no whole number of them
// refused with the file's path.
qint64 accountCount(Catalogue& files, const QString& path)
{
    // The account must already be open under its number; the path serves only the error. A length
    // of 132 gives 3 records, 0 gives none, and 100 is refused because 12 bytes are left over.
    const qint64 length = files.lengthOf(applications::EdaAccount);
    if (length % ApplicationRecord::Length != 0)
        throw FileError(err::BadRecordLength, path,
                        QStringLiteral("%1 bytes, not a whole number of %2-byte records")
                            .arg(length)
                            .arg(ApplicationRecord::Length));
    return length / ApplicationRecord::Length;
}

float lastBalance(Catalogue& files, qint64 count)
{
    // Records are numbered from 1, so an empty account has no last record to read and starts from
    // a zero balance.
    if (count == 0)
        return 0;
    return ApplicationRecord::fromRecord(files.getRecord(applications::EdaAccount, count)).RnngBal();
}

void requireExisting(const QString& path)
{
    // Opening is all that CreateEdaAccount does to make a file, so the reading functions check
    // first; otherwise asking about a mistyped path could leave an empty account there.
    if (!fileExists(path))
        throw FileError(err::FileNotFound, path);
}

} // namespace

QByteArray ApplicationRecord::toRecord() const
{
    return ApplicationFields.encode(*this);
}

ApplicationRecord ApplicationRecord::fromRecord(const QByteArray& record)
{
    return ApplicationFields.decode(record, QStringLiteral("AppsJrnl"));
}

qint64 ApplicationsJournalCount(Station& station)
{
    ApplicationsJournalOpen open(station.catalogue);
    return station.catalogue.recordCount(applications::AppsJrnl);
}

ApplicationRecord ReadApplicationRecord(Station& station, qint64 recordNumber)
{
    ApplicationsJournalOpen open(station.catalogue);
    return ApplicationRecord::fromRecord(station.catalogue.getRecord(applications::AppsJrnl, recordNumber));
}

qint64 AppendApplicationRecords(Station& station, const QList<ApplicationRecord>& records)
{
    // The section is declared before the open so that it is destroyed after it: the journal is
    // closed while the section is still held. Counting inside it keeps two stations from choosing
    // the same first number.
    ExclusiveWriteSection section(station, station.paths.AppsJrnlPath);
    ApplicationsJournalOpen open(station.catalogue);
    const qint64 first = station.catalogue.recordCount(applications::AppsJrnl) + 1;
    QByteArray bytes;
    for (const ApplicationRecord& r : records)
        bytes += r.toRecord();
    // An empty list writes nothing, yet the number the next record would take is still returned:
    // 11 for a journal of 10.
    if (!bytes.isEmpty())
        station.catalogue.putRecords(applications::AppsJrnl, first, bytes);
    return first;
}

EdaAccountOpen::EdaAccountOpen(Catalogue& files, const QString& path)
    : OpenForScope(files, applications::EdaAccount,
                   [&files, &path] {
                       files.openInPlace(applications::EdaAccount, path, Access::Records, ApplicationRecord::Length);
                   },
                   [&files] { files.close(applications::EdaAccount); })
{
}

EdaAccountSummary ReadEdaAccountSummary(Station& station, const QString& path)
{
    requireExisting(path);
    EdaAccountOpen open(station.catalogue, path);
    EdaAccountSummary summary;
    summary.count = accountCount(station.catalogue, path);
    summary.balance = lastBalance(station.catalogue, summary.count);
    return summary;
}

QList<ApplicationRecord> ReadEdaAccountRecords(Station& station, const QString& path, qint64 first, qint64 last)
{
    requireExisting(path);
    EdaAccountOpen open(station.catalogue, path);
    const qint64 count = accountCount(station.catalogue, path);
    QList<ApplicationRecord> records;
    // Both ends are clamped to what exists: asking for 0 to 9 of a 5-record account reads 1 to 5,
    // and a range wholly outside it gives an empty list.
    for (qint64 n = std::max<qint64>(first, 1); n <= std::min(last, count); ++n)
        records.append(ApplicationRecord::fromRecord(station.catalogue.getRecord(applications::EdaAccount, n)));
    return records;
}

void CreateEdaAccount(Station& station, const QString& path)
{
    EdaAccountOpen open(station.catalogue, path);
}

QList<float> AppendEdaAccountRecords(Station& station, const QString& path, const QList<EdaEntry>& entries)
{
    ExclusiveWriteSection section(station, path);
    EdaAccountOpen open(station.catalogue, path);
    const qint64 count = accountCount(station.catalogue, path);
    // Balances are stored as floats, so the last one is rounded to whole cents before adding. A
    // stored 12.34 becomes 1234; an entry of -500 makes it 734, stored as 7.34. Summing in
    // integers keeps float error from building up over the entries.
    qint64 cents = std::llround(double(lastBalance(station.catalogue, count)) * 100.0);
    QByteArray bytes;
    QList<float> balances;
    for (const EdaEntry& e : entries) {
        cents += e.toEdaCents;
        // The caller's entry stays untouched: whatever its ToFromEDA holds is replaced in the copy
        // by the running balance, since that field has this meaning in an account file.
        ApplicationRecord r = e.record;
        r.ToFromEDA = float(double(cents) / 100.0);
        balances.append(r.ToFromEDA);
        bytes += r.toRecord();
    }
    if (!bytes.isEmpty())
        station.catalogue.putRecords(applications::EdaAccount, count + 1, bytes);
    return balances;
}

} // namespace wf
