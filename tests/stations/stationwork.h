#pragma once

#include "core/station.h"
#include "platform/clock.h"
#include "platform/ending.h"
#include "platform/environment.h"
#include "platform/ticks.h"
#include "startup/settings.h"
#include "support/recording_canvas.h"
#include "support/recording_progress.h"
#include "support/scripted_dialogs.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <random>

namespace wf::stations {

// The folder one load or crash run works in:
//   server/             the file-server drive every station shares (Wf/Netdata ...)
//   station<i>/         station i's install folder and local root
//   station<i>.log      what station i has done, one line per operation that returned success
struct WorkFolder {
    QString root;
    QString server() const { return root + QStringLiteral("/server"); }
    QString netData() const { return server() + QStringLiteral("/Wf/Netdata"); }
    QString stationRoot(int i) const { return root + QStringLiteral("/station%1").arg(i); }
    QString logPath(int i) const { return root + QStringLiteral("/station%1.log").arg(i); }
    // While this file stands, the file layer of every station of an outage run fails each
    // call under the server folder with the named error (the server's share not answering).
    QString faultFlag(const char* errorName) const { return root + QStringLiteral("/server-down.") + QLatin1String(errorName); }
};

// How big the shared files are made before the stations start.
struct SetupSizes {
    int jobs = 400;        // job slots in WipFile, invoices SetupJobInvoice(0) on
    int callsheets = 40;   // call sheets every station may edit
};
constexpr qint32 FirstJobInvoice = 10000;
// The invoices the parts request window's saves add requests to: a few, far from the
// jobs, so that the stations add to the same ones and no other invoice's are touched.
constexpr qint32 WindowPartsInvoice = 80001;
constexpr int WindowPartsInvoices = 2;
// The invoices the parts ordering window's writes work on: requests of their own, each
// recorded once as a line without a box (its notes "ord " and the tag, its new box's
// notes the tag), boxes added to them and deleted from them.
constexpr qint32 OrderingPartsInvoice = 81001;
constexpr int OrderingPartsInvoices = 2;
// The invoice of the families the parts purge's operation files, complete and so
// archived by the next purge of any station (the request's notes "pf " and the tag,
// box k's "pf ", the tag, " " and k).
constexpr qint32 PurgePartsInvoice = 82001;
// The jobs set up are numbered every other number, so that a job typed in by its
// number and a job's number changed find room between two of them.
constexpr qint32 SetupJobInvoiceStep = 2;
constexpr qint32 SetupJobInvoice(int i) { return FirstJobInvoice + SetupJobInvoiceStep * i; }

// The jobs set up come in groups that share the first 20 characters of their customer
// name (the bulk marking's name), each group's jobs made over a few days; the rest of
// a name makes it the one job's.
constexpr int SetupJobGroups = 20;
constexpr int SetupJobDays = 7;
QDate SetupJobFirstDay();
QString SetupJobGroupPrefix(int group);
QString SetupJobName(int i);
QDate SetupJobDay(int i);

// Ticks that pass in a few milliseconds of real time: the lock retries of the data-file
// procedures keep their counts, and a station refused by another waits for real while
// the other finishes, without the 100 ms of a window's tick.
class ShortTickSource : public TickSource {
public:
    explicit ShortTickSource(std::uint64_t seed) : random_(seed) {}
    void setEnabled(bool on) override { enabled_ = on; }
    bool isEnabled() const override { return enabled_; }
    void runPendingEvents() override;

private:
    bool enabled_ = false;
    std::mt19937_64 random_;
};

// A program ending that unwinds back to the operation that caused it, so a station
// whose retries were all refused counts the operation as not done and goes on.
class UnwindingEnd : public ProgramEnd {
protected:
    void terminate(int exitCode) override { throw ProgramEnded(exitCode); }
};

// One station as a process of its own: its folders under the work folder, the shared
// server, dialogs answered by a fallback (questions Yes, everything else OK) and
// counted.
class StationProcess {
public:
    StationProcess(const WorkFolder& work, int index, std::uint64_t seed);
    ~StationProcess();

    Station& station() { return *station_; }
    int index() const { return index_; }
    QString initials() const;
    int dialogsShown() const { return dialogsShown_; }

    test::ScriptedDialogHost dialogs;
    ProgramClock clock;
    ShortTickSource ticks;
    UnwindingEnd ending;
    test::RecordingPrintService printing;
    test::RecordingProgressGauge progress;
    Environment env{&dialogs, &clock, &ticks, &ending, &printing, &progress};

private:
    static constexpr int TriesAgainBeforeNo = 40;
    int index_;
    int dialogsShown_ = 0;
    int triesAgain_ = 0;  // "try again?" questions answered in a row
    std::unique_ptr<Station> station_;
};

// The content a tag stands for, so the verifier can rebuild what an operation wrote.
std::uint64_t TagHash(const QString& tag);
// A call sheet's more-info text: 0 to 1800 characters, so sheets end anywhere in their slot.
QString SheetMoreInfo(const QString& tag);
// The need a report's call sheet for an additional need of the tag's customer tells;
// such a sheet has no more-info text and reads "From OF: " + this as description.
QString NeedSheetText(const QString& tag);
// The network settings a save with this tag writes (every station writes the same lists).
NetSettingsEntries NetEntriesFor();
NetSettings NetValuesFor(const QString& tag);
// The local settings a save with this tag writes; the tag is the modem port text.
LocalSettings LocalValuesFor(const QString& tag);
QString LocalStationName();
QString LocalDriveAsShown();

// Makes the server folders and the shared files a run starts from: WipFile with its
// jobs, InvLog, the call sheets, the network settings; and the stations' folders.
void SetUpWorkFolder(const WorkFolder& work, int stationCount, const SetupSizes& sizes);

} // namespace wf::stations
