// Prints how long the web status report takes over 3,000 current jobs, 2,000 schedule
// lines and 500 call sheets (target under 1 second).

#include "benchstation.h"
#include "files/callsheetfile.h"
#include "core/filenames.h"
#include "core/station.h"
#include "jobs/jobexports.h"
#include "files/jobrecord.h"
#include "files/schdlist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

// An empty array counts as written, because 0 bytes accepted equals its size of 0; the empty
// DoWebReports file below depends on that.
bool writeBenchFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    using namespace wf;
    QCoreApplication app(argc, argv);
    constexpr int Jobs = 3000, ScheduleLines = 2000, Sheets = 500;
    bench::BenchStation bench;
    Station& station = bench.station;
    // A fixed clock gives every run the same "now", in the same month as the generated
    // appointments, whatever day the benchmark is started.
    bench.clock.setFixed(QDateTime(QDate(2026, 4, 15), QTime(9, 30)));
    const QString folder = withTrailingSlash(bench.folder.path());
    station.folders.LocalDataFolder = folder;
    station.folders.NetDataFolder = folder;
    station.paths.WipFilePath = folder + QStringLiteral("WipFile");
    station.paths.SchdListPath = folder + QStringLiteral("SchdList");
    station.paths.CllShtFlPath = folder + QStringLiteral("CllShtFl");
    station.paths.ReportsToWebPath = folder + QStringLiteral("ReportsToWeb.Txt");

    QByteArray jobs;
    for (int i = 0; i < Jobs; ++i) {
        JobRecord j;
        j.InvoiceNumber = 10000 + i;
        // Cycles through the statuses 1 to 8, so each is held by 3,000 / 8 = 375 jobs.
        j.Status = qint16(1 + i % 8);
        // One arg() call fills both places marked %1: job 5 becomes "CUSTOMER 5  #PO-5".
        j.CustomerName = QStringLiteral("CUSTOMER %1  #PO-%1").arg(i);
        // Every third job has an address without the bracketed part and no location address; the
        // other 2,000 have the bracketed part in both. The report thus meets both shapes.
        j.CustomerAddress = i % 3 ? QStringLiteral("%1 ELM ST  [103 D5]").arg(i) : QStringLiteral("%1 ELM ST").arg(i);
        j.LocationAddress = i % 3 ? QString() : QStringLiteral("%1 OAK AVE  [104 A1]").arg(i);
        j.CustomerTel1 = QStringLiteral("555-0100");
        j.History = QStringLiteral("4/13/26 9:00 AB: Job created by AB");
        jobs += j.toRecord();
    }
    QByteArray schedule;
    for (int i = 0; i < ScheduleLines; ++i) {
        SchdListEntry line;
        line.InvoiceNumber = 10000 + (i * 7) % Jobs;
        line.Name = QStringLiteral("Job %1").arg(i);
        line.AppointmentText = QStringLiteral("4/%1 THU 8-11").arg(10 + i % 15);
        schedule += line.toRecord();
    }
    QByteArray sheets;
    for (int i = 0; i < Sheets; ++i) {
        CallsheetRecord r;
        r.Status = QStringLiteral("1");
        r.CustomerName = QStringLiteral("CALLER %1").arg(i);
        r.LocationName = QStringLiteral("PLACE %1").arg(i);
        r.LocationAddress = i % 2 ? QStringLiteral("%1 BAY RD [105 C3]").arg(i) : QStringLiteral("%1 BAY RD").arg(i);
        r.LocationTel1 = QStringLiteral("555-0400|22");
        r.MoreInfo = QStringLiteral("[gate]Back door\r\nno dog");
        QByteArray slot = EncodeCallsheetRecord(r);
        // The call sheet file is a row of slots of equal length, so each encoded record is filled
        // up with blanks; without that, every sheet after the first would begin at the wrong
        // offset.
        slot.resize(callsheetfile::SlotLength, ' ');
        sheets += slot;
    }
    if (!writeBenchFile(station.paths.WipFilePath, jobs) || !writeBenchFile(station.paths.SchdListPath, schedule)
        || !writeBenchFile(station.paths.CllShtFlPath, sheets) || !writeBenchFile(folder + "DoWebReports", {}))
        return 1;

    // Starting values that the first run replaces: best begins far above any likely time and worst
    // at zero.
    double best = 1e9, worst = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!WriteWebReports(station)) {
            std::fprintf(stderr, "the report was not written\n");
            return 1;
        }
        // Nanoseconds to milliseconds. Only the report itself lies between start and here.
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        best = std::min(best, ms);
        worst = std::max(worst, ms);
    }
    QFile report(station.paths.ReportsToWebPath);
    report.open(QIODevice::ReadOnly);
    // Counted once after the last run, outside the timing, to show how much the report holds.
    const int lines = int(report.readAll().count('\n'));
    std::printf("web report of %d jobs, %d schedule lines, %d call sheets (%d lines written): %.1f ms best, "
                "%.1f ms worst of 5 runs (target < 1000 ms)\n",
                Jobs, ScheduleLines, Sheets, lines, best, worst);
    return 0;
}
