// Times searches of the customer database over fixture files of a million entries:
// by name, address and telephone through the match list, and by invoice number
// through InvNdx. Prints the time the fixture files took to build, and for each kind
// of search the median and 99th percentile beside those of a plain binary search
// over the same bytes in memory.

#include "core/catalogue.h"
#include "core/station.h"
#include "files/cstmrdbs.h"
#include "files/cstmrdbsindex.h"
#include "platform/environment.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <QtEndian>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <tuple>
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

// The figures of one kind of search: the median and the 99th percentile, and beside
// them the same figures of a plain binary search over the same bytes in memory. The
// slowest single search on a busy machine is often a preemption rather than the
// search, so the slowest one is timed again.
struct Timing {
    const char* kind;
    std::vector<qint64> ns;
    std::vector<qint64> plainNs;
    qint64 slowestIndex = 0;
    qint64 found = 0;
    qint64 plainFound = 0;

    void add(qint64 elapsed, bool hit)
    {
        if (ns.empty() || elapsed > ns[size_t(slowestIndex)])
            slowestIndex = qint64(ns.size());
        ns.push_back(elapsed);
        found += hit ? 1 : 0;
    }
    void addPlain(qint64 elapsed, bool hit)
    {
        plainNs.push_back(elapsed);
        plainFound += hit ? 1 : 0;
    }
    static qint64 at(std::vector<qint64> values, int permille)
    {
        std::sort(values.begin(), values.end());
        return values[values.size() * size_t(permille) / 1000];
    }
    void print(qint64 slowestAgainNs) const
    {
        const qint64 median = at(ns, 500);
        const qint64 p99 = at(ns, 990);
        const qint64 plainMedian = at(plainNs, 500);
        const qint64 plainP99 = at(plainNs, 990);
        std::printf("%-10s %6zu searches  median %6.2f us (target 10)  99%% %6.2f us (target 50)  slowest %8.2f us"
                    " (again %6.2f us)  | plain in memory: median %5.2f us  99%% %5.2f us  ratio %4.1fx / %4.1fx"
                    "  | %lld with matches (plain %lld)\n",
                    kind, ns.size(), median / 1e3, p99 / 1e3, *std::max_element(ns.begin(), ns.end()) / 1e3,
                    slowestAgainNs / 1e3, plainMedian / 1e3, plainP99 / 1e3, double(median) / double(plainMedian),
                    double(p99) / double(plainP99), static_cast<long long>(found),
                    static_cast<long long>(plainFound));
    }
};

// The whole bytes of a fixture file.
QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return file.readAll();
}

// What a search costs with nothing but memory: two binary searches over the index
// bytes with a plain byte comparison (the fixture's keys are upper-case ASCII, so a
// blank key, standing in the tail, is the only exception to byte order), then the
// candidates' entries read and copied as the list lines would be. Returns the lines
// found.
int plainSearch(const QByteArray& index, const QByteArray& entries, const QByteArray& typed, int fieldOffset,
                int fieldWidth)
{
    constexpr int L = CustomerIndexEntry::Length;
    const qint64 n = index.size() / L;
    const QByteArray key = typed.left(CustomerIndexEntry::KeyWidth);
    const auto record = [&](qint64 r) { return index.constData() + r * L; };
    const auto order = [&](const char* a, const char* b, size_t width) {
        const bool aTail = a[0] == ' ';
        const bool bTail = b[0] == ' ';
        if (aTail != bTail)
            return aTail ? 1 : -1;
        return std::memcmp(a, b, width);
    };
    const size_t width = size_t(key.size());
    qint64 low = 0;
    qint64 high = n;
    while (low < high) {  // first record not before the key
        const qint64 middle = (low + high) / 2;
        if (order(record(middle), key.constData(), width) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    const qint64 first = low;
    high = n;
    while (low < high) {  // first record after the key
        const qint64 middle = (low + high) / 2;
        if (order(record(middle), key.constData(), width) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    const qint64 end = std::min(low, first + MaxMatchLines);
    int lines = 0;
    char line[CustomerDbaseEntry::Length];
    for (qint64 r = first; r < end; ++r) {
        const qint32 pointer = qFromLittleEndian<qint32>(record(r) + CustomerIndexEntry::KeyWidth);
        const char* entry = entries.constData() + qint64(pointer - 1) * CustomerDbaseEntry::Length;
        if (typed.size() > fieldWidth || std::memcmp(entry + fieldOffset, typed.constData(), size_t(typed.size())) != 0)
            continue;
        std::memcpy(line, entry, sizeof line);
        lines += line[0] != 0 ? 1 : 0;
    }
    return lines;
}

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

    // Nothing else writes the fixture files, so their views are kept at once; the
    // first search of each index loads its view and is timed apart.
    files.readViews().setSettleMilliseconds(0);
    const QByteArray entryBytes = readWhole(dir + QStringLiteral("CstmrDbs"));

    CustomerMatchMemory memory;
    QStringList lines;
    QElapsedTimer timer;
    for (const auto& [number, kind, name, offset] :
         {std::tuple{cstmrdbs::CmbNmNdx, "name", "CmbNmNdx", 0}, std::tuple{cstmrdbs::CmbAdNdx, "address", "CmbAdNdx", 15},
          std::tuple{cstmrdbs::CmbTlNdx, "telephone", "CmbTlNdx", 30}}) {
        const QByteArray indexBytes = readWhole(dir + QString::fromLatin1(name));
        timer.start();
        FillCustomerMatchList(lines, memory, files, number, QStringLiteral("A"));
        const qint64 loadNs = timer.nsecsElapsed();
        Timing timing{kind};
        QStringList targets;
        for (int s = 0; s < kSearches; ++s) {
            targets.append(targetFor(number));
            timer.start();
            FillCustomerMatchList(lines, memory, files, number, targets.last());
            timing.add(timer.nsecsElapsed(), !lines.isEmpty());
        }
        // The plain searches run after, over the same targets: one right after each
        // search would find its bytes already in the processor's cache.
        for (const QString& target : targets) {
            const QByteArray typed = target.toLatin1();
            timer.start();
            const int plainLines = plainSearch(indexBytes, entryBytes, typed, offset, IndexedFieldWidth(number));
            timing.addPlain(timer.nsecsElapsed(), plainLines > 0);
        }
        timer.start();
        FillCustomerMatchList(lines, memory, files, number, targets.at(timing.slowestIndex));
        timing.print(timer.nsecsElapsed());
        std::printf("%-10s first search, loading the views: %.1f ms\n", kind, loadNs / 1e6);
    }

    // The plain invoice search: the same two binary searches over the digits of each
    // probed number, then the run walked for the number itself.
    const QByteArray invoiceBytes = readWhole(dir + QStringLiteral("InvNdx"));
    const auto plainInvoice = [&](qint32 invoice) {
        constexpr int L = InvoiceIndex::Length;
        const qint64 n = invoiceBytes.size() / L;
        char key[16];
        const size_t width = size_t(std::to_chars(key, key + sizeof key, invoice).ptr - key);
        const auto compare = [&](qint64 r) {
            char digits[16];
            const qint32 number = qFromLittleEndian<qint32>(invoiceBytes.constData() + r * L);
            const size_t length = size_t(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
            const int c = std::memcmp(digits, key, std::min(length, width));
            return c != 0 ? c : (length < width ? -1 : 0);
        };
        qint64 low = 0;
        qint64 high = n;
        while (low < high) {
            const qint64 middle = (low + high) / 2;
            if (compare(middle) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        for (qint64 r = low; r < n && compare(r) == 0; ++r)
            if (qFromLittleEndian<qint32>(invoiceBytes.constData() + r * L) == invoice)
                return true;
        return false;
    };
    {
        std::vector<qint64> viewNs;
        for (int s = 0; s < kSearches; ++s) {
            timer.start();
            files.readView(cstmrdbs::InvNdx);
            viewNs.push_back(timer.nsecsElapsed());
        }
        std::printf("the view's check alone (one stat): median %.2f us\n", Timing::at(viewNs, 500) / 1e3);
    }
    Timing timing{"invoice"};
    std::vector<qint32> numbers;
    const auto findInvoice = [&](qint32 invoice) { return FindInvoiceIndex(files, invoice, 3000, kJobs - 3000); };
    findInvoice(10000);
    for (int s = 0; s < kSearches; ++s) {
        numbers.push_back(std::uniform_int_distribution<qint32>(10000, 10000 + kJobs + kJobs / 10)(random));
        timer.start();
        const auto hit = findInvoice(numbers.back());
        timing.add(timer.nsecsElapsed(), hit.has_value());
    }
    for (const qint32 number : numbers) {
        timer.start();
        const bool plainHit = plainInvoice(number);
        timing.addPlain(timer.nsecsElapsed(), plainHit);
    }
    timer.start();
    findInvoice(numbers[size_t(timing.slowestIndex)]);
    timing.print(timer.nsecsElapsed());

    files.closeAll();
    return 0;
}
