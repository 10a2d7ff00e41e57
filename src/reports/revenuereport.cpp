/*
 * Adds up the merchandise, parts, service calls and labor sold in a period, for all technicians
 * together and for each one asked for. GatherRevenue walks the sales journal once and adds a
 * qualifying record to block 0 and to the blocks whose initials match. The sums are whole
 * ten-thousandths and become doubles only when RevenueBlock's methods are asked for them.
 * DrawRevenueReport then draws the blocks in their stored order, with amounts in fixed columns and
 * the averages worked out on the spot.
 */
#include "reports/revenuereport.h"

#include "core/aligned.h"
#include "core/format.h"
#include "core/records.h"
#include "core/text.h"
#include "platform/canvas.h"

namespace wf {

namespace {

const QString RevenueRatioPicture = QStringLiteral("00.0");

QString revenueAmount(double value)
{
    return FormatNumber(value, QStringLiteral("Currency"));
}

// Converting ticket by ticket lets the sums be taken in whole numbers, free of the rounding that
// adding floats would bring: 12.5 becomes 125000.
qint64 revenueUnits(float amount)
{
    return Currency::fromDouble(double(amount)).units;
}

void addTicket(RevenueBlock& block, const SalesJournalEntry::Amounts& a)
{
    ++block.tickets;
    block.merch += revenueUnits(a.MerchandiseSold);
    block.parts += revenueUnits(a.PartsSold);
    block.scall += revenueUnits(a.SCallSold);
    block.labor += revenueUnits(a.LaborSold);
}

// Changes only the letters a to z and leaves other bytes as they are, whatever the locale.
char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// An amount ending at x (twips), its label straight after it.
void amountAt(Canvas& canvas, double value, int x, const QString& label)
{
    PrintAligned(canvas, revenueAmount(value), x, QStringLiteral("r"), false);
    canvas.print(label, false);
}

// Left-hand texts go through out and the amounts straight to canvas, so out must already be
// working on this same canvas.
void drawRevenueBlock(Canvas& canvas, AnalysisLines& out, const RevenueBlock& b, qint64 span)
{
    out.at(1, QStringLiteral("For:  ") + b.name);
    // Returning here also protects the averages below, which divide by the number of tickets.
    if (b.tickets == 0) {
        out.end();
        out.at(1, QStringLiteral("0 Tickets"));
        out.end();
        return;
    }
    const double n = b.tickets;
    amountAt(canvas, b.merchandise(), 2500, QStringLiteral(" Merchandise"));
    amountAt(canvas, b.serviceCalls(), 5000, QStringLiteral(" S.Calls"));
    amountAt(canvas, b.goods() / n, 7000, QStringLiteral(" Avg Mrch & Prts"));
    out.end();

    out.at(1, QString::number(b.tickets) + QStringLiteral(" Tickets"));
    amountAt(canvas, b.partsSold(), 2500, QStringLiteral(" Parts"));
    amountAt(canvas, b.additionalLabor(), 5000, QStringLiteral(" Addtnl Labor"));
    amountAt(canvas, b.laborTotal() / n, 7000, QStringLiteral(" Avg Scll & Labor"));
    out.end();

    // A ratio whose divisor is zero is left out with its label.
    if (b.merch + b.parts + b.scall + b.labor != 0)
        out.at(1, FormatNumber(100.0 * b.laborTotal() / b.totalSales(), RevenueRatioPicture) +
                      QStringLiteral("% lbr/sls"));
    amountAt(canvas, b.goods(), 2500, QStringLiteral(" Mrch & Prts"));
    amountAt(canvas, b.laborTotal(), 5000, QStringLiteral(" Total Labor"));
    amountAt(canvas, b.totalSales() / n, 7000, QStringLiteral(" Avg total/ticket"));
    out.end();

    // Additional labor against service calls, so it may pass 100: labor of 75 on service calls of
    // 150 gives "50.0% lbr/scll", labor of 300 gives "200.0% lbr/scll".
    if (b.scall != 0)
        out.at(1, FormatNumber(100.0 * b.additionalLabor() / b.serviceCalls(), RevenueRatioPicture) +
                      QStringLiteral("% lbr/scll"));
    // Ends at 3750, midway between the columns at 2500 and 5000, because it joins the merchandise
    // and labor sums printed just above. The doubled backslash prints as one.
    PrintAligned(canvas, QStringLiteral("\\  ") + revenueAmount(b.totalSales()), 3750, QStringLiteral("r"), false);
    canvas.print(QStringLiteral(" Total Sales  /"), false);
    // Without a day in the period the average per day is left out, its label kept.
    if (span > 0)
        PrintAligned(canvas, revenueAmount(b.totalSales() / double(span)), 7000, QStringLiteral("r"), false);
    else
        canvas.setCurrentX(7000);
    canvas.print(QStringLiteral(" Avg total/day"), false);
    out.end();
}

} // namespace

// March 1 to March 31 is 30 days apart and gives 31. An end before the start gives 0 or less,
// which is why the block drawing tests the span before dividing by it.
qint64 RevenueSpan(const QDate& start, const QDate& end)
{
    return start.daysTo(end) + 1;
}

RevenueReportData GatherRevenue(Station& station, const QDate& start, const QDate& end, qint64 count,
                                const QStringList& techs)
{
    RevenueReportData data;
    data.start = start;
    data.end = end;
    data.span = RevenueSpan(start, end);
    // Also handed to the walk below, so that sums already taken can be thrown away. Assigning
    // replaces the blocks whole, names included, so the names have to be set again here.
    const auto reset = [&data, &techs] {
        data.blocks.assign(size_t(techs.size()) + 1, RevenueBlock());
        data.blocks[0].name = QStringLiteral("ALL");
        for (qsizetype t = 0; t < techs.size(); ++t)
            data.blocks[size_t(t) + 1].name = TrimBlanks(techs[t]);
    };
    // The blocks must exist before the walk, as its callback indexes them without checking; they
    // also remain, with zero tickets, when no record qualifies.
    reset();
    // Each technician's initials as the journal stores them: two characters, upper case.
    std::vector<QByteArray> initials;
    // Padding and cutting to the stored width makes "j" into "J " and "abc" into "AB", so both
    // bytes can be compared below. Entry t here belongs to block t + 1, because "ALL" takes block
    // 0.
    for (const QString& t : techs)
        initials.push_back(TrimBlanks(t).toUpper().toLatin1().leftJustified(SalesJournalEntry::TechnicianWidth, ' ',
                                                                             true));
    data.findings = WalkSalesPeriodInPlace(
        station, SalesPeriod{start, end, QString(), count},
        [&](QByteArrayView record, const SalesJournalEntry::Amounts& amounts) {
            if (amounts.PayCode != SalesJournalEntry::PaidAtCompletion &&
                amounts.PayCode != SalesJournalEntry::BilledAtCompletion)
                return;
            addTicket(data.blocks[0], amounts);
            // The technician's initials follow directly after the date in the stored record.
            const char* tech = record.data() + SalesJournalEntry::DateWidth;
            const char first = upperAscii(tech[0]);
            const char second = upperAscii(tech[1]);
            // There is no stop at the first match: initials listed twice fill both of their
            // blocks. A record whose technician is not listed counts for "ALL" alone, so the other
            // blocks need not add up to it.
            for (size_t t = 0; t < initials.size(); ++t)
                if (initials[t][0] == first && initials[t][1] == second)
                    addTicket(data.blocks[t + 1], amounts);
        },
        reset);
    return data;
}

void DrawRevenueReport(Canvas& canvas, const RevenueReportData& data, double ruleEnd, const BeforeBlock& beforeBlock)
{
    AnalysisLines out(canvas, ruleEnd);
    out.at(1, QStringLiteral("                  Report of Revenues Generated, %1 days, %2 to %3")
                  .arg(data.span)
                  .arg(FormatDate(data.start, QStringLiteral("mm/dd/yy")), FormatDate(data.end, QStringLiteral("mm/dd/yy"))));
    out.end(2);
    out.rule();
    out.end();
    for (const RevenueBlock& block : data.blocks) {
        Canvas& target = beforeBlock();
        // Must come before the block is drawn, since drawRevenueBlock writes through both target
        // and out.
        out.continueOn(target);
        drawRevenueBlock(target, out, block, data.span);
        out.end();
        out.rule();
        out.end();
    }
}

} // namespace wf
