/*
 * Collects a technician's waiting lines from the schedule list and builds the sentences shown
 * around a reporting session. FindUnreportedDispatches opens the list, walks it once from record 1
 * and gives back a capped list together with the full count. Both go on to ReturningDirty, which
 * prints the lines and takes its wording from the count. The other text functions keep no state:
 * they join fixed phrases with, at most, a name and a mail count, and leave it to the caller to
 * act on the keys the sentences promise.
 */
#include "jobs/techsession.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/openforscope.h"
#include "core/text.h"
#include "files/schdlist.h"

namespace wf {

// Sets `count` to 0 before the list is opened, so a list without records gives 0 and no items.
// Items come in record order, and the walk goes on to the last record even when the cap is
// reached, because `count` needs the later matches too.
QList<UnreportedDispatch> FindUnreportedDispatches(Catalogue& files, const QString& tech, int& count)
{
    count = 0;
    QList<UnreportedDispatch> items;
    // Stands before the record count, since the count and the block scan both work on the opened
    // list. The second lambda closes it again when the scope is left, the early return included.
    OpenForScope list(files, schdlist::SchdList, [&files] { files.OpenScheduleListFile(false); },
                      [&files] { files.CloseScheduleListFile(); });
    const qint64 records = ScheduleRecordCount(files, schdlist::SchdList);
    if (records < 1)
        return items;
    for (BlockScan scan(files, schdlist::SchdList, 1, records); scan.next();) {
        const SchdListEntry entry = SchdListEntry::fromRecord(scan.recordBytes());
        // The blank test on `tech` matters: two blank strings compare equal, so without it a call
        // with no initials would collect the waiting lines that name no technician.
        if (!EqualsNoCase(TrimBlanks(entry.Tech), TrimBlanks(tech)) || TrimBlanks(tech).isEmpty()
            || !EqualsNoCase(entry.Status, schdmark::Waiting))
            continue;
        // Counted before the cap is tested: with 53 matching lines `count` ends at 53 while
        // `items` stops at 50.
        ++count;
        if (items.size() < MaxUnreportedDispatches)
            items << UnreportedDispatch{QString::number(entry.InvoiceNumber), TrimBlanks(entry.Name),
                                        TrimBlanks(entry.AppointmentText)};
    }
    return items;
}

namespace techtext {

namespace {
// The leading blank is part of the word, so callers append it straight after the number: 1 gives
// "1 item", 3 gives "3 items". 0 takes the singular.
QString items(int count)
{
    return count > 1 ? QStringLiteral(" items") : QStringLiteral(" item");
}
// Both welcomes start with a comma and end with two blanks, so that they fit between a first name
// and the next sentence without further joining.
const QString Welcome = QStringLiteral(", and welcome to the Wrenfield Technician Reporting System.  ");
const QString OfficeWelcome = QStringLiteral(", and welcome to the Technician Reports and office communication system.  ");
} // namespace

QString TechCaption(const QString& techName)
{
    return QStringLiteral("Technician Interface, ") + techName + QStringLiteral(" Reporting");
}

QString AnyKeyForTechMail(const QString& firstName, int mailCount)
{
    return QStringLiteral("Hi ") + firstName + Welcome + QStringLiteral("You have ") + QString::number(mailCount)
           + items(mailCount) + QStringLiteral(" of mail waiting.  Press any key to begin reading.");
}

// With `mailWasRead` the greeting and the name are left out, as the technician was greeted before
// the mail. Without it the text states that there is no mail, so false suits an empty mailbox.
QString AnyKeyForReports(const QString& firstName, bool mailWasRead)
{
    if (mailWasRead)
        return QStringLiteral("Now that you've seen the mail, press any key to report on your jobs.");
    return QStringLiteral("Hi ") + firstName + Welcome
           + QStringLiteral("You have no mail, so with your press of any key, we'll go right to work reporting on "
                            "jobs dispatched to you.");
}

// The singular or plural follows `count`, not the size of `list`, because the list may be capped:
// a count of 53 with 50 entries gives the plural heading above 50 lines.
QString ReturningDirty(const QString& firstName, const QList<UnreportedDispatch>& list, int count)
{
    QString text = firstName
                   + (count > 1 ? QStringLiteral(", the following items show no check-off indicating you've reported "
                                                 "on them:")
                                : QStringLiteral(", the following item shows no check-off indicating you've reported "
                                                 "on it:"))
                   + QStringLiteral("\n\n");
    for (const UnreportedDispatch& item : list)
        text += item.invoice + QLatin1Char(' ') + item.name + QStringLiteral(", ") + item.appointment + QLatin1Char('\n');
    return text + QStringLiteral("\nPress any key to finish your report");
}

QString SecondChance(const QString& firstName)
{
    return QStringLiteral("Requesting an exit without having made a full report is unusual, ") + firstName
           + QStringLiteral(".  If the system has erroneously concluded your report is incomplete, please notify the "
                            "sysop (and in the meantime press 'Esc' again to exit).  If, on the other hand, the system "
                            "is correct, please press any key (except Esc) to return and finish your reports.");
}

// A count of 0 offers signing off; another count turns the key press into a return to the mail,
// with Esc as the way out. The caller's key handling has to branch on the same test.
QString ReturningClean(const QString& firstName, int mailCount)
{
    return QStringLiteral("Very good, ") + firstName
           + QStringLiteral(".  I show you have no unreported dispatches outstanding")
           + (mailCount == 0
                  ? QStringLiteral(", or mail either.  Press any key to sign your name off from this reporting session.")
                  : QStringLiteral(".  However, there is still some mail on your desk.  Ordinarily you should discard it "
                                   "before exiting a reporting session.  Press any key to again view your mail (or Esc "
                                   "if you really want to exit)."));
}

// Expects at least one item: 0 would fall into the singular branch and still announce mail. The
// number is written out from 2 upwards.
QString LeavingWithMail(const QString& firstName, int mailCount)
{
    return firstName
           + (mailCount > 1 ? QStringLiteral(", there are still ") + QString::number(mailCount)
                                  + QStringLiteral(" items of mail on your desk.")
                            : QStringLiteral(", there is still an item of mail on your desk."))
           + QStringLiteral("  It is usually best to read and discard such items before exiting a reporting session.  "
                            "Press any key to return and do so (or press Esc if you insist on leaving with mail still "
                            "pending).");
}

QString NoMailOfficeGreeting(const QString& firstName)
{
    return QStringLiteral("Hi ") + firstName + OfficeWelcome
           + QStringLiteral("There's no mail for you, but feel free to use the CustomerSearch and CreateMail features "
                            "indicated below.");
}

QString AnyKeyForOfficeMail(const QString& firstName, int mailCount)
{
    return QStringLiteral("Hi ") + firstName + OfficeWelcome + QStringLiteral("You have ") + QString::number(mailCount)
           + items(mailCount) + QStringLiteral(" of mail waiting.  Press any key to begin reading.");
}

// The count is the one left after the reading. Above 0 a key returns to the mail and Esc leaves it
// pending; otherwise a key exits.
QString AfterOfficeMail(const QString& firstName, int mailCount)
{
    if (mailCount > 0)
        return firstName
               + QStringLiteral(", you have not discarded at least some of your mail.  Press any key to return and do "
                                "so now, or Esc if you prefer to leave it pending.");
    return QStringLiteral("Your mail is all disposed of, ") + firstName + QStringLiteral(".  Press any key to exit.");
}

// The paragraphs are set apart by CR LF, where ReturningDirty uses plain line feeds.
QString RequestLogout(const QString& firstName)
{
    return firstName
           + QStringLiteral(", if you're done with your session, please log-out -- by sequentially hitting 'Esc' -- "
                            "until returned all the way back to the background logo (it's good practice to do this "
                            "upon concluding your reports each time, for it leaves the system ready for the next tech "
                            "to log-in).")
           + QStringLiteral("\r\n\r\n\r\n") + QStringLiteral("If wanting instead, ") + firstName
           + QStringLiteral(", to return for more reports, press any key except Esc.");
}

QString LookupPrompt()
{
    return QStringLiteral("Enter the name, address or telephone number you wish to locate, then click on the item you "
                          "wish to view, and/or print a history from.");
}

QString LookupShortPrompt()
{
    return QStringLiteral("Enter the name, address or telephone number you wish to locate, then click on the item you "
                          "wish to view.");
}

QString NoMatches()
{
    return QStringLiteral("There are no matches for your entry");
}

} // namespace techtext

} // namespace wf
