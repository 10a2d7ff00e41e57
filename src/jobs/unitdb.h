#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>

class QSqlQuery;

namespace wf {

struct Environment;
class LockTable;
class Station;

// The unit information database: the appliance units the business services, the
// type, make and dealer lists they refer to, and the links between units and jobs.
// One SQLite file in the net-data folder, shared by every station; SQLite's file
// locks do the locking between stations, so the folder must sit on a share whose
// locks work. Besides, every open connection holds a shared lock on the file's sidecar
// ("unitinfo.db.lck", core/filelock.h), and a repair takes it exclusively, so a repair
// never replaces the file under a connection of another station.
//
// Tables (the table order that "first" and "last" speak of is the order of
// addition: the counter keys of Units and the lists, the row order of JobToUnit):
//   Units       unitID (counter, never given twice), TypeID, MakeID, DealerID (0 or
//               empty: none), ModelNumber, SerialNumber (unique, ignoring case),
//               OtherNumber, PurchaseDate (empty: none)
//   TypesList   TypeID, TypeDescription        MakesList   MakeID, MakeDescription
//   DealerList  DealerID, DealerDescription    JobToUnit   JobID, unitID
// Descriptions and serial numbers are compared without regard to case and stored as
// first entered. Every value reaches the store as a bound parameter.

// A failure of the store. The two that callers tell apart keep the numbers the
// messages have always shown; any other carries SQLite's own result code.
class UnitDbError : public std::runtime_error {
public:
    static constexpr int Corrupt = 3343;       // damaged or unrecognised database file
    static constexpr int DuplicateKey = 3022;  // a second unit with a serial already on file
    static constexpr int NotOpen = 3420;       // the connection is not open

    UnitDbError(int number, const QString& description);
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

// One row of Units, with its list numbers.
struct UnitRecord {
    qint32 unitID = 0;
    qint32 TypeID = 0;    // 0: no type
    qint32 MakeID = 0;    // 0: no make
    qint32 DealerID = 0;  // 0: no dealer
    QString ModelNumber;
    QString SerialNumber;
    QString OtherNumber;
    QDate PurchaseDate;   // null: no purchase date
};

// A unit as the other windows show it: descriptions instead of list numbers, the
// purchase date as "MM/DD/YY".
struct UnitInfoEntry {
    QString type;
    QString make;
    QString model;
    QString serial;
    QString otherNumber;
    QString purchaseDate;
    QString dealer;
};

enum class UnitList { Types, Makes, Dealers };

// What AddUnitInfoEntry did. unitID is 0 when no unit was added or linked. For job
// number 0 the unit is not linked here: uisLink holds the text that the caller puts
// into the make box of the call sheet in use.
struct AddedUnit {
    qint32 unitID = 0;
    bool alreadyOnFile = false;  // the serial was on file: that unit was linked instead
    QString uisLink;
};

// The call sheets' type and make drop-down lists, each in ascending order.
struct UnitDropDownLists {
    QStringList types;
    QStringList makes;
};

class UnitInfoDatabase {
public:
    // The file's name in the net-data folder.
    static QString fileName();

    // env.dialogs shows the questions and messages of opening and adding; env.clock
    // resolves two-digit years of purchase dates. The station's net-data folder is
    // read at every open, so a station moved to another folder (backup view) opens
    // the file there.
    explicit UnitInfoDatabase(Station& station);
    UnitInfoDatabase(Environment& env, const QString& netDataFolder);
    ~UnitInfoDatabase();
    UnitInfoDatabase(const UnitInfoDatabase&) = delete;
    UnitInfoDatabase& operator=(const UnitInfoDatabase&) = delete;

    // The file's full path in the net-data folder as it stands now.
    QString UnitInfoDbPath() const;
    // The safety copy beside the file, brought up to date by CheckAndKeepCopy.
    QString keptCopyPath() const;
    bool fileExists() const;
    bool isOpen() const { return open_; }

    // ---- The connection -------------------------------------------------------------
    // True when the connection is (or already was) open. A missing file is created with
    // its empty tables (and its first kept copy); a file that is gone beside its copy or
    // cannot be read as a database offers the repair, which puts the kept copy in its
    // place. Opening reads nothing more of the file: the whole-file check is
    // CheckAndKeepCopy's. Failures (also a repair under way at another station) are
    // told to the user and give false.
    bool OpenUnitInfoDatabase();
    // Closes the connection; harmless when it is not open.
    void CloseUnitInfoDatabase();

    // ---- The shared operations ------------------------------------------------------
    // The units linked to the job, at most 5, in table order. Nothing when the
    // connection cannot be opened. Closes the connection unless keepOpen.
    QList<qint32> ListUnitsForJob(qint32 jobNumber, bool keepOpen);
    // The unit of the job's first link; 0 when none or on any error of the store.
    // Closes the connection unless keepOpen (an error leaves it as it was).
    qint32 FindUnitForJob(qint32 jobNumber, bool keepOpen);
    // Fills the entry with the unit's data; fields the unit has no value for (no list
    // row, no dealer) keep what the caller put there. False, with the entry untouched,
    // when the connection cannot be opened or the unit does not exist. Always closes
    // the connection afterwards.
    bool GetUnitInfoEntry(qint32 unitID, UnitInfoEntry& entry);
    // Adds a unit (type, make, model and serial non-blank), adding its type, make and
    // dealer to their lists as needed, and links it to the job (job number not 0). A
    // serial already on file links that unit instead. The purchase date is taken when
    // it reads as a date. The connection must be open. A failure to add the unit is
    // told to the user ("Error # n") and links nothing; failures of the list and link
    // steps are thrown to the caller.
    AddedUnit AddUnitInfoEntry(qint32 jobNumber, const QString& type, const QString& make, const QString& model,
                               const QString& serial, const QString& otherNumber, const QString& dealer,
                               const QString& purchaseDate);

    // ---- Units (connection open; store failures throw UnitDbError) ---------------------
    int unitCount();
    // The unit at a position of the table order, counted from 0.
    std::optional<UnitRecord> unitAt(int position);
    // The position of a unit in table order, from 0; -1 when it does not exist.
    int positionOf(qint32 unitID);
    std::optional<UnitRecord> findUnit(qint32 unitID);
    std::optional<UnitRecord> findUnitBySerial(const QString& serial);
    // The last unit in table order whose serial begins with the prefix, ignoring case.
    std::optional<UnitRecord> findLastUnitWithSerialPrefix(const QString& prefix);
    // Every unit's serial number, in table order.
    QStringList serialNumbers();
    // Adds the unit and returns the number the store gave it (unitID is ignored).
    // Throws DuplicateKey when the serial is on file.
    qint32 addUnit(const UnitRecord& unit);
    // Writes the unit's values over its row; false when the row no longer exists.
    // Throws DuplicateKey when the serial belongs to another unit.
    bool updateUnit(const UnitRecord& unit);
    // Deletes the unit when no job is linked to it; false when it is linked or gone.
    // Its list entries stay.
    bool deleteUnit(qint32 unitID);

    // ---- Lists ---------------------------------------------------------------------
    // Every description of the list, in ascending order ignoring case.
    QStringList listDescriptions(UnitList list);
    // The first row whose description equals the text ignoring case.
    std::optional<qint32> findListEntry(UnitList list, const QString& description);
    std::optional<QString> listDescription(UnitList list, qint32 id);
    // Adds a row with the description as given and returns its number.
    qint32 addListEntry(UnitList list, const QString& description);

    // ---- The kept copy -----------------------------------------------------------------
    enum class CopyUpkeep {
        NoFile,     // no database yet: nothing to check
        Unchanged,  // sound, and the copy is of this very file
        Refreshed,  // sound, and a fresh copy was written
        Repaired,   // damaged, put right from the copy, and copied again
        Damaged,    // damaged and not repaired (declined, refused or failed; told)
        Failed,     // not opened or not copied (told)
    };
    // Checks the whole file and, when it is sound and changed since the copy was made,
    // writes a fresh copy (a consistent snapshot renamed into place, carrying the file's
    // time). A damaged file offers the repair. This reads the whole file: it is run at
    // most once a day, from KeepUnitInfoCopy, never inside a user's operation.
    CopyUpkeep CheckAndKeepCopy();

    // ---- Start-up -------------------------------------------------------------------
    // The call sheets' type and make lists: opens, selects both lists and closes again.
    // Nothing when the database cannot be opened or read (the user has been told).
    std::optional<UnitDropDownLists> ReadDropDownLists();

    // ---- Links -----------------------------------------------------------------------
    // The jobs linked to the unit, in table order.
    QList<qint32> jobsForUnit(qint32 unitID);
    bool linkExists(qint32 unitID, qint32 jobNumber);
    void addLink(qint32 unitID, qint32 jobNumber);
    // Moves the job's first link to oldUnit over to newUnit; false when there is none.
    bool replaceLink(qint32 jobNumber, qint32 oldUnit, qint32 newUnit);
    // Removes the first link between the unit and the job; false when there is none.
    bool deleteLink(qint32 unitID, qint32 jobNumber);

private:
    enum class OpenOutcome { Open, Retry, Failed };
    OpenOutcome tryOpen();
    void openConnection();
    bool createTablesWhenMissing(bool haveCopy);
    bool refreshKeptCopy();
    enum class Restore { Done, Busy, Failed };
    Restore restoreKeptCopy();
    // Asks, restores and tells how it went; true when the file was put right.
    bool repair();
    bool askRepair();
    // The station's daily check is made due again (after a repair, or a damage seen).
    void noteCheckDue();
    void closeConnection();
    void requireOpen() const;
    // Runs one statement with its values bound; throws UnitDbError on failure.
    QSqlQuery query(const QString& sql, std::initializer_list<QVariant> values = {});
    qint32 linkFor(qint32 jobNumber);

    UnitInfoDatabase(Environment& env, std::function<QString()> netDataFolder);

    Environment& env_;
    Station* station_ = nullptr;  // the station whose daily check this object resets
    std::function<QString()> netDataFolder_;
    std::unique_ptr<LockTable> locks_;  // this connection's own sidecar lock
    bool lockHeld_ = false;
    QString path_;  // the path of the present connection
    QString connectionName_;
    bool open_ = false;
};

// The station's upkeep of the unit database's kept copy, for an idle point (the minute's
// timer): once a day by the program clock, and again after a repair, runs
// CheckAndKeepCopy and notes the day in the station's local data folder
// (UnitInfoCheckPath). False when it was not due.
bool KeepUnitInfoCopy(Station& station);
QString UnitInfoCheckPath(const Station& station);

// A purchase date as typed or imported: m/d/y or m-d-y with a two- or four-digit year
// (two digits resolved against today), or yyyy-mm-dd. Nothing when it is no date.
std::optional<QDate> ReadPurchaseDate(const QString& text, const QDate& today);

} // namespace wf
