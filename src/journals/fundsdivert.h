#pragma once

#include "core/records.h"
#include "files/fundsjournal.h"

#include <QString>

#include <optional>

namespace wf {

// The funds window's move of part of an invoice's application to another invoice,
// and its documented refund: the records they write, the amounts they read and the
// texts they ask and note.

// The source's records are summed over the newest 1000 at first, 1000 more on each
// request to search further; the target's over the newest 1000 only.
constexpr qint64 FundsDivertScanStep = 1000;

// The move's pair, dated `dateIn`: an "O" entry taking `amount` off the source under
// the source's name and an "I" entry putting it on the target under the target's name
// (a negative amount moves money the other way).
MoneyApplicationTransfer MakeApplicationDivert(double dateIn, qint32 fromInvoice, const QString& fromName,
                                               qint32 toInvoice, const QString& toName, Currency amount);

// An invoice number as typed (IsInvoiceNumber) as the number it stands for.
std::optional<qint32> TypedInvoiceNumber(const QString& typed);
// A moved amount: a money text ("$" and thousands separators accepted, at most two
// decimals) that a currency field holds; nothing for any other text.
std::optional<Currency> ReadDivertAmount(const QString& typed);
// A refunded amount: any number a currency field holds, as the edit row's amount box
// shows it: minus its absolute value as "##,###.00"; nothing for any other text.
std::optional<QString> RefundAmountText(const QString& typed);

// An amount as the named format "Currency" shows it ("$50.00").
QString FundsCurrencyText(Currency amount);

QString DivertSearchFurtherQuestion(qint64 scanned);
QString DivertUnverifiedQuestion();
QString DivertAmountQuestion(Currency credited, const QString& sourceName);
QString DivertConfirmQuestion(const QString& targetInvoice, const QString& targetName, Currency before,
                              Currency moved);
// The history lines of the source's job and of the target's, invoices as typed.
QString DivertMovedHistoryText(Currency amount, const QString& targetInvoice);
QString DivertReceivedHistoryText(Currency amount, const QString& sourceInvoice);

} // namespace wf
