#pragma once

#include "core/station.h"
#include "files/jobarchive.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/environment.h"
#include "platform/ticks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace wf::bench {

// The benches' dialog host: a message during a measured run would be a fault of the
// files, so each one is printed, counted and answered OK.
class CountingDialogs : public wf::DialogHost {
public:
    wf::DialogReply ask(const wf::DialogRequest& request) override
    {
        ++shown;
        std::fprintf(stderr, "dialog: %s\n", qPrintable(request.text));
        return {int(wf::Answer::Ok), {}, true};
    }
    int shown = 0;
};

// A station of the benches' own on a fresh temporary folder, its clock and ticks
// the program's.
struct BenchStation {
    QTemporaryDir folder;
    CountingDialogs dialogs;
    wf::ProgramClock clock;
    wf::ManualTickSource ticks{&clock};
    wf::ProcessEnd ending;
    wf::Environment env{&dialogs, &clock, &ticks, &ending, nullptr, nullptr};
    wf::Station station{env, wf::StationConfig{folder.path(), QString(), {}}};
};

// The stock catalogue and inventory files of the station in the folder.
inline void PlaceStockFiles(wf::Station& station, const QDir& folder)
{
    station.paths.StckListPath = folder.filePath(QStringLiteral("StckList"));
    station.paths.StckIndxPath = folder.filePath(QStringLiteral("StckIndx"));
    station.paths.StckAuxPath = folder.filePath(QStringLiteral("StckAux"));
    station.paths.OrdrLstPath = folder.filePath(QStringLiteral("OrdrLst"));
    station.paths.IListPath = folder.filePath(QStringLiteral("IList"));
    station.paths.IJrnlPath = folder.filePath(QStringLiteral("IJrnl"));
}

// n capital letters drawn at random.
inline QString RandomLetters(std::mt19937& random, int n)
{
    QString text;
    for (int i = 0; i < n; ++i)
        text += QLatin1Char(char('A' + random() % 26));
    return text;
}

// The job archive of a bench station written as the archiving writes it, WipFile.Arc
// and WipFile.Log in the station's folder: `fill` gives archived job k (from 1) its
// values. False, with a message, when the files cannot be written.
inline bool WriteBenchArchive(BenchStation& bench, int count,
                              const std::function<void(int, wf::ArchivedJobRecord&)>& fill)
{
    const auto at = [&bench](const char* name) { return bench.folder.filePath(QString::fromLatin1(name)); };
    wf::DataFilePaths& paths = bench.station.paths;
    paths.WipFileArcPath = at("WipFile.Arc");
    paths.WipFileLogPath = at("WipFile.Log");
    paths.WipFileTmpPath = at("WipFile.Tmp");
    QFile arc(paths.WipFileArcPath);
    QFile log(paths.WipFileLogPath);
    if (!arc.open(QIODevice::WriteOnly) || !log.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write the files in %s\n", qPrintable(bench.folder.path()));
        return false;
    }
    wf::ArchivedJobRecord job;
    job.Desk = QStringLiteral("OF");
    qint64 position = 1;
    QByteArray logBytes;
    for (int k = 1; k <= count; ++k) {
        fill(k, job);
        const QByteArray bytes = job.toBytes();
        const qint32 p = qint32(position);
        logBytes.append(reinterpret_cast<const char*>(&p), 4);
        arc.write(bytes);
        position += bytes.size();
    }
    log.write(logBytes);
    return true;
}

// The best of a few rounds of the work, in microseconds.
inline double BestOf(int rounds, const std::function<void()>& work)
{
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e3);
    }
    return best;
}

// Reads the file into the buffer (as many bytes as it holds) with plain read() calls:
// the floor the benches compare a file's walks with.
inline void ReadWhole(const QString& path, std::vector<char>& buffer)
{
    const int fd = ::open(qPrintable(path), O_RDONLY);
    if (fd < 0)
        return;
    size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
}

// The best of five plain reads of the whole file, in microseconds.
inline double PlainReadMicros(const QString& path)
{
    std::vector<char> buffer(size_t(QFileInfo(path).size()));
    return BestOf(5, [&] { ReadWhole(path, buffer); });
}

// One walk's line: its time and rate, and its speed as a share of the plain read's.
inline void PrintWalk(const char* what, int width, double micros, double plain, qint64 bytes)
{
    std::printf("%-*s %8.1f ms  %6.0f MB/s  %5.1f %% of the plain read (target 25 %% or more)\n", width, what,
                micros / 1e3, bytes / micros, 100 * plain / micros);
}

} // namespace wf::bench
