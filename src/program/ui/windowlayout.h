#pragma once

#include <QSize>

class QWidget;

namespace wf {

class CallsheetWindowSet;
class frmMDIMenu;

// A window's outer place and size, twips.
struct WindowPlace {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// The start-up window is a little larger than the 1024 x 768 design: 15540 by 11640
// twips. On a screen up to 1024 pixels wide its borders lie just outside the screen
// (left -90, top -60); on a wider one it stands at the top with its right edge 15 twips
// beyond the screen's.
constexpr double StartupWindowWidth = 15540;
constexpr double StartupWindowHeight = 11520 + 120;
WindowPlace StartupWindowPlace(int screenWidthPixels);

// A top-level window's outer place and size, and setting them.
WindowPlace FramePlace(const QWidget& window);
void SetFramePlace(QWidget& window, const WindowPlace& place);

// Sizes and places the start-up window for a screen of that width.
void PlaceStartupWindow(QWidget& startupWindow, int screenWidthPixels);

// Start-up's layout of the main window: it takes the start-up window's place and size
// (or, without a start-up window, the place one would have on this screen); the four
// call sheet windows are made when missing and laid out in two columns of two; their
// desk lists are filled from the station list.
void ArrangeMainWindows(frmMDIMenu& main, CallsheetWindowSet& callsheets, QSize availableScreen,
                        QWidget* startupWindow = nullptr);

} // namespace wf
