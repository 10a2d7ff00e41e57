#pragma once

#include "files/receivables.h"
#include "files/salesjournal.h"
#include "platform/ui/form.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;

namespace wf {

class MainWindow;
class Station;

// The receivables browser ("Accounts Receivable"): one receivable of ARFile at a time
// in fifteen boxes, paged, found by invoice or by the beginning of the billing name,
// corrected (with its sales-journal entries), written off as a bad debt, and the purge
// of settled receivables. Other windows look receivables up through LookUpInvoice; the
// nightly auto-archive purges without the window (journals/receivablesunattended.h).
class frmAR_Read : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 9690;
    static constexpr int FormHeight = 2985;

    frmAR_Read(MainWindow& main, Station& station, QWidget* parent = nullptr);

    // Places the window: centred, 2900 twips down.
    void Form_Load();
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift);

    // What the sales entry and the funds journal ask: the newest receivable of the
    // invoice read and shown in the boxes (txtRcrdNmbr its number); when there is none
    // the invoice box is emptied and the user told, unless the funds journal shows and
    // this window does not. True when found.
    bool LookUpInvoice(qint32 invoice);

    // Shows record n (0: the last); the blank record past the end for n past it.
    void ShowRecord(qint64 n);

    void cmdTop_Click();
    void cmdUp_Click();
    void cmdDn_Click();
    void cmdBttm_Click();
    void cmdInvSrch_Click();
    void cmdNmSrch_Click();
    void cmdRsmSrch_Click();
    void cmdPurge_Click();
    void cmdEsc_Click();
    void cmdBdDt_Click();

    // How a save ended: the user stays on the edits, goes on without them, or the
    // record was written.
    enum class SaveOutcome { Stay, Abandoned, Saved };
    SaveOutcome SaveEdits(bool noPaidQuestion);
    // The save check: true when the action may go on (nothing pending, or a save
    // that does not keep the user on the edits).
    bool SaveCheck();

    // The form's state.
    bool EditsPending = false;
    qint16 ArRecordCount = 0;
    bool SavingEdits = false;
    qint64 NextSearchRecord = 1;
    QString NameSegment;
    qint32 PreviousInvoice = 0;
    // The record shown, as read.
    AccountsReceivableRecord CurrentArRecord;

    // The controls in tab order.
    QLineEdit* txtNm = nullptr;
    QLineEdit* txtAddrs = nullptr;
    QLineEdit* txtCtyStt = nullptr;
    QLineEdit* txtSlttn = nullptr;
    QLineEdit* txtAttn = nullptr;
    QLineEdit* txtNtcCd = nullptr;
    QLineEdit* txtTech = nullptr;
    QLineEdit* txtInvNmbr = nullptr;
    QLineEdit* txtInvDt = nullptr;
    QLineEdit* txtMerchSld = nullptr;
    QLineEdit* txtPtsSld = nullptr;
    QLineEdit* txtSCllSld = nullptr;
    QLineEdit* txtLbrSld = nullptr;
    QLineEdit* txtTtlSld = nullptr;
    QLineEdit* txtPdToDt = nullptr;
    QPushButton* cmdNmSrch = nullptr;
    QPushButton* cmdInvSrch = nullptr;
    QPushButton* cmdRsmSrch = nullptr;
    QPushButton* cmdPurge = nullptr;
    QPushButton* cmdTop = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDn = nullptr;
    QPushButton* cmdBttm = nullptr;
    QLineEdit* txtRcrdNmbr = nullptr;
    QPushButton* cmdEsc = nullptr;
    QPushButton* cmdBdDt = nullptr;

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void buildControls();
    void opening();
    void FindInvoice();
    void FindNameSegment();
    void boxChanged(QLineEdit* box);
    // The tab position of the control with the focus; -1 when it is not this form's.
    int focusedTabPosition() const;
    // The boxes as a record (the invoice date as typed is not in it).
    AccountsReceivableRecord recordFromBoxes() const;
    float boxAmount(QLineEdit* box) const;
    qint64 computedTotalCents() const;
    enum class Check { Save, Abandon, Stay };
    Check CheckEdits();
    Check secondQuestion(QString text);
    bool password();
    qint64 shownNumber() const;
    // True when the record shown is still in the file as it was read; otherwise the
    // user is told and it is shown again as it stands.
    bool stillShown();
    // Appends the entries of a receivable already written to the sales journal, in order;
    // what cannot be written is named and offered again until written, or, declined,
    // shown as the lines to type in the sales entry window.
    void appendSalesEntries(qint32 invoice, QList<SalesJournalEntry> entries);
    void setBox(QLineEdit* box, const QString& text);
    void tellReadFailure(const class FileError& error);

    MainWindow& main_;
    Station& station_;
    QList<QWidget*> tabOrder_;
    bool filling_ = false;
    // The last FindInvoice found its invoice.
    bool invoiceFound_ = false;
    // The bytes of the record shown as stored (empty for the blank one past the end).
    QByteArray shownBytes_;
};

// The browser of the main window: the loaded one, else a new child, loaded but not
// shown (what the lookups of other windows use).
frmAR_Read& ReceivablesBrowserOf(MainWindow& main, Station& station);
// F3, the "AcntsRcvbl" button and mnuRdAcntsRcvbl: the browser shown and active.
frmAR_Read& ShowReceivablesBrowser(MainWindow& main, Station& station);

} // namespace wf
