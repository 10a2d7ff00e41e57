/*
 * Holds the rules and message texts for changing a call sheet's desk, status and origin. Callers
 * pass plain values, such as a station count, a learning step or a telephone, and get back a
 * decision or a text. The origin functions belong together: OfferedOriginMoment writes the moment
 * with its time first, and ReadOriginMoment has to read that same form back as well as what the
 * clerk types instead.
 */
#include "callsheets/callsheetstatus.h"

#include "core/format.h"
#include "core/numbers.h"
#include "core/records.h"

#include <QRegularExpression>
#include <QStringList>

namespace wf {

namespace {

// A twip is 1/1440 of an inch, so this margin is about 0.035 inch.
constexpr double EdgeTwips = 50;

} // namespace

const QString OneStationOnlyText = QStringLiteral(
    "This system is presently setup with only one station; thus there is no one to whom you may transfer this "
    "CallSheet.  If you wish to add other stations, go to the SettingsForm, under File Functions in the main menu.");
const QString OneStationOnlyTitle = QStringLiteral("-----SORRY-----");
const QString DeleteQuestionText = QStringLiteral(
    "A callsheet should be set to -deLete- status only if its creation was a mistake, or duplicative of another.  "
    "After all, we want a history of all 'relevant' callsheets in our Callsheet archive.  If you are done using a "
    "callsheet that served any relevant function, particularly in regard to responding to and processing incoming "
    "calls, you should change it's status to -othrws Dn- (rather than to 'deLete-).  In this manner, it will be "
    "ready for movement into the archive (rather than incineration) the next time you run the archiving routine.");
const QString DeleteQuestionTitle = QStringLiteral("ARE YOU SURE???");
const QString JobSaleAgainText = QStringLiteral(
    "This callsheet is already in 'Job/Sale' status, meaning you've already ran such a process with it, typically "
    "creating a JobRecord with corresponding unique invoice number.  In general, this process should not be run "
    "more than once from any Callsheet.  If something went wrong with the physical printing of the invoice, you can "
    "easily do a re-print from the JobRecord already created (press F7 to bring up the JobsCurrent form).\r\n\r\n"
    "[Alternatively, if for some reason you must retrace the process again from this Callsheet -- and you're "
    "certain it's appropriate -- you may simply change its status back to 'Current', then click on 'Job/Sale' "
    "again]");
const QString JobSaleAgainTitle = QStringLiteral("----HEY!-----");
const QString JobSaleReturnText = QStringLiteral(
    "It seems this callsheet was already used in the invoice-printing (and corresponding JobRecord-creating, "
    "invoice-number-pulling, etc.) process.  You should be doing NO MORE, at present, than simply returning its "
    "indicated status back to reflect that fact (without going again through the actual process).  Indeed, that's "
    "all we'll presently allow.");
const QString LeaveJobSaleWarningText = QStringLiteral(
    "This callsheet is in -Prntd to Inv- status, which generally means it's already been used in the "
    "invoice-printing (and corresponding JobRecord-creating, invoice-number-pulling, etc.) process.  When a "
    "callsheet's been used for such purpose, there should not thereafter (at least normally) be any reason to "
    "change its status to anything else.  If something went wrong when printing the invoice, the correct solution "
    "is to re-print from the JobRecord already created (press F7 for the JobsCurrent form).  The reason you should "
    "never print twice, FROM an originating Callsheet, is because you create a new JobRecord, and pull a new "
    "invoice number, each time -- thus essentially creating a new job when, presumably, the originating callsheet "
    "should refer only to one.  Do you wish, in spite of these facts, to persist in changing this callsheet's "
    "status?");
const QString LeaveJobSaleWarningTitle = QStringLiteral("-----WARNING-----");
const QString OriginInitialsPrompt =
    QStringLiteral("Enter new SourceInitials (i.e., at what desk did this item originate)?");
const QString OriginMomentPrompt = QStringLiteral("Enter new Date and Time?");
const QString OriginResetTitle = QStringLiteral("Reset Callsheet Origin Info");

QString OptionHint(int optionIndex)
{
    // Options 0 and 1, the two desk choices, share Alt-S. The bound of 6 in the return must follow
    // the length of this table, or an index could run past its end.
    static const char* const hints[] = {"Alt-S", "Alt-S", "Alt-C", "Alt-H", "Alt-L", "Alt-J", "Alt-D"};
    return optionIndex >= 0 && optionIndex <= 6 ? QString::fromLatin1(hints[optionIndex]) : QString();
}

bool NearOptionEdge(double x, double y, double width, double height)
{
    // Exactly 50 twips in is not near: at a width of 1000, x from 50 to 950 passes. A point
    // outside the option counts as near, since its coordinate is negative or beyond the far edge,
    // and an option under 100 twips wide or high is near everywhere.
    return x < EdgeTwips || x > width - EdgeTwips || y < EdgeTwips || y > height - EdgeTwips;
}

DeskTransfer DeskTransferFor(int stationCount)
{
    // A count of 0 or less is treated like a single station.
    if (stationCount <= 1)
        return DeskTransfer::NoOneElse;
    return stationCount == 2 ? DeskTransfer::OtherDesk : DeskTransfer::ChooseFromList;
}

int OtherDeskOfTwo(int stationNumber)
{
    // Expects station number 1 or 2; a number other than 1 gives desk 1.
    return stationNumber == 1 ? 2 : 1;
}

bool LearningStepSkipsJobSaleGuards(int learningStepLevel)
{
    return learningStepLevel == 1 || learningStepLevel == 2;
}

bool JobSaleWarningNeeded(int learningStepLevel, bool wasJobSale, bool jobSaleOnActivate)
{
    // Either flag is enough. With jobSaleOnActivate the question still comes when the sheet has
    // been moved to another status since its window was activated and wasJobSale is therefore
    // false.
    return !LearningStepSkipsJobSaleGuards(learningStepLevel) && (wasJobSale || jobSaleOnActivate);
}

bool DeleteNeedsQuestion(const QString& customerTelephone, const QString& customerName)
{
    // Both parts must hold: a sheet whose customer telephone is no telephone number needs no
    // question, and neither does one whose customer name begins with WipAlert in any mix of
    // capitals.
    return IsTelephoneNumber(customerTelephone)
        && !customerName.startsWith(QLatin1String("WipAlert"), Qt::CaseInsensitive);
}

bool IsOriginInitials(const QString& answer)
{
    // Just the length counts, so digits or blanks pass too; two is the width BuildCallsheetRecord
    // gives OriginDesk.
    return answer.size() == 2;
}

QString OfferedOriginMoment(const QDateTime& now)
{
    return FormatDate(now, QStringLiteral("h:nn am/pm m/d/yy"));
}

std::optional<QDateTime> ReadOriginMoment(const QString& answer, const ProgramClock& clock)
{
    // The condition tests whether a date was read, not its value, so a stored date of 0 is
    // accepted. An answer that ReadDateText takes as it stands is not rearranged.
    if (const std::optional<double> read = ReadDateText(answer, clock))
        return fromStoredDate(*read);
    // The moment is offered with its time first: "2:05 pm 4/15/26".
    const QStringList words = answer.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Two words are tried first so that am or pm moves along with its time: "2:05 pm 4/15/26"
    // becomes "4/15/26 2:05 pm". "14:05 4/15/26" has just two words, so the first round is skipped
    // and the second moves "14:05" alone.
    for (int timeWords : {2, 1}) {
        // At least one word must be left over as the date, and the first word must hold a colon to
        // count as a time.
        if (words.size() <= timeWords || !words.first().contains(QLatin1Char(':')))
            continue;
        const QString moved = (words.mid(timeWords) + words.mid(0, timeWords)).join(QLatin1Char(' '));
        if (const std::optional<double> read = ReadDateText(moved, clock))
            return fromStoredDate(*read);
    }
    return std::nullopt;
}

} // namespace wf
