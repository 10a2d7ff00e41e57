// The inventory window's question driver: the question states with their prompts and
// entry controls, and the answers typed into the entry box.
#include "inventory/ui/frminvntry.h"

#include "core/errors.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "files/stafftables.h"
#include "inventory/inventorydisplays.h"
#include "inventory/inventoryentries.h"
#include "inventory/inventorypicks.h"
#include "inventory/restockneeds.h"
#include "inventory/stockuse.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/ui/keys.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <limits>

namespace wf {

namespace {

// Shown once at least one item has been entered. In the item questions an empty Enter leads to the
// closing question, which this line tells the user.
const QString ConcludeInstruction = QStringLiteral("Enter nothing in box when ready to conclude this session");
const QString QuantityReceivedMessage = QStringLiteral("You must enter the quantity received.");
const QString UnitCostMessage = QStringLiteral("You must enter a cost per unit of zero or more.");
const QString ManyItemsQuestion =
    QStringLiteral("That's a whole lot of items, pilgrim.  Are you sure this is the quantity you want?");

} // namespace

// -- The question driver.

void frmInvntry::ShowTxtEntry()
{
    // Each of the three entry layouts hides the controls of the other two, so the questions can
    // follow one another in any order.
    lblFndItm->hide();
    cboFndItm->hide();
    cboFndItmList->hide();
    cmdYes->hide();
    cmdNo->hide();
    lblEnter->show();
    txtEnter->clear();
    txtEnter->show();
    txtEnter->setFocus();
}

// Empties the find box and its list for a new question and has the rows filled by
// cboFndItm_GotFocus. That method chooses the rows by state_.QryTp, so the question must be set
// before this is called.
void frmInvntry::ShowFndItm()
{
    lblEnter->hide();
    txtEnter->hide();
    cmdYes->hide();
    cmdNo->hide();
    lblFndItm->show();
    // Clearing the box raises a text change. While filling_ is set cboFndItm_Change ignores it, so
    // the emptied text is not matched against the rows of the previous question.
    filling_ = true;
    cboFndItm->clear();
    filling_ = false;
    cboFndItmList->clear();
    rows_.clear();
    rowEntries_.clear();
    cboFndItm->show();
    cboFndItmList->show();
    // A box that already has the focus gets no new focus event, so its rows are filled directly.
    if (cboFndItm->hasFocus())
        cboFndItm_GotFocus();
    else
        cboFndItm->setFocus();
    // Offscreen or while the window is not active the focus event may not come.
    if (!cboFndItm->hasFocus())
        cboFndItm_GotFocus();
}

void frmInvntry::ShowYesNo()
{
    lblFndItm->hide();
    cboFndItm->hide();
    cboFndItmList->hide();
    txtEnter->hide();
    lblEnter->show();
    cmdYes->show();
    cmdNo->show();
    // Yes has the focus, so the keyboard can answer at once.
    cmdYes->setFocus();
}

void frmInvntry::HideEntryControls()
{
    // The list type is spelled out because the controls are of different classes, from which no
    // common type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{lblFndItm, cboFndItm, cboFndItmList, lblEnter, txtEnter, cmdYes,
                                                       cmdNo, lblInstrct, Line1, Line2})
        w->hide();
}

QString frmInvntry::techFirstName(const QString& initials) const
{
    return GetFirstWord(GetTechName(station_.techs, initials));
}

// Moves the window to a question: records its name, resets what belongs to it, sets caption and
// prompt, and shows the matching entry control. The answer handlers branch on the same names, so a
// name changed here must change there too. A name without a branch is recorded and the window
// repainted, nothing more.
void frmInvntry::SetQryTp(const QString& q)
{
    // Recorded before any control is shown, since filling the find box already depends on it.
    state_.QryTp = q;
    const bool receiving = optReceive->isChecked();
    const auto ask = [this](QLabel* label, const QString& text) { label->setText(text); };
    if (q == QLatin1String("GetSupplier")) {
        // Choosing a supplier starts a new session, so the entry count, the quantity and the
        // picked units of the previous one are dropped along with the drawing.
        state_.EntryCnt = 0;
        state_.RcvdQty = 0;
        state_.PickedUnits.clear();
        clearDrawing();
        Form::setCaption(receiving ? QStringLiteral("Checking in Received Parts") : QStringLiteral("Returning Parts"));
        ask(lblFndItm, receiving ? QStringLiteral("Who supplied this package?")
                                 : QStringLiteral("To whom are we returning?"));
        ShowFndItm();
    } else if (q == QLatin1String("GetNewSpplrAbrv")) {
        ask(lblEnter, QStringLiteral("Enter initials to ID this supplier:"));
        ShowTxtEntry();
    } else if (q == QLatin1String("GetNewSpplrNm")) {
        ask(lblEnter, QStringLiteral("Enter a full name for this supplier:"));
        ShowTxtEntry();
    } else if (q == QLatin1String("GetStockDesc")) {
        // Only the values of the single item are reset. EntryCnt is kept, because this question
        // returns after each received line and the count tells whether there are any yet.
        state_.RcvdQty = 0;
        state_.UnitCst = 0;
        cmdBackup->hide();
        Form::setCaption(QStringLiteral("Checking in package from ") + state_.SpplrNm);
        ask(lblFndItm, QStringLiteral("Enter the Part Number received:"));
        if (state_.EntryCnt > 0)
            showInstruction(ConcludeInstruction);
        ShowFndItm();
    } else if (q == QLatin1String("GetQty")) {
        state_.RcvdQty = 0;
        // The way back is offered while a quantity or cost is being asked for, and taken away
        // again at the next item or at the closing question.
        cmdBackup->show();
        ask(lblEnter, QStringLiteral("Indicate the quantity:"));
        lblInstrct->hide();
        ShowTxtEntry();
    } else if (q == QLatin1String("GetCost")) {
        cmdBackup->show();
        ask(lblEnter, QStringLiteral("Indicate the Cost/Unit"));
        ShowTxtEntry();
    } else if (q == QLatin1String("NoMoreItems")) {
        cmdBackup->hide();
        ask(lblEnter, QStringLiteral("Are your entries complete for this shipping invoice?"));
        lblInstrct->hide();
        ShowYesNo();
    } else if (q == QLatin1String("GetShippingCost")) {
        ask(lblEnter, QStringLiteral("Enter the shipping cost:"));
        ShowTxtEntry();
    } else if (q == QLatin1String("PrintLabels")) {
        ask(lblEnter, QStringLiteral("Do you wish to print labels for the items received?"));
        ShowYesNo();
    } else if (q == QLatin1String("LogOrNot")) {
        ask(lblEnter, QStringLiteral("Are you ready to record this shipment to the InventoryList?"));
        ShowYesNo();
    } else if (q == QLatin1String("NoQuery")) {
        ResetInvntry();
    } else if (q == QLatin1String("GetTruck")) {
        // As with the supplier, a new truck begins a new session with no entries and no picked
        // units.
        state_.EntryCnt = 0;
        state_.PickedUnits.clear();
        clearDrawing();
        ask(lblFndItm, QStringLiteral("Which truck is involved?"));
        // With any other option checked the caption stays as it was.
        if (optReclaim->isChecked())
            Form::setCaption(QStringLiteral("Retreiving items from truck"));
        else if (optDsbrsWO->isChecked() || optRvwDsbrs->isChecked())
            Form::setCaption(QStringLiteral("Transferring items to truck"));
        else if (optEnter->isChecked())
            Form::setCaption(QStringLiteral("Entering Parts Used"));
        else if (optCancel->isChecked())
            Form::setCaption(QStringLiteral("Cancelling formerly indicated usage"));
        ShowFndItm();
    } else if (q == QLatin1String("GetTrnsfrQty")) {
        ask(lblEnter, QStringLiteral("Indicate the quantity:"));
        // Returns and disbursements ask for the quantity of the one item just picked. Otherwise
        // the quantity belongs to a line of the list on show, and that line is marked.
        MarkLine(!optReturn->isChecked() && !optDsbrsWO->isChecked());
        ShowTxtEntry();
    } else if (q == QLatin1String("ApproveTransfer")) {
        // The items are drawn before the question appears, so the user can see what is being
        // confirmed.
        ShowTransferParticulars(station_, state_, *this);
        ask(lblEnter, QStringLiteral("Please confirm, these items are being transferred to ") + state_.SlctdTrck);
        ShowYesNo();
    } else if (q == QLatin1String("GetInventory")) {
        if (optReclaim->isChecked())
            Form::setCaption(QStringLiteral("Reclaiming items from ") + techFirstName(state_.SlctdTrck) +
                             QStringLiteral("'s truck back to Office Stock"));
        else if (optSendBack->isChecked())
            Form::setCaption(QStringLiteral("Returning items to ") + state_.SpplrNm);
        else if (optDsbrsWO->isChecked())
            Form::setCaption(QStringLiteral("Transferring items from Office-Stock to ") +
                             techFirstName(state_.SlctdTrck) + QStringLiteral("'s truck"));
        if (state_.EntryCnt > 0)
            showInstruction(ConcludeInstruction);
        ask(lblFndItm, QStringLiteral("Item number or description:"));
        ShowFndItm();
    } else if (q == QLatin1String("GetOrderQty")) {
        ask(lblEnter, QStringLiteral("Indicate the quantity to order:"));
        MarkLine(true);
        ShowTxtEntry();
    } else if (q == QLatin1String("GetStockNmbr")) {
        // The typed order asks this same question for each item and keeps its own caption.
        if (!optOrder3->isChecked())
            Form::setCaption(QStringLiteral("Checking on quantity and location of specified item"));
        ask(lblFndItm, QStringLiteral("Indicate the item to check:"));
        ShowFndItm();
    } else if (q == QLatin1String("TransferComplete")) {
        lblInstrct->hide();
        ask(lblEnter, QStringLiteral("Are these all the items being transferred for now?"));
        ShowYesNo();
    }
    update();
}

void frmInvntry::txtEnter_Change()
{
    // A lone "P" typed while the print button is showing is not an entry. It is removed so that it
    // does not stand in front of the next quantity.
    if (shown(cmdPrint) && txtEnter->text().compare(QStringLiteral("P"), Qt::CaseInsensitive) == 0)
        txtEnter->clear();
}

// Passes a completed entry to the step that is waiting for it. Only Return counts; other keys go
// on to the box. Refused input mostly returns early, which leaves both the question and the typed
// text in place for correction.
void frmInvntry::txtEnter_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != vk::Return)
        return;
    KeyCode = 0;
    // A copy is needed, because the steps below may clear the box while the text is still wanted
    // for the error message.
    const QString text = txtEnter->text();
    const QString& q = state_.QryTp;
    // The corrections take the box's answers whatever the question state.
    if (optAdjstSlctd->isChecked() || optAdjstLst->isChecked()) {
        correctionEntered(text);
        update();
        return;
    }
    try {
        if (q == QLatin1String("GetNewSpplrAbrv") || q == QLatin1String("GetNewSpplrNm")) {
            const bool abbreviation = q == QLatin1String("GetNewSpplrAbrv");
            // The half entered earlier is still in the hidden find box. If the abbreviation is
            // asked for now, that box holds the name, and the other way round.
            state_.SpplrAbrv = abbreviation ? text : cboFndItm->text();
            state_.SpplrNm = abbreviation ? cboFndItm->text() : text;
            // If the supplier was not added the question remains and no receipt or return is
            // begun.
            if (!AppendSupplier(station_, state_))
                return;
            // Both parts are cut to the column widths of the supplier list, so a new supplier is
            // no longer here than one picked from a row.
            state_.SpplrAbrv = state_.SpplrAbrv.left(SupplierListEntry::AbbreviationWidth);
            state_.SpplrNm = TrimBlanks(state_.SpplrNm.left(SupplierListEntry::NameWidth));
            SetQryTp(optReceive->isChecked() ? QStringLiteral("GetStockDesc") : QStringLiteral("GetInventory"));
        } else if (q == QLatin1String("GetQty")) {
            quantityEntered(text);
        } else if (q == QLatin1String("GetCost")) {
            costEntered(text);
        } else if (q == QLatin1String("GetShippingCost")) {
            if (!IsNumeric(text)) {
                beep();
                return;
            }
            // The amounts are tested before the cost is spread, so a refusal leaves the lines of
            // the receipt unchanged.
            if (!ReceiptValuesFit(state_, ConvertToNumber(text).value_or(0))) {
                tellSorry(SingleAmountRefusal());
                return;
            }
            SpreadShippingCost(state_, *this, ConvertToNumber(text).value_or(0));
            SetQryTp(QStringLiteral("PrintLabels"));
        } else if (q == QLatin1String("GetTrnsfrQty")) {
            transferQuantityEntered(text);
        } else if (q == QLatin1String("GetOrderQty")) {
            // The question stays for the next line, the box emptied for its quantity; a
            // quantity the order's 16-bit count cannot hold is refused on its line.
            if (IsWholeNumber(text) && ConvertToNumber(text).value_or(0) > std::numeric_limits<qint16>::max()) {
                // The largest count is 32767, so 40000 is refused here and stays in the box. Text
                // that is not a whole number passes this test and is left to EnterOrderQuantity.
                tellSorry(QString::fromLatin1(OrderQuantityTooLargeMessage));
                return;
            }
            EnterOrderQuantity(station_, state_, *this, text);
            txtEnter->clear();
        }
    } catch (const FileError& e) {
        // The three texts are filled in by one call, so a percent sign with a digit in the typed
        // text is not itself taken for a placeholder.
        station_.env.dialogs->tell(
            QStringLiteral("Encountered error # %1 (%2) while in the frmInventory.txtEnter_KeyDown procedure (QryTp "
                           "was '%3', and text in box was '%4')")
                .arg(e.number())
                .arg(e.description(), state_.QryTp, text));
    }
    update();
}

// Accepts a whole number from 1 to 32767, shows the item again with it and goes on to the cost.
// Anything else is refused and the question stays.
void frmInvntry::quantityEntered(const QString& text)
{
    const std::optional<int> quantity = wholeNumber(text, 1, std::numeric_limits<qint16>::max());
    if (!quantity) {
        tellSorry(QuantityReceivedMessage);
        return;
    }
    // 1000 passes without a question, 1001 is asked about. No and Cancel both leave the number in
    // the box to be changed.
    if (*quantity > 1000 && station_.env.dialogs->message(ManyItemsQuestion, Buttons::YesNoCancel, Icon::None,
                                                          QString::number(*quantity) + QStringLiteral("!!!")) !=
                                Answer::Yes)
        return;
    state_.RcvdQty = *quantity;
    const StockListRecord item = ReadStockItem(station_, state_.ChosenStockRecord);
    canvas_->setCurrentX(0);
    ShowItemRcvdDscrptn(*canvas_, state_.RcvdQty, item.Oem, item.Ind, item.Othr, item.Description, 0, 0, 12, false);
    SetQryTp(QStringLiteral("GetCost"));
}

// Checks the unit cost, then turns item, quantity and cost into one line of the receipt. Nothing
// in state_ is changed until all the checks have passed.
void frmInvntry::costEntered(const QString& text)
{
    if (!IsNumeric(text)) {
        beep();
        return;
    }
    const double cost = ConvertToNumber(text).value_or(0);
    // A cost below zero would take value out of stock with every unit received.
    if (cost < 0) {
        tellSorry(UnitCostMessage);
        return;
    }
    // The unit keeps its cost, and the receipt's movement the line's value, in 4-byte numbers.
    if (!FitsSingleAmount(cost) || !FitsSingleAmount(cost * state_.RcvdQty)) {
        tellSorry(SingleAmountRefusal());
        return;
    }
    state_.UnitCst = cost;
    const StockListRecord item = ReadStockItem(station_, state_.ChosenStockRecord);
    canvas_->setCurrentX(0);
    ShowItemRcvdDscrptn(*canvas_, state_.RcvdQty, item.Oem, item.Ind, item.Othr, item.Description, state_.UnitCst, 0,
                        0, true);
    // The line must be added before the next question is set, because "GetStockDesc" puts the
    // quantity and unit cost back to zero.
    AddReceivedLine(state_, item);
    SetQryTp(QStringLiteral("GetStockDesc"));
}

// For a return or disbursement the quantity picks units of the chosen item and the next item is
// asked for. In the restock review it belongs to the marked line of the list, and the question
// stays for the next one.
void frmInvntry::transferQuantityEntered(const QString& text)
{
    if (optReturn->isChecked() || optDsbrsWO->isChecked()) {
        // Disbursing without review any text counts by its value; otherwise a whole
        // number that fits a movement's count.
        if (!optDsbrsWO->isChecked() && !wholeNumber(text, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<qint16>::max()))
            return;
        // Text without a number counts as zero. 32767 is the largest value that goes on; above
        // that the entry stays in the box and no unit is picked.
        const double value = ConvertToNumber(text).value_or(0);
        if (value > std::numeric_limits<qint16>::max())
            return;
        PickUnitsForTransfer(station_, state_, *this, text);
        SetQryTp(QStringLiteral("GetInventory"));
    } else if (optRvwDsbrs->isChecked() &&
               wholeNumber(text, std::numeric_limits<int>::min(), std::numeric_limits<qint16>::max())) {
        EnterTransferQuantity(station_, state_, *this, text);
        // Emptied only after an accepted number; text that is not a whole number remains in the
        // box.
        txtEnter->clear();
    }
}

} // namespace wf
