#pragma once

namespace wf {

class CallsheetWindowSet;
class MapShowDemo;
class Station;
struct DemoStage;
class frmMDIMenu;

// Makes the main window's showcase of dispatch maps, with the slide show's logo
// window and the main window's frmMap as its stage, and gives the call sheet windows
// Ctrl+M to start it (ignored while a demonstration runs). Kept as long as the main
// window.
MapShowDemo& InstallMapShow(frmMDIMenu& main, Station& station, CallsheetWindowSet& windows, const DemoStage& logo);
// The main window's showcase, or nullptr before it is installed.
MapShowDemo* MapShowOf(const frmMDIMenu& main);

} // namespace wf
