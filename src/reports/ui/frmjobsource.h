#pragma once

#include "platform/ui/form.h"
#include "reports/jobsourcecount.h"
#include "reports/jobsourcepages.h"

#include <functional>
#include <memory>

class QScrollArea;

namespace wf {

class ImageCanvas;
class MainWindow;
class Station;

// "Source of Business Info", a child of the main window: every activation counts the
// job-source survey afresh and shows page 1 of its seven result pages, drawn on the
// window itself. PgUp and PgDn step through the pages (a beep at either end), P
// prints all seven, Esc closes the window.
class frmJobSource : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 11160;
    static constexpr int FormHeight = 7065;

    // `demoRunning` tells whether the slide-show demonstration drives the program.
    frmJobSource(Station& station, std::function<bool()> demoRunning, QWidget* parent = nullptr);
    ~frmJobSource() override;

    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift);
    // Draws page `number` on the window and makes it the current page.
    void ShowPage(int number);
    // Prints the seven pages, each a print document of its own.
    void PrntAllPgs();

    // The page drawn last on the window, 0 while none is.
    int CurrentPage = 0;
    const JobSourceTallies& tallies() const { return tallies_; }
    const JobSourcePage& shownPage() const { return shown_; }
    const ImageCanvas& surfaceImage() const { return *canvas_; }

private:
    Station& station_;
    std::function<bool()> demoRunning_;
    JobSourceTallies tallies_;
    JobSourceKeptValues kept_;
    JobSourcePage shown_;
    std::unique_ptr<ImageCanvas> canvas_;
    QScrollArea* scroll_ = nullptr;
    QWidget* surface_ = nullptr;
};

// Ctrl-F11 (the toolbar's F11 button clicked with Ctrl gives the same key) and the
// menu item mnuCtrlF11 show the window (one at a time) and give it the focus.
void InstallJobSource(MainWindow& main, Station& station);

} // namespace wf
