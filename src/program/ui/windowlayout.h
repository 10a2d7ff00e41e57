#pragma once

#include <QMargins>
#include <QRect>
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

// Sets a top-level window's outer place and size.
void SetFramePlace(QWidget& window, const WindowPlace& place);

// Sizes and places the start-up window for a screen of that width.
void PlaceStartupWindow(QWidget& startupWindow, int screenWidthPixels);

// The main window's outer place (pixels) on a screen whose free area is `available`,
// for a window system that puts `borders` around the window. Its top is the free
// area's top, so the title bar, where the clock and the station's notices are shown,
// is on the screen. Where the free area leaves the inside at least the design's
// 1024 pixels, the window spans the free width; on a narrower screen the inside is
// the design width from the screen's left edge, the borders falling outside it. The
// height is the start-up window's.
QRect MainWindowFrame(const QRect& available, const QMargins& borders);

// Start-up's layout of the main window: it takes its place on the screen's free area
// (MainWindowFrame, put right again once the window system has framed it); the four
// call sheet windows are made when missing and laid out in two columns of two; their
// desk lists are filled from the station list.
void ArrangeMainWindows(frmMDIMenu& main, CallsheetWindowSet& callsheets, const QRect& availableScreen);

// Places the main window on the free area, and again each time the window system's
// borders around it change (they are known only once it is shown and framed).
void PlaceMainWindow(QWidget& main, const QRect& availableScreen);

} // namespace wf
