#pragma once

#include "platform/ui/form.h"
#include "startup/copyupdates.h"

#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace wf {

class MainTimerControl;
class Station;

// "Transfer Updated Files to Other Stations": copies this station's updated
// customer database or street list onto the other stations' drives, one drive at
// a time, while the archiving notice keeps their copies closed. In its "View
// Backups" mode it chooses the backup folder that backup view reads. The opener
// sets the mode as the caption before the window is first shown.
class frmCopyUpdates : public Form {
    Q_OBJECT
public:
    frmCopyUpdates(Station& station, MainTimerControl* timers, QWidget* parent = nullptr);

    QLabel* lblInstrct;
    QComboBox* Drive1;
    QListWidget* Dir1;
    QLabel* lblStatus;
    QPushButton* cmdUpdate;
    QPushButton* cmdExit;

    QString UpdateMode;
    QString TargetDrive;
    QString DrivesUpdated;

    // Called with the checked backup folder when "Okay" accepts it (the window is
    // then unloaded).
    std::function<void(const QString& folder)> enterBackupView;
    // The folder Dir1 shows now, as the user reads it ("G:\wf\Backups").
    QString dirPath() const { return dirShown_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void firstActivation();
    void Drive1_Change();
    void setDirPath(const QString& shown);
    void Dir1_Select();
    void cmdUpdate_Click();
    void copyToTarget();
    // The station drive of the chosen letter, or null when none is listed.
    const StationDrive* targetStationDrive() const;
    void chooseBackup();
    void cmdExit_Click();
    QString realPath(const QString& shown) const;
    QString selectedFolder() const;

    Station& station_;
    MainTimerControl* timers_;
    std::optional<CopyMode> mode_;
    QList<StationDrive> drives_;
    QString dirShown_;
    bool activated_ = false;
    bool closing_ = false;
    int asking_ = 0;
};

// Shows the window in a copy mode ("CstmrDbase", "StreetList", "StreetList+") and
// waits, letting events run, until it is closed.
void ShowCopyUpdates(Station& station, MainTimerControl* timers, const QString& mode, QWidget* parent = nullptr);

} // namespace wf
