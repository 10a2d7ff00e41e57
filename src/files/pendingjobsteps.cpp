/*
 * Converts a new job's unfinished steps, and the schedule entries that may have to be taken back,
 * between structures and fixed-length records. Both kinds go through one shared splitter, which
 * cuts a file's content into records. Nothing here reads or writes a file: callers bring the
 * content and store the bytes.
 */
#include "files/pendingjobsteps.h"

#include "core/records.h"
#include "files/departments.h"
#include "files/ponumber.h"
#include "files/schdlist.h"

#include <QDir>
#include <QFileInfo>

namespace wf {

namespace {

constexpr auto PendingFields = [] {
    using namespace fields;
    using R = PendingJobSteps;
    return layout<R>(int32(&R::InvoiceNumber), text(&R::Dept, departments::CodeWidth),
                     text(&R::Po, polist::POListLength));
}();
// The widths come from the department and P.O. list constants, so changing either stops the build
// here: 4 + 8 + 12 is 24.
static_assert(PendingFields.bytes() == pendingjob::RecordLength);

constexpr auto TakeBackFields = [] {
    using namespace fields;
    using R = PendingScheduleTakeBack;
    return layout<R>(int32(&R::InvoiceNumber), int16(&R::Kind), bytes(&R::Entry, pendingschedule::EntryLength));
}();
static_assert(TakeBackFields.bytes() == pendingschedule::RecordLength);
// The entry is carried as raw bytes, so its size must follow the schedule list's own record
// length.
static_assert(pendingschedule::EntryLength == SchdListEntry::Length);

template <typename Record>
QList<Record> recordsOf(const QByteArray& content, int length, int most)
{
    QList<Record> records;
    // With 60 bytes and a length of 24, records start at 0 and 24; the 12 bytes left over are
    // ignored. The limit on the count bounds the work on a damaged file.
    for (qsizetype at = 0; at + length <= content.size() && records.size() < most; at += length)
        records.append(Record::fromRecord(content.mid(at, length)));
    return records;
}

} // namespace

QByteArray PendingJobSteps::toRecord() const
{
    return PendingFields.encode(*this);
}

PendingJobSteps PendingJobSteps::fromRecord(const QByteArray& record)
{
    return PendingFields.decode(record);
}

QList<PendingJobSteps> PendingJobStepsOf(const QByteArray& content)
{
    return recordsOf<PendingJobSteps>(content, pendingjob::RecordLength, pendingjob::MostRecords);
}

QByteArray PendingScheduleTakeBack::toRecord() const
{
    return TakeBackFields.encode(*this);
}

PendingScheduleTakeBack PendingScheduleTakeBack::fromRecord(const QByteArray& record)
{
    return TakeBackFields.decode(record);
}

QString PendingScheduleTakeBackPath(const QString& newJobPndPath)
{
    // Takes only the folder from the given path; its file name is dropped.
    return QFileInfo(newJobPndPath).dir().filePath(QStringLiteral("NewJob.Sch"));
}

QList<PendingScheduleTakeBack> PendingScheduleTakeBacksOf(const QByteArray& content)
{
    return recordsOf<PendingScheduleTakeBack>(content, pendingschedule::RecordLength, pendingschedule::MostRecords);
}

} // namespace wf
