#pragma once

#include "journals/salesentrylines.h"
#include "journals/salesrecording.h"
#include "journals/ui/frmarinput.h"
#include "platform/canvas.h"
#include "platform/ui/form.h"
#include "shell/ui/printmenu.h"

#include <QList>
#include <QPointer>

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wf {

class MainWindow;
class SpinButton;
class Station;
class frmARInput;

// "Sales Entry Program": completed sales typed one line each into the purple entry
// line, checked (CheckEntryLine) and held as pending lines of the session, and saved
// to the sales journal together (RecordSalesEntries). The ten newest journal lines
// show above the entry line and the two after it below, printed on the window's
// persistent image, which Ctrl-P prints; the spin button and the Up and Down keys step
// back onto a pending line to change it. Another window drives the same window
// through EnteringData, EnterItem and RecordEntries, then unloads it.
class frmSlsEnter : public Form, public PersistentDrawing, private SalesEntryWindowSide {
    Q_OBJECT
public:
    static constexpr int FormWidth = 7710;
    static constexpr int FormHeight = 5160;
    static constexpr int LineHeight = 195;
    static constexpr int TablePositions = 251;  // positions 0 to 250

    frmSlsEnter(MainWindow& main, Station& station, QWidget* parent = nullptr);
    ~frmSlsEnter() override;

    // Loads the session table: the ten newest journal lines at positions 0 to 9 after
    // the journal's check; a failed check leaves the window to close at activation.
    void Form_Load();
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift);

    void ShowEntryList();
    // The current item stored at EntryPos (asking for a zip code where the export
    // needs one and the job gave none).
    void StoreCurrentItem(bool askZipCode = true);

    void txtEnterLn_KeyDown(int& KeyCode, int Shift);
    void txtEnterLn_KeyPress(int& KeyAscii);
    // Enter in the entry line: the line checked and, when accepted, stored; true then.
    bool EnterLine();
    void Spin1_SpinUp();
    void Spin1_SpinDown();
    void cmdRecord_Click();
    void cmdExit_Click();

    // Whether SchdList holds a line of the invoice waiting for its report.
    bool IsAppmntOutstndng(qint32 invoice);

    // The driving window's requests, in their order for each line: EnteringData puts
    // the line into the entry box over the list drawn anew, EnterItem checks and
    // stores it as Enter does under the remote entry rules (true when it was stored),
    // and after the last line RecordEntries records the session; the caller then
    // unloads the window. A window whose journal check failed refuses the lines.
    void EnteringData(const QString& line);
    bool EnterItem();
    bool RecordEntries();

    // PersistentDrawing
    QImage persistentImage() const override;
    const CanvasFont& lineFont() const { return lineFont_; }

    // Window state.
    QList<SalesSessionLine> SessionTable;
    int EntryPos = 0;
    int LastEntryPos = -1;
    qint64 JournalRecordCount = 0;
    bool EditingEntry = false;
    bool FundsSearchRunning = false;
    bool loadedCorrectly() const { return loadedCorrectly_; }
    // The billing details window of the session, whose list holds the receivables
    // gathered for billed lines; none before the first billed line.
    frmARInput* arInput() const;

    // A second canvas the list is drawn on besides the window's surface (the tests'
    // recording canvas); none when null.
    Canvas* drawingEcho = nullptr;

    QLineEdit* txtEnterLn = nullptr;
    SpinButton* Spin1 = nullptr;
    QPushButton* cmdRecord = nullptr;
    QPushButton* cmdExit = nullptr;
    ControlArray<QLabel> Label1;
    QFrame* Shape1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    // SalesEntryWindowSide
    QObject* owner() override { return this; }
    void redrawList() override { ShowEntryList(); }
    void focusEntryBox() override;
    void setEntryEnabled(bool on) override;
    void showSearchProgress(const QString& text) override;
    bool letEventsRun() override;
    std::optional<ShownReceivableBoxes> lookUpReceivable(qint32 invoice) override;
    void hideReceivable() override;
    bool gatherReceivable(const ReceivableRequest& request) override;

    SalesRecordingResult record();
    void discardReceivables();
    QString entryLineText(const SalesSessionLine& line) const;
    void drawLine(double y, const SalesSessionLine& line, bool above);
    void clearSurface();

    MainWindow& main_;
    Station& station_;
    std::unique_ptr<ImageCanvas> canvas_;
    CanvasFont lineFont_;
    SalesEntryItem current_;
    bool loadedCorrectly_ = false;
    bool listNeedsDrawing_ = true;
    bool remote_ = false;  // a driving window's request is under way
    bool saveWasEnabled_ = false;  // Save's state before the receipts search
    QPointer<frmARInput> arInput_;
};

// The window of the main window: the loaded one, else one made and loaded now; shown
// and given the focus (F9, the "SlsEnter" button and mnuSlsEntr).
frmSlsEnter& ShowSalesEntry(MainWindow& main, Station& station);
// The same, loaded but not shown: what a driving window refers to.
frmSlsEnter& SalesEntryOf(MainWindow& main, Station& station);

} // namespace wf
