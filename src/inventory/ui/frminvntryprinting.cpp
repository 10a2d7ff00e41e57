// The inventory window's printouts: the quantities review's count sheet or labels, the
// restock order, and the restock request of the technician window.
#include "inventory/ui/frminvntry.h"

#include "core/asking.h"
#include "core/errors.h"
#include "core/station.h"
#include "core/text.h"
#include "inventory/inventoryreviews.h"
#include "inventory/minimums.h"
#include "inventory/restockneeds.h"
#include "inventory/restockprints.h"
#include "platform/canvas.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/frmsetprinter.h"
#include "shell/ui/mainwindow.h"

namespace wf {

// Prints the location under review as a count sheet or as labels. The truck type is found first
// because the count sheet needs it, and an abort there resets the window.
void frmInvntry::PrintInvntryList()
{
    QString truckType;
    GetTruckVariablesPerItem(station_, state_.Trucks, state_.SlctdTrck, truckType);
    if (truckType == QLatin1String(TruckTypeAbort)) {
        ResetInvntry();
        return;
    }
    // Any answer other than 1 or 2 prints nothing and just returns the focus to the list.
    const qint16 choice = AskMultipleChoice(*station_.env.dialogs, QString::fromLatin1(ListOrLabelsQuestion), this);
    if (choice == 1) {
        if (GetPrinter(station_, QStringLiteral("PrintInventoryList")) == QLatin1String("Abort"))
            return;
        // No document may come back even after a printer was chosen, so the pointer is tested
        // before printing. The canvas is released at the end of this block.
        std::unique_ptr<Canvas> printer = StartChosenPrinterDocument(station_, QStringLiteral("Inventory list"));
        if (printer)
            PrintCountSheet(station_, state_, truckType, *printer);
    } else if (choice == 2) {
        const LocationLabels labels = LabelsForLocation(station_, state_.SlctdTrck);
        main_.formRequests().printPartLabels(station_, this, qint16(labels.count), labels.labels);
    }
    // The list stays for its page keys.
    activateWindow();
    setFocus();
}

void frmInvntry::printRestockOrder()
{
    if (GetPrinter(station_, QStringLiteral("PrintOrderForPartsRestock")) == QLatin1String("Abort"))
        return;
    std::unique_ptr<Canvas> printer = StartChosenPrinterDocument(station_, QStringLiteral("Order for parts restock"));
    if (printer)
        PrintRestockOrder(station_, state_, *printer);
}

void frmInvntry::printRestockRequest(const QString& initials, const QString& printer)
{
    PrintService& printing = *station_.env.printing;
    // The current printer is switched only when a different one is named; an empty name keeps it.
    if (!printer.isEmpty() && printer != printing.currentPrinterName())
        printing.setCurrentPrinter(printer);
    state_.SlctdTrck = TrimBlanks(initials).left(2);
    state_.Purpose = NeedsPurpose::NetWide;
    try {
        if (GetRstckNeeds(station_, state_, *this, state_.SlctdTrck, false) != NeedsBuilt::Shown) {
            // The reset comes first and the location is filled in after it, so that the reset
            // cannot undo it. The truck's description and type are left blank.
            ResetInvntry();
            // Whatever was found is printed: a list without items names the location all the same.
            state_.NeedsLocation = state_.SlctdTrck;
            state_.NeedsTruckDescription.clear();
            state_.NeedsTruckTypeName.clear();
        }
    } catch (const FileError& e) {
        tellFailure(e, "frmInventory.lblInstrct_Change");
        // After a failed read nothing is printed, unlike the case of a list without items.
        return;
    }
    // Printing takes the same path as the print button, working from the needs now in state_.
    cmdPrint_Click();
}

} // namespace wf
