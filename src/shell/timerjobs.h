#pragma once

#include <QStringList>
#include <QtGlobal>

#include <array>
#include <functional>

namespace wf {

// This desk's call sheet alarms as the alarm check last counted them: sheets past
// due, sheets needing attention now, and the slot numbers of the first ten past
// due (entries 1 to 10).
struct CallsheetAlarmCounts {
    qint16 OverdueCallsheetCount = 0;
    qint16 AttentionCallsheetCount = 0;
    std::array<qint16, 11> OverdueCallsheetNumbers{};
};

// The timed work of other parts that the minute's tick runs: each does nothing
// until its part sets it on the main window (MainWindow::timerJobs).
struct MainTimerJobs {
    // Leaves the view of backup files.
    std::function<void()> ToggleBackupView;
    std::function<void()> MakeWipAlerts;
    std::function<void()> MakeSupervisorWipAlerts;
    // The nightly auto-archive.
    std::function<void()> RunAutoArchive;
    // Archives the schedule list (with its own confirmation) and writes SchdArcd.Log.
    std::function<void()> ArchiveScheduleList;
    // Brings the parts windows in step after the nightly run purged the parts files
    // (PrtsRqst now holding `requestCount` requests); what they would tell is added to
    // the notes.
    std::function<void(qint64 requestCount, QStringList& notes)> PartsFilesPurged;
    std::function<void()> WriteWebReports;
};

} // namespace wf
