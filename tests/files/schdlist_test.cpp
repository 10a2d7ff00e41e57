/*
 * Checks the 96-byte schedule line, the rules that work on its fields, and the reading and
 * rewriting of such lines in three schedule files. Records are built by hand so that the codec is
 * not tested against itself. Record access goes through the station's catalogue: a test writes a
 * file, opens it there, reads and rewrites a record by number, and closes it before comparing
 * bytes. The last test checks the stamp that tells whether a file has changed since it was loaded.
 */
#include "core/catalogue.h"
#include "core/station.h"
#include "files/schdlist.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <cmath>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::TestStation;

namespace {

// A record laid out by hand at the offsets of the layout, independent of the codec.
QByteArray handMadeRecord(qint32 invoice, const char* name, unsigned char status, qint16 zone, qint16 department,
                          qint16 jobCount)
{
    // Starting from blanks means that a shorter text is already padded and that bytes left alone
    // read as blanks.
    QByteArray r(96, ' ');
    const auto put = [&](int offset, const QByteArray& text) { r.replace(offset, text.size(), text); };
    // Writes the low byte first. Shifting a negative value keeps its sign bits, so a department of
    // -2 becomes the bytes FE FF.
    const auto putInt = [&](int offset, qint64 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            r[offset + i] = char((value >> (8 * i)) & 0xFF);
    };
    putInt(0, invoice, 4);
    put(4, name);
    put(16, "555-1212");
    put(28, "MPL");
    put(31, "12/9 MON 8-11");
    put(47, "JB");
    put(49, "D");
    put(50, "  23");
    put(54, "C  ");
    put(57, "4  ");
    r[60] = char(status);
    putInt(61, zone, 2);
    putInt(63, department, 2);
    putInt(65, jobCount, 2);
    put(67, "spare kept as it was");
    return r;
}

TEST(SchdListEntry, ReadsEveryFieldAtItsOffsetAndWritesTheSameBytes)
{
    const QByteArray record = handMadeRecord(12345, "Smith/Elm", 0xD6, 3, -2, 1);
    const SchdListEntry entry = SchdListEntry::fromRecord(record);
    EXPECT_EQ(entry.InvoiceNumber, 12345);
    EXPECT_EQ(entry.Name, QStringLiteral("Smith/Elm   "));
    EXPECT_EQ(entry.Telephone.trimmed(), QStringLiteral("555-1212"));
    EXPECT_EQ(entry.City, QStringLiteral("MPL"));
    EXPECT_EQ(entry.AppointmentText.trimmed(), QStringLiteral("12/9 MON 8-11"));
    EXPECT_EQ(entry.Tech, QStringLiteral("JB"));
    EXPECT_EQ(entry.DefiniteOrTentative, QStringLiteral("D"));
    // The parts are stored padded, as "  23", "C  " and "4  ", and the blanks are dropped in
    // joining.
    EXPECT_EQ(JoinGridReference(entry.GridPage, entry.GridColumn, entry.GridRow), QStringLiteral("23C4"));
    EXPECT_TRUE(HasScheduleMark(entry, schdmark::Dispatched));
    EXPECT_EQ(entry.Zone, 3);
    EXPECT_EQ(entry.Department, -2);
    EXPECT_EQ(entry.JobCount, 1);
    EXPECT_EQ(entry.Spare.left(20), QByteArray("spare kept as it was"));
    EXPECT_EQ(entry.toRecord(), record);
}

TEST(SchdListEntry, LongTextsAreCutAtTheirWidthAndANewRecordHasBlankSpare)
{
    SchdListEntry entry;
    entry.Name = QStringLiteral("A name much longer than twelve");
    entry.AppointmentText = QStringLiteral("12/9 MON 8-11 AM and more");
    const QByteArray record = entry.toRecord();
    ASSERT_EQ(record.size(), SchdListEntry::Length);
    EXPECT_EQ(record.mid(4, 12), QByteArray("A name much "));
    EXPECT_EQ(record.mid(31, 16), QByteArray("12/9 MON 8-11 AM"));
    // The spare takes bytes 67 to 95, and a new record fills it with blanks, not zero bytes.
    EXPECT_EQ(record.mid(67), QByteArray(29, ' '));
}

TEST(SchdListEntry, StatusMarksIgnoreLetterCaseAndWaitingOrDeletedLinesAreNotCurrent)
{
    struct Case {
        const char* mark;
        bool current;
    };
    for (const Case c : {Case{"w", false}, Case{"W", false}, Case{"d", false}, Case{"X", true}, Case{" ", true}}) {
        SCOPED_TRACE(c.mark);
        SchdListEntry entry;
        entry.Status = QString::fromLatin1(c.mark);
        EXPECT_EQ(IsCurrentScheduleLine(entry), c.current);
    }
    SchdListEntry lower;
    lower.Status = QStringLiteral("w");
    EXPECT_TRUE(HasScheduleMark(lower, schdmark::Waiting));
}

TEST(JoinGridReference, JoinsTheThreePartsOrGivesNothingForTooShortAReference)
{
    struct Case {
        const char* page;
        const char* middle;
        const char* last;
        const char* joined;
    };
    // A reference needs at least three characters once the blanks are gone: "2" and "C" make two
    // and give nothing, while "23" and "C" make three and are kept.
    for (const Case c : {Case{"12", "*", "40", "12*40"}, Case{"", "*", "", ""}, Case{"2", "C", "", ""},
                         Case{"23", "C", "", "23C"}, Case{"123 ", " C", " 4", "123C4"}}) {
        SCOPED_TRACE(c.joined);
        EXPECT_EQ(JoinGridReference(QString::fromLatin1(c.page), QString::fromLatin1(c.middle),
                                    QString::fromLatin1(c.last)),
                  QString::fromLatin1(c.joined));
    }
}

// The appointment text of a day: month/day, its day-name abbreviation and a time frame.
QString appointmentOn(const QDate& day, const char* frame)
{
    static const char* const names[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, hence the -1. A Monday 9 December with
    // the frame 8-11 gives "12/9 MON 8-11".
    return QStringLiteral("%1/%2 %3 %4").arg(day.month()).arg(day.day()).arg(QLatin1String(names[day.dayOfWeek() - 1]),
                                                                          QLatin1String(frame));
}

TEST(DtTmVal, OrdersDaysAcrossYearsAndTimeFramesWithinADay)
{
    TestStation test;
    const ProgramClock& clock = test.clock;
    EXPECT_EQ(DtTmVal(QStringLiteral("nothing"), clock), 0);

    // The appointment text carries no year, so DtTmVal has to settle it with the clock. The days
    // are therefore built from clock.today() and not written as fixed dates.
    const QDate today = clock.today();
    const QDate dec31(today.year(), 12, 31);
    const QDate jan1(today.year() + 1, 1, 1);
    struct Case {
        QDate day;
        const char* frame;
        double fraction;
    };
    for (const Case& c : {Case{dec31, "!", 0.65}, Case{jan1, "8-11", 0.475}, Case{today, "1-4", 0.725},
                          Case{today, "9", 0.45}}) {
        SCOPED_TRACE(appointmentOn(c.day, c.frame).toStdString());
        const double value = DtTmVal(appointmentOn(c.day, c.frame), clock);
        // The whole part orders the days. 31 December adds 32 * 12 + 31 = 415 to 400 times its
        // year, and 1 January of the next year comes to 400 + 33 = 433 on the same base. The later
        // day stays ahead, but by 18 and not by 1, so the difference of two values is not a number
        // of days.
        EXPECT_EQ(std::floor(value), 400.0 * c.day.year() + 32 * c.day.month() + c.day.day());
        // The fraction orders time frames within a day and agrees with the middle hour over 20:
        // 8-11 gives 9.5 / 20 = 0.475, and 1-4, taken as 13 to 16, gives 14.5 / 20 = 0.725. The
        // tolerance covers the rounding left by the subtraction.
        EXPECT_NEAR(value - std::floor(value), c.fraction, 1e-9);
    }
    EXPECT_LT(DtTmVal(appointmentOn(dec31, "6-9"), clock), DtTmVal(appointmentOn(jan1, "8-11"), clock));
    EXPECT_LT(DtTmVal(appointmentOn(today, "8-11"), clock), DtTmVal(appointmentOn(today, "1-4"), clock));
}

TEST(ScheduleFiles, RecordsAreReadAndRewrittenInPlaceByteForByte)
{
    TestStation test;
    Station& station = test.station();
    QByteArray file;
    for (int i = 1; i <= 3; ++i)
        file += handMadeRecord(20000 + i, "Job", i == 2 ? 'W' : ' ', qint16(i), 0, 1);
    for (const int number : {schdlist::SchdList, schdlist::SchdListArc, schdlist::SchdListTmp}) {
        SCOPED_TRACE(number);
        // The catalogue entry holds a pointer to a member of the station's paths, so one loop
        // serves all three file numbers.
        const QString path = station.paths.*(catalogueFile(number)->path);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();

        station.catalogue.OpenScheduleListFile(false);
        station.catalogue.OpenScheduleListAuxiliaryFiles();
        EXPECT_EQ(ScheduleRecordCount(station.catalogue, number), 3);
        const SchdListEntry second = ReadScheduleRecord(station.catalogue, number, 2);
        EXPECT_EQ(second.InvoiceNumber, 20002);
        EXPECT_TRUE(HasScheduleMark(second, schdmark::Waiting));
        // Writing back the record just read must change nothing, so a wrong place for record 2 or
        // a lost byte shows when the whole file is compared.
        WriteScheduleRecord(station.catalogue, number, 2, second);
        station.catalogue.CloseScheduleListFile();
        station.catalogue.CloseScheduleListAuxiliaryFiles();
        EXPECT_EQ(test.readFile(path), file);
    }
}

TEST(ScheduleFiles, AnEmptyFileHoldsNoRecordsAndAWriteChangesTheStamp)
{
    TestStation test;
    Station& station = test.station();
    const QString path = station.paths.SchdListPath;
    // The temporary QFile creates an empty file and closes it at the end of the statement, before
    // the stamp is taken.
    QFile(path).open(QIODevice::WriteOnly);
    const FileStamp loaded = TakeFileStamp(path);
    station.catalogue.OpenScheduleListFile(false);
    EXPECT_EQ(ScheduleRecordCount(station.catalogue, schdlist::SchdList), 0);
    EXPECT_FALSE(IsFileChangedSince(path, loaded));
    WriteScheduleRecord(station.catalogue, schdlist::SchdList, 1, SchdListEntry{});
    station.catalogue.CloseScheduleListFile();
    // The size alone tells the change even where the file system's times are coarse.
    EXPECT_TRUE(IsFileChangedSince(path, loaded));
    EXPECT_FALSE(IsFileChangedSince(path, TakeFileStamp(path)));

    // A rewrite of the same size whose modification time is put back, and a file of
    // the same size and time put in its place by rename, are still changes.
    const FileStamp before = TakeFileStamp(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    {
        QFile same(path);
        ASSERT_TRUE(same.open(QIODevice::ReadWrite));
        ASSERT_EQ(same.write(QByteArray(10, 'x')), 10);
        // The buffered bytes have to reach the file before its time is put back, or the write on
        // closing would set a new time.
        ASSERT_TRUE(same.flush());
        ASSERT_TRUE(same.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
    EXPECT_TRUE(IsFileChangedSince(path, before));
    // A fresh stamp is taken so that the next check answers for the rename alone and not for the
    // rewrite before it.
    const FileStamp rewritten = TakeFileStamp(path);
    const QString other = path + QStringLiteral(".new");
    ASSERT_TRUE(QFile::copy(path, other));
    {
        QFile copy(other);
        ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
        ASSERT_TRUE(copy.setFileTime(QFileInfo(path).lastModified(), QFileDevice::FileModificationTime));
    }
    // ::rename replaces the file already at the path, while QFile::rename refuses when the target
    // exists.
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_TRUE(IsFileChangedSince(path, rewritten));
}

} // namespace
