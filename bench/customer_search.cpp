// Times searches of the customer database over fixture files of a million entries:
// by name, address and telephone through the match list, and by invoice number
// through InvNdx. Prints the time the fixture files took to build, and for each kind
// of search the median and 99th percentile beside those of a plain binary search
// over the same bytes in memory, and beside those of the same fetch from an SQLite
// database of the same customers (a covering index per kind of search, WAL mode,
// prepared statements, each fetch one read transaction), with the ratios and the
// targets they are held to.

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

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <numeric>
#include <random>
#include <thread>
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
    qint64 median() const { return at(ns, 500); }
    qint64 p99() const { return at(ns, 990); }
    // The search beside the plain search: the median at most twice the plain one.
    bool print(qint64 slowestAgainNs) const
    {
        const qint64 plainMedian = at(plainNs, 500);
        const qint64 plainP99 = at(plainNs, 990);
        const double ratio = double(median()) / double(plainMedian);
        std::printf("%-10s %6zu searches  median %6.2f us  99%% %6.2f us  slowest %8.2f us (again %6.2f us)"
                    "  | plain in memory: median %5.2f us  99%% %5.2f us  ratio %4.1fx / %4.1fx (target: median"
                    " at most 2.0x, %s)  | %lld with matches (plain %lld)\n",
                    kind, ns.size(), median() / 1e3, p99() / 1e3, *std::max_element(ns.begin(), ns.end()) / 1e3,
                    slowestAgainNs / 1e3, plainMedian / 1e3, plainP99 / 1e3, ratio,
                    double(p99()) / double(plainP99), ratio <= 2.0 ? "met" : "MISSED",
                    static_cast<long long>(found), static_cast<long long>(plainFound));
        return ratio <= 2.0;
    }
};

// The same searches from SQLite: the median and 99th percentile of each, beside those
// of this program's search, and their ratios.
struct SqliteTiming {
    const char* kind;
    std::vector<qint64> ns;
    qint64 found = 0;

    // Prints the line; whether the targets given (a ratio of medians and a 99th
    // percentile of this program's search, 0 for none) are met.
    bool print(const Timing& ours, double medianRatioTarget, double p99TargetUs) const
    {
        const qint64 median = Timing::at(ns, 500);
        const qint64 p99 = Timing::at(ns, 990);
        const double medianRatio = double(median) / double(ours.median());
        const bool met = (medianRatioTarget == 0 || medianRatio >= medianRatioTarget)
                         && (p99TargetUs == 0 || ours.p99() / 1e3 <= p99TargetUs);
        char targets[128] = "";
        if (medianRatioTarget > 0)
            std::snprintf(targets, sizeof targets, "  (targets: SQLite/this median at least %.1fx, this 99%% at"
                          " most %.0f us: %s)", medianRatioTarget, p99TargetUs, met ? "met" : "MISSED");
        std::printf("%-10s SQLite  median %6.2f us  99%% %6.2f us  | this search  median %6.2f us  99%% %6.2f us"
                    "  | SQLite/this  median %5.1fx  99%% %5.1fx%s  | %lld with matches (this %lld)\n",
                    kind, median / 1e3, p99 / 1e3, ours.median() / 1e3, ours.p99() / 1e3, medianRatio,
                    double(p99) / double(ours.p99()), targets, static_cast<long long>(found),
                    static_cast<long long>(ours.found));
        return met;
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

void sqliteCheck(int result, sqlite3* db, const char* what)
{
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW) {
        std::fprintf(stderr, "SQLite: %s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

void sqliteExec(sqlite3* db, const char* sql)
{
    sqliteCheck(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql);
}

sqlite3_stmt* sqlitePrepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    sqliteCheck(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr), db, sql);
    return statement;
}

// The customers in SQLite as a program built on it would hold them: one row per
// CstmrDbs entry with its fields as trimmed texts and its job's invoice number, an
// index per kind of search that covers what a list line and its match-list slots
// need, in WAL mode and read through a memory map.
class SqliteCustomers {
public:
    SqliteCustomers(const QString& path, const std::vector<CustomerDbaseEntry>& entries,
                    const std::vector<qint32>& invoiceOfEntry)
    {
        sqliteCheck(sqlite3_open(QFile::encodeName(path).constData(), &db_), db_, "open");
        sqliteExec(db_, "PRAGMA journal_mode=WAL");
        sqliteExec(db_, "PRAGMA synchronous=NORMAL");
        sqliteExec(db_, "CREATE TABLE customers(name TEXT NOT NULL, address TEXT NOT NULL, telephone TEXT NOT NULL,"
                        " invoice INTEGER NOT NULL, record_number INTEGER NOT NULL, source TEXT NOT NULL)");
        sqliteExec(db_, "BEGIN");
        sqlite3_stmt* insert = sqlitePrepare(db_, "INSERT INTO customers VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        for (size_t i = 0; i < entries.size(); ++i) {
            const CustomerDbaseEntry& e = entries[i];
            const QByteArray name = e.Name.trimmed().toLatin1();
            const QByteArray address = e.Address.trimmed().toLatin1();
            const QByteArray telephone = e.Telephone.trimmed().toLatin1();
            const char source = e.Source;
            sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, address.constData(), int(address.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, telephone.constData(), int(telephone.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 4, invoiceOfEntry[i]);
            sqlite3_bind_int(insert, 5, e.RecordNumber);
            sqlite3_bind_text(insert, 6, &source, 1, SQLITE_TRANSIENT);
            sqliteCheck(sqlite3_step(insert), db_, "insert");
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqliteExec(db_, "COMMIT");
        sqliteExec(db_, "CREATE INDEX by_name ON customers(name, address, telephone, source, record_number)");
        sqliteExec(db_, "CREATE INDEX by_address ON customers(address, name, telephone, source, record_number)");
        sqliteExec(db_, "CREATE INDEX by_telephone ON customers(telephone, name, address, source, record_number)");
        sqliteExec(db_, "CREATE INDEX by_invoice ON customers(invoice, record_number, source)");
        sqliteExec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
        sqliteExec(db_, "PRAGMA mmap_size=2147483648");

        begin_ = sqlitePrepare(db_, "BEGIN");
        commit_ = sqlitePrepare(db_, "COMMIT");
        const char* const lists[] = {
            "SELECT name, address, telephone, source, record_number FROM customers"
            " WHERE name >= ?1 AND name < ?2 ORDER BY name LIMIT 52",
            "SELECT name, address, telephone, source, record_number FROM customers"
            " WHERE address >= ?1 AND address < ?2 ORDER BY address LIMIT 52",
            "SELECT name, address, telephone, source, record_number FROM customers"
            " WHERE telephone >= ?1 AND telephone < ?2 ORDER BY telephone LIMIT 52",
        };
        for (int k = 0; k < 3; ++k) {
            list_[k] = sqlitePrepare(db_, lists[k]);
            requireCoveringIndex(lists[k]);
        }
        const char* invoice = "SELECT record_number, source FROM customers WHERE invoice = ?1 LIMIT 1";
        invoice_ = sqlitePrepare(db_, invoice);
        requireCoveringIndex(invoice);
        // Every page read once, so that no fetch is the first to touch a page of the map.
        for (const char* index : {"by_name", "by_address", "by_telephone", "by_invoice"})
            sqliteExec(db_, QByteArray("SELECT sum(record_number) FROM customers INDEXED BY ")
                                .append(index).constData());
    }
    ~SqliteCustomers()
    {
        for (sqlite3_stmt* statement : {begin_, commit_, list_[0], list_[1], list_[2], invoice_})
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    // The match-list fetch of a kind (0 name, 1 address, 2 telephone) for a typed
    // text, in one read transaction: at most 51 lines whose field begins with the text
    // (ignoring case: the fixture's texts are upper case), each as the list shows it
    // with its record number and source, and whether more were there. Returns the lines.
    int fetchList(int kind, const QByteArray& typed, CustomerMatchMemory& memory)
    {
        const QByteArray from = typed.toUpper();
        QByteArray to = from;
        to[to.size() - 1] = char(to[to.size() - 1] + 1);
        sqlite3_step(begin_);
        sqlite3_reset(begin_);
        sqlite3_stmt* statement = list_[kind];
        sqlite3_bind_text(statement, 1, from.constData(), int(from.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, to.constData(), int(to.size()), SQLITE_STATIC);
        int lines = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            if (lines == MaxMatchLines) {
                memory.CstmrDbaseMatchKinds[size_t(lines)] = 'N';
                break;
            }
            char* line = lines_[size_t(lines)].data();
            std::memset(line, ' ', CustomerMatchLineWidth);
            const char source = *reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
            const char* separator = source == 'A' ? "    " : source == 'C' ? "****" : "####";
            const auto put = [&](int column, int at, int width) {
                const int length = std::min(sqlite3_column_bytes(statement, column), width);
                std::memcpy(line + at, sqlite3_column_text(statement, column), size_t(length));
            };
            put(0, 0, CustomerDbaseEntry::NameWidth);
            std::memcpy(line + 15, separator, 4);
            put(1, 19, CustomerDbaseEntry::AddressWidth);
            std::memcpy(line + 34, separator, 4);
            put(2, 38, CustomerDbaseEntry::TelephoneWidth);
            memory.CstmrDbaseMatches[size_t(lines)] = sqlite3_column_int(statement, 4);
            memory.CstmrDbaseMatchKinds[size_t(lines)] = source;
            ++lines;
        }
        sqlite3_reset(statement);
        sqlite3_step(commit_);
        sqlite3_reset(commit_);
        return lines;
    }

    // The record number and source of an invoice's job, in one read transaction.
    bool fetchInvoice(qint32 invoice)
    {
        sqlite3_step(begin_);
        sqlite3_reset(begin_);
        sqlite3_bind_int(invoice_, 1, invoice);
        bool found = false;
        if (sqlite3_step(invoice_) == SQLITE_ROW)
            found = sqlite3_column_int(invoice_, 0) != 0 && sqlite3_column_bytes(invoice_, 1) == 1;
        sqlite3_reset(invoice_);
        sqlite3_step(commit_);
        sqlite3_reset(commit_);
        return found;
    }

private:
    static constexpr int CustomerMatchLineWidth = 50;

    // Ends the bench when SQLite would not answer a fetch from the covering index alone.
    void requireCoveringIndex(const char* sql)
    {
        sqlite3_stmt* plan = sqlitePrepare(db_, QByteArray("EXPLAIN QUERY PLAN ").append(sql).constData());
        bool covering = false;
        while (sqlite3_step(plan) == SQLITE_ROW)
            covering = covering || std::strstr(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)),
                                               "COVERING INDEX") != nullptr;
        sqlite3_finalize(plan);
        if (!covering) {
            std::fprintf(stderr, "SQLite plans no covering index for: %s\n", sql);
            std::exit(1);
        }
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* list_[3] = {};
    sqlite3_stmt* invoice_ = nullptr;
    std::array<std::array<char, CustomerMatchLineWidth>, MaxMatchLines> lines_;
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
    std::vector<qint32> invoiceOfEntry;
    invoiceOfEntry.reserve(2 * size_t(kJobs));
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
            invoiceOfEntry.push_back(invoice);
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
    QElapsedTimer sinceWritten;
    sinceWritten.start();

    build.start();
    SqliteCustomers sqlite(dir + QStringLiteral("customers.sqlite"), entries, invoiceOfEntry);
    std::printf("SQLite database (%s) built in %.1f s\n", sqlite3_libversion(), build.elapsed() / 1000.0);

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

    // The station keeps a view only of a file that has stood unchanged for the settle
    // time, as it does in the program: the searches start once the fixture has.
    const qint64 settleWait = ReadViews::SettleMilliseconds + 100 - sinceWritten.elapsed();
    if (settleWait > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(settleWait));
    const QByteArray entryBytes = readWhole(dir + QStringLiteral("CstmrDbs"));

    bool targetsMet = true;
    CustomerMatchMemory memory;
    CustomerMatchList list;
    QStringList lines;
    QElapsedTimer timer;
    for (const auto& [number, kind, name, offset, sqliteKind] :
         {std::tuple{cstmrdbs::CmbNmNdx, "name", "CmbNmNdx", 0, 0},
          std::tuple{cstmrdbs::CmbAdNdx, "address", "CmbAdNdx", 15, 1},
          std::tuple{cstmrdbs::CmbTlNdx, "telephone", "CmbTlNdx", 30, 2}}) {
        const QByteArray indexBytes = readWhole(dir + QString::fromLatin1(name));
        timer.start();
        FillCustomerMatchList(list, memory, files, number, QStringLiteral("A"));
        const qint64 loadNs = timer.nsecsElapsed();
        Timing timing{kind};
        QStringList targets;
        for (int s = 0; s < kSearches; ++s) {
            targets.append(targetFor(number));
            timer.start();
            FillCustomerMatchList(list, memory, files, number, targets.last());
            timing.add(timer.nsecsElapsed(), !list.isEmpty());
        }
        // The other searches run after, over the same targets: one right after each
        // search would find its bytes already in the processor's cache.
        std::vector<QByteArray> typedTargets;
        for (const QString& target : targets)
            typedTargets.push_back(target.toLatin1());
        for (const QByteArray& typed : typedTargets) {
            timer.start();
            const int plainLines = plainSearch(indexBytes, entryBytes, typed, offset, IndexedFieldWidth(number));
            timing.addPlain(timer.nsecsElapsed(), plainLines > 0);
        }
        SqliteTiming fromSqlite{kind};
        CustomerMatchMemory sqliteMemory;
        for (const QByteArray& typed : typedTargets) {
            timer.start();
            const int sqliteLines = sqlite.fetchList(sqliteKind, typed, sqliteMemory);
            fromSqlite.ns.push_back(timer.nsecsElapsed());
            fromSqlite.found += sqliteLines > 0 ? 1 : 0;
        }
        std::vector<qint64> textNs;
        for (const QString& target : targets) {
            timer.start();
            FillCustomerMatchList(lines, memory, files, number, target);
            textNs.push_back(timer.nsecsElapsed());
        }
        timer.start();
        FillCustomerMatchList(list, memory, files, number, targets.at(timing.slowestIndex));
        targetsMet = timing.print(timer.nsecsElapsed()) && targetsMet;
        targetsMet = fromSqlite.print(timing, number == cstmrdbs::CmbNmNdx ? 2.5 : 0,
                                      number == cstmrdbs::CmbNmNdx ? 25 : 0)
                     && targetsMet;
        std::printf("%-10s with the text of every line made (a list box of texts): median %.2f us"
                    "  | first search, loading the views: %.1f ms\n",
                    kind, Timing::at(textNs, 500) / 1e3, loadNs / 1e6);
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
        std::vector<qint64> recentNs;
        std::vector<qint64> lookNs;
        for (int s = 0; s < kSearches; ++s) {
            timer.start();
            files.readView(cstmrdbs::InvNdx);
            recentNs.push_back(timer.nsecsElapsed());
            timer.start();
            files.readViews().view(dir + QStringLiteral("InvNdx"), InvoiceIndex::Length);
            lookNs.push_back(timer.nsecsElapsed());
        }
        std::printf("a kept view: within a tick of the last look median %.2f us, with a look at the file (one"
                    " stat) median %.2f us\n",
                    Timing::at(recentNs, 500) / 1e3, Timing::at(lookNs, 500) / 1e3);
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
    SqliteTiming fromSqlite{"invoice"};
    for (const qint32 number : numbers) {
        timer.start();
        const bool found = sqlite.fetchInvoice(number);
        fromSqlite.ns.push_back(timer.nsecsElapsed());
        fromSqlite.found += found ? 1 : 0;
    }
    timer.start();
    findInvoice(numbers[size_t(timing.slowestIndex)]);
    targetsMet = timing.print(timer.nsecsElapsed()) && targetsMet;
    fromSqlite.print(timing, 0, 0);
    std::printf("targets of this run: %s\n", targetsMet ? "all met" : "NOT ALL MET");

    files.closeAll();
    return 0;
}
