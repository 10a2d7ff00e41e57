#pragma once

#include "reports/salestabulation.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace wf {

class Canvas;
class ColumnLines;
class DialogHost;
class Station;

// The commissions report of one person over a period: on the monitor the sales totals
// of the work completed and of the work paid for with the two commission totals; on
// paper a listing of the person's jobs in three sections (paid at completion, billed,
// paid now after earlier billing), each with the commission of each sale category,
// before the same summary.

inline const QString CommissionsPrintingContext = QStringLiteral("PrintCommissionsReport");

// The person's terms: the name shown in the heading, the four rates as fractions
// (0.1 is ten percent) and the home-warranty extra ("Y" or "N").
struct CommissionTerms {
    QString ReportPersonName;
    double MerchandiseCommissionRatio = 0;
    double PartsCommissionRatio = 0;
    double ServiceCallCommissionRatio = 0;
    double LaborCommissionRatio = 0;
    QString HomeWarrantyPlus;
};

// The terms of known initials from the rates of earnings: the technician's line, the
// heading naming the technician, else the station person (GetStationName), else the
// initials. Without a commission basis ("CmmPlus" or "CmmOnly", any case) the user
// is told so under the title "- " + the name + " -" and there are no terms.
std::optional<CommissionTerms> LookUpCommissionTerms(Station& station, const QString& initials);
QString NoCommissionBasisMessage();

// A high-volume client's job: the first "-" of the customer name, from its second
// character on, stands at position 3 or 4 (an abbreviation of two or three letters).
bool IsHighVolumeClientJob(const QString& customer);

// What ComputeCommissions gives for the sale last taken into the tabulation: the
// effective rates, the commissions and the service-call base. Their texts are made
// only where they are printed (a walk over the whole journal makes none).
struct SaleCommissions {
    double merchRate = 0, partsRate = 0, sCallRate = 0, laborRate = 0;
    double merch = 0, parts = 0, sCallBase = 0, sCall = 0, labor = 0;
};
// A rate as the printout shows it (".000": 0.1 is ".100").
QString CommissionRateText(double rate);
// A commission or the service-call base ("##0.00", no thousands separator).
QString CommissionAmountText(double amount);
// The commissions of the sale TabulateSale took last: the service-call and labour rates
// raised by 0.05 on a high-volume client's job when the extra is "Y" (any case); one
// base of service call and labour at the service-call rate when the two rates are
// equal. The sum is added to the Commission of the sale's pay-code group (1 to 3;
// other pay codes earn nothing).
SaleCommissions ComputeCommissions(SalesTabulation& tabulation, const CommissionTerms& terms);

struct CommissionsRun {
    QDate start;
    QDate end;
    QString initials;
    qint64 count = 0;  // the journal's records to walk (SalesJournalCount)
};

// The monitor: walks the period over the person's records (technician equal to the
// initials, any case) into the tabulation with their commissions, and finishes it.
SalesWalkFindings TabulateCommissions(Station& station, const CommissionsRun& run, const CommissionTerms& terms,
                                      SalesTabulation& tabulation);
// The monitor's summary from the canvas's top left in its fixed-pitch font, the two
// columns ending in columns 39 and 61. `today` in the short date form. Returns the
// position below the last line.
double DrawCommissionsSummary(Canvas& canvas, const CommissionTerms& terms, const QString& today,
                              const SalesTabulation& tabulation);

// The paper: the person's records are read first (a read failure, FileError, prints
// nothing), then the heading, the three sections and the summary go on the printer
// `startDocument` gives (none: nothing printed).
SalesWalkFindings PrintCommissionsReport(Station& station, const CommissionsRun& run, const CommissionTerms& terms,
                                         SalesTabulation& tabulation,
                                         const std::function<std::unique_ptr<Canvas>()>& startDocument);

// One job line and its commission lines, at the writer's current line.
void PrintCommissionsJobLine(ColumnLines& out, const SalesJournalEntry& entry, const SalesTabulation& tabulation,
                             const SaleCommissions& commissions);

} // namespace wf
