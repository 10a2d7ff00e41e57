// Builds the index of 1,000,000 random 12-character keys through the bucketed index
// builder, once with keys of every first character and once with every key starting
// with a digit (as telephone and invoice numbers do), and prints keys per second and
// the peak memory of the process.

#include "core/bucketindex.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::vector<QString> randomKeys(int count, bool digitFirst, unsigned seed)
{
    static const QString anyFirst = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij #-");
    static const QString digits = QStringLiteral("0123456789");
    static const QString rest = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -");
    std::mt19937 random(seed);
    std::vector<QString> keys;
    keys.reserve(size_t(count));
    for (int j = 0; j < count; ++j) {
        QString key(12, Qt::Uninitialized);
        const QString& first = digitFirst ? digits : anyFirst;
        key[0] = first.at(qsizetype(random() % first.size()));
        for (int k = 1; k < 12; ++k)
            key[k] = rest.at(qsizetype(random() % rest.size()));
        keys.push_back(key);
    }
    return keys;
}

void run(const char* name, const std::vector<QString>& keys, const QString& output)
{
    wf::KeyBuckets buckets;
    QElapsedTimer timer;
    timer.start();
    buckets.ResetBuckets();
    for (size_t j = 0; j < keys.size(); ++j)
        buckets.AddKeyToBucket(keys[j], qint32(j + 1));
    const qint64 added = timer.nsecsElapsed();
    buckets.WriteBucketIndex(QStringLiteral("Bench"), output, nullptr);
    const qint64 total = timer.nsecsElapsed();
    buckets.ResetBuckets();
    std::printf("%-22s %8zu keys  add %7.1f ms  sort+write %7.1f ms  total %7.1f ms  %10.0f keys/s  peak %ld KiB\n",
                name, keys.size(), added / 1e6, (total - added) / 1e6, total / 1e6,
                double(keys.size()) / (double(total) / 1e9), peakMemoryKb());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Count = 1000000;
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("SortList.Tmp"));
    run("mixed first characters", randomKeys(Count, false, 1), output);
    run("digit first", randomKeys(Count, true, 2), output);
    return 0;
}
