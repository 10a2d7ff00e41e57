#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/fileset.h"
#include "core/station.h"
#include "core/text.h"
#include "customers/cstmrdbsbuild.h"
#include "files/departments.h"
#include "files/jobrecord.h"
#include "jobs/jobarchiverun.h"
#include "jobs/wipmarking.h"
#include "schedule/schedulesort.h"
#include "files/partsrequest.h"
#include "files/schdlist.h"
#include "support/outage_at_look.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

using namespace wf;
using wf::test::OutageAtTheLook;
using wf::test::TestStation;

namespace {

JobRecord markingJob(qint32 invoice)
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = CurrentlyScheduled;
    job.OriginDate = 45658.375;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = QStringLiteral("Customer %1").arg(invoice);
    job.History = QStringLiteral("1/2/25 9:05 OF: Created");
    return job;
}

// Two stations over one WipFile holding jobs 10000, 10010 and 10020.
class InvoiceNumberChange : public ::testing::Test {
protected:
    TestStation first;
    TestStation second{first};
    Station& here = first.station();
    Station& there = second.station();

    void SetUp() override
    {
        QFile out(here.paths.WipFilePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (qint32 invoice : {10000, 10010, 10020})
            out.write(markingJob(invoice).toRecord());
    }
    std::vector<qint32> numbers()
    {
        here.catalogue.OpenJobsCurrentFile(false);
        std::vector<qint32> stored;
        for (qint64 slot = 1; slot <= JobRecordCount(here.catalogue); ++slot)
            stored.push_back(ReadJobRecord(here.catalogue, slot).InvoiceNumber);
        here.catalogue.CloseJobsCurrentFile();
        return stored;
    }
    // Another station's change of a slot's number, written straight to the file.
    void renumberStraight(qint64 slot, qint32 number)
    {
        QFile file(here.paths.WipFilePath);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((slot - 1) * JobRecord::Length));
        JobRecord job = JobRecord::fromRecord(file.read(JobRecord::Length));
        job.InvoiceNumber = number;
        ASSERT_TRUE(file.seek((slot - 1) * JobRecord::Length));
        file.write(job.toRecord());
    }
};

// The other station has WipFile open while this one asks to renumber job 10000 to
// 10005, so this one reads the file and then waits for its write section; when the
// other lets go it first renumbers job 10010 so that 10005 no longer fits. The change
// must be judged on the file as it stands once this station holds it.
TEST_F(InvoiceNumberChange, IsJudgedOnTheFileAsItStandsUnderTheLock)
{
    struct Case {
        const char* what;
        qint32 neighbourBecomes;
    };
    for (const Case& c : {Case{"the job after moves below the wanted number", 10003},
                          Case{"the job after takes the wanted number", 10005}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        there.catalogue.OpenJobsCurrentFile(false);
        bool open = true;
        first.ticks.onTick = [&](qint64) {
            if (!open)
                return;
            there.catalogue.CloseJobsCurrentFile();
            open = false;
            ExclusiveWriteSection theirs(there, there.paths.WipFilePath);
            renumberStraight(2, c.neighbourBecomes);
        };
        const QString refusal = ChangeJobInvoiceNumber(here, 1, 10000, 10005);
        first.ticks.onTick = nullptr;
        EXPECT_FALSE(open) << "the change never waited for the other station";
        EXPECT_TRUE(refusal.contains(QLatin1String("not below the number of the job after"))) << qPrintable(refusal);
        EXPECT_EQ(numbers(), (std::vector<qint32>{10000, c.neighbourBecomes, 10020}));
    }
}

TEST_F(InvoiceNumberChange, WritesTheNumberAndTheHistoryLineAndRefusesAStaleOldNumber)
{
    EXPECT_TRUE(ChangeJobInvoiceNumber(here, 2, 10010, 10015).isEmpty());
    EXPECT_EQ(numbers(), (std::vector<qint32>{10000, 10015, 10020}));
    here.catalogue.OpenJobsCurrentFile(false);
    const JobRecord job = ReadJobRecord(here.catalogue, 2);
    here.catalogue.CloseJobsCurrentFile();
    EXPECT_EQ(TrimBlanks(job.CustomerName), QStringLiteral("Customer 10010"));
    EXPECT_TRUE(TrimBlanks(job.History).endsWith(NumberChangeHistoryText(10010, 10015)))
        << qPrintable(job.History);

    EXPECT_FALSE(ChangeJobInvoiceNumber(here, 2, 10010, 10012).isEmpty());
    EXPECT_FALSE(ChangeJobInvoiceNumber(here, 2, 10015, 10020).isEmpty());
    EXPECT_FALSE(ChangeJobInvoiceNumber(here, 2, 10015, 10000).isEmpty());
    EXPECT_EQ(numbers(), (std::vector<qint32>{10000, 10015, 10020}));
}

} // namespace

namespace {

QByteArray assignmentRecord(qint32 invoice, const char* code)
{
    DepartmentAssignment a;
    a.InvoiceNumber = invoice;
    a.Code = QString::fromLatin1(code).leftJustified(8, QLatin1Char(' '));
    return a.toRecord();
}

QByteArray scheduleLine(qint32 invoice, const char* name)
{
    SchdListEntry line;
    line.InvoiceNumber = invoice;
    line.Name = QString::fromLatin1(name);
    return line.toRecord();
}

QByteArray partsRequest(qint32 invoice, const char* notes)
{
    PartsRequestRecord request;
    request.InvNmbr = invoice;
    request.RqstNmbr = 1;
    request.RqstQty = 1;
    request.Notes = QString::fromLatin1(notes);
    return request.toRecord();
}

void putFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

QByteArray fileBytes(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The records kept under a job's number follow it to its new number: its department
// (a leftover under the new number goes), its schedule lines and its parts requests,
// each where it stood; the old number is left holding none of them, so a job that
// takes it later inherits nothing.
TEST_F(InvoiceNumberChange, TheJobsDepartmentScheduleLinesAndPartsRequestsFollowIt)
{
    putFile(here.paths.DeptAsndPath, assignmentRecord(10000, "A") + assignmentRecord(10010, "B") +
                                         assignmentRecord(10012, "LEFTOVER") + assignmentRecord(10020, "C"));
    putFile(here.paths.SchdListPath, scheduleLine(10010, "FIRST") + scheduleLine(10000, "OTHER") +
                                         scheduleLine(0, "FREE") + scheduleLine(10010, "SECOND"));
    putFile(here.paths.PrtsRqstPath, partsRequest(10020, "other") + partsRequest(10010, "ours"));

    ASSERT_EQ(ChangeJobInvoiceNumber(here, 2, 10010, 10012), QString());
    EXPECT_EQ(numbers(), (std::vector<qint32>{10000, 10012, 10020}));
    EXPECT_EQ(fileBytes(here.paths.DeptAsndPath),
              assignmentRecord(10000, "A") + assignmentRecord(10012, "B") + assignmentRecord(10020, "C"));
    EXPECT_EQ(fileBytes(here.paths.SchdListPath), scheduleLine(10012, "FIRST") + scheduleLine(10000, "OTHER") +
                                                      scheduleLine(0, "FREE") + scheduleLine(10012, "SECOND"));
    EXPECT_EQ(fileBytes(here.paths.PrtsRqstPath), partsRequest(10020, "other") + partsRequest(10012, "ours"));
    there.catalogue.OpenDepartmentFiles();
    EXPECT_EQ(GetDepartmentForInvoice(there, 10012, false), QStringLiteral("B       "));
    EXPECT_EQ(GetDepartmentForInvoice(there, 10010, false), QString());
    there.catalogue.CloseDepartmentFiles();

    // A refused change moves nothing.
    EXPECT_FALSE(ChangeJobInvoiceNumber(here, 2, 10012, 10020).isEmpty());
    EXPECT_EQ(fileBytes(here.paths.SchdListPath).left(4), scheduleLine(10012, "FIRST").left(4));
}

// Each file that follows the job out of reach a moment as the change looks for it (the
// file alone, its folder answering): the change never leaves it out. After the clerk's
// No nothing is changed; after Yes, with the file back, the change is whole.
TEST_F(InvoiceNumberChange, AFileThatFollowsTheJobIsNeverLeftOutWhileOutOfReach)
{
    here.catalogue.setMainWindowUp();
    struct Case {
        const char* name;
        const QString& path;
        const char* asked;
    };
    const Case cases[] = {
        {"DeptAsnd", here.paths.DeptAsndPath, "Department files."},
        {"SchdList", here.paths.SchdListPath, "ScheduleList File."},
        {"PrtsRqst", here.paths.PrtsRqstPath, "PartsCatalog Files."},
    };
    qint32 number = 10010;
    for (const Case& c : cases) {
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(std::string(c.name) + (answer == Answer::No ? ", No" : ", Yes"));
            putFile(here.paths.DeptAsndPath, assignmentRecord(number, "B"));
            putFile(here.paths.SchdListPath, scheduleLine(number, "FIRST"));
            putFile(here.paths.PrtsRqstPath, partsRequest(number, "ours"));
            first.dialogs.answer(answer, QLatin1String(c.asked) + QStringLiteral("  Do you wish to try again?"));
            const qint32 next = number + 1;
            bool failed = false;
            {
                OutageAtTheLook outage(first.netDataFolder(), c.path, first.dialogs, OutageAtTheLook::FileAlone);
                try {
                    EXPECT_EQ(ChangeJobInvoiceNumber(here, 2, number, next), QString());
                } catch (const FileError&) {
                    failed = true;
                }
                EXPECT_TRUE(outage.wentDown());
            }
            EXPECT_EQ(first.dialogs.pending(), 0);
            EXPECT_EQ(failed, answer == Answer::No);
            const qint32 held = answer == Answer::No ? number : next;
            EXPECT_EQ(numbers(), (std::vector<qint32>{10000, held, 10020}));
            EXPECT_EQ(fileBytes(here.paths.DeptAsndPath), assignmentRecord(held, "B"));
            EXPECT_EQ(fileBytes(here.paths.SchdListPath), scheduleLine(held, "FIRST"));
            EXPECT_EQ(fileBytes(here.paths.PrtsRqstPath), partsRequest(held, "ours"));
            number = held;
        }
    }
}

// The job's own number typed as its new one is no change: its department, schedule
// lines and parts requests stay as they were, and WipFile gets no history line.
TEST_F(InvoiceNumberChange, TheJobsOwnNumberChangesNothing)
{
    putFile(here.paths.DeptAsndPath,
            assignmentRecord(10000, "A") + assignmentRecord(10010, "SERVICE") + assignmentRecord(10020, "C"));
    putFile(here.paths.SchdListPath, scheduleLine(10010, "FIRST") + scheduleLine(10000, "OTHER"));
    putFile(here.paths.PrtsRqstPath, partsRequest(10010, "ours"));
    const QList<QString> files = {here.paths.WipFilePath, here.paths.DeptAsndPath, here.paths.SchdListPath,
                                  here.paths.PrtsRqstPath};
    QList<QByteArray> before;
    for (const QString& path : files)
        before << fileBytes(path);
    for (const qint64 slot : {1, 2, 3}) {
        const qint32 own = numbers()[size_t(slot - 1)];
        SCOPED_TRACE(own);
        EXPECT_EQ(ChangeJobInvoiceNumber(here, slot, own, own), QString());
        for (qsizetype i = 0; i < files.size(); ++i)
            EXPECT_EQ(fileBytes(files[i]), before[i]) << files[i].toStdString();
    }
    there.catalogue.OpenDepartmentFiles();
    EXPECT_EQ(GetDepartmentForInvoice(there, 10010, false), QStringLiteral("SERVICE "));
    there.catalogue.CloseDepartmentFiles();
}

// A station stopped between two renames of the change (after the department, after
// the job, after the schedule lines): whichever file another station opens next, or
// its schedule sort, finds the change whole, every record under the number the job
// holds and none under a number no job holds.
TEST_F(InvoiceNumberChange, AStationStoppedBetweenTheFilesLeavesTheChangeWhole)
{
    struct Stopped {};
    enum class Next { Jobs, Departments, ScheduleList, PartsCatalog, ScheduleSort };
    const char* const stops[] = {"DeptAsnd", "WipFile", "SchdList"};
    for (const char* stop : stops) {
        for (const Next next : {Next::Jobs, Next::Departments, Next::ScheduleList, Next::PartsCatalog,
                                Next::ScheduleSort}) {
            SCOPED_TRACE(QStringLiteral("stopped after %1, then opening %2").arg(QLatin1String(stop)).arg(int(next)).toStdString());
            SetUp();
            putFile(here.paths.DeptAsndPath,
                    assignmentRecord(10000, "A") + assignmentRecord(10010, "SERVICE") + assignmentRecord(10020, "C"));
            putFile(here.paths.SchdListPath, scheduleLine(10010, "FIRST") + scheduleLine(10000, "OTHER"));
            putFile(here.paths.PrtsRqstPath, partsRequest(10020, "other") + partsRequest(10010, "ours"));
            bool stopped = false;
            fileSetRenamedHook = [&](const QString& replaced) {
                if (QFileInfo(replaced).fileName() == QLatin1String(stop)) {
                    stopped = true;
                    throw Stopped{};
                }
            };
            try {
                ChangeJobInvoiceNumber(here, 2, 10010, 10012);
            } catch (const Stopped&) {
            }
            fileSetRenamedHook = nullptr;
            ASSERT_TRUE(stopped) << "the change never reached the gap after " << stop;
            here.catalogue.closeAll();
            there.catalogue.closeAll();
            switch (next) {
            case Next::Jobs:
                there.catalogue.OpenJobsCurrentFile(false);
                EXPECT_EQ(ReadJobRecord(there.catalogue, 2).InvoiceNumber, 10012);
                there.catalogue.CloseJobsCurrentFile();
                break;
            case Next::Departments:
                there.catalogue.OpenDepartmentFiles();
                EXPECT_EQ(GetDepartmentForInvoice(there, 10012, false), QStringLiteral("SERVICE "));
                there.catalogue.CloseDepartmentFiles();
                break;
            case Next::ScheduleList:
                there.catalogue.OpenScheduleListFile(false);
                there.catalogue.CloseScheduleListFile();
                break;
            case Next::PartsCatalog:
                there.catalogue.OpenPartsCatalogFiles();
                there.catalogue.ClosePartsCatalogFiles();
                break;
            case Next::ScheduleSort:
                there.net.DisableAutoSort = false;
                SortScheduleList(there, TakeFileStamp(there.paths.SchdListPath));
                break;
            }
            EXPECT_EQ(numbers(), (std::vector<qint32>{10000, 10012, 10020}));
            EXPECT_EQ(fileBytes(here.paths.DeptAsndPath),
                      assignmentRecord(10000, "A") + assignmentRecord(10012, "SERVICE") + assignmentRecord(10020, "C"));
            // The sort may reorder the lines; the numbers they hold are what counts.
            const QByteArray lines = fileBytes(here.paths.SchdListPath);
            std::multiset<qint32> scheduled;
            for (qsizetype at = 0; at + SchdListEntry::Length <= lines.size(); at += SchdListEntry::Length)
                scheduled.insert(SchdListEntry::fromRecord(lines.mid(at, SchdListEntry::Length)).InvoiceNumber);
            EXPECT_EQ(scheduled, (std::multiset<qint32>{10000, 10012}));
            EXPECT_EQ(fileBytes(here.paths.PrtsRqstPath), partsRequest(10020, "other") + partsRequest(10012, "ours"));
        }
    }
}

// Job 10010 with its department, a schedule line and a parts request, as the change of
// its number to 10012 finds them; and whether another station then finds the four files
// whole under one of the two numbers.
class NumberChangeSet : public InvoiceNumberChange {
protected:
    QString netData() const { return here.folders.NetDataFolder; }
    void putSet()
    {
        SetUp();
        putFile(here.paths.DeptAsndPath,
                assignmentRecord(10000, "A") + assignmentRecord(10010, "SERVICE") + assignmentRecord(10020, "C"));
        putFile(here.paths.SchdListPath, scheduleLine(10010, "FIRST") + scheduleLine(10000, "OTHER"));
        putFile(here.paths.PrtsRqstPath, partsRequest(10020, "other") + partsRequest(10010, "ours"));
    }
    void expectWholeUnder(qint32 number)
    {
        here.catalogue.closeAll();
        there.catalogue.closeAll();
        there.catalogue.OpenJobsCurrentFile(false);
        there.catalogue.CloseJobsCurrentFile();
        EXPECT_EQ(numbers(), (std::vector<qint32>{10000, number, 10020}));
        EXPECT_EQ(fileBytes(here.paths.DeptAsndPath),
                  assignmentRecord(10000, "A") + assignmentRecord(number, "SERVICE") + assignmentRecord(10020, "C"));
        EXPECT_EQ(fileBytes(here.paths.SchdListPath), scheduleLine(number, "FIRST") + scheduleLine(10000, "OTHER"));
        EXPECT_EQ(fileBytes(here.paths.PrtsRqstPath), partsRequest(10020, "other") + partsRequest(number, "ours"));
        EXPECT_FALSE(QFileInfo::exists(FileSetJournalPath(netData(), QLatin1String(JobNumberSetName))));
    }
    void TearDown() override
    {
        fileSetRenamedHook = nullptr;
        fileSetPutBackHook = nullptr;
    }
};

// The job file's rename fails (its temporary out of reach a moment, as a server away):
// the department, renamed before it, is put back before the list of renames goes. A
// station stopped at any step of that leaves one whole list, and the next opening finds
// the change whole, made or not made: never the department renumbered and the job not.
TEST_F(NumberChangeSet, ARenameThatFailsIsPutBackBeforeItsListGoesWhereverTheStationStops)
{
    struct Stopped {};
    const struct {
        const char* stop;  // nullptr: not stopped
        qint32 standing;
    } cases[] = {{nullptr, 10010}, {"written", 10012}, {"listed", 10010}, {"DeptAsnd", 10010}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stop ? c.stop : "not stopped");
        putSet();
        const QString temporary = netData() + QStringLiteral(".WipFile.new");
        const auto stopsAt = [&](const char* step) { return c.stop && std::strcmp(c.stop, step) == 0; };
        int departmentRenames = 0;
        bool stopped = false;
        fileSetRenamedHook = [&](const QString& replaced) {
            if (QFileInfo(replaced).fileName() != QLatin1String("DeptAsnd"))
                return;
            if (++departmentRenames == 1) {
                ASSERT_TRUE(QFile::rename(temporary, temporary + QStringLiteral(".away")));
            } else if (stopsAt("DeptAsnd")) {
                stopped = true;
                throw Stopped{};
            }
        };
        fileSetPutBackHook = [&](const char* step) {
            if (stopsAt(step)) {
                stopped = true;
                throw Stopped{};
            }
        };
        bool told = false;
        try {
            ChangeJobInvoiceNumber(here, 2, 10010, 10012);
            ADD_FAILURE() << "the change went through";
        } catch (const Stopped&) {
        } catch (const FileSetLeftToFinish&) {
            ADD_FAILURE() << "the put-back could be written";
        } catch (const FileError&) {
            told = true;
        }
        TearDown();
        EXPECT_EQ(stopped, c.stop != nullptr);
        EXPECT_EQ(told, c.stop == nullptr);
        // The temporary within reach again, as the server back.
        QFile::rename(temporary + QStringLiteral(".away"), temporary);
        expectWholeUnder(c.standing);
    }
}

// A put-back that fails. Its old contents cannot be written (the server gone after the
// department's rename): the change's list stands and is finished forward, and the
// error says so (FileSetLeftToFinish), not that nothing was changed. Its rename fails
// (a write intent that cannot be read in the department file's way): the put-back's
// list stands and the next opening finishes it back, so nothing was changed.
TEST_F(NumberChangeSet, APutBackThatFailsIsFinishedByTheNextOpeningAsTheErrorSays)
{
    const struct {
        const char* fault;
        bool leftToFinish;
        qint32 standing;
    } cases[] = {{"server away", true, 10012}, {"intent in the way", false, 10010}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        putSet();
        const bool serverAway = std::strcmp(c.fault, "server away") == 0;
        const QString folder = QDir::cleanPath(netData());
        const QString temporary = netData() + QStringLiteral(".WipFile.new");
        const QString intent = here.paths.DeptAsndPath + QStringLiteral(".wal");
        bool faulted = false;
        fileSetRenamedHook = [&](const QString& replaced) {
            // Once: the put-back's own rename of the department is not faulted again.
            if (QFileInfo(replaced).fileName() != QLatin1String("DeptAsnd") || std::exchange(faulted, true))
                return;
            if (serverAway) {
                ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
            } else {
                ASSERT_TRUE(QFile::rename(temporary, temporary + QStringLiteral(".away")));
                ASSERT_TRUE(QDir().mkdir(intent));
            }
        };
        bool leftToFinish = false;
        bool told = false;
        try {
            ChangeJobInvoiceNumber(here, 2, 10010, 10012);
        } catch (const FileSetLeftToFinish&) {
            leftToFinish = true;
        } catch (const FileError&) {
            told = true;
        }
        TearDown();
        EXPECT_EQ(leftToFinish, c.leftToFinish);
        EXPECT_EQ(told, !c.leftToFinish);
        if (serverAway) {
            ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".away"), folder));
        } else {
            ASSERT_TRUE(QDir().rmdir(intent));
            QFile::rename(temporary + QStringLiteral(".away"), temporary);
        }
        expectWholeUnder(c.standing);
    }
}

// A number an archived job holds is in use, though no job in progress holds it.
TEST_F(InvoiceNumberChange, ANumberAnArchivedJobHoldsIsRefused)
{
    here.catalogue.OpenJobsCurrentAuxiliaryFiles();
    AppendToArchive(here.catalogue, markingJob(10013));
    here.catalogue.CloseJobsCurrentAuxiliaryFiles();
    UpdateInvNmbrIndex(here);
    EXPECT_EQ(ChangeJobInvoiceNumber(here, 2, 10010, 10013), QStringLiteral("Sorry, job number 10013 is already in use."));
    EXPECT_EQ(numbers(), (std::vector<qint32>{10000, 10010, 10020}));
    EXPECT_EQ(ChangeJobInvoiceNumber(here, 2, 10010, 10014), QString());
}

} // namespace
