/*
 * Supplies the money questions of the report, the "Is the job done?" question and the actions
 * behind them. The step handlers fill State.Money with name, check number and amount, and the
 * amount step then has the item written to the job's history and the funds journal. MoreMoney
 * loops back for another item or leads on to the end of the job. At MoreMoney and JobDone one
 * extra button is offered, which applies part of the last receipt to another invoice or creates a
 * call sheet for further needs.
 */
#include "jobs/ui/wipreportstepkit.h"

#include "startup/hvcabbreviations.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "jobs/jobhistory.h"
#include "files/jobrecord.h"
#include "jobs/jobsearch.h"
#include "jobs/uislink.h"
#include "jobs/ui/frmwipreview.h"
#include "jobs/unitdb.h"
#include "jobs/wipreportmoney.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/keystate.h"
#include "files/stafftables.h"

#include <QCoreApplication>
#include <QPushButton>

namespace wf {

namespace stepkit {

namespace {

// Both captions go on the same button. The click handler decides by the current step and not by
// the text, so each caption must stay with its own step.
const QString ApplyCaption = QStringLiteral("Apply portion of this receipt to other invoice?");
const QString NewSheetCaption = QStringLiteral("Create new callsheet/invoice for additional needs?");

// No at AnyMoney and at MoreMoney: a report that requested parts ends without asking
// whether the job is done.
void noMoreMoney(R& w)
{
    if (w.State.PartsOrdered)
        ticketOrEnd(w);
    else
        ask(w, "JobDone");
}

std::function<void(R&)> showOtherNeeds(const QString& caption)
{
    // The caption is captured by value because the handler is kept in a step row and runs long
    // after this call.
    return [caption](R& w) {
        w.cmdOtherNeeds->setText(caption);
        w.cmdOtherNeeds->show();
    };
}

void recordAmount(R& w)
{
    // An amount that can't be read as positive leaves the report at this question.
    const std::optional<Currency> amount = ReadPositiveAmount(w.answer());
    if (!amount) {
        w.station().env.dialogs->tell(QStringLiteral("The amount must be above zero."));
        return;
    }
    w.State.Money.Amount = *amount;
    // When MayWriteEffect says no, nothing is recorded but the report still moves on.
    // EffectWritten is reached only after a successful recording, so a failed one can be answered
    // again.
    if (w.MayWriteEffect("HowMuch")) {
        if (!w.RecordMoneyCollected())
            return;
        w.EffectWritten("HowMuch");
    }
    ask(w, "MoreMoney");
}

} // namespace

// The money steps and the end of the job: each item of money collected on the visit
// (its form, the check's name and number, the amount), then "Is the job done?".
std::vector<ReportStepRow> MoneyReportSteps()
{
    // The handlers in a row run in this order: one that may pass the step over, by asking another
    // and returning true; the one for Yes or a typed answer; the one for No; and the one leading
    // back to an earlier question.
    return {
        {"AnyMoney", fixed("Was there any money (not otherwise reported) collected on this trip?"), querykind::YesOrNo,
         true, false,
         [](R& w) {
             const int level = w.station().net.LearningStepLevel;
             // Levels 1 to 3 skip the money questions: level 3 goes straight to JobDone, while 0
             // and 4 are asked.
             if (level < 1 || level > 3)
                 return false;
             ask(w, "JobDone");
             return true;
         },
         askStep("WhtKndMoney"), noMoreMoney, askStep("StockUsed")},
        {"WhtKndMoney",
         fixed("What form is the money in?  (Note that if some money is in one form and some in another, or if "
               "there are multiple checks, you should enter each item separately.)"),
         querykind::MoneyOptions, true, false, {}, {}, {}, askStep("AnyMoney")},
        {"ChckNmSame",
         fixed("Is the surname on the check (or business name) the same as on the invoice (at least roughly)?"),
         querykind::YesOrNo, true, false, {},
         [](R& w) {
             // The name comes from the job here and from the user in GetChckNm; both are cut to 14
             // characters, so State.Money.Name has one limit.
             w.State.Money.Name = w.MoneyPayerName();
             ask(w, "GetChckNmbr");
         },
         askStep("GetChckNm"), askStep("GetChckNmbr")},
        {"GetChckNm", fixed("What is the name on the check (last name only or business name)?"), querykind::TextInput,
         true, false, {},
         [](R& w) {
             w.State.Money.Name = w.answer().left(14);
             ask(w, "GetChckNmbr");
         },
         {}, askStep("ChckNmSame")},
        {"GetChckNmbr", fixed("What is the serial number on the check?"), querykind::TextInput, true, false, {},
         [](R& w) {
             // Trimmed before the cut, so leading blanks don't use up the eight places: "
             // 1234567890" is kept as "12345678".
             w.State.Money.ChckNmbr = TrimBlanks(w.answer()).left(8);
             ask(w, "HowMuch");
         },
         {}, askStep("WhtKndMoney")},
        {"HowMuch", fixed("What amount is in this form?"), querykind::TextInput, true, false, {}, recordAmount, {},
         askStep("WhtKndMoney")},
        {"MoreMoney", fixed("Were there any additional items of money collected?"), querykind::YesOrNo, true, false,
         {}, askStep("WhtKndMoney"), noMoreMoney, askStep("HowMuch"), {}, showOtherNeeds(ApplyCaption)},
        {"JobDone", fixed("Is the job done?"), querykind::YesOrNo, true, false, {},
         [](R& w) {
             // A completion that isn't recorded leaves the report at this question.
             if (w.RecordJobCompleted())
                 ticketOrEnd(w);
         },
         [](R& w) {
             frmWipReview& review = w.review();
             // Only a job with chkDsptchd ticked gets the not-done status and a save; otherwise
             // the report goes on with the status untouched.
             if (review.chkDsptchd->isChecked()) {
                 w.SetJobStatus(TechReportedNotDone);
                 if (review.RecordChanges() == LoadedJob::SaveResult::Refused)
                     return;
             }
             ticketOrEnd(w);
         },
         askStep("MoreMoney"), {}, showOtherNeeds(NewSheetCaption)},
    };
}

} // namespace stepkit

// ---- The money collected -----------------------------------------------------------

QString frmWipReport::MoneyPayerName()
{
    const JobRecord& job = review().Loaded.Job;
    return MakeShortJobName(station_.HvcAbbreviations, job.CustomerName, job.CustomerAddress, job.LocationName,
                            job.LocationAddress)
        .left(14);
}

bool frmWipReport::RecordMoneyCollected()
{
    // The history entry comes first and alone decides the result: if it fails, the journal isn't
    // touched and the caller may try again. After it, trouble with the journal is only told to the
    // user and the method still returns true, since a repeat would put the same item in the
    // history twice.
    if (!AppendHistory(MoneyCollectedFragment(State.Money)))
        return false;
    DialogHost& dialogs = *station_.env.dialogs;
    QCoreApplication::processEvents();
    const FundsJournalEntry entry =
        MoneyReceiptEntry(State.Money, State.RprtInvNmbr, toStoredDate(station_.env.clock->now()));
    try {
        if (!RecordMoneyReceipt(station_, entry).confirmed)
            dialogs.tell(ReceiptNotConfirmedText(), Icon::Exclamation, ReceiptNotConfirmedTitle);
    } catch (const FileError& error) {
        dialogs.tell(QStringLiteral("The money item could not be written to the FundsJournal (") +
                         error.description() + QStringLiteral(").  Please see that it is entered there."),
                     Icon::Exclamation);
    }
    // MoneyApplied belongs to the latest receipt only. With 60.00 of an earlier receipt applied, a
    // new one starts again at zero and its whole amount can be applied.
    State.MoneyApplied = {};
    return true;
}

// ---- Other needs ---------------------------------------------------------------------

void frmWipReport::cmdOtherNeeds_Click()
{
    // At any other step the click does nothing.
    if (IsStep(State.CurrentStep, "MoreMoney"))
        ApplyReceiptToOtherInvoice();
    else if (IsStep(State.CurrentStep, "JobDone"))
        CreateCallsheetForOtherNeeds();
}

void frmWipReport::ApplyReceiptToOtherInvoice()
{
    // Every question and check comes before the first write. The journal transfer is then written
    // ahead of the running total and the two histories, so a failed transfer leaves none of them
    // changed.
    DialogHost& dialogs = *station_.env.dialogs;
    QString other;
    for (;;) {
        // Asks again until the text is an invoice number; cancelling or leaving it empty ends the
        // procedure.
        const std::optional<QString> typed = dialogs.inputBox(OtherInvoiceQuestion());
        if (!typed || typed->isEmpty())
            return;
        if (IsInvoiceNumber(*typed)) {
            other = *typed;
            break;
        }
    }
    // The result is dereferenced unchecked, so IsInvoiceNumber must accept only text that
    // ConvertToNumber can read and that fits 32 bits.
    const qint32 otherNumber = qint32(*ConvertToNumber(other));
    try {
        // The user is asked only when neither file has the job, and may then still go on with the
        // unknown number. A file that can't be read stops the procedure.
        if (!JobExistsInEitherFile(station_, otherNumber) &&
            dialogs.message(UnknownInvoiceQuestion(other), Buttons::YesNo) != Answer::Yes)
            return;
    } catch (const FileError& error) {
        dialogs.tell(error.description() + QStringLiteral(" (") + station_.paths.WipFilePath + QStringLiteral(")"));
        return;
    }
    Currency amount;
    for (;;) {
        const std::optional<QString> typed = dialogs.inputBox(ApplyAmountQuestion(State.Money.Amount, other));
        if (!typed || typed->isEmpty())
            return;
        if (const std::optional<Currency> read = ReadPositiveAmount(*typed)) {
            amount = *read;
            break;
        }
    }
    // What earlier applications took is counted. Of a 100.00 receipt with 60.00 applied, 40.00
    // remains: 50.00 is refused, while exactly 40.00 passes and leaves zero.
    const Currency remaining = RemainingOfReceipt(State.Money, State.MoneyApplied);
    if (amount.units > remaining.units) {
        Sound::Beep();
        dialogs.tell(CannotApplyText(amount, remaining));
        return;
    }
    // Can't be negative, because larger amounts have returned above.
    const Currency leaving{remaining.units - amount.units};
    if (dialogs.message(ConfirmApplicationQuestion(State.Money.Amount, amount, other, leaving, State.RprtInvNmbr),
                        Buttons::YesNoCancel) != Answer::Yes)
        return;
    const MoneyApplicationTransfer transfer = MakeMoneyApplicationTransfer(
        toStoredDate(station_.env.clock->now()), State.RprtInvNmbr, otherNumber, State.Money.Name, amount);
    try {
        AppendMoneyApplicationTransfer(station_, transfer);
    } catch (const FileError& error) {
        dialogs.tell(QStringLiteral("The money could not be applied: the FundsJournal could not be written (") +
                         error.description() + QStringLiteral(").  Nothing has been recorded."),
                     Icon::Exclamation);
        return;
    }
    // Added and not assigned, since one receipt may be spread over several invoices and the next
    // click must see the sum.
    State.MoneyApplied.units += amount.units;
    AppendHistory(AppliedHistoryFragment(amount, other));
    AddJobHistoryEntry(station_, otherNumber, ReceivedHistoryText(amount, State.RprtInvNmbr), -1, false, QString(),
                       &review().Loaded);
}

void frmWipReport::CreateCallsheetForOtherNeeds()
{
    // Collects the answers in need and writes nothing to the call sheet file until the last
    // confirmation, so leaving at an earlier question creates no sheet.
    DialogHost& dialogs = *station_.env.dialogs;
    const StationList& desks = station_.stations;
    if (main_.MhState1)
        main_.MhState1->setValue(true);
    dialogs.tell(NewCallsheetNotice());

    AdditionalNeed need;
    for (;;) {
        const std::optional<QString> typed = dialogs.inputBox(DeskQuestion(desks));
        if (!typed || typed->isEmpty())
            return;
        if (IsStationInitials(desks, *typed)) {
            // The initials have just been checked against the same list, so the lookup has a desk
            // to find.
            need.desk = qint16(DeskOfInitials(desks, *typed));
            break;
        }
    }
    switch (dialogs.message(FullDataQuestion(), Buttons::YesNoCancel)) {
    case Answer::Yes: need.full = true; break;
    case Answer::No: need.full = false; break;
    default: return;
    }

    // Stays false when the job has no linked unit, when the unit isn't in the database and when
    // the user says No; in each case the type and make are typed in below.
    bool unitTaken = false;
    if (const qint32 unit = review().Loaded.UisNmbr; unit != 0) {
        UnitInfoEntry entry;
        if (UnitInfoDatabase(station_).GetUnitInfoEntry(unit, entry)) {
            switch (dialogs.message(SameUnitQuestion(entry.make, entry.type), Buttons::YesNoCancel)) {
            case Answer::Yes:
                need.itemType = entry.type;
                // For the same unit, the make holds a link built from the unit's number instead of
                // a maker's name.
                need.make = MakeUisLink(unit);
                unitTaken = true;
                break;
            case Answer::No: break;
            default: return;
            }
        }
    }
    if (!unitTaken) {
        // Cancelling this box or the next doesn't end the procedure, unlike the questions around
        // them: the field is left empty.
        need.itemType = dialogs.inputBox(QStringLiteral("Enter the type of machine this request is in reference to."))
                            .value_or(QString());
        need.make = dialogs.inputBox(QStringLiteral("Enter the make.")).value_or(QString());
    }

    // Escape in the description ends the procedure: its cancel text never becomes the need.
    DialogRequest describe;
    describe.kind = DialogKind::TextInput;
    describe.text = NeedDescriptionPrompt();
    describe.maxLength = NeedDescriptionLength;
    const DialogReply described = dialogs.ask(describe);
    if (!described.accepted)
        return;
    need.need = described.text;

    // The parties come from the reported job as stored, not from whatever the window holds.
    FoundJob found;
    try {
        JobsCurrentReadOpen open(station_.catalogue);
        // Both the count and the search need the file open, so they stay inside this scope; found
        // is declared outside it to outlast the closing.
        found = FindJobRecord(station_, State.RprtInvNmbr, JobRecordCount(station_.catalogue));
    } catch (const FileError& error) {
        dialogs.tell(error.description() + QStringLiteral(" (") + station_.paths.WipFilePath + QStringLiteral(")"));
        return;
    }
    if (found.Pointer <= 0) {
        dialogs.tell(QStringLiteral("Job # ") + QString::number(State.RprtInvNmbr) +
                     QStringLiteral(" is no longer in the JobsCurrent file.  No Callsheet has been created."));
        return;
    }
    const JobRecord& job = found.Current;
    // Holds when the location address isn't a split-party one; otherwise Yes takes both parties
    // and No the location only.
    need.parties = NeedParties::CustomerOnly;
    if (IsSplitPartyAddress(job.LocationAddress)) {
        switch (dialogs.message(SplitPartyQuestion(), Buttons::YesNoCancel)) {
        case Answer::Yes: need.parties = NeedParties::Both; break;
        case Answer::No: need.parties = NeedParties::LocationOnly; break;
        default: return;
        }
    }
    if (dialogs.message(ConfirmCallsheetQuestion(), Buttons::YesNoCancel) != Answer::Yes)
        return;

    need.actualTech = State.ActualTech;
    need.originDesk = desks.StationInitials;
    need.originTime = toStoredDate(station_.env.clock->now());
    // Stays 0 when the append throws, so the test below covers that failure too.
    int written = 0;
    try {
        written = AppendAdditionalNeedCallsheet(station_, AdditionalNeedCallsheet(job, need));
    } catch (const FileError& error) {
        dialogs.tell(QStringLiteral("The new Callsheet could not be written (") + error.description() +
                     QStringLiteral(", ") + station_.paths.CllShtFlPath + QStringLiteral(")."));
    }
    // The history tells of the new sheet only when it is there.
    if (written > 0)
        AppendHistory(NewCallsheetFragment);
}

} // namespace wf
