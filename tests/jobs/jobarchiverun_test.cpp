#include "core/archiverun.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/station.h"
#include "jobs/jobarchivefind.h"
#include "jobs/jobarchiverun.h"
#include "jobs/jobcreation.h"
#include "files/jobrecord.h"
#include "support/outage_at_look.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::OutageAtTheLook;
using wf::test::TestStation;

namespace {

QByteArray le32(qint64 value)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((value >> (8 * i)) & 0xFF);
    return out;
}

// A job slot laid out from the record's layout: number, reserved, status, origin date,
// desk, then the 16 texts blank padded to their widths.
QByteArray slotBytes(qint32 invoice, qint16 status, const QList<QByteArray>& texts = {})
{
    QByteArray r = le32(invoice);
    r += char(0x34);
    r += char(0x12);
    r += char(status & 0xFF);
    r += char((status >> 8) & 0xFF);
    const double origin = 46000.25;
    r += QByteArray(reinterpret_cast<const char*>(&origin), 8);
    r += "AL";
    for (int i = 0; i < 16; ++i) {
        QByteArray text = i < texts.size() ? texts[i] : QByteArray();
        text = text.leftJustified(JobRecord::TextWidths[size_t(i)], ' ');
        r += text;
    }
    return r.leftJustified(JobRecord::Length, '\0');
}

// The archived form of a slot made by slotBytes, by hand: the texts trimmed, each
// behind the tag 3 and its length.
QByteArray archivedBytes(qint32 invoice, const QList<QByteArray>& texts = {})
{
    QByteArray r = le32(invoice);
    const double origin = 46000.25;
    r += QByteArray(reinterpret_cast<const char*>(&origin), 8);
    r += "AL";
    for (int i = 0; i < 16; ++i) {
        const QByteArray text = i < texts.size() ? texts[i].trimmed() : QByteArray();
        r += char(3);
        r += char(0);
        r += le32(text.size());
        r += text;
    }
    return r;
}

class JobArchiveRun : public ::testing::Test {
protected:
    TestStation test;
    Station& station = test.station();

    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QByteArray readFile(const QString& path) { return QFile::exists(path) ? test.readFile(path) : QByteArray(); }
    // An archive holding job 50 and its log, and WipFile holding these slots; gives the
    // archive's bytes.
    QByteArray startWith(const QByteArray& wip)
    {
        const QByteArray arc = archivedBytes(50);
        writeFile(station.paths.WipFileArcPath, arc);
        writeFile(station.paths.WipFileLogPath, le32(1));
        writeFile(station.paths.WipFilePath, wip);
        return arc;
    }
    // The invoice numbers of WipFile's slots.
    QList<qint32> wipNumbers()
    {
        const QByteArray all = readFile(station.paths.WipFilePath);
        QList<qint32> numbers;
        for (qsizetype at = 0; at + JobRecord::Length <= all.size(); at += JobRecord::Length)
            numbers.append(JobRecord::fromRecord(all.mid(at, JobRecord::Length)).InvoiceNumber);
        return numbers;
    }
    JobArchiveRunOutcome run(const JobArchiveRunHooks& hooks = {})
    {
        test.dialogs.setFallback([](const DialogRequest&) { return DialogReply{int(Answer::Ok), QString(), true}; });
        bool failed = false;
        return ArchiveJobRecords(station, failed, hooks);
    }
};

TEST(JobArchiveFate, StatusDigitsDecide)
{
    struct Case {
        qint16 status;
        bool noSales;
        int learning;
        JobArchiveFate fate;
    };
    const Case cases[] = {
        {9, false, 0, JobArchiveFate::Drop},    {8, false, 0, JobArchiveFate::Archive},
        {7, false, 0, JobArchiveFate::Keep},    {3, false, 0, JobArchiveFate::Keep},
        {7, true, 0, JobArchiveFate::Archive},  {7, false, 3, JobArchiveFate::Archive},
        {7, false, 5, JobArchiveFate::Keep},    {0, false, 0, JobArchiveFate::Keep},
        {10, false, 0, JobArchiveFate::Keep},   {18, false, 0, JobArchiveFate::Archive},
        {19, false, 0, JobArchiveFate::Drop},   {91, false, 0, JobArchiveFate::Drop},
        {-9, false, 0, JobArchiveFate::Drop},   {87, false, 0, JobArchiveFate::Archive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.noSales << " " << c.learning);
        EXPECT_EQ(ClassifyJobForArchive(c.status, c.noSales, c.learning), c.fate);
    }
}

TEST_F(JobArchiveRun, MovesTheStatusesJobsAndWritesTheArchiveByteExact)
{
    // 300 characters of text in all: the archived job takes 110 + 300 bytes.
    const QList<QByteArray> texts = {QByteArray(50, 'N'), QByteArray(38, 'A'), QByteArray(38, 'C'),
                                     "555-1212",          "",                  "  Loc  ",
                                     "",                  "",                  "",
                                     "",                  "",                  "WASHER",
                                     "",                  QByteArray(99, 'D'), QByteArray(58, 'M'),
                                     ""};
    qsizetype sum = 0;
    for (const QByteArray& t : texts)
        sum += t.trimmed().size();
    ASSERT_EQ(sum, 300);
    const QList<std::pair<qint32, qint16>> jobs = {{100, 9}, {101, 8}, {102, 7}, {103, 3}, {104, 0},
                                                   {105, 10}, {106, 18}, {107, 19}, {108, 91}};
    QByteArray wip;
    for (const auto& [number, status] : jobs)
        wip += slotBytes(number, status, number == 101 ? texts : QList<QByteArray>{"Name " + QByteArray::number(number)});
    writeFile(station.paths.WipFilePath, wip);

    const JobArchiveRunOutcome outcome = run();
    ASSERT_TRUE(outcome.completed);
    EXPECT_EQ(test.dialogs.texts(), QStringList());
    EXPECT_EQ(outcome.kept, 4);
    EXPECT_EQ(outcome.archived, 2);
    EXPECT_EQ(outcome.dropped, 3);
    EXPECT_EQ(wipNumbers(), (QList<qint32>{102, 103, 104, 105}));
    // Kept slots go over byte for byte, the reserved field included.
    EXPECT_EQ(readFile(station.paths.WipFilePath).left(JobRecord::Length), wip.mid(2 * JobRecord::Length, JobRecord::Length));
    EXPECT_EQ(readFile(station.paths.WipFileBakPath), wip);

    const QByteArray first = archivedBytes(101, texts);
    ASSERT_EQ(first.size(), 410);
    EXPECT_EQ(readFile(station.paths.WipFileArcPath), first + archivedBytes(106, {"Name 106"}));
    EXPECT_EQ(readFile(station.paths.WipFileLogPath), le32(1) + le32(411));

    // The archived jobs are found as archived ones.
    station.catalogue.OpenJobsCurrentFile(false);
    const FoundJob found = FindJobRecord(station, 106, JobRecordCount(station.catalogue));
    EXPECT_EQ(found.Pointer, -2);
    EXPECT_EQ(found.Archived.CustomerName, QStringLiteral("Name 106"));
    const FoundJob kept = FindJobRecord(station, 103, JobRecordCount(station.catalogue));
    EXPECT_EQ(kept.Pointer, 2);
    station.catalogue.CloseJobsCurrentFile();
}

TEST_F(JobArchiveRun, CompletedJobsGoWithoutSalesFunctionAndAppendAfterTheArchive)
{
    writeFile(station.paths.WipFileArcPath, archivedBytes(50));
    writeFile(station.paths.WipFileLogPath, le32(1));
    writeFile(station.paths.WipFilePath, slotBytes(60, 7) + slotBytes(61, 3));
    station.net.NoSalesFunction = true;
    ASSERT_TRUE(run().completed);
    EXPECT_EQ(wipNumbers(), (QList<qint32>{61}));
    const qint64 second = archivedBytes(50).size() + 1;
    EXPECT_EQ(readFile(station.paths.WipFileArcPath), archivedBytes(50) + archivedBytes(60));
    EXPECT_EQ(readFile(station.paths.WipFileLogPath), le32(1) + le32(second));
}

TEST_F(JobArchiveRun, AFileWithNothingToKeepBecomesEmpty)
{
    writeFile(station.paths.WipFilePath, slotBytes(70, 8) + slotBytes(71, 9));
    ASSERT_TRUE(run().completed);
    EXPECT_TRUE(QFile::exists(station.paths.WipFilePath));
    EXPECT_EQ(readFile(station.paths.WipFilePath).size(), 0);
    EXPECT_EQ(readFile(station.paths.WipFileLogPath), le32(1));
}

// The server stops answering as the run looks for WipFile, the file alone or the whole
// server, and answers again when the clerk is asked: after No the run stops before its
// backup, WipFile.Bak keeping the earlier copy and nothing archived; after Yes it
// archives the jobs as they are.
TEST_F(JobArchiveRun, AWipFileOutOfReachAtTheLookIsNeverArchivedAsEmpty)
{
    station.catalogue.setMainWindowUp();
    const QByteArray wip = slotBytes(60, 8) + slotBytes(61, 3) + slotBytes(62, 3);
    const QByteArray earlierBackup = slotBytes(40, 3);
    for (const OutageAtTheLook::Reach reach : {OutageAtTheLook::WholeServer, OutageAtTheLook::FileAlone}) {
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(std::string(reach == OutageAtTheLook::FileAlone ? "the file alone" : "the whole server") +
                         (answer == Answer::No ? ", No" : ", Yes"));
            const QByteArray arc = startWith(wip);
            writeFile(station.paths.WipFileBakPath, earlierBackup);
            test.dialogs.clear();
            test.dialogs.answer(answer, QStringLiteral("JobsCurrent file.  Do you wish to try again?"));
            if (answer == Answer::No)
                test.dialogs.answer(Answer::Ok, QStringLiteral("your JobRecords have not been archived"));
            JobArchiveRunOutcome outcome;
            {
                OutageAtTheLook outage(test.netDataFolder(), station.paths.WipFilePath, test.dialogs, reach);
                bool failed = false;
                outcome = ArchiveJobRecords(station, failed, {});
                EXPECT_TRUE(outage.wentDown());
            }
            EXPECT_EQ(test.dialogs.pending(), 0);
            EXPECT_EQ(outcome.completed, answer == Answer::Yes);
            if (answer == Answer::No) {
                EXPECT_EQ(readFile(station.paths.WipFilePath), wip);
                EXPECT_EQ(readFile(station.paths.WipFileBakPath), earlierBackup);
                EXPECT_EQ(readFile(station.paths.WipFileArcPath), arc);
            } else {
                EXPECT_EQ(wipNumbers(), (QList<qint32>{61, 62}));
                EXPECT_EQ(readFile(station.paths.WipFileBakPath), wip);
                EXPECT_EQ(readFile(station.paths.WipFileArcPath), arc + archivedBytes(60));
            }
        }
    }
}

TEST_F(JobArchiveRun, AFailureBeforeTheReplacementLeavesEveryFileAsItWas)
{
    const QByteArray wip = slotBytes(60, 8) + slotBytes(61, 3) + slotBytes(62, 8);
    const QByteArray arc = startWith(wip);
    JobArchiveRunHooks hooks;
    hooks.beforeReplace = [this] {
        // The archive holds the appended jobs by now.
        EXPECT_GT(QFileInfo(station.paths.WipFileArcPath).size(), archivedBytes(50).size());
        throw FileError(err::DiskFull, station.paths.WipFilePath);
    };
    const JobArchiveRunOutcome outcome = run(hooks);
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(readFile(station.paths.WipFilePath), wip);
    EXPECT_EQ(readFile(station.paths.WipFileArcPath), arc);
    EXPECT_EQ(readFile(station.paths.WipFileLogPath), le32(1));
    EXPECT_FALSE(QFile::exists(station.paths.WipFileTmpPath));
    EXPECT_TRUE(test.dialogs.lastText().startsWith(QStringLiteral("Encountered a 'Disk full' while attempting to copy '")))
        << test.dialogs.lastText().toStdString();
    EXPECT_TRUE(test.dialogs.lastText().endsWith(QStringLiteral("your JobRecords have not been archived.")));

    // A second run archives each job once.
    ASSERT_TRUE(run().completed);
    EXPECT_EQ(readFile(station.paths.WipFileArcPath), arc + archivedBytes(60) + archivedBytes(62));
    EXPECT_EQ(readFile(station.paths.WipFileLogPath).size(), 12);
}

// A failure while the archive and its log are written (here another station holding
// one of them) names that file and says the archive was taken back, never the backup
// copy's message; WipFile and the archive stay as they were and a later run archives
// each job once.
TEST_F(JobArchiveRun, AFailureWhileTheArchiveIsWrittenNamesThatFileAndArchivesNothing)
{
    const QByteArray wip = slotBytes(60, 8) + slotBytes(61, 3);
    const QByteArray arc = startWith(wip);
    for (const QString& held : {station.paths.WipFileArcPath, station.paths.WipFileLogPath}) {
        SCOPED_TRACE(held.toStdString());
        TestStation other(test);
        const ExclusiveWriteSection holding(other.station(), held);
        const JobArchiveRunOutcome outcome = run();
        EXPECT_FALSE(outcome.completed);
        const QString told = test.dialogs.lastText();
        EXPECT_TRUE(told.contains(QStringLiteral("'") + held + QStringLiteral("'"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("has been taken back"))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral("none of your JobRecords have been archived.")));
        EXPECT_FALSE(told.contains(station.paths.WipFileBakPath)) << told.toStdString();
        EXPECT_EQ(readFile(station.paths.WipFilePath), wip);
        EXPECT_EQ(readFile(station.paths.WipFileArcPath), arc);
        EXPECT_EQ(readFile(station.paths.WipFileLogPath), le32(1));
    }
    ASSERT_TRUE(run().completed);
    EXPECT_EQ(readFile(station.paths.WipFileArcPath), arc + archivedBytes(60));
    EXPECT_EQ(wipNumbers(), (QList<qint32>{61}));
}

// A failed run whose take-back fails in its turn (the disk refusing the cut of the log or
// of the archive) says which files still hold what it added, never that all was taken
// back; the journal stays, and the next run cuts those files back first and archives each
// job once. Both failures after the appends: while the working copy is written, and
// while WipFile is replaced.
TEST_F(JobArchiveRun, ATakeBackThatFailsSaysWhatStaysAndTheNextRunFinishesIt)
{
    const QByteArray wip = slotBytes(60, 8) + slotBytes(61, 3) + slotBytes(62, 8);
    const QString arcPath = station.paths.WipFileArcPath;
    const QString logPath = station.paths.WipFileLogPath;
    struct Case {
        bool whileReplacing;
        QString refusedCut;
        QString stays;
    };
    const Case cases[] = {
        {false, logPath, QStringLiteral("'") + logPath + QStringLiteral("' and '") + arcPath + QStringLiteral("'")},
        {false, arcPath, QStringLiteral("'") + arcPath + QStringLiteral("'")},
        {true, logPath, QStringLiteral("'") + logPath + QStringLiteral("' and '") + arcPath + QStringLiteral("'")},
        {true, arcPath, QStringLiteral("'") + arcPath + QStringLiteral("'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.whileReplacing << " " << c.refusedCut.toStdString());
        const QByteArray arc = startWith(wip);
        JobArchiveRunHooks hooks;
        const auto fail = [this] { throw FileError(err::DiskFull, station.paths.WipFileTmpPath); };
        (c.whileReplacing ? hooks.beforeReplace : hooks.afterAppend) = fail;
        hooks.beforeCut = [&c](const QString& path) {
            if (path == c.refusedCut)
                throw FileError(err::DeviceIoError, path);
        };
        EXPECT_FALSE(run(hooks).completed);
        const QString told = test.dialogs.lastText();
        EXPECT_TRUE(told.contains(QStringLiteral("What had been added to ") + c.stays +
                                  QStringLiteral(" could not be taken back; the next archive run takes it back")))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("has been taken back"))) << told.toStdString();
        EXPECT_GT(readFile(arcPath).size(), arc.size());
        EXPECT_EQ(readFile(logPath).size() > 4, c.refusedCut == logPath);
        EXPECT_EQ(readFile(station.paths.WipFilePath), wip);
        EXPECT_TRUE(QFile::exists(arcPath + ".run"));

        ASSERT_TRUE(run().completed);
        EXPECT_EQ(readFile(arcPath), arc + archivedBytes(60) + archivedBytes(62));
        EXPECT_EQ(readFile(logPath), le32(1) + le32(arc.size() + 1) + le32(2 * arc.size() + 1));
        EXPECT_EQ(wipNumbers(), (QList<qint32>{61}));
        EXPECT_FALSE(QFile::exists(arcPath + ".run"));
    }
}

// While a failed run's appends stand past the last archived job (their cut refused), that
// job does not grow into them: the next run cuts them back, and with them what it grew.
TEST_F(JobArchiveRun, TheLastArchivedJobDoesNotGrowIntoWhatAFailedRunLeftToBeCut)
{
    const QByteArray wip = slotBytes(60, 8) + slotBytes(61, 3);
    const QString arcPath = station.paths.WipFileArcPath;
    const QByteArray arc = startWith(wip);
    JobArchiveRunHooks hooks;
    hooks.beforeReplace = [this] { throw FileError(err::DiskFull, station.paths.WipFilePath); };
    hooks.beforeCut = [&arcPath](const QString& path) {
        if (path == arcPath)
            throw FileError(err::DeviceIoError, path);
    };
    EXPECT_FALSE(run(hooks).completed);
    ASSERT_GT(readFile(arcPath).size(), arc.size());

    std::array<QString, 16> texts;
    texts[13] = QStringLiteral("grown description");
    EXPECT_EQ(SaveArchivedJobInPlace(station, 1, 50, texts), ArchiveSaveResult::DoesNotFit);

    ASSERT_TRUE(run().completed);
    EXPECT_EQ(readFile(arcPath), arc + archivedBytes(60));
    // Once the run's leftovers are gone the last job grows again.
    EXPECT_EQ(SaveArchivedJobInPlace(station, 2, 60, texts), ArchiveSaveResult::Written);
}

// A run stopped between its appends and the replacement (a kill) leaves a journal: the
// next run, or the finishing on its own, takes back what it appended, so every job is
// archived once, even when WipFile was replaced meanwhile; a journal left after the
// replacement cuts nothing.
TEST_F(JobArchiveRun, ARunStoppedBeforeTheReplacementIsTakenBackAndItsJobsArchivedOnce)
{
    const QByteArray wip = slotBytes(60, 8) + slotBytes(61, 3);
    const QByteArray arc = startWith(wip);
    struct Stopped {};
    JobArchiveRunHooks hooks;
    hooks.beforeReplace = [] { throw Stopped{}; };
    EXPECT_THROW(run(hooks), Stopped);
    station.catalogue.CloseJobsCurrentAuxiliaryFiles();
    EXPECT_EQ(readFile(station.paths.WipFileArcPath), arc + archivedBytes(60));
    EXPECT_EQ(readFile(station.paths.WipFilePath), wip);

    // Another station inserts a job meanwhile, replacing WipFile by a new file.
    QFile::remove(station.paths.WipFilePath);
    writeFile(station.paths.WipFilePath, wip + slotBytes(63, 3));
    FinishInterruptedJobArchive(station);
    EXPECT_EQ(readFile(station.paths.WipFileArcPath), arc);
    EXPECT_EQ(readFile(station.paths.WipFileLogPath), le32(1));
    EXPECT_FALSE(QFile::exists(station.paths.WipFileArcPath + ".run"));

    EXPECT_THROW(run(hooks), Stopped);
    station.catalogue.CloseJobsCurrentAuxiliaryFiles();
    ASSERT_TRUE(run().completed);
    EXPECT_EQ(readFile(station.paths.WipFileArcPath), arc + archivedBytes(60));
    EXPECT_EQ(readFile(station.paths.WipFileLogPath), le32(1) + le32(arc.size() + 1));
    EXPECT_EQ(wipNumbers(), (QList<qint32>{61, 63}));
    EXPECT_FALSE(QFile::exists(station.paths.WipFileArcPath + ".run"));

    // A journal left after the replacement names jobs WipFile no longer holds.
    writeFile(station.paths.WipFileArcPath + ".run", "0 0\r\n" + QByteArray(slotBytes(60, 8).left(4).toHex()) +
                                                       QByteArray(slotBytes(60, 8).mid(8, 8).toHex()) +
                                                       QByteArray(slotBytes(60, 8).mid(18, 50).toHex()) + "\r\n");
    FinishInterruptedJobArchive(station);
    EXPECT_EQ(readFile(station.paths.WipFileArcPath), arc + archivedBytes(60));
    EXPECT_FALSE(QFile::exists(station.paths.WipFileArcPath + ".run"));
}

// A journal whose lengths would cut more than the stopped run's own whole records (the
// whole archive, into the job before, past the ends, part of a log entry) cuts nothing:
// the run is refused naming the journal, which stays; a journal that fits is carried out.
TEST_F(JobArchiveRun, AJournalThatDoesNotFitTheRunsRecordsCutsNothingAndRefusesTheRun)
{
    const QByteArray before = archivedBytes(50);
    const QByteArray arc = before + archivedBytes(60);
    const QByteArray log = le32(1) + le32(before.size() + 1);
    const QByteArray wip = slotBytes(60, 8) + slotBytes(61, 3);
    const QByteArray key = slotBytes(60, 8).left(4).toHex() + slotBytes(60, 8).mid(8, 8).toHex() +
                           slotBytes(60, 8).mid(18, 50).toHex() + "\r\n";
    const QString journal = station.paths.WipFileArcPath + ".run";
    const auto lengths = [](qint64 a, qint64 l) { return QByteArray::number(a) + ' ' + QByteArray::number(l) + "\r\n"; };
    const QByteArray refused[] = {
        lengths(0, 0) + key,                          // the job archived before goes too
        lengths(arc.size() - 100, 4) + key,           // into the job archived before
        lengths(before.size(), 3) + key,              // part of a log entry
        lengths(before.size(), 8) + key,              // the run's entry kept, its job cut
        lengths(arc.size() + 1000, 8) + key,          // past the archive's end
        lengths(before.size(), 12) + key,             // past the log's end
        lengths(before.size() - 14, 4) + key,         // on no record's start
        lengths(0, 0) + QByteArray(MaxArchiveRunJournalBytes, 'k') + key,  // over the size a journal may have
    };
    for (const QByteArray& text : refused) {
        SCOPED_TRACE(text.left(40).toStdString());
        writeFile(station.paths.WipFileArcPath, arc);
        writeFile(station.paths.WipFileLogPath, log);
        writeFile(station.paths.WipFilePath, wip);
        writeFile(journal, text);
        EXPECT_FALSE(FinishInterruptedJobArchive(station));
        EXPECT_FALSE(run().completed);
        EXPECT_EQ(test.dialogs.lastText(), ArchiveRunJournalRefusalText(journal));
        EXPECT_EQ(readFile(station.paths.WipFileArcPath), arc);
        EXPECT_EQ(readFile(station.paths.WipFileLogPath), log);
        EXPECT_EQ(readFile(station.paths.WipFilePath), wip);
        EXPECT_TRUE(QFile::exists(journal));
    }
    writeFile(journal, lengths(before.size(), 4) + key);
    ASSERT_TRUE(run().completed);
    EXPECT_EQ(readFile(station.paths.WipFileArcPath), arc);
    EXPECT_EQ(readFile(station.paths.WipFileLogPath), log);
    EXPECT_EQ(wipNumbers(), QList<qint32>{61});
    EXPECT_FALSE(QFile::exists(journal));
}

TEST_F(JobArchiveRun, AJobAnotherStationCreatesDuringTheRunIsKept)
{
    TestStation otherTest(test);
    Station& other = otherTest.station();
    writeFile(station.paths.WipFilePath, slotBytes(60, 8) + slotBytes(61, 3));
    NewJob job;
    job.InvNmbr = QStringLiteral("62");
    job.Boxes[0] = QStringLiteral("Newcomer");
    job.Desk = QStringLiteral("BB");
    JobArchiveRunHooks hooks;
    bool refused = false;
    hooks.beforeReplace = [&] {
        // The other station's write waits for WipFile and is refused while the run holds it.
        try {
            CreateJobRecord(other, job);
        } catch (const FileError& error) {
            refused = error.number() == err::PermissionDenied;
        }
    };
    ASSERT_TRUE(run(hooks).completed);
    EXPECT_TRUE(refused);
    ASSERT_EQ(CreateJobRecord(other, job), JobRecordResult::Written);
    EXPECT_EQ(wipNumbers(), (QList<qint32>{61, 62}));
}

} // namespace
