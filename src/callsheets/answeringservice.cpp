/*
 * Turns what an answering service sends over a modem into steps for filling a call sheet, and
 * prints the received messages. The assembler cuts the incoming bytes into lines; one classifier
 * recognises the modem's own words, the other matches a message line against a table of labels and
 * returns the box to fill and the value reshaped for it. Only the assembler keeps state between
 * calls, so a line may arrive in several portions. The other functions work from their arguments
 * alone, which leaves it to the caller to apply the returned actions.
 */
#include "callsheets/answeringservice.h"

#include "core/format.h"
#include "core/text.h"
#include "platform/canvas.h"

namespace wf {

namespace {

// Name and Telephone reshape the value before it goes into its box, while Box passes it on as
// received. Origin and Ignore fill no box, hence the -1 beside them in the table.
enum class LabelRule { Origin, Ignore, Name, Telephone, Box };

// Labels are compared whole, without regard to case, with the line's text up to and including its
// first colon. An entry must therefore end at its only colon, or it could never match. Several
// wordings may lead to one box, as the four for the type do.
const struct {
    const char* label;
    LabelRule rule;
    int box;
} ServiceLabels[] = {
    {"In:", LabelRule::Origin, -1},
    {"Out:", LabelRule::Ignore, -1},
    {"Nm:", LabelRule::Name, 0},
    {"Telephone Number........:", LabelRule::Telephone, 3},
    {"Adr:", LabelRule::Box, 1},
    {"Cty:", LabelRule::Box, 2},
    {"Prblm/Rqst:", LabelRule::Box, ServiceDescriptionBox},
    {"Appliance(s) Type...:", LabelRule::Box, 10},
    {"Appliances Type...:", LabelRule::Box, 10},
    {"Fixture(s) Type.....:", LabelRule::Box, 10},
    {"Item(s) Type........:", LabelRule::Box, 10},
    {"Appliance(s) Make...:", LabelRule::Box, 11},
    {"Appliances Make...:", LabelRule::Box, 11},
    {"Fixture(s) Make.....:", LabelRule::Box, 11},
    {"Item(s) Make........:", LabelRule::Box, 11},
    {"Appointment Dt & Tm.:", LabelRule::Box, 12},
    {"How will this person pay?:", LabelRule::Box, 5},
};

} // namespace

const QString AnsweringServiceDesk = QStringLiteral("AS");
const QString CleanedLineNote = QStringLiteral(
    "[The line above came longer than 4,096 characters or with control characters: it was cut and cleaned.]");

namespace servicestatus {
const QString PortOpen = QStringLiteral("Port is open, Auto-answer is off");
const QString AutoAnswer = QStringLiteral("Ready to auto-answer when line rings");
const QString GoingOffHook = QStringLiteral("Going off-hook in answer mode");
const QString Ringing = QStringLiteral("Ringing . . .");
const QString Receiving = QStringLiteral("Now Receiving");
const QString LostCarrier = QStringLiteral("Lost Carrier Signal");
const QString Complete = QStringLiteral("Transmission Complete");
} // namespace servicestatus

// Only a name of exactly two words is turned round: "JOHN SMITH" becomes "SMITH, JOHN". One word,
// or three and more, stays as received.
QString ServiceCustomerName(const QString& value)
{
    if (CountWords(value) != 2)
        return value;
    return GetNthWord(value, 2) + QStringLiteral(", ") + GetNthWord(value, 1);
}

QString ServiceTelephone(const QString& value, const QString& ownAreaCode)
{
    const QString areaCode = TrimBlanks(ownAreaCode);
    // Both local forms end up as nine characters with a leading blank: with own code 805, "805
    // 555-0100" and "555-0100" each give " 555-0100". Numbers with another area code stay whole,
    // and a blank own code matches nothing.
    if (!areaCode.isEmpty() && GetFirstWord(value) == areaCode)
        return value.right(9);
    if (value.size() == 8)
        return QLatin1Char(' ') + value;
    return value;
}

ServiceLineAction ClassifyAnsweringServiceLine(const QString& line, const QString& ownAreaCode)
{
    const QString trimmed = TrimBlanks(line);
    ServiceLineAction action;
    if (trimmed.left(5) == QLatin1String("-----")) {
        action.kind = ServiceLineAction::Separator;
        return action;
    }
    // Only the first colon divides the line, so a time in the value keeps its own: "Adr: 9:30"
    // gives the value "9:30".
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    const QString label = colon < 0 ? QString() : trimmed.left(colon + 1);
    action.value = colon < 0 ? trimmed : TrimBlanks(trimmed.mid(colon + 1));
    // The starting assumption is a continuation of the description. It stands when the line has no
    // colon, where the empty label matches no entry, or when its label is not in the table.
    action.kind = ServiceLineAction::AppendDescription;
    action.box = ServiceDescriptionBox;
    for (const auto& known : ServiceLabels) {
        if (!EqualsNoCase(label, QLatin1String(known.label)))
            continue;
        action.box = known.box;
        switch (known.rule) {
        case LabelRule::Origin: action.kind = ServiceLineAction::Origin; break;
        case LabelRule::Ignore: action.kind = ServiceLineAction::Ignore; break;
        case LabelRule::Name:
            action.kind = ServiceLineAction::SetBox;
            action.value = ServiceCustomerName(action.value);
            break;
        case LabelRule::Telephone:
            action.kind = ServiceLineAction::SetBox;
            action.value = ServiceTelephone(action.value, ownAreaCode);
            break;
        case LabelRule::Box: action.kind = ServiceLineAction::SetBox; break;
        }
        // Leaves the loop over the table; the breaks inside the switch only leave the switch.
        break;
    }
    return action;
}

ServiceCallOrigin ReadServiceCallOrigin(const QString& value, const ProgramClock& clock)
{
    const QString time = GetNthWord(value, 1);
    const QString weekday = GetNthWord(value, 2);
    const QString w3 = GetNthWord(value, 3);
    // A third word of exactly four characters is taken as a date broken by a blank and joined to
    // the fourth: "4/5/ 26" becomes "4/5/26".
    const QString dateText = w3.size() == 4 ? w3 + GetNthWord(value, 4) : w3;

    ServiceCallOrigin origin;
    // "9:05a" shows as "9:05 am".
    origin.deskAndTime = AnsweringServiceDesk + QLatin1Char(' ') + time.left(time.size() - 1) + QLatin1Char(' ')
                         + time.right(1) + (time.isEmpty() ? QString() : QStringLiteral("m"));
    const std::optional<double> day = ReadDateText(dateText, clock);
    // Only a whole date counts: a time alone reads as day 0.
    const bool isDate = day && *day >= 1;
    // Text that does not read as a date is shown as it was received rather than dropped.
    origin.date = ProperCase(weekday) + QLatin1Char(' ')
                  + (isDate ? FormatDate(*day, QStringLiteral("m/d/yy")) : dateText);
    // The moment needs a whole date and a time that read together; otherwise it is left unset,
    // although the texts for display are filled.
    if (isDate && !time.isEmpty()) {
        if (const std::optional<double> moment = ReadDateText(dateText + QLatin1Char(' ') + time, clock))
            origin.moment = moment;
    }
    return origin;
}

// An empty value changes nothing, and a blank description is replaced, so no stray blank is added
// at either end.
QString AppendedDescription(const QString& description, const QString& value)
{
    if (value.isEmpty())
        return description;
    if (TrimBlanks(description).isEmpty())
        return value;
    return description + QLatin1Char(' ') + value;
}

// The unfinished line, its cleaned mark and the last byte outlive the call, so a line or a
// carriage return pair split between two portions is handled as if it came in one.
QList<ServiceLineAssembler::Line> ServiceLineAssembler::feed(const QByteArray& received)
{
    QList<Line> lines;
    for (const char c : received) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 32 && code <= 126) {
            if (buffer_.size() < MaxLineLength)
                buffer_.append(c);
            else
                cleaned_ = true;
        } else if (code == 13 && previous_ != 13) {
            // A carriage return ends the line, but one directly after another does not, so CR CR
            // LF gives a single line. CR LF CR LF does give a second, empty line, because the line
            // feed between them becomes the previous byte.
            lines.append({QString::fromLatin1(buffer_), cleaned_});
            buffer_.clear();
            cleaned_ = false;
        } else if (code != 13 && code != 10) {
            cleaned_ = true;
        }
        previous_ = c;
    }
    return lines;
}

ModemLine ClassifyModemLine(const QString& line)
{
    if (line == QLatin1String("RING"))
        return ModemLine::Ring;
    // CONNECT is matched by its start, since a modem may add the speed, as in "CONNECT 2400". RING
    // and NO CARRIER must be the whole line, and case counts in all of them.
    if (line.left(7) == QLatin1String("CONNECT"))
        return ModemLine::Connect;
    if (line == QLatin1String("NO CARRIER"))
        return ModemLine::NoCarrier;
    if (line.left(3) == QLatin1String("+++") || line.contains(QLatin1String("UUUUUUU")))
        return ModemLine::EndOfTransmission;
    return ModemLine::Message;
}

QStringList ServiceMessagePrintPieces(const QString& text)
{
    QStringList pieces;
    // Yields at least seven pieces: a text of two and a half piece lengths gives three with text
    // and four empty ones, and an empty text gives seven empty ones.
    for (qsizetype start = 0; start < text.size() || pieces.size() < 7; start += PrintPieceLength)
        pieces.append(text.mid(start, PrintPieceLength));
    return pieces;
}

namespace {

// The longest start of text that fits the width, at least one character.
qsizetype fittingLength(const Canvas& canvas, const QString& text, double width)
{
    qsizetype low = 1;
    qsizetype high = text.size();
    while (low < high) {
        // Rounded up so that middle always lies above low. Rounded down, low 4 and high 5 would
        // give 4 again, and the loop would never end when that start fits.
        const qsizetype middle = (low + high + 1) / 2;
        if (canvas.textWidth(text.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

} // namespace

void PrintServiceMessages(Canvas& canvas, const QString& text)
{
    // Half an inch kept free at the foot of each page.
    PageFlow flow(canvas, canvas.pageHeight() - TwipsPerInch / 2, {});
    flow.start();
    const double width = canvas.pageWidth() - canvas.leftOrigin();
    for (const QString& piece : ServiceMessagePrintPieces(text)) {
        for (QString line : piece.split(QLatin1Char('\n'))) {
            // The body runs once even for an empty line, which keeps blank lines, including those
            // of empty pieces, on the paper. For other lines at least one character is removed
            // each time, so the loop ends however narrow the page.
            do {
                const qsizetype fits = line.isEmpty() ? 0 : fittingLength(canvas, line, width);
                flow.printLine(line.left(fits));
                line.remove(0, fits);
            } while (!line.isEmpty());
        }
    }
}

} // namespace wf
