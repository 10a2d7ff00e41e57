#pragma once

#include "core/errors.h"
#include "core/filelock.h"
#include "core/folders.h"
#include "core/readview.h"
#include "core/writeintent.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace wf {

class Station;

// How an open file is read and written.
enum class Access {
    Records,    // fixed-length records from 1; record n at byte (n - 1) x length + 1
    Bytes,      // a byte stream from position 1
    TextRead,   // lines read from the start; a missing file is error 53
    TextWrite,  // created or emptied, written from the start
    TextAppend, // created when missing, written after what it holds
};

// One data file of the catalogue.
struct CatalogueFile {
    int number;
    const char* name;
    QString DataFilePaths::*path;
    Access access;
    int recordLength;  // 0 for byte and text files
    bool lockable;
};

// Every file of the catalogue, by file number.
const std::vector<CatalogueFile>& catalogueFiles();
// The catalogue's file of that number, or nullptr.
const CatalogueFile* catalogueFile(int number);

// The open procedures; each opens its group of files in order.
enum class OpenGroup {
    Callsheet, QuickEntries, InvoiceLog, CallsheetArchive, CallsheetTemp, SalesJournal, ARFiles,
    QuickEntriesTemp, ApplicationsJournal, JobsCurrent, JobsCurrentAuxiliary, PartsAuxiliary, StockList,
    StreetList, ScheduleList, ScheduleListAuxiliary, FundsJournal, PartsCatalog, JbsCrtdQtyInput,
    JbsCrtdQtyOutput, CstmrDbase, CstmrDbaseSorting, SupplierList, Inventory, Department, BlackList,
};

// The rule of one open procedure.
struct OpenRule {
    OpenGroup group;
    const char* procedure;
    std::vector<int> numbers;   // in opening order
    int attempts;               // opens tried before the failure message
    int ticksBetween;           // ticks waited between two attempts
    bool reopenWhenOpen;        // error 55: close the file and open it again
    Access textAccess;          // the jobs-created counts: read or write
    const char* failureEnding;  // "- error while attempting to open your ..."
};
const OpenRule& openRule(OpenGroup group);

// An open procedure whose retries are spent once the main window is up: the one
// operation that asked fails, the program goes on. Its file name is the path of the
// file that would not open, its detail the failure message the procedure shows.
class OpenFailure : public FileError {
public:
    using FileError::FileError;
};

// The station's open-file table and the open and close procedures of its data
// files. A file number is free or bound to one open file; opening a bound number
// is error 55 and leaves the open file alone; closing a free number does nothing.
// An open procedure retries as its rule says and, when the retries are spent,
// shows the failure message and, during start-up, ends the program, so its caller
// never sees a failure. Once the main window is up (`setMainWindowUp`), a file
// server that is away for a while ends nothing: the message asks whether to try
// again, and No throws OpenFailure to the caller, whose operation fails with its
// edits kept. Ending the program closes every open file.
class Catalogue {
public:
    explicit Catalogue(Station& station);
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;
    ~Catalogue();

    // The open procedures.
    void OpenCallsheetFile(bool locked);
    void OpenQuickEntriesFile() { openGroup(OpenGroup::QuickEntries); }
    void OpenInvoiceLogFile() { openGroup(OpenGroup::InvoiceLog); }
    void OpenCallsheetArchiveFiles() { openGroup(OpenGroup::CallsheetArchive); }
    void OpenCallsheetTempFiles() { openGroup(OpenGroup::CallsheetTemp); }
    void OpenSalesJournalFile() { openGroup(OpenGroup::SalesJournal); }
    void OpenARFiles() { openGroup(OpenGroup::ARFiles); }
    void OpenQuickEntriesTempFile() { openGroup(OpenGroup::QuickEntriesTemp); }
    void OpenApplicationsJournal() { openGroup(OpenGroup::ApplicationsJournal); }
    void OpenJobsCurrentFile(bool locked) { openGroup(OpenGroup::JobsCurrent, locked); }
    void OpenJobsCurrentAuxiliaryFiles() { openGroup(OpenGroup::JobsCurrentAuxiliary); }
    void OpenPartsAuxiliaryFiles() { openGroup(OpenGroup::PartsAuxiliary); }
    void OpenStockListFiles() { openGroup(OpenGroup::StockList); }
    void OpenStreetListFiles() { openGroup(OpenGroup::StreetList); }
    void OpenScheduleListFile(bool locked) { openGroup(OpenGroup::ScheduleList, locked); }
    void OpenScheduleListAuxiliaryFiles() { openGroup(OpenGroup::ScheduleListAuxiliary); }
    void OpenFundsJournalFiles(bool locked) { openGroup(OpenGroup::FundsJournal, locked); }
    void OpenPartsCatalogFiles() { openGroup(OpenGroup::PartsCatalog); }
    void OpenJbsCrtdQtyForInput() { openGroup(OpenGroup::JbsCrtdQtyInput); }
    void OpenJbsCrtdQtyForOutput() { openGroup(OpenGroup::JbsCrtdQtyOutput); }
    void OpenCstmrDbaseFiles() { openGroup(OpenGroup::CstmrDbase); }
    void OpenCstmrDbaseSortingFiles() { openGroup(OpenGroup::CstmrDbaseSorting); }
    void OpenSupplierListFiles() { openGroup(OpenGroup::SupplierList); }
    void OpenInventoryFiles() { openGroup(OpenGroup::Inventory); }
    void OpenDepartmentFiles() { openGroup(OpenGroup::Department); }
    void OpenBlackListFile() { openGroup(OpenGroup::BlackList); }

    // The close procedures. Three leave errors to their callers (they throw
    // FileError); the others ignore error 52 and end the program on any other.
    void CloseCallsheetFile() { closeHandled({1}); }
    void CloseQuickEntriesFile() { closeHandled({3}); }
    void CloseInvoiceLogFile() { closeHandled({4}); }
    void CloseCallsheetArchiveFiles() { closeHandled({5, 6}); }
    void CloseCallsheetTempFiles() { closeHandled({7}); }
    void CloseSalesJournalFile() { closeHandled({10}); }
    void CloseARFiles() { closeHandled({12, 14}); }
    void CloseQuickEntriesTempFile() { closeHandled({16}); }
    void CloseApplicationsJournal() { closeNumbers({17}); }
    void CloseJobsCurrentFile() { closeHandled({19}); }
    void CloseJobsCurrentAuxiliaryFiles() { closeHandled({20, 21, 22}); }
    void ClosePartsAuxiliaryFiles() { closeHandled({23, 24, 25, 26, 27, 28}); }
    void CloseStockListFiles() { closeHandled({29, 69, 54, 31}); }
    void CloseStreetListFiles() { closeHandled({30}); }
    void CloseScheduleListFile() { closeHandled({32}); }
    void CloseScheduleListAuxiliaryFiles() { closeHandled({33, 34}); }
    void CloseFundsJournalFiles() { closeHandled({36}); }
    void ClosePartsCatalogFiles() { closeHandled({37, 38}); }
    void CloseJbsCrtdQtyFile() { closeHandled({41}); }
    void CloseCstmrDbaseFiles() { closeHandled({42, 43, 44, 45, 78}); }
    void CloseCstmrDbaseSortingFiles() { closeHandled({46, 47, 48, 79}); }
    void CloseSupplierListFiles() { closeNumbers({55}); }
    void CloseInventoryFiles() { closeNumbers({56, 57}); }
    void CloseDepartmentFiles() { closeHandled({65, 66}); }
    // The black list has no close procedure: its users close file 84.

    // Opens a group as its procedure does, with its retries and failure message.
    void openGroup(OpenGroup group, bool locked = false);
    // From now on a spent open fails its operation (OpenFailure), not the program.
    void setMainWindowUp() { mainWindowUp_ = true; }
    bool mainWindowUp() const { return mainWindowUp_; }
    // Whether unattended work runs (UnattendedOpens): a failure then asks nobody.
    bool unattended() const { return unattended_ > 0; }
    // One attempt at a group, no waiting and no message: 0 when every file is open,
    // else the error number (the files this call opened are closed again). What a
    // timer handler uses, so it can skip its tick while a file is busy.
    int tryOpenGroup(OpenGroup group, bool locked = false);
    // Finishes what a station stopped between the renames of a set left for the
    // group's files, as opening the group does first; for a writer that replaces one
    // of them whole without opening it. Throws FileError 70 while another station
    // holds a file of the set.
    void FinishInterruptedSets(OpenGroup group);

    // Whether a shared file is there, asked as an open procedure opens a file: while the
    // file is out of reach it is looked at again (11 looks, 3 ticks apart); then, as a
    // spent open, the failure message ("Wrenfield generated a -...- error while
    // attempting to open your " + `what`) asks once the main window is up whether to try
    // again, and No (or unattended work) throws OpenFailure; during start-up it ends the
    // program. True when the file is there; false only when its folder answered and holds
    // no such file. A file that cannot be reached is never taken for one that is not there.
    bool lookForFile(const QString& path, const QString& what);
    // The same, the message naming the file ("<name> file.").
    bool lookForFile(const QString& path);
    // The whole file when it is there (looked for as above), empty when the server says it is not.
    QByteArray readWholeFileIfThere(const QString& path);

    // Opens a file of a procedure's own under a number outside the catalogue (or a
    // catalogue number that is free). Throws FileError: 55 when the number is bound.
    void openInPlace(int number, const QString& path, Access access, int recordLength = 0);
    // The lowest free file number.
    int FreeFile() const;
    // Unbinds the number (nothing when it is free). Throws FileError when the
    // system cannot close the file; the number is free afterwards all the same.
    void close(int number);
    void closeAll();
    bool isOpen(int number) const;
    QString pathOf(int number) const;
    // Whether this station holds the number's file locked (exclusively).
    bool isLocked(int number) const;

    // Reads and writes; each throws FileError (52 for a free number, 54 for the
    // wrong access mode, 63 for a record number below 1, 59 for a record longer
    // than the file's length, the system's error otherwise).
    // A record: always the record length in bytes; what lies past the end of the
    // file reads as zero bytes.
    QByteArray getRecord(int number, qint64 recordNumber) const;
    // The first `count` bytes of a record (at most its length): searches that halve a
    // file look only at each probed record's key.
    QByteArray getRecordHead(int number, qint64 recordNumber, int count) const;
    // Writes a record whole; a shorter one is padded with zero bytes.
    void putRecord(int number, qint64 recordNumber, const QByteArray& record);
    // Writes whole records from `recordNumber` on in one write: entries that belong
    // together land together or not at all. The bytes are a multiple of the length.
    void putRecords(int number, qint64 recordNumber, const QByteArray& records);
    // Up to count bytes from a 1-based position (fewer at the end of the file).
    QByteArray getBytes(int number, qint64 position, int count) const;
    void putBytes(int number, qint64 position, const QByteArray& bytes);
    // Cuts (or extends with zero bytes) an open record or byte file to `length` bytes:
    // what a failed append takes back. A waiting write intent is settled first.
    void setLength(int number, qint64 length);
    // The length of the file in bytes, and in whole records.
    qint64 lengthOf(int number) const;
    qint64 recordCount(int number) const;
    // Text files: the next line (CP1252, without its line end); throws 62 at the end.
    QString lineInput(int number);
    bool atEnd(int number) const;
    // Writes a line and "\r\n".
    void printLine(int number, const QString& line);

    // The bytes of an open record file that is replaced whole and otherwise only
    // read (the customer-database files), as the file at the number's path stood at
    // most one tick ago (ReadViews::recentView): kept in memory while the file's stamp
    // is unchanged, read anew after a replacement or a change. Throws FileError as the
    // reads do (52 for a free number, 54 for a file not opened for records).
    std::shared_ptr<const ReadView> readView(int number) const;
    // The version (identity and stamp) of the open file itself (one call to the system).
    FileVersion versionOf(int number) const;
    // The views of this station's files, also for files read without a number.
    ReadViews& readViews() const { return views_; }

    // For tests: asked at every close with the file number; a result other than 0 is
    // the error number the close then reports, as if the system had refused it.
    std::function<int(int number)> closeFault;

private:
    friend class BlockScan;
    friend class NewestFirstScan;

    struct OpenFile {
        int fd = -1;
        QString path;
        Access access = Access::Records;
        int recordLength = 0;
        bool lockHeld = false;
        LockMode lockMode = LockMode::Shared;
        QByteArray text;
        qint64 textPos = 0;
        bool shared = false;   // another station may read or write it (net data or lockable)
        bool guarded = false;  // shared, and its writes may cross a page: written through an intent
        // The intent file, kept open from the first write through it until the file is closed.
        mutable HeldWriteIntent intent;
        // The key of the file's locks, resolved at its first write through the intent.
        mutable QString lockKey;
    };
    // Opens one number; returns 0 or the error number.
    int openOne(int number, const QString& path, Access access, int recordLength, bool lockable, bool locked);
    int openCatalogueNumber(int number, const OpenRule& rule, bool locked);
    // Finishes a write intent a killed station left beside a shared file; 0 or the error number.
    int recoverAtOpen(const OpenFile& file, bool lockable);
    // Writes a record's bytes at a 0-based offset, all or nothing when the file is guarded.
    void writeRecordBytes(const OpenFile& file, qint64 offset, const QByteArray& bytes);
    void closeNumbers(const std::vector<int>& numbers);
    void closeHandled(const std::vector<int>& numbers);
    [[noreturn]] void endWithMessage(const QString& text);
    // The retries of an open are spent once the main window is up: returns when the
    // user asks to try again, else throws OpenFailure (at once, without asking, while
    // unattended work runs, see UnattendedOpens).
    void askToTryAgainOrFail(int error, const QString& path, const QString& message);
    const OpenFile& bound(int number, Access a, Access b) const;
    OpenFile& bound(int number, Access a, Access b);

    friend class UnattendedOpens;

    Station& station_;
    bool mainWindowUp_ = false;
    int unattended_ = 0;
    std::map<int, OpenFile> open_;
    int closerHandle_ = 0;
    mutable ReadViews views_;
};

// While it stands (the timers' work), an open whose retries are spent asks nothing
// and throws OpenFailure at once: the tick's work is skipped and the next tick tries
// again. Before the main window is up the failure still ends the program.
class UnattendedOpens {
public:
    explicit UnattendedOpens(Catalogue& catalogue)
        : catalogue_(catalogue)
    {
        ++catalogue_.unattended_;
    }
    ~UnattendedOpens() { --catalogue_.unattended_; }
    UnattendedOpens(const UnattendedOpens&) = delete;
    UnattendedOpens& operator=(const UnattendedOpens&) = delete;

private:
    Catalogue& catalogue_;
};

} // namespace wf
