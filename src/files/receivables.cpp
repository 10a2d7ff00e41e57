/*
 * Converts receivables between their 146 stored bytes and a struct. One field layout encodes and
 * decodes whole records, while three readers take the invoice number, the total or the amount paid
 * straight from the bytes at fixed offsets, without building the texts. The static checks hold the
 * sizes and offsets together.
 */
#include "files/receivables.h"

#include "core/records.h"

#include <QtEndian>

namespace wf {

namespace {

constexpr auto ReceivableFields = [] {
    using namespace fields;
    using R = AccountsReceivableRecord;
    return layout<R>(text(&R::InvDate, R::InvDateWidth), int32(&R::InvNmbr), single(&R::TtlSld),
                     single(&R::PdToDt), text(&R::Name, R::NameWidth), text(&R::Address, R::AddressWidth),
                     text(&R::CityStateZip, R::CityStateZipWidth), text(&R::Salutation, R::SalutationWidth),
                     text(&R::Attn, 1), text(&R::NoticeCode, 1), text(&R::Tech, R::TechWidth),
                     single(&R::MrchSld), single(&R::PartsSld), single(&R::SCallSld), single(&R::LaborSld));
}();
static_assert(ReceivableFields.bytes() == AccountsReceivableRecord::Length);
// The 6 bytes of the date put the invoice number at offset 6.
static_assert(fields::layout<AccountsReceivableRecord>(
                  fields::text(&AccountsReceivableRecord::InvDate, AccountsReceivableRecord::InvDateWidth))
                  .bytes() == AccountsReceivableRecord::InvNmbrAt);
// The number and the two singles take four bytes each, so the offsets run 6, 10, 14, 18.
static_assert(AccountsReceivableRecord::TtlSldAt == AccountsReceivableRecord::InvNmbrAt + 4 &&
              AccountsReceivableRecord::PdToDtAt == AccountsReceivableRecord::TtlSldAt + 4 &&
              AccountsReceivableRecord::NameAt == AccountsReceivableRecord::PdToDtAt + 4);

// The record must reach four bytes past `at`. The offset need not be a multiple of four, as with
// 10, because qFromLittleEndian reads unaligned bytes.
float singleAt(QByteArrayView record, int at)
{
    return qFromLittleEndian<float>(record.data() + at);
}

} // namespace

QByteArray AccountsReceivableRecord::toRecord() const
{
    return ReceivableFields.encode(*this);
}

AccountsReceivableRecord AccountsReceivableRecord::fromRecord(const QByteArray& record)
{
    return ReceivableFields.decode(record, QStringLiteral("ARFile"));
}

qint32 AccountsReceivableRecord::invoiceOf(QByteArrayView record)
{
    return qFromLittleEndian<qint32>(record.data() + InvNmbrAt);
}

float AccountsReceivableRecord::totalOf(QByteArrayView record)
{
    return singleAt(record, TtlSldAt);
}

float AccountsReceivableRecord::paidOf(QByteArrayView record)
{
    return singleAt(record, PdToDtAt);
}

} // namespace wf
