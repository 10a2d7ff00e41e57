#pragma once

#include "files/salesjournal.h"

#include <QDate>
#include <QString>

#include <functional>

namespace wf {

class ProgramClock;
class Station;

// The sums of one kind of completed sale or payment (pay codes 1, 2 and 3).
struct PayCodeTotals {
    float Merch = 0;
    float Parts = 0;
    float SCall = 0;
    float Labor = 0;
    float Tax = 0;
    float Total = 0;
    double Commission = 0;  // added to by the commissions report only
    qint32 Entries = 0;
    qint32 SCallEntries = 0;  // entries with a service-call amount other than zero
};

// One column of the tabulation of sales totals, its rows and their texts.
struct TabulationColumn {
    float Merch = 0;
    float Parts = 0;
    float SCall = 0;
    float Labor = 0;
    float Tax = 0;
    float InvoiceTotal = 0;
    float Goods = 0;
    float LaborTotal = 0;
    float NetSales = 0;
    double Commission = 0;  // the first two columns only
    qint32 SCallCount = 0;
    qint32 InvoiceCount = 0;

    QString MerchText, PartsText, SCallText, LaborText, TaxText, InvoiceTotalText;
    QString GoodsText, LaborTotalText, NetSalesText, CommissionText;
    QString SCallCountText, InvoiceCountText;
    QString AvgPerSCallText, AvgPerInvoiceText, LaborRatioText;  // "N/A" where a divisor is zero
};

// The accumulators of the sales-journal reports: the entry taken last, the three
// groups of completed sales and payments, the write-offs and discounts, and the four
// columns FinishSalesTabulation derives from them.
struct SalesTabulation {
    QString SaleTech;
    QString SaleCustomer;
    float SaleMerch = 0;
    float SaleParts = 0;
    float SaleSCall = 0;
    float SaleLabor = 0;
    float SaleTotal = 0;
    float SaleTax = 0;
    qint16 SalePayCode = 0;
    // The entry's amounts as its listing line shows them ("##,###0.00" for the
    // merchandise, "##,##0.00" for the rest), made when asked.
    QString saleMerchText() const;
    QString salePartsText() const;
    QString saleSCallText() const;
    QString saleLaborText() const;
    QString saleTaxText() const;
    QString saleTotalText() const;

    PayCodeTotals PaidAtCompletion;
    PayCodeTotals BilledAtCompletion;
    PayCodeTotals FinalPayments;
    float BadDebtTotal = 0;
    float DiscountTotal = 0;
    double FundsWrittenOffTotal = 0;

    TabulationColumn CompletedInPeriod;   // paid + billed at completion
    TabulationColumn PaidInPeriod;        // paid at completion + final payments
    TabulationColumn CompletedButBilled;  // billed at completion
    TabulationColumn PrevDoneNowPaid;     // final payments
};

void ClearSalesTabulation(SalesTabulation& tabulation);
// Takes one journal entry into the tabulation by its pay code.
void TabulateSale(SalesTabulation& tabulation, const SalesJournalEntry& entry);
// Derives the four columns, their rows and texts; once after the walk.
void FinishSalesTabulation(SalesTabulation& tabulation);

// What a search or walk of the sales journal found besides its records.
struct SalesWalkFindings {
    // Records skipped: a date that is not six digits of a real day, or an amount that
    // is no number.
    qint64 skipped = 0;
    // The journal was found out of date order: the walk then read the whole journal
    // and took the records of the period wherever they stand.
    bool outOfOrder = false;
    qint64 firstRecord = 0;  // where the walk began
};

// The first record of SlsJrnl (1 to count) dated on or after `start`, count + 1 when
// none is; records without a readable date are passed over. A probe that finds the
// dates out of order sets `findings.outOfOrder`. SlsJrnl must be open.
qint64 FindFirstSaleFromDate(Station& station, const QDate& start, qint64 count, SalesWalkFindings& findings);

// One report period over the first `count` records of SlsJrnl: from the first record
// on or after the start date to the first after the end date, the department filter
// applied when `department` is not blank (its first eight characters against the
// invoice's DeptAsnd code, without regard to case; an invoice without an assignment
// is left out). `take` gets each entry that counts, in record order. A journal found
// out of order is walked again whole: `restart` is called first, so what `take` was
// given before can be dropped.
struct SalesPeriod {
    QDate start;
    QDate end;
    QString department;
    qint64 count = 0;
};
SalesWalkFindings WalkSalesPeriod(Station& station, const SalesPeriod& period,
                                  const std::function<void(const SalesJournalEntry&)>& take,
                                  const std::function<void()>& restart);

// The same walk, each entry with its record number in SlsJrnl (from 1).
SalesWalkFindings WalkSalesPeriodNumbered(Station& station, const SalesPeriod& period,
                                          const std::function<void(qint64, const SalesJournalEntry&)>& take,
                                          const std::function<void()>& restart);

// The same walk without decoding the entries: `take` gets each stored record that
// counts (44 bytes, valid for the call only) and its amounts, read in place.
SalesWalkFindings WalkSalesPeriodInPlace(
    Station& station, const SalesPeriod& period,
    const std::function<void(QByteArrayView, const SalesJournalEntry::Amounts&)>& take,
    const std::function<void()>& restart);

// Clears the tabulation, walks the period into it and finishes it.
SalesWalkFindings TabulateSalesPeriod(Station& station, const SalesPeriod& period, SalesTabulation& tabulation);

// The same walk over the records of one technician (the record's initials against
// `technician`, without regard to case): the tabulation cleared, each record taken as
// TabulateSale takes it and `after` called on it, the tabulation finished at the end.
SalesWalkFindings TabulateTechnicianPeriod(Station& station, const SalesPeriod& period, const QString& technician,
                                           SalesTabulation& tabulation,
                                           const std::function<void(SalesTabulation&)>& after);

// What the user is told after a report whose walk found skipped records or a journal
// out of order; empty when there is nothing to tell.
QString SalesWalkNotice(const SalesWalkFindings& findings);

} // namespace wf
