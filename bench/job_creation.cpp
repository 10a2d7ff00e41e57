// Creates jobs in a JobsCurrent file of 20,000 jobs with 50,000 department
// assignments: the job record and its assignment appended after the last job (target
// under 100 ms), and with a typed number at the middle of the file, where both go in
// their places (target under 2 seconds); then times the department look-up.

#include "benchstation.h"
#include "core/catalogue.h"
#include "core/records.h"
#include "core/station.h"
#include "files/departments.h"
#include "jobs/jobcreation.h"
#include "files/jobrecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using wf::bench::CountingDialogs;

// Takes its own copy of the values, so sorting leaves the caller's list in the order measured. The
// list must not be empty. Of 5 values it returns the third; of an even count, such as 1,000, the
// upper of the two middle ones.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

// Fills both files, runs five rounds that each create one job past the end and one in the middle,
// then times 1,000 look-ups. The files grow by two jobs a round, so later rounds work on slightly
// longer files.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Jobs = 20000;
    constexpr int Assignments = 50000;
    constexpr int Rounds = 5;
    constexpr qint32 First = 100000;

    wf::bench::BenchStation bench;
    const QTemporaryDir& folder = bench.folder;
    const CountingDialogs& dialogs = bench.dialogs;
    wf::Station& station = bench.station;
    station.stations.StationInitials = QStringLiteral("OF");
    station.paths.WipFilePath = folder.filePath(QStringLiteral("WipFile"));
    station.paths.WipFileLogPath = folder.filePath(QStringLiteral("WipFile.Log"));
    station.paths.InvLogPath = folder.filePath(QStringLiteral("InvLog"));
    station.paths.DeptAsndPath = folder.filePath(QStringLiteral("DeptAsnd"));
    station.paths.DeptListPath = folder.filePath(QStringLiteral("DeptList"));

    // Jobs on even numbers; the assignments spread over the same range.
    {
        QFile jobs(station.paths.WipFilePath);
        QFile assigned(station.paths.DeptAsndPath);
        if (!jobs.open(QIODevice::WriteOnly) || !assigned.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write the files in %s\n", qPrintable(folder.path()));
            return 1;
        }
        wf::JobRecord job;
        job.Desk = QStringLiteral("OF");
        job.CustomerName = QStringLiteral("Bench customer");
        job.History = QStringLiteral("1/2/25 9:05: Job created by OF");
        for (int i = 0; i < Jobs; ++i) {
            // Even numbers from 100000 to 139998, in ascending order; the odd ones between them
            // stay free for the insertions.
            job.InvoiceNumber = First + 2 * i;
            jobs.write(job.toRecord());
        }
        for (int i = 0; i < Assignments; ++i) {
            // The index is scaled by 0.8, so the numbers ascend from 100000 to 139999 without a
            // gap, and every fourth number gets two assignments: indexes 0 and 1 both give 100000,
            // index 2 gives 100001.
            wf::DepartmentAssignment a{First + qint32(qint64(i) * 2 * Jobs / Assignments), QStringLiteral("SERVICE")};
            assigned.write(a.toRecord());
        }
    }

    // Creates one job with its department assignment and returns the milliseconds both took
    // together, or -1 when the job record was not written. The job is filled in before the timer
    // starts.
    auto create = [&](qint32 number) {
        wf::NewJob job;
        job.InvNmbr = QString::number(number);
        job.Dept = QStringLiteral("SERVICE");
        job.Boxes[0] = QStringLiteral("Bench customer");
        QElapsedTimer timer;
        timer.start();
        const bool written = wf::CreateJobRecord(station, job) == wf::JobRecordResult::Written;
        wf::RecordDepartmentAssignment(station, job);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        return written ? ms : -1.0;
    };

    std::vector<double> appends;
    std::vector<double> insertions;
    int failures = 0;
    for (int r = 0; r < Rounds; ++r) {
        // 140000, 140002 and so on to 140008: each lies above the last job and above the round
        // before, so it goes at the end.
        const double a = create(First + 2 * Jobs + 2 * r);
        // 120001, 120003 and so on to 120009: odd numbers, so none is taken yet, and each falls
        // between two jobs at the middle of the file.
        const double m = create(First + Jobs + 1 + 2 * r);
        // A failed creation also leaves its -1 in the lists, so the printed times hold only when
        // no failures are reported.
        failures += (a < 0) + (m < 0);
        appends.push_back(a);
        insertions.push_back(m);
    }

    // Opened once ahead of the loop, so this opening is not part of any look-up's time.
    station.catalogue.OpenDepartmentFiles();
    std::vector<double> lookups;
    for (int i = 0; i < 1000; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Steps 37 jobs at a time and wraps at 20,000, so index 541 gives job 17 (20017 - 20000).
        // No job comes up twice in the 1,000 look-ups, and each has an assignment, which makes an
        // empty answer a failure.
        const QString found = wf::GetDepartmentForInvoice(station, First + 2 * (i * 37 % Jobs), true);
        lookups.push_back(double(timer.nsecsElapsed()) / 1e3);
        failures += found.isEmpty();
    }
    station.catalogue.CloseDepartmentFiles();

    std::printf("%d jobs, %d assignments: append of a job and its assignment median %.2f ms, slowest %.2f ms "
                "(target 100 ms); insertion at the middle median %.1f ms, slowest %.1f ms (target 2000 ms); "
                "department look-up median %.1f us; %d failures, %d messages\n",
                Jobs, Assignments, median(appends), *std::max_element(appends.begin(), appends.end()),
                median(insertions), *std::max_element(insertions.begin(), insertions.end()), median(lookups),
                failures, dialogs.shown);
    // Missing a time target does not change the exit status; failures and dialogs do.
    return failures == 0 && dialogs.shown == 0 ? 0 : 1;
}
