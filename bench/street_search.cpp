// Times the street match list's search as a keystroke in an address box runs it: the
// station's street list (100,000 generated streets, in the list's order) read
// through its read view, two binary searches and the lines of at most 151 matches.
// Prints the slowest and the median of 10,000 searches for keys of one to six
// letters after the first, which reads the list into its view and is printed on
// its own; the target is a slowest search under 2 ms.

#include "benchstation.h"
#include "callsheets/streetinsertion.h"
#include "core/catalogue.h"
#include "core/text.h"
#include "files/streets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using namespace wf;

namespace {

constexpr int kStreets = 100000;
constexpr int kSearches = 10000;

const char* const kSuffixes[] = {"ST", "AVE", "RD", "LN", "DR", "CT", "WAY", "PL"};

QString randomWord(std::mt19937& random, int length)
{
    std::uniform_int_distribution<int> letter(0, 25);
    QString word;
    for (int i = 0; i < length; ++i)
        word.append(QChar(u'A' + letter(random)));
    return word;
}

} // namespace

int main()
{
    bench::BenchStation bench;
    Station& station = bench.station;
    const QDir folder(bench.folder.path());
    station.paths.StreetFilePath = folder.filePath(QStringLiteral("BENCH.str"));

    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> length(4, 12);
    std::vector<QString> names;
    names.reserve(kStreets);
    for (int i = 0; i < kStreets; ++i)
        names.push_back(randomWord(random, length(random)) + QLatin1Char(' ')
                        + QString::fromLatin1(kSuffixes[i % 8]));
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return CompareCharByChar(StreetOrderKey(a), StreetOrderKey(b), false) < 0;
    });
    QByteArray bytes;
    bytes.reserve(qsizetype(kStreets) * StreetRecord::Length);
    for (const QString& name : names)
        bytes += StreetRecord{name, QStringLiteral("00110"), QStringLiteral("BD"), QStringLiteral("101"),
                              QStringLiteral("A"), QStringLiteral("1")}
                     .toBytes();
    QFile file(station.paths.StreetFilePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write the street list\n");
        return 1;
    }
    file.close();
    station.catalogue.OpenStreetListFiles();
    // The list was written just now; a station's list stands unchanged for long, so
    // its view is kept from the first read on.
    station.catalogue.readViews().setSettleMilliseconds(0);

    StationStreetFiles files(station);
    // The first lookup reads the list into its view, as the station's first
    // keystroke after start-up or after the list was replaced does.
    QElapsedTimer first;
    first.start();
    FindStreetMatches(*files.streetList(), QStringLiteral("A"));
    const double firstMs = double(first.nsecsElapsed()) / 1e6;

    std::vector<double> times;
    times.reserve(kSearches);
    std::uniform_int_distribution<int> keyLength(1, 6);
    qint64 lines = 0;
    for (int i = 0; i < kSearches; ++i) {
        const QString key = randomWord(random, keyLength(random));
        QElapsedTimer timer;
        timer.start();
        const RecordSource* list = files.streetList();
        const StreetMatches matches = FindStreetMatches(*list, key);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        lines += matches.lines.size();
    }
    std::sort(times.begin(), times.end());
    std::printf("street_search: %d streets, %d searches, %lld list lines\n", kStreets, kSearches,
                static_cast<long long>(lines));
    std::printf("  first search, reading the list into its view: %.3f ms\n", firstMs);
    std::printf("  then median %.3f ms, 99th percentile %.3f ms, slowest %.3f ms (target: slowest under 2 ms)\n",
                times[times.size() / 2], times[times.size() * 99 / 100], times.back());
    return bench.dialogs.shown == 0 ? 0 : 1;
}
