/*
 * Turns the texts of a form's boxes into the characters of claim fields and checks that a form has
 * the boxes a writer needs. Counts are read through ClaimLeadingNumber and money through
 * ClaimAmount; the formatters built on them fill with zeros and cut to the width asked for. DtFrmt
 * notes a date that does not convert and NFrmt a value that does not fit, yet both still return a
 * full-width field, so writing goes on. The functions share no changing state.
 */
#include "claims/claimformat.h"

#include "core/dates.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/cp1252.h"

#include <cmath>

namespace wf {

namespace {

const QString EightZeros = QStringLiteral("00000000");

// A number in its shortest decimal form ("2", "2.5", "725").
QString shortestDecimal(double value)
{
    value += 0.0; // no "-0"
    if (std::isfinite(value) && std::abs(value) < 1e15 && value == std::trunc(value))
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

// The value of a clock time with ":" read as the decimal point ("8:30" is 8.3).
double clockValue(const QString& time)
{
    return ParseNumberWithCommas(NormalizeTypedTime(time));
}

// Minutes from midnight of a clock value with its mark.
int minutesOfDay(double value, const QString& mark)
{
    const int hour = int(std::trunc(value));
    // The minutes sit in the decimals and must be rounded, not truncated: 8.29 less 8, times 100,
    // comes out just under 29.
    const int minute = int(std::lround((value - hour) * 100));
    // Hour 12 counts as 0 before the mark adds its half day: 12:30 is 750 with "P" and 30 with
    // "A", and 14:00 with "P" is 840.
    return (hour % 12 + (mark == QLatin1String("P") ? 12 : 0)) * 60 + minute;
}

} // namespace

// Only presence is tested, so a box with an empty text passes. The first gap ends the search, in
// the order plain, multi-line, check boxes, parts, tags.
QString MissingClaimBox(const ClaimFormBoxes& boxes, const ClaimBoxesRead& read)
{
    constexpr int PartsTableRows = 7;
    for (int i : read.plain)
        if (!boxes.plain.count(i))
            return QStringLiteral("txtBox(%1)").arg(i);
    for (int i : read.multi)
        if (!boxes.multi.count(i))
            return QStringLiteral("txtMulti(%1)").arg(i);
    for (int i : read.checks)
        if (!boxes.checks.count(i))
            return QStringLiteral("chkType(%1)").arg(i);
    for (int c : read.partsColumns)
        for (int r = 0; r < PartsTableRows; ++r)
            if (!boxes.parts.count(7 * c + r))
                return QStringLiteral("txtParts(%1)").arg(7 * c + r);
    for (const QString& tag : read.tags) {
        const auto found = boxes.tagged.find(tag);
        // A tag counts only if the plain box it points to exists as well; TaggedClaimBoxText would
        // otherwise give an empty text.
        if (found == boxes.tagged.end() || !boxes.plain.count(found->second))
            return QStringLiteral("tagged \"%1\"").arg(tag);
    }
    return QString();
}

QString MissingClaimBoxText(const QString& box)
{
    return QStringLiteral("This form has no box %1, which the claim needs.  Nothing has been written.").arg(box);
}

QString ClaimBoxText(const std::map<int, QString>& boxes, int index)
{
    const auto found = boxes.find(index);
    return found == boxes.end() ? QString() : found->second;
}

QString TaggedClaimBoxText(const ClaimFormBoxes& boxes, const QString& tag)
{
    const auto found = boxes.tagged.find(tag);
    return found == boxes.tagged.end() ? QString() : ClaimBoxText(boxes.plain, found->second);
}

ClaimFormBoxes OneLineClaimBoxes(ClaimFormBoxes boxes)
{
    const auto oneLine = [](QString& text) { text = fromCp1252(toCp1252(OneLineText(text))); };
    for (auto* texts : {&boxes.plain, &boxes.multi, &boxes.parts})
        for (auto& [index, text] : *texts)
            oneLine(text);
    for (QString& extra : boxes.extras)
        oneLine(extra);
    return boxes;
}

QString OneLineText(QString text)
{
    // The pair goes first; the loop below would make two blanks of it.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return text;
}

double ClaimLeadingNumber(const QString& text)
{
    // Cutting at the comma makes "1,250" count as 1 here, where ClaimAmount reads 1250.
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    return ParseNumberWithCommas(comma < 0 ? text : text.left(comma));
}

double ClaimAmount(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('$'));
    return ParseNumberWithCommas(digits);
}

QString CMnts(const QString& timeSpent)
{
    // The colon need not be removed: for "1:30" the left part "1:" reads as 1 and the right part
    // as 30, so 60 + 30 gives "90".
    return shortestDecimal(ClaimLeadingNumber(timeSpent.left(2)) * 60 + ClaimLeadingNumber(timeSpent.right(2)));
}

QString FrmtNmbr(const QString& text, int width)
{
    // High digits drop without a note when the number is too wide: "1234" at width 3 is "234".
    return (EightZeros + shortestDecimal(ClaimLeadingNumber(text))).right(width);
}

void MakeString(QString& transmitLine, const QString& text, bool start)
{
    if (start)
        transmitLine = text;
    else
        transmitLine += text;
}

void MakeFields(QString& transmitLine, std::span<const QString> texts, std::span<const int> widths, bool start)
{
    Q_ASSERT(texts.size() == widths.size());
    for (size_t i = 0; i < texts.size(); ++i)
        MakeString(transmitLine, PadToLength(texts[i], widths[i]), start && i == 0);
}

QString MfrEiaNmbr(const QString& make)
{
    const QString first = make.left(4);
    if (EqualsNoCase(first, QStringLiteral("WHIR")))
        return QStringLiteral("I550");
    if (EqualsNoCase(first, QStringLiteral("FRIG")))
        return QStringLiteral("I401");
    return first;
}

QString MkDlrStrng(const QString& dealer)
{
    // The result is 47 characters whatever the items hold, so a caller can slice it at 0, 30 and
    // 45.
    return PadToLength(GetTextBeforeComma(GetCommaItem(dealer, 1)), 30) +
           PadToLength(GetTextBeforeComma(GetCommaItem(dealer, 2)), 15) + PadToLength(GetCommaItem(dealer, 3), 2);
}

void GetAmPmForTimePair(const QString& start, const QString& end, QString& startMark, QString& endMark)
{
    // The caller must set both marks beforehand, as this return leaves them untouched.
    if (!IsClockTime(TrimBlanks(start)) || !IsClockTime(TrimBlanks(end)))
        return;
    const double from = clockValue(TrimBlanks(start));
    const double to = clockValue(TrimBlanks(end));
    // Times compare as decimals here, so 6.59 is 6:59 and the first morning start is 7:00; 12:00
    // and later, like the early hours, are "P".
    startMark = from > 6.59 && from < 12 ? QStringLiteral("A") : QStringLiteral("P");
    endMark = to > 7.59 && to < 12 ? QStringLiteral("A") : QStringLiteral("P");
    // A start of 10:00 "A" is minute 600 and an end of 9:00 "A" is 540, so the end moves to "P".
    if (minutesOfDay(to, endMark) < minutesOfDay(from, startMark))
        endMark = QStringLiteral("P");
}

QString DtFrmt(const QString& date, const ProgramClock& clock, ClaimNotes& notes)
{
    const QDate day = ParseDateText(TrimBlanks(date), clock);
    if (!day.isValid()) {
        notes.push_back({DateNotConvertedText, Icon::None, QString()});
        return QStringLiteral("000000");
    }
    return QString::asprintf("%02d%02d%02d", day.month(), day.day(), day.year() % 100);
}

QString NFrmt(const QString& value, int width, int decimals, ClaimNotes& notes)
{
    QString text = value;
    text.remove(QLatin1Char(','));
    text.remove(QLatin1Char('$'));
    text = TrimBlanks(text);
    const std::optional<double> number = ConvertToNumber(text);
    if (!number)
        return QString(width, QLatin1Char('0'));
    // With decimals the digits are used as typed, neither rounded nor filled up, so the text must
    // show its hundredths: "45.50" at width 6 becomes "004550". The value of decimals matters only
    // as zero or not.
    if (decimals == 0)
        text = QString::number(std::floor(*number) + 0.0, 'f', 0);
    else
        text.remove(QLatin1Char('.'));
    if (text.size() <= width)
        return QString(width - text.size(), QLatin1Char('0')) + text;
    notes.push_back({ValueDoesNotFitText, Icon::Exclamation, QString()});
    return text.left(width);
}

QString WarrantyType(bool check2, bool check3, const QString& partsTotal, const QString& laborTotal)
{
    // Check box 3 outranks check box 2, and either outranks the totals.
    if (check3)
        return QStringLiteral("05");
    if (check2)
        return QStringLiteral("04");
    const double parts = ClaimAmount(partsTotal);
    const double labor = ClaimAmount(laborTotal);
    if (parts == 0 && labor > 0)
        return QStringLiteral("01");
    if (parts > 0 && labor == 0)
        return QStringLiteral("02");
    return QStringLiteral("03");
}

QString FrmtMny(const QString& amount, int width)
{
    if (width == 0)
        width = 8;
    const double value = ClaimAmount(amount);
    QString digits = EightZeros;
    // 12.5 becomes "00012.50", then "0001250", and at width 8 "00001250".
    if (value != 0)
        digits = FormatNumber(value, QStringLiteral("00000.00")).remove(QLatin1Char('.'));
    return (EightZeros + digits).right(width);
}

std::optional<VisitClock> ReadVisitTime(const QString& text)
{
    const QString time = TrimBlanks(text);
    if (!IsTimeOfDay(time))
        return std::nullopt;
    if (IsClockTime(time)) {
        const qsizetype colon = time.indexOf(QLatin1Char(':'));
        return VisitClock{time.left(colon).toInt(), time.mid(colon + 1).toInt()};
    }
    // isDigit also accepts digits of other scripts, so the range test holds the bare hour to
    // ASCII.
    for (QChar c : time)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    return VisitClock{time.toInt(), 0};
}

bool VisitTimesAreValid(const QString& start, const QString& end)
{
    // An end without a start passes, which agrees with WriteMaytagClaim skipping a visit whose
    // start is blank.
    if (TrimBlanks(start).isEmpty())
        return true;
    return ReadVisitTime(start) && ReadVisitTime(end);
}

} // namespace wf
