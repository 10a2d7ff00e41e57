/*
 * Sorts unpaid balances by the age of their invoices and by kind of customer, and draws the result
 * as a table. AgeReceivables scans the stored records and hands them to takeReceivable, which
 * reads the raw bytes and adds to the sums in ReceivableAging. The drawing functions only read
 * those sums, so the scan must be finished before they are called. Records with an unusable date
 * or amount are still counted, and ReceivableAgingNotice turns their numbers into a message.
 */
#include "reports/receivableaging.h"

#include "callsheets/highvolume.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/records.h"
#include "core/station.h"
#include "files/receivables.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "reports/columnlines.h"
#include "reports/salestabulation.h"

#include <QHash>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace wf {

namespace {

// Byte offsets in the stored record. The two amounts are four-byte floats, so the total fills
// bytes 10 to 13, the payment 14 to 17, and the name begins at 18.
constexpr int ReceivableNameAt = 18;
constexpr int ReceivableTotalAt = 10;
constexpr int ReceivablePaidAt = 14;
// The highest age, itself included, of the first four brackets; the fifth has no top.
constexpr int BracketTop[ReceivableAging::Brackets - 1] = {30, 60, 90, 120};
// A balance beyond this is no amount a receivable holds (a damaged record).
constexpr double LargestBalance = 1e11;

const QString AgingAmountPicture = QStringLiteral("Currency");
const QString AgingAgePicture = QStringLiteral("#,###");
constexpr int HomeWarrantyPoint = 39;
constexpr int OtherPoint = 64;
constexpr int AllPoint = 89;
constexpr int HomeWarrantyAgeColumn = 34;
constexpr int OtherAgeColumn = 60;
constexpr int AllAgeColumn = 84;

// The order must match the numbers AgingBracket returns, since a label is picked by its bracket's
// index.
const QString BracketLabels[ReceivableAging::Brackets] = {
    QStringLiteral("Zero to 30 days"), QStringLiteral(" 31 to 60 days"), QStringLiteral(" 61 to 90 days"),
    QStringLiteral(" 91 to 120 days"), QStringLiteral(" over 120 days")};

void takeReceivable(ReceivableAging& aging, QByteArrayView record, const QDate& today, HvcPrefixTest& kinds)
{
    const float total = qFromLittleEndian<float>(record.data() + ReceivableTotalAt);
    const float paid = qFromLittleEndian<float>(record.data() + ReceivablePaidAt);
    const double balance = double(total) - double(paid);
    // Stays 0 when the balance is not finite or is too large. The limit also keeps the conversion
    // within range: 1e11 * 100 is 1e13, which fits a qint64. A total of 150.25 with 50 paid gives
    // 10025 cents; an overpaid receivable gives a negative balance and is kept so.
    qint64 cents = 0;
    if (std::isfinite(balance) && std::fabs(balance) < LargestBalance)
        cents = std::llround(balance * 100);
    else
        ++aging.unreadableAmounts;

    const QDate invoiced = StoredMmddyyDate(record.first(6), today.year());
    const bool dated = invoiced.isValid();
    const qint64 age = dated ? invoiced.daysTo(today) : 0;
    // A date that reads as no date cannot be young: it is shown with the oldest.
    const int bracket = dated ? AgingBracket(age) : ReceivableAging::Brackets - 1;
    if (!dated)
        ++aging.undated;

    // A reference, so the additions below go straight into one of the two kinds. The record must
    // reach to the end of the name field, because sliced does not allow a range outside the data.
    ReceivableAging::Kind& kind =
        kinds.startsWithAbbreviation(record.sliced(ReceivableNameAt, AccountsReceivableRecord::NameWidth)) ? aging.homeWarranty
                                                                                        : aging.other;
    // The same cents go into one bracket and into the total, which keeps a kind's brackets adding
    // up to its total.
    kind.bracketCents[size_t(bracket)] += cents;
    kind.totalCents += cents;
    ++kind.count;
    ++aging.count;
    // Sum and divisor grow together, so an undated record does not pull the average age down as an
    // age of 0 would.
    if (dated) {
        ++kind.datedCount;
        kind.ageSum += age;
        ++aging.datedCount;
        aging.ageSum += age;
    }
}

QString agingMoney(qint64 cents)
{
    return FormatNumber(double(cents) / 100, AgingAmountPicture);
}

QString averageAge(qint64 sum, qint64 count)
{
    // Can happen for a kind that has records, when none of them is dated. Otherwise 90 days over 2
    // dated records reads "45 days".
    if (count == 0)
        return QStringLiteral("N/A");
    return FormatNumber(double(sum) / double(count), AgingAgePicture) + QStringLiteral(" days");
}

// The last column is added up in cents before formatting, so it agrees exactly with the two beside
// it.
void amountsRow(ColumnLines& out, const QString& label, qint64 homeWarranty, qint64 other)
{
    out.at(1, label);
    out.pointAt(HomeWarrantyPoint, agingMoney(homeWarranty));
    out.pointAt(OtherPoint, agingMoney(other));
    out.pointAt(AllPoint, agingMoney(homeWarranty + other));
    out.end();
}

void agingHeading(ColumnLines& out)
{
    const QString underscores(94, QLatin1Char('_'));
    out.end();
    out.line(underscores);
    out.end();
    out.line(QStringLiteral("                         A G I N G   O F   A C C O U N T S   R E C E I V A B L E"));
    out.line(underscores);
    out.end(3);
    out.line(QStringLiteral("                             Hm Wrrnty Cstmrs           Other Cstmrs                All"));
    out.line(QStringLiteral("                              --------------            -------------          ------------"));
    out.end();
}

} // namespace

int AgingBracket(qint64 age)
{
    // An age of 30 stops at the first top and gives 0, 31 goes on to the second and gives 1, and
    // 121 passes all four tops and gives 4. A negative age skips the loop, which would otherwise
    // put it in bracket 0.
    if (age >= 0)
        for (int i = 0; i < ReceivableAging::Brackets - 1; ++i)
            if (age <= BracketTop[i])
                return i;
    return ReceivableAging::Brackets - 1;
}

void AgeReceivable(ReceivableAging& aging, QByteArrayView record, const QDate& today,
                   const HvcAbbreviationTable& clients)
{
    // Built anew for this one record; AgeReceivables builds its own once and uses it for the whole
    // scan.
    HvcPrefixTest kinds(clients);
    takeReceivable(aging, record, today, kinds);
}

ReceivableAging AgeReceivables(Station& station)
{
    const QDate today = station.env.clock->today();
    HvcPrefixTest kinds(station.HvcAbbreviations);
    ReceivableAging aging;
    // A local that lives until the function returns, and so outlasts both the record count and the
    // scan.
    ARFilesOpen open(station.catalogue);
    if (station.catalogue.recordCount(receivables::ARFile) < 1)
        return aging;
    for (BlockScan scan(station.catalogue, receivables::ARFile); scan.next();)
        takeReceivable(aging, scan.record(), today, kinds);
    return aging;
}

double DrawReceivableAgingHeading(Canvas& canvas)
{
    ColumnLines out(canvas);
    agingHeading(out);
    return out.y();
}

double DrawReceivableAging(Canvas& canvas, const ReceivableAging& aging)
{
    ColumnLines out(canvas);
    agingHeading(out);
    for (int i = 0; i < ReceivableAging::Brackets; ++i)
        amountsRow(out, BracketLabels[i], aging.homeWarranty.bracketCents[size_t(i)],
                   aging.other.bracketCents[size_t(i)]);
    out.end();
    out.line(QString(94, QLatin1Char('-')));
    out.end();
    amountsRow(out, QStringLiteral("T O T A L S "), aging.homeWarranty.totalCents, aging.other.totalCents);
    out.end();
    // With only one kind present the "All" average would merely repeat that kind's, so the row is
    // left out.
    if (aging.homeWarranty.count > 0 && aging.other.count > 0) {
        out.at(1, QStringLiteral("Average Age"));
        out.at(HomeWarrantyAgeColumn, averageAge(aging.homeWarranty.ageSum, aging.homeWarranty.datedCount));
        out.at(OtherAgeColumn, averageAge(aging.other.ageSum, aging.other.datedCount));
        // Taken from the overall sum, not from the two averages: one receivable of 90 days and two
        // of 30 give 150 / 3 = 50, where the mean of the averages would be 60.
        out.at(AllAgeColumn, averageAge(aging.ageSum, aging.datedCount));
        out.end();
    }
    return out.y();
}

QString ReceivableAgingNotice(const ReceivableAging& aging)
{
    QStringList parts;
    if (aging.undated > 0)
        parts << QStringLiteral("%1 receivable(s) have an invoice date that is no date: they are shown over 120 "
                                "days and left out of the average ages.")
                     .arg(aging.undated);
    if (aging.unreadableAmounts > 0)
        parts << QStringLiteral("%1 receivable(s) have a total or payment that is no amount: they are counted "
                                "with a balance of 0.")
                     .arg(aging.unreadableAmounts);
    return parts.join(QLatin1Char(' '));
}

} // namespace wf
