#pragma once

#include "journals/salesjournalview.h"
#include "platform/canvas.h"
#include "platform/ui/form.h"
#include "shell/ui/printmenu.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wf {

class FileError;
class OpenForScope;
class MainWindow;
class SpinButton;
class Station;

// The journal of sales window ("Journal of Sales"): SlsJrnl fifty entries a page,
// opening on the newest page; jumps to the first or last page, to the page of a
// record number or of the day an entry date begins; and the searches by name,
// invoice, total within a margin and pay code, which read the journal from the
// newest entry back and print their results fifty to a screen. The lines are drawn
// on the window's persistent surface left of the panel, which Ctrl-P prints. A click
// on a line of a page or of a search result lays the edit row over it, in which the
// entry is corrected and written back to its record; the journal never deletes.
class frmSlsRead : public Form, public PersistentDrawing {
    Q_OBJECT
public:
    static constexpr int FormWidth = 10755;
    static constexpr int FormHeight = 9810;
    static constexpr int DrawingWidth = 8280;  // the lines' area, left of the panel
    static constexpr int LineHeight = 195;

    frmSlsRead(MainWindow& main, Station& station, QWidget* parent = nullptr);
    ~frmSlsRead() override;

    void Form_Load();
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_KeyPress(int& KeyAscii);

    // The page on show, the paging buttons, the resting state and the cleared screen.
    void ShowJournalPage();
    void ShowPageButtons();
    void ResetJournalView();
    void ClearJournalView();
    void ClearTargetBoxes();
    // The record where the typed date begins (0 when the journal cannot be read).
    qint64 FindFirstEntryOnDate(const QString& dateText);

    // The searches.
    void RunPayCodeSearch();
    void BeginSearch();
    void EndSearch();
    void PrintFoundEntry(qint64 recordNumber, const SalesJournalEntry& entry);

    // The edit row.
    enum class SaveOutcome {
        Saved,    // written, the row closed
        Refused,  // the boxes refused with a message, nothing written
        Kept,     // not written (changed at another station, or the write failed): the row stays open
    };
    void Form_MouseDown(int Button, int Shift, double X, double Y);
    void RecomputeTaxAndTotal();
    SaveOutcome SaveEditedEntry();
    void CloseEditRow();
    bool editRowOpen() const;

    // Handlers.
    void optLstPg_Click();
    void optFrstPg_Click();
    void optRcrdNmbr_Click();
    void optSpcfdDt_Click();
    void optNmSrch_Click();
    void optInvSrch_Click();
    void optTtlSrch_Click();
    void optPayCode_Click();
    void txtPgStrt_Change();
    void txtPgStrt_KeyDown(int& KeyCode, int Shift);
    void txtSrchTrgt_Change();
    void txtSrchTrgt_KeyDown(int& KeyCode, int Shift);
    void cmdUp_Click();
    void cmdDn_Click();
    void cmd10Up_Click();
    void cmd10Dn_Click();
    void cmdStrtSrch_Click();
    void cmdStpSrch_Click();
    void cmdRsmSrch_Click();
    void cmdExit_Click();
    void spnMargin_SpinUp();
    void spnMargin_SpinDown();

    // PersistentDrawing
    QImage persistentImage() const override;
    // The font the lines are drawn in, whose character widths count their columns.
    const CanvasFont& lineFont() const { return lineFont_; }

    // Window state.
    qint64 RecordCount = 0;
    qint32 PageCount = 1;
    qint32 CurrentPage = 1;
    // The record number printed on each line from the top, 0 for none.
    std::array<qint64, SalesPageEntries> RowMap{};
    int FoundCount = 0;
    bool PauseRequested = false;
    bool ResumeRequested = false;
    bool StopRequested = false;
    bool searchUnderWay() const { return searching_; }
    // Set by any change of a box of the edit row, cleared when the row is filled.
    bool EntryEdited = false;

    // A second canvas the lines are drawn on besides the window's surface, at the
    // same places, a clearing being a white box over the lines' area (the tests'
    // recording canvas); none when null.
    Canvas* drawingEcho = nullptr;
    // How long a search reads between letting pending events run.
    int SearchEventsEveryMs = 50;

    QGroupBox* fraPage = nullptr;
    QRadioButton* optLstPg = nullptr;
    QRadioButton* optFrstPg = nullptr;
    QRadioButton* optRcrdNmbr = nullptr;
    QRadioButton* optSpcfdDt = nullptr;
    QGroupBox* fraSearch = nullptr;
    QRadioButton* optNmSrch = nullptr;
    QRadioButton* optInvSrch = nullptr;
    QRadioButton* optTtlSrch = nullptr;
    QRadioButton* optPayCode = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblMargin = nullptr;
    SpinButton* spnMargin = nullptr;
    QLabel* lblSrchStts = nullptr;
    QLineEdit* txtPgStrt = nullptr;
    QLineEdit* txtSrchTrgt = nullptr;
    QPushButton* cmd10Up = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDn = nullptr;
    QPushButton* cmd10Dn = nullptr;
    QPushButton* cmdStrtSrch = nullptr;
    QPushButton* cmdStpSrch = nullptr;
    QPushButton* cmdRsmSrch = nullptr;
    QPushButton* cmdExit = nullptr;
    // The edit row, left to right, and the hidden box of the record number.
    QLineEdit* txtDt = nullptr;
    QLineEdit* txtTch = nullptr;
    QLineEdit* txtNm = nullptr;
    QLineEdit* txtInv = nullptr;
    QLineEdit* txtMrch = nullptr;
    QLineEdit* txtPts = nullptr;
    QLineEdit* txtScll = nullptr;
    QLineEdit* txtLbr = nullptr;
    QLineEdit* txtTx = nullptr;
    QLineEdit* txtTtl = nullptr;
    QLineEdit* txtPC = nullptr;
    QLineEdit* txtRcd = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void buildPanel();
    QRadioButton* option(QGroupBox* frame, const char* name, const QString& caption, int row);
    QPushButton* button(const char* name, const QString& caption, int left, int top, int width, int height);
    QLabel* label(const char* name, const QString& text, int left, int top, int width, int height);
    void choose(QRadioButton* chosen);
    void clearPageOptions();
    void clearSearchOptions();
    // True (the click undone) while a search is under way or the edit row is open.
    bool keptWhileBusy(QRadioButton* clicked);
    void showPageOption(QRadioButton* chosen, qint32 page);
    void askPageStart(QRadioButton* chosen);
    void prepareSearch(QRadioButton* chosen);
    std::optional<SalesSearchKind> chosenSearch() const;
    // Turns the page when the button shows, no search is set up and no row is open.
    void movePage(const QPushButton* button, int pages);
    void setExitCaption(bool routine);
    bool exitIsPlain() const;
    void drawLine(int row, qint64 recordNumber, const SalesJournalEntry& entry, double tax);
    void forCanvases(const std::function<void(Canvas&)>& draw);
    void runSearch(SalesSearchKind kind);
    // Waits while paused; false when the search was stopped meanwhile.
    bool waitWhilePaused();
    void tellSorry(const QString& text, const QString& title);
    void tellReadFailure(const FileError& error);
    void letEventsRun(int times);
    void buildEditRow();
    QList<QLineEdit*> editRow() const;
    void editBox_Change(QLineEdit* box);
    void editBox_KeyDown(QLineEdit* box, int& KeyCode);
    // Reads the entry and fills the row at its top (twips); false when it cannot be read.
    bool fillEditRow(qint64 recordNumber, double top);
    SalesEntryTexts boxTexts() const;
    void exitEditRow();

    MainWindow& main_;
    Station& station_;
    std::unique_ptr<ImageCanvas> canvas_;
    CanvasFont lineFont_;
    QList<QRadioButton*> pageOptions_;
    QList<QRadioButton*> searchOptions_;
    qint64 marginCents_ = 5;
    bool firstActivation_ = true;
    bool searching_ = false;
    std::unique_ptr<OpenForScope> searchOpen_;  // SlsJrnl while a search runs
    SalesEntryAsRead filled_;  // the entry the row was filled from
    bool filling_ = false;
    bool saving_ = false;  // while a save waits for the journal
};

// The window of the main window, made (and loaded) on first use; shown with the focus.
frmSlsRead& ShowSalesRead(MainWindow& main, Station& station);

} // namespace wf
