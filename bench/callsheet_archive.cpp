// Prints how long an archiving run holds the call sheet file locked: a file of 2,000
// sheets, every other one finished, archived onto an archive of 100,000 sheets. The
// run takes the lock first and gives it back last, so the run's time is the lock's.

#include "benchstation.h"
#include "callsheets/callsheetarchiverun.h"
#include "files/callsheetfile.h"
#include "core/filenames.h"
#include "core/records.h"
#include "core/station.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

// Builds sheet i. Finished sheets get status 5 and the others 1, the difference the archiving run
// has to tell them apart by; the 200 letters in MoreInfo give each record some bulk.
wf::CallsheetRecord benchSheet(int i, bool finished)
{
    wf::CallsheetRecord r;
    r.HibernateOption = QStringLiteral("0");
    r.ActiveDesk = 1;
    r.Status = finished ? QStringLiteral("5") : QStringLiteral("1");
    r.Surveyed = QStringLiteral("0");
    r.OriginDesk = QStringLiteral("OF");
    r.CustomerName = QStringLiteral("Bench customer %1").arg(i);
    r.CustomerAddress = QStringLiteral("%1 Elm Street").arg(i);
    r.CustomerTel1 = QStringLiteral("805-555-1212");
    r.Description = QStringLiteral("Washer leaks at the door, customer home after 3 pm");
    r.MoreInfo = QString(200, QLatin1Char('n'));
    return r;
}

// True only when the file opened and took every byte. The QFile closes on return, so the data is
// written out before the run opens the file.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Sheets = 2000;
    constexpr int Archived = 100000;

    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    // The paths below are made by plain joining, so the folder must end in a slash.
    const QString folder = wf::withTrailingSlash(bench.folder.path());
    station.folders.NetDataFolder = folder;
    station.folders.LocalDataFolder = folder;
    station.paths.CllShtFlPath = folder + QStringLiteral("CllShtFl");
    station.paths.CllShtFlArcPath = folder + QStringLiteral("CllShtFl.Arc");
    station.paths.CllshtLgArcPath = folder + QStringLiteral("CllshtLg.Arc");
    station.paths.CllShtFlTmpPath = folder + QStringLiteral("CllShtFl.Tmp");
    station.paths.CllShtFlBakPath = folder + QStringLiteral("CllShtFl.Bak");

    QByteArray file;
    // The odd sheets are finished, 1,000 of 2,000. Padding each record with blanks to SlotLength
    // puts sheet i at byte i * SlotLength.
    for (int i = 0; i < Sheets; ++i)
        file += wf::EncodeCallsheetRecord(benchSheet(i, i % 2 == 1)).leftJustified(wf::callsheetfile::SlotLength, ' ');
    QByteArray archive;
    wf::RecordWriter log;
    // All archived sheets are this one record, encoded once, which keeps the preparation short.
    const QByteArray record = wf::EncodeCallsheetArchiveRecord(benchSheet(0, true));
    for (int i = 0; i < Archived; ++i) {
        // The log holds each record's start counted from 1, so it must be taken before the record
        // is appended: the first entry is 1, the second the record's size plus 1.
        log.int32(qint32(archive.size() + 1));
        archive += record;
    }
    if (!writeAll(station.paths.CllShtFlPath, file) || !writeAll(station.paths.CllShtFlArcPath, archive)
        || !writeAll(station.paths.CllshtLgArcPath, log.data())) {
        std::fprintf(stderr, "cannot write the bench files in %s\n", qPrintable(folder));
        return 1;
    }

    // Started only when all files are written, so that the preparation is not counted.
    QElapsedTimer timer;
    timer.start();
    const wf::CallsheetArchiveOutcome outcome = wf::ArchiveCallsheetFile(station, bench.clock.today());
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("archived %d of %d sheets onto %d: call sheet file locked %.1f ms (target under 2000 ms)\n",
                outcome.archived, Sheets, Archived, ms);
    // Success needs a finished run, exactly the 1,000 finished sheets archived and no message
    // shown; the 2000 ms target is printed but does not affect the exit code.
    return outcome.done && outcome.archived == Sheets / 2 && bench.dialogs.shown == 0 ? 0 : 1;
}
