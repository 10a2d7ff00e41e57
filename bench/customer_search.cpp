// Times searches of the customer database over fixture files of a million entries:
// by name, address and telephone through the match list, and by invoice number
// through InvNdx. Prints searches per second and the slowest search of each kind;
// every search is meant to answer in under a millisecond.

#include "core/catalogue.h"
#include "core/station.h"
#include "customers/cstmrdbs.h"
#include "customers/customersearch.h"
#include "platform/environment.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

using namespace wf;

namespace {

constexpr int kJobs = 500000;  // a customer and a location entry each
constexpr int kSearches = 10000;

const char* const kSurnames[] = {"SMITH", "JOHNSON", "WILLIAMS", "BROWN", "JONES", "GARCIA", "MILLER", "DAVIS",
                                 "RODRIGUEZ", "MARTINEZ", "HERNANDEZ", "LOPEZ", "GONZALEZ", "WILSON", "ANDERSON",
                                 "THOMAS", "TAYLOR", "MOORE", "JACKSON", "MARTIN", "LEE", "PEREZ", "THOMPSON",
                                 "WHITE", "HARRIS", "SANCHEZ", "CLARK", "RAMIREZ", "LEWIS", "ROBINSON", "WALKER",
                                 "YOUNG", "ALLEN", "KING", "WRIGHT", "SCOTT", "TORRES", "NGUYEN", "HILL", "FLORES"};
const char* const kFirstNames[] = {"JAMES", "MARY", "ROBERT", "PATRICIA", "JOHN", "JENNIFER", "MICHAEL", "LINDA",
                                   "DAVID", "ELIZABETH", "WILLIAM", "BARBARA", "RICHARD", "SUSAN", "JOSEPH", "JESSICA"};
const char* const kStreets[] = {"OAK ST", "MAIN ST", "PINE AVE", "MAPLE DR", "CEDAR LN", "ELM ST", "LAKE RD",
                                "HILL CT", "PARK BLVD", "RIVER WAY", "SUNSET DR", "MILL RD"};

template <size_t N>
const char* pick(const char* const (&list)[N], std::mt19937& random)
{
    return list[std::uniform_int_distribution<size_t>(0, N - 1)(random)];
}

void writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Writes one index of the entries in the one key order.
void writeIndex(const QString& path, const std::vector<CustomerDbaseEntry>& entries, int indexFileNumber)
{
    std::vector<QString> keys(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        keys[i] = IndexedField(entries[i], indexFileNumber).left(CustomerIndexEntry::KeyWidth);
    std::vector<qint32> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qint32 a, qint32 b) { return CompareIndexKeys(keys[size_t(a)], keys[size_t(b)]) < 0; });
    QByteArray bytes;
    bytes.reserve(qsizetype(order.size()) * CustomerIndexEntry::Length);
    for (const qint32 i : order)
        bytes += CustomerIndexEntry{keys[size_t(i)], i + 1}.toRecord();
    writeWhole(path, bytes);
}

// The figures of one kind of search. The slowest single search on a busy machine is
// often a preemption rather than the search, so the slowest one is timed again and the
// 99.9th percentile is shown beside it.
struct Timing {
    const char* kind;
    std::vector<qint64> ns;
    qint64 slowestIndex = 0;
    qint64 found = 0;

    void add(qint64 elapsed, bool hit)
    {
        if (ns.empty() || elapsed > ns[size_t(slowestIndex)])
            slowestIndex = qint64(ns.size());
        ns.push_back(elapsed);
        found += hit ? 1 : 0;
    }
    void print(qint64 slowestAgainNs) const
    {
        std::vector<qint64> sorted = ns;
        std::sort(sorted.begin(), sorted.end());
        const qint64 total = std::accumulate(sorted.begin(), sorted.end(), qint64(0));
        std::printf("%-10s %6zu searches  %8.0f searches/s  median %6.3f ms  99.9%% %6.3f ms  slowest %6.3f ms"
                    " (again %6.3f ms)  %5lld with matches\n",
                    kind, sorted.size(), sorted.size() / (total / 1e9), sorted[sorted.size() / 2] / 1e6,
                    sorted[sorted.size() * 999 / 1000] / 1e6, sorted.back() / 1e6, slowestAgainNs / 1e6,
                    static_cast<long long>(found));
    }
};

} // namespace

int main()
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    std::mt19937 random(20240521);

    std::printf("building %d customer entries ...\n", 2 * kJobs);
    QElapsedTimer build;
    build.start();
    std::vector<CustomerDbaseEntry> entries;
    entries.reserve(2 * size_t(kJobs));
    std::vector<InvoiceIndex> invoices;
    invoices.reserve(kJobs);
    for (int job = 1; job <= kJobs; ++job) {
        const bool archived = job <= kJobs - 3000;
        const qint32 invoice = 10000 + job;
        for (const char role : {'C', 'L'}) {
            CustomerDbaseEntry e;
            e.Name = QString::fromLatin1(pick(kSurnames, random)) + QStringLiteral(", ")
                     + QString::fromLatin1(pick(kFirstNames, random));
            e.Address = QString::number(std::uniform_int_distribution<int>(1, 29999)(random)) + QLatin1Char(' ')
                        + QString::fromLatin1(pick(kStreets, random));
            // Many location blocks and older jobs carry no telephone.
            if (std::uniform_int_distribution<int>(0, 9)(random) >= 4)
                e.Telephone = QStringLiteral("%1-%2-%3")
                                  .arg(std::uniform_int_distribution<int>(200, 999)(random))
                                  .arg(std::uniform_int_distribution<int>(200, 999)(random))
                                  .arg(std::uniform_int_distribution<int>(0, 9999)(random), 4, 10, QLatin1Char('0'));
            e.RecordNumber = archived ? job : job - (kJobs - 3000);
            e.Role = role;
            e.Source = archived ? 'A' : 'C';
            entries.push_back(e);
        }
        invoices.push_back({invoice, archived ? -job : job - (kJobs - 3000)});
    }

    const QString dir = folder.path() + QLatin1Char('/');
    {
        QByteArray bytes;
        bytes.reserve(qsizetype(entries.size()) * CustomerDbaseEntry::Length);
        for (const CustomerDbaseEntry& e : entries)
            bytes += e.toRecord();
        writeWhole(dir + QStringLiteral("CstmrDbs"), bytes);
    }
    writeIndex(dir + QStringLiteral("CmbNmNdx"), entries, cstmrdbs::CmbNmNdx);
    writeIndex(dir + QStringLiteral("CmbAdNdx"), entries, cstmrdbs::CmbAdNdx);
    writeIndex(dir + QStringLiteral("CmbTlNdx"), entries, cstmrdbs::CmbTlNdx);
    {
        std::stable_sort(invoices.begin(), invoices.end(), [](const InvoiceIndex& a, const InvoiceIndex& b) {
            return CompareIndexKeys(InvoiceIndexKey(a.InvoiceNumber), InvoiceIndexKey(b.InvoiceNumber)) < 0;
        });
        QByteArray bytes;
        for (const InvoiceIndex& e : invoices)
            bytes += e.toRecord();
        writeWhole(dir + QStringLiteral("InvNdx"), bytes);
    }
    std::printf("fixture files written in %.1f s\n", build.elapsed() / 1000.0);

    Environment environment;
    Station station(environment, StationConfig{});
    Catalogue& files = station.catalogue;
    files.openInPlace(cstmrdbs::CstmrDbs, dir + QStringLiteral("CstmrDbs"), Access::Records, CustomerDbaseEntry::Length);
    files.openInPlace(cstmrdbs::CmbNmNdx, dir + QStringLiteral("CmbNmNdx"), Access::Records, CustomerIndexEntry::Length);
    files.openInPlace(cstmrdbs::CmbAdNdx, dir + QStringLiteral("CmbAdNdx"), Access::Records, CustomerIndexEntry::Length);
    files.openInPlace(cstmrdbs::CmbTlNdx, dir + QStringLiteral("CmbTlNdx"), Access::Records, CustomerIndexEntry::Length);
    files.openInPlace(cstmrdbs::InvNdx, dir + QStringLiteral("InvNdx"), Access::Records, InvoiceIndex::Length);

    // Targets as typed: the first 3 to 15 characters of an existing field, or a miss.
    const auto targetFor = [&](int indexFileNumber) {
        const CustomerDbaseEntry& e = entries[std::uniform_int_distribution<size_t>(0, entries.size() - 1)(random)];
        QString field = IndexedField(e, indexFileNumber).trimmed();
        if (field.isEmpty() || std::uniform_int_distribution<int>(0, 9)(random) == 0)
            field = QStringLiteral("QX%1").arg(std::uniform_int_distribution<int>(0, 999)(random));
        const int length = std::uniform_int_distribution<int>(3, 15)(random);
        return field.left(length);
    };

    CustomerMatchMemory memory;
    QStringList lines;
    QElapsedTimer timer;
    for (const auto& [number, kind] : {std::pair{cstmrdbs::CmbNmNdx, "name"}, std::pair{cstmrdbs::CmbAdNdx, "address"},
                                       std::pair{cstmrdbs::CmbTlNdx, "telephone"}}) {
        Timing timing{kind};
        QStringList targets;
        for (int s = 0; s < kSearches; ++s) {
            targets.append(targetFor(number));
            timer.start();
            FillCustomerMatchList(lines, memory, files, number, targets.last());
            timing.add(timer.nsecsElapsed(), !lines.isEmpty());
        }
        timer.start();
        FillCustomerMatchList(lines, memory, files, number, targets.at(timing.slowestIndex));
        timing.print(timer.nsecsElapsed());
    }

    Timing timing{"invoice"};
    std::vector<qint32> numbers;
    const auto findInvoice = [&](qint32 invoice) { return FindInvoiceIndex(files, invoice, 3000, kJobs - 3000); };
    for (int s = 0; s < kSearches; ++s) {
        numbers.push_back(std::uniform_int_distribution<qint32>(10000, 10000 + kJobs + kJobs / 10)(random));
        timer.start();
        const auto hit = findInvoice(numbers.back());
        timing.add(timer.nsecsElapsed(), hit.has_value());
    }
    timer.start();
    findInvoice(numbers[size_t(timing.slowestIndex)]);
    timing.print(timer.nsecsElapsed());

    files.closeAll();
    return 0;
}
