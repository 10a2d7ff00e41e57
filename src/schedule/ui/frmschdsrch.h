#pragma once

#include "platform/ui/form.h"
#include "files/schdlist.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wf {

class ImageCanvas;
class Station;
class MainWindow;

// The schedule archive search, a child of the main window: archived appointments
// whose short name matches the target, newest first, 19 to a page, printed on the
// form's surface; a click on a result line opens a new line in the schedule list
// with that appointment's customer values.
class frmSchdSrch : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 8190;
    static constexpr int FormHeight = 3780;
    static constexpr int PanelLeft = 6300;
    static constexpr int LineHeight = 195;
    static constexpr int LinesPerPage = 19;
    static constexpr int HighestPickLine = 24;

    // `picked` gets the archived line of a pick (the window opens the schedule list's new line).
    explicit frmSchdSrch(Station& station, std::function<void(const SchdListEntry&)> picked = {},
                         QWidget* parent = nullptr);
    ~frmSchdSrch() override;

    // One line printed on the surface since it was last cleared: a result with its
    // archive record number, or a closing message (record 0).
    struct PrintedLine {
        qint64 record = 0;
        QList<std::pair<int, QString>> columns;
    };

    void Form_Activate() override;
    void RunSearch();
    void cmdNxtPg_Click();
    void cmdExit_Click();
    // A press on the surface at (X, Y) twips: picks the result line there.
    void Form_MouseDown(int Button, int Shift, double X, double Y);
    bool searching() const { return searching_; }

    // Search state.
    qint64 ArchiveRecordCount = 0;
    qint64 SearchPosition = 0;
    bool AbortSearch = false;
    bool MorePages = false;
    int LineCount = 0;
    QList<PrintedLine> Printed;

    QLineEdit* txtTrgt = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdNxtPg = nullptr;
    QPushButton* cmdExit = nullptr;

    QWidget* surface() const { return surface_; }
    const ImageCanvas& surfaceImage() const { return *canvas_; }

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void txtTrgt_KeyDown(int& KeyCode, int Shift);
    void printLine(const PrintedLine& line);
    void printMessage(const QString& text);
    void clearSurface();
    void setLabelsVisible(bool visible);

    Station& station_;
    std::function<void(const SchdListEntry&)> picked_;
    std::unique_ptr<ImageCanvas> canvas_;
    QWidget* surface_ = nullptr;
    bool searching_ = false;
    bool closeAfterSearch_ = false;
    bool swallowEnter_ = false;
};

// Alt-F5 and the menu's "ScheduleList Archive" open the search (one at a time); a
// pick opens a new line in the schedule list window.
void InstallSchdSrch(MainWindow& main, Station& station);

} // namespace wf
