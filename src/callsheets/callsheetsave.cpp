/*
 * Turns what a call sheet window holds into the record to be stored, and decides whether the
 * learning tip or the advice to archive is due. BuildCallsheetRecord is the centre: it trims the
 * boxes, joins each telephone with its extension and brings the fixed fields to their width. The
 * functions work from their arguments, except that LearningTipDue also looks at a file's date on
 * disk.
 */
#include "callsheets/callsheetsave.h"

#include "core/filenames.h"
#include "core/records.h"
#include "core/text.h"

#include <QFileInfo>

namespace wf {

// A const at namespace scope is private to its file unless it was declared extern before. The
// header's extern declarations, included above, are what let other files link to these texts.
const QString LearningTipTitle = QStringLiteral("Learning Tip . . .");
const QString LearningTipText = QStringLiteral(
    "Now that you've used all four Callsheets on the first page, you'll need to go to new page of blank Callsheets.  "
    "You can move up and down between various pages of Callsheets simply by using the PgUp and PgDn buttons on your "
    "keyboard.  Or, to instantly go to the next, as yet unused Callsheet (such as when the telephone rings and you "
    "need a new Callsheet instantly to begin typing), simply press Ctrl/PgDn on your keyboard.  Go ahead and try it "
    "now, then you can use PgUp to go back to this page, then PgDn to go back to that new page, etc.");
const QString TooManyCallsheetsTitle = QStringLiteral("-----A D V I S O R Y-----");
const QString TooManyCallsheetsText = QStringLiteral(
    "You have a lot of Callsheets in your current work area.  Occasionally during the day, you may run the "
    "'Callsheet-Archive' routine (press Alt-A), to move completed callsheets out of the current area into your "
    "CallsheetArchive.  In general, if using callsheets optimally, you'll not have more than about 10 to 20 going "
    "per desk at one time.");
const QString DiscardedCallsheetName = QStringLiteral("Callsheet discarded");

namespace {

// A fixed field of the record: cut or padded with blanks to its width.
QString fixedWidth(const QString& text, int width)
{
    // Initials "A" become "A " at width 2, an empty status becomes one blank at width 1, and
    // longer text loses its end.
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

} // namespace

bool IsCallsheetContentBlank(const CallsheetWindowContent& content)
{
    for (const QString& box : content.boxes)
        if (!TrimBlanks(box).isEmpty())
            return false;
    return content.moreInfo.isEmpty();
}

QString WithoutFinalLineBreak(const QString& text)
{
    // The pair is tested first, because the line feed test alone would leave the carriage return
    // behind. One break goes, so a text ending in two keeps one.
    if (text.endsWith(QLatin1String("\r\n")))
        return text.left(text.size() - 2);
    if (text.endsWith(QLatin1Char('\n')))
        return text.left(text.size() - 1);
    return text;
}

CallsheetRecord BuildCallsheetRecord(const CallsheetWindowContent& c, double now)
{
    CallsheetRecord r;
    r.CustomerName = TrimBlanks(c.boxes[0]);
    r.CustomerAddress = TrimBlanks(c.boxes[1]);
    r.CustomerCity = TrimBlanks(c.boxes[2]);
    r.CustomerTel1 = JoinTelephoneAndExtension(c.boxes[3], c.extensions[0]);
    r.CustomerTel2 = JoinTelephoneAndExtension(c.boxes[4], c.extensions[1]);
    r.LocationName = TrimBlanks(c.boxes[5]);
    r.LocationAddress = TrimBlanks(c.boxes[6]);
    r.LocationCity = TrimBlanks(c.boxes[7]);
    r.LocationTel1 = JoinTelephoneAndExtension(c.boxes[8], c.extensions[2]);
    r.LocationTel2 = JoinTelephoneAndExtension(c.boxes[9], c.extensions[3]);
    // Stored as appointment, type, make; the boxes run type, make, appointment.
    r.Appointment = TrimBlanks(c.boxes[12]);
    r.ItemType = TrimBlanks(c.boxes[10]);
    r.Make = TrimBlanks(c.boxes[11]);
    // Trimmed first, so that blanks after the last line break do not hide it from
    // WithoutFinalLineBreak.
    r.Description = WithoutFinalLineBreak(TrimBlanks(c.boxes[13]));
    r.MoreInfo = TrimBlanks(c.moreInfo);

    // Without a wake-up time the window's own hibOpt is ignored: the record gets option "0" and
    // the moment passed as now.
    const bool wakeUpSet = c.hibTime != 0;
    r.HibernateOption = fixedWidth(wakeUpSet ? c.hibOpt : QStringLiteral("0"), 1);
    r.WakeUpDate = wakeUpSet ? c.hibTime : now;
    r.ActiveDesk = c.activeDesk;
    r.Status = fixedWidth(c.status, 1);
    r.OriginDesk = fixedWidth(c.originDesk, 2);
    r.OriginTime = c.originTime;
    r.Surveyed = c.surveyed ? QStringLiteral("1") : QStringLiteral("0");
    return r;
}

double OriginStampOf(const QDateTime& now)
{
    const QTime t = now.time();
    // A QTime built from hour and minute has zero seconds, so 14:05:37 is stored as 14:05:00 and
    // agrees with the label.
    return toStoredDate(QDateTime(now.date(), QTime(t.hour(), t.minute())));
}

bool LearningTipDue(int callsheetCount, int activeCallsheet, const QString& installFolder, const QDate& today)
{
    if (callsheetCount != 4 || activeCallsheet != 4)
        return false;
    const QString marker = findInFolder(installFolder, QStringLiteral("InstllDt"));
    if (!QFileInfo::exists(marker))
        return false;
    const QDate installed = QFileInfo(marker).lastModified().date();
    // Counts month boundaries, not days: installed on 31 January, 1 February gives 1 and no tip,
    // while installed on 1 January, 31 January still gives 0. The year term makes December to
    // January 12 + 1 - 12 = 1.
    const int boundaries = (today.year() - installed.year()) * 12 + today.month() - installed.month();
    return boundaries < 1;
}

bool TooManyCallsheetsDue(int callsheetCount, int stationCount)
{
    // With two stations the count must pass 100, so the advice is due at 104, 112, 120 and so on,
    // not at each new sheet.
    return callsheetCount % 8 == 0 && callsheetCount > 50 * stationCount;
}

} // namespace wf
