#pragma once

#include "core/openforscope.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace wf {

// The receivables ARFile: one 146-byte record per billed sale, no header; and the
// station's working copy AR.Tmp of the same records, which the purge writes.
namespace receivables {
constexpr int ARFile = 12;  // the catalogue's number of the shared file
constexpr int ArTmp = 14;   // the catalogue's number of the station's working copy
} // namespace receivables

// ARFile and AR.Tmp open together for one piece of work, shared (a writer holds the
// write section of ARFile), and closed however it ends unless they were open before.
class ARFilesOpen : public OpenForScope {
public:
    explicit ARFilesOpen(Catalogue& files)
        : OpenForScope(files, receivables::ARFile, [&files] { files.OpenARFiles(); },
                       [&files] { files.CloseARFiles(); })
    {
    }
};

// One receivable: the invoice date ("mmddyy") and number, the total of the sale and
// what is paid of it, the billing name and the two mailing-address lines, the
// salutation, the attention mark ("Y" a firm, "N" a person written last name first),
// the count of dunning letters sent (one digit), the technician's initials and the
// four parts of the sale before tax. Amounts are single-precision dollars.
struct AccountsReceivableRecord {
    static constexpr int Length = 146;
    static constexpr int InvDateWidth = 6;
    static constexpr int NameWidth = 30;
    static constexpr int AddressWidth = 30;
    static constexpr int CityStateZipWidth = 30;
    static constexpr int SalutationWidth = 18;
    static constexpr int TechWidth = 2;

    QString InvDate;
    qint32 InvNmbr = 0;
    float TtlSld = 0;
    float PdToDt = 0;
    QString Name;
    QString Address;
    QString CityStateZip;
    QString Salutation;
    QString Attn;
    QString NoticeCode;
    QString Tech;
    float MrchSld = 0;
    float PartsSld = 0;
    float SCallSld = 0;
    float LaborSld = 0;

    QByteArray toRecord() const;
    // Reads a record of at least Length bytes; throws FileError 62 on a short one.
    static AccountsReceivableRecord fromRecord(const QByteArray& record);

    // InvNmbr of a whole stored record, read in place (what the scans of the whole
    // file look at before they decode a record).
    static constexpr int InvNmbrAt = 6;
    static qint32 invoiceOf(QByteArrayView record);
    // TtlSld, PdToDt and the start of Name of a whole stored record, read in place.
    static constexpr int TtlSldAt = 10;
    static constexpr int PdToDtAt = 14;
    static constexpr int NameAt = 18;
    static float totalOf(QByteArrayView record);
    static float paidOf(QByteArrayView record);
};

} // namespace wf
