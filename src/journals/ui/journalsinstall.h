#pragma once

namespace wf {

class MainWindow;
class Station;

// The journals' keys and menu items on the main window, one block for each window.
void InstallJournals(MainWindow& main, Station& station);

} // namespace wf
