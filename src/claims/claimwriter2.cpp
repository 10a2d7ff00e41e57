/*
 * Builds one claim as a single line of fixed-width fields. The parts table is first joined into
 * one string of slots, which then takes its place as one field among the others, and MakeFields
 * pads or cuts each field to its width. The formatters used here report nothing, so the claim's
 * notes stay empty: a number too wide or a text that is no date goes into the line without the
 * user being told.
 */
#include "claims/claimwriter2.h"

#include "core/dates.h"
#include "core/numbers.h"
#include "core/text.h"
#include "files/claimrecords.h"

#include <utility>

namespace wf {

namespace {

constexpr int ServiceBenchRowSlots = 7;

// The tagged boxes are checked through their tags, as their indexes come from the form.
const ClaimBoxesRead ServiceBenchBoxesRead = {
    {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 23, 26, 27, 33, 35, 36, 37, 44, 45},
    {0, 1},
    {},
    {0, 1, 3, 5, 6},
    {QStringLiteral("TtldLabor"), QStringLiteral("Handling"), QStringLiteral("TaxOnSale")}};

// A date box as mm/dd/yyyy; any other text as typed (the field cuts it).
QString slashedClaimDate(const QString& text, const ProgramClock& clock)
{
    const QDate day = ParseDateText(TrimBlanks(text), clock);
    return day.isValid() ? QString::asprintf("%02d/%02d/%04d", day.month(), day.day(), day.year()) : text;
}

} // namespace

QString MissingServiceBenchClaimBox(const ClaimFormBoxes& boxes)
{
    return MissingClaimBox(boxes, ServiceBenchBoxesRead);
}

ClaimWriting WriteServiceBenchClaim(ClaimFormBoxes boxes, const ProgramClock& clock)
{
    boxes = OneLineClaimBoxes(std::move(boxes));
    const auto box = [&](int i) { return ClaimBoxText(boxes.plain, i); };
    const auto cell = [&](int column, int row) { return ClaimBoxText(boxes.parts, 7 * column + row); };
    const auto tagged = [&](const char* tag) { return TaggedClaimBoxText(boxes, QString::fromLatin1(tag)); };
    const QString zeros = QStringLiteral("00000000");

    // Rows 0 to 6 whether filled or not; an empty row and the slots behind the table
    // both give blanks, "000" and zeros.
    QString partSlots;
    for (int k = 0; k < servicebenchclaim::SlotCount; ++k) {
        const auto at = [&](int column) { return k < ServiceBenchRowSlots ? cell(column, k) : QString(); };
        // The last 20 characters repeat column 5, as the claims sent so far carried it.
        const QString slot[] = {at(1), FrmtNmbr(at(0), 3), FrmtMny(at(3), 8), at(5), at(6), at(5)};
        // The entries of a slot must follow the order of SlotWidths. A quantity of "2" and a price
        // of "12.50" go in as "002" and "00001250"; only slot 0 starts the string afresh.
        MakeFields(partSlots, slot, servicebenchclaim::SlotWidths, k == 0);
    }

    const QString name = box(5);
    const QString cityLine = box(7);
    const QString dealer = box(13);
    // Only a handling amount above 0 is written, "$5.00" as "00000500"; a zero, negative or
    // unreadable one gives zeros.
    const QString handling = tagged("Handling");
    // The order is the layout: each entry takes the width at its own position, and the empty and
    // zero entries hold a place. Box 16 passes through two steps, so "1:30" becomes "90" minutes
    // and then "0090".
    const QString fields[] = {
        MfrEiaNmbr(box(1)),
        box(44),
        box(26),
        box(27),
        box(23),
        box(0),
        box(1),
        box(3),
        GetSecondWord(name),
        GetFirstWord(name),
        box(6),
        QString(),
        GetNamePart(1, cityLine),
        GetNamePart(2, cityLine),
        GetNamePart(3, cityLine),
        QStringLiteral("US"),
        box(45),
        box(4),
        slashedClaimDate(box(8), clock),
        GetCommaItem(dealer, 1),
        GetCommaItem(dealer, 2),
        GetCommaItem(dealer, 3),
        partSlots,
        QStringLiteral("03"),
        ClaimBoxText(boxes.multi, 0),
        box(11),
        slashedClaimDate(box(9), clock),
        slashedClaimDate(box(10), clock),
        ClaimBoxText(boxes.multi, 1),
        QStringLiteral("00"),
        box(11),
        box(12),
        box(14),
        box(15),
        FrmtNmbr(CMnts(box(16)), 4),
        FrmtMny(tagged("TtldLabor"), 8),
        zeros,
        ClaimAmount(handling) > 0 ? FrmtMny(handling, 8) : zeros,
        zeros,
        zeros,
        FrmtMny(box(33), 8),
        FrmtMny(box(35), 8),
        FrmtMny(tagged("TaxOnSale"), 8),
        FrmtMny(box(36), 8),
        FrmtMny(box(37), 8),
        QString(),
        zeros,
        QString(),
    };
    // Catches a field added without its width, but not two fields that have changed places.
    static_assert(std::size(fields) == servicebenchclaim::FieldWidths.size());

    QString TransmitLine;
    MakeFields(TransmitLine, fields, servicebenchclaim::FieldWidths, true);
    ClaimWriting claim;
    claim.lines << TransmitLine;
    return claim;
}

} // namespace wf
