// Times the customer-database builders over generated job files: an archive of
// 300,000 jobs (a customer and a gridded location entry each), a few thousand current
// jobs and advisories. Prints the full build ("Make New Index") with the time one pass
// of the same reader takes over the archive, the index making alone over 1,000,000
// entries, and the update after archiving that merges the newly archived jobs' entries.
// Usage: bench_customer_rebuild [archived jobs]

#include "benchstation.h"

#include "core/catalogue.h"
#include "files/blacklist.h"
#include "files/cstmrdbs.h"
#include "customers/cstmrdbsbuild.h"
#include "files/cstmrdbsindex.h"
#include "files/jobarchive.h"
#include "files/jobrecord.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <random>

using namespace wf;

namespace {

constexpr int kCurrentJobs = 3000;
constexpr int kAdvisories = 2000;
constexpr int kNewlyArchived = 3000;
constexpr int kIndexEntries = 1000000;

const char* const kSurnames[] = {"SMITH", "JOHNSON", "WILLIAMS", "BROWN", "JONES", "GARCIA", "MILLER", "DAVIS",
                                 "RODRIGUEZ", "MARTINEZ", "HERNANDEZ", "LOPEZ", "GONZALEZ", "WILSON", "ANDERSON",
                                 "THOMAS", "TAYLOR", "MOORE", "JACKSON", "MARTIN", "LEE", "PEREZ", "THOMPSON"};
const char* const kStreets[] = {"OAK ST", "MAIN ST", "PINE AVE", "MAPLE DR", "CEDAR LN", "ELM ST", "LAKE RD"};

// N comes from the list itself, so a list can grow without a change here. The distribution
// includes both ends, hence N - 1; an empty list is not possible.
template <size_t N>
QString pick(const char* const (&list)[N], std::mt19937& random)
{
    return QString::fromLatin1(list[std::uniform_int_distribution<size_t>(0, N - 1)(random)]);
}

// A surname, a letter and a number up to 999, such as SMITH, K412. That makes 23 * 26 * 1000 =
// 598,000 names, so the million entries of the index making must include equal names.
QString someName(std::mt19937& random)
{
    return pick(kSurnames, random) + QStringLiteral(", ") + QString(QChar('A' + int(random() % 26))) +
           QString::number(random() % 1000);
}

// With grid set, the address ends in a reference such as [45C3]: 10 to 99, the letter C, then 0 to
// 8. Only the location addresses ask for it.
QString someAddress(std::mt19937& random, bool grid)
{
    QString address = QString::number(1 + random() % 9999) + QLatin1Char(' ') + pick(kStreets, random);
    if (grid)
        address += QStringLiteral(" [%1C%2]").arg(random() % 90 + 10).arg(random() % 9);
    return address;
}

// The number is filled with zeros to four digits: 42 gives 555-0042.
QString someTelephone(std::mt19937& random)
{
    return QStringLiteral("555-%1").arg(random() % 10000, 4, 10, QLatin1Char('0'));
}

// One archived job whose customer and location are drawn separately, so that it gives two
// different entries. Only the location address has a grid reference. Each call draws from the
// shared generator, so adding or moving one changes all later jobs.
ArchivedJobRecord archivedJob(qint32 invoice, std::mt19937& random)
{
    ArchivedJobRecord r;
    r.InvoiceNumber = invoice;
    r.CustomerName = someName(random);
    r.CustomerAddress = someAddress(random, false);
    r.CustomerTel1 = someTelephone(random);
    r.LocationName = someName(random);
    r.LocationAddress = someAddress(random, true);
    r.LocationTel1 = someTelephone(random);
    r.Description = QStringLiteral("WASHER LEAKS AT THE DOOR SEAL");
    r.History = QStringLiteral("1/2/25 9:05 OF: Created\r\n1/3/25 8:00 JB: Done");
    return r;
}

// Ends the whole program with code 1 when the file cannot be written in full, so the callers have
// nothing to check.
void writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Appends jobs first to first + count - 1 to the archive files.
void appendArchive(const DataFilePaths& paths, int first, int count, std::mt19937& random)
{
    QFile arc(paths.WipFileArcPath);
    QFile log(paths.WipFileLogPath);
    if (!arc.open(QIODevice::ReadWrite | QIODevice::Append) || !log.open(QIODevice::ReadWrite | QIODevice::Append)) {
        std::fprintf(stderr, "cannot write the archive\n");
        std::exit(1);
    }
    QByteArray arcBytes;
    QByteArray logBytes;
    // Starts from the archive's present size, so the same code serves the empty archive, where the
    // first position is 1, and the later addition, whose positions follow on from the old end.
    qint64 position = arc.size() + 1;
    for (int n = first; n < first + count; ++n) {
        // Job n gets invoice 100000 + n. The second call goes on with archived + 1, which keeps
        // the invoice numbers unique and rising.
        const QByteArray record = archivedJob(100000 + n, random).toBytes();
        // A log position has 4 bytes, so the number of jobs asked for must keep the archive below
        // 2 GiB.
        const qint32 p = qint32(position);
        logBytes.append(reinterpret_cast<const char*>(&p), 4);
        arcBytes += record;
        position += record.size();
    }
    arc.write(arcBytes);
    log.write(logBytes);
}

// Writes the current jobs with consecutive invoices from firstInvoice. The caller must choose a
// start above every archived invoice, including those archived later.
void writeCurrentJobs(const DataFilePaths& paths, qint32 firstInvoice, std::mt19937& random)
{
    QByteArray wip;
    for (int n = 0; n < kCurrentJobs; ++n) {
        JobRecord r;
        r.InvoiceNumber = firstInvoice + n;
        r.CustomerName = someName(random);
        r.CustomerAddress = someAddress(random, false);
        r.CustomerTel1 = someTelephone(random);
        r.LocationName = someName(random);
        r.LocationAddress = someAddress(random, true);
        wip += r.toRecord();
    }
    writeWhole(paths.WipFilePath, wip);
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Answers Yes to the warning question without counting it, so that the build can go ahead
// unattended. Any other message goes to the base class, is counted and makes the bench fail at the
// end.
class YesDialogs : public bench::CountingDialogs {
public:
    DialogReply ask(const DialogRequest& request) override
    {
        // The title must match exactly; a changed title would be answered OK and counted as a
        // fault.
        if (request.title == QLatin1String("-----WARNING-----"))
            return {int(Answer::Yes), {}, true};
        return CountingDialogs::ask(request);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int archived = argc > 1 ? std::atoi(argv[1]) : 300000;
    bench::BenchStation bench;
    YesDialogs dialogs;
    // Put in place before any file work. From here on messages are counted in this object, which
    // is why the exit code looks at dialogs.shown and not at the bench station's own count.
    bench.env.dialogs = &dialogs;
    Station& station = bench.station;
    const QDir folder(bench.folder.path());
    // Opening a file for writing does not make its folder, so the folders have to be there first.
    for (const char* sub : {"LclData", "CstmrDbs", "NetData"})
        folder.mkpath(QString::fromLatin1(sub));
    station.folders.LocalDataFolder = folder.filePath(QStringLiteral("LclData")) + QLatin1Char('/');
    station.folders.CstmrDbaseFolder = folder.filePath(QStringLiteral("CstmrDbs")) + QLatin1Char('/');
    station.folders.NetDataFolder = folder.filePath(QStringLiteral("NetData")) + QLatin1Char('/');
    DataFilePaths& paths = station.paths;
    paths.WipFilePath = folder.filePath(QStringLiteral("NetData/WipFile"));
    paths.WipFileTmpPath = folder.filePath(QStringLiteral("NetData/WipFile.Tmp"));
    paths.WipFileArcPath = folder.filePath(QStringLiteral("NetData/WipFile.Arc"));
    paths.WipFileLogPath = folder.filePath(QStringLiteral("NetData/WipFile.Log"));
    paths.BlackListPath = folder.filePath(QStringLiteral("NetData/BlackList"));
    paths.CstmrDbsPath = folder.filePath(QStringLiteral("CstmrDbs/CstmrDbs"));
    paths.CmbNmNdxPath = folder.filePath(QStringLiteral("CstmrDbs/CmbNmNdx"));
    paths.CmbAdNdxPath = folder.filePath(QStringLiteral("CstmrDbs/CmbAdNdx"));
    paths.CmbTlNdxPath = folder.filePath(QStringLiteral("CstmrDbs/CmbTlNdx"));
    paths.InvNdxPath = folder.filePath(QStringLiteral("CstmrDbs/InvNdx"));

    // A fixed seed gives the same generated jobs in every run, so times from different runs can be
    // compared.
    std::mt19937 random(20260415);
    QElapsedTimer timer;
    timer.start();
    writeWhole(paths.WipFileArcPath, {});
    writeWhole(paths.WipFileLogPath, {});
    appendArchive(paths, 1, archived, random);
    // Leaves room for the jobs archived later: with 300,000 jobs those take invoices 400001 to
    // 403000, and the current jobs start at 403001.
    writeCurrentJobs(paths, 100000 + archived + kNewlyArchived + 1, random);
    QByteArray black;
    for (int n = 0; n < kAdvisories; ++n) {
        BlackListRecord r;
        r.Nm = someName(random);
        r.Addrs = someAddress(random, false);
        r.Tel1 = someTelephone(random);
        black += r.toRecord();
    }
    writeWhole(paths.BlackListPath, black);
    std::printf("fixture: %d archived jobs, %d current, %d advisories written in %.2f s\n", archived, kCurrentJobs,
                kAdvisories, seconds(timer));

    // Opened before the build and kept open to the end, as the entry counts and the order check
    // below read through the same catalogue.
    station.catalogue.OpenCstmrDbaseFiles();

    // One pass of the builders' archive reader alone: what reading the job files once costs.
    station.catalogue.OpenJobsCurrentAuxiliaryFiles();
    // Restarted after the opening, so that only the pass over the records is timed.
    timer.restart();
    qint64 read = 0;
    ScanArchivedJobs(station, 1, archived, [&read](qint64, const ArchivedJobRecord&) { ++read; });
    // A pass that missed a job would give too short a reading time and so too long a rest for the
    // build.
    if (read != archived)
        return 1;
    const double readOnce = seconds(timer);
    station.catalogue.CloseJobsCurrentAuxiliaryFiles();

    timer.restart();
    if (!MakeNewCstmrDbaseIndex(station)) {
        std::fprintf(stderr, "the full build did not finish\n");
        return 1;
    }
    const double full = seconds(timer);
    const qint64 entries = station.catalogue.recordCount(cstmrdbs::CstmrDbs);
    // The build's own share is the full time less one reading: 9 s in all with 4 s of reading
    // leaves 5 s.
    std::printf("full build: %lld entries from %d jobs in %.2f s; reading the archive once takes %.2f s, "
                "the rest %.2f s (target: 5 s plus the reading)\n",
                static_cast<long long>(entries), archived + kCurrentJobs, full, readOnce, full - readOnce);
    // The build's result is checked, not just timed: anything but 0 means that an index is out of
    // order.
    for (const int number : {cstmrdbs::CmbNmNdx, cstmrdbs::CmbAdNdx, cstmrdbs::CmbTlNdx, cstmrdbs::InvNdx})
        if (FindIndexOrderFault(station.catalogue, number) != 0) {
            std::fprintf(stderr, "index %d out of order\n", number);
            return 1;
        }

    // The index making alone over a million entries, as the full build sorts them.
    QByteArray million;
    // Reserved for one entry a job, since the jobs made below leave their location fields empty.
    million.reserve(qsizetype(kIndexEntries) * CustomerDbaseEntry::Length);
    std::vector<InvoiceIndex> invoices;
    for (int k = 1; k <= kIndexEntries; ++k) {
        JobDigestFields job{100000 + k, someName(random), someAddress(random, false), someTelephone(random), {}, {}, {}};
        AppendJobEntries(million, station.HvcAbbreviations, job, k, 'A', LocationEntryRule::GridReference);
        // Pairs the invoice with the negated job number: job 1 gives 100001 and -1.
        invoices.push_back({job.InvoiceNumber, -k});
    }
    // Making the entries is left out of the time; only the three customer indexes and the invoice
    // index are measured.
    timer.restart();
    for (const int number : {cstmrdbs::CmbNmNdx, cstmrdbs::CmbAdNdx, cstmrdbs::CmbTlNdx})
        BuildCustomerIndex(million, number);
    BuildInvoiceIndex(invoices);
    std::printf("index making: three customer indexes and InvNdx over %d entries in %.2f s\n", kIndexEntries,
                seconds(timer));

    // The update after an archive run that moved kNewlyArchived jobs into the archive.
    appendArchive(paths, archived + 1, kNewlyArchived, random);
    // The archive has already grown when the clock starts, so the time is the update's alone.
    timer.restart();
    bool failed = false;
    UpdateCustomerDbaseAfterArchive(station, failed);
    const double update = seconds(timer);
    if (failed)
        return 1;
    // InvNdx covers the current jobs as well: 300,000 + 3,000 + 3,000 = 306,000 by default.
    std::printf("update: %d newly archived jobs, %lld entries in all, in %.2f s (InvNdx rebuilt from %d jobs)\n",
                kNewlyArchived, static_cast<long long>(station.catalogue.recordCount(cstmrdbs::CstmrDbs)), update,
                archived + kNewlyArchived + kCurrentJobs);
    // The times do not affect the exit code, but an unexpected message does.
    return dialogs.shown == 0 ? 0 : 1;
}
