#pragma once

#include "core/records.h"
#include "files/partsrequest.h"

#include <QDate>

namespace wf::test {

// A request of an invoice, numbered n of m, for a washer, made on 14 Dec 2026.
inline PartsRequestRecord requestOf(qint32 invoice, int number, int count, const char* description)
{
    PartsRequestRecord request;
    request.InvNmbr = invoice;
    request.RqstNmbr = qint16(number);
    request.RqstQty = qint16(count);
    request.RqstDate = toStoredDate(QDate(2026, 12, 14));
    request.Tech = QStringLiteral("JB");
    request.Customer = QStringLiteral("Smithson");
    request.ItemType = QStringLiteral("Washer");
    request.Make = QStringLiteral("Kelvane");
    request.Model = QStringLiteral("KW-2000");
    request.Serial = QStringLiteral("S-77");
    request.Description = QString::fromLatin1(description);
    request.RqstStatus = QString::fromLatin1(PartsRequestStatus::Tentative);
    request.Notes = QStringLiteral("note %1").arg(number);
    return request;
}

// A box of an invoice with its instruction, asked of ACME for part WP-22.
inline PartsProcessRecord boxOf(qint32 invoice, const char* instruction)
{
    PartsProcessRecord box;
    box.InvNmbr = invoice;
    box.Rqst = QString::fromLatin1(instruction);
    box.Vendor = QStringLiteral("ACME");
    box.PartNumber = QStringLiteral("WP-22");
    return box;
}

} // namespace wf::test
