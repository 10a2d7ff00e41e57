/*
 * Turns a typed sales-entry line into a checked item, asking the user wherever something looks
 * odd. A bare invoice number fills the item from a receivable, a three-item line ending in 5 makes
 * a discount, and a nine-item line is tested against the tax rates, the job files, the funds
 * journal and the lines already pending. The stages share one result: acceptance is set once the
 * line itself passes and taken back by a later stage that refuses. The functions after the class
 * search the schedule and funds files and pick a zip code from a city line.
 */
#include "journals/salesentrylines.h"

#include "core/asking.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/openforscope.h"
#include "core/passwordgate.h"
#include "core/station.h"
#include "core/text.h"
#include "files/fundsjournal.h"
#include "files/schdlist.h"
#include "files/stafftables.h"
#include "jobs/joblookups.h"
#include "journals/fundsjournal.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/sound.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <cmath>
#include <limits>

namespace wf {

namespace {

const QString SorryTitle = QStringLiteral("------SORRY------");
const QString WarningTitle = QStringLiteral("------WARNING------");
const QString ShortWarningTitle = QStringLiteral("-----WARNING-----");
const QString HeyTitle = QStringLiteral("------HEY------");

// The parts after each bar are the choices offered, and ask() takes just the first as a yes, so
// the choice that goes on has to stay in front.
const QString ContinueOrReconsider = QStringLiteral(
    "|&Continue with entry as is; or|&Reconsider, reverse or modify the present course.");
const QString ContinueRegardless = QStringLiteral(
    "|&Continue regardless, with the entry as is; or|&Reconsider, reverse or modify this course.");

const QString W3Text = QStringLiteral(
    "Ordinarily, PayCode 3 entries (designating final payment on a billed sale) should be made via the process of "
    "checking in the receipt itself, using the FundsForm.  If you want to use this procedure for reasons of "
    "correcting for past discrepancies in entry, or something similar, bear in mind that any receivable shown for "
    "this item (in the A/R file) should also be marked as being paid (a process Wrenfield would do for you if using "
    "the normal procedure), and you should be certain that you have, in fact, received the funds which this entry "
    "will, in effect, claim you have (a type of verification that's done for you when using the normal procedure).  "
    "At any rate, press 'OK' if you want to proceed as now entered, or 'Cancel' if you do not.");
const QString W4Text = QStringLiteral(
    "Ordinarily, PayCode 4 entries (designating the write-off of a bad debt) should be made from the item's record "
    "in the AccountsReceivable form.  If you want to use this procedure for reasons of correcting past "
    "discrepancies in entry, or something similar, bear in mind that there should presently be no A/R record "
    "pending for the item (if there was, you should use the procedure there).  If you wish to proceed having that "
    "understanding, press 'OK'.  Otherwise, select 'Cancel'.");

// An error of the parsing or the checks, reported as the checks report them.
struct EntryError {
    int number;
    QString description;
};

// Bad text and an amount out of range both leave by exception, so fullEntry() needs no test after
// each item. The range is tested on the double, before the conversion to ten-thousandths in 64
// bits: 12.5 becomes 125000 units, while 922337203685478 would not fit.
Currency toCurrency(const QString& item)
{
    const std::optional<double> value = ConvertToNumber(item);
    if (!value)
        throw EntryError{err::TypeMismatch, errorDescription(err::TypeMismatch)};
    // The currency range: +/- 922,337,203,685,477.5807.
    if (std::fabs(*value) >= 922337203685477.0)
        throw EntryError{err::Overflow, errorDescription(err::Overflow)};
    return Currency::fromDouble(*value);
}

// 2.5 gives 2 and 3.5 gives 4. The rounded value is compared with the 16-bit limits while still a
// double, as casting a value outside them would be undefined. Whether the code is one of 1 to 4 is
// left to lineChecks().
qint16 toPayCode(const QString& item)
{
    const std::optional<double> value = ConvertToNumber(item);
    if (!value)
        throw EntryError{err::TypeMismatch, errorDescription(err::TypeMismatch)};
    const double rounded = std::nearbyint(*value);  // halves to the even number
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        throw EntryError{err::Overflow, errorDescription(err::Overflow)};
    return qint16(rounded);
}

QString currencyText(Currency amount) { return FormatNumber(amount.toDouble(), QStringLiteral("Currency")); }

qint32 invoiceValue(const QString& invoice)
{
    const std::optional<double> value = ConvertToNumber(invoice);
    return value ? qint32(*value) : 0;
}

// Works on one line, for one run(). It holds references to the station, window and request, so
// these must outlive it; result_ is its own and collects the item as the checks go along, and
// run() returns it whichever check ended the work.
class LineCheck {
public:
    LineCheck(Station& station, SalesEntryWindowSide& window, const SalesEntryLineRequest& request)
        : station_(station), dialogs_(*station.env.dialogs), window_(window), request_(request)
    {
    }

    SalesEntryCheck run();

private:
    bool ask(const QString& text, const QString& caption = QString(), QObject* owner = nullptr)
    {
        return AskMultipleChoice(dialogs_, text, owner, 2, caption, false) == 1;
    }
    QString today() const { return FormatDate(station_.env.clock->today(), QStringLiteral("mmddyy")); }

    void abbreviatedPayCode3();
    void discount();
    void fullEntry();
    bool lineChecks();
    bool jobChecks();
    bool receiptsChecks();
    bool duplicateCheck();
    bool editedToPayCode1();
    bool payCode2();
    bool gatherReceivable();
    // The pay code the line had before the edit, or 0 when the position lies outside the pending
    // list. 0 matches no named case in editedToPayCode1() or payCode2(), so such a line passes
    // them without a message.
    qint16 previousPayCode() const
    {
        const int at = request_.editedPosition;
        return at >= 0 && at < request_.pending.size() ? request_.pending.at(at).payCode : 0;
    }

    Station& station_;
    DialogHost& dialogs_;
    SalesEntryWindowSide& window_;
    const SalesEntryLineRequest& request_;
    SalesEntryCheck result_;
};

// A bare invoice number is recognised first, then the comma count decides: "Smith,25.00,5" has two
// commas and ends in 5, so it is a discount, and eight commas make the nine items of a full line.
// Two commas with another ending fall to the last branch as too few items.
SalesEntryCheck LineCheck::run()
{
    const QString& line = request_.line;
    const int commas = CountCommas(line);
    if (IsInvoiceNumber(line)) {
        abbreviatedPayCode3();
    } else if (commas == 2 && line.endsWith(QLatin1Char('5'))) {
        discount();
    } else if (commas == 8) {
        fullEntry();
    } else {
        Sound::Beep();
        dialogs_.tell(commas < 8 ? NotEnoughItemsText : TooManyItemsText);
    }
    return result_;
}

// Makes a paid-in-full item from a receivable instead of from typed amounts. The user's consent
// and the manager's password come before the lookup, and the item is filled only after the user
// has confirmed that the record shown is the right one.
void LineCheck::abbreviatedPayCode3()
{
    if (request_.editingEntry) {
        Sound::Beep();
        dialogs_.tell(QStringLiteral("You can't make an abbreviated PayCode 3 entry from the edit position of a line "
                                     "already entered."),
                      Icon::None, SorryTitle);
        window_.redrawList();
        return;
    }
    if (dialogs_.message(
            QStringLiteral(
                "You're using an archaic procedure here, for entering Paycode 3 entries (which designate that final "
                "payment has been received on a billed sale).  The correct procedure with more modern versions of "
                "Wrenfield is to report on the actual fund received, via the FundsForm, in connection with which "
                "Wrenfield collects information to make these PayCode 3 entries for you.  If you want to proceed, "
                "for some odd reason, in using this archaic method regardless, press 'OK'.  Otherwise, hit 'Esc'."),
            Buttons::OkCancel) != Answer::Ok)
        return;
    if (!AskManagerPassword(station_, false))
        return;
    const qint32 invoice = invoiceValue(request_.line);
    const std::optional<ShownReceivableBoxes> shown = window_.lookUpReceivable(invoice);
    if (!shown || invoiceValue(shown->invoice) != invoice)
        return;
    const auto amount = [](const QString& box) { return Currency::fromDouble(ParseNumberWithCommas(box)); };
    if (dialogs_.message(QStringLiteral("Is this the entry you wish to report as having been paid?"), Buttons::YesNo,
                         Icon::None, QStringLiteral(" ")) == Answer::Yes) {
        SalesEntryItem& item = result_.item;
        item.date = today();
        item.technician = shown->tech.trimmed();
        item.customerName = GetSurname(shown->name.trimmed());
        item.invoice = shown->invoice.trimmed();
        item.merchandise = amount(shown->merchandise);
        item.parts = amount(shown->parts);
        item.serviceCall = amount(shown->serviceCall);
        item.labour = amount(shown->labour);
        item.total = amount(shown->total);
        item.payCode = 3;
        item.receivableRecord = qint32(ParseNumberWithCommas(shown->recordNumber));
        result_.accepted = true;
        // Paid to date equal to the total already counts as paid in full: 100.00 against 100.00
        // brings the question, 99.99 does not. Acceptance was set just above, so an answer other
        // than Yes has to take it back.
        if (amount(shown->paidToDate).units >= item.total.units) {
            Sound::Beep();
            if (dialogs_.message(
                    QStringLiteral("The A/R record shows this item was already paid in full.  If you proceed with "
                                   "the entry, you risk reporting it paid twice in the Sales Journal.  Are you sure "
                                   "you want to proceed on this item?"),
                    Buttons::YesNo, Icon::None, ShortWarningTitle) != Answer::Yes)
                result_.accepted = false;
        }
    }
    window_.hideReceivable();
    window_.focusEntryBox();
}

// The line has only a name, an amount and the code, so the technician comes from the station's
// initials and the invoice is set to "0". In "Smith,25.00,5" the commas stand at 5 and 11, and the
// five characters from position 6 give 25.00.
void LineCheck::discount()
{
    const QString& line = request_.line;
    const int first = line.indexOf(QLatin1Char(','));
    const int second = line.indexOf(QLatin1Char(','), first + 1);
    SalesEntryItem& item = result_.item;
    item.customerName = line.left(first);
    item.technician = station_.stations.StationInitials;
    item.date = today();
    item.invoice = QStringLiteral("0");
    const double amount = ParseNumberWithCommas(line.mid(first + 1, second - first - 1));
    if (std::fabs(amount) >= 922337203685477.0) {
        // An overflow, told as in a full line.
        Sound::Beep();
        dialogs_.tell(EntryProblemText);
        return;
    }
    if (!FitsSingleAmount(amount)) {
        Sound::Beep();
        dialogs_.tell(SingleAmountRefusal());
        return;
    }
    item.total = Currency::fromDouble(amount);
    item.payCode = 5;
    // Yes turns -25.00 into 25.00, No keeps the minus sign and still accepts the line, and Cancel
    // leaves before acceptance is set.
    if (item.total.units < 0) {
        const Answer answer = dialogs_.message(
            QStringLiteral(
                "Generally, a 'DiscountGranted' type of entry should be a positive value (i.e., by it's nature, a "
                "Code5 entry assumes REDUCTIONS in claimed receipts; if entered as a minus value, the effect, "
                "essentially, is to INCREASE claimed receipts).  Assuming a typical discount situation, Wrenfield "
                "would like to reverse to positive the number you've entered.  Does this fit with your intent?  If "
                "not, say no, and the value will remain negative (i.e., indicating a surprising reverse discount), "
                "as entered)"),
            Buttons::YesNoCancel);
        if (answer == Answer::Yes)
            item.total.units = -item.total.units;
        else if (answer != Answer::No)
            return;
    }
    result_.accepted = true;
}

// Parses all nine items before the first question, so a bad amount is reported before anything is
// asked. After the line's own checks, the job checks run for pay codes 1 and 2 and the receipts
// search for 1. payCode2() has to come after jobChecks(), which puts the job record and the
// corrected name into the item.
void LineCheck::fullEntry()
{
    try {
        const QStringList items = request_.line.split(QLatin1Char(','));
        SalesEntryItem& item = result_.item;
        item.technician = request_.line.left(2);
        item.customerName = items.at(1);
        item.invoice = items.at(2);
        item.merchandise = toCurrency(items.at(3));
        item.parts = toCurrency(items.at(4));
        item.serviceCall = toCurrency(items.at(5));
        item.labour = toCurrency(items.at(6));
        item.total = toCurrency(items.at(7));
        item.payCode = toPayCode(items.at(8));
        // The journal keeps its amounts in 4-byte numbers: one they cannot hold to the
        // cent is refused, never stored as another.
        for (const Currency amount : {item.merchandise, item.parts, item.serviceCall, item.labour, item.total}) {
            if (!FitsSingleAmount(amount.toDouble())) {
                Sound::Beep();
                dialogs_.tell(SingleAmountRefusal());
                return;
            }
        }
        item.date = today();
        if (!lineChecks())
            return;
        // From here on the item counts as accepted, and a later check that refuses must leave the
        // flag cleared when it returns false; the bare returns below rely on that.
        result_.accepted = true;
        const qint16 pay = item.payCode;
        if ((pay == 1 || pay == 2) && !jobChecks())
            return;
        if (pay == 1 && !receiptsChecks())
            return;
        if (!duplicateCheck())
            return;
        if (pay == 1 && request_.editingEntry && !editedToPayCode1())
            return;
        // The return value is not needed: payCode2() clears the acceptance itself where it
        // refuses, and nothing follows it.
        if (pay == 2)
            payCode2();
    } catch (const EntryError& error) {
        result_.accepted = false;
        if (error.number >= 2 && error.number <= 19) {
            Sound::Beep();
            dialogs_.tell(EntryProblemText);
        } else {
            dialogs_.tell(QStringLiteral("Wrenfield generated a '") + error.description +
                          QStringLiteral("' error while attempting to process your entry."));
        }
    } catch (const FileError& error) {
        // A file error can come out of the receipts search, when the line already counts as
        // accepted; without this reset the half-checked item would reach the caller as accepted.
        result_.accepted = false;
        dialogs_.tell(QStringLiteral("Wrenfield generated a '") + error.description() +
                      QStringLiteral("' error while attempting to process your entry."));
    }
}

// The checks on the line itself; false stops.
bool LineCheck::lineChecks()
{
    SalesEntryItem& item = result_.item;
    const bool remote = request_.remoteEntry;
    const NetSettings& net = station_.net;
    // A typed code 3 or 4 needs the user's consent and the manager's password, and the password is
    // asked for only after OK. An edited line skips both, and a remote entry is spared the
    // question for 3 but not for 4.
    if (item.payCode == 3 && !request_.editingEntry && !remote) {
        if (dialogs_.message(W3Text, Buttons::OkCancel, Icon::None, WarningTitle) != Answer::Ok ||
            !AskManagerPassword(station_, false))
            return false;
    }
    if (item.payCode == 4 && !request_.editingEntry) {
        if (dialogs_.message(W4Text, Buttons::OkCancel, Icon::None, WarningTitle) != Answer::Ok ||
            !AskManagerPassword(station_, false))
            return false;
    }
    // Worked in ten-thousandths, so the 0.05 tolerance is exact.
    const double goods = double(item.merchandise.units) + double(item.parts.units);
    const double labour = double(item.serviceCall.units) + double(item.labour.units);
    // With goods of 100.00 taxed at 0.08 and labour of 50.00 at a zero rate, this is 1,000,000 x
    // 1.08 + 500,000 = 1,580,000 units. The 500 units allowed below are 0.05, so a total of 158.05
    // passes and 158.06 does not.
    const qint64 calculated =
        qint64(std::llround(goods * (1.0 + net.PartsTaxRate) + labour * (1.0 + double(net.LaborTaxRate))));
    const qint64 total = item.total.units;
    bool taxExempt = false;
    // Runs where the configured tax rates must be met. With the figures above, a total under
    // 150.00 does not even cover the untaxed parts and is refused, as is one above 158.05. From
    // 150.00 to just under 157.95 only tax is lacking, so the user may declare the sale exempt by
    // saying Yes twice.
    if (!remote && !net.AllowDivergentSalesTax && std::llabs(calculated - total) > 500) {
        if (double(total) < goods + labour) {
            dialogs_.tell(MoreThanTotalText, Icon::Exclamation, UnbalancedTitle);
            return false;
        }
        if (total > calculated) {
            dialogs_.tell(LessThanTotalText, Icon::Exclamation, UnbalancedTitle);
            return false;
        }
        if (dialogs_.message(QStringLiteral("With normal tax added (based on rates specified from the Settings "
                                            "form), the constituent amounts add up to more than the indicated "
                                            "total.  Could it be that all or a portion of this sale is tax exempt?"),
                             Buttons::YesNoCancel, Icon::None, QStringLiteral("Warning: not enough apparent tax"),
                             1) != Answer::Yes)
            return false;
        if (dialogs_.message(QStringLiteral("If this is not a tax-exempt sale, then there's definitely an error in "
                                            "the numbers -- which should be corrected.  Confirm if you truly want "
                                            "to proceed on the the theory that some or all of this sale is tax "
                                            "exempt?"),
                             Buttons::YesNoCancel, Icon::None, QStringLiteral("Please be sure"), 1) != Answer::Yes)
            return false;
        taxExempt = true;
    }
    if (!taxExempt) {
        // Where other tax rates are allowed, the total may exceed the calculated sum but not fall
        // short of it. Magnitudes are compared, so a reversal works too: -110.00 against -108.00
        // calculated passes.
        if (!remote && net.AllowDivergentSalesTax && std::llabs(calculated) > std::llabs(total)) {
            dialogs_.tell(QStringLiteral("Sorry, you've indicated a total that's smaller than the summed "
                                         "constituent parts."));
            return false;
        }
        // The ceiling is measured from the sum with the configured tax already in it, and it holds
        // for remote entries too: with 100.00 calculated, 114.00 passes and 116.00 is refused.
        if (net.AllowDivergentSalesTax && double(std::llabs(total)) > std::fabs(double(calculated) * 1.15)) {
            dialogs_.tell(QStringLiteral("Sorry, the system is setup to assume you might have sales taxes "
                                         "totalling up to 15 percent -- no more.  The total that you've indicated "
                                         "would be more than that."));
            return false;
        }
        if (!remote && !IsTechInitials(station_.techs, item.technician) &&
            dialogs_.message(UnknownTechText, Buttons::OkCancel, Icon::None, ShortWarningTitle) != Answer::Ok)
            return false;
    }
    // Code 5 is refused in a full line, as a discount has its own three-item form. This test and
    // the next also cover the tax-exempt sale, which has skipped the block above.
    if (item.payCode < 1 || item.payCode > 4) {
        dialogs_.tell(InvalidPayCodeText);
        return false;
    }
    if (!IsInvoiceNumber(item.invoice)) {
        dialogs_.tell(InvalidInvoiceText);
        return false;
    }
    return true;
}

// Withdraws the acceptance and gives false.
#define WITHDRAW()                   \
    do {                             \
        result_.accepted = false;    \
        return false;                \
    } while (false)

// CheckJobForSalesEntry() may change the number and the name, so it gets local copies and the
// typed values stay in the item for comparison. Afterwards a job number of 0 means the job was not
// found, and a number without a positive Pointer in item.job means there is no current record,
// which is treated as an archived job.
bool LineCheck::jobChecks()
{
    SalesEntryItem& item = result_.item;
    item.archivedJob = false;
    qint32 jobNumber = invoiceValue(item.invoice);
    QString name = item.customerName;
    bool recorded = false, notCompleted = false, archived = false;
    CheckJobForSalesEntry(station_, jobNumber, name, recorded, notCompleted, archived, item.job);
    const bool current = item.job.Pointer > 0;
    // An archived job needs the manager's password besides the user's consent; archivedJob,
    // cleared above, is set only after both.
    if (jobNumber != 0 && !current) {
        const QString middle =
            item.payCode == 2
                ? QStringLiteral("  Plus, for how the code is setup, it's not going to automatically offer sensible "
                                 "information for the AccountsReceivable entry (you'll have to modify some erroneous "
                                 "text manually).  ")
                : QStringLiteral("  ");
        if (!ask(QStringLiteral("That invoice has already been moved into the JobArchive, meaning that any present "
                                "effort to make a sales entry on it must be highly extraordinary.") +
                     middle + QStringLiteral("Do you wish to:|&Proceed regardless; or|&Abort as presently entered."),
                 QStringLiteral("WARNING: SITUATION ABNORMAL!"), window_.owner()))
            WITHDRAW();
        if (!AskManagerPassword(station_, false))
            WITHDRAW();
        item.archivedJob = true;
    }
    // A job that is not found can still go on if the user insists. The name comparison further
    // down is then skipped, as there is no recorded name to compare with.
    if (jobNumber == 0 &&
        !ask(QStringLiteral("Sorry, that invoice number cannot be found in the JobsCurrent file, indicating you've "
                            "probably entered incorrectly.  Assuming you are reporting an an item that indeed is still "
                            "in the JobsCurrent file, it is important to provide the correct number.") +
             ContinueOrReconsider))
        WITHDRAW();
    if (recorded) {
        Sound::Beep();
        if (!ask(QStringLiteral("On this item, the JobRecord shows a SalesEntry was already made.  If you're making "
                                "an amending or supplemental sales entry, your intent to continue may be fine, but "
                                "please make sure you're not double-recording the same sale.") +
                 ContinueOrReconsider))
            WITHDRAW();
    }
    const qint16 level = station_.net.LearningStepLevel;
    if (notCompleted && (level == 0 || level > 3)) {
        Sound::Beep();
        if (!ask(QStringLiteral("On this item, the JobRecord does not presently reflect final completion.  "
                                "Normally, you should assure entries are made (via PostActionReports, Alt-F7) "
                                "describing work that resulted in the job's completion, before it's ultimately "
                                "recorded here as a completed sale.  Do you wish to?") +
                 ContinueRegardless))
            WITHDRAW();
        Sound::Beep();
        // The schedule file is walked only once the user has chosen to go on with an uncompleted
        // job, and the second question comes only when a waiting appointment turns up.
        if (IsAppmntOutstndng(station_, invoiceValue(item.invoice)) &&
            !ask(QStringLiteral("Please be certain.  There are even appointments, still outstanding on this job, not "
                                "yet reported on.  Please do not proceed with recording the completed sale unless "
                                "you're positive that's what's wanted, in spite of the job appearing incomplete.") +
                 ContinueRegardless))
            WITHDRAW();
    }
    // Only the first 10 characters decide, so names that differ after them pass as equal. The
    // first choice replaces the typed name by the job's whole name, not just the segment shown; a
    // refusal withdraws the line.
    if (jobNumber != 0 && name.left(10) != item.customerName.left(10)) {
        if (!ask(QStringLiteral("Sorry, under that invoice number (") + item.invoice +
                     QStringLiteral("), the JobsCurrent file shows you should be using a customer name of '") +
                     name.left(10) +
                     QStringLiteral("'.  You may|if you're certain it's correct invoice #, let Wrenfield &Fix the "
                                    "entered name segment; or|if the invoice number is possibly wrong, &Return to "
                                    "the entering string for correction by you"),
                 QString(), window_.owner()))
            WITHDRAW();
        item.customerName = name;
    }
    // Cleared first, so a line whose job has no current record carries no zip code. For a current
    // job the text is padded or cut to exactly five characters, and a zip code not found becomes
    // five spaces.
    item.zipCode.clear();
    if (current) {
        const JobRecord& job = item.job.Current;
        item.zipCode = GetJobZipCode(job.CustomerAddress, job.CustomerCity, job.LocationAddress, job.LocationCity)
                           .leftJustified(5, QLatin1Char(' '), true);
    }
    return true;
}

// Compares what the funds journal holds for the invoice with the total of the sale. Both odd
// outcomes clear the acceptance before asking and set it again only after the last question is
// passed, so a plain return false leaves the line refused.
bool LineCheck::receiptsChecks()
{
    SalesEntryItem& item = result_.item;
    // The search lets events run, so without this the user could type into the entry box while the
    // line is still being checked. Both ways out must enable it again; the handler does so and
    // passes the exception on to fullEntry().
    window_.setEntryEnabled(false);
    ReceiptsSearch search;
    try {
        search = SearchReceiptsForInvoice(station_, window_, invoiceValue(item.invoice), item.total);
    } catch (...) {
        window_.setEntryEnabled(true);
        window_.focusEntryBox();
        throw;
    }
    window_.setEntryEnabled(true);
    window_.focusEntryBox();
    const qint64 receipts = search.receipts.units;
    // Too little received needs consent, a second confirmation and the manager's password. After a
    // stopped search the sum covers only the part read, and the text says so.
    if (receipts < item.total.units) {
        result_.accepted = false;
        Sound::Beep();
        const QString prefix = search.stopped
                                   ? QStringLiteral("For the portion of the FundsJournal searched, ")
                                   : QStringLiteral("Having searched the entire FundsJournal, back to ") +
                                         search.lastDate + QStringLiteral(", ");
        if (!ask(prefix + QStringLiteral("we have found receipts for this item totalling only ") +
                 currencyText(search.receipts) + QStringLiteral(", against an indicated sale of ") +
                 currencyText(item.total) +
                 QStringLiteral(".  In such circumstances, this Paycode 1 entry is almost certainly inappropriate.  "
                                "Please consider if it should be re-entered as a Paycode 2 entry instead, or if "
                                "corrections need made in your FundsJournal.") +
                 ContinueOrReconsider))
            return false;
        if (dialogs_.message(QStringLiteral("Please be certain you understand exactly what's going on, in terms of "
                                            "the indicated deficiency, before you proceed with this entry -- for "
                                            "from the perspective of Wrenfield there is with little doubt some "
                                            "fault in your entries somewhere.  Be careful to get it right."),
                             Buttons::OkCancel) != Answer::Ok ||
            !AskManagerPassword(station_, false))
            return false;
        result_.accepted = true;
    } else if (receipts - item.total.units > 9900) {
        // A surplus passes up to 9900 units, or 0.99: against a total of 100.00, receipts of
        // 100.99 raise no question and 101.00 do. This branch asks twice but wants no password.
        result_.accepted = false;
        Sound::Beep();
        if (!ask(QStringLiteral("Checking in the FundsJournal, we've found receipts for this item totalling ") +
                 currencyText(search.receipts) + QStringLiteral(" -- more than the ") + currencyText(item.total) +
                 QStringLiteral(" you're indicating.  It suggests something may be wrong, either with your "
                                "FundsJournal entries or in the present entry.") +
                 ContinueOrReconsider))
            return false;
        if (dialogs_.message(QStringLiteral("You'll be allowed to proceed, but please remember that according to "
                                            "current entries surplus funds have been collected on this job.  You "
                                            "should take note of this and see that any needed corrections are "
                                            "made."),
                             Buttons::OkCancel) != Answer::Ok)
            return false;
        result_.accepted = true;
    }
    return true;
}

// Looks only at the pending lines, not at the saved sales journal. After the user's consent the
// loop ends, so several earlier entries on the invoice bring a single question.
bool LineCheck::duplicateCheck()
{
    const SalesEntryItem& item = result_.item;
    for (int at = 0; at < request_.pending.size(); ++at) {
        // The line being changed is not a duplicate of itself.
        if (request_.editingEntry && at == request_.editedPosition)
            continue;
        if (request_.pending.at(at).invoice != item.invoice)
            continue;
        Sound::Beep();
        if (!ask(QStringLiteral("You've already made an entry during this session on invoice # '") + item.invoice +
                 QStringLiteral("'.  If you're deliberately intending to make some kind of supplemental entry, your "
                                "intent to continue may be fine, but please make sure you're not double-recording "
                                "the same sale.") +
                 ContinueOrReconsider))
            WITHDRAW();
        break;
    }
    return true;
}

// A change from 2 only brings a warning, as the receivable already set up for it stays; a change
// from 3 is refused. Other former codes pass silently.
bool LineCheck::editedToPayCode1()
{
    const qint16 before = previousPayCode();
    if (before == 2) {
        dialogs_.tell(
            QStringLiteral(
                "While you can change an as yet unsaved Sales Entry from a PayCode 2 to PayCode 1, this will not in "
                "itself remove the entry that has already been setup for entry into the Accounts Receivable file.  "
                "The only way to avoid that entry, at this point, is to refrain from saving the items in the "
                "currently entered sequence.  You may either do that, or proceed with the save, then manually "
                "remove the item from the Accounts Receivable file.  (Remember, being sure that it's done is up to "
                "you.)"),
            Icon::None, WarningTitle);
    } else if (before == 3) {
        dialogs_.tell(
            QStringLiteral(
                "It's unlikely the change you just made was appropriate.  Formerly, this item was listed as a "
                "PayCode 3 entry, and now you're saying it's PayCode 1.  It's hard to imagine a scenario that would "
                "make such a change appropriate, and at any rate it you genuinely wanted a Code3 entry, it should "
                "be done by entering simply the invoice number, for this invokes the procedure whereby, in "
                "addition to the entry made in the Sales Journal, an entry is simultaneously made in the Accounts "
                "Receivable file indicating there that the item has been paid."),
            Icon::None, HeyTitle);
        window_.redrawList();
        WITHDRAW();
    }
    return true;
}

// A new line goes straight to the receivable. For an edited one the former code decides: from 1
// the user may decline the receivable and the sale line is still accepted, 2 makes no second
// receivable, 3 is refused, and others are accepted without one.
bool LineCheck::payCode2()
{
    if (request_.editingEntry) {
        switch (previousPayCode()) {
        case 1:
            if (dialogs_.message(QStringLiteral("Having changed your entry from PayCode 1 to PayCode 2, do you also "
                                                "wish now to make an entry in the Accounts Receivable file.  "
                                                "(Warning, if such an entry has already been made, this will "
                                                "duplicate it.)"),
                                 Buttons::YesNo) != Answer::Yes)
                return true;
            return gatherReceivable();
        case 2:
            dialogs_.tell(
                QStringLiteral(
                    "From here, you cannot change the entry you already made within the Accounts Receivable file.  "
                    "If you choose not to record your present set of entries, however, the entry will never be "
                    "recorded.  Or, you may in the alternative you if you wish, allow the item to be recorded as "
                    "already entered, then change it afterward from the Accounts Receivable form."),
                Icon::None, QStringLiteral(" - -----SORRY - -----\""));
            return true;
        case 3:
            dialogs_.tell(QStringLiteral(
                              "What in the heck do you think you're doing?  Before, you claimed the item was a "
                              "formerly billed job which has just now been paid, and now you're claiming the job has "
                              "just been completed, and billed.  Sorry, that doesn't make sense, and cannot be "
                              "allowed.  It would screw our systems all up."),
                          Icon::None, HeyTitle);
            window_.redrawList();
            WITHDRAW();
        default:
            return true;
        }
    }
    return gatherReceivable();
}

// Relies on the job record and corrected name that jobChecks() left in the item. Funds of at least
// the total leave nothing to bill and refuse the line; with less, say 50.00 of 200.00, the request
// carries 50.00 as paid.
bool LineCheck::gatherReceivable()
{
    const SalesEntryItem& item = result_.item;
    const InvoiceFunds funds = SumFundsForInvoice(station_, item.invoice, 1000);
    if (funds.total.units >= item.total.units) {
        dialogs_.tell(QStringLiteral("We find you've collected totals on this invoice of ") + currencyText(funds.total) +
                      QStringLiteral(", compared to a total sale (according to your present entry) of ") +
                      currencyText(item.total) +
                      QStringLiteral(".  Under such circumstances, there is no amount presently due, and therefore "
                                     "you cannot be allowed to make a Paycode 2 entry."));
        WITHDRAW();
    }
    ReceivableRequest request;
    request.tech = item.technician;
    request.cust = item.customerName;
    request.inv = invoiceValue(item.invoice);
    request.merch = item.merchandise;
    request.parts = item.parts;
    request.sCall = item.serviceCall;
    request.labor = item.labour;
    request.total = item.total;
    request.pay = 2;
    request.paid = funds.total;
    request.job = item.job;
    // The window completes the receivable; when it gives false the sale line is withdrawn too, so
    // the two are accepted or refused together.
    if (!window_.gatherReceivable(request))
        WITHDRAW();
    return true;
}

#undef WITHDRAW

} // namespace

SalesEntryCheck CheckEntryLine(Station& station, SalesEntryWindowSide& window, const SalesEntryLineRequest& request)
{
    LineCheck check(station, window, request);
    return check.run();
}

// Takes the second word after the comma: in "Springfield, MO 65801-1234" the comma is at 11, the
// text from 13 is "MO 65801-1234", and the first five characters of its second word give 65801.
// Without a usable comma the whole line is split: "Joplin 64801" gives 64801, but "New York 10001"
// yields "York", which is not numeric, and so an empty result.
QString GetJobZipCode(const QString& customerAddress, const QString& customerCity, const QString& locationAddress,
                      const QString& locationCity)
{
    // A bracket counts from the sixth character on. The location's city is used just when its
    // address has one and the customer's has none; otherwise the customer's city is.
    const bool locationBracket = locationAddress.indexOf(QLatin1Char('['), 5) >= 0;
    const bool customerBracket = customerAddress.indexOf(QLatin1Char('['), 5) >= 0;
    const QString line = (locationBracket && !customerBracket ? locationCity : customerCity).trimmed();
    const int comma = line.indexOf(QLatin1Char(','));
    // A comma at 1-based position p with p < length - 2: the text after it and the one
    // character that follows.
    QString rest = comma >= 0 && comma + 1 < line.size() - 2 ? line.mid(comma + 2) : line;
    const QStringList words = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() > 1)
        rest = words.at(1).left(5);
    return IsNumeric(rest) ? rest : QString();
}

// Stops at the first waiting line of the invoice, while a false answer takes the whole file.
// OpenForScope is given the closing call along with the opening one, so neither return has to
// close the file.
bool IsAppmntOutstndng(Station& station, qint32 invoice)
{
    Catalogue& files = station.catalogue;
    OpenForScope list(files, schdlist::SchdList, [&files] { files.OpenScheduleListFile(false); },
                      [&files] { files.CloseScheduleListFile(); });
    for (BlockScan scan(files, schdlist::SchdList); scan.next();) {
        // The invoice is the record's first field; only the lines of the invoice are decoded.
        if (qFromLittleEndian<qint32>(scan.record().data()) != invoice)
            continue;
        if (HasScheduleMark(SchdListEntry::fromRecord(scan.recordBytes()), schdmark::Waiting))
            return true;
    }
    return false;
}

// Adds up the invoice's receipts from the newest record back. The newest records are read whatever
// the sum, older ones only while it is below the total, so older receipts may be left out once the
// sale is covered. When the user ends the search, stopped tells the caller that the sum is
// partial.
ReceiptsSearch SearchReceiptsForInvoice(Station& station, SalesEntryWindowSide& window, qint32 invoice,
                                        Currency total)
{
    Catalogue& files = station.catalogue;
    FundsJournalOpen open(files);
    ReceiptsSearch search;
    const qint64 count = files.recordCount(fundsjournal::FndsJrnl);
    if (count == 0) {
        search.reachedFirst = true;
        return search;
    }
    // With 1000 records this is 750: records 1000 down to 750 are read in any case, and from 749
    // on the sum can end the search. With 251 or fewer it is 1, and as no record number is below 1
    // the whole file is read without progress texts or stops.
    const qint64 firstPassEnd = std::max<qint64>(count - 250, 1);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    bool progressShown = false;
    double lastDate = 0;
    bool anyRead = false;
    for (NewestFirstScan scan(files, fundsjournal::FndsJrnl); scan.next();) {
        const qint64 n = scan.recordNumber();
        const QByteArrayView r = scan.record();
        if (n < firstPassEnd) {
            if (search.receipts.units >= total.units)
                break;
            if (n % 500 == 0) {
                window.showSearchProgress(
                    QStringLiteral("Going back to ") + (anyRead ? FormatDate(lastDate, QStringLiteral("mm/dd/yy"))
                                                                : QString()) +
                    QStringLiteral(", we've found receipts on this item totalling only ") +
                    currencyText(search.receipts) +
                    QStringLiteral(".  Searching further into file presently . . . press Esc to terminate this "
                                   "search."));
                progressShown = true;
                // The label is painted and a stop request seen at every progress text too.
                sinceEvents.restart();
                if (!window.letEventsRun()) {
                    search.stopped = true;
                    break;
                }
            }
        }
        // Set for each record read, whatever its invoice, so at the end it tells how far back the
        // search went; receiptsChecks() quotes it.
        lastDate = qFromLittleEndian<double>(r.data());
        anyRead = true;
        if (FundsJournalEntry::invoiceOf(r) == invoice && FundsJournalEntry::kindOf(r) != FundsKind::Deleted) {
            // The amount is read in place from the 8 bytes that start 16 before the record's end,
            // already in currency units, so no rounding enters the sum.
            const qint64 amount = qFromLittleEndian<qint64>(r.data() + FundsJournalEntry::Length - 16);
            if (__builtin_add_overflow(search.receipts.units, amount, &search.receipts.units))
                throw FileError(err::Overflow, QStringLiteral("FndsJrnl"));
        }
        if (n == 1)
            search.reachedFirst = true;
        // The clock is looked at only at every 64th record, and events run when at least 50 ms
        // have passed since the last time, which keeps the cost per record low. Unlike at the
        // progress text, record n is already in the sum when a stop comes here.
        if (n < firstPassEnd && (n & 63) == 0 && sinceEvents.elapsed() >= 50) {
            sinceEvents.restart();
            if (!window.letEventsRun()) {
                search.stopped = !search.reachedFirst;
                break;
            }
        }
    }
    if (progressShown)
        window.showSearchProgress(QString());
    if (anyRead)
        search.lastDate = FormatDate(lastDate, QStringLiteral("mm/dd/yy"));
    return search;
}

} // namespace wf
