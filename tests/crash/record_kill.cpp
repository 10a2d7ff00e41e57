// Kills a station at random moments while it saves records in place and appends
// call sheets, and checks what the next station finds.
//
// A child process is one station: over and over it saves call sheet slot 2 of
// CllShtFl (bytes 2192 to about 4260, across the first page boundary) through
// WriteCllshtInfo, schedule record 43 of SchdList (bytes 4032 to 4127) through
// WriteScheduleRecord, now and then appends a new call sheet and replaces the
// network settings file whole. Each save is reported on a pipe once its call has
// returned. The parent SIGKILLs it after a random delay, opens the files again
// through its own catalogue (which finishes or drops a write intent) and checks:
// every record wholly the last acknowledged version or the one in flight, every
// acknowledged append there and whole, no intent and, after the next replacement,
// no leftover temporary.
//
//   record_kill [--rounds N] [--seed S] [--old-path-rounds M]
// The new write path runs N rounds. With --old-path-rounds (by default N when N is
// at least 200) the same rounds run against the old unguarded write path, more (up to
// four times as many) while it has torn nothing, and the program fails unless that
// path tears at least once: the check can fail.

#include "files/callsheetfile.h"
#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/station.h"
#include "core/writeintent.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/environment.h"
#include "platform/ticks.h"
#include "files/schdlist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

using namespace wf;

constexpr int SheetSlot = 2;
constexpr int ScheduleRecord = 43;
constexpr int ScheduleRecords = 50;
constexpr int VersionsPerRound = 1000000;

// Any message is a failure of the save being tested: the child reports it and
// stops; the parent counts it.
class FailingDialogs : public DialogHost {
public:
    explicit FailingDialogs(bool child)
        : child_(child)
    {
    }
    DialogReply ask(const DialogRequest& request) override
    {
        std::fprintf(stderr, "%s dialog: %s\n", child_ ? "station" : "checker", qPrintable(request.text));
        if (child_)
            ::_exit(3);
        ++shown;
        return {int(Answer::Ok), {}, true};
    }
    int shown = 0;

private:
    bool child_;
};

struct StationOverFolder {
    explicit StationOverFolder(const QString& folder, bool child)
        : dialogs(child)
        , station(env, StationConfig{folder, QString(), {}})
    {
        station.folders.NetDataFolder = withTrailingSlash(folder);
        station.paths.CllShtFlPath = folder + QStringLiteral("/CllShtFl");
        station.paths.SchdListPath = folder + QStringLiteral("/SchdList");
        station.paths.NetSttngPath = folder + QStringLiteral("/NetSttng");
    }
    FailingDialogs dialogs;
    ProgramClock clock;
    ManualTickSource ticks{&clock};
    ProcessEnd ending;
    Environment env{&dialogs, &clock, &ticks, &ending, nullptr, nullptr};
    Station station;
};

CallsheetRecord sheet(qint64 version)
{
    const QChar letter(QLatin1Char(char('a' + version % 26)));
    CallsheetRecord r;
    r.HibernateOption = QStringLiteral("0");
    r.Status = QStringLiteral("1");
    r.Surveyed = QStringLiteral("0");
    r.OriginDesk = QStringLiteral("OF");
    r.CustomerName = QStringLiteral("Version %1").arg(version);
    r.Description = QString(1000, letter);
    r.MoreInfo = QString(1000, letter);
    return r;
}

SchdListEntry schedule(qint64 version)
{
    SchdListEntry e;
    e.InvoiceNumber = qint32(version);
    e.Name = QStringLiteral("V%1").arg(version % 100000);
    e.Spare = QByteArray(SchdListEntry::SpareWidth, char('a' + version % 26));
    return e;
}

QByteArray settings(qint64 version)
{
    return QByteArray("version ") + QByteArray::number(version) + "\r\n" + QByteArray(12000, char('a' + version % 26));
}

void report(int fd, const std::string& line)
{
    const std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) != ssize_t(text.size()))
        ::_exit(5);
}

[[noreturn]] void runStation(const QString& folder, qint64 base, bool unguarded, int ackFd)
{
    setUnguardedRecordWritesForTesting(unguarded);
    StationOverFolder s(folder, true);
    Station& st = s.station;
    st.catalogue.OpenCallsheetFile(false);
    st.catalogue.OpenScheduleListFile(true);
    report(ackFd, "R");
    for (qint64 i = 1;; ++i) {
        const qint64 v = base + i;
        int n = SheetSlot;
        if (!WriteCllshtInfo(st, n, sheet(v)))
            ::_exit(4);
        report(ackFd, "C " + std::to_string(v));
        WriteScheduleRecord(st.catalogue, schdlist::SchdList, ScheduleRecord, schedule(v));
        report(ackFd, "S " + std::to_string(v));
        if (i % 4 == 1) {
            int added = 0;
            if (!WriteCllshtInfo(st, added, sheet(v)))
                ::_exit(4);
            report(ackFd, "A " + std::to_string(added) + " " + std::to_string(v));
        }
        if (i % 8 == 3) {
            replaceFileAtomically(st, st.paths.NetSttngPath, settings(v));
            report(ackFd, "N " + std::to_string(v));
        }
    }
}

struct Acknowledged {
    qint64 sheet = -1, schedule = -1, settings = -1;
    std::vector<std::pair<int, qint64>> appends;
};

Acknowledged parseAcks(const std::string& text)
{
    Acknowledged a;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            break;
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        long long v = 0;
        int slot = 0;
        if (std::sscanf(line.c_str(), "C %lld", &v) == 1)
            a.sheet = v;
        else if (std::sscanf(line.c_str(), "S %lld", &v) == 1)
            a.schedule = v;
        else if (std::sscanf(line.c_str(), "N %lld", &v) == 1)
            a.settings = v;
        else if (std::sscanf(line.c_str(), "A %d %lld", &slot, &v) == 2)
            a.appends.emplace_back(slot, v);
    }
    return a;
}

struct Counts {
    int rounds = 0;
    int tornSheet = 0, tornSchedule = 0, tornAppend = 0, tornSettings = 0;
    int lostAcknowledged = 0, intentsLeft = 0, leftovers = 0, otherFailures = 0;
    long long saves = 0;
    int torn() const { return tornSheet + tornSchedule + tornAppend + tornSettings; }
    int faults() const { return torn() + lostAcknowledged + intentsLeft + leftovers + otherFailures; }
};

void sleepMicroseconds(long us)
{
    struct timespec t{us / 1000000, (us % 1000000) * 1000};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// The versions the files hold between rounds.
struct Held {
    qint64 sheet = 0, schedule = 0, settings = 0;
};

QByteArray callsheetFile(qint64 slot2)
{
    QByteArray first = EncodeCallsheetRecord(sheet(0));
    first.append(QByteArray(callsheetfile::SlotLength - first.size(), ' '));
    return first + EncodeCallsheetRecord(sheet(slot2));
}

QByteArray scheduleFile(qint64 record43)
{
    QByteArray file;
    for (int r = 1; r <= ScheduleRecords; ++r)
        file += schedule(r == ScheduleRecord ? record43 : 0).toRecord();
    return file;
}

// Which of the two allowed versions a found value is, or -1 for neither.
qint64 oneOf(qint64 found, qint64 old, qint64 inFlight)
{
    return found == old || found == inFlight ? found : -1;
}

void checkRound(const QString& folder, qint64 base, const Acknowledged& ack, Held& held, Counts& counts)
{
    StationOverFolder s(folder, false);
    Station& st = s.station;
    Catalogue& cat = st.catalogue;
    const auto expectedOld = [](qint64 acked, qint64 before) { return acked >= 0 ? acked : before; };
    const auto inFlight = [base](qint64 acked) { return acked >= 0 ? acked + 1 : base + 1; };

    if (cat.tryOpenGroup(OpenGroup::Callsheet) || cat.tryOpenGroup(OpenGroup::ScheduleList)) {
        std::fprintf(stderr, "checker: the files do not open\n");
        ++counts.otherFailures;
        return;
    }
    for (const QString& path : {st.paths.CllShtFlPath, st.paths.SchdListPath})
        if (writeIntentPending(path))
            ++counts.intentsLeft;

    // Call sheet slot 2.
    CallsheetRecord record;
    const QByteArray slot = cat.getBytes(callsheetfile::FileNumber, CallsheetSlotPosition(SheetSlot),
                                         callsheetfile::SlotLength);
    const QString damage = DecodeCallsheetRecord(slot, record);
    const qint64 sheetOld = expectedOld(ack.sheet, held.sheet);
    qint64 sheetFound = -1;
    for (const qint64 v : {sheetOld, inFlight(ack.sheet)})
        if (damage.isEmpty() && record == sheet(v))
            sheetFound = v;
    if (sheetFound < 0) {
        ++counts.tornSheet;
        held.sheet = sheetOld;
    } else {
        held.sheet = sheetFound;
    }

    // Appended sheets: every acknowledged one whole; the one in flight whole or absent.
    const int slotCount = CountCallsheetSlots(cat.lengthOf(callsheetfile::FileNumber));
    const int lastAcked = ack.appends.empty() ? SheetSlot : ack.appends.back().first;
    for (const auto& [number, version] : ack.appends) {
        CallsheetRecord added;
        const QByteArray bytes =
            number <= slotCount ? cat.getBytes(callsheetfile::FileNumber, CallsheetSlotPosition(number),
                                           callsheetfile::SlotLength)
                            : QByteArray();
        if (!DecodeCallsheetRecord(bytes, added).isEmpty() || !(added == sheet(version)))
            ++counts.lostAcknowledged;
    }
    if (slotCount > lastAcked + 1 || slotCount < lastAcked) {
        ++counts.tornAppend;
    } else if (slotCount == lastAcked + 1) {
        CallsheetRecord added;
        const QByteArray bytes =
            cat.getBytes(callsheetfile::FileNumber, CallsheetSlotPosition(slotCount), callsheetfile::SlotLength);
        const bool whole = DecodeCallsheetRecord(bytes, added).isEmpty() &&
                           added.CustomerName.startsWith(QStringLiteral("Version ")) &&
                           added == sheet(added.CustomerName.mid(8).toLongLong());
        if (!whole)
            ++counts.tornAppend;
    }

    // Schedule record 43.
    const QByteArray entry = cat.getRecord(schdlist::SchdList, ScheduleRecord);
    const qint64 scheduleOld = expectedOld(ack.schedule, held.schedule);
    const qint64 number = SchdListEntry::fromRecord(entry).InvoiceNumber;
    const qint64 scheduleFound = oneOf(number, scheduleOld, inFlight(ack.schedule));
    if (scheduleFound < 0 || entry != schedule(scheduleFound).toRecord()) {
        ++counts.tornSchedule;
        held.schedule = scheduleOld;
    } else {
        held.schedule = scheduleFound;
    }
    cat.closeAll();

    // The settings file, replaced whole, then once more as the next station would:
    // that replacement removes what a killed one left.
    const QByteArray netSettings = QFile(st.paths.NetSttngPath).exists() ? readWholeFile(st.paths.NetSttngPath)
                                                                           : QByteArray();
    const qint64 settingsOld = expectedOld(ack.settings, held.settings);
    // Settings are replaced every eighth save, so the one in flight is any later
    // version of this round that the file names.
    const qint64 named = netSettings.mid(8, netSettings.indexOf('\r') - 8).toLongLong();
    const bool inFlightSettings = named > std::max(settingsOld, base) && named < base + VersionsPerRound;
    if (netSettings != settings(settingsOld) && !(inFlightSettings && netSettings == settings(named)))
        ++counts.tornSettings;
    held.settings = settingsOld;
    replaceFileAtomically(st, st.paths.NetSttngPath, settings(held.settings));
    if (!QDir(folder).entryList(QStringList{QStringLiteral(".NetSttng.*")}, QDir::Files | QDir::Hidden).isEmpty())
        ++counts.leftovers;

    // The next round starts from two call sheets and the versions now held.
    replaceFileAtomically(st, st.paths.CllShtFlPath, callsheetFile(held.sheet));
    replaceFileAtomically(st, st.paths.SchdListPath, scheduleFile(held.schedule));
    if (s.dialogs.shown)
        ++counts.otherFailures;
}

// Runs `rounds` rounds, and past them, up to `upTo`, as long as nothing has torn.
Counts runRounds(int rounds, std::mt19937& random, bool unguarded, int upTo = 0)
{
    QTemporaryDir temp;
    const QString folder = temp.path();
    Held held;
    {
        StationOverFolder s(folder, false);
        replaceFileAtomically(s.station, s.station.paths.CllShtFlPath, callsheetFile(0));
        replaceFileAtomically(s.station, s.station.paths.SchdListPath, scheduleFile(0));
        replaceFileAtomically(s.station, s.station.paths.NetSttngPath, settings(0));
    }
    // A guarded save takes its syncs (milliseconds each), an unguarded one microseconds:
    // the kills come sooner for the old path, so they still land mid-loop.
    std::uniform_int_distribution<long> delay(0, unguarded ? 3000 : 80000);
    Counts counts;
    for (int r = 1; r <= rounds || (r <= upTo && counts.torn() == 0); ++r) {
        const qint64 base = qint64(r) * VersionsPerRound;
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            std::perror("pipe");
            std::exit(2);
        }
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            runStation(folder, base, unguarded, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        std::string acks;
        char buffer[65536];
        // The delay counts from the station being ready, however long its start took.
        while (acks.find("R\n") == std::string::npos) {
            struct pollfd p{pipeFds[0], POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0)
                break;
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            acks.append(buffer, size_t(n));
        }
        // Acknowledgements are read while the station runs, so a full pipe never stops it.
        struct timespec start;
        ::clock_gettime(CLOCK_MONOTONIC, &start);
        const long wait = delay(random);
        for (;;) {
            struct timespec now;
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            const long spent = (now.tv_sec - start.tv_sec) * 1000000 + (now.tv_nsec - start.tv_nsec) / 1000;
            if (spent >= wait)
                break;
            struct pollfd p{pipeFds[0], POLLIN, 0};
            if (::poll(&p, 1, int(std::max(1L, (wait - spent) / 1000))) > 0) {
                const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
                if (n > 0)
                    acks.append(buffer, size_t(n));
                else if (n == 0)
                    break;
            }
            if (wait - spent < 1000)
                sleepMicroseconds(wait - spent);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            acks.append(buffer, size_t(n));
        ::close(pipeFds[0]);
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            std::fprintf(stderr, "round %d: the station ended by itself (status %d)\n", r, status);
            ++counts.otherFailures;
        }
        const Acknowledged ack = parseAcks(acks);
        counts.saves += std::count(acks.begin(), acks.end(), '\n') - 1;
        const int before = counts.faults();
        checkRound(folder, base, ack, held, counts);
        if (counts.faults() > before && !unguarded)
            std::fprintf(stderr, "round %d: fault found\n", r);
        ++counts.rounds;
    }
    return counts;
}

void print(const char* path, const Counts& c)
{
    std::printf("%s write path: %d rounds, %lld acknowledged saves; torn: call sheet %d, schedule %d, append %d, "
                "settings %d; acknowledged saves lost %d; intents left %d; leftover temporaries %d; other "
                "failures %d\n",
                path, c.rounds, c.saves, c.tornSheet, c.tornSchedule, c.tornAppend, c.tornSettings,
                c.lostAcknowledged, c.intentsLeft, c.leftovers, c.otherFailures);
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 60;
    unsigned seed = 1;
    int oldRounds = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed"))
            seed = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
        else if (!std::strcmp(argv[i], "--old-path-rounds"))
            oldRounds = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--seed S] [--old-path-rounds M]\n", argv[0]);
            return 2;
        }
    }
    if (oldRounds < 0)
        oldRounds = rounds >= 200 ? rounds : 0;
    std::mt19937 random(seed);
    std::printf("seed %u\n", seed);

    const Counts guarded = runRounds(rounds, random, false);
    print("new", guarded);
    int result = guarded.faults() == 0 ? 0 : 1;
    if (oldRounds > 0) {
        // The old path tears only where a kill lands inside one write call, about one
        // round in a hundred, so a busy machine can pass the rounds asked without a
        // tear: then more rounds follow, up to four times as many, until one tears.
        const Counts old = runRounds(oldRounds, random, true, 4 * oldRounds);
        print("old", old);
        if (old.torn() == 0) {
            std::printf("the old write path tore nothing in %d rounds: this run shows nothing\n", old.rounds);
            result = 1;
        }
    }
    std::printf(result == 0 ? "PASS\n" : "FAIL\n");
    return result;
}
