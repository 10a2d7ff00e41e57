#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <array>

namespace wf {

class Canvas;
class Station;
struct HvcAbbreviationTable;

// The aging of accounts receivable: every record of ARFile classed by its age in days
// since its invoice date into five brackets and by kind of customer, home-warranty (a
// name whose part before the first "-" is a high-volume client's abbreviation) or other.
struct ReceivableAging {
    static constexpr int Brackets = 5;
    // What one kind of customer adds up to; amounts in cents, so that every sum of
    // the report is exact.
    struct Kind {
        std::array<qint64, Brackets> bracketCents{};
        qint64 totalCents = 0;
        qint64 count = 0;      // every record of the kind
        qint64 datedCount = 0; // those whose age is known (the average's divisor)
        qint64 ageSum = 0;
    };
    Kind homeWarranty;
    Kind other;
    qint64 count = 0;
    qint64 datedCount = 0;
    qint64 ageSum = 0;
    // Records whose invoice date reads as no date: shown over 120 days, no age counted.
    qint64 undated = 0;
    // Records whose total or payment is no number: counted with a balance of 0.
    qint64 unreadableAmounts = 0;
};

// The bracket of an age from 0: 0 to 30, 31 to 60, 61 to 90, 91 to 120 days, and
// every other age (above 120, and below 0 for an invoice dated in the future) in 4.
int AgingBracket(qint64 age);

// Takes one stored 146-byte receivable into the aging, aged to `today`.
void AgeReceivable(ReceivableAging& aging, QByteArrayView record, const QDate& today,
                   const HvcAbbreviationTable& clients);

// Every record of ARFile in file order through the block scan, aged to the program
// clock's today over the station's high-volume clients. Throws FileError.
ReceivableAging AgeReceivables(Station& station);

// The report's heading on the canvas from its top left, in its current fixed-pitch
// font; returns the position below it.
double DrawReceivableAgingHeading(Canvas& canvas);
// The heading, then the bracket rows, the totals and (when both kinds have records)
// the average ages: the amounts' points in columns 39, 64 and 89.
double DrawReceivableAging(Canvas& canvas, const ReceivableAging& aging);

// What to tell after the report about records it could not read whole; empty when
// there were none.
QString ReceivableAgingNotice(const ReceivableAging& aging);

// The message of an empty receivable file, shown after the heading.
inline const QString NoReceivablesMessage = QStringLiteral("Sorry, no files A/R exist.");

} // namespace wf
