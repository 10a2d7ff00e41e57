/*
 * Checks that a record saved in place survives a station killed part-way, by way of an intent: a
 * copy of the new bytes, kept in a file beside the data file until the save is done. The tests
 * leave an intent by hand, whole, torn or stale, then open, save or replace the data file through
 * the station's catalogue and compare the bytes on disk. An intent is finished or dropped before
 * the data file is next used, and is marked done in place, so its file may remain when nothing is
 * pending. The last two tests cover the rule for skipping intents and the clearing of old
 * temporaries.
 */
#include "core/writeintent.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/fileset.h"
#include "core/station.h"
#include "startup/copyupdates.h"
#include "support/test_station.h"
#include "support/intent_forms.h"
#include "support/write_intents.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

constexpr int RecordLength = 96;  // SchdList
// With 4096-byte pages, the record has 64 bytes on the first page and 32 on the second, so a save
// cut between the pages would leave it half new and half old.
constexpr int Record43 = 43;      // bytes 4032 to 4127: across the first page boundary

// The records carry no numbers or fields: one fill letter per version is enough to tell old bytes
// from new ones when whole files are compared.
QByteArray records(int count, char fill)
{
    return QByteArray(count * RecordLength, fill);
}

// Only the intent is left and the data file keeps its old bytes, as if the station had been killed
// before writing the record. Records count from 1, so record 43 starts at 42 * 96 = 4032.
void leaveIntentForRecord43(const QString& dataPath, const QByteArray& record)
{
    test::leaveWriteIntent(dataPath, (Record43 - 1) * RecordLength, record);
}

// Each member is built from those above it (the path comes from the station, the station from
// `one`), so their order must be kept. GoogleTest builds a new fixture for each test, but tests
// that loop over cases have to put the data file back themselves.
struct WriteIntentTest : ::testing::Test {
    TestStation one;
    Station& station = one.station();
    const QString path = station.paths.SchdListPath;
    const QByteArray before = records(50, 'o');
    const QByteArray newRecord = QByteArray(RecordLength, 'n');

    // `writeFile` is given a path relative to the station's root, hence the conversion here and
    // wherever the absolute `path` is rewritten.
    void SetUp() override { one.writeFile(QDir(one.root()).relativeFilePath(path), before); }
    // Works on its own copy of the bytes, so `before` can be passed again and again. The
    // replacement has the same length as the record it covers, which leaves the later records
    // where they were.
    QByteArray withNewRecord43(QByteArray file) const
    {
        return file.replace((Record43 - 1) * RecordLength, RecordLength, newRecord);
    }
};

TEST_F(WriteIntentTest, AWholeIntentIsAppliedWhenTheFileIsNextOpened)
{
    leaveIntentForRecord43(path, newRecord);
    // Proves that the new bytes come from the opening below and were not put there by the helper.
    EXPECT_EQ(one.readFile(path), before);

    station.catalogue.OpenScheduleListFile(false);
    EXPECT_FALSE(writeIntentPending(path));
    // Read through the open file: the first reader must already see the finished record. The bytes
    // on disk are compared once the file is closed.
    EXPECT_EQ(station.catalogue.getRecord(32, Record43), newRecord);
    station.catalogue.CloseScheduleListFile();
    EXPECT_EQ(one.readFile(path), withNewRecord43(before));
}

TEST_F(WriteIntentTest, AnAppendCutShortIsCompletedFromItsIntent)
{
    // The file ends where record 43 begins; the append's intent is synced and the
    // first page of the append written when the station is killed.
    const QByteArray shorter = before.left((Record43 - 1) * RecordLength);
    // 42 records, 4032 bytes. The intent has to be made at this length and the file lengthened
    // after it: a file shorter than it was when its intent was made counts as another file, while
    // a longer one is still accepted.
    one.writeFile(QDir(one.root()).relativeFilePath(path), shorter);
    leaveIntentForRecord43(path, newRecord);
    one.writeFile(QDir(one.root()).relativeFilePath(path), shorter + newRecord.left(64));

    station.catalogue.OpenScheduleListFile(false);
    // The 64 bytes already appended end at 4096, which is no whole number of records. Writing the
    // intent's 96 bytes again from 4032 brings the file to 4128 bytes, exactly 43 records.
    EXPECT_EQ(station.catalogue.recordCount(32), Record43);
    EXPECT_EQ(station.catalogue.getRecord(32, Record43), newRecord);
    station.catalogue.CloseScheduleListFile();
    EXPECT_FALSE(writeIntentPending(path));
}

TEST_F(WriteIntentTest, ATornIntentIsDiscardedAndTheRecordStaysOld)
{
    // A case either shortens the intent or changes one byte of it, never both, so a failure points
    // to one kind of damage.
    struct Damage {
        const char* what;
        qint64 keep;      // bytes of the intent kept (-1: all)
        qint64 flipAt;    // byte turned over (-1: none)
    };
    // The intent's layout is header, record bytes, checksum. The cases that cut or change the end
    // count back from this length, so they follow the header and checksum lengths if those change.
    const qint64 whole = writeintent::HeaderLength + RecordLength + writeintent::ChecksumLength;
    const Damage cases[] = {
        {"empty", 0, -1},
        {"half the header", 40, -1},
        {"header only", writeintent::HeaderLength, -1},
        {"half the bytes", writeintent::HeaderLength + 48, -1},
        {"no checksum", whole - 32, -1},
        {"one byte short", whole - 1, -1},
        {"the magic changed", -1, 3},
        {"the sequence number changed", -1, 17},
        {"the file's identity changed", -1, 26},
        {"the offset changed", -1, 41},
        {"the count changed", -1, 49},
        {"a byte of the record changed", -1, 100},
        {"a byte of the checksum changed", -1, whole - 5},
    };
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.what);
        leaveIntentForRecord43(path, newRecord);
        QFile intent(writeIntentPath(path));
        // Guards the offsets in the table: if the helper wrote another length, the cuts and
        // changed bytes would fall in other parts than their labels say.
        ASSERT_EQ(intent.size(), whole);
        if (damage.keep >= 0)
            ASSERT_TRUE(intent.resize(damage.keep));
        if (damage.flipAt >= 0) {
            ASSERT_TRUE(intent.open(QIODevice::ReadWrite));
            intent.seek(damage.flipAt);
            char c = 0;
            intent.getChar(&c);
            // Reading the byte moved the position on by one, so without a second seek the changed
            // byte would overwrite its neighbour.
            intent.seek(damage.flipAt);
            // Turning over one bit always gives a different byte, whatever value stood there.
            intent.putChar(char(c ^ 0x20));
            intent.close();
        }

        station.catalogue.OpenScheduleListFile(false);
        EXPECT_FALSE(writeIntentPending(path));
        station.catalogue.CloseScheduleListFile();
        // The old bytes must stand untouched, which is also why the loop need not write the data
        // file again between cases.
        EXPECT_EQ(one.readFile(path), before);
    }
}

TEST_F(WriteIntentTest, AnIntentIsFinishedBeforeTheNextWriteOfTheFile)
{
    // Opened before the intent is left, so the opening has nothing to finish and the work falls to
    // `putRecord`.
    station.catalogue.OpenScheduleListFile(true);
    leaveIntentForRecord43(path, newRecord);
    const QByteArray second(RecordLength, 's');
    station.catalogue.putRecord(32, 2, second);
    station.catalogue.CloseScheduleListFile();
    EXPECT_FALSE(writeIntentPending(path));
    // Both records must be new: 43 from the waiting intent and 2, at bytes 96 to 191, from the
    // save. Had the save written its own intent first, the only copy of record 43 would have been
    // lost, as one intent file serves every save.
    EXPECT_EQ(one.readFile(path), withNewRecord43(before).replace(RecordLength, RecordLength, second));
}

TEST_F(WriteIntentTest, AStationFindingAnIntentWhileAnotherHoldsTheFileTriesAgainLater)
{
    TestStation two(one);
    Station& other = two.station();
    other.catalogue.OpenScheduleListFile(false);
    leaveIntentForRecord43(path, newRecord);
    // Finishing an intent writes to the data file, which the other station has open. The opening
    // is refused rather than letting the old record be read, and the intent must stay for a later
    // try.
    EXPECT_EQ(station.catalogue.tryOpenGroup(OpenGroup::ScheduleList), err::PermissionDenied);
    EXPECT_TRUE(writeIntentPending(path));
    other.catalogue.CloseScheduleListFile();
    EXPECT_EQ(station.catalogue.tryOpenGroup(OpenGroup::ScheduleList), 0);
    EXPECT_EQ(station.catalogue.getRecord(32, Record43), newRecord);
}

TEST_F(WriteIntentTest, AWriteThatCannotHoldTheFileExclusivelyIsRefusedAndWritesNothing)
{
    TestStation two(one);
    Station& other = two.station();
    other.catalogue.OpenScheduleListFile(false);
    station.catalogue.OpenScheduleListFile(false);
    try {
        // Both stations could open the file, so the conflict shows only at the save, as a thrown
        // `FileError`.
        station.catalogue.putRecord(32, Record43, newRecord);
        ADD_FAILURE() << "the write went ahead while another station had the file open";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), err::PermissionDenied);
    }
    other.catalogue.CloseScheduleListFile();
    // The refusal leaves the file number open and usable: the same save succeeds once the other
    // station has closed, without opening again.
    station.catalogue.putRecord(32, Record43, newRecord);
    EXPECT_FALSE(writeIntentPending(path));
    EXPECT_EQ(one.readFile(path), withNewRecord43(before));

    // A file saved once through its open number is still taken exclusively by the next save.
    other.catalogue.OpenScheduleListFile(false);
    try {
        station.catalogue.putRecord(32, Record43, QByteArray(RecordLength, 'x'));
        ADD_FAILURE() << "the second write went ahead while another station had the file open";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), err::PermissionDenied);
    }
    other.catalogue.CloseScheduleListFile();
    station.catalogue.CloseScheduleListFile();
    // The bytes of the first save still stand, with no 'x' from the refused one.
    EXPECT_EQ(one.readFile(path), withNewRecord43(before));
}

// Reads eight bytes in the machine's own byte order; `memcpy` is used because the address may not
// be aligned for a `qint64`. Nothing checks the length, so callers first assert that the whole
// header is there. The tests read the done mark at 8, the sequence number at 16 and the data
// offset at 40.
qint64 fieldOf(const QByteArray& intent, int at)
{
    qint64 value = 0;
    std::memcpy(&value, intent.constData() + at, sizeof value);
    return value;
}

TEST_F(WriteIntentTest, OneIntentFileServesEverySaveAndEachSaveIsMarkedDoneInPlace)
{
    station.catalogue.OpenScheduleListFile(true);
    for (int save = 1; save <= 3; ++save)
        station.catalogue.putRecord(32, Record43, QByteArray(RecordLength, char('0' + save)));
    const QString intentPath = writeIntentPath(path);
    struct stat first;
    ASSERT_EQ(::stat(QFile::encodeName(intentPath).constData(), &first), 0);
    station.catalogue.putRecord(32, Record43 + 1, newRecord);
    station.catalogue.CloseScheduleListFile();

    struct stat after;
    ASSERT_EQ(::stat(QFile::encodeName(intentPath).constData(), &after), 0);
    // The same inode before and after the fourth save shows that the intent file was written over
    // in place, not made anew or renamed into position.
    EXPECT_EQ(after.st_ino, first.st_ino);
    EXPECT_FALSE(writeIntentPending(path));
    const QByteArray intent = one.readFile(intentPath);
    ASSERT_GE(intent.size(), writeintent::HeaderLength);
    EXPECT_EQ(intent.left(8), QByteArray("WFINTNT3"));
    EXPECT_EQ(fieldOf(intent, 16), 4) << "the fourth save's sequence number";
    // An intent is done when this field equals its sequence number. Here both are 4, so the
    // intent's bytes remain in the file but nothing is pending.
    EXPECT_EQ(fieldOf(intent, 8), 4) << "marked done";
    // 43 * 96 = 4128, where record 44 starts: the file describes the latest save only.
    EXPECT_EQ(fieldOf(intent, 40), qint64(Record43) * RecordLength);
    EXPECT_EQ(one.readFile(path), withNewRecord43(before).replace((Record43 - 1) * RecordLength, RecordLength,
                                                                   QByteArray(RecordLength, '3')).replace(
                                      Record43 * RecordLength, RecordLength, newRecord));
}

TEST_F(WriteIntentTest, AnIntentLeftInTheFirstFormIsFinishedAndTheNextSaveWritesTheNewForm)
{
    // `hash` is the algorithm used for the checksum of the converted intent, and `applied` says
    // whether the record must then reach the data file.
    struct Case {
        const char* what;
        QCryptographicHash::Algorithm hash;
        bool applied;
    };
    const Case cases[] = {
        {"checked with its SHA-256", QCryptographicHash::Sha256, true},
        {"a checksum of the new form under the old magic", QCryptographicHash::Blake2b_256, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case changes record 43, so the old bytes are put back for the second, which
        // expects them to stay.
        one.writeFile(QDir(one.root()).relativeFilePath(path), before);
        leaveIntentForRecord43(path, newRecord);
        const QString intentPath = writeIntentPath(path);
        one.writeFile(QDir(one.root()).relativeFilePath(intentPath), test::firstFormIntentFile(one.readFile(intentPath), c.hash));
        // Holds for the wrongly checked intent too: pending means that something waits to be
        // settled, not that it will prove valid.
        ASSERT_TRUE(writeIntentPending(path));

        station.catalogue.OpenScheduleListFile(true);
        EXPECT_FALSE(writeIntentPending(path));
        // All the old records are alike, so the first stands in for the old record 43.
        EXPECT_EQ(station.catalogue.getRecord(32, Record43), c.applied ? newRecord : before.mid(0, RecordLength));
        const QByteArray next(RecordLength, 'x');
        station.catalogue.putRecord(32, Record43 + 1, next);
        station.catalogue.CloseScheduleListFile();

        const QByteArray intent = one.readFile(intentPath);
        ASSERT_GE(intent.size(), writeintent::HeaderLength);
        EXPECT_EQ(intent.left(8), QByteArray("WFINTNT3"));
        // The two fields are compared with each other, not with a fixed number, since what counts
        // here is only that the save was marked done.
        EXPECT_EQ(fieldOf(intent, 8), fieldOf(intent, 16)) << "marked done";
        EXPECT_FALSE(writeIntentPending(path));
        QByteArray expected = c.applied ? withNewRecord43(before) : before;
        EXPECT_EQ(one.readFile(path), expected.replace(Record43 * RecordLength, RecordLength, next));
    }
}

// How many of this process's descriptors are open on the file at `path`.
int descriptorsOn(const QString& path)
{
    // The canonical path is empty when the file is missing, and so is the link target of an entry
    // that is no link, so an empty path must match nothing. Linux adds " (deleted)" to the target
    // of a removed file, so a descriptor kept on an old intent file is not counted.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& entry : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (!wanted.isEmpty() && QFile::symLinkTarget(fds.filePath(entry)) == wanted)
            ++count;
    return count;
}

// A save opens no intent file: the one the first save opened stays open beside the
// data file until it is closed. Each save still takes the intent file as it stands at
// its path: an intent another station left meanwhile is finished first, and an intent
// file removed or replaced is given up for the one now at the path, which is the one
// the next station's recovery reads.
TEST_F(WriteIntentTest, TheIntentFileStaysOpenWithItsDataFileAndEachSaveFindsItAsItStands)
{
    const QString intentPath = writeIntentPath(path);
    const QString aside = intentPath + QStringLiteral(".aside");
    const QByteArray second(RecordLength, 's');
    // `happen` runs between two saves made through one opening of the data file. An ASSERT that
    // fails inside it leaves only the lambda, and the rest of the case still runs.
    struct Meanwhile {
        const char* what;
        std::function<void()> happen;
        QByteArray expected;  // the data file after the second save
    };
    const Meanwhile cases[] = {
        {"nothing", [] {}, withNewRecord43(before).replace(RecordLength, RecordLength, second)},
        {"another station left an intent",
         [&] { leaveIntentForRecord43(path, QByteArray(RecordLength, 'a')); },
         QByteArray(before)
             .replace((Record43 - 1) * RecordLength, RecordLength, QByteArray(RecordLength, 'a'))
             .replace(RecordLength, RecordLength, second)},
        {"the intent file removed", [&] { ASSERT_TRUE(QFile::remove(intentPath)); },
         withNewRecord43(before).replace(RecordLength, RecordLength, second)},
        {"another file renamed over the intent file",
         [&] {
             // The copy has the same bytes but another inode, so only the file's identity can tell
             // the save that its open descriptor is no longer on the file at the path.
             ASSERT_TRUE(QFile::copy(intentPath, aside));
             ASSERT_EQ(::rename(QFile::encodeName(aside).constData(), QFile::encodeName(intentPath).constData()), 0);
         },
         withNewRecord43(before).replace(RecordLength, RecordLength, second)},
    };
    for (const Meanwhile& c : cases) {
        SCOPED_TRACE(c.what);
        one.writeFile(QDir(one.root()).relativeFilePath(path), before);
        station.catalogue.OpenScheduleListFile(true);
        station.catalogue.putRecord(32, Record43, newRecord);
        EXPECT_EQ(descriptorsOn(intentPath), 1);
        c.happen();
        station.catalogue.putRecord(32, 2, second);
        EXPECT_EQ(descriptorsOn(intentPath), 1);

        // The second save's intent stands in the file at the path, marked done.
        const QByteArray intent = one.readFile(intentPath);
        ASSERT_GE(intent.size(), writeintent::HeaderLength);
        // Record 2 starts at byte 96. Finding that offset in the file at the path shows that the
        // save did not write to a descriptor on a removed or replaced file.
        EXPECT_EQ(fieldOf(intent, 40), RecordLength) << "the second save's offset";
        EXPECT_EQ(fieldOf(intent, 8), fieldOf(intent, 16)) << "marked done";
        station.catalogue.CloseScheduleListFile();
        EXPECT_EQ(descriptorsOn(intentPath), 0);
        EXPECT_FALSE(writeIntentPending(path));
        EXPECT_EQ(one.readFile(path), c.expected);
    }
}

// An intent made for one file and found beside another at the same path (the first
// renamed away or replaced without its intent being settled) is dropped unapplied.
TEST_F(WriteIntentTest, AnIntentIsNeverAppliedToAnotherFileAtItsPath)
{
    struct Replacement {
        const char* what;
        std::function<void()> replace;
    };
    // 20 records are 1920 bytes, well short of byte 4032, so an intent wrongly applied would also
    // lengthen the file.
    const QByteArray other = records(20, 'x');
    const QString aside = path + QStringLiteral(".aside");
    const Replacement cases[] = {
        {"a file renamed over it",
         [&] {
             one.writeFile(QDir(one.root()).relativeFilePath(aside), other);
             ASSERT_EQ(::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData()), 0);
         }},
        {"renamed away, a new file made in its place",
         [&] {
             // The first file is kept under another name, so its inode stays in use and the new
             // file cannot be given the same one.
             ASSERT_EQ(::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()), 0);
             one.writeFile(QDir(one.root()).relativeFilePath(path), other);
         }},
        {"cut below its length when the intent was made", [&] { ASSERT_TRUE(QFile::resize(path, other.size())); }},
    };
    for (const Replacement& c : cases) {
        SCOPED_TRACE(c.what);
        one.writeFile(QDir(one.root()).relativeFilePath(path), before);
        leaveIntentForRecord43(path, newRecord);
        c.replace();
        const QByteArray standing = one.readFile(path);

        // Recovery is called directly to see its verdict; the opening that follows must then find
        // nothing left to apply.
        EXPECT_EQ(recoverWriteIntent(path), IntentRecovery::Stale);
        EXPECT_FALSE(writeIntentPending(path));
        station.catalogue.OpenScheduleListFile(false);
        station.catalogue.CloseScheduleListFile();
        EXPECT_EQ(one.readFile(path), standing);
        // Only the second case leaves a file here, so the result is not checked.
        QFile::remove(aside);
    }
}

TEST_F(WriteIntentTest, AnIntentFileThatIsNoRegularFileIsRefusedWithItsName)
{
    const QString intentPath = writeIntentPath(path);
    const QByteArray name = QFile::encodeName(intentPath);
    const std::pair<const char*, std::function<int()>> cases[] = {
        {"a FIFO", [&] { return ::mkfifo(name.constData(), 0600); }},
        {"a directory", [&] { return ::mkdir(name.constData(), 0700); }},
        {"a dangling link", [&] { return ::symlink("nowhere", name.constData()); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // The data file is opened before the odd entry is made, so it is the save that meets it.
        station.catalogue.OpenScheduleListFile(false);
        ASSERT_EQ(make(), 0);
        try {
            station.catalogue.putRecord(32, Record43, newRecord);
            ADD_FAILURE() << "the write went ahead";
        } catch (const FileError& e) {
            // The error must name the intent file, not the data file, so that the user learns
            // which entry is in the way.
            EXPECT_EQ(e.fileName(), intentPath);
        }
        station.catalogue.CloseScheduleListFile();
        EXPECT_EQ(one.readFile(path), before);
        // Opening a dangling link with leave to create would make its target, so the refusal must
        // come before that.
        EXPECT_FALSE(QFileInfo::exists(folderOfPath(path) + QStringLiteral("nowhere")));
        // `remove` takes away the FIFO and the link but not a directory, which needs `rmdir`.
        ASSERT_TRUE(QFile::remove(intentPath) || QDir().rmdir(intentPath));
    }
}

// Every way a guarded file is replaced, cut or renamed over settles the intent that
// waits for it first: finished into the old file, and never taken up for the new one.
TEST_F(WriteIntentTest, EveryReplacementOfAFileSettlesItsIntentFirst)
{
    struct Replacement {
        const char* what;
        std::function<void()> replace;
        QByteArray expected;  // the file after the replacement
    };
    const QByteArray replacement = records(50, 'r');
    const QString folder = folderOfPath(path);
    const QString temporary = folder + QStringLiteral(".SchdList.copy");
    // No expected content holds the intent's 'n' bytes. The cut to 40 records ends at byte 3840,
    // before record 43, so an intent settled after it would lengthen the file again.
    const Replacement cases[] = {
        {"replaced whole under its lock", [&] { replaceFileAtomically(station, path, replacement); }, replacement},
        {"copied over as one of a set",
         [&] {
             const QString source = one.writeFile(QStringLiteral("local/SchdList.src"), replacement);
             CopySet(station, {CopyItem{source, path, path}});
         },
         replacement},
        {"renamed over by a set's renames finished later",
         [&] {
             one.writeFile(QDir(one.root()).relativeFilePath(temporary), replacement);
             // The journal lists each temporary with the name it is to take, and
             // `CompleteFileSetRenames` carries the renames out from the folder alone, as after a
             // set that was cut short.
             WriteFileSetJournal(folder, {{temporary, path}});
             EXPECT_TRUE(CompleteFileSetRenames(folder));
         },
         replacement},
        {"cut to 40 records, as an archive run takes back what it appended",
         [&] {
             station.catalogue.OpenScheduleListFile(true);
             station.catalogue.setLength(32, 40 * RecordLength);
             station.catalogue.CloseScheduleListFile();
         },
         before.left(40 * RecordLength)},
        {"rewritten as text",
         [&] {
             station.catalogue.openInPlace(7, path, Access::TextWrite);
             station.catalogue.printLine(7, QStringLiteral("text"));
             station.catalogue.close(7);
         },
         "text\r\n"},
    };
    for (const Replacement& c : cases) {
        SCOPED_TRACE(c.what);
        one.writeFile(QDir(one.root()).relativeFilePath(path), before);
        leaveIntentForRecord43(path, newRecord);
        c.replace();
        EXPECT_FALSE(writeIntentPending(path));
        EXPECT_EQ(one.readFile(path), c.expected);

        // The next open and write find nothing to finish.
        station.catalogue.OpenScheduleListFile(true);
        const QByteArray second(RecordLength, 's');
        station.catalogue.putRecord(32, 2, second);
        station.catalogue.CloseScheduleListFile();
        QByteArray expected = c.expected;
        // Record 2 ends at byte 192. The text file has only 6 bytes, so the save at byte 96 leaves
        // a gap that reads as 90 zero bytes; the other files are long enough to be overwritten in
        // place.
        if (expected.size() >= 2 * RecordLength)
            expected.replace(RecordLength, RecordLength, second);
        else
            expected = expected.leftJustified(RecordLength, '\0') + second;
        EXPECT_EQ(one.readFile(path), expected);
    }
}

TEST(WriteIntentRule, OnlyRecordsThatDivideAPageSkipTheIntent)
{
    // A length that divides 4096 puts a page boundary only between records: 1024 gives four to a
    // page. With 96, 42 records fill 4032 bytes and the next one crosses. 8192 is a multiple of
    // the page but covers two of them, and 0 must give false without being divided by.
    const std::pair<int, bool> cases[] = {{4096, true}, {1024, true}, {512, true}, {16, true}, {4, true},
                                          {96, false},  {48, false},  {2192, false}, {8192, false}, {0, false}};
    for (const auto& [length, skips] : cases) {
        SCOPED_TRACE(length);
        EXPECT_EQ(recordsStayWithinPages(length), skips);
    }
}

TEST(WholeFileReplacement, RemovesTheLeftoversOfEarlierReplacementsOfThatFileOnly)
{
    TestStation one;
    Station& station = one.station();
    const QString path = station.paths.NetSttngPath;
    const QString folder = folderOfPath(path);
    const QString name = QFileInfo(path).fileName();
    // A leftover is named with a dot, the file's name in either case, another dot and six letters
    // or digits.
    const QStringList leftovers = {QLatin1Char('.') + name + QStringLiteral(".AbC123"),
                                   QLatin1Char('.') + name.toLower() + QStringLiteral(".zz09ZZ")};
    // Each of these misses that pattern in one way: a longer file name, five characters, a hyphen,
    // another file's name, no leading dot. Removing any of them could destroy a file that belongs
    // to something else.
    const QStringList others = {QLatin1Char('.') + name + QStringLiteral(".Arc.AbC123"),
                                QLatin1Char('.') + name + QStringLiteral(".AbC12"),
                                QLatin1Char('.') + name + QStringLiteral(".AbC1-3"),
                                QStringLiteral(".Other.AbC123"), name + QStringLiteral(".AbC123")};
    for (const QString& entry : leftovers + others)
        one.writeFile(QDir(one.root()).relativeFilePath(folder + entry), "left");
    one.writeFile(QDir(one.root()).relativeFilePath(path), "old");

    replaceFileAtomically(station, path, "new settings");

    EXPECT_EQ(one.readFile(path), QByteArray("new settings"));
    for (const QString& entry : leftovers)
        EXPECT_FALSE(QFileInfo::exists(folder + entry)) << entry.toStdString();
    for (const QString& entry : others)
        EXPECT_TRUE(QFileInfo::exists(folder + entry)) << entry.toStdString();
}

} // namespace
} // namespace wf
