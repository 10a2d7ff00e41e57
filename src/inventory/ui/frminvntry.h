#pragma once

#include "files/stockfiles.h"
#include "inventory/inventorystate.h"
#include "platform/ui/form.h"
#include "shell/ui/printmenu.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace wf {

class ImageCanvas;
class MainWindow;
class Station;

// The inventory window ("Inventory Control & Maintenance"): the events menu, the
// questions asked one at a time at its foot (QryTp), the find box that picks a
// supplier, a truck or a catalogue item, the entry box and the answer buttons. What
// the events write is the inventory procedures' (inventoryentries.h); the lists are
// drawn on the window's persistent surface above the green band, which Ctrl-P prints.
class frmInvntry : public Form, public PersistentDrawing, public InventorySurface {
    Q_OBJECT
public:
    static constexpr int FormWidth = 10995;
    static constexpr int FormHeight = 7650;
    static constexpr int BandTop = 4320;  // Shape1, the light green band of the questions
    static constexpr int FindBoxMostLines = 21;

    frmInvntry(MainWindow& main, Station& station, QWidget* parent = nullptr);
    ~frmInvntry() override;

    void Form_Load();
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift);

    // The question driver.
    void SetQryTp(const QString& state);
    void ShowTxtEntry();
    void ShowFndItm();
    void ShowYesNo();
    void MarkLine(bool show);
    void ResetInvntry();
    void HideEntryControls();
    void txtEnter_KeyDown(int& KeyCode, int Shift);
    void txtEnter_Change();

    // The find box.
    void cboFndItm_GotFocus();
    void cboFndItm_Change();
    void cboFndItm_KeyDown(int& KeyCode, int Shift);
    void cboFndItm_Click();
    void FillFindItemList();

    // The answer buttons and the sort.
    void cmdYes_Click();
    void cmdNo_Click();
    void cmdBackup_Click();
    void cmdExit_Click();
    void cmdSort_Click();
    // The print button: the restock list of the needs shown, on the printer chosen for
    // it (asked only while the window is visible).
    void cmdPrint_Click();
    // The quantities review's print: the count sheet or the location's sticker labels.
    void PrintInvntryList();

    // The technician window's restock request: the needs of that technician's truck
    // printed on the printer it chose, the window shown or not.
    void printRestockRequest(const QString& initials, const QString& printer);

    // The index check made when the window is shown or activated.
    void CheckIndexes();

    // The corrections of the office count ("Correction Mode") and the change of the
    // technician a truck is assigned to (frminvntrycorrections.cpp). The corrections ask
    // one answer after another: each reply (QryRspns, set by the entry box, Esc, the
    // find box or the reset) is taken by correctionReply, which asks the next question;
    // nothing is written before a routine's recording step.
    void optAdjstSlctd_Click();
    void optAdjstLst_Click();
    void optChangeTech_Click();

    InventoryState& state() { return state_; }

    // InventorySurface
    Canvas& canvas() override;
    void clearDrawing() override;
    void setCaption(const QString& caption) override { Form::setCaption(caption); }
    void markLine(bool show, int cursorLine, int lineHeight) override;
    void showPrintButton(const QString& caption) override;
    void showInstruction(const QString& text) override;
    void letEventsRun() override;
    // PersistentDrawing
    QImage persistentImage() const override;

    // The frames and options, by their names.
    QGroupBox* fraEvents = nullptr;
    QGroupBox* fraTransfer = nullptr;
    QGroupBox* fraReturn = nullptr;
    QGroupBox* fraReview = nullptr;
    QGroupBox* fraDisplay = nullptr;
    QGroupBox* fraCorrection = nullptr;
    QGroupBox* fraOrder = nullptr;
    QRadioButton* optReceive = nullptr;
    QRadioButton* optTransfer = nullptr;
    QRadioButton* optOrder = nullptr;
    QRadioButton* optLstRvw = nullptr;
    QRadioButton* optJrnlRvw = nullptr;
    QRadioButton* optAdjQty = nullptr;
    QRadioButton* optEnter = nullptr;
    QRadioButton* optCancel = nullptr;
    QRadioButton* optRvwDsbrs = nullptr;
    QRadioButton* optDsbrsWO = nullptr;
    QRadioButton* optReturn = nullptr;
    QRadioButton* optChangeTech = nullptr;
    QRadioButton* optReclaim = nullptr;
    QRadioButton* optSendBack = nullptr;
    QRadioButton* optIFind = nullptr;
    QRadioButton* optIList = nullptr;
    QRadioButton* optITabulate = nullptr;
    QRadioButton* optIView = nullptr;
    QRadioButton* optShowPart = nullptr;
    QRadioButton* optShowTech = nullptr;
    QRadioButton* optShowAll = nullptr;
    QRadioButton* optAdjstSlctd = nullptr;
    QRadioButton* optAdjstLst = nullptr;
    QRadioButton* optOrder1 = nullptr;
    QRadioButton* optOrder2 = nullptr;
    QRadioButton* optOrder3 = nullptr;

    QFrame* Shape1 = nullptr;
    QLabel* lblFndItm = nullptr;
    QLineEdit* cboFndItm = nullptr;        // the find box's text line
    QListWidget* cboFndItmList = nullptr;  // and its always-open list
    QLabel* lblEnter = nullptr;
    QLineEdit* txtEnter = nullptr;
    QLabel* lblInstrct = nullptr;
    QPushButton* cmdYes = nullptr;
    QPushButton* cmdNo = nullptr;
    QPushButton* cmdBackup = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSort = nullptr;
    QPushButton* cmdExit = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    // The in-place edit of a unit of the complete InventoryList.
    QLineEdit* txt1 = nullptr;
    QLineEdit* txt2 = nullptr;
    QLineEdit* txtNmbr = nullptr;
    QLineEdit* txtDscrptn = nullptr;

    // A click on a line of the complete InventoryList (left: edit the unit; right:
    // delete it) or of the journal (right: change its quantity), the last two behind
    // the manager password; Y in twips from the window's top.
    void Form_MouseDown(int Button, int Shift, double X, double Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void Form_Unload(int& Cancel) override;

private:
    // Whether a control is shown (itself, whatever its window).
    static bool shown(const QWidget* w);
    // A whole number within the bounds, as an entry's text; nothing otherwise.
    static std::optional<int> wholeNumber(const QString& text, int low, int high);
    struct Option;
    void buildMenu();
    void optionClicked(QRadioButton* option);
    bool indexesThere();
    void startEvent(QRadioButton* option);
    void showFrame(QGroupBox* frame);
    bool anyQuestionShowing() const;
    QGroupBox* firstVisibleSubFrame() const;
    void chooseByLetter(int letter);
    void chooseSupplier(const QString& row);
    void chooseStockItem(int row);
    void chooseTruck(const QString& row);
    void chooseInventoryItem(int row);
    void chooseItemToCheck(int row);
    void chooseQuantitiesLocation(const QString& word);
    // Esc or Exit ending an order: the order printed on the printer chosen for it.
    void printRestockOrder();
    // The row the typed text resolves to: the first that begins with it; -1 (told) when none.
    int resolveTyped();
    // The StckList record a stock row names, read and checked against the index entry
    // the row was made from; 0 (told) when the index is stale.
    qint32 checkedStockRecord(int row, StockListRecord& item);
    void quantityEntered(const QString& text);
    void costEntered(const QString& text);
    void transferQuantityEntered(const QString& text);
    void recordTransfer();
    QString techFirstName(const QString& initials) const;
    void hideEditBoxes();
    void saveUnitEdit();
    // The corrections' waiting steps and their replies.
    enum class CorrectionStep {
        None,
        ItemToCheck,      // by selected item: the find box, waiting for "ItemIsSelected"
        OfficeQuantity,   // by selected item: the correct office quantity
        ListCounts,       // the whole list: counts typed line by line
    };
    void correctionReply(const QString& reply);
    void askItemToCorrect();
    void officeQuantityAnswered(const QString& reply);
    void listCountAnswered(const QString& reply);
    void endListCounts();
    void askCorrectionCount();
    bool askSortAfterAddition();
    void correctionEntered(const QString& text);
    // A count the corrections refuse: below zero, or else the entry's own message.
    void tellCountRefused(const QString& typed, const QString& message);
    void endCorrection();
    void beep();
    void tellSorry(const QString& text);
    void tellFailure(const FileError& error, const char* procedure);
    // Walks a page of a journal review. The walk lets events run between its lines; a key,
    // a pick or a click that comes meanwhile waits until the page is complete and is then
    // taken.
    void walkJournal(const std::function<void()>& walk);
    // The action at once, or after the page being walked.
    void takeOrHold(const std::function<void()>& action);
    bool journalWalking_ = false;
    QList<std::function<void()>> afterWalk_;

    MainWindow& main_;
    Station& station_;
    InventoryState state_;
    std::unique_ptr<ImageCanvas> canvas_;
    QList<QRadioButton*> options_;
    QList<QGroupBox*> subFrames_;
    // The find box's rows as shown, and for stock rows the index entries behind them.
    QStringList rows_;
    QList<StockListIndexRecord> rowEntries_;
    qint64 clickedRecord_ = 0;
    InventoryListRecord clickedUnit_;
    bool filling_ = false;
    bool indexCheckPending_ = true;
    CorrectionStep correction_ = CorrectionStep::None;
    qint64 indicatedOffice_ = 0;   // by selected item: the office units shown
    bool countsEntered_ = false;   // the whole list: a count was typed
};

// The window of the main window, made (and loaded, not shown) on first use.
frmInvntry& LoadInventory(MainWindow& main, Station& station);
// The window of the main window, made (and loaded) on first use; shown with the focus.
frmInvntry& ShowInventory(MainWindow& main, Station& station);
// F10, the toolbar's "Inventory" and the menu item mnuInvntry open the window; Ctrl-F10,
// the toolbar's "StockList" and mnuPrtsRvw the stock catalogue window.
void InstallInventory(MainWindow& main, Station& station);

} // namespace wf
