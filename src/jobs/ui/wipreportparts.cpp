/*
 * Leads the report through the parts that are needed and records each one. The machine comes from
 * the linked unit's sheet or from four typed answers, and State.UisDataUsed remembers which, for
 * stepping back and for choosing the next machine. Each part is then described, marked definite or
 * tentative and recorded by RecordPartsNeeded, after which the steps loop for the same machine or
 * another. MayWriteEffect and EffectWritten guard the history writes when a question is answered
 * again.
 */
#include "jobs/ui/wipreportstepkit.h"

#include "shell/ui/textbox.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "jobs/ui/frmunitinfo.h"
#include "jobs/ui/frmwipreview.h"
#include "jobs/wipreportparts.h"
#include "platform/dialogs.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace wf {

bool frmWipReport::RecordPartsNeeded()
{
    DialogHost& dialogs = *station_.env.dialogs;
    // Quantity and history are settled before any state changes, so a false return leaves the
    // job's status and PartsOrdered as they were. Once the history is written the result is true,
    // even if writing the requests fails and the user is told so.
    const std::optional<int> quantity = WholeQuantity(txtQty->text());
    if (!quantity) {
        dialogs.tell(QuantityRefusedMessage());
        return false;
    }
    const PartsNeededText words =
        PartsNeededHistory(State.OrderKind, State.RqstWording, txtQty->text(), State.PrtDscrptn);
    if (!AppendHistory(words.history))
        return false;
    // Kept for the next part, whose history text is built from it; the ApplncTp step clears it for
    // a new machine.
    State.RqstWording = words.wording;
    SetJobStatus(TechReportedNotDone);
    // Makes a No at the money steps end the report without asking whether the job is done.
    State.PartsOrdered = true;
    frmWipReview& jobs = review();
    jobs.RecordChanges();
    try {
        WriteReportPartsRequests(station_, State, jobs.Loaded.Job, partsMachine(), *quantity);
    } catch (const FileError& error) {
        dialogs.tell(QStringLiteral("Encountered error # ") + QString::number(error.number()) + QStringLiteral(" (") +
                     error.description() +
                     QStringLiteral(") while in the RecordPartsNeeded procedure of frmWipReport.  Some of your work "
                                    "may not be properly saved."));
    }
    return true;
}

namespace stepkit {

namespace {

bool partsPassedOver(R& w)
{
    const int level = w.station().net.LearningStepLevel;
    // A wider range than the money question's 1 to 3: at level 5 the parts are passed over but the
    // money is still asked about.
    return level >= 1 && level <= 5;
}

bool partsJobHasUnit(R& w)
{
    return w.review().Loaded.UisNmbr != 0;
}

QString partsUnitContext(R& w)
{
    return QStringLiteral("Job ") + FormatInvoiceNumber(w.review().Loaded.InvNmbr);
}

frmUnitInfo* partsUnitSheet()
{
    auto* sheet = qobject_cast<frmUnitInfo*>(Form::findLoaded(QStringLiteral("frmUnitInfo")));
    // A sheet still found by name but already unloaded counts as none.
    return sheet && !sheet->isUnloaded() ? sheet : nullptr;
}

void closePartsUnitSheet()
{
    if (frmUnitInfo* sheet = partsUnitSheet()) {
        sheet->Hide();
        sheet->Unload();
    }
}

// The linked unit's sheet below the report, the report keeping the focus.
void showLinkedUnit(R& w)
{
    ShowUnitInfoForRequest(w.main(), w.station(), w, partsUnitContext(w), w.review().Loaded.UisNmbr);
    // Lets the sheet's pending show and focus events run first, so that they don't take the
    // activation back from the report.
    QApplication::processEvents();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w.parentWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    if (w.cmdYes->isVisible())
        w.cmdYes->setFocus();
}

// The machine taken from the linked unit's sheet, which then closes.
void takeLinkedUnit(R& w)
{
    w.State.UisDataUsed = true;
    // The fields are copied before the sheet is closed below. Type and make are lowered in case;
    // model and serial number stay as shown.
    if (frmUnitInfo* sheet = partsUnitSheet()) {
        w.ApplTp = sheet->cboType->currentText().toLower();
        w.ApplMk = sheet->cboMake->currentText().toLower();
        w.ApplMod = sheet->txtMdl->text();
        w.ApplSer = sheet->txtSrl->text();
    }
    closePartsUnitSheet();
    ask(w, "PartDscrptn");
}

// The sheet opens for the job with no unit; the report waits while it shows. A link
// made there gives the machine; without one the machine is asked.
void offerUnitLink(R& w)
{
    // The wait lets the user go on working, so the report may be closed or destroyed meanwhile;
    // after it only this guarded pointer is used.
    QPointer<R> report(&w);
    if (frmUnitInfo* sheet = ShowUnitInfoForRequest(w.main(), w.station(), w, partsUnitContext(w), 0))
        waitUntilHidden(sheet);
    // Also stops when the report has moved to another step during the wait, so that a late return
    // doesn't pull it back.
    if (!report || report->isUnloaded() || !IsStep(report->State.CurrentStep, "SecondChanceUis"))
        return;
    // A link is recognised by the unit number now on the loaded job, not by anything the sheet
    // returns.
    if (partsJobHasUnit(*report)) {
        report->State.UisDataUsed = true;
        ask(*report, "PartDscrptn");
    } else {
        ask(*report, "ApplncTp");
    }
}

void describeMachineByHand(R& w)
{
    w.State.UisDataUsed = false;
    ask(w, "ApplncTp");
}

void askNextMachine(R& w)
{
    // After a machine taken from the linked unit the next one must be a different one, so it is
    // typed in; after a typed one the unit is offered.
    if (w.State.UisDataUsed)
        ask(w, "ApplncTp");
    else
        ask(w, partsJobHasUnit(w) ? "ConfirmUIS" : "SecondChanceUis");
}

// One answer about the machine, kept as typed.
std::function<void(R&)> keepMachineAnswer(QString R::*field, const char* next)
{
    // The field pointer lets one handler serve all four machine answers. The next step's name is
    // captured as a bare pointer, so it must be a literal or live as long as the row.
    return [field, next](R& w) {
        w.*field = TrimBlanks(w.answer());
        ask(w, next);
    };
}

void takePartDescription(R& w)
{
    // Checked while the focus can still be sent back to the box; RecordPartsNeeded reads the same
    // box again after the next question.
    if (!WholeQuantity(w.txtQty->text())) {
        w.station().env.dialogs->tell(QuantityRefusedMessage());
        w.txtQty->setFocus();
        return;
    }
    w.State.PrtDscrptn = TrimBlanks(w.answer());
    ask(w, "DefOrMaybe");
}

// The part is recorded with the kind answered; a Backup over a written request may
// leave it as it was.
std::function<void(R&)> recordPartOfKind(const char* kind)
{
    return [kind](R& w) {
        // Set before recording, because RecordPartsNeeded takes the kind from State.
        w.State.OrderKind = QString::fromLatin1(kind);
        if (w.MayWriteEffect("DefOrMaybe")) {
            if (!w.RecordPartsNeeded())
                return;
            w.EffectWritten("DefOrMaybe");
        }
        ask(w, "MoreForThisMachine");
    };
}

void closeMachineParts(R& w)
{
    if (w.MayWriteEffect("MoreForThisMachine")) {
        // Closes the machine's run of parts in the history: with "range" as the type it adds " for
        // range".
        if (!w.AppendHistory(QStringLiteral(" for ") + w.ApplTp))
            return;
        w.EffectWritten("MoreForThisMachine");
    }
    ask(w, "MorePartsOther");
}

} // namespace

// The parts steps: what must be ordered or inquired on, for which machine.
std::vector<ReportStepRow> PartsReportSteps()
{
    return {
        {"OrderParts", fixed("Do we need to order or inquire on any parts?"), querykind::YesOrNo, true, false,
         [](R& w) {
             // False has the question asked; true means another step has already been chosen.
             if (!partsPassedOver(w))
                 return false;
             ask(w, "AnyMoney");
             return true;
         },
         [](R& w) { ask(w, partsJobHasUnit(w) ? "ConfirmUIS" : "SecondChanceUis"); },
         [](R& w) {
             // Withdraws an earlier Yes, so the money steps will ask whether the job is done.
             w.State.PartsOrdered = false;
             ask(w, "StockUsed");
         },
         askStep("MoreWrkItms")},
        {"ConfirmUIS", fixed("Is it needed for the UIS-described appliance displayed below?"), querykind::YesOrNo, true,
         false, {}, takeLinkedUnit, describeMachineByHand, askStep("OrderParts"), {}, showLinkedUnit},
        {"SecondChanceUis",
         fixed("            -------SECOND CHANCE-------\nSince you're ordering a part, it will save work in the future "
               "it you'll indicate item data (i.e., model, serial #, etc.), but once, in a linked UIS sheet.  Will you "
               "consent to doing this now?"),
         querykind::YesOrNo, true, false, {}, offerUnitLink, describeMachineByHand, askStep("OrderParts")},
        {"ApplncTp", fixed("What kind of item needs this part (i.e., is it a Range, Heat Pump, Toilet, etc.)?"),
         querykind::TextInput, true, false, {}, keepMachineAnswer(&R::ApplTp, "ApplncMk"), {}, askStep("OrderParts"),
         [](R& w) {
             // Typing a machine in makes the unit's sheet pointless, and its first part must not
             // continue the previous machine's wording.
             closePartsUnitSheet();
             w.State.RqstWording.clear();
         }},
        {"ApplncMk", fixed("What is the make?"), querykind::TextInput, true, false, {},
         keepMachineAnswer(&R::ApplMk, "ApplncMod"), {}, askStep("ApplncTp")},
        {"ApplncMod", fixed("What is the model number?"), querykind::TextInput, true, false, {},
         keepMachineAnswer(&R::ApplMod, "ApplncSer"), {}, askStep("ApplncMk")},
        {"ApplncSer",
         fixed("And finally, the serial number (or BM number, or P Code, or whatever other number will be most "
               "helpful)?"),
         querykind::TextInput, true, false, {}, keepMachineAnswer(&R::ApplSer, "PartDscrptn"), {}, askStep("ApplncMod")},
        {"PartDscrptn",
         fixed("Describe the part (if the description is long, use a brief term first, followed by a longer "
               "explanation in parenthesis)"),
         querykind::TextInput, true, true, {}, takePartDescription, {},
         [](R& w) { ask(w, w.State.UisDataUsed ? "OrderParts" : "ApplncSer"); }},
        {"DefOrMaybe", fixed("Is this order definite (if it's conditioned on price and availability, say no)?"),
         querykind::YesOrNo, true, false, {}, recordPartOfKind(PartsRequestStatus::Definite),
         recordPartOfKind(PartsRequestStatus::Tentative), askStep("MorePartsOther")},
        {"MoreForThisMachine", fixed("Any more parts needed (inquiry or order) for this machine?"), querykind::YesOrNo,
         false, false, {}, askStep("PartDscrptn"), closeMachineParts, {}},
        {"MorePartsOther", fixed("How 'bout for any other machine?"), querykind::YesOrNo, true, false,
         [](R& w) {
             // The question is put only when CondensedReports is on; otherwise the report goes
             // straight to StockUsed.
             if (w.CondensedReports)
                 return false;
             ask(w, "StockUsed");
             return true;
         },
         askNextMachine, askStep("StockUsed"), askStep("MoreForThisMachine")},
    };
}

} // namespace stepkit

} // namespace wf
