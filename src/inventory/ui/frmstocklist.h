#pragma once

#include "files/stockfiles.h"
#include "platform/ui/form.h"
#include "shell/ui/printmenu.h"

#include <array>
#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wf {

class ImageCanvas;
class MainWindow;
class Station;
class TextBox;
struct SupplementEntries;

// The stock catalogue window ("Catalog of Stocking Items, Creation and Maintenance"):
// StckList 39 items a page drawn on the window's surface, one item at a time edited
// in a row of ten boxes laid over its line, recorded, deleted, and Do Sort/Index. What
// is written is the catalogue logic's (inventory/stockcatalogue.h).
class frmStockList : public Form, public PersistentDrawing {
    Q_OBJECT
public:
    static constexpr int FormWidth = 12345;
    static constexpr int FormHeight = 7815;
    static constexpr int LinesPerPage = 39;
    static constexpr int BandLeft = 10005;  // pctShwSpplmntl, the green band of the marks
    static constexpr int BoxCount = 10;

    frmStockList(MainWindow& main, Station& station, QWidget* parent = nullptr);
    ~frmStockList() override;

    void Form_Load();
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift);
    // Y in twips from the window's top.
    void Form_MouseDown(int Button, int Shift, double X, double Y);
    void lblBoxes_MouseMove(double X);

    void CountStockItems();
    void ShowCatalogPage();
    void ShowEditRowAt(double y);
    void LoadEditRow();
    void HideEditRow();
    void MoveEditRow(const QString& direction);
    void RecordStockEntry();
    void DeleteStockItem();
    void CarryControllingNumberChange(const QString& oldNumber, const QString& newNumber);

    void cmdAdd_Click();
    void cmdSort_Click();
    void cmdPrint_Click();
    void cmdExit_Click();

    // The catalogue printed on the printer chosen for "PrintStockList".
    void PrintNormal();
    // Every field of the catalogue with the supplementary information as comma-delimited
    // lines, to a file the user chooses.
    void PrintAsciiFile();

    // PersistentDrawing
    QImage persistentImage() const override;

    qint64 StockItemCount = 0;
    // The last count found the catalogue unreadable (and said so): no page is drawn.
    bool CatalogueUnreadable = false;
    qint64 PageCount = 1;
    int CurrentPage = 0;
    int RowHeight = 195;
    qint64 EditRecord = 0;
    int EditRow = 0;
    bool EntryChanged = false;
    bool LoadingEntry = false;
    QString LoadedControllingNumber;

    QLabel* lblBoxes = nullptr;
    QFrame* pctShwSpplmntl = nullptr;
    QLabel* lblInstrctn = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdSort = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdTrucks = nullptr;
    QPushButton* cmdExit = nullptr;
    QLineEdit* txtMfgNmbr = nullptr;
    QLineEdit* txtIndNmbr = nullptr;
    QLineEdit* txtJsNmbr = nullptr;
    QLineEdit* txtMk = nullptr;
    QLineEdit* txtTp = nullptr;
    QLineEdit* txtDesc = nullptr;
    QLineEdit* txtPrcNrm = nullptr;
    QLineEdit* txtPrcDsc = nullptr;
    QLineEdit* txtQtyTrk = nullptr;
    QLineEdit* txtQtyRes = nullptr;
    // The ten boxes in their order, left to right.
    std::array<QLineEdit*, BoxCount> boxes{};

    bool editRowShown() const;

    // The supplementary information of one item: the panel pctSpplmntl over the
    // listing, opened from the green band beside it, with its heading (lblSpplmntl 8),
    // the captions lblSpplmntl 0 to 7, the frames frmSpplmntl 0 to 4 and the boxes
    // txtSpplmntl 0 to 14 (14 hidden, the item's record number); Shape2 marks the row.
    static constexpr int PanelWidth = 6900;
    static constexpr int PanelHeight = 3975;
    static constexpr int PanelLeft = BandLeft - PanelWidth - 60;
    static constexpr int SupplementalBoxCount = 15;
    QFrame* pctSpplmntl = nullptr;
    ControlArray<QLabel> lblSpplmntl;
    ControlArray<QGroupBox> frmSpplmntl;
    ControlArray<TextBox> txtSpplmntl;
    QFrame* Shape2 = nullptr;

    // Y in twips from the band's top.
    void pctShwSpplmntl_MouseUp(int Button, int Shift, double X, double Y);
    void LoadSupplemental(qint64 position);
    // Saves the panel into the item's two records and draws the page again; false
    // when the write failed (told naming the file; the entries stay as typed).
    bool RecordSupplemental();
    void cmdTrucks_Click();
    bool supplementalShown() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void Form_Unload(int& Cancel) override;

private:
    void boxKeyDown(int index, int& KeyCode);
    void enterInRow();
    void clearDrawing();
    StockListRecord typedItem() const;
    void setBusy(bool busy);
    void tellReadFailure(bool page);
    // The catalogue as column text, to a file the user chooses.
    void PrintCatalogToTextFile();
    using StockExportWriter = bool (*)(Station&, qint64, int, const QString&);
    void exportCatalogue(const char* locationName, const char* proposedName, StockExportWriter write);
    void buildSupplementalPanel();
    // Exit's first case: the truck boxes checked (a refused one gets the focus and the
    // panel stays), the panel saved when changed and hidden. False when it stays.
    bool CloseSupplemental();
    SupplementEntries supplementalEntries() const;
    void supplementalKeyDown(int& KeyCode);

    MainWindow& main_;
    Station& station_;
    std::unique_ptr<ImageCanvas> canvas_;
    StockListRecord loadedItem_;  // the item as the edit row was loaded with it
    bool loadedFromFile_ = false;
    QString supplementalControlling_;  // the controlling number of the item in the panel
};

// The window of the main window, made (and loaded) on first use; shown with the focus.
frmStockList& ShowStockList(MainWindow& main, Station& station);

} // namespace wf
