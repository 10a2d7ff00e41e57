// Times the mailing list's phases over generated files: 1,000,000 customer-database
// entries (30 % without a telephone) with their three indexes, over an archive of
// 300,000 jobs. Prints each unique pass beside a raw read of the files it reads, the
// collation and the sort by name, and the writing pass beside a raw read of the
// archived records it visits.
// Usage: bench_mailing_list [entries] [archived jobs]

#include "benchstation.h"

#include "core/catalogue.h"
#include "core/readview.h"
#include "core/records.h"
#include "customers/cstmrdbsbuild.h"
#include "files/cstmrdbs.h"
#include "files/jobarchive.h"
#include "journals/mailinglist.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace wf;

namespace {

// Surnames of three syllables: 8,000 of them.
const char* const kSyllables[] = {"AN", "BER", "CO", "DAL", "EV", "FOR", "GAR", "HAL", "IN", "JOR",
                                  "KEL", "LAN", "MOR", "NOR", "OL", "PER", "QUIN", "ROS", "SAN", "TOR"};
const char* const kStreets[] = {"OAK ST", "MAIN ST", "PINE AVE", "MAPLE DR", "CEDAR LN", "ELM ST", "LAKE RD"};
// The archive takes line c % 5 for customer c, so customers with remainder 3 get the line that has
// no state.
const char* const kCities[] = {"SANTA BARBARA CA 93101", "GOLETA CA 93117", "LOMPOC CA 93436", "SOLVANG 93463",
                               "OXNARD CA 93030"};

// N is deduced from the array, and the remainder keeps any value in range: 23 in the 20 syllables
// picks index 3, "DAL".
template <size_t N>
const char* pick(const char* const (&list)[N], quint32 value)
{
    return list[value % N];
}

// The customer of number c: the same name, address and telephone at every job.
struct Customer {
    QString name, address, telephone;
};
// Depends on c alone, so the archive and the customer entries can each rebuild the same customer.
// The name spells c in base 20 with three syllables, then a letter for c / 8000 and a number for c
// / 208000, so no two customers share one. For example c = 8421 gives "BERBERBER, B0" at "8422
// LAKE RD", without a telephone because 8421 % 10 is 1.
Customer customerOf(quint32 c)
{
    Customer k;
    k.name = QString::fromLatin1(pick(kSyllables, c)) + QString::fromLatin1(pick(kSyllables, c / 20)) +
             QString::fromLatin1(pick(kSyllables, c / 400)) + QStringLiteral(", ") + QChar('A' + int(c / 8000 % 26)) +
             QString::number(c / 208000);
    // There are at most 9973 x 7 = 69,811 different addresses, so at the default size, with
    // 400,000 customer numbers, different names share an address.
    k.address = QString::number(1 + c % 9973) + QLatin1Char(' ') + QString::fromLatin1(pick(kStreets, c / 7));
    if (c % 10 >= 3)
        k.telephone = QStringLiteral("%1-555-%2").arg(200 + c % 800).arg(c / 800 % 10000, 4, 10, QLatin1Char('0'));
    return k;
}

// A failed open or a short write ends the whole program with 1, so callers have nothing to check.
void writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// A file that can't be opened gives an empty array, the same as an empty file.
QByteArray readWhole(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Megabytes of 1,000,000 bytes; a time of zero gives 0 instead of a division by zero.
double mbPerSecond(qint64 bytes, double s)
{
    return s > 0 ? double(bytes) / 1e6 / s : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int entryCount = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int archived = argc > 2 ? std::atoi(argv[2]) : 300000;
    bench::BenchStation bench;
    Station& station = bench.station;
    const QDir folder(bench.folder.path());
    // Opening a file for writing doesn't create its folder, so these must exist before the first
    // writeWhole.
    for (const char* sub : {"LclData", "CstmrDbs", "NetData", "Install"})
        folder.mkpath(QString::fromLatin1(sub));
    // The closing slash is needed: the output files' names are appended to InstallFolder as plain
    // text further down.
    station.folders.LocalDataFolder = folder.filePath(QStringLiteral("LclData")) + QLatin1Char('/');
    station.folders.InstallFolder = folder.filePath(QStringLiteral("Install")) + QLatin1Char('/');
    DataFilePaths& paths = station.paths;
    paths.WipFileTmpPath = folder.filePath(QStringLiteral("LclData/WipFile.Tmp"));
    paths.WipFileArcPath = folder.filePath(QStringLiteral("NetData/WipFile.Arc"));
    paths.WipFileLogPath = folder.filePath(QStringLiteral("NetData/WipFile.Log"));
    paths.CstmrDbsPath = folder.filePath(QStringLiteral("CstmrDbs/CstmrDbs"));
    paths.CmbNmNdxPath = folder.filePath(QStringLiteral("CstmrDbs/CmbNmNdx"));
    paths.CmbAdNdxPath = folder.filePath(QStringLiteral("CstmrDbs/CmbAdNdx"));
    paths.CmbTlNdxPath = folder.filePath(QStringLiteral("CstmrDbs/CmbTlNdx"));
    paths.InvNdxPath = folder.filePath(QStringLiteral("CstmrDbs/InvNdx"));

    // The archive: job n is the job of entry n's customer where there is one.
    std::mt19937 random(20261216);
    // Two customers for every five entries: 400,000 for a million, about 2.5 entries each, which
    // gives the unique passes repeats to find.
    const quint32 customers = quint32(entryCount) * 2 / 5;
    // Entries and jobs are numbered from 1, so the vectors have one element more than needed and
    // element 0 stays unused.
    std::vector<quint32> customerOfEntry(size_t(entryCount) + 1);
    for (int e = 1; e <= entryCount; ++e)
        customerOfEntry[size_t(e)] = random() % customers;
    QElapsedTimer timer;
    timer.start();
    QByteArray arc, log;
    std::vector<quint32> customerOfJob(size_t(archived) + 1);
    for (int n = 1; n <= archived; ++n) {
        // With more jobs than entries the numbering wraps, so job entryCount + 1 takes entry 1's
        // customer again.
        const quint32 c = customerOfEntry[size_t(1 + (n - 1) % entryCount)];
        customerOfJob[size_t(n)] = c;
        const Customer k = customerOf(c);
        ArchivedJobRecord r;
        r.InvoiceNumber = 100000 + n;
        r.OriginDate = 45000 + n / 100;
        r.Desk = QStringLiteral("OF");
        r.CustomerName = k.name;
        r.CustomerAddress = k.address;
        r.CustomerCity = QString::fromLatin1(pick(kCities, c));
        r.CustomerTel1 = k.telephone;
        r.Description = QStringLiteral("WASHER LEAKS AT THE DOOR SEAL");
        r.History = QStringLiteral("1/2/25 9:05 OF: Created\r\n1/3/25 8:00 JB: Done");
        // Must be taken before the record is appended: it is the record's first byte counted from
        // 1, so the first job gets 1. The log holds four bytes a job, which puts job n's position
        // at (n - 1) * 4.
        const qint32 position = qint32(arc.size() + 1);
        log.append(reinterpret_cast<const char*>(&position), 4);
        arc += r.toBytes();
    }
    writeWhole(paths.WipFileArcPath, arc);
    writeWhole(paths.WipFileLogPath, log);
    // The entries: each names a job of its customer (a later one for a later entry), one
    // in twenty a current job's.
    QByteArray entries;
    entries.reserve(qsizetype(entryCount) * CustomerDbaseEntry::Length);
    for (int e = 1; e <= entryCount; ++e) {
        // Entries wrap round the archive: with 300,000 jobs, entry 300,001 names job 1 again.
        // Taking the customer from customerOfJob keeps the entry's name the same as that of the
        // job it points to.
        const int n = 1 + (e - 1) % archived;
        const Customer k = customerOf(customerOfJob[size_t(n)]);
        CustomerDbaseEntry entry;
        entry.Name = k.name;
        entry.Address = k.address;
        entry.Telephone = k.telephone;
        entry.RecordNumber = n;
        entry.Role = 'C';
        entry.Source = random() % 20 == 0 ? 'C' : 'A';
        entries += entry.toRecord();
    }
    writeWhole(paths.CstmrDbsPath, entries);
    // The indexes are built from the same bytes as CstmrDbs, so they can only be made once
    // `entries` is complete.
    writeWhole(paths.CmbNmNdxPath, BuildCustomerIndex(entries, cstmrdbs::CmbNmNdx));
    writeWhole(paths.CmbAdNdxPath, BuildCustomerIndex(entries, cstmrdbs::CmbAdNdx));
    writeWhole(paths.CmbTlNdxPath, BuildCustomerIndex(entries, cstmrdbs::CmbTlNdx));
    writeWhole(paths.InvNdxPath, {});
    std::printf("fixture: %d entries, %d archived jobs, written in %.2f s\n", entryCount, archived, seconds(timer));

    Catalogue& files = station.catalogue;
    files.OpenCstmrDbaseFiles();

    // Each pass: a raw read of its index and of CstmrDbs, then the pass with both read
    // through the catalogue's views.
    const int indexes[] = {cstmrdbs::CmbNmNdx, cstmrdbs::CmbAdNdx, cstmrdbs::CmbTlNdx};
    // Runs in step with `indexes`, `kinds` and `flags`: position 0 is the name, 1 the address, 2
    // the telephone. CollateUniqueEntries is later given the flags in that order.
    const QString indexPaths[] = {paths.CmbNmNdxPath, paths.CmbAdNdxPath, paths.CmbTlNdxPath};
    const UniqueKind kinds[] = {UniqueKind::Name, UniqueKind::Address, UniqueKind::Telephone};
    std::vector<RecordFlags> flags(3, RecordFlags(size_t(entryCount) + 1, 0));
    timer.restart();
    // This view is loaded once and held to the end, since all three passes, the sort and the
    // writing pass read the entries through it.
    const std::shared_ptr<const ReadView> entryView = files.readView(cstmrdbs::CstmrDbs);
    const double entryLoad = seconds(timer);
    for (int i = 0; i < 3; ++i) {
        timer.restart();
        const qint64 bytes = readWhole(indexPaths[i]).size() + readWhole(paths.CstmrDbsPath).size();
        const double raw = seconds(timer);
        timer.restart();
        FindUniqueInIndex(*files.readView(indexes[i]), *entryView, kinds[i], flags[size_t(i)], nullptr);
        // Each raw read covers the index and CstmrDbs, while the entry view was loaded only once,
        // so its load time is added to every pass to compare like with like.
        const double pass = seconds(timer) + entryLoad;
        // The percentage is raw time over pass time: 0.1 s raw against a pass of 0.25 s gives 40
        // %.
        std::printf("%-9s pass: %.3f s (the index and CstmrDbs read through their views); raw read of both %.3f s "
                    "(%.0f MB/s): %.0f %% of the raw read's speed (target: 25 %% or more)\n",
                    qPrintable(UniqueKindName(kinds[i])), pass, raw, mbPerSecond(bytes, raw),
                    pass > 0 ? 100.0 * raw / pass : 0.0);
    }

    timer.restart();
    std::vector<qint32> candidates = CollateUniqueEntries(flags[0], flags[1], flags[2]);
    const double collation = seconds(timer);
    const int count = int(candidates.size());
    timer.restart();
    // The copy falls inside the timed span, so the sort's figure includes it.
    std::vector<qint32> sorted = candidates;
    SortCandidatesByName(*entryView, sorted, nullptr);
    const double sort = seconds(timer);
    std::printf("collation: %d candidates in %.3f s; sort by name: %.3f s (target: under 2 s)\n", count, collation,
                sort);

    // The raw read of the archived records the writing pass visits, in its order: each
    // one's log position and its bytes, one read each.
    const int arcFd = ::open(qPrintable(paths.WipFileArcPath), O_RDONLY);
    const int logFd = ::open(qPrintable(paths.WipFileLogPath), O_RDONLY);
    const qint64 arcLength = arc.size();
    timer.restart();
    qint64 rawBytes = 0;
    // One read takes at most these 65,536 bytes of a record.
    std::vector<char> buffer(1 << 16);
    for (const qint32 r : sorted) {
        // The four bytes at offset 42 of an entry are used as its job number, which finds the
        // job's place in the log.
        const qint32 n = qFromLittleEndian<qint32>(entryView->recordData(r) + 42);
        qint32 positions[2] = {0, 0};
        // Eight bytes hold this job's position and the next one's, so one read gives both ends of
        // the record. Positions 1 and 501 mean bytes 0 up to 500. The last job has no successor:
        // only four bytes arrive, and the archive's length serves as the end.
        const ssize_t got = ::pread(logFd, positions, 8, off_t(n - 1) * 4);
        const qint64 end = got >= 8 ? qFromLittleEndian<qint32>(&positions[1]) - 1 : arcLength;
        const qint64 start = qFromLittleEndian<qint32>(&positions[0]) - 1;
        rawBytes += ::pread(arcFd, buffer.data(), size_t(std::min<qint64>(end - start, qint64(buffer.size()))), start);
    }
    const double rawVisit = seconds(timer);
    ::close(arcFd);
    ::close(logFd);

    // The auxiliary files and both output files are opened before the timer restarts and closed
    // after it is read, so the figure covers the writing pass without them.
    files.OpenJobsCurrentAuxiliaryFiles();
    files.openInPlace(maillist::ListFileNumber, station.folders.InstallFolder + QStringLiteral("MailList.Txt"),
                      Access::TextWrite);
    files.openInPlace(maillist::RejectsFileNumber, station.folders.InstallFolder + QStringLiteral("rejects.doc"),
                      Access::TextWrite);
    timer.restart();
    const MailingListCounts counts = WriteMailingListEntries(station, *entryView, sorted, maillist::ListFileNumber,
                                                             maillist::RejectsFileNumber, nullptr);
    const double writing = seconds(timer);
    files.close(maillist::ListFileNumber);
    files.close(maillist::RejectsFileNumber);
    files.CloseJobsCurrentAuxiliaryFiles();
    std::printf("writing pass: %lld lines to the list, %lld rejects, %lld unreadable in %.3f s; raw read of the %d "
                "records it visits (%.1f MB) %.3f s: %.0f %% of the raw read's speed (target: 25 %% or more)\n",
                static_cast<long long>(counts.written), static_cast<long long>(counts.rejected),
                static_cast<long long>(counts.unreadable), writing, count, double(rawBytes) / 1e6, rawVisit,
                writing > 0 ? 100.0 * rawVisit / writing : 0.0);
    // Only a shown dialog changes the exit code here; a missed target is visible just in the
    // printed lines.
    return bench.dialogs.shown == 0 ? 0 : 1;
}
