#pragma once

#include "files/partsarchive.h"
#include "parts/partsordering.h"
#include "platform/ui/form.h"
#include "shell/ui/printmenu.h"

#include <QEventLoop>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QScrollBar;

namespace wf {

class Canvas;
class ImageCanvas;
class MainWindow;
class Station;

// The parts ordering window ("Parts Ordering and Inquiry"), a full-size child of the
// main window: the line list of one of ten views over PrtsRqst and PrtsPrcs, one screen
// line a box, drawn 18 lines a page on the window's own persistent image under a block
// of column headings, with a row of 23 edit boxes laid over the line being worked on.
// Every list is rebuilt from the files after a change that writes them; the window
// keeps record numbers (with the numbers each request was listed with), never records.
class frmPrtsPrcs : public Form, public PersistentDrawing {
    Q_OBJECT
public:
    static constexpr int FormWidth = 15360;
    static constexpr int FormHeight = 11520;
    static constexpr int ListTop = 750;
    static constexpr int TextTop = 820;
    static constexpr int LineHeight = 585;
    static constexpr int RowHeight = 195;
    static constexpr int LinesPerPage = 18;
    // The column groups' colours (Windows colour numbers), on the headings and the boxes
    // as on the lines of the page: the request's, the inquiry's, the supplier's
    // information and the order's status.
    static constexpr qint64 Green = 0x008000;   // 0, 128, 0
    static constexpr qint64 Olive = 0x008080;   // 128, 128, 0
    static constexpr qint64 Teal = 0x808000;    // 0, 128, 128
    static constexpr qint64 Purple = 0x800080;  // 128, 0, 128

    // The edit boxes, left to right, upper row then lower row.
    enum Box {
        Ref, Appl, Mk, Mdl, Srl, Rqst, Vndr, Whm, Mthd, InqDt, Cnfrmd, Expctd, Rcvd, Cst, Sld,
        Cstmr, Desc, Inst, PrtNmbr, Avlblty, Whlsl, Rtl, Nts, BoxCount
    };

    frmPrtsPrcs(MainWindow& main, Station& station, QWidget* parent = nullptr);
    ~frmPrtsPrcs() override;

    QImage persistentImage() const override;

    // ---- Loading, the options menu, keys and mouse ----
    // Draws the options menu of FileMode on the window (OptionLineTop keeps each option
    // line's top); a search box waiting for its target is closed.
    void ShowOptionsMenu();
    std::array<double, 10> OptionLineTop{};
    // Every key reaches the window before its boxes: F1, the program-wide keys, the page
    // keys, then the tables of the mode and the designation state.
    void Form_KeyDown(int& KeyCode, int Shift);
    // A click on the options menu, or on a line: by the buttons and Shift, Ctrl or Alt.
    void Form_MouseDown(int Button, int Shift, double X, double Y);
    // Makes position n (from 0) of the page shown the current line, or the list's last.
    void SetPageLine(int position);
    // One step back a call (Esc): the request window shown from here, the edit row
    // (recorded when changed), the options menu, leaving the window.
    void DoExit();
    // Shows the boxes of one request (its record number) in the current file.
    void RequestDisplay(qint64 requestRecord);

    // ---- Printing the designated lines ----
    // The inquiry sheet of the fax designations, then the question whether to record
    // the transmission on each line.
    void PrintFaxSheet();
    // One label a line designated for labels, handed to the label printing; the
    // designations are cleared afterwards, printed or not.
    void PrintLabels();

    // ---- Views and the line list ----
    // "Current" or "Archive": kept in FileMode; the window shows with the focus.
    void LoadForMode(const QString& mode);
    // Runs the view in ViewMode: views 0, 8 and 9 first wait for the search target in
    // txtFind (its Enter ends the wait); then the list is built and page 1 drawn.
    void StartView();
    void CreateLineList(bool calledForPurge);
    // The rebuild a purge asks for once it has archived: the view shown before the purge
    // comes back without the purge advice, as after the purge's own marking pass. With
    // `notes` (the nightly run, which nobody watches) what the rebuild would tell goes
    // there instead of into message boxes.
    void RebuildAfterPurge(QStringList* notes = nullptr);
    QString ViewCaption() const;
    void MarkRequestForArchive();
    void AddInquiryBox();
    // Behind the manager password (allowed when none is set).
    void DeleteInquiryBox();
    // A note in the job's history: the first for an invoice since the window opened
    // starts a new dated line, later ones join the last line after "; ".
    void AddHistoryNote(qint32 invoice, const QString& text, int newStatus);

    // ---- The page ----
    QString FitText(const QString& text, double width) const;
    // Draws line n (from 1) at y (0: at the canvas's current position) on the canvas.
    void DrawListLine(Canvas& canvas, int line, double y);
    void EraseLineArea(double y);
    // Clears the window, draws page CurrentPage and sets the main window's caption.
    void ShowPage();
    // The page as ShowPage draws it, on any canvas (the window's image, a recording).
    void DrawPage(Canvas& canvas);

    // ---- The archive ----
    // (FileMode "Archive", set up by LoadForMode: ArchiveRequestCount, 15 requests a
    // page, the light cyan background; read only.)
    static constexpr int ArchiveRequestsPerPage = 15;
    static constexpr int ArchiveTextTop = 800;
    static constexpr int SearchBoxesPerScreen = 17;  // a screen is full above this
    static constexpr int SearchProgressEvery = 500;
    // Draws archive page CurrentPage (1 to PageCount); a page taller than the window is
    // drawn on a surface as tall as it needs, scrolled with vsbArchive.
    void ShowArchivePage();
    // Runs one search of the kind in ViewMode (0 part number, 8 customer, 9 invoice):
    // asks the target in txtFind, then prints the matches from the newest request back,
    // pausing on a full screen. Escape stops it, any other key resumes it.
    void SearchArchive();
    // The key handling while a search runs: Escape stops it, any other key ends a wait.
    // True when the key was taken.
    bool ArchiveSearchKey(int KeyCode);
    qint64 ArchiveRequestCount = 0;
    bool SearchRunning = false;
    // A second canvas the archive page and the search print on besides the window's
    // surface, at the same positions (the tests' recording canvas); none when null.
    Canvas* archiveEcho = nullptr;
    QScrollBar* vsbArchive = nullptr;

    // ---- The edit row ----
    void PlaceEditRow();
    void HideEditRow();
    void LoadEditRow(int line);
    void MoveEditRow();
    void MoveToNextLine();
    void MoveToPreviousLine();
    void TurnPage(int step);
    void ShowEditRow();
    bool editRowShowing() const;
    // Opens the row on line n of the page shown (0 to 17), as a click on it does.
    void OpenEditRow(int pageLine);
    // Writes the row, which holds line n, back to the files; false when nothing was
    // written (refused, gone or failed: the row stays as it is).
    bool RecordEditRow(int line);
    // False when the line was not designated (no vendor given, no instruction, or the
    // vendor's change refused).
    bool DesignateForFax();
    void ShowParentRequest();

    // The jobs-current window as the history notes meet it, set while it shows: its
    // unsaved edits recorded before a note, and its job loaded again after a note on it.
    struct JobWindowLink {
        std::function<void()> recordChanges;
        std::function<void(qint32 invoice)> reloadJob;
    };
    JobWindowLink jobWindow;

    // ---- Window state ----
    int ViewMode = partsview::AllItems;
    QString FileMode = QStringLiteral("Current");
    QList<PartsLine> Lines;  // line n at index n - 1
    int LineCount() const { return int(Lines.size()); }
    int PageCount = 1;
    int CurrentPage = 1;
    int SavedMode = partsview::AllItems;
    bool PurgePending = false;
    QList<qint32> InvoicesNoted;
    QList<bool> FaxMarks;
    QList<bool> LabelMarks;
    int FaxCount = 0;
    int LabelCount = 0;
    QString FaxVendor;
    QString FaxWhom;
    int PageLine = 0;
    int CurrentLine = 0;
    int PreviousPageLine = 0;
    int PreviousLine = 0;
    bool EditChanged = false;
    int EditRowPage = 0;
    int EditRowLine = 0;  // the line the edit row's boxes were loaded from
    bool NextLineBusy = false;
    bool PreviousLineBusy = false;
    bool KeyWaitDone = false;
    bool OptionsShown = true;
    bool RequestShownFromHere = false;

    std::array<QLineEdit*, BoxCount> boxes{};
    QLineEdit* txtRef = nullptr;
    QLineEdit* txtAppl = nullptr;
    QLineEdit* txtMk = nullptr;
    QLineEdit* txtMdl = nullptr;
    QLineEdit* txtSrl = nullptr;
    QLineEdit* txtRqst = nullptr;
    QLineEdit* txtVndr = nullptr;
    QLineEdit* txtWhm = nullptr;
    QLineEdit* txtMthd = nullptr;
    QLineEdit* txtInqDt = nullptr;
    QLineEdit* txtCnfrmd = nullptr;
    QLineEdit* txtExpctd = nullptr;
    QLineEdit* txtRcvd = nullptr;
    QLineEdit* txtCst = nullptr;
    QLineEdit* txtSld = nullptr;
    QLineEdit* txtCstmr = nullptr;
    QLineEdit* txtDesc = nullptr;
    QLineEdit* txtInst = nullptr;
    QLineEdit* txtPrtNmbr = nullptr;
    QLineEdit* txtAvlblty = nullptr;
    QLineEdit* txtWhlsl = nullptr;
    QLineEdit* txtRtl = nullptr;
    QLineEdit* txtNts = nullptr;
    QLabel* lblFind = nullptr;
    QLineEdit* txtFind = nullptr;

    void Form_Activate() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void Form_Unload(int& Cancel) override;

private:
    void buildControls();
    // The tables of Form_KeyDown; true for the rows that end the key's handling early.
    bool archiveKeys(int& KeyCode, int Shift);
    bool currentKeys(int& KeyCode, int Shift);
    // Ctrl+Enter on the open line: designated for fax, recorded and closed.
    void designateOpenLine();
    void openRowOnPageLine(int pageLine);
    // Records a changed edit row, open or hidden on another page, and forgets the hidden
    // one's page; false when the recording was refused (the row keeps its edits).
    bool settleRow();
    // The lines a designation list marks, in list order.
    QList<int> designatedLines(const QList<bool>& marks) const;
    // Loads the designated lines into the edit row one after another and gives their texts.
    QList<PartsRowTexts> loadDesignatedRows(const QList<int>& lines);
    // The edit row loaded again with its own line after the designated lines used it.
    void reloadOwnRow(int line, bool hadRow);
    void setRowTexts(const PartsRowTexts& row);
    void setMainCaption(const QString& caption);
    void tellEditRowLeftOpen();
    void box_KeyDown(int index, int& KeyCode, int Shift);
    void box_KeyPress(int index, int& KeyAscii);
    void box_Change(int index);
    void box_LostFocus(int index);
    void txtFind_KeyDown(int& KeyCode, int Shift);
    void focusBox(int index, bool caretAtEnd);
    // One line down (1) or up (-1), turning the page at its end.
    void moveLine(int step);
    PartsRowTexts rowTexts() const;
    void rebuildAndShow();
    bool tellFailure(const QString& path, const std::function<void()>& work);
    // Where the rebuild after a nightly purge puts what it would tell; none otherwise.
    QStringList* heldNotes_ = nullptr;
    void clearWindow();
    double lineY(int pageLine) const { return TextTop + double(LineHeight) * pageLine; }
    // One archived request and its boxes at the canvas's print position, which it leaves
    // below the request's separator; `page` writes the invoice with its leading zeros.
    void printArchivedRequest(Canvas& canvas, const PartsRequestArchiveEntry& request,
                              const QList<PartsProcessArchiveEntry>& boxes, bool page);
    void fillBelow(Canvas& canvas);
    void forArchiveCanvases(const std::function<void(Canvas&)>& draw);
    void setSurfaceHeight(double heightTwips);
    void waitForSearchKey();
    // Shows txtFind and waits for its Enter (target_ then holds the text); false when
    // the window went away first.
    bool waitForTarget();

    MainWindow& main_;
    Station& station_;
    std::unique_ptr<ImageCanvas> canvas_;
    QString target_;       // the search target of views 0, 8 and 9
    QString mainCaption_;  // what this window last wrote into the main window's caption
    PartsLine rowLine_;    // the line the edit row was loaded from
    QEventLoop* findWait_ = nullptr;
    QEventLoop* searchWait_ = nullptr;
    bool filling_ = false;
    bool dateCheckRunning_ = false;
    bool swallowCharacter_ = false;
};

// The parts ordering window of the main window, made on first use (hidden).
frmPrtsPrcs& PartsOrderingFormOf(MainWindow& main, Station& station);

} // namespace wf
