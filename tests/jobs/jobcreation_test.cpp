#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "files/departments.h"
#include "customers/cstmrdbsbuild.h"
#include "jobs/jobarchiverun.h"
#include "jobs/jobcreation.h"
#include "files/jobrecord.h"
#include "files/pendingjobsteps.h"
#include "files/ponumber.h"
#include "jobs/unitdb.h"
#include "jobs/wipmarking.h"
#include "platform/cp1252.h"
#include "support/failing_server.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <optional>

using namespace wf;
using wf::test::TestStation;

namespace {

QByteArray int32Bytes(qint32 value)
{
    RecordWriter w;
    w.int32(value);
    return w.data();
}

QByteArray padded(const QByteArray& text, int width)
{
    return text.left(width) + QByteArray(std::max<qsizetype>(0, width - text.size()), ' ');
}

JobRecord storedJob(qint32 invoice)
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = WorkingToSchedule;
    job.CustomerName = QStringLiteral("Job %1").arg(invoice);
    return job;
}

// Units 1 to 12 on file, all of that make: the make boxes "[UIS # 12]" name the last.
void addTwelveUnits(Station& station, const QString& make)
{
    UnitInfoDatabase db(station);
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    const qint32 makeID = db.addListEntry(UnitList::Makes, make);
    for (int i = 1; i <= 12; ++i) {
        UnitRecord unit;
        unit.MakeID = makeID;
        unit.SerialNumber = QStringLiteral("S%1").arg(i);
        ASSERT_EQ(db.addUnit(unit), i);
    }
    db.CloseUnitInfoDatabase();
}

// Two stations on one server; the program clock stands at 3/14/02 14:05.
class JobCreation : public ::testing::Test {
protected:
    TestStation first;
    TestStation second{first};
    Station& here = first.station();
    Station& there = second.station();

    void SetUp() override
    {
        first.clock.setFixed(QDateTime(QDate(2002, 3, 14), QTime(14, 5)));
        second.clock.setFixed(QDateTime(QDate(2002, 3, 14), QTime(14, 6)));
        here.stations.StationInitials = QStringLiteral("AB");
        there.stations.StationInitials = QStringLiteral("CD");
    }
    void writeInvLog(qint32 next) { writeBytes(here.paths.InvLogPath, int32Bytes(next)); }
    // Jobs in the archive, with the station's invoice index made over it and WipFile.
    void archiveJobs(std::initializer_list<qint32> invoices)
    {
        here.catalogue.OpenJobsCurrentAuxiliaryFiles();
        for (qint32 invoice : invoices)
            AppendToArchive(here.catalogue, storedJob(invoice));
        here.catalogue.CloseJobsCurrentAuxiliaryFiles();
        UpdateInvNmbrIndex(here);
    }
    qint32 invLog() { return RecordReader(first.readFile(here.paths.InvLogPath)).int32(); }
    void writeJobs(std::initializer_list<qint32> invoices)
    {
        QByteArray bytes;
        for (qint32 invoice : invoices)
            bytes += storedJob(invoice).toRecord();
        writeBytes(here.paths.WipFilePath, bytes);
    }
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    std::vector<qint32> slotInvoices()
    {
        const QByteArray bytes = first.readFile(here.paths.WipFilePath);
        std::vector<qint32> invoices;
        for (qsizetype at = 0; at + JobRecord::Length <= bytes.size(); at += JobRecord::Length)
            invoices.push_back(RecordReader(bytes.mid(at, 4)).int32());
        return invoices;
    }
    qint32 foundAt(Station& station, qint32 invoice)
    {
        station.catalogue.OpenJobsCurrentFile(false);
        const qint32 pointer = FindJobRecord(station, invoice, JobRecordCount(station.catalogue)).Pointer;
        station.catalogue.CloseJobsCurrentFile();
        return pointer;
    }
    static NewJob sheetJob(const QString& name)
    {
        NewJob job;
        job.Boxes[0] = name;
        job.Boxes[1] = QStringLiteral("12 Elm St");
        job.Boxes[10] = QStringLiteral("WASHER");
        job.Boxes[11] = QStringLiteral("MAYTAG");
        job.Boxes[12] = QStringLiteral("15 FRI 8-12");
        job.Boxes[13] = QStringLiteral("Leaks");
        job.Desk = QStringLiteral("OF");
        job.OriginTime = 37329.4375;  // 3/14/02 10:30
        return job;
    }
};

TEST_F(JobCreation, PullHandsOutRecordOneAndAdvancesIt)
{
    EXPECT_EQ(PullInvoiceNumber(here), 1);
    EXPECT_EQ(first.readFile(here.paths.InvLogPath), int32Bytes(2));

    writeInvLog(1234);
    EXPECT_EQ(PullInvoiceNumber(here), 1234);
    EXPECT_EQ(first.readFile(here.paths.InvLogPath), int32Bytes(1235));
    EXPECT_FALSE(QFileInfo::exists(here.paths.WipFilePath));
}

TEST_F(JobCreation, PullPassesOverNumbersJobsAlreadyHold)
{
    writeJobs({1230, 1234, 1235});
    writeInvLog(1234);
    EXPECT_EQ(PullInvoiceNumber(here), 1236);
    EXPECT_EQ(invLog(), 1237);
}

// InvLog out of reach at the first try (the server away a moment: here a folder stands
// in its place) and back by the open's next: the number comes from the file, never
// from a fresh start at 1.
TEST_F(JobCreation, APullWhileInvLogIsAMomentOutOfReachTakesTheFilesNumber)
{
    writeJobs({1230});
    const QString invLog = here.paths.InvLogPath;
    ASSERT_TRUE(QDir().mkpath(invLog));
    first.ticks.onTick = [&](qint64) {
        if (QFileInfo(invLog).isDir() && QDir(invLog).removeRecursively())
            writeBytes(invLog, int32Bytes(1234));
    };
    EXPECT_EQ(PullInvoiceNumber(here), 1234);
    first.ticks.onTick = {};
    EXPECT_EQ(this->invLog(), 1235);
}

// A number above the last job in progress may still be an archived job's: the pull
// and a typed number both look in the archive through the invoice index.
TEST_F(JobCreation, NumbersArchivedJobsHoldAreNeitherHandedOutNorTaken)
{
    writeJobs({1230});
    archiveJobs({1234, 1235, 1240});
    writeInvLog(1234);
    EXPECT_EQ(PullInvoiceNumber(here), 1236);
    EXPECT_EQ(invLog(), 1237);

    const QByteArray before = first.readFile(here.paths.WipFilePath);
    for (const char* typed : {"1235", "1240"}) {
        NewJob job = sheetJob(QStringLiteral("Archived"));
        job.InvNmbr = QString::fromLatin1(typed);
        first.dialogs.answer(Answer::Ok, QStringLiteral("Invoice # 0%1 already belongs to another job").arg(typed));
        EXPECT_EQ(CreateJobRecord(here, job), JobRecordResult::NumberInUse) << typed;
        EXPECT_EQ(first.readFile(here.paths.WipFilePath), before);
    }
    NewJob free = sheetJob(QStringLiteral("Free"));
    free.InvNmbr = QStringLiteral("1241");
    EXPECT_EQ(CreateJobRecord(here, free), JobRecordResult::Written);
}

// A station keeps a view of its invoice index and hands it back for a tick without a
// look at the file. A job archived and the index made again within that tick: the
// lookup still finds the job in the archive, and its number is neither handed out
// again nor taken by a renumbering.
TEST_F(JobCreation, AJobArchivedWhileTheIndexViewIsKeptStillHoldsItsNumber)
{
    writeJobs({1230, 1236, 1250});
    archiveJobs({1234});
    ReadViews& views = here.catalogue.readViews();
    const qint64 frozen = (QDateTime::currentMSecsSinceEpoch() + 3'600'000) * 1'000'000;
    views.setRealTime([frozen] { return frozen; });  // every file settled, every look fresh
    writeInvLog(1240);
    EXPECT_EQ(PullInvoiceNumber(here), 1240);  // the index's view is kept from here on

    here.catalogue.OpenJobsCurrentAuxiliaryFiles();
    AppendToArchive(here.catalogue, storedJob(1236));
    here.catalogue.CloseJobsCurrentAuxiliaryFiles();
    writeJobs({1230, 1250});
    UpdateInvNmbrIndex(here);

    {
        JobsCurrentReadOpen open(here.catalogue);
        EXPECT_EQ(InvoiceNumberChangeRefusal(here, 1, 1236), QStringLiteral("Sorry, job number 1236 is already in use."));
    }
    writeInvLog(1236);
    EXPECT_EQ(PullInvoiceNumber(here), 1237);
}

// InvLog at the largest number has none after it: the pull is refused and InvLog stays,
// also when the numbers before it are all taken.
TEST_F(JobCreation, ThePullAtTheLargestNumberIsRefusedNeverWrapped)
{
    constexpr qint32 largest = std::numeric_limits<qint32>::max();
    const std::vector<std::pair<bool, qint32>> cases = {{false, largest}, {true, largest - 1}};
    for (const auto& [taken, next] : cases) {
        if (taken)
            writeJobs({largest - 1, largest});
        else
            writeJobs({});
        writeInvLog(next);
        try {
            PullInvoiceNumber(here);
            ADD_FAILURE() << "handed out a number after " << next;
        } catch (const FileError& error) {
            EXPECT_EQ(error.number(), err::Overflow);
            EXPECT_EQ(error.fileName(), here.paths.InvLogPath);
        }
        EXPECT_EQ(invLog(), next);
    }
    writeJobs({});
    writeInvLog(largest - 1);
    EXPECT_EQ(PullInvoiceNumber(here), largest - 1);
    EXPECT_EQ(invLog(), largest);
}

TEST_F(JobCreation, AnotherStationsSectionHoldsThePullBack)
{
    writeInvLog(500);
    {
        ExclusiveWriteSection busy(there, there.paths.InvLogPath);
        try {
            PullInvoiceNumber(here);
            ADD_FAILURE() << "pulled while the other station held InvLog";
        } catch (const FileError& error) {
            EXPECT_EQ(error.number(), 70);
        }
    }
    EXPECT_EQ(invLog(), 500);
    EXPECT_EQ(PullInvoiceNumber(here), 500);
}

TEST_F(JobCreation, TwoStationsCreatingJobsGetDifferentIncreasingNumbersAndBothAreFound)
{
    writeJobs({999});
    writeInvLog(1000);
    std::vector<qint32> numbers;
    for (int round = 0; round < 3; ++round) {
        NewJob a = sheetJob(QStringLiteral("Ames"));
        NewJob b = sheetJob(QStringLiteral("Bork"));
        // Both take their numbers before either writes its job.
        a.InvNmbr = QString::number(PullInvoiceNumber(here));
        b.InvNmbr = QString::number(PullInvoiceNumber(there));
        ASSERT_EQ(CreateJobRecord(there, b), JobRecordResult::Written);
        ASSERT_EQ(CreateJobRecord(here, a), JobRecordResult::Written);
        numbers.push_back(a.invoiceNumber());
        numbers.push_back(b.invoiceNumber());
    }
    EXPECT_EQ(numbers, (std::vector<qint32>{1000, 1001, 1002, 1003, 1004, 1005}));
    EXPECT_EQ(slotInvoices(), (std::vector<qint32>{999, 1000, 1001, 1002, 1003, 1004, 1005}));
    for (qint32 n : numbers) {
        EXPECT_GT(foundAt(here, n), 0) << n;
        EXPECT_GT(foundAt(there, n), 0) << n;
    }
    EXPECT_EQ(invLog(), 1006);
}

TEST_F(JobCreation, TheJobRecordIsWrittenAsItsLayoutSays)
{
    writeJobs({1233});
    NewJob job = sheetJob(QStringLiteral("Barlow, Mary"));
    job.InvNmbr = QStringLiteral("1234");
    job.ScheduleWanted = true;
    job.Tech = QStringLiteral(" cd ");
    job.MoreInfo = QString(600, QLatin1Char('m'));
    ASSERT_EQ(CreateJobRecord(here, job), JobRecordResult::Written);
    EXPECT_EQ(job.NewRcrdNmbr, 2);

    QByteArray expected(JobRecord::Length, ' ');
    auto put = [&expected](int at, const QByteArray& bytes) { expected.replace(at, bytes.size(), bytes); };
    RecordWriter head;
    head.int32(1234).int16(0).int16(2).date(37329.4375);
    put(0, head.data());
    put(16, "OF");
    put(18, "Barlow, Mary");
    put(68, "12 Elm St");
    put(318, "15 FRI 8-12");
    put(334, "WASHER");
    put(350, "MAYTAG");
    put(366, "Leaks");
    put(466, QByteArray(558, 'm'));
    put(1024, "3/14/02 14:05: Job created by AB, Schdld for 15 FRI 8-12 cd");
    EXPECT_EQ(first.readFile(here.paths.WipFilePath).mid(JobRecord::Length), expected);

    NewJob unscheduled = sheetJob(QStringLiteral("Lee"));
    unscheduled.InvNmbr = QStringLiteral("1235");
    unscheduled.Tech = QStringLiteral("CD");
    CreateJobRecord(here, unscheduled);
    const QByteArray slot3 = first.readFile(here.paths.WipFilePath).mid(2 * JobRecord::Length);
    EXPECT_EQ(RecordReader(slot3.mid(6, 2)).int16(), 1);
    EXPECT_EQ(slot3.mid(1024, 40), padded("3/14/02 14:05: Job created by AB", 40));
}

TEST_F(JobCreation, ATypedNumberBetweenTwoJobsTakesItsPlace)
{
    writeJobs({1000, 1002, 1003});
    NewJob job = sheetJob(QStringLiteral("Between"));
    job.InvNmbr = QStringLiteral("1001");
    job.Dept = QStringLiteral("SERVICE");
    ASSERT_EQ(CreateJobRecord(here, job), JobRecordResult::Written);
    EXPECT_EQ(job.NewRcrdNmbr, 2);
    EXPECT_EQ(slotInvoices(), (std::vector<qint32>{1000, 1001, 1002, 1003}));
    EXPECT_EQ(foundAt(there, 1001), 2);
    EXPECT_EQ(foundAt(there, 1003), 4);
    EXPECT_EQ(first.readFile(here.paths.WipFilePath).mid(JobRecord::Length + 18, 7), "Between");
}

TEST_F(JobCreation, ANumberAnotherJobHoldsIsRefusedAndNothingWritten)
{
    writeJobs({1000, 1001});
    const QByteArray before = first.readFile(here.paths.WipFilePath);
    NewJob job = sheetJob(QStringLiteral("Twice"));
    job.InvNmbr = QStringLiteral("1001");
    first.dialogs.answer(Answer::Ok, QStringLiteral("Invoice # 01001 already belongs to another job"));
    EXPECT_EQ(CreateJobRecord(here, job), JobRecordResult::NumberInUse);
    EXPECT_EQ(first.readFile(here.paths.WipFilePath), before);
}

TEST_F(JobCreation, ANumberBoxOfZeroIsToldAndTheJobGetsAFreshNumber)
{
    writeJobs({1233});
    writeInvLog(1234);
    NewJob job = sheetJob(QStringLiteral("Zero"));
    job.InvNmbr = QStringLiteral("0");
    first.dialogs.answer(Answer::Ok, QStringLiteral("sometimes a job record gets created with no invoice number"));
    ASSERT_EQ(CreateJobRecord(here, job), JobRecordResult::Written);
    EXPECT_EQ(first.dialogs.transcript().back().title, QStringLiteral("MESSAGE 5440"));
    EXPECT_EQ(job.InvNmbr, QStringLiteral("1234"));
    EXPECT_EQ(slotInvoices(), (std::vector<qint32>{1233, 1234}));
    // The next job does not get the same number.
    EXPECT_EQ(PullInvoiceNumber(here), 1235);
}

// The entry goes in only when an appointment is wanted; the list is sorted either way.
TEST_F(JobCreation, TheScheduleEntryIsAppendedOnlyWhenAnAppointmentIsWanted)
{
    SchdListEntry late;
    late.InvoiceNumber = 900;
    late.AppointmentText = QStringLiteral("3/20 WED 8-12");
    SchdListEntry early;
    early.InvoiceNumber = 901;
    early.AppointmentText = QStringLiteral("3/15 FRI 1-4");
    writeBytes(here.paths.SchdListPath, late.toRecord() + early.toRecord());
    NewJob job = sheetJob(QStringLiteral("Sched"));
    job.Schedule.InvoiceNumber = 1234;
    job.Schedule.Name = QStringLiteral("SCHED");
    job.Schedule.AppointmentText = QStringLiteral("3/16 SAT 8-12");
    job.Schedule.Tech = QStringLiteral("CD");
    AddScheduleEntry(here, job);
    EXPECT_EQ(first.readFile(here.paths.SchdListPath), early.toRecord() + late.toRecord());

    job.ScheduleWanted = true;
    AddScheduleEntry(here, job);
    const QByteArray list = first.readFile(here.paths.SchdListPath);
    ASSERT_EQ(list.size(), 3 * SchdListEntry::Length);
    EXPECT_EQ(list.mid(96, 4), int32Bytes(1234));
    EXPECT_EQ(list.mid(100, 12), padded("SCHED", 12));
    EXPECT_EQ(list, early.toRecord() + job.Schedule.toRecord() + late.toRecord());
}

TEST_F(JobCreation, TheUnitLinkFollowsTheMakeBox)
{
    addTwelveUnits(here, QStringLiteral("WHIRLPOOL"));
    NewJob job = sheetJob(QStringLiteral("Unit"));
    job.InvNmbr = QStringLiteral("5000");
    job.Boxes[11] = QStringLiteral("[UIS # 12]");
    CreateUnitInfoLink(here, job);
    EXPECT_EQ(job.UisMake, QStringLiteral("WHIRLPOOL"));
    CreateJobRecord(here, job);
    EXPECT_EQ(first.readFile(here.paths.WipFilePath).mid(350, 16), padded("WHIRLPOOL", 16));

    NewJob missing = sheetJob(QStringLiteral("Missing"));
    missing.InvNmbr = QStringLiteral("5001");
    missing.Boxes[11] = QStringLiteral("[UIS # 13]");
    first.dialogs.answer(Answer::Ok, QStringLiteral("There is no UnitInfo item under ID # 13.  For this reason, "
                                                    "no UIS-Link has been created for this new job."));
    CreateUnitInfoLink(here, missing);
    EXPECT_EQ(missing.UisMake, QString());

    NewJob badFormat = sheetJob(QStringLiteral("Format"));
    badFormat.Boxes[11] = QStringLiteral("[uis 12");
    first.dialogs.answer(Answer::Ok, QStringLiteral("there was a problem in format"));
    CreateUnitInfoLink(here, badFormat);
    EXPECT_EQ(badFormat.UisMake, QStringLiteral("[UIS FAILED]"));
    EXPECT_EQ(first.dialogs.pending(), 0);

    UnitInfoDatabase db(here);
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    EXPECT_EQ(db.jobsForUnit(12), QList<qint32>{5000});
    EXPECT_EQ(db.jobsForUnit(13), QList<qint32>{});
    db.CloseUnitInfoDatabase();
}

TEST_F(JobCreation, APlainMakeNeitherTellsNorOpensTheUnitDatabase)
{
    NewJob job = sheetJob(QStringLiteral("Plain"));
    job.Boxes[11] = QStringLiteral("GE");
    CreateUnitInfoLink(here, job);
    EXPECT_EQ(job.UisMake, QString());
    EXPECT_TRUE(first.dialogs.transcript().empty());
    EXPECT_FALSE(UnitInfoDatabase(here).fileExists());
}

TEST_F(JobCreation, ThePoListKeepsItsNewest301AfterPassing500)
{
    EXPECT_EQ(ExtractPoNumber(QStringLiteral("BARLOW, MARY     PO# 20417")), QStringLiteral("20417"));
    NewJob none = sheetJob(QStringLiteral("#1 BARLOW"));
    UpdatePOList(here, none);
    EXPECT_FALSE(QFileInfo::exists(here.paths.POListPath));

    auto listOf = [](int from, int to) {
        QByteArray bytes;
        for (int i = from; i <= to; ++i)
            bytes += padded("P" + QByteArray::number(i), 12);
        return bytes;
    };
    NewJob job = sheetJob(QStringLiteral("TALBOT, ROBERTA #4471-AB-99-LONGER"));
    writeBytes(here.paths.POListPath, listOf(1, 500));
    UpdatePOList(here, job);
    EXPECT_EQ(first.readFile(here.paths.POListPath), listOf(1, 500) + "4471-AB-99-L");

    writeBytes(here.paths.POListPath, listOf(1, 501));
    UpdatePOList(here, job);
    EXPECT_EQ(first.readFile(here.paths.POListPath), listOf(202, 501) + "4471-AB-99-L");
    EXPECT_EQ(first.readFile(here.folders.LocalDataFolder + "polist.tmp"), listOf(1, 501) + "4471-AB-99-L");
}

TEST_F(JobCreation, TheJobsCreatedCountAddsToItsFirstField)
{
    CountJobCreated(here);
    EXPECT_EQ(first.readFile(here.paths.JbsCrtdQPath), "1,,,,,,\r\n");
    writeBytes(here.paths.JbsCrtdQPath, "7,3,2,1,1,0,\r\n");
    CountJobCreated(there);
    EXPECT_EQ(first.readFile(here.paths.JbsCrtdQPath), "8,3,2,1,1,0,\r\n");
    // The mini survey's values are kept as they stand.
    writeBytes(here.paths.JbsCrtdQPath, "57,12,3,1,6,2,4\r\n");
    CountJobCreated(here);
    EXPECT_EQ(first.readFile(here.paths.JbsCrtdQPath), "58,12,3,1,6,2,4\r\n");
    // A short line is told, naming the file, and written whole again.
    writeBytes(here.paths.JbsCrtdQPath, "3,1\r\n");
    first.dialogs.answer(Answer::Ok, here.paths.JbsCrtdQPath);
    CountJobCreated(here);
    EXPECT_EQ(first.readFile(here.paths.JbsCrtdQPath), "4,1,,,,,\r\n");
    EXPECT_EQ(first.dialogs.pending(), 0);
}

TEST_F(JobCreation, TheWholeRunWritesEveryRecordAndMarksTheSheetLast)
{
    writeInvLog(1234);
    NewJob job = sheetJob(QStringLiteral("BARLOW, MARY     PO# 20417"));
    job.ScheduleWanted = true;
    job.Dept = QStringLiteral("SERVICE DEPARTMENT");
    bool marked = false;
    const JobCreationOutcome outcome = CreateNewJobRecords(here, job, true, true, [&] {
        marked = QFileInfo(here.paths.WipFilePath).size() == JobRecord::Length;
        return true;
    });
    EXPECT_TRUE(outcome.complete);
    EXPECT_TRUE(marked);
    EXPECT_EQ(job.InvNmbr, QStringLiteral("1234"));
    EXPECT_EQ(first.readFile(here.paths.SchdListPath).left(4), int32Bytes(1234));
    EXPECT_EQ(first.readFile(here.paths.DeptAsndPath), int32Bytes(1234) + "SERVICE ");
    EXPECT_EQ(first.readFile(here.paths.POListPath), padded("20417", 12));
    EXPECT_EQ(slotInvoices(), std::vector<qint32>{1234});
}

TEST_F(JobCreation, AFailurePartWayNamesWhatWasWrittenAndTheSheetWaitsForTheJob)
{
    writeInvLog(1234);
    NewJob job = sheetJob(QStringLiteral("Busy"));
    job.ScheduleWanted = true;
    bool marked = false;
    {
        // Another station holds WipFile: the number cannot be looked at, nothing is written.
        ExclusiveWriteSection busy(there, there.paths.WipFilePath);
        job.InvNmbr = QStringLiteral("1234");
        first.dialogs.answer(Answer::Ok, QStringLiteral("the job record could not be written"));
        const JobCreationOutcome outcome = CreateNewJobRecords(here, job, false, false, [&] { return marked = true; });
        EXPECT_FALSE(outcome.scheduleEntry);
        EXPECT_FALSE(outcome.jobRecord);
        EXPECT_FALSE(marked);
        EXPECT_TRUE(first.dialogs.transcript().back().text.contains("Written so far: nothing."));
    }
    EXPECT_EQ(QFileInfo(here.paths.WipFilePath).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(here.paths.SchdListPath));
}

// A department and P.O. entry that cannot be written once the job record stands (their
// files busy or the server away) are kept on the station and written by its next look,
// once; the message says so. A kept record whose job no longer holds its number, or
// whose P.O. is already listed (a station stopped after writing it), adds nothing.
TEST_F(JobCreation, ADepartmentAndPoEntryThatFailAfterTheJobRecordAreWrittenLater)
{
    writeInvLog(1234);
    NewJob job = sheetJob(QStringLiteral("BARLOW, MARY     PO# 20417"));
    job.Dept = QStringLiteral("PARTS");
    first.dialogs.setFallback([](const DialogRequest&) { return DialogReply{int(Answer::Ok), QString(), true}; });
    JobCreationOutcome outcome;
    {
        const ExclusiveWriteSection departments(there, there.paths.DeptAsndPath);
        const ExclusiveWriteSection list(there, there.paths.POListPath);
        outcome = CreateNewJobRecords(here, job, true, true, {});
    }
    first.dialogs.setFallback({});
    EXPECT_TRUE(outcome.jobRecord);
    EXPECT_FALSE(outcome.departmentAssignment);
    EXPECT_FALSE(outcome.poEntry);
    EXPECT_FALSE(outcome.complete);
    const QStringList told = first.dialogs.texts();
    ASSERT_EQ(told.size(), 2);
    for (const QString& text : told)
        EXPECT_TRUE(text.endsWith(QLatin1String("This station keeps it and writes it as soon as the file can be opened again.")))
            << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(here.paths.DeptAsndPath));
    ASSERT_TRUE(QFileInfo::exists(here.paths.NewJobPndPath));

    EXPECT_EQ(FinishPendingJobSteps(here), 0);
    EXPECT_EQ(first.readFile(here.paths.DeptAsndPath), int32Bytes(1234) + "PARTS   ");
    EXPECT_EQ(first.readFile(here.paths.POListPath), padded("20417", 12));
    EXPECT_FALSE(QFileInfo::exists(here.paths.NewJobPndPath));

    // Kept records left by a station stopped after writing them, and one of a job
    // renumbered since: nothing more is written, and the file goes.
    PendingJobSteps written;
    written.InvoiceNumber = 1234;
    written.Dept = QStringLiteral("PARTS   ");
    written.Po = QStringLiteral("20417");
    PendingJobSteps gone;
    gone.InvoiceNumber = 1300;
    gone.Dept = QStringLiteral("SERVICE ");
    gone.Po = QStringLiteral("55555");
    writeBytes(here.paths.NewJobPndPath, written.toRecord() + gone.toRecord());
    EXPECT_EQ(FinishPendingJobSteps(here), 0);
    EXPECT_EQ(first.readFile(here.paths.DeptAsndPath), int32Bytes(1234) + "PARTS   ");
    EXPECT_EQ(first.readFile(here.paths.POListPath), padded("20417", 12));
    EXPECT_FALSE(QFileInfo::exists(here.paths.NewJobPndPath));
    EXPECT_EQ(first.dialogs.texts().size(), 2);
}

// The minute's tick runs behind the box that tells a failed department (the other
// station lets go of DeptAsnd meanwhile): it passes over the kept records of the job
// still being created, whose creation then writes its P.O. entry once; the next tick
// writes the department, and the P.O. list is not written again.
TEST_F(JobCreation, TheTickBehindTheCreationsBoxLeavesItsKeptRecordsToIt)
{
    writeInvLog(1234);
    NewJob job = sheetJob(QStringLiteral("BARLOW, MARY     PO# 20417"));
    job.Dept = QStringLiteral("PARTS");
    std::optional<ExclusiveWriteSection> departments;
    departments.emplace(there, there.paths.DeptAsndPath);
    std::vector<int> leftByTicks;
    first.dialogs.setFallback([&](const DialogRequest&) {
        departments.reset();
        leftByTicks.push_back(FinishPendingJobSteps(here));
        return DialogReply{int(Answer::Ok), QString(), true};
    });
    const JobCreationOutcome outcome = CreateNewJobRecords(here, job, true, true, {});
    first.dialogs.setFallback({});
    EXPECT_TRUE(outcome.jobRecord);
    EXPECT_FALSE(outcome.departmentAssignment);
    EXPECT_TRUE(outcome.poEntry);
    EXPECT_EQ(leftByTicks, std::vector<int>{1});
    EXPECT_FALSE(QFileInfo::exists(here.paths.DeptAsndPath));
    EXPECT_EQ(first.readFile(here.paths.POListPath), padded("20417", 12));

    EXPECT_EQ(FinishPendingJobSteps(here), 0);
    EXPECT_EQ(first.readFile(here.paths.DeptAsndPath), int32Bytes(1234) + "PARTS   ");
    EXPECT_EQ(first.readFile(here.paths.POListPath), padded("20417", 12));
    EXPECT_FALSE(QFileInfo::exists(here.paths.NewJobPndPath));
}

// A job whose department is kept is renumbered by another station, which then makes a
// new job under the number it gave up: the kept department is the first job's, and
// never goes over the new job's.
TEST_F(JobCreation, AKeptDepartmentNeverWritesOverAnotherJobsOfItsNumber)
{
    writeInvLog(1234);
    writeJobs({1200});
    NewJob job = sheetJob(QStringLiteral("BARLOW, MARY"));
    job.Dept = QStringLiteral("PARTS");
    first.dialogs.setFallback([](const DialogRequest&) { return DialogReply{int(Answer::Ok), QString(), true}; });
    {
        const ExclusiveWriteSection departments(there, there.paths.DeptAsndPath);
        EXPECT_FALSE(CreateNewJobRecords(here, job, true, true, {}).departmentAssignment);
    }
    first.dialogs.setFallback({});
    ASSERT_TRUE(QFileInfo::exists(here.paths.NewJobPndPath));

    EXPECT_EQ(ChangeJobInvoiceNumber(there, 2, 1234, 1240), QString());
    NewJob theirs = sheetJob(QStringLiteral("OKAFOR, JAMES"));
    theirs.InvNmbr = QStringLiteral("1234");
    theirs.Dept = QStringLiteral("SERVICE");
    EXPECT_TRUE(CreateNewJobRecords(there, theirs, false, true, {}).complete);
    EXPECT_EQ(slotInvoices(), (std::vector<qint32>{1200, 1234, 1240}));

    EXPECT_EQ(FinishPendingJobSteps(here), 0);
    EXPECT_EQ(first.readFile(here.paths.DeptAsndPath), int32Bytes(1234) + "SERVICE ");
    EXPECT_FALSE(QFileInfo::exists(here.paths.NewJobPndPath));
    EXPECT_EQ(first.dialogs.texts().size(), 1);
}

// A scheduled job from a call sheet whose make box names unit 13, which is not on file:
// the creation tells so between the schedule entry and the job record, and the test
// acts there (the server goes away, the station stops) as the box is answered.
class JobCreationCut : public JobCreation {
protected:
    QString netData;
    QString away;
    SchdListEntry other;

    void SetUp() override
    {
        JobCreation::SetUp();
        addTwelveUnits(here, QStringLiteral("AMANA"));
        netData = QFileInfo(here.paths.WipFilePath).absolutePath();
        away = netData + QStringLiteral(".away");
        here.catalogue.setMainWindowUp();
        freshFiles();
    }
    // InvLog at 1234, job 1200 with its schedule line, nothing kept.
    void freshFiles()
    {
        writeInvLog(1234);
        writeJobs({1200});
        other.InvoiceNumber = 1200;
        other.Name = QStringLiteral("OTHER");
        other.AppointmentText = QStringLiteral("3/15 FRI 1-4");
        writeBytes(here.paths.SchdListPath, other.toRecord());
        QFile::remove(takeBackFile());
    }
    static NewJob cutJob()
    {
        NewJob job = sheetJob(QStringLiteral("OKAFOR, JAMES"));
        job.ScheduleWanted = true;
        job.Schedule.Name = QStringLiteral("OKAFOR");
        job.Schedule.Telephone = QStringLiteral("555-0160");
        job.Schedule.AppointmentText = QStringLiteral("3/16 SAT 8-12");
        job.Boxes[11] = QStringLiteral("[UIS # 13]");
        return job;
    }
    static bool unitMessage(const DialogRequest& request)
    {
        return request.text.contains(QLatin1String("There is no UnitInfo item under ID # 13"));
    }
    void serverAway() { ASSERT_TRUE(QDir().rename(netData, away)); }
    void serverBack() { ASSERT_TRUE(QDir().rename(away, netData)); }
    QList<SchdListEntry> lines()
    {
        QList<SchdListEntry> out;
        const QByteArray bytes = first.readFile(here.paths.SchdListPath);
        for (qsizetype at = 0; at + SchdListEntry::Length <= bytes.size(); at += SchdListEntry::Length)
            out << SchdListEntry::fromRecord(bytes.mid(at, SchdListEntry::Length));
        return out;
    }
    QList<qint32> lineNumbers()
    {
        QList<qint32> numbers;
        for (const SchdListEntry& line : lines())
            numbers << line.InvoiceNumber;
        return numbers;
    }
    QString takeBackFile() const { return PendingScheduleTakeBackPath(here.paths.NewJobPndPath); }
};

// The server stops answering between the schedule entry and the job record (its folder
// renamed away, or every call under it failing with EIO or ESTALE): the job is not
// made, the message names the entry that stays and that the station takes it out; while
// the server is away the station's looks keep it, once back the next look takes it out,
// and the second try makes the job under the next number with one schedule entry.
TEST_F(JobCreationCut, AServerGoneBeforeTheJobRecordHasTheScheduleEntryTakenOutOnceBack)
{
    enum class Outage { FolderAway, Eio, Estale };
    for (const Outage outage : {Outage::FolderAway, Outage::Eio, Outage::Estale}) {
        SCOPED_TRACE(int(outage));
        freshFiles();
        first.dialogs.clear();
        std::optional<test::FailingServer> failing;
        if (outage != Outage::FolderAway)
            failing.emplace(netData, outage == Outage::Eio ? EIO : ESTALE);
        const auto goAway = [&] {
            if (failing)
                failing->down = true;
            else
                serverAway();
        };
        const auto comeBack = [&] {
            if (failing)
                failing->down = false;
            else
                serverBack();
        };
        NewJob job = cutJob();
        first.dialogs.setFallback([&](const DialogRequest& request) {
            if (unitMessage(request))
                goAway();
            return DialogReply{int(Answer::No), QString(), true};
        });
        const JobCreationOutcome outcome = CreateNewJobRecords(here, job, true, false, {});
        first.dialogs.setFallback({});
        EXPECT_FALSE(outcome.jobRecord);
        EXPECT_TRUE(outcome.scheduleEntry);
        const QString told = first.dialogs.texts().last();
        EXPECT_TRUE(told.startsWith(QLatin1String("The new job was not completely recorded: the job record could not be written")))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith(QLatin1String("Written so far: the schedule entry.  This station takes the schedule "
                                                "entry out again as soon as the schedule list can be opened again.")))
            << told.toStdString();
        EXPECT_EQ(FinishPendingJobSteps(here), 1);  // still away: kept
        comeBack();
        EXPECT_EQ(lineNumbers(), (QList<qint32>{1200, 1234}));

        EXPECT_EQ(FinishPendingJobSteps(here), 0);
        EXPECT_EQ(first.readFile(here.paths.SchdListPath), other.toRecord());
        EXPECT_FALSE(QFileInfo::exists(takeBackFile()));

        first.dialogs.clear();
        NewJob again = cutJob();
        again.Boxes[11] = QStringLiteral("MAYTAG");
        EXPECT_TRUE(CreateNewJobRecords(here, again, true, false, {}).complete);
        EXPECT_EQ(again.invoiceNumber(), 1235);
        EXPECT_EQ(lineNumbers(), (QList<qint32>{1200, 1235}));
        EXPECT_EQ(slotInvoices(), (std::vector<qint32>{1200, 1235}));
        EXPECT_TRUE(first.dialogs.texts().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(takeBackFile()));
    }
}

// The station stops between the schedule entry and the job record, and is started
// again: its first look takes the entry out, the job never having been made. A kept
// entry whose job does stand (the station stopped just after the job record) stays.
TEST_F(JobCreationCut, AStationStoppedBeforeTheJobRecordTakesTheEntryOutWhenStartedAgain)
{
    struct Stopped {};
    NewJob job = cutJob();
    first.dialogs.setFallback([&](const DialogRequest& request) -> DialogReply {
        if (unitMessage(request))
            throw Stopped{};
        return DialogReply{int(Answer::Ok), QString(), true};
    });
    EXPECT_THROW(CreateNewJobRecords(here, job, true, false, {}), Stopped);
    first.dialogs.setFallback({});
    EXPECT_EQ(lineNumbers(), (QList<qint32>{1200, 1234}));
    EXPECT_EQ(slotInvoices(), std::vector<qint32>{1200});

    TestStation otherProgram;
    Station startedAgain(otherProgram.env, first.stationConfig());
    startedAgain.ServerDrive = TestStation::serverDriveLetter();
    startedAgain.MapSetCode = QStringLiteral("TEST");
    startedAgain.resolveFoldersAndPaths();
    EXPECT_EQ(FinishPendingJobSteps(startedAgain), 0);
    EXPECT_EQ(first.readFile(here.paths.SchdListPath), other.toRecord());
    EXPECT_FALSE(QFileInfo::exists(takeBackFile()));

    // Kept, the job standing: the entry is the job's.
    PendingScheduleTakeBack kept;
    kept.InvoiceNumber = 1200;
    kept.Entry = other.toRecord();
    writeBytes(takeBackFile(), kept.toRecord());
    EXPECT_EQ(FinishPendingJobSteps(startedAgain), 0);
    EXPECT_EQ(first.readFile(here.paths.SchdListPath), other.toRecord());
    EXPECT_FALSE(QFileInfo::exists(takeBackFile()));
    EXPECT_TRUE(otherProgram.dialogs.texts().isEmpty());
}

// A job whose every record is written keeps nothing on the station.
TEST_F(JobCreation, AWholeJobKeepsNothingForLater)
{
    writeInvLog(1234);
    NewJob job = sheetJob(QStringLiteral("BARLOW, MARY     PO# 20417"));
    job.Dept = QStringLiteral("PARTS");
    EXPECT_TRUE(CreateNewJobRecords(here, job, true, true, {}).complete);
    EXPECT_FALSE(QFileInfo::exists(here.paths.NewJobPndPath));
    EXPECT_EQ(first.readFile(here.paths.POListPath), padded("20417", 12));
}

QList<qint32> jobsOfUnit12(Station& station)
{
    UnitInfoDatabase db(station);
    EXPECT_TRUE(db.OpenUnitInfoDatabase());
    const QList<qint32> jobs = db.jobsForUnit(12);
    db.CloseUnitInfoDatabase();
    return jobs;
}

// A typed number another job holds is refused before anything of the new job is
// written: the schedule, the unit's links, the departments and the jobs stay as
// they were, and a second try with a free number writes each record once.
TEST_F(JobCreation, ATypedNumberOfAnExistingJobWritesNothingOfTheJob)
{
    addTwelveUnits(here, QStringLiteral("AMANA"));
    writeJobs({1000, 1001});
    SchdListEntry other;
    other.InvoiceNumber = 1001;
    other.AppointmentText = QStringLiteral("3/15 FRI 1-4");
    writeBytes(here.paths.SchdListPath, other.toRecord());
    DepartmentAssignment assigned;
    assigned.InvoiceNumber = 1001;
    assigned.Code = QStringLiteral("SERVICE ");
    writeBytes(here.paths.DeptAsndPath, assigned.toRecord());
    const QByteArray schedule = first.readFile(here.paths.SchdListPath);
    const QByteArray departments = first.readFile(here.paths.DeptAsndPath);
    const QByteArray wip = first.readFile(here.paths.WipFilePath);

    NewJob job = sheetJob(QStringLiteral("Twice"));
    job.InvNmbr = QStringLiteral("1001");
    job.ScheduleWanted = true;
    job.Schedule.AppointmentText = QStringLiteral("3/16 SAT 8-12");
    job.Boxes[11] = QStringLiteral("[UIS # 12]");
    job.Dept = QStringLiteral("PARTS");
    bool marked = false;
    first.dialogs.answer(Answer::Ok, QStringLiteral("Invoice # 01001 already belongs to another job"));
    JobCreationOutcome outcome = CreateNewJobRecords(here, job, false, true, [&] { return marked = true; });
    EXPECT_FALSE(outcome.jobRecord);
    EXPECT_FALSE(outcome.scheduleEntry);
    EXPECT_FALSE(marked);
    EXPECT_EQ(first.readFile(here.paths.SchdListPath), schedule);
    EXPECT_EQ(jobsOfUnit12(here), QList<qint32>{});
    EXPECT_EQ(first.readFile(here.paths.DeptAsndPath), departments);
    EXPECT_EQ(first.readFile(here.paths.WipFilePath), wip);
    EXPECT_EQ(first.dialogs.transcript().size(), 1);

    job.InvNmbr = QStringLiteral("1002");
    outcome = CreateNewJobRecords(here, job, false, true, [&] { return marked = true; });
    EXPECT_TRUE(outcome.complete);
    EXPECT_EQ(first.readFile(here.paths.SchdListPath).size(), 2 * SchdListEntry::Length);
    EXPECT_EQ(jobsOfUnit12(here), QList<qint32>{1002});
    EXPECT_EQ(first.readFile(here.paths.DeptAsndPath).size(), 2 * 12);
    EXPECT_EQ(slotInvoices(), (std::vector<qint32>{1000, 1001, 1002}));
}

// A number another station takes while this one waits to write the schedule entry
// is found at the job record: the schedule entry and the unit link already written
// are taken out again, and what cannot be taken out is named.
TEST_F(JobCreation, ANumberTakenMeanwhileTakesBackTheScheduleEntryAndTheUnitLink)
{
    struct Case {
        const char* name;
        bool scheduleBusyAtTakeBack;  // the other station holds SchdList by then
        const char* stillWritten;     // what the partial message names; null: no message
    };
    const Case cases[] = {
        {"everything taken back", false, nullptr},
        {"the schedule list busy", true, "Written so far: the schedule entry."},
    };
    addTwelveUnits(here, QStringLiteral("AMANA"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        first.dialogs.clear();
        writeJobs({1000});
        SchdListEntry other;
        other.InvoiceNumber = 1000;
        other.AppointmentText = QStringLiteral("3/15 FRI 1-4");
        writeBytes(here.paths.SchdListPath, other.toRecord());
        const QByteArray schedule = first.readFile(here.paths.SchdListPath);

        std::optional<ExclusiveWriteSection> list;
        list.emplace(there, there.paths.SchdListPath);
        first.ticks.onTick = [&](qint64) {
            if (!list)
                return;
            NewJob theirs = sheetJob(QStringLiteral("Theirs"));
            theirs.InvNmbr = QStringLiteral("1005");
            EXPECT_EQ(CreateJobRecord(there, theirs), JobRecordResult::Written);
            list.reset();
        };
        std::optional<ExclusiveWriteSection> later;
        first.dialogs.setFallback([&](const DialogRequest& request) {
            if (c.scheduleBusyAtTakeBack && request.text.contains(QLatin1String("already belongs")))
                later.emplace(there, there.paths.SchdListPath);
            return DialogReply{int(Answer::Ok), QString(), true};
        });

        NewJob job = sheetJob(QStringLiteral("Ours"));
        job.InvNmbr = QStringLiteral("1005");
        job.ScheduleWanted = true;
        job.Schedule.AppointmentText = QStringLiteral("3/16 SAT 8-12");
        job.Boxes[11] = QStringLiteral("[UIS # 12]");
        const JobCreationOutcome outcome = CreateNewJobRecords(here, job, false, false, {});
        first.ticks.onTick = {};
        first.dialogs.setFallback({});
        later.reset();

        EXPECT_FALSE(outcome.jobRecord);
        EXPECT_EQ(slotInvoices(), (std::vector<qint32>{1000, 1005}));
        EXPECT_EQ(jobsOfUnit12(here), QList<qint32>{});
        const QStringList told = first.dialogs.texts();
        ASSERT_FALSE(told.isEmpty());
        EXPECT_TRUE(told.first().contains(QLatin1String("Invoice # 01005 already belongs to another job")));
        if (c.stillWritten) {
            EXPECT_TRUE(told.last().contains(QLatin1String(c.stillWritten))) << told.last().toStdString();
            EXPECT_EQ(first.readFile(here.paths.SchdListPath).size(), 2 * SchdListEntry::Length);
        } else {
            EXPECT_EQ(told.size(), 1);
            EXPECT_EQ(first.readFile(here.paths.SchdListPath), schedule);
        }
    }
}

} // namespace
