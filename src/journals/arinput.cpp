/*
 * Applies the rules for a billed sale's details and appends the session's receivables to ARFile.
 * The date, name, address and amount functions only return a value or a verdict and leave it to
 * the caller to act on it. RecordArSessionEntries alone touches the files, and the list's recorded
 * count lets a later call go on where a failed one stopped.
 */
#include "journals/arinput.h"

#include "core/dates.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "journals/receivables.h"
#include "platform/dialogs.h"

namespace wf {

QDate ProposedCompletionDate(const QDate& today)
{
    switch (today.dayOfWeek()) {
    case Qt::Monday:
        return today.addDays(-3);
    case Qt::Sunday:
        return today.addDays(-2);
    // Saturday needs no case of its own, one day back being Friday already. Holidays are not
    // considered.
    default:
        return today.addDays(-1);
    }
}

std::optional<QString> CompletionDateRecordText(const QString& typed, const ProgramClock& clock)
{
    const QDate day = ParseDateText(typed.trimmed(), clock);
    if (!day.isValid())
        return std::nullopt;
    return FormatDate(day, QStringLiteral("mmddyy"));
}

QString AttentionMarkFor(const QString& billingName)
{
    return billingName.contains(QLatin1Char(',')) ? QStringLiteral("N") : QStringLiteral("Y");
}

bool IsGridReferenceInMailingAddress(const QString& address)
{
    // Index 9 is the tenth character; the -1 for no bracket fails the test too. Only the first
    // bracket counts.
    return address.indexOf(QLatin1Char('[')) >= 9;
}

bool IsCompleteCityLine(const QString& cityStateZip)
{
    // "Brambleden, WF 00110" passes; only five characters of the last word are tested, so a longer
    // zip such as 00110-1234 can pass as well.
    return cityStateZip.indexOf(QLatin1Char(',')) >= 1 && CountWords(cityStateZip) >= 3 &&
           IsZipCode(GetLastWord(cityStateZip).left(5));
}

QString BillingCityLine(const QString& jobCityLine)
{
    // Blanks as proper case leaves them: trimmed, one between words.
    const QString line = CollapseBlanks(jobCityLine);
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (comma < 0)
        return ProperCase(line);
    return ProperCase(line.left(comma + 1)) + line.mid(comma + 1);
}

PaidToDateCheck CheckPaidToDate(double typed, double found, double total)
{
    // This test goes first: with 50 found and a total of 100, a typed 120 asks for the password
    // and is not reported as NotBelowTotal.
    if (typed > found)
        return PaidToDateCheck::NeedsManagerPassword;
    return typed < total ? PaidToDateCheck::Accepted : PaidToDateCheck::NotBelowTotal;
}

bool RecordArSessionEntries(Station& station, ArSessionList& list)
{
    try {
        // The section is taken before the files are opened: a shared open held while it
        // is asked for would meet another station's save doing the same.
        std::optional<ExclusiveWriteSection> section;
        if (list.unrecorded() > 0)
            section.emplace(station, station.paths.ARFilePath);
        // Opened and closed once for the whole list, an empty one too (an absent ARFile is made).
        ARFilesOpen open(station.catalogue);
        while (list.recorded < list.entries.size()) {
            AppendReceivable(station, list.entries.at(list.recorded));
            // Counted only once the append has returned, so an entry whose write throws is the
            // first one tried next time.
            ++list.recorded;
        }
    } catch (const FileError& error) {
        const QString file = error.fileName().isEmpty() ? station.paths.ARFilePath : error.fileName();
        station.env.dialogs->tell(
            QStringLiteral("The receivables could not be written to '%1': error # %2 (%3).  %4 of the session's "
                           "entries are not yet written and are kept; saving again writes them.")
                .arg(file)
                .arg(error.number())
                .arg(error.description())
                .arg(list.unrecorded()),
            Icon::Exclamation);
        return false;
    }
    return true;
}

} // namespace wf
