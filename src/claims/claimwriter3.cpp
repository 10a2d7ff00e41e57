/*
 * Turns the boxes of a filled claim form into one fixed-width line for the third processor. The
 * boxes are first made over by OneLineClaimBoxes, then laid out as an ordered list of claim
 * fields, and MakeFields writes these and the part slots after them into the same line. The result
 * depends on position alone, so the order of the lists and the width tables in keyprestigeclaim
 * must stay in step. MissingKeyPrestigeClaimBox tests a form against the list of boxes that the
 * writer reads.
 */
#include "claims/claimwriter3.h"

#include "core/dates.h"
#include "core/numbers.h"
#include "core/text.h"
#include "files/claimrecords.h"

#include <utility>

namespace wf {

namespace {

constexpr int KeyPrestigeRowSlots = 7;

// Must name each box that WriteKeyPrestigeClaim reads. A box read there but left out here would
// not be reported as missing and would just read as empty.
const ClaimBoxesRead KeyPrestigeBoxesRead = {
    {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 23, 26, 27, 30, 33, 36, 44, 45},
    {0, 1},
    {},
    {0, 1, 3, 5, 6},
    {QStringLiteral("TtldLabor"), QStringLiteral("TaxOnSale")}};

// A visit's time as four digits ("8:30" is "0830"); a text that is no time as typed.
QString fourDigitTime(const QString& text)
{
    const std::optional<VisitClock> time = ReadVisitTime(text);
    return time ? QString::asprintf("%02d%02d", time->hour, time->minute) : text;
}

} // namespace

QString MissingKeyPrestigeClaimBox(const ClaimFormBoxes& boxes)
{
    return MissingClaimBox(boxes, KeyPrestigeBoxesRead);
}

QString CenturyDate(const QString& date, const ProgramClock& clock)
{
    const QDate day = ParseDateText(TrimBlanks(date), clock);
    if (!day.isValid() || day.year() < 1900 || day.year() > 2099)
        return QString(7, QLatin1Char(' '));
    // The year 1999 gives 1999 / 100 - 19 = 0 and 99, so 12/31/1999 becomes "0991231". The range
    // test above keeps the century digit to 0 or 1 and the width to seven.
    return QString::asprintf("%d%02d%02d%02d", day.year() / 100 - 19, day.year() % 100, day.month(), day.day());
}

ClaimWriting WriteKeyPrestigeClaim(ClaimFormBoxes boxes, const ProgramClock& clock)
{
    boxes = OneLineClaimBoxes(std::move(boxes));
    const auto box = [&](int i) { return ClaimBoxText(boxes.plain, i); };
    // The parts boxes are numbered column by column, seven rows to a column: column 3, row 2 is
    // box 23.
    const auto cell = [&](int column, int row) { return ClaimBoxText(boxes.parts, 7 * column + row); };
    const auto money = [&](const QString& amount) { return FrmtMny(amount, 7); };
    const QString zeros = money(QString());

    const QString name = box(5);
    const QString cityLine = box(7);
    const QString dealer = box(13);
    // Each entry takes the width at the same index in FieldWidths, so the empty texts hold places
    // and cannot be dropped. The assertion below catches a wrong count, but not two entries that
    // changed places.
    const QString fields[] = {
        MfrEiaNmbr(box(1)),
        cell(5, 0),
        box(26),
        box(27),
        QString(),
        QStringLiteral("USA"),
        QString(),
        box(44),
        GetSecondWord(name),
        GetFirstWord(name),
        box(6),
        GetNamePart(1, cityLine),
        GetNamePart(2, cityLine),
        GetNamePart(3, cityLine),
        box(45),
        box(1),
        box(3),
        box(4),
        CenturyDate(box(8), clock),
        TrimBlanks(box(11)) == QLatin1String("43") ? QStringLiteral("Y") : QString(),
        GetCommaItem(dealer, 1),
        QString(),
        GetCommaItem(dealer, 2),
        GetCommaItem(dealer, 3),
        QString(),
        QString(),
        CenturyDate(box(9), clock),
        CenturyDate(box(10), clock),
        QString(),
        fourDigitTime(box(14)),
        fourDigitTime(box(15)),
        FrmtNmbr(CMnts(box(16)), 4),
        QString(),
        ClaimBoxText(boxes.multi, 0),
        box(11),
        QString(),
        QString(),
        QString(),
        ClaimBoxText(boxes.multi, 1),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        box(12),
        money(TaggedClaimBoxText(boxes, QStringLiteral("TtldLabor"))),
        money(box(30)),
        zeros,
        zeros,
        zeros,
        money(box(33)),
        money(box(36)),
        money(TaggedClaimBoxText(boxes, QStringLiteral("TaxOnSale"))),
        zeros,
        QString(),
        box(0),
        box(23),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QStringLiteral("00"),
        QStringLiteral("3"),
        QString(),
        QString(),
        QString(),
    };
    static_assert(std::size(fields) == keyprestigeclaim::FieldWidths.size());

    QString TransmitLine;
    MakeFields(TransmitLine, fields, keyprestigeclaim::FieldWidths, true);
    // Rows 0 to 6 whether filled or not; an empty row and the slots behind the table
    // both give blanks, "000" and zeros.
    for (int k = 0; k < keyprestigeclaim::SlotCount; ++k) {
        // The row limit matters: row 7 of column 0 would be box 7, which is row 0 of column 1.
        const auto at = [&](int column) { return k < KeyPrestigeRowSlots ? cell(column, k) : QString(); };
        const QString slot[] = {at(1),     FrmtNmbr(at(0), 3), money(at(3)), QString(), at(6),
                                QString(), QString(),          QString(),    at(5),     QString()};
        MakeFields(TransmitLine, slot, keyprestigeclaim::SlotWidths, false);
    }
    ClaimWriting claim;
    claim.lines << TransmitLine;
    return claim;
}

} // namespace wf
