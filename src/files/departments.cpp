/*
 * Finds an invoice's department and reads or rewrites the list of departments, all held in
 * fixed-length records. The lookup runs a binary search over DeptAsnd for the invoice, then
 * matches the code it finds against the names in DeptList. It works on files the caller has
 * opened, while reading the list opens them for its own scope. Saving takes the write section,
 * builds the new content, and closes and reopens the catalogue's files around the replacement.
 */
#include "files/departments.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

namespace wf {

using namespace departments;

namespace {

constexpr auto AssignmentFields = [] {
    using namespace fields;
    using R = DepartmentAssignment;
    // The order here is the byte order on disk: 4 bytes of invoice number, then 8 of code, which
    // make the 12 asserted below.
    return layout<R>(int32(&R::InvoiceNumber), text(&R::Code, CodeWidth));
}();
static_assert(AssignmentFields.bytes() == AssignmentLength);

} // namespace

QByteArray DepartmentAssignment::toRecord() const
{
    return AssignmentFields.encode(*this);
}

DepartmentAssignment DepartmentAssignment::fromRecord(const QByteArray& record)
{
    return AssignmentFields.decode(record);
}

namespace {

qint32 invoiceAt(const Catalogue& files, qint64 record)
{
    // The number is the first field, so 4 bytes are enough for a search step and the code is left
    // undecoded.
    return RecordReader(files.getRecordHead(DeptAsnd, record, 4)).int32();
}

} // namespace

QString GetDepartmentForInvoice(Station& station, qint32 invoice, bool fullName)
{
    const Catalogue& files = station.catalogue;
    // The first record whose invoice number is not below the one wanted.
    qint64 lo = 1;
    // One past the last record, so that "no such record" has a value of its own; an empty file
    // gives lo = hi = 1 and skips the loop. With invoices 10, 20, 20 and 20 wanted, hi goes 4, 2,
    // then lo becomes 2: the first of the equal ones.
    qint64 hi = files.recordCount(DeptAsnd) + 1;
    while (lo < hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (invoiceAt(files, mid) < invoice)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo > files.recordCount(DeptAsnd))
        return QString();
    const DepartmentAssignment found = DepartmentAssignment::fromRecord(files.getRecord(DeptAsnd, lo));
    if (found.InvoiceNumber != invoice)
        return QString();
    QString result = found.Code;
    if (!fullName)
        return result;
    for (BlockScan scan(files, DeptList); scan.next();) {
        const QString name = fromCp1252(scan.record().data(), NameWidth);
        // The scan goes on after a match, so a later entry with the same first eight characters
        // replaces an earlier one.
        if (EqualsNoCase(name.left(CodeWidth), found.Code))
            result = name;
    }
    return result;
}

namespace {

// The department files open for a scope; files the caller had open stay open.
class DepartmentFilesForScope {
public:
    // Whether the files were open is noted here, before the body opens them; afterwards the answer
    // would be yes in either case.
    explicit DepartmentFilesForScope(Catalogue& files) : files_(files), opened_(!files.isOpen(DeptAsnd))
    {
        files_.OpenDepartmentFiles();
    }
    ~DepartmentFilesForScope()
    {
        if (opened_)
            files_.CloseDepartmentFiles();
    }
    DepartmentFilesForScope(const DepartmentFilesForScope&) = delete;
    DepartmentFilesForScope& operator=(const DepartmentFilesForScope&) = delete;

private:
    Catalogue& files_;
    bool opened_;
};

QByteArray listContent(const QStringList& entries)
{
    RecordWriter writer;
    // An entry is judged by the 24 characters that would be stored: 24 blanks followed by text
    // would make a blank record, so it is left out.
    for (const QString& entry : entries)
        if (!TrimBlanks(entry.left(NameWidth)).isEmpty())
            writer.fixedText(entry, NameWidth);
    return writer.data();
}

} // namespace

QStringList ReadDepartmentList(Station& station)
{
    DepartmentFilesForScope open(station.catalogue);
    QStringList names;
    for (BlockScan scan(station.catalogue, DeptList); scan.next();)
        names.append(fromCp1252(scan.record().data(), NameWidth));
    return names;
}

void ReplaceDepartmentFile(Station& station, const ExclusiveWriteSection& section, const QByteArray& content)
{
    // An open number would keep reading the file replaced: close both, open again after.
    Catalogue& files = station.catalogue;
    const bool wasOpen = files.isOpen(DeptAsnd) || files.isOpen(DeptList);
    if (wasOpen)
        files.CloseDepartmentFiles();
    section.replaceWith(content);
    if (wasOpen)
        files.OpenDepartmentFiles();
}

bool SaveDepartmentList(Station& station, const QStringList& entries)
{
    const QString& path = station.paths.DeptListPath;
    try {
        // The section lives inside the try block, so it has ended before the handler tells the
        // user, and no lock waits on an open message.
        ExclusiveWriteSection section(station, path);
        ReplaceDepartmentFile(station, section, listContent(entries));
    } catch (const FileError& error) {
        TellRecordWriteFailure(station, path, error);
        return false;
    }
    return true;
}

} // namespace wf
