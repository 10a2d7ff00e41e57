#pragma once

#include "platform/ui/form.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class QMdiSubWindow;
class QPushButton;

namespace wf {

class CallsheetWindowSet;
class frmArchiveSheet;
class frmArchvBrwse;

// What the archive browser keeps for the whole program run, through its closings:
// the sheet of the first pane (0 until the first display: the newest sheet), the
// count of archived sheets last read, and the bar while the browser is open.
class ArchiveBrowserMemory : public QObject {
    Q_OBJECT
public:
    explicit ArchiveBrowserMemory(CallsheetWindowSet& windows);
    CallsheetWindowSet& windows;
    qint64 ArchivePageFirstSheet = 0;
    qint64 ArchivedCallsheetCount = 0;
    QPointer<frmArchvBrwse> bar;
};

// The archive browser's bar along the top of the main window: pages through the
// archive four sheets at a time (by 1, 10, 100 or 1000 pages, or to either end),
// searches backwards for a name, street address or telephone, and closes the
// browser. Its four panes lie over the four call sheet windows.
class frmArchvBrwse : public Form {
    Q_OBJECT
public:
    static constexpr int BarHeight = 660;

    explicit frmArchvBrwse(ArchiveBrowserMemory& memory, QWidget* parent = nullptr);
    ~frmArchvBrwse() override;

    CallsheetWindowSet& windowSet() const { return memory_.windows; }
    ArchiveBrowserMemory& memory() const { return memory_; }

    QPushButton* cmdSrch = nullptr;
    QPushButton* cmdUp10 = nullptr;
    QPushButton* cmdDn10 = nullptr;
    QPushButton* cmdUp100 = nullptr;
    QPushButton* cmdDn100 = nullptr;
    QPushButton* cmdUp1000 = nullptr;
    QPushButton* cmdDn1000 = nullptr;
    QPushButton* cmdFrstPg = nullptr;
    QPushButton* cmdLstPg = nullptr;
    QPushButton* cmdExit = nullptr;

    // The call sheet window (1 to 4) that becomes the one in use again when the
    // browser closes.
    qint16 SaveActvFrmNmbr = 1;
    bool SearchRunning = false;
    bool SearchCancelRequested = false;
    QString SearchTarget;
    // Index 1 to 4; index 0 is not used.
    std::array<QPointer<frmArchiveSheet>, 5> ArchiveSheetPanes{};

    // Shows the bar and the panes 1 to 4 (loading them first when needed); while
    // the browser is open, brings them forward without reloading anything.
    void ShowSetup();
    void ShowArchivePage();
    void PageArchiveDown(int pages);
    void PageArchiveUp(int pages);
    void ShowFirstArchivePage();
    void ShowLastArchivePage();
    void Search();
    void cmdExit_Click();
    // Puts the call sheet window saved back in use and unloads the panes and the bar;
    // the windows under the panes stand as they stood when the browser opened, and
    // `toCallsheet` false (Exit) brings back in front another window the clerk opened
    // the browser from.
    void CloseBrowser(bool toCallsheet = true);
    // Runs the action now; while a search runs, calls the search off first and runs
    // the action once the search has stopped, so that nothing runs inside it.
    void whenIdle(std::function<void()> action);
    // The bar across the top of the main window, as at every activation.
    void PlaceArchiveBar();

protected:
    bool event(QEvent* event) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void buildControls();
    void load();
    void PlaceArchiveSheets();
    void Form_KeyDown(int& KeyCode, int Shift);
    void handleKey(int& KeyCode, int Shift);
    void runDeferred();

    ArchiveBrowserMemory& memory_;
    bool loaded_ = false;
    bool SearchPromptOpen = false;
    bool KeyHandledByBar = false;
    bool closing_ = false;
    std::function<void()> deferred_;
    // The main window's windows as the browser found them, bottom to top, and the one
    // in use then.
    QList<QPointer<QMdiSubWindow>> stacking_;
    QPointer<QMdiSubWindow> cameFrom_;
};

// Opens the archive browser of these call sheet windows (or brings it forward).
// An edit pending in a call sheet window is saved first; when that save fails the
// browser stays closed, so the edit is never written into another window's sheet.
void ShowArchiveBrowser(CallsheetWindowSet& windows);
// The bar of the open browser, or nullptr.
frmArchvBrwse* OpenArchiveBrowser(const CallsheetWindowSet& windows);
// Ctrl-F2 and the main menu's archived call sheets item.
void InstallArchiveBrowser(CallsheetWindowSet& windows);

} // namespace wf
