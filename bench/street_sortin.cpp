// The sort-in of 500 added streets into a street list of 100,000, as the street list
// window runs it from its confirmation on: the comparison of the stations' copies, the
// copies of the work files, the bucketed sort, the duplicate questions (answered at
// once, a few of the additions repeat a street of the list) and the replacement of
// the list. Prints the time; the target is under 3 seconds.

#include "benchstation.h"

#include "core/text.h"
#include "files/streets.h"
#include "customers/streetsortin.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using namespace wf;

constexpr int ListStreets = 100000;
constexpr int AddedStreets = 500;
// The first ten additions are copies of streets already in the list, which is what provokes the
// duplicate questions.
constexpr int RepeatedStreets = 10;

// Answers every question as a user going on would: OK, Yes, and First for a duplicate.
class GoingOnDialogs : public DialogHost {
public:
    // Replies at once, so no waiting enters the measured time. Every request of the Options kind
    // is counted as a duplicate question and gets choice 1; of the rest, those with a Yes button
    // get Yes and the others OK.
    DialogReply ask(const DialogRequest& request) override
    {
        if (request.kind == DialogKind::Options) {
            ++duplicates;
            return {1, {}, true};
        }
        const bool question = request.buttons == Buttons::YesNo || request.buttons == Buttons::YesNoCancel;
        return {int(question ? Answer::Yes : Answer::Ok), {}, true};
    }
    int duplicates = 0;
};

// Makes a name of 4 to 13 random letters and a street kind, with a number from 1 to 99 before it
// in about one case of twenty, as in "42 QWERT ST".
StreetRecord someStreet(std::mt19937& random)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static const char* const kinds[] = {"ST", "AVE", "RD", "LN", "CT", "WAY", "DR", "PL"};
    QString name;
    if (random() % 20 == 0)
        name += QString::number(1 + random() % 99) + QLatin1Char(' ');
    const int length = 4 + int(random() % 10);
    for (int i = 0; i < length; ++i)
        name += QLatin1Char(letters[random() % 26]);
    name += QLatin1Char(' ') + QLatin1String(kinds[random() % 8]);
    const QString zip = QStringLiteral("%1").arg(93000 + int(random() % 60), 5, 10, QLatin1Char('0'));
    // Braces evaluate their parts from left to right, so the draws fall in a fixed order and the
    // same seed rebuilds the same streets. In a parenthesised call the order would be left to the
    // compiler.
    return StreetRecord{name, zip, QStringLiteral("VE"), QString::number(1 + random() % 400),
                        QString(QLatin1Char(letters[random() % 10])), QString::number(1 + random() % 9)};
}

void writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main()
{
    bench::BenchStation bench;
    GoingOnDialogs dialogs;
    // Has to be in place before the sort-in starts, so its questions reach the counting host
    // rather than the bench's own.
    bench.env.dialogs = &dialogs;
    Station& station = bench.station;
    const QDir folder(bench.folder.path());
    for (const char* sub : {"install", "LclData", "NetData"})
        folder.mkpath(QString::fromLatin1(sub));
    station.MapSetCode = QStringLiteral("BENCH");
    // The folder texts carry a closing slash, whereas the file paths below are complete as they
    // stand.
    station.folders.InstallFolder = folder.filePath(QStringLiteral("install")) + QLatin1Char('/');
    station.folders.LocalDataFolder = folder.filePath(QStringLiteral("LclData")) + QLatin1Char('/');
    station.folders.NetDataFolder = folder.filePath(QStringLiteral("NetData")) + QLatin1Char('/');
    station.paths.StreetFilePath = folder.filePath(QStringLiteral("install/BENCH.str"));
    station.paths.AddStrtsPath = folder.filePath(QStringLiteral("NetData/AddStrts"));
    station.stations.StationCount = 1;

    std::mt19937 random(20261215);
    std::vector<StreetRecord> list;
    list.reserve(ListStreets);
    for (int i = 0; i < ListStreets; ++i)
        list.push_back(someStreet(random));
    // The list has to be in street order before it is written, since the additions are sorted into
    // an ordered list. It uses the same comparison of order keys as the street search, and the
    // stable sort leaves streets with equal keys in the order they were drawn.
    std::stable_sort(list.begin(), list.end(), [](const StreetRecord& a, const StreetRecord& b) {
        return CompareCharByChar(StreetOrderKey(a.StreetName), StreetOrderKey(b.StreetName), false) < 0;
    });
    QByteArray listBytes;
    for (const StreetRecord& street : list)
        listBytes += street.toBytes();
    QByteArray added;
    // Additions 0 to 9 are picked from the list and the remaining 490 are newly drawn. A new one
    // may still happen to match a listed street, so the number of questions need not be exactly
    // ten.
    for (int i = 0; i < AddedStreets; ++i)
        added += (i < RepeatedStreets ? list[size_t(random() % ListStreets)] : someStreet(random)).toBytes();
    writeWhole(station.paths.StreetFilePath, listBytes);
    writeWhole(station.paths.AddStrtsPath, added);
    // Comes after both files are written, so the station opens the finished list.
    station.catalogue.OpenStreetListFiles();

    // Generating, sorting and writing the input stay outside the measured span, and so does the
    // order check that follows it.
    QElapsedTimer timer;
    timer.start();
    const StreetSortInResult result = SortInStreetAdditions(station, StreetSortInHooks{});
    const double took = seconds(timer);

    StationStreetFiles files(station);
    const RecordSource* sorted = files.streetList();
    // A list that cannot be had counts as out of order and as zero records, so the null pointer is
    // never followed.
    const bool inOrder = sorted && !FindStreetListOrderFault(*sorted);
    const qint64 records = sorted ? sorted->recordCount() : 0;
    std::printf("street sort-in: %d streets + %d additions -> %lld records in %.3f s (target under 3 s); "
                "%d duplicate questions; %s\n",
                ListStreets, AddedStreets, static_cast<long long>(records), took, dialogs.duplicates,
                inOrder ? "in order" : "OUT OF ORDER");
    // Success means the sort-in reported Done and the list is in order. The time, the record count
    // and the number of questions are only printed: a run slower than the target still returns 0.
    return result == StreetSortInResult::Done && inOrder ? 0 : 1;
}
