/*
 * Looks up the department of an invoice and keeps the list of department names, with the rules of
 * the box that edits it. An assignment record holds an invoice number and an eight-character code;
 * the full name is found by matching that code against the start of the listed names, which is why
 * two names may not share it. Changes to the list go from the box functions to SaveDepartmentList,
 * which rewrites the file whole. ReadDepartmentList opens the department files itself,
 * GetDepartmentForInvoice does not.
 */
#include "jobs/departments.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/passwordgate.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "jobs/jobcreation.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

namespace wf {

using namespace departments;

namespace {

// The order here is the order in the record: four bytes of invoice number, then the code.
// invoiceAt reads just those first four bytes, so the number has to stay in front.
constexpr auto AssignmentFields = [] {
    using namespace fields;
    using R = DepartmentAssignment;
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
    return RecordReader(files.getRecordHead(DeptAsnd, record, 4)).int32();
}

} // namespace

// Binary search by invoice number, so the records have to be in ascending order. Records count
// from 1 and hi starts one past the last: with invoices 100, 105 and 110 and 105 wanted, mid 2
// brings hi to 2, mid 1 brings lo to 2, and record 2 is read. An empty result means the invoice
// has no record.
QString GetDepartmentForInvoice(Station& station, qint32 invoice, bool fullName)
{
    const Catalogue& files = station.catalogue;
    // The first record whose invoice number is not below the one wanted.
    qint64 lo = 1;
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
    // There is no early exit, so the last matching name wins; when none matches, the code stands
    // as the result.
    for (BlockScan scan(files, DeptList); scan.next();) {
        const QString name = fromCp1252(scan.record().data(), NameWidth);
        if (EqualsNoCase(name.left(CodeWidth), found.Code))
            result = name;
    }
    return result;
}

namespace {

// The department files open for a scope; files the caller had open stay open.
class DepartmentFilesForScope {
public:
    // opened_ is settled before the body opens the files; asked afterwards, it could not tell
    // whether the caller had them open.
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

// Names that are blank in their first 24 characters are dropped, so they vanish from the file at
// the next save.
QByteArray listContent(const QStringList& entries)
{
    RecordWriter writer;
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
        // Lives until the replacement is done; on a FileError it is destroyed before the handler
        // tells the message.
        ExclusiveWriteSection section(station, path);
        ReplaceDepartmentFile(station, section, listContent(entries));
    } catch (const FileError& error) {
        TellRecordWriteFailure(station, path, error);
        return false;
    }
    return true;
}

QString CutDepartmentBoxText(const QString& text)
{
    return text.size() >= NameWidth + 1 ? text.left(NameWidth) : text;
}

bool IsExstngDprtmntSlctd(const DepartmentBox& box)
{
    if (box.Text.isEmpty())
        return true;
    for (const QString& entry : box.List)
        if (EqualsNoCase(entry, box.Text))
            return true;
    return false;
}

// Padding lets short names be compared: Parts becomes Parts and three blanks, which equals PARTS
// but not the code of Parts Counter.
bool SameDepartmentCode(const QString& a, const QString& b)
{
    return EqualsNoCase(PadToLength(a, CodeWidth).left(CodeWidth), PadToLength(b, CodeWidth).left(CodeWidth));
}

QString SameLeadingEightText()
{
    return QStringLiteral("While you are allowed up to 24 characters for each Department name, as each name is "
                          "assigned to a job, Wrenfield uses only the first eight.  Thus, you are not allowed to "
                          "have more than one department with the same eight leading characters.");
}

DepartmentEnter DepartmentBoxEnter(Station& station, DepartmentBox& box, bool& SkipActivation)
{
    if (IsExstngDprtmntSlctd(box))
        return DepartmentEnter::PressOkay;
    for (const QString& entry : box.List) {
        if (SameDepartmentCode(entry, box.Text)) {
            station.env.dialogs->tell(SameLeadingEightText());
            return DepartmentEnter::SameLeadingEight;
        }
    }
    SkipActivation = true;
    if (!AskManagerPassword(station, false))
        return DepartmentEnter::Refused;
    box.List.append(box.Text);
    return SaveDepartmentList(station, box.List) ? DepartmentEnter::Added : DepartmentEnter::SaveFailed;
}

bool DepartmentBoxDelete(Station& station, DepartmentBox& box)
{
    // The password comes before the index check, so it is asked for even with nothing selected.
    if (!AskManagerPassword(station, false))
        return false;
    if (box.ListIndex < 0 || box.ListIndex >= box.List.size())
        return false;
    box.List.removeAt(box.ListIndex);
    // Left as it was, the index would point at the entry that moved up into the gap.
    box.ListIndex = -1;
    return SaveDepartmentList(station, box.List);
}

} // namespace wf
