/*
 * Prints one job as running text. PrintJobRecordText gathers the values, BuildJobTextLines
 * composes the lines that depend on which values are filled, and PrintJobText sends everything to
 * the canvas from top to bottom with the business's foot at the end. The canvas carries the state
 * they share: position, font and left origin. Page breaks are decided line by line from the height
 * of the current font, so a font has to be set before the lines that use it.
 */
#include "jobs/jobtextprint.h"

#include "core/aligned.h"
#include "core/asking.h"
#include "core/errors.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"

namespace wf {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Starts a new page when the next line of the current font would reach below the
// page: long texts continue on the next page without their headings.
void roomForJobTextLine(Canvas& canvas)
{
    // A line at the very top stays there even if it is taller than the page, since a new page
    // would give it no more room.
    if (canvas.currentY() > 0 && canvas.currentY() + canvas.textHeight() > canvas.pageHeight())
        canvas.newPage();
}

void jobTextLine(Canvas& canvas, const QString& text, int column = 1)
{
    roomForJobTextLine(canvas);
    canvas.printAtColumn(column, text, true);
}

// Tests for emptiness only, so a text of blanks counts as filled. The location test in
// BuildJobTextLines trims first for that reason.
bool filled(const QString& text)
{
    return !text.isEmpty();
}

// A block of the customer's or the location's shape: three lines at column 4 and the
// two telephones on the fourth, the second at column 21.
void jobTextAddressBlock(Canvas& canvas, const QString& name, const QString& address, const QString& city,
                         const QString& tel1, const QString& tel2)
{
    jobTextLine(canvas, name, 4);
    jobTextLine(canvas, address, 4);
    jobTextLine(canvas, city, 4);
    // The first telephone leaves its line open for the second, so it cannot go through jobTextLine
    // and the room is checked here instead.
    roomForJobTextLine(canvas);
    canvas.printAtColumn(4, tel1, false);
    // A first telephone that already reaches column 21 puts the second on the next
    // line, at that column, rather than over its end.
    const double column21 = canvas.leftOrigin() + 20 * canvas.textWidth(QStringLiteral("0"));
    if (canvas.currentX() > column21 + 0.5) {
        canvas.moveTo(canvas.leftOrigin(), canvas.currentY() + canvas.textHeight());
        // The step down may have passed the end of the page, so the room is checked again for the
        // second telephone.
        roomForJobTextLine(canvas);
    }
    canvas.printAtColumn(21, tel2, true);
}

} // namespace

// Collects what the print needs from two places, the name from the station's ini and the rest from
// its net settings, so that PrintJobText does not depend on the station.
JobTextBusiness JobTextBusinessOf(const Station& station)
{
    JobTextBusiness business;
    business.BusinessName = station.ini.BusinessName;
    business.BusinessAddress = station.net.BusinessAddress;
    business.BusinessCityState = station.net.BusinessCityState;
    business.BusinessTelephone = station.net.BusinessTelephone;
    business.BusinessTelephone2 = station.net.BusinessTelephone2;
    business.Departmentalize = station.net.Departmentalize;
    return business;
}

// Composes text only and touches no canvas. Lines with nothing to say stay empty, and PrintJobText
// leaves them out.
JobTextLines BuildJobTextLines(const JobPrintData& data, bool departmentalize)
{
    JobTextLines lines;
    lines.Appointment = data.Appointment;
    // A rescheduling is noted in the history after its opening entry, from the 20th
    // character on.
    if (data.History.indexOf(QLatin1String(": schdld for"), 19, Qt::CaseInsensitive) >= 0
        || data.History.indexOf(QLatin1String("chngd appmnt"), 19, Qt::CaseInsensitive) >= 0)
        lines.Appointment = TrimBlanks(data.Appointment) + QStringLiteral(" (originally)");

    // Each part brings its own leading comma, so missing ones leave no gap: type "Furnace" with
    // model "X1", no serial and other number "77" gives "Item(s) Type: Furnace, Mod X1, Othr 77".
    QString typeSuffix;
    if (filled(data.UnitModel))
        typeSuffix = QStringLiteral(", Mod ") + data.UnitModel;
    if (filled(data.UnitSerial))
        typeSuffix += QStringLiteral(", Ser ") + data.UnitSerial;
    if (filled(data.UnitOtherNumber))
        typeSuffix += QStringLiteral(", Othr ") + data.UnitOtherNumber;
    lines.ItemTypeLine = QStringLiteral("Item(s) Type: ") + data.ItemType + typeSuffix;

    QString makeSuffix;
    if (filled(data.UnitPurchaseDate))
        makeSuffix = QStringLiteral(", Prchsd ") + data.UnitPurchaseDate;
    if (filled(data.UnitDealer))
        makeSuffix += QStringLiteral(" from ") + data.UnitDealer;
    lines.ItemMakeLine = QStringLiteral("Item(s) Make: ") + data.ItemMake + makeSuffix;

    if (departmentalize)
        lines.DepartmentLine = QStringLiteral("Department: ") + data.Department;
    if (filled(data.ServicerID))
        lines.DepartmentLine += QStringLiteral(", ServiceID: ") + data.ServicerID;
    if (filled(data.StateID))
        lines.DepartmentLine += QStringLiteral(", StateID: ") + data.StateID;

    if (filled(data.PoNumber))
        lines.PurchaseOrderLine = QStringLiteral("     P.O. # ") + data.PoNumber;
    if (filled(data.ContractNumber))
        lines.PurchaseOrderLine += QStringLiteral(", Contract # ") + data.ContractNumber;

    // The completion note is looked for from the tenth character on. Once it is found the history
    // is taken as closed and loses the words "to date".
    lines.HistoryHeading = data.History.indexOf(QLatin1String("Job Cmpltd"), 9, Qt::CaseInsensitive) >= 0
                               ? QStringLiteral("History:")
                               : QStringLiteral("History to date:");

    // One field that is more than blanks is enough for the location block. Trimming matters
    // because the location's telephones arrive as stored, where blanks may fill the field.
    for (const QString* field : {&data.LocationName, &data.LocationAddress, &data.LocationCity, &data.LocationTel1,
                                 &data.LocationTel2})
        if (!TrimBlanks(*field).isEmpty())
            lines.HasLocation = true;
    return lines;
}

// Takes one line off the front of the text per round: up to a line break if one comes within the
// width, else all of a short rest, else as many whole words as fit. The width counts characters,
// not canvas units.
void PrintWrappedText(Canvas& canvas, DialogHost& dialogs, const QString& text, int width, int column)
{
    QString rest = TrimBlanks(text);
    int counter = 0;
    // A line is printed before the rest is tested, so an empty text still takes up one empty line.
    for (;;) {
        // Counts from 1, with 0 for no break found. In "ab", CR, LF, "cd" it is 3: the line is the
        // first 2 characters, and the rest starts at index 4, past both characters of the break.
        const qsizetype p = rest.indexOf(CrLf) + 1;
        QString line;
        if (p >= 1 && p <= width) {
            line = rest.left(p - 1);
            rest = rest.mid(p + 1);
        } else if (rest.size() < width) {
            line = rest;
            rest.clear();
        } else {
            // This full-width cut stands only when the loop finds no blank, as in one very long
            // word.
            line = rest.left(width);
            for (int k = width; k >= 1; --k) {
                if (rest.at(k - 1) == QLatin1Char(' ')) {
                    // The blank stays at the end of the printed line, so the rest starts with the
                    // next word.
                    line = rest.left(k);
                    break;
                }
            }
            rest = rest.mid(line.size());
        }
        jobTextLine(canvas, line, column);
        ++counter;
        if (counter > WrappedTextLineLimit) {
            const qint16 answer = AskMultipleChoice(
                dialogs,
                QStringLiteral("The system has attempted to print more than %1 lines of text.  Probably, this has "
                               "happened because of an error in program execution.  Do you wish to:|&Continue; "
                               "or|&Terminate?")
                    .arg(WrappedTextLineLimit));
            // Continuing brings the counter back to the limit, so the question returns after the
            // next line if more text is left. Terminating ends this text only; PrintJobText goes
            // on with what follows it.
            if (answer == 1)
                --counter;
            else if (answer == 2)
                return;
        }
        if (TrimBlanks(rest).isEmpty())
            return;
    }
}

// Leaves the line open after the text and returns an empty string whatever was printed; the result
// is on the canvas.
QString PrintRightAligned(qint16 width, const QString& text, Canvas& target)
{
    const QString trimmed = TrimBlanks(text);
    // Width 20 and "125.00" give column 14, so the text fills columns 14 to 19. A text as long as
    // the width or longer starts at column 1 and runs past it.
    int column = qint16(width - qint16(trimmed.size()));
    if (column < 1)
        column = 1;
    const double start = target.leftOrigin() + (column - 1) * target.textWidth(QStringLiteral("0"));
    // If the line is already printed beyond the starting point, the text moves to the next line
    // instead of covering it.
    if (target.currentX() > start + 0.5) {
        target.setCurrentX(target.leftOrigin());
        target.setCurrentY(target.currentY() + target.textHeight());
    }
    target.setCurrentX(start);
    target.print(trimmed, false);
    return QString();
}

void PrintJobText(Canvas& canvas, DialogHost& dialogs, const JobPrintData& data, const QString& title,
                  const JobTextBusiness& business)
{
    const JobTextLines lines = BuildJobTextLines(data, business.Departmentalize);
    const QString rule(65, QLatin1Char('_'));

    // The column positions are worked out from the width of "0", which holds for every character
    // only in a fixed-width font such as this.
    canvas.setFontName(QStringLiteral("Courier New"));
    canvas.setLeftOrigin(500);
    canvas.setCurrentX(500);
    // These three empty lines take their height from the font size the canvas arrives with, as the
    // title's size is set only after them.
    for (int i = 0; i < 3; ++i)
        jobTextLine(canvas, QString());
    canvas.setFontSize(18);
    canvas.setFontBold(true);
    // A title may hold several lines; each goes through the page check by itself.
    for (const QString& titleLine : title.split(CrLf))
        jobTextLine(canvas, titleLine);
    canvas.setFontSize(12);
    canvas.setFontBold(false);

    jobTextLine(canvas, QString());
    jobTextLine(canvas, rule);
    jobTextLine(canvas, QString());
    jobTextLine(canvas, QStringLiteral("Invoice #     ") + data.InvoiceNumber);
    jobTextLine(canvas, QStringLiteral("Date Written: ") + data.InvoiceDate);
    jobTextLine(canvas, QStringLiteral("Customer Info:"));
    jobTextAddressBlock(canvas, data.CustomerName, data.CustomerAddress, data.CustomerCity, data.CustomerTel1,
                        data.CustomerTel2);
    if (lines.HasLocation) {
        jobTextLine(canvas, QStringLiteral("Service Location:"));
        jobTextAddressBlock(canvas, data.LocationName, data.LocationAddress, data.LocationCity, data.LocationTel1,
                            data.LocationTel2);
    }
    jobTextLine(canvas, lines.ItemTypeLine);
    jobTextLine(canvas, lines.ItemMakeLine);
    jobTextLine(canvas, QStringLiteral("Appointment:  ") + lines.Appointment);
    jobTextLine(canvas, QStringLiteral("Complaint/Request:"));
    PrintWrappedText(canvas, dialogs, data.Description, 51, 4);
    if (filled(data.MoreInfoNote)) {
        jobTextLine(canvas, QStringLiteral("Extra Notes:"));
        PrintWrappedText(canvas, dialogs, data.MoreInfoNote, 51, 4);
    }
    if (filled(lines.DepartmentLine))
        jobTextLine(canvas, lines.DepartmentLine);
    if (filled(lines.PurchaseOrderLine))
        jobTextLine(canvas, lines.PurchaseOrderLine);
    jobTextLine(canvas, rule);
    jobTextLine(canvas, QString());
    jobTextLine(canvas, lines.HistoryHeading);
    // The history can run over several pages, so it comes last of the flowing text and the foot is
    // placed only when its end is known.
    PrintWrappedText(canvas, dialogs, data.History, 71, 4);

    // The foot stands at a fixed height; a history that already reaches below it
    // gets the foot on a page of its own rather than printed over.
    canvas.setFontSize(8);
    const double footTop = canvas.pageHeight() - 2400;
    if (canvas.currentY() > footTop)
        canvas.newPage();
    canvas.setCurrentY(footTop);
    // The right edge for the foot: with the left origin at 500 this comes to the page width less
    // 1300.
    const int footRight = int(canvas.leftOrigin() + canvas.pageWidth() - 1800);
    PrintAligned(canvas, business.BusinessName, footRight, QStringLiteral("r"), true);
    PrintAligned(canvas, business.BusinessAddress, footRight, QStringLiteral("r"), true);
    PrintAligned(canvas, business.BusinessCityState, footRight, QStringLiteral("r"), true);
    PrintAligned(canvas, business.BusinessTelephone + QStringLiteral(" Voice"), footRight, QStringLiteral("r"), true);
    PrintAligned(canvas, business.BusinessTelephone2 + QStringLiteral(" Fax"), footRight, QStringLiteral("r"), true);
}

bool PrintJobRecordText(Station& station, Canvas& canvas, const JobPrintSource& source,
                        const JobPrintSettings& settings, const QString& title)
{
    JobPrintData data;
    try {
        // All values are gathered before anything is printed, so a file error leaves the canvas as
        // it was. Only FileError is turned into a message and false; other exceptions reach the
        // caller.
        data = GatherJobPrintData(station, source, settings);
    } catch (const FileError& error) {
        station.env.dialogs->tell(
            procedureErrorText(QStringLiteral("PrintJobRecordText"), 1, error.number(), error.description()));
        return false;
    }
    PrintJobText(canvas, *station.env.dialogs, data, title, JobTextBusinessOf(station));
    // True says that the values could be gathered and the print was run, even if the user ended a
    // long text early.
    return true;
}

} // namespace wf
