#pragma once

#include "journals/fundsview.h"
#include "platform/ui/form.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/printmenu.h"

#include <QList>

#include <memory>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wf {

class Canvas;
class FileError;
class FundsPaymentDialogue;
class ImageCanvas;
class MainWindow;
class Station;

// The funds journal window ("Journal of Funds"): the items of FndsJrnl printed as lines
// on the window's persistent image, 38 a page, with the general functions, the frames
// that choose what to show, the entry line and the buttons on the yellow panel at its
// right. The views are the funds views' (fundsview.h); the window keeps their state,
// turns their pages and answers the keys.
class frmFunds : public Form, public PersistentDrawing {
    Q_OBJECT
public:
    static constexpr int FormWidth = 10365;
    static constexpr int FormHeight = 7440;
    static constexpr int ListWidth = 7245;  // the list area, left of the yellow panel

    frmFunds(MainWindow& main, Station& station, QWidget* parent = nullptr);
    ~frmFunds() override;

    void Form_Load();
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift);

    void ResetFundsForm(QRadioButton* kept);
    // False when the view could not be loaded (the overflow: the window is then bare).
    bool LoadFundsView();
    void ShowFundsPage();
    void TurnFundsPage(int direction);
    void RedrawItemLine(int colour);
    void PlaceEditRow(double top, double x);
    void HideEditRow();
    // Fills the row's boxes for SlctdItem (0: a new item dated today).
    void LoadEditRow();
    // Checks the boxes and writes the item (appended when new, over its record when it
    // is still as loaded, behind the manager password); true when it was written and
    // the row closed. A refused entry keeps the row open with the texts typed.
    bool RecordEditedFundsItem();
    // Writes the current-area item SlctdItem back from the values the window holds
    // (its ItemKind "Delete", "Uncollectible" or "Missing"), when the record is still
    // as the list loaded it; true when written.
    bool RewriteFundsItem();
    // "Add &New Item": the window reset, the advisory, and the row open for a new item.
    void cmdAdd_Click();
    // A receipt for the job the jobs-current window shows: the window shown, a new item
    // opened with the job's invoice and short name, the focus in the kind box. Its save
    // hands the receipt back to that job's history and closes the window; closing the
    // row without saving ends the hand-back.
    void AddReceiptForJob(const FundsReceiptJob& job);
    void Form_MouseDown(int Button, int Shift, double X, double Y);

    void cmdRdcArea_Click();
    void cmdExit_Click();
    void cmdExecute_KeyDown(int& KeyCode, int Shift);
    // "Print deposit": the report printed until it is right, then recorded or not, and
    // the window reset.
    void cmdExecute_Click();
    void txtEnter_KeyDown(int& KeyCode, int Shift);
    void txtEnter_Change();

    // "&Search": the matches of the entry line's text, newest first from SrchStart, a
    // page of 38; Exit stops it at the next progress step. While it runs only Exit acts.
    void SearchFundsJournal();
    // "&Dvrt prtn of itm's applctn to other": behind the manager password, part of an
    // invoice's credit moved to another invoice, noted in both jobs' histories.
    void DivertApplication();
    // "document &Refund made to cstmr": a "Refund given" item through the edit row.
    void DocumentRefund();
    // "rcv &Payment on frmrly billed job(s)": the receipt and its applications
    // (frmfundspayment.h); the dialogue running now, if any.
    void optRcvPymnt_Click();
    const FundsPaymentDialogue* payment() const { return payment_; }

    // Draws on `canvas` in place of the window's image (nullptr: the image again).
    void setDrawingCanvas(Canvas* canvas);
    QImage persistentImage() const override;

    const QList<FundsItem>& items() const { return items_; }
    const FundsPartitionLog& partitionLog() const { return log_; }

    // The window's state.
    bool EditsMade = false;
    bool InProcedureAlready = false;
    int PageNmbr = 1;
    qint64 PageCnt = 1;
    int LineHght = FundsLineHeight;
    qint64 RcrdCnt = 0;
    qint64 ItemCnt = 0;
    int SlctdItem = 0;
    double SlctdLineY = 0;
    qint64 SrchStart = 0;
    qint64 PageFrstRcrd = 1;
    qint64 PageLastRcrd = 0;
    QString KindFltr;
    QString ShowFltr;
    QString SlctFltr;
    QString EntryStep;
    bool PageOnShow = false;
    Currency AreaTotal;
    qint64 OldItemCnt = 0;
    qint64 OldPageCnt = 1;
    bool ActivatedOnce = false;
    int MarkedCnt = 0;
    Currency MarkedTotal;

    // The controls, by their names.
    QFrame* Shape1 = nullptr;
    QGroupBox* frmFunction = nullptr;
    QRadioButton* optDpst = nullptr;
    QRadioButton* optRcvPymnt = nullptr;
    QRadioButton* optView = nullptr;
    QRadioButton* optSearch = nullptr;
    QRadioButton* optCnfrm = nullptr;
    QRadioButton* optDivert = nullptr;
    QRadioButton* optRefund = nullptr;
    QGroupBox* frmKind = nullptr;
    QRadioButton* optChck = nullptr;
    QRadioButton* optBnkcrd = nullptr;
    QRadioButton* optCsh = nullptr;
    QRadioButton* optKindAll = nullptr;
    QRadioButton* optKindOther = nullptr;
    QGroupBox* frmShow = nullptr;
    QRadioButton* optReceipts = nullptr;
    QRadioButton* optDeposits = nullptr;
    QRadioButton* optShowAll = nullptr;
    QGroupBox* frmOther = nullptr;
    QRadioButton* optRefunds = nullptr;
    QRadioButton* optTrnsfrs = nullptr;
    QRadioButton* optUncollectibles = nullptr;
    QRadioButton* optOthrAll = nullptr;
    QGroupBox* frmSelect = nullptr;
    QRadioButton* optCurrent = nullptr;
    QRadioButton* optOld = nullptr;
    QRadioButton* optSlctAll = nullptr;
    QLabel* lblInstrct = nullptr;
    QLabel* lblInfrmDpst = nullptr;
    QLineEdit* txtEnter = nullptr;
    QRadioButton* optYes = nullptr;
    QRadioButton* optNo = nullptr;
    QPushButton* cmdRdcArea = nullptr;
    QPushButton* cmdExecute = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdExit = nullptr;
    // The edit row over a line of the list.
    QLineEdit* txtDtIn = nullptr;
    QLineEdit* txtInv = nullptr;
    QLineEdit* txtNm = nullptr;
    QLineEdit* txtKnd = nullptr;
    QLineEdit* txtAmnt = nullptr;
    QLineEdit* txtDtOut = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void Form_Unload(int& Cancel) override;

private:
    friend class FundsPaymentDialogue;
    void buildControls();
    QRadioButton* option(QGroupBox* frame, const char* name, const QString& caption, int row, bool enabled);
    void optionClicked(QRadioButton* option);
    void chooseByLetter(int letter);
    void choiceMade(QRadioButton* option);
    void kindChosen();
    void showChosen();
    void selectChosen(const char* select, int page);
    void reload();
    void clearListArea();
    Canvas& canvas();
    bool instructionIsLightRed() const;
    void tellFailure(const FileError& error, const QString& path);
    QList<QLineEdit*> editRow() const;
    void editBox_Change(QLineEdit* box);
    // Esc on the open edit row: closed, asking first when it was edited.
    void editRowEscape();
    void setSearchRunning(bool running);
    void editBox_KeyDown(QLineEdit* box, int& KeyCode);
    void txtDtOut_GotFocus();
    void refuseClick();
    void itemActions();
    bool deleteOrWriteOff(int answer);
    void reloadAfterChange(const QString& instruction);
    void setInstruction(const QString& text, bool lightRed);
    void showMarkedTotal();
    void markSelectedForDeposit();
    void depositRightClick();
    void depositTarget();
    void confirmRightClick();
    void recordConfirmation();

    MainWindow& main_;
    Station& station_;
    std::unique_ptr<ImageCanvas> image_;
    Canvas* target_ = nullptr;
    FundsPartitionLog log_;
    FundsView view_;
    QList<FundsItem> items_;
    QList<QRadioButton*> functions_;
    // The item the row or an item action works on, as the list loaded it: a save over
    // its record goes ahead only while the file still holds it so.
    std::optional<FundsItem> asLoaded_;
    // The job a receipt opened from the jobs-current window goes back to.
    std::optional<FundsReceiptJob> handBack_;
    bool filling_ = false;
    bool saving_ = false;
    bool searching_ = false;
    bool unloadAfterSearch_ = false;  // the window was closed while its search ran
    FundsPaymentDialogue* payment_ = nullptr;
};

// The window of the main window, made (and loaded) on first use; shown with the focus.
frmFunds& ShowFunds(MainWindow& main, Station& station);

} // namespace wf
