// The inventory window's corrections of the office count ("Correction Mode": by a
// selected item, or over the whole list) and the change of the technician assigned to
// a truck. What they write is inventorycorrections.h's and RecordQuantityCorrection's.

#include "inventory/ui/frminvntry.h"

#include "core/errors.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "files/stafftables.h"
#include "inventory/inventorycorrections.h"
#include "inventory/inventorydisplays.h"
#include "inventory/inventoryentries.h"
#include "inventory/inventorysort.h"
#include "inventory/restockneeds.h"
#include "inventory/stockuse.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cstdlib>

namespace wf {

namespace {

// Runs the count corrections as a chain of steps and the truck reassignment as a straight run of
// dialogs. For the corrections, correction_ names the answer being waited for: a handler puts a
// question and returns, correctionEntered checks the typed text, and correctionReply hands the
// reply to the waiting step, which asks again, records or ends. The selected-item routine compares
// with indicatedOffice_, while the list routine gathers counts in state_ and records them together
// at the end. endCorrection is the common way out of both.
const QString ItemIsSelected = QStringLiteral("ItemIsSelected");
// These words travel in the same string as a typed count, so each step compares with them before
// it reads the reply as a number.
const QString Cancelled = QStringLiteral("Cancelled");
const QString EmptyEntered = QStringLiteral("EmptyEntered");
const QString OfficeQuantityPrompt = QStringLiteral("Indicate the correct office quantity to make totals accurate:");
const QString ListCountPrompt = QStringLiteral("Indicate the actual quantity found, if different from indicated:");
const QString ListCountInstruction =
    QStringLiteral("Quantities will remain the same if nothing different is indicated");
const QString RecordInstruction = QStringLiteral("Press Esc when ready to record your entries");
const QString QuantityNeededMessage = QStringLiteral("Sorry, you must input a quantity");
const QString NothingOrQuantityMessage = QStringLiteral("Sorry, you must input either nothing, or else a quantity");
const QString AssignedCostQuestion = QStringLiteral("Indicate the per/item cost that SHOULD be assigned.");
const QString SortAfterAdditionQuestion = QStringLiteral(
    "This may be a good occasion for re-sorting your InventoryList.  Added items will not show until this is done.  "
    "Do you wish to perform the update now?");
const QString RecordListQuestion = QStringLiteral(
    "Do you wish to go ahead now and alter your InventoryList, making it reflect the quantities you're reported as "
    "diverging from previously indicated?");
const QString RecordListTitle = QStringLiteral("--------PLEASE BE CERTAIN!--------");
const QString EndWithoutRecordingQuestion =
    QStringLiteral("Do you wish to end this routine without recording your entries?");
const QString ReassignExplanation = QStringLiteral(
    "The purpose of this function is to allow you to change, in one stroke, the tech to whom ALL PARTS on a "
    "particular truck are assigned (i.e., this procedure is NOT for reassigning PARTICULAR PARTS).  It's needed, "
    "obviously, whenever you have turnover in personnel, losing a technician that formerly drove a particular truck "
    "and its inventory, and acquiring a new technician, driving that same truck and inventory.  The TechAssigned "
    "designation, for ALL parts on such truck, obviously needs changed in such circumstances.  Do you wish to "
    "proceed in pursuing this objective?");
const QString FormerTechQuestion =
    QStringLiteral("Enter the former tech's initials (i.e., the one 'from whom' all items are being transferred)");
const QString NewTechQuestion =
    QStringLiteral("Enter the new tech's initials (i.e., the one 'to whom' all items are being transferred)");

// The hourglass while a list is built or recorded.
struct CorrectionBusyPointer {
    // Qt stacks override cursors, so each set needs its restore. The destructor gives it even when
    // a FileError leaves the scope.
    CorrectionBusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CorrectionBusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// -- By selected item.

void frmInvntry::optAdjstSlctd_Click()
{
    state_.InventoryRecordCount = CheckInventorySorted(station_, state_.NothingNeeded, this);
    askItemToCorrect();
}

// The head of the selected-item loop: a cancelled, unchanged, refused or recorded item comes back
// here for the next one. The routine is left from the item question, or after an addition when the
// sort is accepted.
void frmInvntry::askItemToCorrect()
{
    clearDrawing();
    lblInstrct->hide();
    correction_ = CorrectionStep::ItemToCheck;
    SetQryTp(QStringLiteral("GetStockNmbr"));
    // Cleared once the question is up, so that the previous item's answer doesn't stand as the
    // answer to this one.
    state_.QryRspns.clear();
}

// Turns the corrected office quantity into units to add or remove, and asks for confirmation
// before anything is written. With 5 units indicated, a corrected count of 8 gives 3 units "In",
// and a count of 3 gives 2 units "Out".
void frmInvntry::officeQuantityAnswered(const QString& reply)
{
    if (reply == Cancelled) {
        askItemToCorrect();
        return;
    }
    // correctionEntered has already refused text that yields no count. The fallback of 0 would
    // otherwise mean removing every indicated unit, so a new caller must make the same check
    // first.
    const int difference = int(CorrectedCount(reply, indicatedOffice_).value_or(0)) - int(indicatedOffice_);
    if (difference == 0) {
        askItemToCorrect();
        return;
    }
    // The record is read again because the step that showed the item kept its copy in a local
    // variable.
    const StockListRecord item = ReadStockItem(station_, state_.ChosenStockRecord);
    const QString part = TrimBlanks(ControllingPartNumber(item));
    double cost = 0;
    if (difference > 0) {
        // A cost is needed just for added units. When none is found the item is dropped without a
        // write.
        const std::optional<double> found = CostOfAddedUnits(station_, part);
        if (!found) {
            askItemToCorrect();
            return;
        }
        // The units keep their cost, and the movement the addition's value, in 4-byte numbers.
        const auto valueFits = [&](double each) {
            // A unit cost can fit by itself and still be too large once multiplied by the number
            // of units, so both are tested. On refusal the lambda has already asked for the next
            // item, and its caller just returns.
            if (FitsSingleAmount(each) && FitsSingleAmount(each * difference))
                return true;
            tellSorry(SingleAmountRefusal());
            askItemToCorrect();
            return false;
        };
        cost = *found;
        if (!valueFits(cost))
            return;
        // Yes keeps the cost that was found, No asks for another one, and any other answer drops
        // the correction.
        const Answer answer =
            station_.env.dialogs->message(AddUnitsQuestion(difference, item.Description, cost), Buttons::YesNoCancel);
        if (answer == Answer::No) {
            // A cancelled input box and a blank entry are treated alike. The numeric test comes
            // before the parsing, and a cost of 0 is accepted.
            const QString typed = TrimBlanks(station_.env.dialogs->inputBox(AssignedCostQuestion).value_or(QString()));
            if (typed.isEmpty() || !IsNumeric(typed) || ParseNumberWithCommas(typed) < 0) {
                askItemToCorrect();
                return;
            }
            cost = ParseNumberWithCommas(typed);
            // The typed cost replaces the one tested above, so it has to pass the same test.
            if (!valueFits(cost))
                return;
        } else if (answer != Answer::Yes) {
            askItemToCorrect();
            return;
        }
    } else if (station_.env.dialogs->message(RemoveUnitsQuestion(-difference, item.Description),
                                             Buttons::YesNoCancel) != Answer::Yes) {
        askItemToCorrect();
        return;
    }
    txtEnter->hide();
    txtEnter->clear();
    lblEnter->hide();
    // The first write of the routine; the returns above leave the inventory as it was. The
    // quantity is passed without sign, the direction being in the word, and for a removal cost is
    // still 0.
    RecordQuantityCorrection(station_, item, part, cost, std::abs(difference),
                             difference > 0 ? QStringLiteral("In") : QStringLiteral("Out"));
    // The sort is offered after additions alone. Accepting it ends the corrections; declining goes
    // on to the next item.
    if (difference > 0 && askSortAfterAddition())
        endCorrection();
    else
        askItemToCorrect();
}

// True means that the sort was accepted and cmdSort_Click has been called.
bool frmInvntry::askSortAfterAddition()
{
    if (station_.env.dialogs->message(SortAfterAdditionQuestion, Buttons::YesNo) != Answer::Yes)
        return false;
    cmdSort_Click();
    return true;
}

// -- The whole list.

void frmInvntry::optAdjstLst_Click()
{
    state_.InventoryRecordCount = CheckInventorySorted(station_, state_.NothingNeeded, this);
    bool full = false;
    {
        // The inner scope takes the hourglass away before the message below waits for the user.
        CorrectionBusyPointer busy;
        full = BuildCorrectionList(station_, state_);
        ShowOfficeQuantities(station_, state_, *this);
    }
    if (full)
        station_.env.dialogs->tell(NeedsListFullMessage());
    lblEnter->setText(ListCountPrompt);
    showInstruction(ListCountInstruction);
    MarkLine(true);
    // The step must be set before the box is shown, since correctionEntered ignores text while
    // another step is waiting. countsEntered_ starts false so that leaving without a count asks
    // nothing.
    correction_ = CorrectionStep::ListCounts;
    countsEntered_ = false;
    askCorrectionCount();
}

// Opens the entry box for the line the cursor is on. The step stays ListCounts, so this is also
// how a declined ending returns to the counting.
void frmInvntry::askCorrectionCount()
{
    ShowTxtEntry();
    state_.QryRspns.clear();
}

// An empty reply leaves the line as it is and moves down, Cancelled goes to the ending questions,
// and a count is kept in the list in memory. No file is written here.
void frmInvntry::listCountAnswered(const QString& reply)
{
    if (reply == EmptyEntered) {
        MoveCursor(station_, state_, *this, QStringLiteral("Down"));
        askCorrectionCount();
        return;
    }
    if (reply == Cancelled) {
        endListCounts();
        return;
    }
    const int entry = CursorOntoList(state_, *this);
    // The cursor isn't on an entry of the list, so the count belongs to nothing and is asked for
    // again.
    if (entry < 1) {
        beep();
        askCorrectionCount();
        return;
    }
    // The cursor gives a position in sorted order, while the Needs lists are indexed by entry. If
    // position 3 holds the number 17, the count goes to entry 17, not to entry 3.
    const int k = EntryAt(state_.SortRecordNumbers, entry);
    // The new count goes into NeedsOrderQuantity, and NeedsOnHand keeps the indicated one.
    // Counting the same line twice therefore still compares with the original number.
    SetEntryAt(state_.NeedsOrderQuantity, k, CorrectedCount(reply, EntryAt(state_.NeedsOnHand, k)).value_or(0));
    ShowOfficeQuantities(station_, state_, *this);
    showInstruction(RecordInstruction);
    countsEntered_ = true;
    MoveCursor(station_, state_, *this, QStringLiteral("Down"));
    askCorrectionCount();
}

// With no count typed, it ends at once. Otherwise Yes records, No returns to the counting with the
// counts kept, and any other answer leads to a second question.
void frmInvntry::endListCounts()
{
    if (!countsEntered_) {
        endCorrection();
        return;
    }
    const Answer certain =
        station_.env.dialogs->message(RecordListQuestion, Buttons::YesNoCancel, Icon::None, RecordListTitle);
    if (certain == Answer::No) {
        askCorrectionCount();
        return;
    }
    if (certain != Answer::Yes) {
        // Here No alone returns to the counting; Yes and Cancel both end the routine with nothing
        // recorded.
        if (station_.env.dialogs->message(EndWithoutRecordingQuestion, Buttons::YesNoCancel) == Answer::No)
            askCorrectionCount();
        else
            endCorrection();
        return;
    }
    HideEntryControls();
    ListCorrections done;
    {
        CorrectionBusyPointer busy;
        done = RecordCorrectionList(station_, state_);
    }
    // The result isn't needed, because the routine ends whether or not the sort was accepted.
    if (done.added > 0)
        askSortAfterAddition();
    endCorrection();
}

// -- The replies.

void frmInvntry::correctionEntered(const QString& text)
{
    const QString typed = TrimBlanks(text);
    if (optAdjstSlctd->isChecked()) {
        if (correction_ != CorrectionStep::OfficeQuantity)
            return;
        if (!CorrectedCount(typed, indicatedOffice_)) {
            tellCountRefused(typed, QuantityNeededMessage);
            return;
        }
        correctionReply(typed);
        return;
    }
    if (correction_ != CorrectionStep::ListCounts)
        return;
    // In the list a blank means "as indicated", so it's turned into its own word before the count
    // check could refuse it.
    if (typed.isEmpty()) {
        correctionReply(EmptyEntered);
        return;
    }
    const int entry = CursorOntoList(state_, *this);
    const qint32 indicated = EntryAt(state_.NeedsOnHand, EntryAt(state_.SortRecordNumbers, entry));
    if (!CorrectedCount(typed, indicated)) {
        tellCountRefused(typed, NothingOrQuantityMessage);
        return;
    }
    correctionReply(typed);
}

void frmInvntry::tellCountRefused(const QString& typed, const QString& message)
{
    if (IsCountBelowZero(typed))
        tellSorry(QString::fromLatin1(CountBelowZeroMessage));
    else
        station_.env.dialogs->tell(message);
}

// Hands a reply to the step that waits for it. A FileError from a step is told and ends the
// routine, so no step is left waiting on a list or item that failed to load.
void frmInvntry::correctionReply(const QString& reply)
{
    state_.QryRspns = reply;
    // Chosen before the step runs, because the step itself may change correction_.
    const char* procedure = correction_ == CorrectionStep::ListCounts ? "frmInventory.optAdjstLst_Click"
                                                                      : "frmInventory.optAdjstSlctd_Click";
    try {
        switch (correction_) {
        case CorrectionStep::None:
            return;
        case CorrectionStep::ItemToCheck: {
            // Any reply but a selected item, such as Cancelled, ends the routine.
            if (reply != ItemIsSelected) {
                endCorrection();
                return;
            }
            const StockListRecord item = ReadStockItem(station_, state_.ChosenStockRecord);
            ShowItmQtyByLctn(station_, state_, *this, item);
            // ShowItmQtyByLctn leaves the office quantity in QryRspns, over the reply stored
            // above. It must be read here, before the clearing below; text that isn't a number
            // gives 0.
            indicatedOffice_ = state_.QryRspns.toLongLong();
            lblEnter->setText(OfficeQuantityPrompt);
            lblInstrct->hide();
            correction_ = CorrectionStep::OfficeQuantity;
            ShowTxtEntry();
            state_.QryRspns.clear();
            return;
        }
        case CorrectionStep::OfficeQuantity:
            officeQuantityAnswered(reply);
            return;
        case CorrectionStep::ListCounts:
            listCountAnswered(reply);
            return;
        }
    } catch (const FileError& e) {
        tellFailure(e, procedure);
        endCorrection();
    }
}

// The step is cleared before the reset, so a reply raised during the reset finds None and does
// nothing.
void frmInvntry::endCorrection()
{
    correction_ = CorrectionStep::None;
    ResetInvntry();
}

// -- The truck's technician.

void frmInvntry::optChangeTech_Click()
{
    DialogHost& dialogs = *station_.env.dialogs;
    if (dialogs.message(ReassignExplanation, Buttons::OkCancel) != Answer::Ok) {
        ResetInvntry();
        return;
    }
    const QString former = dialogs.inputBox(FormerTechQuestion).value_or(QString());
    if (former.isEmpty()) {
        ResetInvntry();
        return;
    }
    const QString typed = dialogs.inputBox(NewTechQuestion).value_or(QString());
    if (typed.isEmpty()) {
        ResetInvntry();
        return;
    }
    // Units go only to a technician of the roster (or the office), as the roster spells them.
    if (!IsTechInitials(station_.techs, typed)) {
        beep();
        dialogs.tell(QString::fromLatin1(NotATechMessage));
        ResetInvntry();
        return;
    }
    // The index is cast to size_t, so this lookup has to come after the roster check. From here on
    // the roster's spelling is used in place of the typed one.
    const QString initials = station_.techs.TechInitials[size_t(GetTechIndex(station_.techs, typed))];
    beep();
    if (dialogs.message(QStringLiteral("Ready to move ALL ITEMS, formerly designated as '") + former +
                            QStringLiteral("', to designation of '") + initials + QStringLiteral("'."),
                        Buttons::OkCancel, Icon::None, QStringLiteral("ARE YOU SURE?????")) != Answer::Ok) {
        ResetInvntry();
        return;
    }
    try {
        // The reassignment is done while its message is being built, so the result is told after
        // the write. A FileError skips the message, and the window is reset either way.
        dialogs.tell(ReassignedMessage(ReassignTruck(station_, former, initials)));
    } catch (const FileError& e) {
        tellFailure(e, "frmInventory.optChangeTech_Click");
    }
    ResetInvntry();
}

} // namespace wf
