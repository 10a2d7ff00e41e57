// Builds the index of 1,000,000 random 12-character keys through the bucketed index
// builder, once with keys of every first character and once with every key starting
// with a digit (as telephone and invoice numbers do). Prints for each the time beside
// that of a plain std::stable_sort and write of the same keys in the same run, and the
// builder's peak memory beside the size of the 16-byte index of those keys.

#include "core/bucketindex.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int KeyWidth = 12;
constexpr qint64 IndexRecordLength = 16;  // what the customer-database indexes hold per key

// The highest resident size the process has had, and what it holds now, in KiB.
long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long residentKb()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The keys side by side, 12 Latin-1 bytes each: the input both builds read.
QByteArray randomKeys(int count, bool digitFirst, unsigned seed)
{
    static const char anyFirst[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij #-";
    static const char digits[] = "0123456789";
    static const char rest[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -";
    std::mt19937 random(seed);
    QByteArray keys(qsizetype(count) * KeyWidth, Qt::Uninitialized);
    char* out = keys.data();
    for (int j = 0; j < count; ++j) {
        const char* first = digitFirst ? digits : anyFirst;
        const size_t firstCount = digitFirst ? sizeof digits - 1 : sizeof anyFirst - 1;
        *out++ = first[random() % firstCount];
        for (int k = 1; k < KeyWidth; ++k)
            *out++ = rest[random() % (sizeof rest - 1)];
    }
    return keys;
}

void writeOrFail(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// What sorting the same keys costs with nothing but the standard library: each key
// with its record number in one fixed record, a stable sort by the key's bytes, the
// record numbers written in that order.
qint64 plainSortAndWrite(const QByteArray& keys, const QString& output)
{
    struct Entry {
        std::array<char, KeyWidth> key;
        qint32 record;
    };
    QElapsedTimer timer;
    timer.start();
    const size_t count = size_t(keys.size() / KeyWidth);
    std::vector<Entry> entries(count);
    for (size_t j = 0; j < count; ++j) {
        std::memcpy(entries[j].key.data(), keys.constData() + j * KeyWidth, KeyWidth);
        entries[j].record = qint32(j + 1);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::memcmp(a.key.data(), b.key.data(), KeyWidth) < 0;
    });
    QByteArray out(qsizetype(count) * wf::KeyBuckets::OutputRecordLength, '\0');
    for (size_t j = 0; j < count; ++j)
        std::memcpy(out.data() + j * wf::KeyBuckets::OutputRecordLength, &entries[j].record, 4);
    writeOrFail(output, out);
    return timer.nsecsElapsed();
}

// Runs the work in a child process of its own, so each build starts from the same
// memory and pays for its own first use of it; the child prints its figures.
template <typename Work>
void inChild(Work work)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        work();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

void run(const char* name, const QByteArray& keys, const QString& output)
{
    const int count = int(keys.size() / KeyWidth);
    const double indexMiB = double(count) * IndexRecordLength / (1024.0 * 1024.0);
    // The builder's time, written by its child where the plain sort's child reads it.
    auto* builderNs = static_cast<qint64*>(
        mmap(nullptr, sizeof(qint64), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (builderNs == MAP_FAILED)
        std::exit(1);
    *builderNs = 0;
    inChild([&] {
        const long residentBefore = residentKb();
        wf::KeyBuckets buckets;
        QElapsedTimer timer;
        timer.start();
        buckets.ResetBuckets();
        for (int j = 0; j < count; ++j)
            buckets.AddKeyToBucket(QString::fromLatin1(keys.constData() + qsizetype(j) * KeyWidth, KeyWidth), j + 1);
        const qint64 added = timer.nsecsElapsed();
        buckets.WriteBucketIndex(QStringLiteral("Bench"), output, nullptr);
        const qint64 total = timer.nsecsElapsed();
        const long peak = peakMemoryKb();
        std::printf("%-22s %8d keys  add %7.1f ms  sort+write %7.1f ms  total %7.1f ms\n", name, count, added / 1e6,
                    (total - added) / 1e6, total / 1e6);
        std::printf("%-22s peak memory of the build %6.1f MiB over the %4.1f MiB held before: %4.2fx the %4.1f MiB"
                    " index (target 3)\n",
                    name, (peak - residentBefore) / 1024.0, residentBefore / 1024.0,
                    (peak - residentBefore) / 1024.0 / indexMiB, indexMiB);
        *builderNs = total;
    });
    inChild([&] {
        const qint64 plain = plainSortAndWrite(keys, output);
        const qint64 total = *builderNs;
        std::printf("%-22s plain stable_sort+write %7.1f ms: the builder takes %4.2fx its time (target 2)\n", name,
                    plain / 1e6, double(total) / double(plain));
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Count = 1000000;
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("SortList.Tmp"));
    const QByteArray mixed = randomKeys(Count, false, 1);
    const QByteArray digits = randomKeys(Count, true, 2);
    run("mixed first characters", mixed, output);
    run("digit first", digits, output);
    return 0;
}
