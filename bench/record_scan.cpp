// Scans a file of 1,000,000 records of 48 bytes twice in one run: through the
// catalogue's block scan, decoding each record's number fields, and with a plain
// read() loop of 64 KiB that decodes the same fields. Prints both times and the
// block scan's speed as a share of the plain loop's (the target is at least 25 %).

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/station.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/environment.h"
#include "platform/ticks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Length = 48;
constexpr qint64 Records = 1'000'000;

// The fields a scan looks at: the record's number at byte 42 and its two letters.
qint64 decode(const char* record)
{
    return qFromLittleEndian<qint32>(record + 42) + record[46] + record[47];
}

double plainLoop(const QString& path, qint64& sum)
{
    QElapsedTimer timer;
    timer.start();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    std::vector<char> buffer(64 * 1024 / Length * Length);
    qint64 carried = 0;
    ssize_t n = 0;
    while ((n = ::read(fd, buffer.data() + carried, buffer.size() - size_t(carried))) > 0) {
        const qint64 have = carried + n;
        qint64 at = 0;
        for (; at + Length <= have; at += Length)
            sum += decode(buffer.data() + at);
        carried = have - at;
        std::copy(buffer.begin() + at, buffer.begin() + have, buffer.begin());
    }
    ::close(fd);
    return timer.nsecsElapsed() / 1e6;
}

double blockScan(const wf::Catalogue& files, int number, qint64& sum)
{
    QElapsedTimer timer;
    timer.start();
    for (wf::BlockScan scan(files, number); scan.next();)
        sum += decode(scan.record().data());
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Records.dat"));
    {
        QByteArray bytes(Records * Length, ' ');
        for (qint64 r = 0; r < Records; ++r)
            qToLittleEndian<qint32>(qint32(r + 1), bytes.data() + r * Length + 42);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
    }

    wf::ProgramClock clock;
    wf::ManualTickSource ticks(&clock);
    wf::ProcessEnd ending;
    wf::Environment env{nullptr, &clock, &ticks, &ending, nullptr, nullptr};
    wf::Station station(env, wf::StationConfig{dir.path(), QString(), {}});
    wf::Catalogue& files = station.catalogue;
    const int number = 200;
    files.openInPlace(number, path, wf::Access::Records, Length);

    qint64 plainSum = 0;
    qint64 scanSum = 0;
    double plainBest = 1e9;
    double scanBest = 1e9;
    for (int round = 0; round < 5; ++round) {
        plainBest = std::min(plainBest, plainLoop(path, plainSum));
        scanBest = std::min(scanBest, blockScan(files, number, scanSum));
    }
    std::printf("record_scan: %lld records of %d bytes, best of 5 runs each\n", (long long)Records, Length);
    std::printf("  plain read() loop, 64 KiB:   %8.2f ms\n", plainBest);
    std::printf("  block scan, decoded:         %8.2f ms\n", scanBest);
    std::printf("  block scan speed / plain:    %8.1f %%  (target >= 25 %%)%s\n", 100.0 * plainBest / scanBest,
                plainSum == scanSum ? "" : "  SUMS DIFFER");
    files.close(number);
    return plainSum == scanSum ? 0 : 1;
}
