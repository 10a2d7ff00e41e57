#pragma once

#include "customers/streetmaintenance.h"
#include "jobs/loadedjob.h"
#include "claims/savedlayout.h"
#include "core/folders.h"
#include "jobs/partlabels.h"
#include "inventory/stocksupplement.h"
#include "inventory/trucklist.h"
#include "stations/stationwork.h"

#include <QString>
#include <QStringList>

#include <random>
#include <vector>

namespace wf::stations {

// One station's run: picks operations from the table by weight, runs each, and after
// an operation has returned success appends its line to the station's log and
// flushes it to disk, so that every line of the log is an acknowledged operation.
class StationDriver {
public:
    // `raceGroup` >= 0: only that group of RaceGroups() runs, each of its operations as
    // often as the others.
    StationDriver(const WorkFolder& work, int index, std::uint64_t seed, bool broken, int raceGroup = -1);
    ~StationDriver();

    // Runs `count` operations; the tags are "<station>.<round>.<n>".
    void run(int round, int count);

    StationProcess process;
    std::mt19937_64 random;
    // The test-only fault: the read-modify-write paths drop their exclusive lock and
    // the whole-file saves write in place, so the verifier must find the damage.
    const bool broken;
    const int race;
    LoadedJob loaded;  // the job this station's JobsCurrent window holds between saves
    qint64 jobSlots = 0;

    int done = 0;
    int notDone = 0;
    int failures = 0;  // operations that ended with an error (busy files, refused saves)
    int endings = 0;   // of those, operations that ended the program

    // A random number in [0, n).
    int below(int n) { return n <= 0 ? 0 : int(random() % std::uint64_t(n)); }
    qint32 randomJob() { return SetupJobInvoice(below(int(jobSlots))); }

private:
    void acknowledge(const QString& line);
    int logFd_ = -1;
};

// An operation runs one write path with a fresh tag and returns the log line of what
// it did, or nothing when it did nothing. A new write path joins the run with one
// function and one line of the table.
// The name the station driver's divert of an application writes on its "I" entry, the
// tag being the name on its "O" entry: the verifier pairs them by it.
inline QString DivertTargetName(const QString& tag) { return QStringLiteral(">") + tag; }

using Operation = QString (*)(StationDriver& driver, const QString& tag);
struct OperationEntry {
    const char* name;
    int weight;
    Operation run;
    bool hasBrokenForm = false;  // a broken run does only these, so every operation races
};
const std::vector<OperationEntry>& Operations();
// Whether the operation is one of the start-up's steps, which run before the main
// window is up and may still end the program.
bool RunsBeforeTheMainWindow(const char* operation);

// The writers of one shared file together with the operations that rename or replace
// it, by their names in Operations(): a crash round of one group kills writers while
// another station replaces the very file.
struct RaceGroup {
    const char* file;
    QStringList operations;
};
const std::vector<RaceGroup>& RaceGroups();

// The person every station's time clock clocks.
inline const QString StationClockedPerson = QStringLiteral("TC");

// The street an addition with this tag appends to AddStrts.
inline StreetRecord StationStreetAddition(const QString& tag)
{
    return MakeStreetAddition(QStringLiteral("ST ") + tag, QStringLiteral("00110"), QStringLiteral("QM"),
                              QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("1"));
}

// The small stock the stations use parts of: the parts, and IList as first written
// (sorted by part, each part's units on JS's truck and in the office by turns).
constexpr int StationStockUnits = 12;
inline const QStringList& StationStockParts()
{
    static const QStringList parts = {QStringLiteral("ST-100"), QStringLiteral("ST-200"), QStringLiteral("ST-300")};
    return parts;
}
QByteArray StationStockList();

// The truck list a save with this tag writes: two type names, and one to three trucks
// whose descriptions name the tag (the first "Van <tag>"), so the file tells which
// save it wholly is.
TruckListContent StationTrucks(const QString& tag);
// The supplementary information a save with this tag gives the catalogue item of
// `itemTag`: a Type 1 minimum of 2 and notes naming both tags, and the supplement
// record it stores.
SupplementEntries StationSupplement(const QString& tag, const QString& itemTag);
StockAuxRecord StationSupplementRecord(const QString& tag, const QString& itemTag);

// The folder the stations' copies of a file set go to, as the copy window sends the
// customer database to another station's drive, and the names of the set's files.
inline QString CopySetFolder(const QString& netDataFolder)
{
    return netDataFolder + QStringLiteral("/CopyTarget");
}
inline const QStringList& CopySetNames()
{
    static const QStringList names = {QStringLiteral("CmbNmNdx"), QStringLiteral("CmbAdNdx"), QStringLiteral("CstmrDbs")};
    return names;
}

// The label file the stations write their part labels to on the server, created with
// its header before they start, and the labels a run with this tag writes: label i
// of it names the tag and i, its disguised costs drawn at a fixed 3.5.
inline QString StationLabelFilePath(const QString& netDataFolder)
{
    return netDataFolder + QStringLiteral("/Labels.Txt");
}
PartLabelArrays StationLabels(const QString& tag, int count);
constexpr float StationLabelDraw = 3.5f;

// The desks the mail of the run goes between (station i is desk "S" + letter i), and
// the text a send with this tag carries: quotes, commas and a line break in it.
constexpr int MailDesks = 8;
inline QString StationMailText(const QString& tag)
{
    return QStringLiteral("Mail %1, \"quoted\",\"\r\nsecond line of %1").arg(tag);
}

// The department names the job creations of the run choose from.
const QStringList& JobDepartments();
// Where station i notes each advisory it is about to delete, one tag a line.
inline QString AdvisoryDeletionIntentPath(const QString& netDataFolder, int station)
{
    return netDataFolder + QStringLiteral("/advisory-deleting.%1").arg(station);
}

// The one invoice's saved layout every station's layout save replaces, and what a
// save with this tag writes there: each box names the tag.
QString StationFormLayoutPath(const DataFolders& folders);
SavedLayout StationFormLayout(const QString& tag);

// The people of ErngsRt the rates saves write: station i edits person i only.
constexpr int StationRatesPeople = 16;
inline QString StationRatesPerson(int station)
{
    return QStringLiteral("Rates P%1").arg(station);
}

} // namespace wf::stations
