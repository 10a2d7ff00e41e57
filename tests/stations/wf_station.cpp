// Several stations at once on one shared folder, as separate processes.
//
//   wf_station load  <work> [--stations N] [--ops M] [--seed S] [--broken] [--expect-faults]
//   wf_station crash <work> [--stations N] [--kills K] [--seed S] [--broken] [--expect-faults]
//   wf_station cstmrdbs <work> [--stations N] [--kills K] [--seed S]
//   wf_station stcklist <work> [--stations N] [--kills K] [--seed S]
//   wf_station strtsort <work> [--stations N] [--kills K] [--seed S]
//   wf_station jobnumbr <work> [--stations N] [--kills K] [--seed S]
//   wf_station outage <work> [--stations N] [--ops M] [--seed S]
//   wf_station run   <work> <station> <seed> <round> <ops> [--broken] [--race G] [--outage]
//                                          (one station; what load and crash start)
//   wf_station verify <work> <stations>
//
// load starts N stations of M operations each on a fresh work folder and verifies it
// when they are done; crash starts them again and again and kills each with SIGKILL
// at a random moment, verifying the folder after every round of kills; every second
// round is a race round, in which the stations run only the writers of one shared file
// and the operations that rename or replace it (RaceGroups), so kills land in a writer
// while another station replaces the very file. cstmrdbs is the crash run aimed at
// the customer database: every round runs only the writers of the stations' sets of
// five files (the CstmrDbs race group), and the moment a set's list of renames appears
// in a station's folder every other station is killed, the one renaming among them,
// while the folder's own station goes on a while with the set as the kill left it.
// stcklist is the crash run aimed at the stock catalogue: every round runs only its
// writers (the StckList race group), and the moment StckList's write intent is written
// or the list of renames of StckList with StckAux appears in the net data, every
// station is killed, so kills land between the writes of an item and its supplement.
// strtsort is the crash run aimed at the street sort-in: every round runs only the
// street additions and sort-ins (the AddStrts race group), and the moment a station's
// street list is renamed into place or its sort-in's list of renames appears, every
// station is killed, so kills land between the new list and the emptying of the work
// file. jobnumbr is the crash run aimed at the job number change: every round runs
// only job creations and number changes (the DeptAsnd race group), and the moment
// DeptAsnd is renamed into place or the change's list of renames appears in the net
// data, every station is killed, so kills land between the department's move and the
// job's.
// outage is the load run with the file server going away and coming back: while the
// stations write, the server folder is renamed away for a moment and back, again and
// again; the stations run as they do once the main window is up, where an open that
// fails after its retries asks whether to try again (their dialogs answer Yes), and
// the verifier then finds every acknowledged operation whole.
// Each prints a summary line and ends with 0 when the verifier found nothing (with
// --expect-faults: only when it found something, which is how the broken write paths
// are shown to be caught).

#include "jobs/jobcreation.h"
#include "stations/spawn.h"
#include "stations/stationops.h"
#include "stations/verifier.h"

#include "core/fileset.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace wf::stations;

namespace {

struct Options {
    QString work;
    int stations = 4;
    int ops = 10000;
    int kills = 200;
    std::uint64_t seed = 1;
    bool broken = false;
    bool expectFaults = false;
};

QString withThousands(qint64 n)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(n);
}

bool parseOptions(const QStringList& args, Options& options)
{
    if (args.size() < 3)
        return false;
    options.work = QDir(args[2]).absolutePath();
    for (int i = 3; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](auto& out) {
            if (i + 1 >= args.size())
                return false;
            out = decltype(out + 0)(args[++i].toLongLong());
            return true;
        };
        bool ok = true;
        if (a == QLatin1String("--stations"))
            ok = value(options.stations);
        else if (a == QLatin1String("--ops"))
            ok = value(options.ops);
        else if (a == QLatin1String("--kills"))
            ok = value(options.kills);
        else if (a == QLatin1String("--seed"))
            ok = value(options.seed);
        else if (a == QLatin1String("--broken"))
            options.broken = true;
        else if (a == QLatin1String("--expect-faults"))
            options.expectFaults = true;
        else
            ok = false;
        if (!ok)
            return false;
    }
    return options.stations > 0 && options.stations <= 26 && options.ops >= 0 && options.kills >= 0;
}

// A fresh work folder; an existing one is emptied only when it is one of ours.
bool freshWorkFolder(const QString& path)
{
    QDir dir(path);
    if (dir.exists() && !dir.isEmpty() && !dir.exists(QStringLiteral("server"))) {
        std::fprintf(stderr, "%s is not empty and not a work folder of ours\n", qPrintable(path));
        return false;
    }
    dir.removeRecursively();
    return QDir().mkpath(path);
}

pid_t startStation(const Options& o, int index, std::uint64_t seed, int round, int ops, int race = -1,
                   bool outage = false)
{
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    std::vector<QByteArray> args = {self,
                                    "run",
                                    o.work.toLocal8Bit(),
                                    QByteArray::number(index),
                                    QByteArray::number(quint64(seed)),
                                    QByteArray::number(round),
                                    QByteArray::number(ops)};
    if (o.broken)
        args.push_back("--broken");
    if (race >= 0) {
        args.push_back("--race");
        args.push_back(QByteArray::number(race));
    }
    if (outage)
        args.push_back("--outage");
    return spawnProgram(std::move(args));
}

int printVerdict(const Options& o, const VerifyReport& report)
{
    for (const QString& problem : report.problems)
        std::printf("  %s\n", qPrintable(problem));
    const bool pass = o.expectFaults ? !report.clean() : report.clean();
    if (o.expectFaults)
        std::printf("the broken write paths were %s\n", report.clean() ? "NOT caught" : "caught");
    return pass ? 0 : 1;
}

// A fresh work folder set up, and the stations of a load run started on it; nothing
// when the folder is not one of ours.
std::optional<std::vector<pid_t>> startLoadStations(const Options& o, bool outage)
{
    if (!freshWorkFolder(o.work))
        return std::nullopt;
    SetUpWorkFolder(WorkFolder{o.work}, o.stations, SetupSizes{});
    std::vector<pid_t> pids;
    for (int i = 0; i < o.stations; ++i)
        pids.push_back(startStation(o, i, o.seed * 1000 + std::uint64_t(i), 0, o.ops, -1, outage));
    return pids;
}

int runLoad(const Options& o)
{
    const std::optional<std::vector<pid_t>> started = startLoadStations(o, false);
    if (!started)
        return 2;
    const WorkFolder work{o.work};
    const std::vector<pid_t>& pids = *started;
    int failedStations = 0;
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failedStations;
    }
    const VerifyReport report = VerifyWorkFolder(work, o.stations);
    std::printf("%d stations x %s operations: %d lost, %d duplicated, %d unreadable (%s acknowledged, %d torn, "
                "%d stations failed)\n",
                o.stations, qPrintable(withThousands(o.ops)), report.lost, report.duplicated, report.unreadable,
                qPrintable(withThousands(report.acknowledged)), report.torn, failedStations);
    const int verdict = printVerdict(o, report);
    return failedStations > 0 && !o.expectFaults ? 1 : verdict;
}

// The load run through outages of the server: the parent renames the server folder
// away and back at random moments until every station is done.
int runOutage(const Options& o)
{
    const std::optional<std::vector<pid_t>> started = startLoadStations(o, true);
    if (!started)
        return 2;
    const WorkFolder work{o.work};
    const std::vector<pid_t>& pids = *started;
    std::mt19937_64 random(o.seed);
    const auto pause = [&random] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + int(random() % 200)));
    };
    // The first outage waits until every station has found its folders on the server
    // (start-up is not what this run asks about): its first operation is in its log.
    for (int waited = 0; waited < 500; ++waited) {
        int started = 0;
        for (int i = 0; i < o.stations; ++i)
            started += QFileInfo(work.logPath(i)).size() > 0 ? 1 : 0;
        if (started == o.stations)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const QString away = work.server() + QStringLiteral(".away");
    int outages = 0;
    int notBack = 0;
    int failedStations = 0;
    std::vector<bool> running(pids.size(), true);
    for (;;) {
        bool any = false;
        for (size_t i = 0; i < pids.size(); ++i) {
            if (!running[i])
                continue;
            int status = 0;
            if (::waitpid(pids[i], &status, WNOHANG) == pids[i]) {
                running[i] = false;
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                    ++failedStations;
            } else {
                any = true;
            }
        }
        if (!any)
            break;
        pause();
        if (!QDir().rename(work.server(), away))
            continue;
        ++outages;
        pause();
        // A station that made the server's folders again while it was away would
        // leave its writes where the server does not keep them.
        if (!QDir().rename(away, work.server())) {
            ++notBack;
            QDirIterator made(work.server(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                              QDirIterator::Subdirectories);
            while (made.hasNext())
                std::fprintf(stderr, "made while the server was away: %s\n", qPrintable(made.next()));
            break;
        }
    }
    for (size_t i = 0; i < pids.size(); ++i) {
        if (!running[i])
            continue;
        ::kill(pids[i], SIGKILL);
        ::waitpid(pids[i], nullptr, 0);
        ++failedStations;
    }
    VerifyReport report = VerifyWorkFolder(work, o.stations);
    if (notBack)
        report.problems.append(QStringLiteral("the server folder could not be put back: a station made it anew"));
    std::printf("%d stations x %s operations through %d outages: %d lost, %d duplicated, %d unreadable (%s "
                "acknowledged, %d torn, %d stations failed)\n",
                o.stations, qPrintable(withThousands(o.ops)), outages, report.lost, report.duplicated,
                report.unreadable, qPrintable(withThousands(report.acknowledged)), report.torn, failedStations);
    const int verdict = printVerdict(o, report);
    return failedStations > 0 || notBack ? 1 : verdict;
}

// What a crash run's kills aim at.
enum class Aim { Anywhere, CstmrDbsSets, StockCatalogue, StreetSortIn, JobNumber };

// The race group an aimed run keeps to.
const char* aimedGroupName(Aim aim)
{
    switch (aim) {
    case Aim::StockCatalogue:
        return "StckList";
    case Aim::StreetSortIn:
        return "AddStrts";
    case Aim::JobNumber:
        return "DeptAsnd";
    default:
        return "CstmrDbs";
    }
}

int raceGroupNamed(const char* file)
{
    for (size_t i = 0; i < RaceGroups().size(); ++i)
        if (std::strcmp(RaceGroups()[i].file, file) == 0)
            return int(i);
    throw std::runtime_error(std::string("no race group ") + file);
}

// Tells when one of the watched files is written or appears: in a station's
// customer-database folder its list of renames (its writer is then between the list
// and its last rename, or has just done them); in the net data StckList's write
// intent or the list of renames of StckList with StckAux.
class FileWatch {
public:
    // Stands for the net data, which every station shares.
    static constexpr int Shared = -2;

    FileWatch(const WorkFolder& work, int stations, Aim aim)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ < 0)
            throw std::runtime_error("cannot watch the stations' folders");
        if (aim == Aim::StockCatalogue) {
            add(work.netData(), Shared, IN_MODIFY | IN_MOVED_TO | IN_CREATE);
            names_ = {QByteArrayLiteral("StckList.wal"), setListName(work.netData(), wf::StockListSetName)};
            return;
        }
        if (aim == Aim::JobNumber) {
            add(work.netData(), Shared, IN_MOVED_TO | IN_CREATE);
            names_ = {QByteArrayLiteral("DeptAsnd"), setListName(work.netData(), wf::JobNumberSetName)};
            return;
        }
        if (aim == Aim::StreetSortIn) {
            for (int i = 0; i < stations; ++i) {
                const QFileInfo list(StationProcess(work, i, 1).station().paths.StreetFilePath);
                add(list.absolutePath(), Shared, IN_MOVED_TO | IN_CREATE);
                names_ = {list.fileName().toUtf8(), setListName(list.absolutePath(), wf::StreetSortInSetName)};
            }
            return;
        }
        for (int i = 0; i < stations; ++i) {
            const QString folder = work.stationRoot(i) + QStringLiteral("/local/CstmrDbs");
            add(folder, i, IN_MOVED_TO | IN_CREATE);
            names_ = {QFileInfo(wf::FileSetJournalPath(folder)).fileName().toUtf8()};
        }
    }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;
    ~FileWatch() { ::close(fd_); }

    // Waits up to `microseconds` for a watched file; the station whose folder it is
    // in (Shared for the net data), or -1.
    int wait(int microseconds)
    {
        const struct timespec timeout{0, long(microseconds) * 1000};
        struct pollfd p{fd_, POLLIN, 0};
        if (::ppoll(&p, 1, &timeout, nullptr) <= 0)
            return -1;
        return drain();
    }
    // Reads every event waiting; the folder of the last watched file among them, or -1.
    int drain()
    {
        int station = -1;
        alignas(struct inotify_event) char buffer[16384];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                if (event->len > 0 && std::find(names_.begin(), names_.end(), QByteArray(event->name)) != names_.end())
                    station = stationOf_[event->wd];
                at += ssize_t(sizeof(struct inotify_event) + event->len);
            }
        return station;
    }

private:
    static QByteArray setListName(const QString& folder, const char* setName)
    {
        return QFileInfo(wf::FileSetJournalPath(folder, QLatin1String(setName))).fileName().toUtf8();
    }
    void add(const QString& folder, int station, std::uint32_t mask)
    {
        const int wd = ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), mask);
        if (wd < 0)
            throw std::runtime_error("cannot watch " + folder.toStdString());
        stationOf_[wd] = station;
    }

    int fd_;
    std::map<int, int> stationOf_;
    std::vector<QByteArray> names_;
};

// What each station killed does first when started again (its minute's tick, its next
// job creation): a job creation it was stopped in finishes what it kept, the schedule
// entry of a job whose record never stood taken out again. The folder is verified as
// the stations would leave it.
void finishKeptJobRecords(const WorkFolder& work, int stations, int round)
{
    for (int i = 0; i < stations; ++i) {
        StationProcess again(work, i, std::uint64_t(round));
        for (int tries = 0; tries < 50 && wf::FinishPendingJobSteps(again.station()) > 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int runCrash(const Options& o, Aim aim = Aim::Anywhere)
{
    if (!freshWorkFolder(o.work))
        return 2;
    const WorkFolder work{o.work};
    SetUpWorkFolder(work, o.stations, SetupSizes{});
    std::mt19937_64 random(o.seed);
    const bool aimed = aim != Aim::Anywhere;
    const int aimedGroup = raceGroupNamed(aimedGroupName(aim));
    std::unique_ptr<FileWatch> watch = aimed ? std::make_unique<FileWatch>(work, o.stations, aim) : nullptr;
    int kills = 0;
    int aimedKills = 0;
    int round = 0;
    VerifyReport total;
    while (kills < o.kills) {
        const int now = std::min(o.stations, o.kills - kills);
        std::vector<pid_t> pids;
        std::vector<int> killAt;
        const int race = aimed ? aimedGroup : round % 2 == 1 ? (round / 2) % int(RaceGroups().size()) : -1;
        if (watch)
            watch->drain();
        for (int i = 0; i < now; ++i) {
            pids.push_back(
                startStation(o, i, o.seed * 1000003 + std::uint64_t(round * 31 + i), round, 1000000, race));
            // After start-up (some tens of milliseconds), anywhere in the stations' work;
            // an aimed round lasts until a list appears, or a few copies later.
            killAt.push_back(40 + int(random() % (aimed ? 3000 : 700)));
        }
        const auto started = std::chrono::steady_clock::now();
        std::vector<bool> killed(size_t(now), false);
        // An aimed round strikes at a list only after a while, when the stations' updates
        // and advisories have made their sets differ and a mixed set shows.
        const int armAt = aimed ? 40 + int(random() % 1500) : 0;
        bool struck = false;
        for (int left = now; left > 0;) {
            const int elapsed = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - started)
                                        .count());
            for (int i = 0; i < now; ++i)
                if (!killed[size_t(i)] && elapsed >= killAt[size_t(i)]) {
                    ::kill(pids[size_t(i)], SIGKILL);
                    killed[size_t(i)] = true;
                    --left;
                }
            if (!watch) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            const int folder = watch->wait(200);
            if (folder == -1 || folder >= now || struck || elapsed < armAt ||
                (folder >= 0 && killed[size_t(folder)]))
                continue;
            // The list's writer is one of the others, or the folder's own station putting
            // its own set in place: every other station dies now, and the folder's own
            // station reads and sends on its set as the kill left it before its own kill.
            // In the shared net data any station may be the writer: every one dies.
            struck = true;
            for (int i = 0; i < now; ++i)
                if (i != folder && !killed[size_t(i)]) {
                    ::kill(pids[size_t(i)], SIGKILL);
                    killed[size_t(i)] = true;
                    --left;
                    ++aimedKills;
                }
            if (folder >= 0)
                killAt[size_t(folder)] = elapsed + 100 + int(random() % 500);
        }
        for (pid_t pid : pids) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
                total.add(&VerifyReport::unreadable, QStringLiteral("round %1: a station ended before its kill").arg(round));
        }
        kills += now;
        finishKeptJobRecords(work, now, round);
        const VerifyReport report = VerifyWorkFolder(work, o.stations);
        if (!report.clean()) {
            std::printf("after round %d (%d kills%s%s):\n", round, kills, race >= 0 ? ", race on " : "",
                        race >= 0 ? RaceGroups()[size_t(race)].file : "");
            for (const QString& problem : report.problems)
                std::printf("  %s\n", qPrintable(problem));
        }
        total.acknowledged = report.acknowledged;
        // Faults found once stay found: later rounds count only new ones.
        total.torn = std::max(total.torn, report.torn);
        total.lost = std::max(total.lost, report.lost);
        total.duplicated = std::max(total.duplicated, report.duplicated);
        total.unreadable = std::max(total.unreadable, report.unreadable);
        ++round;
        if (o.expectFaults && !total.clean())
            break;
    }
    const QString aimedText = !aimed                       ? QString()
                              : aim == Aim::StockCatalogue ? QStringLiteral(", %1 at the catalogue's writes").arg(aimedKills)
                              : aim == Aim::StreetSortIn   ? QStringLiteral(", %1 at the sort-in's list and work file").arg(aimedKills)
                              : aim == Aim::JobNumber      ? QStringLiteral(", %1 at the number change's writes").arg(aimedKills)
                                                           : QStringLiteral(", %1 at a set's renames").arg(aimedKills);
    std::printf("%d kills%s: %d torn, %d lost (%d duplicated, %d unreadable, %s acknowledged over %d rounds)\n", kills,
                qPrintable(aimedText), total.torn, total.lost, total.duplicated, total.unreadable,
                qPrintable(withThousands(total.acknowledged)), round);
    total.problems.clear();
    return printVerdict(o, total);
}

int runOneStation(const QStringList& args)
{
    if (args.size() < 7)
        return 2;
    const WorkFolder work{QDir(args[2]).absolutePath()};
    const qsizetype race = args.indexOf(QStringLiteral("--race"));
    StationDriver driver(work, args[3].toInt(), args[4].toULongLong(), args.contains(QStringLiteral("--broken")),
                         race > 0 ? args.value(race + 1).toInt() : -1);
    // As once the main window is up: a server away fails an operation, never the station.
    const bool outage = args.contains(QStringLiteral("--outage"));
    if (outage)
        driver.process.station().catalogue.setMainWindowUp();
    driver.run(args[5].toInt(), args[6].toInt());
    // As the program's minute timer does once the server is back (or the files another
    // station held are free): what a job creation could not write or take out yet is
    // done before the station stops.
    for (int tries = 0; tries < 600 && wf::FinishPendingJobSteps(driver.process.station()) > 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (outage && driver.endings > 0) {
        std::fprintf(stderr, "station %d: %d operations ended the program during the outages\n",
                     driver.process.index(), driver.endings);
        return 4;
    }
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: wf_station load|crash|cstmrdbs|stcklist|strtsort|jobnumbr|outage <work folder> [--stations N] [--ops M] [--kills K] [--seed S] "
                         "[--broken] [--expect-faults]\n       wf_station verify <work folder> <stations>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString command = args.value(1);
    try {
        if (command == QLatin1String("run"))
            return runOneStation(args);
        if (command == QLatin1String("verify") && args.size() == 4) {
            Options o;
            const VerifyReport report = VerifyWorkFolder(WorkFolder{QDir(args[2]).absolutePath()}, args[3].toInt());
            std::printf("%d acknowledged: %d lost, %d duplicated, %d unreadable, %d torn\n", report.acknowledged,
                        report.lost, report.duplicated, report.unreadable, report.torn);
            return printVerdict(o, report);
        }
        Options options;
        if (!parseOptions(args, options))
            return usage();
        if (command == QLatin1String("load"))
            return runLoad(options);
        if (command == QLatin1String("crash"))
            return runCrash(options);
        if (command == QLatin1String("outage"))
            return runOutage(options);
        if (command == QLatin1String("cstmrdbs"))
            return runCrash(options, Aim::CstmrDbsSets);
        if (command == QLatin1String("stcklist"))
            return runCrash(options, Aim::StockCatalogue);
        if (command == QLatin1String("strtsort"))
            return runCrash(options, Aim::StreetSortIn);
        if (command == QLatin1String("jobnumbr"))
            return runCrash(options, Aim::JobNumber);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "wf_station %s: %s\n", qPrintable(command), error.what());
        return 3;
    }
    return usage();
}
