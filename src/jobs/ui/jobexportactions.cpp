/*
 * Exports the job shown in the review window. Both export functions go through shownJobForExport,
 * which settles unsaved edits and reads the record from the jobs file, and then hand that copy to
 * their writer. The installer separately hooks the web reports to the main window's timer.
 */
#include "jobs/ui/jobexportactions.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/openforscope.h"
#include "core/station.h"
#include "jobs/jobexports.h"
#include "files/jobrecord.h"
#include "jobs/ui/frmwipreview.h"
#include "platform/dialogs.h"
#include "shell/ui/mainwindow.h"

#include <optional>

namespace wf {

namespace {

std::optional<JobRecord> shownJobForExport(frmWipReview& review, Station& station)
{
    if (review.Loaded.RcrdNmbr <= 0)
        return std::nullopt;
    // The save runs only when there are changes, and only Refused stops the export.
    if (review.Loaded.RcrdChngd && review.RecordChanges() == LoadedJob::SaveResult::Refused)
        return std::nullopt;
    Catalogue& files = station.catalogue;
    try {
        OpenForScope jobs(files, wipfile::WipFile, [&files] { files.OpenJobsCurrentFile(false); },
                          [&files] { files.CloseJobsCurrentFile(); });
        // Read while the scope above is alive, since it supplies the open file.
        return ReadJobRecord(files, review.Loaded.RcrdNmbr);
    } catch (const FileError& error) {
        station.env.dialogs->tell(QStringLiteral("Encountered error # %1 (%2) while reading '%3'.")
                                      .arg(error.number())
                                      .arg(error.description(), station.paths.WipFilePath));
        return std::nullopt;
    }
}

} // namespace

bool WriteShownJobInfo(frmWipReview& review, Station& station, const JobPrintSettings& settings)
{
    const std::optional<JobRecord> job = shownJobForExport(review, station);
    // The writer is not called without a record, so a refused save or failed read also comes out
    // as false.
    return job && WriteJobInfo(station, *job, settings);
}

bool WriteShownMailItem(frmWipReview& review, Station& station)
{
    const std::optional<JobRecord> job = shownJobForExport(review, station);
    return job && WriteMailItem(station, *job);
}

void InstallJobExports(MainWindow& main, Station& station)
{
    // The station is captured by reference and must outlive the timer's use of this handler.
    main.timerJobs.WriteWebReports = [&station] { WriteWebReports(station); };
}

} // namespace wf
