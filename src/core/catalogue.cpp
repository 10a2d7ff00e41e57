#include "core/catalogue.h"

#include "core/errors.h"
#include "core/filefaults.h"
#include "core/fileio.h"
#include "core/filenames.h"
#include "core/fileset.h"
#include "core/station.h"
#include "core/writeintent.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/ending.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wf {

namespace {

using P = DataFilePaths;

const std::vector<CatalogueFile> files = {
    {1, "CllShtFl", &P::CllShtFlPath, Access::Bytes, 0, true},
    {3, "QCEFile", &P::QCEFilePath, Access::Records, 512, false},
    {4, "InvLog", &P::InvLogPath, Access::Records, 4, false},
    {5, "CllShtFl.Arc", &P::CllShtFlArcPath, Access::Bytes, 0, false},
    {6, "CllshtLg.Arc", &P::CllshtLgArcPath, Access::Records, 4, false},
    {7, "CllShtFl.Tmp", &P::CllShtFlTmpPath, Access::Bytes, 0, false},
    {10, "SlsJrnl", &P::SlsJrnlPath, Access::Records, 44, false},
    {12, "ARFile", &P::ARFilePath, Access::Records, 146, false},
    {14, "AR.Tmp", &P::ArTmpPath, Access::Records, 146, false},
    {16, "QCE.tmp", &P::QceTmpPath, Access::Records, 512, false},
    {17, "AppsJrnl", &P::AppsJrnlPath, Access::Records, 44, false},
    {19, "WipFile", &P::WipFilePath, Access::Records, 4096, true},
    {20, "WipFile.Tmp", &P::WipFileTmpPath, Access::Records, 4096, false},
    {21, "WipFile.Arc", &P::WipFileArcPath, Access::Bytes, 0, false},
    {22, "WipFile.Log", &P::WipFileLogPath, Access::Records, 4, false},
    {23, "PrtsRqst.Tmp", &P::PrtsRqstTmpPath, Access::Records, 348, false},
    {24, "PrtsPrcs.Tmp", &P::PrtsPrcsTmpPath, Access::Records, 168, false},
    {25, "PrtsRqst.Arc", &P::PrtsRqstArcPath, Access::Bytes, 0, false},
    {26, "PrtsPrcs.Arc", &P::PrtsPrcsArcPath, Access::Bytes, 0, false},
    {27, "PrtsRqst.Log", &P::PrtsRqstLogPath, Access::Records, 4, false},
    {28, "PrtsPrcs.Log", &P::PrtsPrcsLogPath, Access::Records, 4, false},
    {29, "StckList", &P::StckListPath, Access::Records, 96, false},
    {30, "street list", &P::StreetFilePath, Access::Records, 48, false},
    {31, "OrdrLst", &P::OrdrLstPath, Access::Records, 68, false},
    {32, "SchdList", &P::SchdListPath, Access::Records, 96, true},
    {33, "SchdList.Tmp", &P::SchdListTmpPath, Access::Records, 96, false},
    {34, "SchdList.Arc", &P::SchdListArcPath, Access::Records, 96, false},
    {36, "FndsJrnl", &P::FndsJrnlPath, Access::Records, 48, true},
    {37, "PrtsRqst", &P::PrtsRqstPath, Access::Records, 348, false},
    {38, "PrtsPrcs", &P::PrtsPrcsPath, Access::Records, 168, false},
    {39, "AdList", &P::AdListPath, Access::Records, 45, false},
    {40, "JobSourc", &P::JobSourcPath, Access::Records, 56, false},
    {41, "JbsCrtdQ", &P::JbsCrtdQPath, Access::TextRead, 0, false},
    {42, "CmbNmNdx", &P::CmbNmNdxPath, Access::Records, 16, false},
    {43, "CmbAdNdx", &P::CmbAdNdxPath, Access::Records, 16, false},
    {44, "CmbTlNdx", &P::CmbTlNdxPath, Access::Records, 16, false},
    {45, "CstmrDbs", &P::CstmrDbsPath, Access::Records, 48, false},
    {46, "CmbNmNdx.Tmp", &P::CmbNmNdxTmpPath, Access::Records, 16, false},
    {47, "CmbAdNdx.Tmp", &P::CmbAdNdxTmpPath, Access::Records, 16, false},
    {48, "CmbTlNdx.Tmp", &P::CmbTlNdxTmpPath, Access::Records, 16, false},
    {54, "StckIndx", &P::StckIndxPath, Access::Records, 48, false},
    {55, "SpplrLst", &P::SpplrLstPath, Access::Records, 32, false},
    {56, "IList", &P::IListPath, Access::Records, 72, false},
    {57, "IJrnl", &P::IJrnlPath, Access::Records, 40, false},
    {65, "DeptAsnd", &P::DeptAsndPath, Access::Records, 12, false},
    {66, "DeptList", &P::DeptListPath, Access::Records, 24, false},
    {69, "StckAux", &P::StckAuxPath, Access::Records, 512, false},
    {78, "InvNdx", &P::InvNdxPath, Access::Records, 16, false},
    {79, "InvNdx.Tmp", &P::InvNdxTmpPath, Access::Records, 16, false},
    {84, "BlackList", &P::BlackListPath, Access::Records, 1024, false},
};

const char* const ending = "- error while attempting to open your ";

const std::vector<OpenRule> rules = {
    {OpenGroup::Callsheet, "OpenCallsheetFile", {1}, 102, 1, false, Access::Bytes, "Callsheet File."},
    {OpenGroup::QuickEntries, "OpenQuickEntriesFile", {3}, 11, 3, false, Access::Records, "QuickEntries File."},
    {OpenGroup::InvoiceLog, "OpenInvoiceLogFile", {4}, 11, 3, true, Access::Records, "InvoiceLog file for input."},
    {OpenGroup::CallsheetArchive, "OpenCallsheetArchiveFiles", {5, 6}, 11, 3, false, Access::Records,
     "Callsheet Archive Files."},
    {OpenGroup::CallsheetTemp, "OpenCallsheetTempFiles", {7}, 11, 3, false, Access::Records, "Callsheet Temp Files."},
    {OpenGroup::SalesJournal, "OpenSalesJournalFile", {10}, 11, 3, false, Access::Records, "SalesJournal File."},
    {OpenGroup::ARFiles, "OpenARFiles", {12, 14}, 11, 3, false, Access::Records, "ARFiles."},
    {OpenGroup::QuickEntriesTemp, "OpenQuickEntriesTempFile", {16}, 11, 3, false, Access::Records,
     "Tempororay QCE File."},
    {OpenGroup::ApplicationsJournal, "OpenApplicationsJournal", {17}, 11, 3, false, Access::Records,
     "Applications Journal."},
    {OpenGroup::JobsCurrent, "OpenJobsCurrentFile", {19}, 11, 2, false, Access::Records, "JobsCurrent file."},
    {OpenGroup::JobsCurrentAuxiliary, "OpenJobsCurrentAuxiliaryFiles", {20, 21, 22}, 11, 3, false, Access::Records,
     "Auxilliary JobsCurrent files."},
    {OpenGroup::PartsAuxiliary, "OpenPartsAuxiliaryFiles", {23, 24, 25, 26, 27, 28}, 11, 3, false, Access::Records,
     "PartsAuxilliary Files."},
    {OpenGroup::StockList, "OpenStockListFiles", {29, 69, 54, 31}, 11, 3, false, Access::Records,
     "StockList Files."},
    {OpenGroup::StreetList, "OpenStreetListFiles", {30}, 11, 3, false, Access::Records, "StreetList Files."},
    {OpenGroup::ScheduleList, "OpenScheduleListFile", {32}, 11, 1, false, Access::Records, "ScheduleList File."},
    {OpenGroup::ScheduleListAuxiliary, "OpenScheduleListAuxiliaryFiles", {33, 34}, 11, 3, false, Access::Records,
     "Auxilliary ScheduleList Files."},
    {OpenGroup::FundsJournal, "OpenFundsJournalFiles", {36}, 11, 3, false, Access::Records, "FundsJournal Files."},
    {OpenGroup::PartsCatalog, "OpenPartsCatalogFiles", {37, 38}, 11, 3, false, Access::Records,
     "PartsCatalog Files."},
    {OpenGroup::JbsCrtdQtyInput, "OpenJbsCrtdQtyForInput", {41}, 11, 3, true, Access::TextRead,
     "JbsCrtdQty file for input."},
    {OpenGroup::JbsCrtdQtyOutput, "OpenJbsCrtdQtyForOutput", {41}, 11, 3, true, Access::TextWrite,
     "JbsCrtdQty file for output."},
    {OpenGroup::CstmrDbase, "OpenCstmrDbaseFiles", {42, 43, 44, 45, 78}, 11, 3, false, Access::Records,
     "CstmrDbase Files."},
    {OpenGroup::CstmrDbaseSorting, "OpenCstmrDbaseSortingFiles", {46, 47, 48, 79}, 11, 3, false, Access::Records,
     "Temporary Sorting CstmrDbase Files."},
    {OpenGroup::SupplierList, "OpenSupplierListFiles", {55}, 11, 3, false, Access::Records, "SupplierList Files."},
    {OpenGroup::Inventory, "OpenInventoryFiles", {56, 57}, 11, 3, false, Access::Records, "Inventory Files."},
    {OpenGroup::Department, "OpenDepartmentFiles", {65, 66}, 11, 3, false, Access::Records, "Department files."},
    {OpenGroup::BlackList, "OpenBlackListFile", {84}, 11, 3, false, Access::Records, "BlackList File."},
};

// Whether other stations read and write the file too: the catalogue locks it, or it
// lies in the net-data folder.
bool isSharedFile(const Station& station, const QString& path, bool lockable)
{
    if (lockable)
        return true;
    const QString netData = station.folders.NetDataFolder;
    return !netData.isEmpty() &&
           folderOfPath(path).compare(withTrailingSlash(withForwardSlashes(netData)), Qt::CaseInsensitive) == 0;
}

// Holds a file exclusively for one write or one recovery, unless the station holds
// it so already (a locked open or a write section).
class ExclusiveHoldForWrite {
public:
    // `key`, when given, is the open file's lock key: asked by it, a save that already
    // holds the file resolves no path; an empty one is filled once the lock is held.
    ExclusiveHoldForWrite(LockTable& locks, const QString& path, QString* key = nullptr)
        : locks_(locks)
        , path_(path)
    {
        if (key && !key->isEmpty() && locks_.holdsKey(*key, LockMode::Exclusive))
            return;
        if (!locks_.holds(path_, LockMode::Exclusive)) {
            refused_ = locks_.acquire(path_, LockMode::Exclusive);
            taken_ = refused_ == 0;
        }
        if (key && key->isEmpty() && refused_ == 0)
            *key = LockTable::keyOf(path_);
    }
    ~ExclusiveHoldForWrite()
    {
        if (taken_)
            locks_.release(path_, LockMode::Exclusive);
    }
    ExclusiveHoldForWrite(const ExclusiveHoldForWrite&) = delete;
    ExclusiveHoldForWrite& operator=(const ExclusiveHoldForWrite&) = delete;
    // 0 when the file is held, else the error number of the refusal.
    int refused() const { return refused_; }

private:
    LockTable& locks_;
    QString path_;
    int refused_ = 0;
    bool taken_ = false;
};

QString failureText(int error, const QString& rest)
{
    return QStringLiteral("Wrenfield generated a -") + errorDescription(error) + QLatin1String(ending) + rest;
}

} // namespace

const std::vector<CatalogueFile>& catalogueFiles()
{
    return files;
}

const CatalogueFile* catalogueFile(int number)
{
    const auto it =
        std::find_if(files.begin(), files.end(), [number](const CatalogueFile& f) { return f.number == number; });
    return it == files.end() ? nullptr : &*it;
}

const OpenRule& openRule(OpenGroup group)
{
    return *std::find_if(rules.begin(), rules.end(), [group](const OpenRule& r) { return r.group == group; });
}

Catalogue::Catalogue(Station& station)
    : station_(station)
{
    if (station_.env.ending)
        closerHandle_ = station_.env.ending->addCloser([this] { closeAll(); });
}

Catalogue::~Catalogue()
{
    if (station_.env.ending && closerHandle_)
        station_.env.ending->removeCloser(closerHandle_);
    closeAll();
}

int Catalogue::openOne(int number, const QString& storedPath, Access access, int recordLength, bool lockable,
                       bool locked)
{
    if (open_.count(number))
        return err::FileAlreadyOpen;
    // A relative path would resolve against the working folder and open or create the file there.
    if (storedPath.isEmpty() || !QFileInfo(withForwardSlashes(storedPath)).isAbsolute())
        return err::BadFileName;
    const QString path = resolveCaseInsensitive(storedPath);
    // The open's own error is told: a folder that cannot be looked at is not a missing one.
    if (const int failure = folderFailure(folderOfPath(path)))
        return failure;

    OpenFile file;
    file.path = path;
    file.access = access;
    file.recordLength = recordLength;
    if (lockable) {
        file.lockMode = locked ? LockMode::Exclusive : LockMode::Shared;
        const int refused = station_.locks.acquire(path, file.lockMode);
        if (refused)
            return refused;
        file.lockHeld = true;
    }
    int flags = O_CLOEXEC;
    switch (access) {
    case Access::Records:
    case Access::Bytes: flags |= O_RDWR | O_CREAT; break;
    case Access::TextRead: flags |= O_RDONLY; break;
    case Access::TextWrite: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case Access::TextAppend: flags |= O_WRONLY | O_CREAT; break;
    }
    int failure = 0;
    // Opened for writing as text, the file is cut to nothing: a write intent waiting
    // for it is settled first, so it never writes old bytes into the new text.
    if (access == Access::TextWrite && writeIntentFileExists(path)) {
        const ExclusiveHoldForWrite hold(station_.locks, path);
        failure = hold.refused();
        try {
            if (!failure)
                settleWriteIntent(path);
        } catch (const FileError& e) {
            failure = e.number();
        }
    }
    if (!failure)
        file.fd = openRegularFile(path, flags, failure);
    if (!failure && (access == Access::Records || access == Access::Bytes)) {
        // The stored positions are 32-bit: a larger file (a damaged length, a sparse
        // file) is none of the system's, and reading it through would take for ever.
        struct stat st;
        if (::fstat(file.fd, &st) != 0)
            failure = errorNumberFromErrno(errno);
        else if (st.st_size > qint64(std::numeric_limits<qint32>::max()))
            failure = err::BadRecordNumber;
    }
    if (!failure && (access == Access::Records || access == Access::Bytes)) {
        file.shared = isSharedFile(station_, path, lockable);
        file.guarded = file.shared && !(access == Access::Records && recordsStayWithinPages(recordLength));
        if (file.shared)
            failure = recoverAtOpen(file, lockable);
    }
    if (!failure && access == Access::TextRead) {
        // A text past the limit (a damaged or sparse file) is refused, not held.
        struct stat st;
        if (::fstat(file.fd, &st) != 0)
            failure = errorNumberFromErrno(errno);
        else if (st.st_size > WholeFileLimit)
            failure = err::OutOfMemory;
        else
            file.text.reserve(qsizetype(st.st_size));
    }
    if (!failure && access == Access::TextRead) {
        char buffer[65536];
        if (const int fault = fileFault(FileCall::Read, path))
            failure = errorNumberFromErrno(fault);
        while (!failure) {
            const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                failure = errorNumberFromErrno(errno);
                break;
            }
            if (n == 0)
                break;
            if (file.text.size() + n > WholeFileLimit) {
                failure = err::OutOfMemory;
                break;
            }
            file.text.append(buffer, n);
        }
    }
    if (!failure && access == Access::TextAppend) {
        struct stat st;
        if (::fstat(file.fd, &st) == 0)
            file.textPos = st.st_size;
        else
            failure = errorNumberFromErrno(errno);
    }
    if (failure) {
        if (file.fd >= 0)
            ::close(file.fd);
        if (file.lockHeld)
            station_.locks.release(path, file.lockMode);
        return failure;
    }
    open_.emplace(number, std::move(file));
    return 0;
}

int Catalogue::recoverAtOpen(const OpenFile& file, bool lockable)
{
    if (!writeIntentPending(file.path))
        return 0;
    const ExclusiveHoldForWrite hold(station_.locks, file.path);
    if (hold.refused()) {
        // A lockable file is busy at another station: the open is tried again. An
        // unlocked file's intent belongs to a station writing it at this moment,
        // which marks the intent done itself.
        return lockable ? hold.refused() : 0;
    }
    try {
        recoverWriteIntent(file.path, file.fd);
    } catch (const FileError& e) {
        return e.number();
    }
    return 0;
}

// The files that copies replace together are made one whole set again before they
// are opened, when a station stopped between the renames of a copy.
void finishInterruptedSets(Station& station, const OpenRule& rule)
{
    // The purge's two rewritten files, the stock catalogue with its supplement that its
    // sort and deletion replace, and the job file with the department assignments,
    // schedule lines and parts requests that a job number change replaces, each named
    // in their own list in the net data. A list left by a run killed between its
    // renames is finished before any of its files is opened: a write into the old file
    // would be lost to the rename still to come. While another station holds one of
    // the files the open waits as its retries do, and is then refused as busy
    // (FileError 70) rather than opening the old file.
    struct Set {
        const char* name;
        const QString* first;
    };
    std::vector<Set> sets;
    switch (rule.group) {
    case OpenGroup::PartsCatalog:
        sets = {{PartsCatalogSetName, &station.paths.PrtsRqstPath}, {JobNumberSetName, &station.paths.WipFilePath}};
        break;
    case OpenGroup::StockList:
        sets = {{StockListSetName, &station.paths.StckListPath}};
        break;
    case OpenGroup::JobsCurrent:
    case OpenGroup::Department:
    case OpenGroup::ScheduleList:
        sets = {{JobNumberSetName, &station.paths.WipFilePath}};
        break;
    default:
        break;
    }
    for (const Set& set : sets) {
        const QString folder = folderOfPath(*set.first);
        const QString name = QLatin1String(set.name);
        for (int attempt = 1;; ++attempt) {
            FinishInterruptedFileSet(station, folder, name);
            if (!QFile::exists(FileSetJournalPath(folder, name)))
                break;
            if (attempt >= rule.attempts)
                throw FileError(err::PermissionDenied, *set.first);
            station.wait.WaitTicksForFile(rule.ticksBetween);
        }
    }
    if (!sets.empty())
        return;
    if (rule.group != OpenGroup::CstmrDbase && rule.group != OpenGroup::StreetList)
        return;
    std::set<QString> folders;
    for (const int number : rule.numbers) {
        const QString path = station.paths.*(catalogueFile(number)->path);
        if (!path.isEmpty())
            folders.insert(folderOfPath(path));
    }
    for (const QString& folder : folders) {
        try {
            FinishInterruptedFileSet(station, folder);
            // A street sort-in stopped between putting its new list in place and
            // emptying its work file.
            if (rule.group == OpenGroup::StreetList)
                FinishInterruptedFileSet(station, folder, QLatin1String(StreetSortInSetName));
        } catch (const FileError&) {
            // The open that follows tells what is wrong with the files.
        }
    }
}

int Catalogue::openCatalogueNumber(int number, const OpenRule& rule, bool locked)
{
    const CatalogueFile* entry = catalogueFile(number);
    const Access access = entry->access == Access::TextRead ? rule.textAccess : entry->access;
    return openOne(number, station_.paths.*(entry->path), access, entry->recordLength, entry->lockable,
                   locked && entry->lockable);
}

void Catalogue::endWithMessage(const QString& text)
{
    station_.env.dialogs->tell(text);
    station_.env.ending->endProgram();
}

void Catalogue::OpenCallsheetFile(bool locked)
{
    openGroup(OpenGroup::Callsheet, locked);
}

void Catalogue::openGroup(OpenGroup group, bool locked)
{
    const OpenRule& rule = openRule(group);
    if (group == OpenGroup::Callsheet) {
        // The call sheet file is closed and opened again in the mode now asked for;
        // after its many attempts a lock is explained, anything else may be retried.
        for (;;) {
            int failures = 0;
            int error = 0;
            close(1);
            for (;;) {
                error = openCatalogueNumber(1, rule, locked);
                if (error == 0)
                    return;
                if (++failures > rule.attempts - 1)
                    break;
                station_.wait.WaitTicksForFile(rule.ticksBetween);
            }
            const QString start = failureText(error, QStringLiteral("Callsheet File.  "));
            const QString lockText = start +
                                     QStringLiteral(
                                         "This means another computer in the system must have stalled with that file "
                                         "open (thus preventing you from having access).  To resolve, terminate "
                                         "Wrenfield at any other computer that may be responsible.  If problem "
                                         "persists, try re-booting the server.  If the problem persists still, try "
                                         "re-booting your own machine.");
            if (mainWindowUp_) {
                askToTryAgainOrFail(error, station_.paths.CllShtFlPath,
                                    error == err::PermissionDenied ? lockText + QStringLiteral("  ") : start);
                continue;
            }
            if (error == err::PermissionDenied)
                endWithMessage(lockText);
            const Answer answer = station_.env.dialogs->message(start + QStringLiteral("Do you wish to try again?"),
                                                                Buttons::YesNoCancel);
            if (answer != Answer::Yes)
                station_.env.ending->endProgram();
        }
    }

    finishInterruptedSets(station_, rule);
    int failures = 0;
    std::size_t next = 0;
    std::vector<int> opened;
    while (next < rule.numbers.size()) {
        const int number = rule.numbers[next];
        const int error = openCatalogueNumber(number, rule, locked);
        if (error == 0) {
            opened.push_back(number);
            ++next;
            continue;
        }
        if (error == err::FileAlreadyOpen) {
            if (rule.reopenWhenOpen) {
                close(number);
                continue;
            }
            // Already open counts as open; the rest of the group is still opened.
            ++next;
            continue;
        }
        if (++failures > rule.attempts - 1) {
            const QString text = failureText(error, QLatin1String(rule.failureEnding));
            if (!mainWindowUp_)
                endWithMessage(text);
            try {
                askToTryAgainOrFail(error, station_.paths.*(catalogueFile(number)->path), text + QStringLiteral("  "));
            } catch (const OpenFailure&) {
                // The operation fails whole: what this call opened of the group is closed again.
                for (const int n : opened) {
                    try {
                        close(n);
                    } catch (const FileError&) {
                        // The number is free all the same.
                    }
                }
                throw;
            }
            failures = 0;
            continue;
        }
        station_.wait.WaitTicksForFile(rule.ticksBetween);
    }
}

bool Catalogue::lookForFile(const QString& path, const QString& what)
{
    constexpr int Looks = 11;
    constexpr int TicksBetween = 3;
    for (;;) {
        FileLook look;
        for (int attempt = 1;; ++attempt) {
            look = lookAtFile(path);
            if (look.presence != Presence::OutOfReach)
                return look.presence == Presence::There;
            if (attempt >= Looks)
                break;
            station_.wait.WaitTicksForFile(TicksBetween);
        }
        const QString text = failureText(look.error, what);
        if (!mainWindowUp_)
            endWithMessage(text);
        askToTryAgainOrFail(look.error, path, text + QStringLiteral("  "));
    }
}

bool Catalogue::lookForFile(const QString& path)
{
    return lookForFile(path, nameOfPath(withForwardSlashes(path)) + QStringLiteral(" file."));
}

QByteArray Catalogue::readWholeFileIfThere(const QString& path)
{
    return lookForFile(path) ? readWholeFile(path) : QByteArray();
}

void Catalogue::askToTryAgainOrFail(int error, const QString& path, const QString& message)
{
    if (unattended_ == 0
        && station_.env.dialogs->message(message + QStringLiteral("Do you wish to try again?"), Buttons::YesNoCancel)
               == Answer::Yes)
        return;
    throw OpenFailure(error, path, message.trimmed());
}

void Catalogue::FinishInterruptedSets(OpenGroup group)
{
    finishInterruptedSets(station_, openRule(group));
}

int Catalogue::tryOpenGroup(OpenGroup group, bool locked)
{
    const OpenRule& rule = openRule(group);
    finishInterruptedSets(station_, rule);
    std::vector<int> opened;
    for (const int number : rule.numbers) {
        int error = openCatalogueNumber(number, rule, locked);
        if (error == err::FileAlreadyOpen && (rule.reopenWhenOpen || group == OpenGroup::Callsheet)) {
            close(number);
            error = openCatalogueNumber(number, rule, locked);
        }
        if (error == err::FileAlreadyOpen)
            continue;
        if (error) {
            for (const int n : opened)
                close(n);
            return error;
        }
        opened.push_back(number);
    }
    return 0;
}

void Catalogue::openInPlace(int number, const QString& path, Access access, int recordLength)
{
    if ((access == Access::Records) != (recordLength > 0))
        throw FileError(err::BadRecordLength, path);
    const int error = openOne(number, path, access, recordLength, false, false);
    if (error)
        throw FileError(error, path);
}

int Catalogue::FreeFile() const
{
    int number = 1;
    while (open_.count(number))
        ++number;
    return number;
}

void Catalogue::close(int number)
{
    const auto it = open_.find(number);
    if (it == open_.end())
        return;
    OpenFile file = std::move(it->second);
    open_.erase(it);
    const int result = ::close(file.fd);
    int error = result != 0 && errno != EINTR ? errorNumberFromErrno(errno) : 0;
    if (!error && closeFault)
        error = closeFault(number);
    if (file.lockHeld)
        station_.locks.release(file.path, file.lockMode);
    if (error)
        throw FileError(error, file.path);
}

void Catalogue::closeAll()
{
    while (!open_.empty()) {
        try {
            close(open_.begin()->first);
        } catch (const FileError&) {
            // Ending or tearing down: the number is free whatever the system said.
        }
    }
}

void Catalogue::closeNumbers(const std::vector<int>& numbers)
{
    for (const int n : numbers)
        close(n);
}

void Catalogue::closeHandled(const std::vector<int>& numbers)
{
    try {
        closeNumbers(numbers);
    } catch (const FileError& e) {
        if (e.number() == err::BadFileNameOrNumber)
            return;
        const QString text =
            QStringLiteral("Unexpected error # %1 occurred: %2").arg(QString::number(e.number()), e.description());
        if (!mainWindowUp_)
            endWithMessage(text);
        // Once the main window is up a lost server ends nothing: the failure is told
        // with its file, and the number is free all the same.
        station_.env.dialogs->tell(text + QStringLiteral("  (File: '") + QDir::toNativeSeparators(e.fileName())
                                   + QStringLiteral("')"));
    }
}

bool Catalogue::isOpen(int number) const
{
    return open_.count(number) > 0;
}

QString Catalogue::pathOf(int number) const
{
    const auto it = open_.find(number);
    return it == open_.end() ? QString() : it->second.path;
}

bool Catalogue::isLocked(int number) const
{
    const auto it = open_.find(number);
    return it != open_.end() && it->second.lockHeld && it->second.lockMode == LockMode::Exclusive;
}

const Catalogue::OpenFile& Catalogue::bound(int number, Access a, Access b) const
{
    const auto it = open_.find(number);
    if (it == open_.end())
        throw FileError(err::BadFileNameOrNumber, QString::number(number));
    if (it->second.access != a && it->second.access != b)
        throw FileError(err::BadFileMode, it->second.path);
    return it->second;
}

Catalogue::OpenFile& Catalogue::bound(int number, Access a, Access b)
{
    return const_cast<OpenFile&>(std::as_const(*this).bound(number, a, b));
}

QByteArray Catalogue::getRecord(int number, qint64 recordNumber) const
{
    const OpenFile& file = bound(number, Access::Records, Access::Records);
    if (recordNumber < 1)
        throw FileError(err::BadRecordNumber, file.path);
    // Only the part past the end of the file is zeroed: a whole record is not written twice.
    QByteArray record(file.recordLength, Qt::Uninitialized);
    const qint64 got = readAllAt(file.fd, record.data(), file.recordLength, (recordNumber - 1) * file.recordLength, file.path);
    std::memset(record.data() + got, 0, size_t(file.recordLength - got));
    return record;
}

QByteArray Catalogue::getRecordHead(int number, qint64 recordNumber, int count) const
{
    const OpenFile& file = bound(number, Access::Records, Access::Records);
    if (recordNumber < 1 || count < 0)
        throw FileError(err::BadRecordNumber, file.path);
    const int length = std::min(count, file.recordLength);
    QByteArray head(length, Qt::Uninitialized);
    const qint64 got = readAllAt(file.fd, head.data(), length, (recordNumber - 1) * file.recordLength, file.path);
    std::memset(head.data() + got, 0, size_t(length - got));
    return head;
}

void Catalogue::putRecord(int number, qint64 recordNumber, const QByteArray& record)
{
    const OpenFile& file = bound(number, Access::Records, Access::Records);
    if (recordNumber < 1)
        throw FileError(err::BadRecordNumber, file.path);
    if (record.size() > file.recordLength)
        throw FileError(err::BadRecordLength, file.path);
    QByteArray whole = record;
    whole.append(QByteArray(file.recordLength - record.size(), '\0'));
    writeRecordBytes(file, (recordNumber - 1) * file.recordLength, whole);
}

void Catalogue::putRecords(int number, qint64 recordNumber, const QByteArray& records)
{
    const OpenFile& file = bound(number, Access::Records, Access::Records);
    if (recordNumber < 1)
        throw FileError(err::BadRecordNumber, file.path);
    if (records.isEmpty() || records.size() % file.recordLength != 0)
        throw FileError(err::BadRecordLength, file.path);
    writeRecordBytes(file, (recordNumber - 1) * file.recordLength, records);
}

QByteArray Catalogue::getBytes(int number, qint64 position, int count) const
{
    const OpenFile& file = bound(number, Access::Bytes, Access::Bytes);
    if (position < 1 || count < 0)
        throw FileError(err::BadRecordNumber, file.path);
    const qint64 available = std::max<qint64>(0, lengthOf(number) - (position - 1));
    QByteArray bytes(int(std::min<qint64>(count, available)), '\0');
    const qint64 got = readAllAt(file.fd, bytes.data(), bytes.size(), position - 1, file.path);
    bytes.truncate(int(got));
    return bytes;
}

void Catalogue::putBytes(int number, qint64 position, const QByteArray& bytes)
{
    const OpenFile& file = bound(number, Access::Bytes, Access::Bytes);
    if (position < 1)
        throw FileError(err::BadRecordNumber, file.path);
    writeRecordBytes(file, position - 1, bytes);
}

void Catalogue::writeRecordBytes(const OpenFile& file, qint64 offset, const QByteArray& bytes)
{
    // Backup view shows a backup's shared files for reading only: a save that came
    // past its own refusal still changes nothing in them.
    if (station_.BackupViewMode && file.shared)
        throw FileError(err::PermissionDenied, file.path, BackupViewSaveRefusal());
    // A file written through an intent anywhere (another record length, a byte view)
    // has an intent file, and then every write of it goes through the intent: a plain
    // write beside an intent whose done mark is not yet on the disk could be undone
    // by that intent after a power cut.
    const bool plain = !file.shared || unguardedRecordWrites() || (!file.guarded && !writeIntentFileExists(file.path));
    if (plain) {
        writeAllAt(file.fd, bytes.constData(), bytes.size(), offset, file.path);
        return;
    }
    // The intent is written, applied and marked done under the file's exclusive lock,
    // so no two stations' intents meet; a write not made under it takes it here.
    const ExclusiveHoldForWrite hold(station_.locks, file.path, &file.lockKey);
    if (hold.refused())
        throw FileError(hold.refused(), file.path);
    writeThroughIntent(file.intent, file.fd, file.path, offset, bytes);
}

void Catalogue::setLength(int number, qint64 length)
{
    const OpenFile& file = bound(number, Access::Records, Access::Bytes);
    if (length < 0)
        throw FileError(err::BadRecordNumber, file.path);
    // An intent waiting for the file is finished and its done mark put on the disk
    // first: taken up after the cut, it would write the cut bytes back.
    if (file.shared && writeIntentFileExists(file.path)) {
        const ExclusiveHoldForWrite hold(station_.locks, file.path);
        if (hold.refused())
            throw FileError(hold.refused(), file.path);
        settleWriteIntent(file.path, file.fd);
    }
    if (const int fault = fileFault(FileCall::Write, file.path))
        throw FileError(errorNumberFromErrno(fault), file.path);
    if (::ftruncate(file.fd, off_t(length)) != 0)
        throw FileError(errorNumberFromErrno(errno), file.path);
}

qint64 Catalogue::lengthOf(int number) const
{
    const auto it = open_.find(number);
    if (it == open_.end())
        throw FileError(err::BadFileNameOrNumber, QString::number(number));
    if (it->second.access == Access::TextRead)
        return it->second.text.size();
    if (const int fault = fileFault(FileCall::Size, it->second.path))
        throw FileError(errorNumberFromErrno(fault), it->second.path);
    struct stat st;
    if (::fstat(it->second.fd, &st) != 0)
        throw FileError(errorNumberFromErrno(errno), it->second.path);
    return st.st_size;
}

qint64 Catalogue::recordCount(int number) const
{
    const OpenFile& file = bound(number, Access::Records, Access::Records);
    return lengthOf(number) / file.recordLength;
}

QString Catalogue::lineInput(int number)
{
    OpenFile& file = bound(number, Access::TextRead, Access::TextRead);
    if (file.textPos >= file.text.size())
        throw FileError(err::InputPastEndOfFile, file.path);
    qint64 end = file.text.indexOf('\n', file.textPos);
    const qint64 next = end < 0 ? file.text.size() : end + 1;
    if (end < 0)
        end = file.text.size();
    if (end > file.textPos && file.text.at(end - 1) == '\r')
        --end;
    const QByteArray line = file.text.mid(file.textPos, end - file.textPos);
    file.textPos = next;
    return fromCp1252(line);
}

bool Catalogue::atEnd(int number) const
{
    const OpenFile& file = bound(number, Access::TextRead, Access::TextRead);
    return file.textPos >= file.text.size();
}

void Catalogue::printLine(int number, const QString& line)
{
    OpenFile& file = bound(number, Access::TextWrite, Access::TextAppend);
    const QByteArray bytes = toCp1252(line) + "\r\n";
    writeAllAt(file.fd, bytes.constData(), bytes.size(), file.textPos, file.path);
    file.textPos += bytes.size();
}

} // namespace wf
