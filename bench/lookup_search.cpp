// Times the parts lookup's searches as a keystroke in either box runs them: 100,000
// generated models and 300,000 parts, each file in its key order, read through the
// station's read views. Each of 10,000 prefix searches on each file is followed by the
// reads of the 41 lines a list draws from its first match. Prints the median and the
// slowest of each file's searches; the target is a slowest under 1 ms.

#include "benchstation.h"
#include "core/catalogue.h"
#include "core/text.h"
#include "files/lookupfiles.h"
#include "parts/lookupdata.h"
#include "parts/lookuplists.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace wf;

namespace {

// Generates a sorted parts file and a sorted models file, opens both through PartsLookupFiles, and
// times random prefix searches on each. One random generator feeds the part numbers, then the
// model keys, then the typed prefixes, so the order of these steps decides what data comes out.
// timeSearches does the timing for both files; each caller passes it a function that reopens the
// files, searches, and reads the lines a list would show. The first opening is timed apart, so
// loading the files does not count as a slow search.
constexpr int kModels = 100000;
constexpr int kParts = 300000;
constexpr int kSearches = 10000;
constexpr int kLines = 41;

QString randomKey(std::mt19937& random, int length)
{
    static const char symbols[] = "ABCDEFGHJKLMNPRSTUVWXYZ0123456789-";
    // The distribution includes both its ends, and sizeof counts the closing NUL: 34 symbols give
    // sizeof 35, so the last index is 35 - 2 = 33, the hyphen.
    std::uniform_int_distribution<int> pick(0, int(sizeof symbols) - 2);
    QString key;
    for (int i = 0; i < length; ++i)
        key.append(QLatin1Char(symbols[pick(random)]));
    return key;
}

// Makes `count` keys of `shortest` to `longest` characters and sorts them with CompareCharByChar,
// since the files must be in key order for a prefix's matches to lie together. Duplicates are
// kept, so the result has exactly `count` keys.
std::vector<QString> sortedKeys(std::mt19937& random, int count, int shortest, int longest)
{
    std::uniform_int_distribution<int> length(shortest, longest);
    std::vector<QString> keys;
    keys.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        keys.push_back(randomKey(random, length(random)));
    std::sort(keys.begin(), keys.end(),
              [](const QString& a, const QString& b) { return CompareCharByChar(a, b, false) < 0; });
    return keys;
}

// False when the file can't be opened or takes fewer bytes than given. The file closes on return,
// before the lookup opens it.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Times are in milliseconds; `matches` adds up the match counts of all the searches.
struct Figures {
    double median = 0;
    double slowest = 0;
    qint64 matches = 0;
};

// Calls `searchAndDraw` with kSearches random prefixes of 1 to 5 characters and times each call.
// The callback returns its match count. The prefix is made before the timer starts, so its cost
// stays out of the figure.
Figures timeSearches(std::mt19937& random, const std::function<qint64(const QString&)>& searchAndDraw)
{
    std::uniform_int_distribution<int> keyLength(1, 5);
    std::vector<double> times;
    times.reserve(kSearches);
    Figures figures;
    for (int i = 0; i < kSearches; ++i) {
        const QString typed = randomKey(random, keyLength(random));
        QElapsedTimer timer;
        timer.start();
        figures.matches += searchAndDraw(typed);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // Needs the sort above: of 10,000 times this takes index 5,000, the upper of the two middle
    // ones, and back() is the largest.
    figures.median = times[times.size() / 2];
    figures.slowest = times.back();
    return figures;
}

} // namespace

int main()
{
    bench::BenchStation bench;
    Station& station = bench.station;
    const QDir folder(bench.folder.path());
    station.paths.ModelsPath = folder.filePath(QStringLiteral("Models"));
    station.paths.PartsPath = folder.filePath(QStringLiteral("Parts"));

    std::mt19937 random(20261216);
    const std::vector<QString> partNumbers = sortedKeys(random, kParts, 5, 14);
    QByteArray parts;
    parts.reserve(qsizetype(kParts) * LookupPartRecord::Length);
    for (size_t i = 0; i < partNumbers.size(); ++i) {
        LookupPartRecord part;
        part.PartNumber = partNumbers[i];
        part.Description = QStringLiteral("GENERATED PART");
        part.MakeIndex = qint16(i % 12);
        part.Cost = Currency{qint64(i % 9000) * 100};
        // Every fifth part names a substitute by its record number, counted from 1: i = 5 gives 35
        // + 1 = 36. The others hold 0.
        part.SubstituteRecord1 = i % 5 == 0 ? qint32((i * 7) % kParts + 1) : 0;
        parts += part.toRecord();
    }
    const std::vector<QString> modelKeys = sortedKeys(random, kModels, 6, 20);
    QByteArray models;
    models.reserve(qsizetype(kModels) * LookupModelRecord::Length);
    for (size_t i = 0; i < modelKeys.size(); ++i) {
        LookupModelRecord model;
        model.ModelKey = modelKeys[i];
        model.BrandIndex = qint16(i % 12);
        // A model lists 2 to 31 parts, and the + 1 turns an index into a record number: for i = 1
        // and k = 1 it is 31 + 977 + 1 = 1009. The remainder keeps it within the parts file.
        for (size_t k = 0; k < size_t(2 + i % 30); ++k)
            model.PartRecords[k] = qint32((i * 31 + k * 977) % kParts + 1);
        models += model.toRecord();
    }
    if (!writeFile(station.paths.ModelsPath, models) || !writeFile(station.paths.PartsPath, parts)) {
        std::fprintf(stderr, "cannot write the lookup files\n");
        return 1;
    }
    // Nothing writes the supplied files: their views are kept from the first read on.
    station.catalogue.readViews().setSettleMilliseconds(0);

    PartsLookupFiles files(station);
    const LookupNameList brands(BrandEntryWidth, 14);
    qint64 modelCount = 0, partCount = 0;
    QElapsedTimer first;
    first.start();
    files.OpenPartsLookupFiles(modelCount, partCount);
    const double firstMs = double(first.nsecsElapsed()) / 1e6;

    qint64 drawn = 0;
    const Figures modelFigures = timeSearches(random, [&](const QString& typed) {
        // Reopening is part of each timed search, as it is for a keystroke.
        files.OpenPartsLookupFiles(modelCount, partCount);
        const LookupMatches found = FindLookupModels(files, typed, modelCount, false);
        // Without a match the list is drawn from record 1, so a failed search still pays for its
        // line reads, here records 1 to 41.
        const qint64 top = found.MatchCount > 0 ? found.FirstMatch : 1;
        for (qint64 n = top; n < std::min(top + kLines, modelCount); ++n)
            drawn += files.model(n).BrandIndex;
        return found.MatchCount;
    });
    const Figures partFigures = timeSearches(random, [&](const QString& typed) {
        files.OpenPartsLookupFiles(modelCount, partCount);
        const LookupMatches found = FindLookupParts(files, typed, partCount, false);
        const qint64 top = found.MatchCount > 0 ? found.FirstMatch : 1;
        for (qint64 n = top; n < std::min(top + kLines, partCount); ++n) {
            const LookupPartRecord part = files.part(n);
            // The results go into `drawn`, which is printed at the end, so the reads have a use
            // and can't be optimised away.
            drawn += files.hasMoreInformation(n, part) + PrtsTxtFrmRcrdNmbr(files, brands, n).size();
        }
        return found.MatchCount;
    });

    std::printf("lookup_search: %d models, %d parts, %d searches on each with %d lines drawn (%lld)\n", kModels,
                kParts, kSearches, kLines, static_cast<long long>(drawn));
    std::printf("  first opening, reading both files into their views: %.3f ms\n", firstMs);
    std::printf("  models: median %.3f ms, slowest %.3f ms, %lld matches in all (target: slowest under 1 ms)\n",
                modelFigures.median, modelFigures.slowest, static_cast<long long>(modelFigures.matches));
    std::printf("  parts:  median %.3f ms, slowest %.3f ms, %lld matches in all (target: slowest under 1 ms)\n",
                partFigures.median, partFigures.slowest, static_cast<long long>(partFigures.matches));
    return bench.dialogs.shown == 0 ? 0 : 1;
}
