#include "jobs/unitdb.h"

#include "core/fileio.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/station.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/text.h"
#include "jobs/uislink.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/environment.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wf {

namespace {

// SQLite's primary result codes that matter here.
constexpr int SqliteBusy = 5;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteConstraint = 19;
constexpr int SqliteNotADatabase = 26;

// How long a statement waits for another station's lock before it gives up.
constexpr int BusyTimeoutMs = 3000;

QAtomicInt connectionCounter;

struct ListColumns {
    const char* table;
    const char* id;
    const char* description;
};

ListColumns columnsOf(UnitList list)
{
    switch (list) {
    case UnitList::Types: return {"TypesList", "TypeID", "TypeDescription"};
    case UnitList::Makes: return {"MakesList", "MakeID", "MakeDescription"};
    case UnitList::Dealers: return {"DealerList", "DealerID", "DealerDescription"};
    }
    return {"TypesList", "TypeID", "TypeDescription"};
}

// Descriptions and serials compare without case through the columns' NOCASE
// collation, so their unique and lookup indexes ignore case as well.
const char* const SchemaStatements[] = {
    "CREATE TABLE IF NOT EXISTS Units ("
    " unitID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " TypeID INTEGER, MakeID INTEGER, DealerID INTEGER,"
    " ModelNumber TEXT NOT NULL DEFAULT '',"
    " SerialNumber TEXT NOT NULL COLLATE NOCASE UNIQUE,"
    " OtherNumber TEXT NOT NULL DEFAULT '',"
    " PurchaseDate TEXT)",
    "CREATE TABLE IF NOT EXISTS TypesList ("
    " TypeID INTEGER PRIMARY KEY AUTOINCREMENT, TypeDescription TEXT NOT NULL COLLATE NOCASE)",
    "CREATE TABLE IF NOT EXISTS MakesList ("
    " MakeID INTEGER PRIMARY KEY AUTOINCREMENT, MakeDescription TEXT NOT NULL COLLATE NOCASE)",
    "CREATE TABLE IF NOT EXISTS DealerList ("
    " DealerID INTEGER PRIMARY KEY AUTOINCREMENT, DealerDescription TEXT NOT NULL COLLATE NOCASE)",
    // LinkID keeps the order in which links were made, also across a compaction.
    "CREATE TABLE IF NOT EXISTS JobToUnit ("
    " LinkID INTEGER PRIMARY KEY AUTOINCREMENT, JobID INTEGER NOT NULL, unitID INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS JobToUnitByJob ON JobToUnit (JobID)",
    "CREATE INDEX IF NOT EXISTS JobToUnitByUnit ON JobToUnit (unitID)",
    "CREATE INDEX IF NOT EXISTS TypesListByDescription ON TypesList (TypeDescription)",
    "CREATE INDEX IF NOT EXISTS MakesListByDescription ON MakesList (MakeDescription)",
    "CREATE INDEX IF NOT EXISTS DealerListByDescription ON DealerList (DealerDescription)",
};

const QString UnitColumns = QStringLiteral(
    "unitID, TypeID, MakeID, DealerID, ModelNumber, SerialNumber, OtherNumber, PurchaseDate");

int primaryCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xFF) : 0;
}

QString describe(const QSqlError& error)
{
    const QString text = error.databaseText();
    return text.isEmpty() ? error.text() : text;
}

[[noreturn]] void fail(const QSqlError& error)
{
    const int code = primaryCode(error);
    if (code == SqliteCorrupt || code == SqliteNotADatabase)
        throw UnitDbError(UnitDbError::Corrupt, describe(error));
    if (code == SqliteConstraint && describe(error).contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive))
        throw UnitDbError(UnitDbError::DuplicateKey, describe(error));
    throw UnitDbError(code == 0 ? 1 : code, describe(error));
}

QSqlQuery run(const QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values = {})
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        fail(query.lastError());
    return query;
}

// A list number or 0 for "none" as the store holds it: NULL.
QVariant idOrNull(qint32 id)
{
    return id == 0 ? QVariant(QMetaType::fromType<qint64>()) : QVariant(qint64(id));
}

// A text as stored: an empty text is "", never NULL.
QVariant textValue(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QVariant dateOrNull(const QDate& date)
{
    return date.isValid() ? QVariant(FormatDate(date, QStringLiteral("yyyy-mm-dd"))) : QVariant(QMetaType::fromType<QString>());
}

UnitRecord unitFrom(const QSqlQuery& query)
{
    UnitRecord unit;
    unit.unitID = query.value(0).toInt();
    unit.TypeID = query.value(1).toInt();
    unit.MakeID = query.value(2).toInt();
    unit.DealerID = query.value(3).toInt();
    unit.ModelNumber = query.value(4).toString();
    unit.SerialNumber = query.value(5).toString();
    unit.OtherNumber = query.value(6).toString();
    unit.PurchaseDate = QDate::fromString(query.value(7).toString(), Qt::ISODate);
    return unit;
}

std::optional<UnitRecord> firstUnit(QSqlQuery query)
{
    if (!query.next())
        return std::nullopt;
    return unitFrom(query);
}

// Throws Corrupt unless SQLite finds the file sound; other failures (a lock held
// too long, a lost share) keep their own numbers.
void requireIntegrity(const QSqlDatabase& db)
{
    QSqlQuery query = run(db, QStringLiteral("PRAGMA integrity_check"));
    const QString verdict = query.next() ? query.value(0).toString() : QString();
    if (verdict != QStringLiteral("ok"))
        throw UnitDbError(UnitDbError::Corrupt, verdict);
}

// The order of every sort of the program: case-insensitive, letters as their upper case.
bool descriptionBefore(const QString& a, const QString& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int order = CompareCharsNoCase(a.at(i), b.at(i));
        if (order != 0)
            return order < 0;
    }
    return a.size() < b.size();
}

QDateTime modifiedAt(const QString& path)
{
    QFileInfo info(path);
    info.refresh();
    return info.lastModified();
}

// Gives a written file its modification time and forces it to the disk before it is
// renamed into place.
bool syncFile(const QString& path, const QDateTime& modified)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    if (!file.setFileTime(modified, QFileDevice::FileModificationTime))
        return false;
    return ::fsync(file.handle()) == 0;
}

bool renameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A kept copy is written as "<copy>.<pid>.<n>.tmp" (SQLite may put "-journal" after it)
// and renamed over the copy. Its writer holds an open-file-description lock on the
// temporary's first byte the whole time, so a temporary whose lock can be taken is
// the leftover of a station that no longer runs, whichever machine it ran on.
bool isKeptCopyTemporary(const QString& entry, const QString& copyName, bool* journal)
{
    static const QRegularExpression tail(QStringLiteral("^\\.\\d+\\.\\d+\\.tmp(-journal)?$"));
    if (!entry.startsWith(copyName, Qt::CaseInsensitive))
        return false;
    const QRegularExpressionMatch m = tail.match(QStringView(entry).mid(copyName.size()));
    *journal = m.hasMatch() && m.capturedLength(1) > 0;
    return m.hasMatch();
}

bool lockFirstByte(int fd)
{
    struct flock hold {};
    hold.l_type = F_WRLCK;
    hold.l_whence = SEEK_SET;
    hold.l_start = 0;
    hold.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &hold) == 0;
}

// Removes the temporaries (and their journals) of kept copies whose writers are gone.
void removeKeptCopyLeftovers(const QString& copy)
{
    const QDir folder(folderOfPath(copy));
    const QString copyName = nameOfPath(copy);
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        bool journal = false;
        if (!isKeptCopyTemporary(entry, copyName, &journal))
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(entry));
        if (journal) {
            // A journal whose temporary is gone has no writer left: the writer makes the
            // temporary first and renames it away only after the journal is done.
            if (lookAtFile(folder.filePath(entry.chopped(8))).presence == Presence::NotThere)
                ::unlink(path.constData());
            continue;
        }
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        if (lockFirstByte(fd)) {
            ::unlink((path + "-journal").constData());
            ::unlink(path.constData());
        }
        ::close(fd);
    }
}

// Whether a file of the database is there, looked at as an open looks: through the
// station's catalogue (looked at again, then asked about; No throws OpenFailure) or,
// without a station, once. A file out of reach throws FileError: it is never taken
// for one that is not there, which would offer the kept copy over the live file.
bool unitFileThere(Station* station, const QString& path)
{
    if (station)
        return station->catalogue.lookForFile(path, QStringLiteral("UnitInfo database."));
    return FileIsThere(path);
}

// Whether the database and its kept copy are there; false when either could not be
// looked at, told unless the clerk was asked already and chose not to try again (or
// unattended work asked nobody).
bool lookAtUnitFiles(Station* station, Environment& env, const QString& path, const QString& copy, bool& missing,
                     bool& haveCopy)
{
    try {
        missing = !unitFileThere(station, path);
        haveCopy = unitFileThere(station, copy);
    } catch (const OpenFailure&) {
        return false;
    } catch (const FileError& error) {
        env.dialogs->tell(error.description() + QStringLiteral(" '") + error.fileName() + QLatin1Char('\''),
                          Icon::Exclamation);
        return false;
    }
    return true;
}

// The temporary of one kept copy, made empty and held by its lock until destroyed.
class KeptCopyTemporary {
public:
    explicit KeptCopyTemporary(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        ::unlink(name.constData());
        fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        struct stat held {};
        struct stat named {};
        // Another station's clean-up may have removed the file between its making and
        // the lock; then the name no longer leads to the file held.
        held_ = fd_ >= 0 && lockFirstByte(fd_) && ::fstat(fd_, &held) == 0 &&
                ::stat(name.constData(), &named) == 0 && held.st_ino == named.st_ino && held.st_dev == named.st_dev;
    }
    ~KeptCopyTemporary()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    KeptCopyTemporary(const KeptCopyTemporary&) = delete;
    KeptCopyTemporary& operator=(const KeptCopyTemporary&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

} // namespace

UnitDbError::UnitDbError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description)
{
}

QString UnitInfoDatabase::fileName()
{
    return QStringLiteral("unitinfo.db");
}

UnitInfoDatabase::UnitInfoDatabase(Station& station)
    : UnitInfoDatabase(station.env, [&station] { return station.folders.NetDataFolder; })
{
    station_ = &station;
}

UnitInfoDatabase::UnitInfoDatabase(Environment& env, const QString& netDataFolder)
    : UnitInfoDatabase(env, [netDataFolder] { return netDataFolder; })
{
}

UnitInfoDatabase::UnitInfoDatabase(Environment& env, std::function<QString()> netDataFolder)
    : env_(env)
    , netDataFolder_(std::move(netDataFolder))
    , locks_(std::make_unique<LockTable>())
    , path_(UnitInfoDbPath())
    , connectionName_(QStringLiteral("wf.unitinfo.%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
}

QString UnitInfoDatabase::UnitInfoDbPath() const
{
    return QFileInfo(withTrailingSlash(netDataFolder_()) + fileName()).absoluteFilePath();
}

UnitInfoDatabase::~UnitInfoDatabase()
{
    closeConnection();
    QSqlDatabase::removeDatabase(connectionName_);
}

QString UnitInfoDatabase::keptCopyPath() const
{
    return UnitInfoDbPath() + QStringLiteral(".bak");
}

bool UnitInfoDatabase::fileExists() const
{
    return QFileInfo::exists(UnitInfoDbPath());
}

// ---- The connection --------------------------------------------------------------------

bool UnitInfoDatabase::OpenUnitInfoDatabase()
{
    if (open_)
        return true;
    for (;;) {
        switch (tryOpen()) {
        case OpenOutcome::Open: return true;
        case OpenOutcome::Failed: return false;
        case OpenOutcome::Retry: break;
        }
    }
}

UnitInfoDatabase::OpenOutcome UnitInfoDatabase::tryOpen()
{
    path_ = UnitInfoDbPath();
    // What stations killed while writing the kept copy left is removed at the next
    // start of any station, as well as before each copy.
    removeKeptCopyLeftovers(keptCopyPath());
    bool missing = false;
    bool haveCopy = false;
    if (!lookAtUnitFiles(station_, env_, path_, keptCopyPath(), missing, haveCopy))
        return OpenOutcome::Failed;
    bool created = false;
    try {
        // A file gone while its copy is there is lost data, not a new installation.
        if (missing && haveCopy)
            throw UnitDbError(UnitDbError::Corrupt, QStringLiteral("The database file is missing."));
        openConnection();
        const int held = locks_->acquire(path_, LockMode::Shared);
        if (held != 0) {
            closeConnection();
            env_.dialogs->tell(held == err::PermissionDenied
                                   ? QStringLiteral("The UnitInfo database '") + path_ +
                                         QStringLiteral("' is being repaired at another station.  Please try again "
                                                        "in a moment.")
                                   : FileError(held, lockSidecarPath(path_)).description(),
                               Icon::Exclamation);
            return OpenOutcome::Failed;
        }
        lockHeld_ = true;
        created = createTablesWhenMissing(haveCopy);
    } catch (const UnitDbError& error) {
        closeConnection();
        if (error.number() != UnitDbError::Corrupt) {
            env_.dialogs->tell(error.description());
            return OpenOutcome::Failed;
        }
        return repair() ? OpenOutcome::Retry : OpenOutcome::Failed;
    }
    open_ = true;
    // A new file is small: its first copy is made at once, so that a file found gone
    // later is known to have been there.
    if (created && !haveCopy)
        refreshKeptCopy();
    return OpenOutcome::Open;
}

bool UnitInfoDatabase::repair()
{
    if (!askRepair())
        return false;
    switch (restoreKeptCopy()) {
    case Restore::Done:
        env_.dialogs->tell(QStringLiteral("Good news.  The repair was successful."));
        noteCheckDue();
        return true;
    case Restore::Busy:
        env_.dialogs->tell(QStringLiteral("The UnitInfo database '") + path_ +
                               QStringLiteral("' is open at another station, so it cannot be repaired now.  Please "
                                              "close the unit windows at the other stations and try again."),
                           Icon::Exclamation);
        return false;
    case Restore::Failed:
        break;
    }
    env_.dialogs->tell(QStringLiteral("Sorry, the system failed to repair your '") + path_ +
                       QStringLiteral("' file.  We suggest replacing it with the most recent backup."));
    return false;
}

UnitInfoDatabase::CopyUpkeep UnitInfoDatabase::CheckAndKeepCopy()
{
    bool missing = false;
    bool haveCopy = false;
    if (!lookAtUnitFiles(station_, env_, UnitInfoDbPath(), keptCopyPath(), missing, haveCopy))
        return CopyUpkeep::Failed;
    if (missing && !haveCopy)
        return CopyUpkeep::NoFile;
    const bool wasOpen = open_;
    if (!OpenUnitInfoDatabase())
        return CopyUpkeep::Failed;
    CopyUpkeep outcome = CopyUpkeep::Unchanged;
    try {
        requireIntegrity(QSqlDatabase::database(connectionName_, false));
    } catch (const UnitDbError& error) {
        closeConnection();
        if (error.number() != UnitDbError::Corrupt) {
            env_.dialogs->tell(error.description());
            return CopyUpkeep::Failed;
        }
        if (!repair())
            return CopyUpkeep::Damaged;
        if (!OpenUnitInfoDatabase())
            return CopyUpkeep::Failed;
        outcome = CopyUpkeep::Repaired;
    }
    // The kept copy carries the modification time the file had when it was copied;
    // while the two agree the file has not been written since.
    const QDateTime stamp = modifiedAt(path_);
    const bool changed = !stamp.isValid() || stamp != modifiedAt(keptCopyPath());
    if (changed && !refreshKeptCopy())
        outcome = CopyUpkeep::Failed;
    else if (changed && outcome == CopyUpkeep::Unchanged)
        outcome = CopyUpkeep::Refreshed;
    if (!wasOpen)
        closeConnection();
    return outcome;
}

void UnitInfoDatabase::noteCheckDue()
{
    if (station_)
        QFile::remove(UnitInfoCheckPath(*station_));
}

void UnitInfoDatabase::openConnection()
{
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    db.setDatabaseName(path_);
    if (!db.open())
        fail(db.lastError());
    run(db, QStringLiteral("PRAGMA busy_timeout = %1").arg(BusyTimeoutMs));
}

bool UnitInfoDatabase::createTablesWhenMissing(bool haveCopy)
{
    const QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    QSqlQuery count = run(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                             "('Units', 'TypesList', 'MakesList', 'DealerList', 'JobToUnit')"));
    const int tables = count.next() ? count.value(0).toInt() : 0;
    if (tables == 5)
        return false;
    // An emptied file beside a kept copy has lost its data: offer the repair instead.
    if (tables == 0 && haveCopy)
        throw UnitDbError(UnitDbError::Corrupt, QStringLiteral("The database file holds no tables."));
    run(db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        for (const char* statement : SchemaStatements)
            run(db, QString::fromLatin1(statement));
        run(db, QStringLiteral("COMMIT"));
    } catch (const UnitDbError&) {
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    return true;
}

// Brings the safety copy up to date with a consistent snapshot written beside it and
// renamed into place, so a reader never finds half a copy.
bool UnitInfoDatabase::refreshKeptCopy()
{
    const QString copy = keptCopyPath();
    const QString temp = QStringLiteral("%1.%2.%3.tmp").arg(copy).arg(::getpid()).arg(connectionCounter.fetchAndAddRelaxed(1));
    removeKeptCopyLeftovers(copy);
    try {
        const KeptCopyTemporary guard(temp);
        if (!guard.held())
            throw UnitDbError(1, QString::fromLocal8Bit(std::strerror(errno ? errno : EAGAIN)));
        // Read before the snapshot: a write by another station after this point leaves
        // the copy's time behind the file's, and the next open checks again.
        const QDateTime stamp = modifiedAt(path_);
        run(QSqlDatabase::database(connectionName_, false), QStringLiteral("VACUUM INTO ?"), {temp});
        if (!syncFile(temp, stamp) || !renameOver(temp, copy))
            throw UnitDbError(1, QString::fromLocal8Bit(std::strerror(errno)));
    } catch (const UnitDbError& error) {
        QFile::remove(temp);
        env_.dialogs->tell(QStringLiteral("The safety copy of the UnitInfo database could not be written to '") +
                               copy + QStringLiteral("': ") + error.description(),
                           Icon::Exclamation);
        return false;
    }
    return true;
}

// Puts the kept copy in place of the damaged file, after making sure the copy itself
// is sound, under the file's exclusive lock: while another connection has the file
// open the lock is refused and nothing is replaced.
UnitInfoDatabase::Restore UnitInfoDatabase::restoreKeptCopy()
{
    const QString copy = keptCopyPath();
    if (!QFileInfo::exists(copy))
        return Restore::Failed;

    bool sound = false;
    const QString checkName = connectionName_ + QStringLiteral(".check");
    {
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), checkName);
        check.setDatabaseName(copy);
        check.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (check.open()) {
            try {
                requireIntegrity(check);
                sound = true;
            } catch (const UnitDbError&) {
                sound = false;
            }
            check.close();
        }
    }
    QSqlDatabase::removeDatabase(checkName);
    if (!sound)
        return Restore::Failed;

    const int held = locks_->acquire(path_, LockMode::Exclusive);
    if (held != 0)
        return held == err::PermissionDenied ? Restore::Busy : Restore::Failed;
    const auto done = [this](Restore result) {
        locks_->release(path_, LockMode::Exclusive);
        return result;
    };
    QFile in(copy);
    QSaveFile out(path_);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return done(Restore::Failed);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return done(Restore::Failed);
        }
    }
    // A journal left by the damaged file would be played back into the restored one.
    QFile::remove(path_ + QStringLiteral("-journal"));
    return done(out.commit() ? Restore::Done : Restore::Failed);
}

bool UnitInfoDatabase::askRepair()
{
    const Answer answer = env_.dialogs->message(
        QStringLiteral("It appears your UnitInfo database has been corrupted.  Usually, this happens because a "
                       "computer is shut-down (i.e., depowered) while the file is still open.  Would you like "
                       "Wrenfield to attempt a repair (recommended)"),
        Buttons::YesNoCancel, Icon::None, QStringLiteral("Warning: Corrupted Database"));
    return answer == Answer::Yes;
}

void UnitInfoDatabase::CloseUnitInfoDatabase()
{
    closeConnection();
}

void UnitInfoDatabase::closeConnection()
{
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (db.isValid())
        db.close();
    open_ = false;
    if (lockHeld_)
        locks_->release(path_, LockMode::Shared);
    lockHeld_ = false;
}

void UnitInfoDatabase::requireOpen() const
{
    if (!open_)
        throw UnitDbError(UnitDbError::NotOpen, QStringLiteral("The UnitInfo database is not open."));
}

QSqlQuery UnitInfoDatabase::query(const QString& sql, std::initializer_list<QVariant> values)
{
    requireOpen();
    try {
        return run(QSqlDatabase::database(connectionName_, false), sql, values);
    } catch (const UnitDbError& error) {
        // Damage met in use: the station's next idle check looks at the whole file.
        if (error.number() == UnitDbError::Corrupt)
            noteCheckDue();
        throw;
    }
}

// ---- The shared operations -------------------------------------------------------------

QList<qint32> UnitInfoDatabase::ListUnitsForJob(qint32 jobNumber, bool keepOpen)
{
    QList<qint32> units;
    if (!OpenUnitInfoDatabase())
        return units;
    try {
        QSqlQuery rows = query(
            QStringLiteral("SELECT unitID FROM JobToUnit WHERE JobID = ? ORDER BY LinkID LIMIT 5"), {jobNumber});
        while (rows.next())
            units.append(rows.value(0).toInt());
    } catch (const UnitDbError& error) {
        env_.dialogs->tell(error.description());
    }
    if (!keepOpen)
        CloseUnitInfoDatabase();
    return units;
}

qint32 UnitInfoDatabase::FindUnitForJob(qint32 jobNumber, bool keepOpen)
{
    if (!OpenUnitInfoDatabase())
        return 0;
    qint32 unit = 0;
    try {
        unit = linkFor(jobNumber);
    } catch (const UnitDbError& error) {
        env_.dialogs->tell(error.description());
        return 0;
    }
    if (!keepOpen)
        CloseUnitInfoDatabase();
    return unit;
}

qint32 UnitInfoDatabase::linkFor(qint32 jobNumber)
{
    QSqlQuery rows = query(
        QStringLiteral("SELECT unitID FROM JobToUnit WHERE JobID = ? ORDER BY LinkID LIMIT 1"), {jobNumber});
    return rows.next() ? rows.value(0).toInt() : 0;
}

bool UnitInfoDatabase::GetUnitInfoEntry(qint32 unitID, UnitInfoEntry& entry)
{
    if (!OpenUnitInfoDatabase())
        return false;
    bool found = false;
    try {
        if (const auto unit = findUnit(unitID)) {
            UnitInfoEntry filled = entry;
            const auto described = [this](UnitList list, qint32 id, QString& field) {
                if (id == 0)
                    return;
                if (const auto description = listDescription(list, id))
                    field = *description;
            };
            described(UnitList::Types, unit->TypeID, filled.type);
            described(UnitList::Makes, unit->MakeID, filled.make);
            filled.model = unit->ModelNumber;
            filled.serial = unit->SerialNumber;
            filled.otherNumber = unit->OtherNumber;
            filled.purchaseDate =
                unit->PurchaseDate.isValid() ? FormatDate(unit->PurchaseDate, QStringLiteral("mm/dd/yy")) : QString();
            described(UnitList::Dealers, unit->DealerID, filled.dealer);
            entry = filled;
            found = true;
        }
    } catch (const UnitDbError& error) {
        env_.dialogs->tell(error.description());
    }
    CloseUnitInfoDatabase();
    return found;
}

AddedUnit UnitInfoDatabase::AddUnitInfoEntry(qint32 jobNumber, const QString& type, const QString& make,
                                             const QString& model, const QString& serial,
                                             const QString& otherNumber, const QString& dealer,
                                             const QString& purchaseDate)
{
    requireOpen();
    const auto rowFor = [this](UnitList list, const QString& description) {
        if (const auto id = findListEntry(list, description))
            return *id;
        return addListEntry(list, description);
    };

    UnitRecord unit;
    unit.TypeID = rowFor(UnitList::Types, type);
    unit.MakeID = rowFor(UnitList::Makes, make);
    if (!TrimBlanks(dealer).isEmpty())
        unit.DealerID = rowFor(UnitList::Dealers, dealer);
    unit.ModelNumber = TrimBlanks(model);
    unit.SerialNumber = TrimBlanks(serial);
    unit.OtherNumber = otherNumber;
    unit.PurchaseDate = ReadPurchaseDate(purchaseDate, env_.clock->today()).value_or(QDate());

    AddedUnit added;
    const auto report = [this](const UnitDbError& error) {
        env_.dialogs->tell(error.description(), Icon::Exclamation,
                           QStringLiteral("Error # ") + QString::number(error.number()));
    };
    try {
        added.unitID = addUnit(unit);
    } catch (const UnitDbError& error) {
        if (error.number() != UnitDbError::DuplicateKey) {
            report(error);
            return {};
        }
        // The serial is on file: link the unit that has it and leave its data alone.
        const auto existing = findUnitBySerial(unit.SerialNumber);
        if (!existing) {
            report(error);
            return {};
        }
        added.unitID = existing->unitID;
        added.alreadyOnFile = true;
    }

    if (jobNumber == 0)
        added.uisLink = MakeUisLink(added.unitID);
    else
        addLink(added.unitID, jobNumber);
    return added;
}

// ---- Units -----------------------------------------------------------------------------

int UnitInfoDatabase::unitCount()
{
    QSqlQuery rows = query(QStringLiteral("SELECT COUNT(*) FROM Units"));
    return rows.next() ? rows.value(0).toInt() : 0;
}

std::optional<UnitRecord> UnitInfoDatabase::unitAt(int position)
{
    if (position < 0)
        return std::nullopt;
    return firstUnit(query(QStringLiteral("SELECT ") + UnitColumns +
                               QStringLiteral(" FROM Units ORDER BY unitID LIMIT 1 OFFSET ?"),
                           {position}));
}

int UnitInfoDatabase::positionOf(qint32 unitID)
{
    QSqlQuery rows = query(QStringLiteral("SELECT (SELECT COUNT(*) FROM Units WHERE unitID < ?) "
                                          "FROM Units WHERE unitID = ?"),
                           {unitID, unitID});
    return rows.next() ? rows.value(0).toInt() : -1;
}

std::optional<UnitRecord> UnitInfoDatabase::findUnit(qint32 unitID)
{
    return firstUnit(
        query(QStringLiteral("SELECT ") + UnitColumns + QStringLiteral(" FROM Units WHERE unitID = ?"), {unitID}));
}

std::optional<UnitRecord> UnitInfoDatabase::findUnitBySerial(const QString& serial)
{
    return firstUnit(query(QStringLiteral("SELECT ") + UnitColumns +
                               QStringLiteral(" FROM Units WHERE SerialNumber = ? ORDER BY unitID LIMIT 1"),
                           {serial}));
}

std::optional<UnitRecord> UnitInfoDatabase::findLastUnitWithSerialPrefix(const QString& prefix)
{
    return firstUnit(query(QStringLiteral("SELECT ") + UnitColumns +
                               QStringLiteral(" FROM Units WHERE substr(SerialNumber, 1, ?) = ? COLLATE NOCASE "
                                              "ORDER BY unitID DESC LIMIT 1"),
                           {int(prefix.size()), prefix}));
}

QStringList UnitInfoDatabase::serialNumbers()
{
    QStringList serials;
    QSqlQuery rows = query(QStringLiteral("SELECT SerialNumber FROM Units ORDER BY unitID"));
    while (rows.next())
        serials.append(rows.value(0).toString());
    return serials;
}

qint32 UnitInfoDatabase::addUnit(const UnitRecord& unit)
{
    QSqlQuery added = query(QStringLiteral("INSERT INTO Units (TypeID, MakeID, DealerID, ModelNumber, SerialNumber, "
                                           "OtherNumber, PurchaseDate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            {idOrNull(unit.TypeID), idOrNull(unit.MakeID), idOrNull(unit.DealerID), textValue(unit.ModelNumber),
                             textValue(unit.SerialNumber), textValue(unit.OtherNumber), dateOrNull(unit.PurchaseDate)});
    return added.lastInsertId().toInt();
}

bool UnitInfoDatabase::updateUnit(const UnitRecord& unit)
{
    QSqlQuery updated = query(QStringLiteral("UPDATE Units SET TypeID = ?, MakeID = ?, DealerID = ?, ModelNumber = ?, "
                                             "SerialNumber = ?, OtherNumber = ?, PurchaseDate = ? WHERE unitID = ?"),
                              {idOrNull(unit.TypeID), idOrNull(unit.MakeID), idOrNull(unit.DealerID),
                               textValue(unit.ModelNumber), textValue(unit.SerialNumber),
                               textValue(unit.OtherNumber), dateOrNull(unit.PurchaseDate),
                               unit.unitID});
    return updated.numRowsAffected() > 0;
}

bool UnitInfoDatabase::deleteUnit(qint32 unitID)
{
    // One statement, so a link made by another station meanwhile still prevents it.
    QSqlQuery deleted = query(QStringLiteral("DELETE FROM Units WHERE unitID = ? "
                                             "AND NOT EXISTS (SELECT 1 FROM JobToUnit WHERE unitID = ?)"),
                              {unitID, unitID});
    return deleted.numRowsAffected() > 0;
}

// ---- Lists -----------------------------------------------------------------------------

QStringList UnitInfoDatabase::listDescriptions(UnitList list)
{
    const ListColumns columns = columnsOf(list);
    QStringList descriptions;
    QSqlQuery rows = query(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(columns.description),
                                                                     QLatin1String(columns.table)));
    while (rows.next())
        descriptions.append(rows.value(0).toString());
    std::stable_sort(descriptions.begin(), descriptions.end(), descriptionBefore);
    return descriptions;
}

std::optional<qint32> UnitInfoDatabase::findListEntry(UnitList list, const QString& description)
{
    const ListColumns columns = columnsOf(list);
    QSqlQuery rows = query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1 LIMIT 1")
                               .arg(QLatin1String(columns.id), QLatin1String(columns.table),
                                    QLatin1String(columns.description)),
                           {description});
    if (!rows.next())
        return std::nullopt;
    return rows.value(0).toInt();
}

std::optional<QString> UnitInfoDatabase::listDescription(UnitList list, qint32 id)
{
    const ListColumns columns = columnsOf(list);
    QSqlQuery rows = query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                               .arg(QLatin1String(columns.description), QLatin1String(columns.table),
                                    QLatin1String(columns.id)),
                           {id});
    if (!rows.next())
        return std::nullopt;
    return rows.value(0).toString();
}

qint32 UnitInfoDatabase::addListEntry(UnitList list, const QString& description)
{
    const ListColumns columns = columnsOf(list);
    QSqlQuery added = query(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                                .arg(QLatin1String(columns.table), QLatin1String(columns.description)),
                            {textValue(description)});
    return added.lastInsertId().toInt();
}

// ---- Links -----------------------------------------------------------------------------

QList<qint32> UnitInfoDatabase::jobsForUnit(qint32 unitID)
{
    QList<qint32> jobs;
    QSqlQuery rows = query(QStringLiteral("SELECT JobID FROM JobToUnit WHERE unitID = ? ORDER BY LinkID"), {unitID});
    while (rows.next())
        jobs.append(rows.value(0).toInt());
    return jobs;
}

bool UnitInfoDatabase::linkExists(qint32 unitID, qint32 jobNumber)
{
    QSqlQuery rows = query(QStringLiteral("SELECT 1 FROM JobToUnit WHERE unitID = ? AND JobID = ? LIMIT 1"),
                           {unitID, jobNumber});
    return rows.next();
}

void UnitInfoDatabase::addLink(qint32 unitID, qint32 jobNumber)
{
    query(QStringLiteral("INSERT INTO JobToUnit (JobID, unitID) VALUES (?, ?)"), {jobNumber, unitID});
}

bool UnitInfoDatabase::replaceLink(qint32 jobNumber, qint32 oldUnit, qint32 newUnit)
{
    // One statement, so that a unit deleted by another station meanwhile is never linked.
    QSqlQuery changed = query(QStringLiteral("UPDATE JobToUnit SET unitID = ? WHERE LinkID = "
                                             "(SELECT LinkID FROM JobToUnit WHERE unitID = ? AND JobID = ? "
                                             "ORDER BY LinkID LIMIT 1) "
                                             "AND EXISTS (SELECT 1 FROM Units WHERE unitID = ?)"),
                              {newUnit, oldUnit, jobNumber, newUnit});
    return changed.numRowsAffected() > 0;
}

bool UnitInfoDatabase::deleteLink(qint32 unitID, qint32 jobNumber)
{
    QSqlQuery deleted = query(QStringLiteral("DELETE FROM JobToUnit WHERE LinkID = "
                                             "(SELECT LinkID FROM JobToUnit WHERE unitID = ? AND JobID = ? "
                                             "ORDER BY LinkID LIMIT 1)"),
                              {unitID, jobNumber});
    return deleted.numRowsAffected() > 0;
}

// ---- Start-up lists and dates ------------------------------------------------------------

std::optional<UnitDropDownLists> UnitInfoDatabase::ReadDropDownLists()
{
    if (!OpenUnitInfoDatabase())
        return std::nullopt;
    std::optional<UnitDropDownLists> lists;
    try {
        lists = UnitDropDownLists{listDescriptions(UnitList::Types), listDescriptions(UnitList::Makes)};
    } catch (const UnitDbError& error) {
        env_.dialogs->tell(error.description());
    }
    CloseUnitInfoDatabase();
    return lists;
}

QString UnitInfoCheckPath(const Station& station)
{
    return QDir(station.folders.LocalDataFolder).filePath(QStringLiteral("UnitInfo.Chk"));
}

bool KeepUnitInfoCopy(Station& station)
{
    const QString mark = UnitInfoCheckPath(station);
    const QDate today = station.env.clock->today();
    QFile file(mark);
    if (openForReading(file)) {
        const QString line = QString::fromLatin1(file.read(64)).section(QLatin1Char('\n'), 0, 0).trimmed();
        if (QDate::fromString(line, QStringLiteral("M/d/yyyy")) == today)
            return false;
        file.close();
    }
    UnitInfoDatabase database(station);
    if (database.CheckAndKeepCopy() == UnitInfoDatabase::CopyUpkeep::NoFile)
        return true;
    // Noted whatever came of it: a failure has been told, and is tried again tomorrow
    // or at the next damage an operation meets.
    try {
        writeFileAtomically(mark, FormatDate(today, QStringLiteral("m/d/yyyy")).toLatin1() + "\r\n");
    } catch (const FileError&) {
    }
    return true;
}

std::optional<QDate> ReadPurchaseDate(const QString& text, const QDate& today)
{
    static const QRegularExpression monthFirst(QStringLiteral("^(\\d{1,2})([/-])(\\d{1,2})\\2(\\d{2}|\\d{4})$"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QString trimmed = TrimBlanks(text);
    int year = 0;
    int month = 0;
    int day = 0;
    if (const auto match = monthFirst.match(trimmed); match.hasMatch()) {
        month = match.captured(1).toInt();
        day = match.captured(3).toInt();
        year = match.captured(4).toInt();
        if (match.captured(4).size() == 2)
            year = ResolveTwoDigitYear(year, today.year());
    } else if (const auto iso = yearFirst.match(trimmed); iso.hasMatch()) {
        year = iso.captured(1).toInt();
        month = iso.captured(2).toInt();
        day = iso.captured(3).toInt();
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace wf
