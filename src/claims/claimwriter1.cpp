/*
 * Builds one claim as a list of fixed-length lines: header, customer, text pieces, visits and
 * parts, in that order. The boxes are made one-line first; then each record is filled field by
 * field, laid out by its toRecord and turned into text. One key, built before the header, ties the
 * records together, and the visits reuse the dates already formatted for the header. Formatters
 * add to the claim's notes as they run, so the order of the calls is the order in which the user
 * is told.
 */
#include "claims/claimwriter1.h"

#include "core/format.h"
#include "core/text.h"
#include "files/claimrecords.h"
#include "platform/cp1252.h"

#include <utility>

namespace wf {

namespace {

constexpr int PartsTableRows = 7;
constexpr int PieceWidth = 50;

// Must name each box the writer reads: one left out would go unreported when the form lacks it and
// would read as empty. The lists are plain, multi-line and check boxes, parts columns, and tags,
// of which there are none here.
const ClaimBoxesRead BoxesRead = {
    {0, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 17, 18, 23, 26, 30, 31, 32, 34, 35, 44}, {0, 1}, {1, 2}, {0, 1, 3, 6}, {}};

bool ticked(const std::map<int, bool>& checks, int index)
{
    const auto found = checks.find(index);
    return found != checks.end() && found->second;
}

// A record's bytes as the line the claim file takes: one character a byte.
QString lineOf(const QByteArray& record)
{
    return fromCp1252(record);
}

QString twoDigits(int n)
{
    return QString::asprintf("%02d", n);
}

} // namespace

QString MissingMaytagClaimBox(const ClaimFormBoxes& boxes)
{
    return MissingClaimBox(boxes, BoxesRead);
}

ClaimWriting WriteMaytagClaim(ClaimFormBoxes boxes, const ProgramClock& clock)
{
    // Every text one line, so no record breaks or grows.
    boxes = OneLineClaimBoxes(std::move(boxes));
    const auto box = [&](int i) { return ClaimBoxText(boxes.plain, i); };
    const auto cell = [&](int column, int row) { return ClaimBoxText(boxes.parts, 7 * column + row); };

    ClaimWriting claim;
    ClaimNotes& notes = claim.notes;
    const double fee = ClaimAmount(box(32));
    if (fee != 0)
        notes.push_back({QStringLiteral("Please note that, as presently configured, your Maytag claim will not transmit "
                                        "the ") +
                             FormatNumber(fee, QStringLiteral("Currency")) +
                             QStringLiteral(" that you have entered as a diagnostic fee."),
                         Icon::Information, QStringLiteral("WARNING!")});

    // Both parts have a fixed width, so the key is 16 characters and box 26 starts at the eleventh
    // even when box 44 is short or too long.
    const QString key = PadToLength(box(44), 10) + PadToLength(box(26), 6);

    MaytagHeaderRecord header;
    header.Key = key;
    // Check box 1 wins when both are ticked.
    header.ClaimType = ticked(boxes.checks, 1)   ? QStringLiteral("2")
                       : ticked(boxes.checks, 2) ? QStringLiteral("3")
                                                 : QStringLiteral("1");
    header.Box0 = box(0);
    header.Box3 = box(3);
    header.Box4 = box(4);
    header.Mileage = NFrmt(boxes.extras[2], 3, 0, notes);
    header.Date8 = DtFrmt(box(8), clock, notes);
    header.Date9 = DtFrmt(box(9), clock, notes);
    header.Date10 = DtFrmt(box(10), clock, notes);
    // Hundredths in six characters: "1,250.00" gives "125000". From 10000.00 on, the value no
    // longer fits and is cut and noted.
    header.Amount30 = NFrmt(box(30), 6, 2, notes);
    header.Amount31 = NFrmt(box(31), 6, 2, notes);
    header.Amount34 = NFrmt(box(34), 6, 2, notes);
    header.Amount35 = NFrmt(box(35), 6, 2, notes);
    header.Box23 = box(23);
    const QString dealer = MkDlrStrng(box(13));
    header.DealerName = dealer.left(30);
    header.DealerCity = dealer.mid(30, 15);
    header.DealerState = dealer.mid(45, 2);
    claim.lines << lineOf(header.toRecord());

    MaytagCustomerRecord customer;
    customer.Key = key;
    customer.FirstName = GetNthWord(box(5), 1);
    customer.LastName = GetLastWord(box(5));
    customer.Street = box(6);
    const QString cityLine = box(7);
    customer.City = GetCommaItem(cityLine, 1);
    // A line such as "Salem, OR 97301" splits at the comma; the second item then gives its first
    // word as the state and its last as the zip.
    const QString stateAndZip = GetCommaItem(cityLine, 2);
    customer.State = GetFirstWord(stateAndZip);
    customer.Zip = GetLastWord(stateAndZip);
    claim.lines << lineOf(customer.toRecord());

    for (int m = 0; m < 2; ++m) {
        const QString text = TrimBlanks(ClaimBoxText(boxes.multi, m));
        // A trimmed text of 120 characters gives pieces of 50, 50 and 20; a blank one gives no
        // record at all.
        for (qsizetype at = 0; at < text.size(); at += PieceWidth) {
            MaytagTextRecord piece;
            piece.Key = key;
            piece.Type = m == 0 ? QStringLiteral("03") : QStringLiteral("04");
            piece.Piece = text.mid(at, PieceWidth);
            claim.lines << lineOf(piece.toRecord());
        }
    }

    // The visits' dates are those of the header, told once. With a second visit the
    // first is dated by box 10 too, not by box 9's day of the call.
    const bool secondVisit = !TrimBlanks(box(17)).isEmpty();
    const struct {
        int start, end;
        const QString& date;
    } visits[] = {{14, 15, secondVisit ? header.Date10 : header.Date9}, {17, 18, header.Date10}};
    for (const auto& v : visits) {
        if (TrimBlanks(box(v.start)).isEmpty())
            continue;
        const std::optional<VisitClock> from = ReadVisitTime(box(v.start));
        const std::optional<VisitClock> to = ReadVisitTime(box(v.end));
        MaytagVisitRecord visit;
        visit.Key = key;
        // A time that is no visit time (the Transmit command refuses it) reads as 00:00.
        const VisitClock a = from.value_or(VisitClock{});
        const VisitClock b = to.value_or(VisitClock{});
        visit.StartHour = twoDigits(a.hour);
        visit.StartMinute = twoDigits(a.minute);
        visit.EndHour = twoDigits(b.hour);
        visit.EndMinute = twoDigits(b.minute);
        // These marks stand when GetAmPmForTimePair leaves its arguments alone, which it does if
        // either text is not a clock time.
        QString startMark = QStringLiteral("A");
        QString endMark = QStringLiteral("P");
        // The times are rebuilt as h:mm because a bare hour is no clock time: a start of "8" and
        // an end of "10:30" go in as "8:00" and "10:30", and both come out "A".
        GetAmPmForTimePair(QStringLiteral("%1:%2").arg(a.hour).arg(visit.StartMinute),
                           QStringLiteral("%1:%2").arg(b.hour).arg(visit.EndMinute), startMark, endMark);
        visit.StartMark = startMark;
        visit.EndMark = endMark;
        visit.Date = v.date;
        claim.lines << lineOf(visit.toRecord());
    }

    for (int r = 0; r < PartsTableRows; ++r) {
        // Only a blank quantity skips a row, whatever the other columns hold; a typed "0" still
        // makes a part record.
        if (TrimBlanks(cell(0, r)).isEmpty())
            continue;
        MaytagPartRecord part;
        part.Key = key;
        part.DistributorAccount = boxes.extras[0];
        part.Quantity = NFrmt(cell(0, r), 3, 0, notes);
        part.PartNumber = cell(1, r);
        part.Reference = cell(6, r);
        part.DealerAccount = boxes.extras[1];
        part.UnitPrice = NFrmt(cell(3, r), 6, 2, notes);
        claim.lines << lineOf(part.toRecord());
    }
    return claim;
}

} // namespace wf
