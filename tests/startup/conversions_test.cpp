/*
 * Tests the conversion of the schedule list, its archive and the quick entries from an older
 * fixed-length record layout to the present one. Helpers build files in either layout; plain tests
 * check the conversion of single records and the detection of the format, and the fixture's tests
 * run the check or the conversion on a test station's files. There the answers to dialogs are
 * queued before the call, and afterwards the files, the saved .old copies and the dialogs shown
 * are compared. Schedule records grow from 60 to 96 bytes, quick entries from 303 to 512.
 */
#include "startup/conversions.h"

#include "core/errors.h"
#include "core/records.h"
#include "core/station.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace wf;

namespace {

// One appointment in the layout of the schedule files up to version 3.8, written at
// the offsets of that layout.
struct OldAppointment {
    qint32 invoice = 0;
    QString name, areaCode, number, city, appointment, tech, mark, gridPage, gridColumn, gridRow, status;
};

// The fields lie back to back and fill the record: the last, one character at offset 59, ends at
// 60 bytes. Each width must equal the distance to the next offset.
QByteArray oldScheduleRecord(const OldAppointment& a)
{
    RecordWriter w(oldformat::ScheduleRecordLength);
    w.seek(0), w.int32(a.invoice);
    w.seek(4), w.fixedText(a.name, 12);
    w.seek(16), w.fixedText(a.areaCode, 3);
    w.seek(19), w.fixedText(a.number, 8);
    w.seek(27), w.fixedText(a.city, 3);
    w.seek(30), w.fixedText(a.appointment, 16);
    w.seek(46), w.fixedText(a.tech, 2);
    w.seek(48), w.fixedText(a.mark, 1);
    w.seek(49), w.fixedText(a.gridPage, 4);
    w.seek(53), w.fixedText(a.gridColumn, 3);
    w.seek(56), w.fixedText(a.gridRow, 3);
    w.seek(59), w.fixedText(a.status, 1);
    return w.data();
}

OldAppointment appointment(int n)
{
    // The values go in by position, so their order must follow the members of OldAppointment. The
    // number is padded to four digits, giving 555-0007 for 7, which exactly fills its eight
    // characters; n should stay below 10000.
    return {10000 + n, QStringLiteral("Smith %1").arg(n), QStringLiteral("123"), QStringLiteral("555-%1").arg(n, 4, 10, QLatin1Char('0')),
            QStringLiteral("SPR"), QStringLiteral("12/9 MON 8-11"), QStringLiteral("JB"), QStringLiteral("D"),
            QStringLiteral("23"), QStringLiteral("C"), QStringLiteral("4"), QStringLiteral("X")};
}

// Records are numbered upwards from firstNumber, so 150 records from 100 carry invoices 10100 to
// 10249 and a swapped or repeated record shows up.
QByteArray oldScheduleFile(int records, int firstNumber = 1)
{
    QByteArray bytes;
    for (int i = 0; i < records; ++i)
        bytes += oldScheduleRecord(appointment(firstNumber + i));
    return bytes;
}

// The bytes come from SchdListEntry::toRecord, so these files follow that method's layout and not
// offsets written out here.
QByteArray presentScheduleFile(int records)
{
    QByteArray bytes;
    for (int i = 1; i <= records; ++i) {
        SchdListEntry e;
        e.InvoiceNumber = 20000 + i;
        e.Name = QStringLiteral("Jones %1").arg(i);
        e.Telephone = QStringLiteral("321-555-0199");
        e.City = QStringLiteral("OAK");
        e.AppointmentText = QStringLiteral("3/4 TUE 1-4");
        e.Zone = qint16(i % 7);
        e.Department = 2;
        e.JobCount = 1;
        bytes += e.toRecord();
    }
    return bytes;
}

// One quick entry of the layout before version 3.4: eleven texts back to back.
QByteArray oldQuickEntry(const QString& name, const QString& abbreviation)
{
    // The widths add up to 303: two blocks of 150 (50, 38, 38, 12, 12) and three for the
    // abbreviation, which therefore starts at offset 300.
    RecordWriter w;
    w.fixedText(name, 50)
        .fixedText(QStringLiteral("1 Main St"), 38)
        .fixedText(QStringLiteral("Springfield"), 38)
        .fixedText(QStringLiteral("555-0101"), 12)
        .fixedText(QStringLiteral("555-0102"), 12)
        .fixedText(QStringLiteral("Site of ") + name, 50)
        .fixedText(QStringLiteral("2 Side Rd"), 38)
        .fixedText(QStringLiteral("Shelbyville"), 38)
        .fixedText(QStringLiteral("555-0103"), 12)
        .fixedText(QStringLiteral("555-0104"), 12)
        .fixedText(abbreviation, 3);
    return w.data();
}

// GoogleTest builds a new fixture for each test, but the passes of a loop inside a test share one
// station. They have to rewrite the files and, where earlier answers or texts would matter, clear
// the dialogs.
class ConversionTest : public testing::Test {
protected:
    Station& st() { return station.station(); }
    QString listPath() { return st().paths.SchdListPath; }
    QString archivePath() { return st().paths.SchdListArcPath; }
    QString quickEntriesPath() { return st().paths.QCEFilePath; }
    QString saved(const char* name) { return st().folders.LocalDataFolder + QLatin1String(name); }

    void write(const QString& path, const QByteArray& bytes)
    {
        // A failed ASSERT returns from the enclosing function, which must be void for that. The
        // file is closed and its bytes flushed on leaving the scope, before the code under test
        // opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray read(const QString& path) { return station.readFile(path); }

    void writeSchedule(const QByteArray& list, const QByteArray& archive)
    {
        write(listPath(), list);
        write(archivePath(), archive);
    }

    // The question and the three confirmations, answered to go ahead.
    void consentToScheduleConversion()
    {
        // CheckScheduleListFormat asks the first question; the other three come from
        // ConvertScheduleListFiles, so tests calling that one directly queue just those three.
        station.dialogs.answer(Answer::Yes, QStringLiteral("new format for the ScheduleList file"))
            .answer(Answer::Ok, QStringLiteral("shut down all other instances"))
            .answer(Answer::Ok, QStringLiteral("either cancel now"))
            .answer(Answer::Yes, QStringLiteral("Okay to proceed?"));
    }

    test::TestStation station;
};

const QString CorruptionWords = QStringLiteral("some corruption in your SchdeuleList files");

} // namespace

TEST(OldRecords, ScheduleRecordBecomesThePresentOneFieldByField)
{
    OldAppointment a = appointment(7);
    a.status = QString(QChar(0xD6));
    a.gridColumn = QStringLiteral("*");
    const SchdListEntry e = ConvertOldScheduleRecord(oldScheduleRecord(a));
    EXPECT_EQ(e.InvoiceNumber, 10007);
    EXPECT_EQ(e.Name, QStringLiteral("Smith 7     "));
    EXPECT_EQ(e.Telephone, QStringLiteral("123-555-0007"));
    EXPECT_EQ(e.City, QStringLiteral("SPR"));
    EXPECT_EQ(e.AppointmentText, QStringLiteral("12/9 MON 8-11   "));
    EXPECT_EQ(e.Tech, QStringLiteral("JB"));
    EXPECT_EQ(e.DefiniteOrTentative, QStringLiteral("D"));
    EXPECT_EQ(e.GridPage, QStringLiteral("23  "));
    EXPECT_EQ(e.GridColumn, QStringLiteral("*  "));
    EXPECT_EQ(e.GridRow, QStringLiteral("4  "));
    EXPECT_EQ(e.Status, QString(QChar(0xD6)));
    // The old layout has no place for these, so the conversion supplies them: zone and department
    // 0, one job, blanks in the spare bytes.
    EXPECT_EQ(e.Zone, 0);
    EXPECT_EQ(e.Department, 0);
    EXPECT_EQ(e.JobCount, 1);
    EXPECT_EQ(e.Spare, QByteArray(SchdListEntry::SpareWidth, ' '));

    // The texts keep their stored bytes at their new offsets.
    const QByteArray oldBytes = oldScheduleRecord(a);
    const QByteArray newBytes = e.toRecord();
    // Invoice and name keep bytes 0 to 15. The old area code and number take 3 + 8 = 11 bytes from
    // 16, the joined telephone 12, so the 33 bytes from the city on move by one, from 27 to 28.
    EXPECT_EQ(newBytes.mid(0, 16), oldBytes.mid(0, 16));
    EXPECT_EQ(newBytes.mid(28, 33), oldBytes.mid(27, 33));
}

TEST(OldRecords, TelephoneJoinsANumericAreaCodeOnly)
{
    // The area code is trimmed and joined with a hyphen if it is numeric; N/A is dropped. Blanks
    // leave the number too, even inside it, so 555 and 555 0104 give 555-5550104. A blank number
    // still leaves the area code and its hyphen. The longest result, 3 + 1 + 8, just fits the 12
    // bytes of the field.
    const struct {
        const char* areaCode;
        const char* number;
        const char* telephone;
    } cases[] = {
        {"123", "555-0100", "123-555-0100"},
        {"   ", "555-0100", "555-0100"},
        {"", "555-0100", "555-0100"},
        {" 12", "5550100 ", "12-5550100"},
        {"N/A", "555-0100", "555-0100"},
        {"123", "        ", "123-"},
        {"555", "555 0104", "555-5550104"},
        {"   ", "555 0104", "5550104"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.areaCode);
        OldAppointment a = appointment(1);
        a.areaCode = QString::fromLatin1(c.areaCode);
        a.number = QString::fromLatin1(c.number);
        const SchdListEntry e = ConvertOldScheduleRecord(oldScheduleRecord(a));
        EXPECT_EQ(e.Telephone, QString::fromLatin1(c.telephone));
        EXPECT_EQ(e.toRecord().mid(16, 12), QByteArray(c.telephone).leftJustified(12, ' '));
    }
}

TEST(OldRecords, QuickEntryKeepsItsElevenFieldsAndGetsAnEmptyTail)
{
    const QByteArray old = oldQuickEntry(QStringLiteral("Acme Home Warranty"), QStringLiteral("AHW"));
    const QByteArray record = ConvertOldQuickEntryRecord(old);
    ASSERT_EQ(record.size(), QuickEntryRecordLength);
    // The new tail is 24 blanks at 303, 18 zero bytes at 327 and 167 blanks at 345, which reaches
    // 512. The middle part must be zero bytes, because blanks read as binary numbers would not be
    // 0.
    EXPECT_EQ(record.left(303), old);
    EXPECT_EQ(record.mid(303, 24), QByteArray(24, ' '));
    EXPECT_EQ(record.mid(327, 18), QByteArray(18, '\0'));
    EXPECT_EQ(record.mid(345), QByteArray(167, ' '));
    EXPECT_THROW(ConvertOldQuickEntryRecord(old.left(302)), FileError);
}

TEST(ScheduleFormat, LengthAndFirstRecordsDecide)
{
    // Length alone cannot decide at multiples of 480, the smallest length that both 60 and 96
    // divide: five present records are as long as eight old ones, and the contents must tell them
    // apart. A length that neither divides, such as 3 * 60 + 20 = 200, is Unknown, and so are 60
    // zero bytes, whose length fits but whose contents do not.
    const struct {
        const char* what;
        QByteArray file;
        ScheduleFileFormat format;
    } cases[] = {
        {"empty", {}, ScheduleFileFormat::Empty},
        {"one present record", presentScheduleFile(1), ScheduleFileFormat::Present},
        {"one old record", oldScheduleFile(1), ScheduleFileFormat::Old},
        {"480 bytes of present records", presentScheduleFile(5), ScheduleFileFormat::Present},
        {"480 bytes of old records", oldScheduleFile(8), ScheduleFileFormat::Old},
        {"960 bytes of old records", oldScheduleFile(16), ScheduleFileFormat::Old},
        {"old records and a partial one", oldScheduleFile(3) + QByteArray(20, ' '), ScheduleFileFormat::Unknown},
        {"60 bytes of binary", QByteArray(60, '\0'), ScheduleFileFormat::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The classifier gets the full length but at most the first 120 bytes, room for two old
        // records or one whole present one.
        EXPECT_EQ(ClassifyScheduleFile(c.file.size(), c.file.left(120)), c.format);
    }
}

TEST(QuickEntriesFormat, TheFirstRecordsNumbersOrElseTheLengthDecide)
{
    const QByteArray old = oldQuickEntry(QStringLiteral("Client"), QStringLiteral("CLI"));
    const QByteArray present = ConvertOldQuickEntryRecord(old);
    // A present record has its numbers at offsets 327 to 344. In a file of old records that
    // stretch falls in the second record's name field (303 to 352) and is blank here. This settles
    // lengths that mislead: 512 old records, or 3 * 303 + 115 = 1024 bytes, are multiples of 512.
    // A file cut at 320 ends before the numbers and counts as old.
    const struct {
        const char* what;
        QByteArray file;
        bool old;
    } cases[] = {
        {"one old record", old, true},
        {"three old records", old.repeated(3), true},
        {"old records and a torn one", old.repeated(3) + old.left(100), true},
        {"old records filling whole present records", old.repeated(512), true},
        {"old records and a torn one filling whole present records", old.repeated(3) + old.left(115), true},
        {"one present record", present, false},
        {"present records", present.repeated(4), false},
        {"present records and a torn one", present.repeated(2) + present.left(200), false},
        {"a torn present record short of its numbers", present.left(320), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QuickEntriesLookOld(c.file.size(), c.file.left(QuickEntryRecordLength)), c.old);
    }
}

TEST_F(ConversionTest, OldScheduleFilesAreConvertedWithTheirOldCopiesKept)
{
    const QByteArray list = oldScheduleFile(3);
    const QByteArray archive = oldScheduleFile(150, 100);
    writeSchedule(list, archive);
    consentToScheduleConversion();
    station.dialogs.answer(Answer::Ok, QStringLiteral("your two old-style ScheduleList files have been saved at:"))
        .answer(Answer::Ok, QStringLiteral("IMMEDIATELY UPDATED TO VERSION 3.9"));

    CheckScheduleListFormat(st());

    EXPECT_EQ(station.dialogs.pending(), 0);
    EXPECT_EQ(read(saved("SchdList.old")), list);
    EXPECT_EQ(read(saved("SchdArc.old")), archive);
    const QStringList texts = station.dialogs.texts();
    // The four consents come first, so the message naming the saved copies is text 4, counted from
    // 0.
    EXPECT_TRUE(texts.at(4).contains(saved("SchdList.old") + QStringLiteral("\r\n") + saved("SchdArc.old")));

    const QByteArray newList = read(listPath());
    const QByteArray newArchive = read(archivePath());
    ASSERT_EQ(newList.size(), 3 * 96);
    ASSERT_EQ(newArchive.size(), 150 * 96);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(newList.mid(i * 96, 96), ConvertOldScheduleRecord(list.mid(i * 60, 60)).toRecord()) << i;
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(newArchive.mid(i * 96, 96), ConvertOldScheduleRecord(archive.mid(i * 60, 60)).toRecord()) << i;
    const SchdListEntry last = SchdListEntry::fromRecord(newArchive.right(96));
    EXPECT_EQ(last.InvoiceNumber, 10249);
    EXPECT_EQ(last.Telephone, QStringLiteral("123-555-0249"));

    // The gauge runs over the archive only, once per whole percent, and is put away.
    EXPECT_EQ(station.progress.captions, QStringList{QStringLiteral("Converting SchduleList Files to New Format")});
    EXPECT_FALSE(station.progress.showing);
    ASSERT_FALSE(station.progress.values.isEmpty());
    EXPECT_EQ(station.progress.values.front(), 0);
    EXPECT_EQ(station.progress.values.back(), 100);
    // From 0 to 100 makes 101 values for 150 records: a record that leaves the percentage
    // unchanged reports nothing.
    EXPECT_EQ(station.progress.values.size(), 101);

    // Converted once, the files are in the present format: the next start asks nothing.
    CheckScheduleListFormat(st());
    EXPECT_EQ(read(listPath()), newList);
}

TEST_F(ConversionTest, AnOldListWithoutArchiveConvertsToAnEmptyArchive)
{
    write(listPath(), oldScheduleFile(2));
    consentToScheduleConversion();
    station.dialogs.answer(Answer::Ok, QStringLiteral("have been saved at:"))
        .answer(Answer::Ok, QStringLiteral("ALL OTHER STATIONS"));

    CheckScheduleListFormat(st());

    EXPECT_EQ(read(listPath()).size(), 2 * 96);
    // A missing archive counts as empty, and the conversion leaves a file of no bytes in its
    // place.
    EXPECT_TRUE(QFile::exists(archivePath()));
    EXPECT_EQ(read(archivePath()).size(), 0);
    EXPECT_EQ(read(saved("SchdArc.old")).size(), 0);
}

TEST_F(ConversionTest, PresentOrEmptyScheduleFilesAreLeftAloneWithoutAQuestion)
{
    // Five and ten present records are 480 and 960 bytes, also the length of 8 and 16 old ones.
    // Converting them on the strength of length alone would ruin good data.
    const struct {
        const char* what;
        QByteArray list, archive;
    } cases[] = {
        {"empty", {}, {}},
        {"present", presentScheduleFile(3), presentScheduleFile(1)},
        {"present records filling a multiple of both lengths", presentScheduleFile(5), presentScheduleFile(10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSchedule(c.list, c.archive);
        CheckScheduleListFormat(st());
        EXPECT_EQ(read(listPath()), c.list);
        EXPECT_EQ(read(archivePath()), c.archive);
        EXPECT_FALSE(QFile::exists(saved("SchdList.old")));
    }
    EXPECT_TRUE(station.dialogs.transcript().isEmpty());
}

TEST_F(ConversionTest, OldRecordsFillingAMultipleOfBothLengthsAreOfferedTheConversion)
{
    // Eight old records make 480 bytes, which could also be five present ones. Answering No brings
    // one more message and then ProgramEnded, with the list unchanged and no copy saved.
    writeSchedule(oldScheduleFile(8), {});
    station.dialogs.answer(Answer::No, QStringLiteral("new format for the ScheduleList file"))
        .answer(Answer::Ok, QStringLiteral("Cannot properly run your system without the conversion."));
    EXPECT_THROW(CheckScheduleListFormat(st()), ProgramEnded);
    EXPECT_EQ(read(listPath()), oldScheduleFile(8));
    EXPECT_FALSE(QFile::exists(saved("SchdList.old")));
}

TEST_F(ConversionTest, MixedOrDamagedScheduleFilesGetTheCorruptionMessageOnly)
{
    // Each case brings one message, after which the check returns normally, without ProgramEnded.
    // In the second case the list's 5 * 96 = 480 bytes would fit old records too, so its contents
    // have to reveal that it does not match the archive.
    const struct {
        const char* what;
        QByteArray list, archive;
    } cases[] = {
        {"present list, old archive", presentScheduleFile(2), oldScheduleFile(3)},
        {"present list of 480 bytes, old archive", presentScheduleFile(5), oldScheduleFile(3)},
        {"old list with a partial trailing record", oldScheduleFile(3) + QByteArray(20, ' '), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSchedule(c.list, c.archive);
        station.dialogs.answer(Answer::Ok, CorruptionWords);
        CheckScheduleListFormat(st());
        EXPECT_EQ(station.dialogs.pending(), 0);
        EXPECT_EQ(read(listPath()), c.list);
        EXPECT_EQ(read(archivePath()), c.archive);
    }
}

TEST_F(ConversionTest, DecliningAnyConfirmationEndsTheProgramWithTheFilesUntouched)
{
    const QByteArray list = oldScheduleFile(4);
    // Calling ConvertScheduleListFiles directly skips the opening question. Each pass accepts the
    // confirmations before the declined one and queues none after it: for declined = 1, Ok and
    // then Cancel. No file may be changed or saved until all three are accepted.
    for (int declined = 0; declined < 3; ++declined) {
        SCOPED_TRACE(declined);
        station.dialogs.clear();
        writeSchedule(list, {});
        const Answer yes[] = {Answer::Ok, Answer::Ok, Answer::Yes};
        const Answer no[] = {Answer::Cancel, Answer::Cancel, Answer::No};
        for (int i = 0; i <= declined; ++i)
            station.dialogs.answer(i == declined ? no[i] : yes[i]);
        EXPECT_THROW(ConvertScheduleListFiles(st()), ProgramEnded);
        EXPECT_EQ(station.dialogs.pending(), 0);
        EXPECT_EQ(read(listPath()), list);
        EXPECT_FALSE(QFile::exists(saved("SchdList.old")));
        EXPECT_FALSE(QFile::exists(saved("SchdArc.old")));
    }
}

TEST_F(ConversionTest, AnEarlierConversionsCopyRefusesTheConversion)
{
    const QByteArray list = oldScheduleFile(2);
    writeSchedule(list, {});
    write(saved("SchdList.old"), "kept");
    // Just two dialogs are expected, as the refusal comes before the three confirmations. An
    // existing copy may hold the earlier conversion's original data, so it must not be
    // overwritten.
    station.dialogs.answer(Answer::Yes, QStringLiteral("new format for the ScheduleList file"))
        .answer(Answer::Ok, QStringLiteral("run this SchdList/Conversion process once already"));
    EXPECT_THROW(CheckScheduleListFormat(st()), ProgramEnded);
    EXPECT_EQ(station.dialogs.transcript().last().title, QStringLiteral("Conversion Failure!"));
    EXPECT_EQ(station.dialogs.transcript().last().icon, Icon::Exclamation);
    EXPECT_EQ(read(listPath()), list);
    EXPECT_EQ(read(saved("SchdList.old")), QByteArray("kept"));
}

TEST_F(ConversionTest, AFailedStepPutsTheFilesBackAndNeverReportsSuccess)
{
    const QByteArray list = oldScheduleFile(3);
    const QByteArray archive = oldScheduleFile(5, 50);
    const struct {
        const char* what;
        bool inArchive;
        qint64 record;
    } cases[] = {
        {"first list record", false, 1},
        {"third archive record, after the list was replaced", true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        station.dialogs.clear();
        writeSchedule(list, archive);
        const QString failing = c.inArchive ? archivePath() : listPath();
        int listRecordsSeen = 0;
        // The conversion calls this hook with the file's path and the record number, counted from
        // 1; throwing FileError plays a full disk at that record. The count goes up before the
        // throw, so it includes the failing record: 1 in the first case, all 3 list records in the
        // second. By then the list has been converted and has to be put back as well.
        const ConversionStep step = [&](const QString& path, qint64 record) {
            if (path == listPath())
                ++listRecordsSeen;
            if (path == failing && record == c.record)
                throw FileError(err::DiskFull, path);
        };
        consentToScheduleConversion();
        station.dialogs.answer(Answer::Ok, QStringLiteral("left as they were before the conversion"));

        EXPECT_THROW(CheckScheduleListFormat(st(), step), ProgramEnded);

        EXPECT_EQ(station.dialogs.pending(), 0);
        EXPECT_EQ(listRecordsSeen, c.inArchive ? 3 : 1);
        EXPECT_TRUE(station.dialogs.lastText().contains(failing));
        for (const QString& text : station.dialogs.texts())
            EXPECT_FALSE(text.contains(QStringLiteral("have been saved at:")));
        EXPECT_EQ(read(listPath()), list);
        EXPECT_EQ(read(archivePath()), archive);
        // The copies must go too: a SchdList.old left behind would make the next attempt refuse,
        // as the test before this one shows.
        EXPECT_FALSE(QFile::exists(saved("SchdList.old")));
        EXPECT_FALSE(QFile::exists(saved("SchdArc.old")));
        EXPECT_FALSE(station.progress.showing);
    }
}

TEST_F(ConversionTest, AScheduleFileAnotherStationHoldsLockedStopsTheConversionBeforeAnyChange)
{
    const QByteArray list = oldScheduleFile(2);
    writeSchedule(list, {});
    // The second station is built on the first and works on the same files, so the list it holds
    // open blocks the conversion.
    test::TestStation other(station);
    Station& second = other.station();
    second.catalogue.OpenScheduleListFile(true);

    station.dialogs.answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Yes);
    station.dialogs.answer(Answer::Ok, QStringLiteral("left as they were before the conversion"));
    EXPECT_THROW(ConvertScheduleListFiles(st()), ProgramEnded);
    EXPECT_EQ(station.dialogs.pending(), 0);
    EXPECT_TRUE(station.dialogs.lastText().contains(QStringLiteral("Error 70")));
    second.catalogue.CloseScheduleListFile();

    EXPECT_EQ(read(listPath()), list);
    EXPECT_FALSE(QFile::exists(saved("SchdList.old")));
}

TEST_F(ConversionTest, ADemonstrationInstallationIsNeverChecked)
{
    writeSchedule(oldScheduleFile(2), {});
    // These files would otherwise bring up the conversion question; the flag alone suppresses it.
    st().DemoMode = true;
    CheckScheduleListFormat(st());
    EXPECT_TRUE(station.dialogs.transcript().isEmpty());
    EXPECT_EQ(read(listPath()), oldScheduleFile(2));
}

TEST_F(ConversionTest, QuickEntriesConvertWholeOldRecordsOnly)
{
    QByteArray old;
    for (int i = 1; i <= 3; ++i)
        old += oldQuickEntry(QStringLiteral("Client %1").arg(i), i == 2 ? QStringLiteral("AHW") : QString());
    // This makes 3 * 303 + 100 = 1009 bytes. The torn record is dropped from the converted file,
    // which comes to 3 * 512 = 1536 bytes, but stays in qcefile.old, a copy of the whole file.
    const QByteArray withPartial = old + oldQuickEntry(QStringLiteral("Cut off"), QStringLiteral("CUT")).left(100);
    write(quickEntriesPath(), withPartial);
    station.dialogs.answer(Answer::Ok, QStringLiteral("Your old QuickEntries file has been saved as '") +
                                           saved("qcefile.old") + QStringLiteral(".'"))
        .answer(Answer::Ok, QStringLiteral("BE CERTAIN ALL OTHER STATIONS"));

    ConvertQuickEntriesFile(st());

    EXPECT_EQ(station.dialogs.pending(), 0);
    EXPECT_EQ(read(saved("qcefile.old")), withPartial);
    const QByteArray converted = read(quickEntriesPath());
    ASSERT_EQ(converted.size(), 3 * 512);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(converted.mid(i * 512, 512), ConvertOldQuickEntryRecord(old.mid(i * 303, 303))) << i;
    EXPECT_EQ(converted.mid(512 + 300, 3), QByteArray("AHW"));
}

TEST_F(ConversionTest, QuickEntriesRefuseWhenConvertedBeforeAndStayPutOnFailure)
{
    const QByteArray old = oldQuickEntry(QStringLiteral("Client"), QStringLiteral("CLI")).repeated(2);
    write(quickEntriesPath(), old);

    // Unlike the schedule conversion, a refusal or failure here shows its message and returns
    // normally, so no ProgramEnded is expected in either half of the test.
    write(saved("qcefile.old"), "earlier");
    station.dialogs.answer(Answer::Ok, QStringLiteral("already done a conversion"));
    ConvertQuickEntriesFile(st());
    EXPECT_TRUE(station.dialogs.lastText().contains(saved("qcefile.old")));
    EXPECT_EQ(read(quickEntriesPath()), old);
    EXPECT_EQ(read(saved("qcefile.old")), QByteArray("earlier"));

    // The earlier copy has to go first, or the second call would be refused again before it
    // reached a record.
    QFile::remove(saved("qcefile.old"));
    station.dialogs.answer(Answer::Ok, QStringLiteral("left as it was before the conversion"));
    ConvertQuickEntriesFile(st(), [](const QString& path, qint64 record) {
        // The failure comes at the second of two records, after the first has been dealt with, so
        // a half-finished result must not replace the file.
        if (record == 2)
            throw FileError(err::DiskFull, path);
    });
    EXPECT_EQ(station.dialogs.pending(), 0);
    EXPECT_TRUE(station.dialogs.lastText().contains(quickEntriesPath()));
    EXPECT_EQ(read(quickEntriesPath()), old);
    EXPECT_FALSE(QFile::exists(saved("qcefile.old")));
}
