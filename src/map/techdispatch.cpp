/*
 * Picks a technician's roster lines, builds the texts that send them, and exports or prints the
 * day's list. Roster entries are walked from 1 to RstrQty, so entry 0 is never treated as a line,
 * and a technician's lines are found by comparing initials without regard to case.
 * CheckOffSentLines is the one function that changes the roster; the others read it and return
 * text, numbers or lists, or draw on the canvas. PrintDayJobList first works out where each text
 * goes and only then prints, page by page.
 */
#include "map/techdispatch.h"

#include "core/format.h"
#include "core/numbers.h"
#include "core/stationvalues.h"
#include "core/text.h"
#include "jobs/jobexports.h"
#include "files/jobrecord.h"
#include "platform/canvas.h"

#include <algorithm>

namespace wf {

TechLines LinesOfTech(const DayRoster& roster, const QString& initials)
{
    TechLines lines;
    lines.initials = initials;
    for (int e = 1; e <= roster.RstrQty; ++e) {
        const RosterEntry& entry = roster.entries[size_t(e)];
        if (entry.RstrTech.compare(initials, Qt::CaseInsensitive) != 0)
            continue;
        lines.entries.push_back(e);
        // A mark of blanks alone counts as no mark, here as in IsLineSelected and
        // CheckOffSentLines, so the three agree on what is already dispatched.
        if (!TrimBlanks(entry.RstrMark).isEmpty())
            ++lines.marked;
    }
    return lines;
}

bool IsLineSelected(const DayRoster& roster, int entry, int singleItem, bool allItems)
{
    // A single item goes out even if it is already marked. 0 can stand for "no single item"
    // because entry numbers start at 1.
    if (singleItem != 0)
        return entry == singleItem;
    return allItems || TrimBlanks(roster.entries[size_t(entry)].RstrMark).isEmpty();
}

QString JobSheetHeader(int found, int total, const QString& initials, const QString& appointment,
                       const QDateTime& now)
{
    return QStringLiteral("ITEM ") + QString::number(found) + QStringLiteral(" OF ") + QString::number(total) +
           QStringLiteral(" FOR ") + initials + QStringLiteral(" ---- ") + appointment + QStringLiteral("\r\n") +
           QStringLiteral("       (as of ") + FormatDate(now, QStringLiteral("m/d h:nn am/pm")) + QLatin1Char(')');
}

namespace {

QString doubledQuotes(QString text)
{
    // A text such as 5" pipe becomes 5"" pipe.
    return text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
}

} // namespace

QStringList PageFileLines(const QString& stationInitials, const QString& pagerId, const QString& appointment,
                          const JobRecord& job, const QString& addressLine)
{
    // An empty value keeps its separators, so the values after it do not move up a place.
    const QStringList contents = {TrimBlanks(appointment), QString::number(job.InvoiceNumber), addressLine,
                                  TrimBlanks(job.Make), TrimBlanks(job.ItemType), TrimBlanks(job.Description)};
    return {QStringLiteral("MSG:"), QStringLiteral("FROM: ") + stationInitials,
            QStringLiteral("TO: ") + TrimBlanks(pagerId),
            QStringLiteral("CONTENTS: ") + doubledQuotes(contents.join(QStringLiteral(", ")))};
}

QString JobClipboardLine(const JobRecord& job, const QString& cityInitials)
{
    const QStringList fields = {QString::number(job.InvoiceNumber), TrimBlanks(job.CustomerName),
                                TrimBlanks(job.CustomerAddress),    TrimBlanks(cityInitials),
                                TrimBlanks(job.CustomerTel1),       TrimBlanks(job.CustomerTel2),
                                TrimBlanks(job.LocationName),       TrimBlanks(job.LocationAddress),
                                TrimBlanks(job.LocationCity),       TrimBlanks(job.LocationTel1),
                                TrimBlanks(job.LocationTel2),       TrimBlanks(job.Make),
                                TrimBlanks(job.ItemType),           TrimBlanks(job.Description),
                                TrimBlanks(job.Appointment)};
    return fields.join(QStringLiteral(", "));
}

int CheckOffSentLines(DayRoster& roster, const std::vector<bool>& sent)
{
    int marked = 0;
    // The vector is indexed by entry number, with slot 0 unused. A vector shorter than the roster
    // ends the loop early, and the entries beyond it stay as they are.
    for (int e = 1; e <= roster.RstrQty && size_t(e) < sent.size(); ++e) {
        RosterEntry& entry = roster.entries[size_t(e)];
        // An existing mark is neither replaced nor counted: with entries 1 and 2 sent and 1
        // already marked, only 2 is changed and the result is 1. The change is made in memory;
        // storing the roster is left to the caller.
        if (sent[size_t(e)] && TrimBlanks(entry.RstrMark).isEmpty()) {
            entry.RstrMark = QString(QChar(DispatchedMark));
            ++marked;
        }
    }
    return marked;
}

QString NoItemsToSendMessage()
{
    return QStringLiteral("There's no items to send this tech.");
}

QString SomeDispatchedQuestion()
{
    // The first bar ends the question, and each part after a bar is one choice with & before its
    // key letter.
    return QStringLiteral("Some items in the list have already been dispatched and some not.  Do you wish to "
                          "transmit:|&All items; or|&Only those items not yet marked as dispatched?");
}

QString TransmitQuestion(bool singleItem)
{
    // The print and paging choices come in the same order in both texts. The clipboard choice is
    // last and offered for a single item only, so it does not shift the other two.
    if (singleItem)
        return QStringLiteral("How do you wish to transmit this dispatch?|&Print for fax or other use;|copy into "
                              "file for automated &AlphaNumeric paging; or|copy into the Windows &Clipboard.");
    return QStringLiteral("How do you wish to transmit this dispatch?|&Print for fax or other use;or|copy into file "
                          "for automated &AlphaNumeric paging.");
}

QString MoreThanTwentyQuestion()
{
    return QStringLiteral("20 items have been sent so far.  Do you wish to go on sending the rest?");
}

QString NoPagerIdMessage()
{
    return QStringLiteral("There's no pager number set for this technician.  To make this particular option work, "
                          "you'll have to first do that from the Settings form (Ctrl-F1).");
}

QString NotFoundReport(int notFound, int total)
{
    return QString::number(notFound) + QStringLiteral(" of ") + QString::number(total) +
           QStringLiteral(" items were not found in the JobsCurrent file.  These items cannot be printed.");
}

QString CheckOffQuestion()
{
    return QStringLiteral("Do you want to check-off as dispatched those items just printed?");
}

QString NoCurrentJobMessage()
{
    return QStringLiteral("Unable to find a current JobRecord matching this appointment.");
}

// ---- The day's list ------------------------------------------------------------------

QString ScheduleExportHeader()
{
    return QStringLiteral("InvNmbr, CstmrNm, TelNmbr, City, Appmnt, TechAssgnd, DefOrTnttv");
}

QString ScheduleExportLine(const RosterEntry& entry)
{
    // The order of the values has to match the names in ScheduleExportHeader. The technician is
    // cut to two characters and the last value to one.
    return JoinExportValues({QuotedText(FormatInvoiceNumber(entry.RstrInv)), QuotedText(TrimBlanks(entry.RstrNm)),
                             QuotedText(TrimBlanks(entry.RstrTel)), QuotedText(TrimBlanks(entry.RstrCty)),
                             QuotedText(TrimBlanks(entry.RstrAppmnt)), QuotedText(entry.RstrTech.left(2)),
                             QuotedText(entry.RstrDefOrTnt.left(1))});
}

QStringList ScheduleExportLines(const DayRoster& roster, const QString& techInitials)
{
    QStringList lines = {ScheduleExportHeader()};
    for (int e = 1; e <= roster.RstrQty; ++e) {
        const RosterEntry& entry = roster.entries[size_t(e)];
        // Empty initials let every technician's entries through; entries that are not jobs are
        // then left out in either case.
        if (!techInitials.isEmpty() && entry.RstrTech.compare(techInitials, Qt::CaseInsensitive) != 0)
            continue;
        if (entry.RstrIsJob)
            lines << ScheduleExportLine(entry);
    }
    return lines;
}

QString BlockNameOfColumn(const DayRoster& roster, const TechList& techs, int column)
{
    // The column is checked against both the technicians in use and the array's limit before
    // TechNames is read. The fallback reads TchIntls without such a check, so the column must be a
    // valid index there.
    const QString listed = column >= 0 && column <= techs.TechCount && column <= TechList::MaxTechs
                               ? TrimBlanks(techs.TechNames[size_t(column)])
                               : QString();
    return listed.isEmpty() ? roster.TchIntls[size_t(column)] : listed;
}

namespace {

// One piece of text with its page, place and look. The pieces are collected before printing
// because the second column goes back to the first page after the first column may already have
// reached later ones, while the canvas is only ever moved on to a new page.
struct PlacedText {
    int page = 0;
    double x = 0;
    double y = 0;
    double size = 10;
    bool underline = false;
    QString text;
};

constexpr double DayListLeft = 500;
constexpr double DayListSecondColumn = 6400;
constexpr double DayListFootMargin = 720;

} // namespace

void PrintDayJobList(Canvas& canvas, const DayRoster& roster, const TechList& techs, const QDate& shownDate,
                     int columnCount)
{
    canvas.setFontName(QStringLiteral("MS Sans Serif"));
    canvas.setFontBold(false);
    canvas.setFontUnderline(false);
    canvas.setFontSize(10);
    // Measured after the font is set, since the row spacing and the page breaks below depend on
    // the height of the 10 point font.
    const double lineHeight = canvas.textHeight();
    const double bottom = canvas.pageHeight() - DayListFootMargin;

    std::vector<PlacedText> placed;
    double y = canvas.currentY() + 2 * lineHeight;
    int jobs = 0;
    // Counts jobs only. Roster entries that are not jobs still get a row in their block, so a
    // block can show more rows than its heading counts.
    for (int e = 1; e <= roster.RstrQty; ++e)
        jobs += roster.entries[size_t(e)].RstrIsJob ? 1 : 0;
    placed.push_back({0, DayListLeft, y, 18, false,
                      QString::number(jobs) + QStringLiteral(" Jobs Scheduled for ") +
                          FormatDate(shownDate, QStringLiteral("dddd, m/d/yy"))});
    // The headline's own height is needed to step below it, so the large font is set just to
    // measure and then taken back.
    canvas.setFontSize(18);
    y += canvas.textHeight();
    canvas.setFontSize(10);
    placed.push_back({0, DayListLeft, y, 10, false, QString(86, QLatin1Char('_'))});
    y += 2 * lineHeight;
    const double blocksTop = y;

    // Each column of blocks flows down its own side of the pages.
    int page = 0;
    double x = DayListLeft;
    for (int k = 1; k <= columnCount && k < DayRoster::MaxColumns; ++k) {
        // Column 6 starts the right side at the top of the blocks on the first page again,
        // wherever the left side ended.
        if (k == 6) {
            page = 0;
            y = blocksTop;
            x = DayListSecondColumn;
        }
        const QString& initials = roster.TchIntls[size_t(k)];
        // The lines are gathered before anything is placed, because the heading needs the job
        // count and the page break needs the height of the whole block.
        std::vector<int> lines;
        int count = 0;
        for (int e = 1; e <= roster.RstrQty; ++e) {
            const RosterEntry& entry = roster.entries[size_t(e)];
            if (entry.RstrTech.compare(initials, Qt::CaseInsensitive) != 0)
                continue;
            lines.push_back(e);
            count += entry.RstrIsJob ? 1 : 0;
        }
        // The 3 stands for the two blank lines above the heading and the heading itself, so a
        // block of 4 lines needs 7 line heights.
        const double blockHeight = double(3 + lines.size()) * lineHeight;
        if (y + blockHeight > bottom && y > 0) {
            ++page;
            y = 0;
        }
        y += 2 * lineHeight;
        placed.push_back({page, x, y, 10, true,
                          QString(13, QLatin1Char(' ')) + QString::number(count) + QStringLiteral(" Jobs for ") +
                              BlockNameOfColumn(roster, techs, k) + QString(15, QLatin1Char(' '))});
        y += lineHeight;
        for (int e : lines) {
            // A block too tall for one page is broken here between rows, and its heading is not
            // repeated on the next page.
            if (y + lineHeight > bottom) {
                ++page;
                y = 0;
            }
            const RosterEntry& entry = roster.entries[size_t(e)];
            // Distances from the left edge of the block's column, the same on both sides of the
            // page.
            const std::pair<double, QString> cells[] = {{0, TrimBlanks(entry.RstrNm)},
                                                        {1800, TrimBlanks(entry.RstrTel)},
                                                        {3400, TrimBlanks(entry.RstrCty)},
                                                        {4050, TrimBlanks(GetAppointmentTimePart(entry.RstrAppmnt))}};
            for (const auto& [column, text] : cells)
                placed.push_back({page, x + column, y, 10, false, text});
            y += lineHeight;
        }
    }

    // Brings the texts of both columns together page by page. The sort is stable, so texts of one
    // page keep the order in which they were placed.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const PlacedText& a, const PlacedText& b) { return a.page < b.page; });
    int shownPage = 0;
    for (const PlacedText& item : placed) {
        // A page is opened only when a text needs it, so no blank page follows the last one.
        while (shownPage < item.page) {
            canvas.newPage();
            ++shownPage;
        }
        canvas.setFontSize(item.size);
        canvas.setFontUnderline(item.underline);
        canvas.moveTo(item.x, item.y);
        canvas.print(item.text, false);
    }
    // The last text printed may have been underlined or in another size, so the font is put back
    // for whatever is printed next.
    canvas.setFontUnderline(false);
    canvas.setFontSize(10);
}

} // namespace wf
