#pragma once

#include "platform/canvas.h"
#include "platform/ui/form.h"
#include "shell/ui/printmenu.h"

#include <functional>
#include <memory>

class QPushButton;

namespace wf {

struct ApplicationRecord;
class FileError;
class ImageCanvas;
class MainWindow;
class Station;

// The applications journal viewer ("History of Credits to Receivables, Based on
// Payments Received"), read-only: AppsJrnl forty records a page from its last page, a
// client's account file (`*.eda`) with its running balance the same way, and a search
// of the journal newest first, forty matches a page. The lines are drawn on the
// window's persistent image left of the yellow button strip, which Ctrl-P prints.
class frmAppsJrnl : public Form, public PersistentDrawing {
    Q_OBJECT
public:
    static constexpr int FormWidth = 12150;
    static constexpr int FormHeight = 8235;
    static constexpr int DrawingWidth = 10710;  // the lines' area, left of the strip
    static constexpr int LineHeight = 195;

    frmAppsJrnl(MainWindow& main, Station& station, QWidget* parent = nullptr);
    ~frmAppsJrnl() override;

    void Form_Load();
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift);

    void cmdShowApps_Click();
    void cmdShowEda_Click();
    void cmdSearch_Click();
    void cmdRsmSrch_Click();
    void cmdExit_Click();

    void ShowJournalPage();
    void ShowAccountPage();
    void TurnPage(int direction);
    bool searchRunning() const { return SearchRunning; }

    // PersistentDrawing
    QImage persistentImage() const override;

    // Window state.
    qint32 PageCnt = 1;
    qint32 PageNmbr = 1;
    qint64 RcrdCnt = 0;
    qint64 EdaCnt = 0;
    QString EdaPath;
    QString SrchTrgt;
    qint64 SrchStart = 0;
    int SrchPage = 1;
    bool SearchRunning = false;

    // A second canvas the lines are drawn on besides the window's image (the tests'
    // recording canvas), a clearing being a white box over the lines' area.
    Canvas* drawingEcho = nullptr;
    // Records a search reads between letting pending events run.
    int SearchEventsEvery = 256;

    QPushButton* cmdRsmSrch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdShowApps = nullptr;
    QPushButton* cmdShowEda = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    QPushButton* button(const char* name, const QString& caption, int top);
    void forCanvases(const std::function<void(Canvas&)>& draw);
    void clearDrawing();
    void printRow(int row, const QString& text);
    void printColumns(int row, const QList<std::pair<int, QString>>& line);
    void printRecord(int row, const ApplicationRecord& record, bool account);
    void printHead(bool account);
    void runSearchPage();
    void tellReadFailure(const QString& path, const FileError& error);

    MainWindow& main_;
    Station& station_;
    std::unique_ptr<ImageCanvas> canvas_;
    CanvasFont lineFont_;
};

// The window of the main window, made (and loaded) on first use; shown with the focus
// (Alt-F9, the "AppsJrnl" button and mnuFndsApplctn).
frmAppsJrnl& ShowAppsJrnl(MainWindow& main, Station& station);

} // namespace wf
