#pragma once

#include <QColor>
#include <QString>

#include <functional>

namespace wf {

class Station;

// What backup view changes on the main window: its background, the blinking
// caption timer and the page of call sheets, reloaded from the folders in force.
struct BackupViewHost {
    std::function<void(const QColor&)> setBackColor;
    std::function<void(bool)> setCaptionTimer;
    std::function<void()> showLastCallsheetPage;
    // Opens the chooser of a backup folder (the copy window in its "View Backups" mode).
    std::function<void()> chooseBackupFolder;
};

inline const QColor LiveBackColor(0, 128, 128);
inline const QColor BackupBackColor(255, 0, 0);

// Enters backup view on a folder already checked (BackupFolderProblem): the folders
// and paths move, the window turns red, the page reloads and the caption blinks.
void EnterBackupView(Station& station, const BackupViewHost& host, const QString& folder);
// Outside backup view opens the folder chooser; in it returns to the live folders,
// the teal background and the live call sheets.
void ToggleBackupView(Station& station, const BackupViewHost& host);

} // namespace wf

namespace wf {

class MainWindow;

// Gives the main window backup view: Alt-F1, the "View Backups" item after its
// help box, and the minute's reminder. `showLastCallsheetPage` reloads the page.
void registerBackupView(MainWindow& window, Station& station, std::function<void()> showLastCallsheetPage);

} // namespace wf
