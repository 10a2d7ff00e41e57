#pragma once

namespace wf {

class CallsheetWindowSet;
class Station;
class SlideShowDemo;
class frmMDIMenu;

// Makes the main window's slide-show demonstration, with the program's logo window,
// exit routine, menu walk, time clock and call sheets as its stage, and gives the call
// sheet windows Ctrl+S to start it (ignored while one runs). Kept as long as the main
// window.
SlideShowDemo& InstallSlideShow(frmMDIMenu& main, Station& station, CallsheetWindowSet& windows);
// The main window's demonstration, or nullptr before it is installed.
SlideShowDemo* SlideShowOf(const frmMDIMenu& main);

} // namespace wf
