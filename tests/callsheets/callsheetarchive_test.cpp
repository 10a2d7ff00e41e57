/*
 * Checks the run that moves finished call sheets into the archive, drops old notices and closes
 * the gaps in the call sheet file. The helpers lay out the expected files field by field instead
 * of using the program's record encoder. A run appends records to the archive and their positions
 * to the log, and then replaces the call sheet file; a journal beside the archive lets the next
 * run take back appends whose replacement never came. The tests stop or fail runs between these
 * steps and compare the shared files before and after.
 */
#include "callsheet_fixture.h"

#include "callsheets/callsheetarchiverun.h"
#include "core/errors.h"
#include "platform/cp1252.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace wf {
namespace {

using test::TestStation;

// A sheet as the test lays it out, field by field.
struct LaidOutSheet {
    // This field, `wakeUp` and `surveyed` exist only in the slot layout, so archiving a sheet
    // loses them.
    QString hibernate = QStringLiteral("0");
    double wakeUp = 0;
    qint16 desk = 1;
    QString status = QStringLiteral("1");
    QString surveyed = QStringLiteral("0");
    // Written without padding, so it must stay two characters long for the fields behind it to
    // fall in place.
    QString originDesk = QStringLiteral("AL");
    double originTime = 0;
    // Index 10 is the appointment and 13 the description.
    std::array<QString, 15> texts;  // customer name first, more-info notes last
};

void putTexts(RecordWriter& w, const LaidOutSheet& s)
{
    for (const QString& text : s.texts) {
        // The length counts the bytes after conversion, not the characters of the QString. An
        // empty text is a zero length with nothing behind it.
        const QByteArray bytes = toCp1252(text);
        w.int16(qint16(bytes.size())).bytes(bytes);
    }
}

// The slot layout: hibernate option, wake-up, desk, status, surveyed, origin desk,
// origin time, then the 15 texts each after its 2-byte length.
QByteArray slotRecord(const LaidOutSheet& s)
{
    // The part before the texts takes 1 + 8 + 2 + 1 + 1 + 2 + 8 = 23 bytes.
    RecordWriter w;
    w.bytes(toCp1252(s.hibernate)).real(s.wakeUp).int16(s.desk).bytes(toCp1252(s.status));
    w.bytes(toCp1252(s.surveyed)).bytes(toCp1252(s.originDesk)).real(s.originTime);
    putTexts(w, s);
    return w.data();
}

// The archive layout: desk, status, origin desk, origin time, then the texts.
QByteArray archiveRecord(const LaidOutSheet& s)
{
    // Here the part before the texts takes 2 + 1 + 2 + 8 = 13 bytes, and no padding follows the
    // texts, so records differ in length and need the log to be found by number.
    RecordWriter w;
    w.int16(s.desk).bytes(toCp1252(s.status)).bytes(toCp1252(s.originDesk)).real(s.originTime);
    putTexts(w, s);
    return w.data();
}

// A call sheet file as the stations write it: every slot padded to its length.
QByteArray paddedFile(const QList<LaidOutSheet>& sheets)
{
    QByteArray bytes;
    for (const LaidOutSheet& s : sheets)
        bytes += slotRecord(s).leftJustified(callsheetfile::SlotLength, ' ');
    return bytes;
}

// The file archiving leaves: each kept record from the start of its new slot, the
// rest of a slot zero, nothing after the last record.
QByteArray keptFile(const QList<LaidOutSheet>& sheets)
{
    QByteArray bytes;
    for (const LaidOutSheet& s : sheets) {
        // Pads up to the next slot before each record but the first. With one record written, the
        // size divided by the slot length is 0, and 0 + 2 names slot 2; with two written it is 1
        // and names slot 3. This holds while each record is shorter than a slot. Positions count
        // from 1, hence the - 1.
        if (!bytes.isEmpty())
            bytes = bytes.leftJustified(CallsheetSlotPosition(int(bytes.size() / callsheetfile::SlotLength) + 2) - 1, '\0');
        bytes += slotRecord(s);
    }
    return bytes;
}

// Each entry is the 4-byte position, counted from 1, at which a record starts in the archive;
// entry n belongs to the nth record.
QByteArray logOf(const QList<qint32>& positions)
{
    RecordWriter w;
    for (const qint32 p : positions)
        w.int32(p);
    return w.data();
}

LaidOutSheet sheet(const QString& status, const QString& name, const QDateTime& origin)
{
    LaidOutSheet s;
    s.status = status;
    s.texts[0] = name;
    s.originTime = toStoredDate(origin);
    return s;
}

// The run takes its date from the fixed clock, and the age of a notice is judged by that date.
class CallsheetArchiveTest : public ::testing::Test {
protected:
    // A run at 12:30 am on Thursday.
    void SetUp() override { ts.clock.setFixed(QDateTime(QDate(2026, 4, 16), QTime(0, 30))); }

    Station& station() { return ts.station(); }
    const DataFilePaths& paths() { return station().paths; }
    QByteArray read(const QString& path) { return ts.readFile(path); }
    void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    CallsheetArchiveOutcome archive() { return ArchiveCallsheetFile(station(), ts.clock.today()); }
    // A run stopped between its appends and the replacement of the call sheet file.
    void archiveStoppedBeforeTheReplacement()
    {
        // A type known only inside this function, so the expected throw can come from nowhere but
        // the hook.
        struct Stopped {};
        stopBeforeCallsheetReplace = [] { throw Stopped{}; };
        EXPECT_THROW(archive(), Stopped);
        // The hook outlives this call; left in place, it would stop the next run as well.
        stopBeforeCallsheetReplace = nullptr;
        // The throw cut the run short, so the archive files are closed here before the same
        // station archives again.
        station().catalogue.CloseCallsheetArchiveFiles();
    }

    // Only 31 minutes before the run but on the day before, which is enough to make a notice old:
    // the date decides, not the hours.
    const QDateTime yesterdayLate{QDate(2026, 4, 15), QTime(23, 59)};
    const QDateTime todayEarly{QDate(2026, 4, 16), QTime(0, 10)};
    TestStation ts;
};

// Twelve sheets try the rules. Four stay, three are archived and two go as old notices; the other
// three (status "3", discarded, blank name) are dropped and appear in none of the three counts.
TEST_F(CallsheetArchiveTest, MovesTheFinishedSheetsIntoTheArchiveAndRenumbersTheRest)
{
    const LaidOutSheet current = sheet("1", QStringLiteral("KEPT CURRENT"), yesterdayLate);
    LaidOutSheet done = sheet("5", QStringLiteral("SMITH"), yesterdayLate);
    done.surveyed = QStringLiteral("1");
    const LaidOutSheet deleted = sheet("3", QStringLiteral("MARKED DELETE"), yesterdayLate);
    // Neither the spaces nor the letter case saves this sheet from being dropped, although its
    // status is still "1".
    const LaidOutSheet discardable = sheet("1", QStringLiteral("  callsheet DISCARDED "), yesterdayLate);
    LaidOutSheet discardedWithAppointment = sheet("1", QStringLiteral("Callsheet discarded"), yesterdayLate);
    // An appointment outweighs the discard mark, so this sheet is kept.
    discardedWithAppointment.texts[10] = QStringLiteral("Fri 4/17 am");
    const LaidOutSheet oldAlert = sheet("1", QStringLiteral("WipAlert: job 1234"), yesterdayLate);
    // Finished and from today, so it is archived like an ordinary sheet; desk 2 shows that the run
    // is not limited to desk 1.
    LaidOutSheet todaysAlert = sheet("4", QStringLiteral("WIPALERT: job 1240"), todayEarly);
    todaysAlert.desk = 2;
    LaidOutSheet sleeping = sheet("2", QStringLiteral("SLEEPING"), yesterdayLate);
    // A sleeper stays, and its option and wake-up time must survive the move from slot 8 to slot
    // 3.
    sleeping.hibernate = QStringLiteral("1");
    sleeping.wakeUp = toStoredDate(QDateTime(QDate(2026, 4, 20), QTime(8, 15)));
    LaidOutSheet job = sheet("4", QStringLiteral("JONES"), yesterdayLate);
    // The line break, the bar and the letter outside ASCII must come through unchanged, since a
    // text is bounded by its length and not by a separator.
    job.texts = {QStringLiteral("JONES"), QStringLiteral("12 Elm"), QStringLiteral("Ventura"),
                 QStringLiteral("805-555-1212|22"), {}, {}, {}, {}, {}, {}, QStringLiteral("Mon 4/13"),
                 QStringLiteral("WASHER"), QStringLiteral("MAYTAG"), QStringLiteral("Leaks\r\nat the door"),
                 QStringLiteral("Notes \xe9")};
    // A status that is no digit matches no rule for leaving, so the sheet stays.
    const LaidOutSheet odd = sheet("x", QStringLiteral("NO DIGIT STATUS"), yesterdayLate);
    // Status "5" alone would archive it, but the notice rule goes first and the sheet is dropped.
    const LaidOutSheet oldNotice = sheet("5", QStringLiteral("notice re unreported jobs"), yesterdayLate);
    const LaidOutSheet blankSlot = sheet("1", QString(), yesterdayLate);

    const QByteArray before = paddedFile({current, done, deleted, discardable, discardedWithAppointment, oldAlert,
                                          todaysAlert, sleeping, job, odd, oldNotice, blankSlot});
    write(paths().CllShtFlPath, before);

    const CallsheetArchiveOutcome outcome = archive();

    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.kept, 4);
    EXPECT_EQ(outcome.archived, 3);
    EXPECT_EQ(outcome.oldNotices, 2);
    const QByteArray expectedFile = keptFile({current, discardedWithAppointment, sleeping, odd});
    EXPECT_EQ(read(paths().CllShtFlPath), expectedFile);
    // 13 bytes before the texts, 30 for the fifteen lengths and 5 for SMITH.
    EXPECT_EQ(archiveRecord(done).size(), 48);
    const QByteArray expectedArchive = archiveRecord(done) + archiveRecord(todaysAlert) + archiveRecord(job);
    EXPECT_EQ(read(paths().CllShtFlArcPath), expectedArchive);
    // The first record's 48 bytes put the second at 49. That one is 61 bytes long, 18 of them its
    // name, so the third starts at 110.
    EXPECT_EQ(read(paths().CllshtLgArcPath),
              logOf({1, 1 + 48, qint32(1 + 48 + archiveRecord(todaysAlert).size())}));
    // The backup holds the file as it stood before the run, while the working copy ends up equal
    // to the new file.
    EXPECT_EQ(read(paths().CllShtFlBakPath), before);
    EXPECT_EQ(read(paths().CllShtFlTmpPath), expectedFile);
    EXPECT_EQ(test::readSlot(station(), 3).WakeUpDate, sleeping.wakeUp);
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
    EXPECT_FALSE(station().catalogue.isOpen(callsheetfile::FileNumber));
    EXPECT_FALSE(station().catalogue.isOpen(callsheetarchive::ArchiveFileNumber));
    TestStation other(ts);
    // Another station can take the write section at once, so the run has let go of it.
    EXPECT_TRUE(ExclusiveWriteSection::tryTake(other.station(), paths().CllShtFlPath).has_value());

    // The browser's reading of what was archived.
    station().catalogue.OpenCallsheetArchiveFiles();
    const ArchivedCallsheetRead third = ReadArchivedCallsheet(station(), 3);
    station().catalogue.CloseCallsheetArchiveFiles();
    ASSERT_TRUE(third.whole()) << third.failure.toStdString();
    EXPECT_EQ(third.position, 1 + 48 + archiveRecord(todaysAlert).size());
    EXPECT_EQ(third.record.Description, job.texts[13]);
    EXPECT_EQ(third.record.MoreInfo, job.texts[14]);
    EXPECT_EQ(third.record.Status, QStringLiteral("4"));
}

TEST_F(CallsheetArchiveTest, AppendsAfterWhatTheArchiveHoldsAndLeavesItAloneWithNothingFinished)
{
    const LaidOutSheet earlier = sheet("5", QStringLiteral("ARCHIVED LAST WEEK"), yesterdayLate);
    const QByteArray archived = archiveRecord(earlier);
    write(paths().CllShtFlArcPath, archived);
    write(paths().CllshtLgArcPath, logOf({1}));

    const LaidOutSheet a = sheet("1", QStringLiteral("A"), todayEarly);
    const LaidOutSheet b = sheet("2", QStringLiteral("B"), todayEarly);
    // Status "3" is dropped without being archived, so the call sheet file shrinks while archive
    // and log keep their bytes.
    write(paths().CllShtFlPath, paddedFile({a, sheet("3", QStringLiteral("GONE"), todayEarly), b}));
    EXPECT_TRUE(archive().done);
    EXPECT_EQ(read(paths().CllShtFlPath), keptFile({a, b}));
    EXPECT_EQ(read(paths().CllShtFlArcPath), archived);
    EXPECT_EQ(read(paths().CllshtLgArcPath), logOf({1}));

    const LaidOutSheet c = sheet("5", QStringLiteral("C"), todayEarly);
    write(paths().CllShtFlPath, paddedFile({c, a}));
    EXPECT_TRUE(archive().done);
    EXPECT_EQ(read(paths().CllShtFlArcPath), archived + archiveRecord(c));
    // The earlier record takes 61 bytes, so C is logged at 62, behind what was already there.
    EXPECT_EQ(read(paths().CllshtLgArcPath), logOf({1, qint32(archived.size() + 1)}));
    EXPECT_EQ(read(paths().CllShtFlPath), keptFile({a}));
}

// A station stopped between the appends and the replacement leaves the sheets in both
// files; the next run takes the archive back first, so each sheet is archived once.
TEST_F(CallsheetArchiveTest, ARunStoppedBeforeTheReplacementIsUndoneByTheNextSoNoSheetIsArchivedTwice)
{
    const LaidOutSheet a = sheet("1", QStringLiteral("A"), todayEarly);
    const LaidOutSheet finished = sheet("5", QStringLiteral("FINISHED"), todayEarly);
    write(paths().CllShtFlPath, paddedFile({finished, a}));
    archiveStoppedBeforeTheReplacement();
    EXPECT_EQ(read(paths().CllShtFlArcPath), archiveRecord(finished));
    EXPECT_EQ(read(paths().CllShtFlPath), paddedFile({finished, a}));

    // Another station saves into the same file meanwhile: still the file the run was to replace.
    const LaidOutSheet b = sheet("2", QStringLiteral("B"), todayEarly);
    write(paths().CllShtFlPath, paddedFile({finished, a, b}));
    EXPECT_TRUE(archive().done);
    // One copy and not two: the second run cut off the first append before adding FINISHED again.
    EXPECT_EQ(read(paths().CllShtFlArcPath), archiveRecord(finished));
    EXPECT_EQ(read(paths().CllshtLgArcPath), logOf({1}));
    EXPECT_EQ(read(paths().CllShtFlPath), keptFile({a, b}));
    EXPECT_FALSE(QFileInfo::exists(paths().CllShtFlArcPath + ".run"));
}

// A stopped run's journal whose lengths would cut more than that run's own whole
// records (the sheet archived before it, part of one, part of a log entry, more entries
// than the run appended) cuts nothing: the run stops naming the journal, which stays.
TEST_F(CallsheetArchiveTest, AJournalThatDoesNotFitTheRunsRecordsCutsNothingAndStopsTheRun)
{
    const LaidOutSheet early = sheet("5", QStringLiteral("EARLY"), todayEarly);
    const LaidOutSheet finished = sheet("5", QStringLiteral("FINISHED"), todayEarly);
    const LaidOutSheet a = sheet("1", QStringLiteral("A"), todayEarly);
    write(paths().CllShtFlPath, paddedFile({early, a}));
    // A whole run comes first, so that the archive holds a record the stopped run did not add. It
    // is 48 bytes long: 13 + 30 + 5 for EARLY.
    ASSERT_TRUE(archive().done);
    const qint64 before = read(paths().CllShtFlArcPath).size();
    write(paths().CllShtFlPath, paddedFile({finished, a}));
    archiveStoppedBeforeTheReplacement();
    const QString journal = paths().CllShtFlArcPath + ".run";
    const QByteArray written = read(journal);
    const QList<QByteArray> words = written.simplified().split(' ');
    // The words start with the archive length and the log length before the run and the number of
    // records it appended. The last two are passed on unchanged, so that only the first three are
    // wrong in the cases below.
    ASSERT_EQ(words.size(), 5);
    ASSERT_EQ(words[0].toLongLong(), before);
    const QByteArray identity = words[3] + ' ' + words[4] + "\r\n";
    const QByteArray archived = read(paths().CllShtFlArcPath);
    const QByteArray log = read(paths().CllshtLgArcPath);
    ASSERT_EQ(log.size(), 8);
    // The fitting start is "48 4 1". In turn these would cut both files to nothing, cut into EARLY
    // at 43, split a log entry at 3, claim that no record was appended, and keep both log entries
    // while the archive loses FINISHED.
    for (const QByteArray& lengths : {QByteArray("0 0 1 "), QByteArray::number(before - 5) + " 4 1 ",
                                      QByteArray::number(before) + " 3 1 ", QByteArray::number(before) + " 4 0 ",
                                      QByteArray::number(before) + " 8 1 "}) {
        SCOPED_TRACE(lengths.toStdString());
        write(journal, lengths + identity);
        ts.dialogs.answer(Answer::Ok, QDir::toNativeSeparators(journal));
        EXPECT_FALSE(archive().done);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(read(paths().CllShtFlArcPath), archived);
        EXPECT_EQ(read(paths().CllshtLgArcPath), log);
        EXPECT_EQ(read(paths().CllShtFlPath), paddedFile({finished, a}));
        EXPECT_TRUE(QFileInfo::exists(journal));
    }
    // With its own text back the journal is obeyed: FINISHED is cut off and appended again, which
    // gives the same bytes as before.
    write(journal, written);
    EXPECT_TRUE(archive().done);
    EXPECT_EQ(read(paths().CllShtFlArcPath), archived);
    EXPECT_EQ(read(paths().CllshtLgArcPath), log);
    EXPECT_FALSE(QFileInfo::exists(journal));
}

// The journal of a run that did replace the file (stopped just after) cuts nothing.
TEST_F(CallsheetArchiveTest, AJournalLeftAfterTheReplacementKeepsWhatTheRunArchived)
{
    const LaidOutSheet a = sheet("1", QStringLiteral("A"), todayEarly);
    write(paths().CllShtFlPath, paddedFile({sheet("5", QStringLiteral("FINISHED"), todayEarly), a}));
    EXPECT_TRUE(archive().done);
    const QByteArray archived = read(paths().CllShtFlArcPath);
    ASSERT_FALSE(archived.isEmpty());

    // Taken at their word, the lengths 0 and 0 would empty archive and log, so the contents
    // surviving shows that nothing was cut.
    write(paths().CllShtFlArcPath + ".run", "0 0 1 1\r\n");
    FinishInterruptedCallsheetArchive(station());
    EXPECT_EQ(read(paths().CllShtFlArcPath), archived);
    EXPECT_EQ(read(paths().CllshtLgArcPath), logOf({1}));
    EXPECT_FALSE(QFileInfo::exists(paths().CllShtFlArcPath + ".run"));
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(CallsheetArchiveFailureTest, AFailureStopsTheRunWithTheFileNamedAndLeavesTheSharedFilesAsTheyWere)
{
    // `fault` is applied to a station whose files are already written; `told` gives the text
    // expected in its message.
    struct Case {
        const char* name;
        std::function<void(TestStation&)> fault;
        std::function<QString(const DataFilePaths&)> told;
    };
    // Takes a member pointer and not a path, since each case builds its own station and the path
    // is known only then.
    const auto named = [](QString DataFilePaths::*path) {
        return [path](const DataFilePaths& p) { return QDir::toNativeSeparators(p.*path); };
    };
    // In the first two cases a directory with something in it stands where the file should be, so
    // it can be neither opened for writing nor removed as a file.
    const QList<Case> cases = {
        {"backup cannot be written",
         [](TestStation& t) { QDir().mkpath(t.station().paths.CllShtFlBakPath + QStringLiteral("/x")); },
         named(&DataFilePaths::CllShtFlBakPath)},
        {"working copy cannot be removed",
         [](TestStation& t) { QDir().mkpath(t.station().paths.CllShtFlTmpPath + QStringLiteral("/x")); },
         named(&DataFilePaths::CllShtFlTmpPath)},
        {"fault after the appends, before the replacement",
         [](TestStation& t) {
             // Fails the close of the call sheet file alone. By then B and C are in the archive,
             // so the run has to take them out again.
             t.station().catalogue.closeFault = [](int number) {
                 return number == callsheetfile::FileNumber ? err::DeviceIoError : 0;
             };
         },
         named(&DataFilePaths::CllShtFlPath)},
        {"damaged slot",
         [](TestStation& t) {
             QByteArray bytes = t.readFile(t.station().paths.CllShtFlPath);
             // Hits the second byte of the length of slot 3's customer name. Read low byte first,
             // the length 1 of "C" becomes 0x7f01, or 32513.
             bytes[CallsheetSlotPosition(3) - 1 + callsheetfile::FixedLength + 1] = char(0x7f);
             writeBytes(t.station().paths.CllShtFlPath, bytes);
         },
         [](const DataFilePaths&) { return QStringLiteral("Callsheet Record # 3 cannot be read"); }},
    };
    const QDateTime day(QDate(2026, 4, 16), QTime(0, 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestStation t;
        const DataFilePaths& p = t.station().paths;
        writeBytes(p.CllShtFlPath, paddedFile({sheet("1", QStringLiteral("A"), day), sheet("5", QStringLiteral("B"), day),
                                               sheet("4", QStringLiteral("C"), day)}));
        writeBytes(p.CllShtFlArcPath, archiveRecord(sheet("5", QStringLiteral("EARLIER"), day)));
        writeBytes(p.CllshtLgArcPath, logOf({1}));
        c.fault(t);
        // Read after the fault, because the damaged slot changes the call sheet file before the
        // run starts.
        const QList<QByteArray> before = {t.readFile(p.CllShtFlPath), t.readFile(p.CllShtFlArcPath),
                                          t.readFile(p.CllshtLgArcPath)};
        t.dialogs.answer(Answer::Ok, c.told(p));

        EXPECT_FALSE(ArchiveCallsheetFile(t.station(), day.date()).done);

        // The hook would go on failing this station's closes, so it comes off before the checks.
        t.station().catalogue.closeFault = nullptr;
        EXPECT_EQ(t.dialogs.pending(), 0);
        // With no message shown, value(0) gives a default entry, so the comparison fails instead
        // of reading past the end.
        EXPECT_EQ(t.dialogs.transcript().value(0).title, ArchiveWarningTitle);
        EXPECT_TRUE(t.readFile(p.CllShtFlPath) == before[0]);
        // Only EARLIER may be left, including in the case that fails after the appends.
        EXPECT_TRUE(t.readFile(p.CllShtFlArcPath) == before[1]);
        EXPECT_TRUE(t.readFile(p.CllshtLgArcPath) == before[2]);
        TestStation other(t);
        EXPECT_TRUE(ExclusiveWriteSection::tryTake(other.station(), p.CllShtFlPath).has_value());
        // A failed run must give up both write sections, or the other stations could no longer
        // save or archive.
        EXPECT_TRUE(ExclusiveWriteSection::tryTake(other.station(), p.CllShtFlArcPath).has_value());
    }
}

TEST(CallsheetArchiveFailureTest, AFailedCloseOfTheArchiveFilesEndsTheProgramWithTheCataloguesMessageAfterAWholeRun)
{
    TestStation t;
    const DataFilePaths& p = t.station().paths;
    const QDateTime day(QDate(2026, 4, 16), QTime(0, 30));
    const LaidOutSheet kept = sheet("1", QStringLiteral("KEPT"), day);
    const LaidOutSheet done = sheet("5", QStringLiteral("DONE"), day);
    writeBytes(p.CllShtFlPath, paddedFile({done, kept}));
    // Fails the close of the archive file alone, so the steps before it go through.
    t.station().catalogue.closeFault = [](int number) {
        return number == callsheetarchive::ArchiveFileNumber ? err::DeviceIoError : 0;
    };
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unexpected error # 57 occurred: ") + errorDescription(err::DeviceIoError));

    // Unlike the failures above, this one leaves by an exception and not with `done` false, and
    // the finished work is not undone.
    EXPECT_THROW(ArchiveCallsheetFile(t.station(), day.date()), ProgramEnded);

    t.station().catalogue.closeFault = nullptr;
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.ending.endings(), 1);
    // The close comes after the replacement: what was archived is out of the call sheet file.
    EXPECT_EQ(t.readFile(p.CllShtFlPath), keptFile({kept}));
    EXPECT_EQ(t.readFile(p.CllShtFlArcPath), archiveRecord(done));
    EXPECT_EQ(t.readFile(p.CllshtLgArcPath), logOf({1}));
    TestStation other(t);
    // The write section must be freed even when an exception ends the run.
    EXPECT_TRUE(ExclusiveWriteSection::tryTake(other.station(), p.CllShtFlPath).has_value());
}

} // namespace
} // namespace wf
