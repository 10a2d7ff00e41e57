#pragma once

#include <QString>
#include <QStringList>

namespace wf {

class ExclusiveWriteSection;
class Station;

// The sales departments: DeptList, the names (24-character records, in list order,
// no blank records), and DeptAsnd, one 12-byte record a job (its invoice number and
// the first eight characters of its department's name), in ascending invoice number.
// Only the first eight characters of a name identify its department.
namespace departments {
constexpr int DeptAsnd = 65;
constexpr int DeptList = 66;
constexpr int NameWidth = 24;
constexpr int CodeWidth = 8;
constexpr int AssignmentLength = 12;
} // namespace departments

// One DeptAsnd record.
struct DepartmentAssignment {
    qint32 InvoiceNumber = 0;
    QString Code;  // 8 characters, blank padded

    QByteArray toRecord() const;
    static DepartmentAssignment fromRecord(const QByteArray& record);
};

// The department of an invoice: its 8-character code, or with `fullName` the whole
// 24-character name of the last DeptList entry whose first eight characters match
// the code (the code itself when none does); empty when the invoice has no
// assignment. Not trimmed. The department files must be open (OpenDepartmentFiles).
// The first record of a run of equal invoice numbers is the one taken.
QString GetDepartmentForInvoice(Station& station, qint32 invoice, bool fullName);

// The names of DeptList as stored, 24 characters with their blanks, in list order.
QStringList ReadDepartmentList(Station& station);

// Replaces one of the department files whole while its section is held; the
// department files this station had open are closed first and opened again after.
void ReplaceDepartmentFile(Station& station, const ExclusiveWriteSection& section, const QByteArray& content);

// Replaces DeptList whole with the entries of the list, each cut or padded to 24
// characters, blank ones left out. A failure is told to the user with the file's
// name and gives false; DeptList stays as it was.
bool SaveDepartmentList(Station& station, const QStringList& entries);

} // namespace wf
