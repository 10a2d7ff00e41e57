// Prints how fast the archive browser's search walks the call sheet archive: an
// archive of 100,000 sheets (about ten years of calls) whose only match is sheet 1,
// searched from the newest sheet back, as a search from the last page does.

#include "benchstation.h"
#include "files/callsheetarchive.h"
#include "callsheets/callsheetarchivesearch.h"
#include "core/filenames.h"
#include "core/records.h"
#include "core/station.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

// Builds archived sheet i. Only sheet 1 has the name searched for, and no other field holds that
// text, so a search from the end has to pass all the others.
wf::CallsheetRecord searchedSheet(int i)
{
    wf::CallsheetRecord r;
    r.ActiveDesk = 1;
    r.Status = QStringLiteral("5");
    r.OriginDesk = QStringLiteral("OF");
    // Rises by 1 every 40 sheets, so the times follow the sheet numbers: sheet 100 gets 45002.5
    // and the last sheet 47500.
    r.OriginTime = 45000 + i / 40.0;
    r.CustomerName = i == 1 ? QStringLiteral("ZELLWEGER, ANNA") : QStringLiteral("Bench customer %1").arg(i);
    r.CustomerAddress = QStringLiteral("%1 Elm Street").arg(i);
    r.CustomerCity = QStringLiteral("Springfield");
    r.CustomerTel1 = QStringLiteral("805-555-1212|12");
    r.LocationName = QStringLiteral("Rental unit %1").arg(i);
    r.LocationAddress = QStringLiteral("%1 Oak Avenue").arg(i);
    r.Description = QStringLiteral("Washer leaks at the door, customer home after 3 pm");
    r.MoreInfo = QString(200, QLatin1Char('n'));
    return r;
}

// A short write counts as a failure too, since a cut archive would not agree with the positions in
// its log.
bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Archived = 100000;

    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    const QString folder = wf::withTrailingSlash(bench.folder.path());
    station.folders.NetDataFolder = folder;
    station.paths.CllShtFlArcPath = folder + QStringLiteral("CllShtFl.Arc");
    station.paths.CllshtLgArcPath = folder + QStringLiteral("CllshtLg.Arc");

    QByteArray archive;
    wf::RecordWriter log;
    // Counts from 1 so that i is the sheet's number in the archive, the number outcome.found is
    // compared with.
    for (int i = 1; i <= Archived; ++i) {
        // Taken before the append: the start of sheet i counted from 1, so sheet 1 is logged at 1.
        log.int32(qint32(archive.size() + 1));
        archive += wf::EncodeCallsheetArchiveRecord(searchedSheet(i));
    }
    if (!writeFileBytes(station.paths.CllShtFlArcPath, archive)
        || !writeFileBytes(station.paths.CllshtLgArcPath, log.data())) {
        std::fprintf(stderr, "cannot write the bench files in %s\n", qPrintable(folder));
        return 1;
    }

    int pauses = 0;
    QElapsedTimer timer;
    timer.start();
    // Opening and closing the archive files lie inside the timed span, so the printed speed
    // includes them.
    station.catalogue.OpenCallsheetArchiveFiles();
    const wf::ArchiveSearchOutcome outcome =
        wf::SearchArchiveBackwards(station, QStringLiteral("ZELLWEGER"), Archived, [&pauses](qint64, double) {
            // Each call lets waiting events run, as a live window would need, and their cost
            // counts in the time. The callback returns true each time, so the search is not broken
            // off.
            ++pauses;
            QCoreApplication::processEvents();
            return true;
        });
    station.catalogue.CloseCallsheetArchiveFiles();
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("searched %d archived sheets (%.1f MB) back to sheet %lld in %.3f s: %.0f sheets per second, "
                "events let run %d times (target: the whole archive under 2 s)\n",
                Archived, archive.size() / 1e6, qlonglong(outcome.found), seconds, Archived / seconds, pauses);
    // Finding sheet 1 shows that the search reached the oldest sheet; a damaged sheet or a message
    // also fails the bench. The speed does not decide the exit code.
    return outcome.found == 1 && outcome.damaged == 0 && bench.dialogs.shown == 0 ? 0 : 1;
}
