#pragma once

#include "core/records.h"
#include "files/jobrecord.h"
#include "journals/arinput.h"
#include "journals/salesentrylines.h"
#include "platform/ui/form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wf {

class MainWindow;
class Station;

// "Info for Accounts Receivable File": the billing details of one billed sale, asked
// modally by the sales entry for each pay-code-2 line. The caller sets the request
// (Tech .. Pay, the receipts it found for the invoice as lblPaid's caption and the
// sale's job as it found it) and calls ShowModal; ArInputConfirmed then says whether
// the line may stand. Each confirmed showing adds an entry to the session's list,
// which RecordEntries appends to ARFile when the sales entry saves. The dialog
// handles its keys itself and passes none to the program-wide keys.
class frmARInput : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 6120;
    static constexpr int FormHeight = 3690;

    // Placed 1800 twips below and 700 right of the sales entry window's top left
    // corner (of the screen's when none is given).
    frmARInput(MainWindow& main, Station& station, const Form* salesEntry = nullptr);

    // The request.
    QString Tech;
    QString Cust;
    qint32 Inv = 0;
    Currency Merch;
    Currency Parts;
    Currency SCall;
    Currency Labor;
    Currency Total;
    qint16 Pay = 0;
    // The sale's job, the copy the sales entry's check of the line found (the current
    // or the archived record): its customer name, address and city fill the boxes.
    FoundJob SaleJob;
    // Sets the request above and lblPaid's caption from the sales entry's request.
    void takeRequest(const ReceivableRequest& request);

    QLineEdit* txtCstmrNm = nullptr;
    QLineEdit* txtCstmrAddrs = nullptr;
    QLineEdit* txtCstmrCty = nullptr;
    QLineEdit* txtSalute = nullptr;
    QLineEdit* txtPaid = nullptr;
    QLineEdit* txtCmpltnDt = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* Label5 = nullptr;
    // Hidden: the receipts found for the invoice, as the text of a number.
    QLabel* lblPaid = nullptr;

    // True once the dialog was closed with Okay, false when closed any other way.
    bool ArInputConfirmed = false;
    // The entries gathered in this sales-entry session; hiding the dialog keeps them.
    ArSessionList ArSession;

    // Shows the dialog modally, its boxes filled for the request, and returns once
    // it is hidden again.
    void ShowModal();
    // Fills the boxes for the request (each showing does) and, in the demonstration,
    // confirms them itself 5 ticks later.
    void Form_Activate() override;
    // Appends the session's entries not yet written to ARFile, in the order they were
    // gathered; false, with the failure told and the rest kept, when a write fails.
    bool RecordEntries();

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void hideEvent(QHideEvent* event) override;

private:
    void box_KeyDown(QLineEdit* box, int& KeyCode, int Shift);
    void box_KeyPress(QLineEdit* box, int& KeyAscii);
    // The job's customer name, address and city, as stored.
    QString jobText(int field) const;
    double foundPaid() const;
    void refuse(const QString& message, QWidget* focus);

    MainWindow& main_;
    Station& station_;
};

} // namespace wf
