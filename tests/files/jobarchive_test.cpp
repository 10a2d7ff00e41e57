/*
 * Checks reading, rewriting and scanning of archived jobs, which lie end to end in one file while
 * a log gives the position where each begins. Records are built byte by byte, and `makeArchive`
 * writes both files and opens them. Single reads and scans report damage through the station's
 * dialogs, so an expected message is queued before the call. A single read takes its record number
 * by reference and sets it to 0 when it fails.
 */
#include "core/catalogue.h"
#include "core/station.h"
#include "files/jobarchive.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QFile>

#include <cstring>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::TestStation;

namespace {

QByteArray le(qint64 value, int bytes)
{
    // Least significant byte first: le(500, 4) gives F4 01 00 00. `bytes` may be at most 8,
    // because a qint64 cannot be shifted by 64 bits or more.
    QByteArray out(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        out[i] = char((value >> (8 * i)) & 0xFF);
    return out;
}

// Entries 4 and 9 are empty, which covers texts of length zero, and entry 5 holds the Latin-1 byte
// E9.
const char* const Texts[16] = {"Harper, Ann", "12 Elm St [23C4]", "MAPLETON, ST 12345", "555-1212|12", "",
                               "Caf\xe9 Owner", "40 Oak Ave", "RIVERTON", "555-0001", "", "12/9 MON 8-11",
                               "WASHER", "MAYTAG", "Leaks", "Gate code", "1/2/25 9:05 OF: Created\r\n1/3/25 8:00 JB: Done"};

// An archived job laid out by hand: number, date, desk, then tag 3, length and bytes
// for each text. `tag` and `badLength` spoil one text's header.
QByteArray handMadeArchived(qint32 invoice, int spoiltText = -1, qint16 tag = 3, qint32 badLength = -1)
{
    // The head takes 14 bytes, and each of the 16 texts adds 6 bytes before its own, so a record
    // is 110 bytes plus its texts. With the defaults nothing is spoilt: no index equals -1, and a
    // negative `badLength` keeps the true size.
    QByteArray r = le(invoice, 4);
    const double origin = 45658.5;
    QByteArray date(8, '\0');
    std::memcpy(date.data(), &origin, 8);
    r += date;
    r += "JB";
    for (int i = 0; i < 16; ++i) {
        const QByteArray text(Texts[i]);
        r += le(i == spoiltText ? tag : 3, 2);
        r += le(i == spoiltText && badLength >= 0 ? badLength : text.size(), 4);
        r += text;
    }
    return r;
}

class JobArchive : public ::testing::Test {
protected:
    TestStation test;
    Station& station = test.station();

    // Writes the archive of these records and its position log, and opens them.
    void makeArchive(const QList<QByteArray>& records)
    {
        QByteArray arc;
        QByteArray log;
        for (const QByteArray& r : records) {
            // Positions count from 1 and are taken before the record is appended: the first record
            // is at 1, the second at the first one's size plus 1.
            log += le(arc.size() + 1, 4);
            arc += r;
        }
        write(station.paths.WipFileArcPath, arc);
        write(station.paths.WipFileLogPath, log);
        station.catalogue.OpenJobsCurrentAuxiliaryFiles();
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
};

TEST_F(JobArchive, ReadsEveryFieldThroughTheLogAndRewritesTheSameBytes)
{
    const QByteArray first = handMadeArchived(500);
    const QByteArray second = handMadeArchived(501);
    makeArchive({first, second});
    qsizetype textBytes = 0;
    for (const char* text : Texts)
        textBytes += qsizetype(std::strlen(text));
    EXPECT_EQ(first.size(), 110 + textBytes);
    ASSERT_EQ(ArchivedJobCount(station.catalogue), 2);

    qint32 k = 2;
    qint64 position = 0;
    const std::optional<ArchivedJobRecord> job = ReadArchivedJobRecord(station, k, &position);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(k, 2);
    EXPECT_EQ(position, first.size() + 1);
    EXPECT_EQ(job->InvoiceNumber, 501);
    EXPECT_DOUBLE_EQ(job->OriginDate, 45658.5);
    EXPECT_EQ(job->Desk, QStringLiteral("JB"));
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(job->text(i), QString::fromLatin1(Texts[i]));
    }
    EXPECT_EQ(job->storedLength(), second.size());

    // Written back in place, the file is unchanged; nothing after the record moves.
    const QByteArray before = test.readFile(station.paths.WipFileArcPath);
    // The reader takes its record number by reference, so it needs a variable. The writer takes a
    // byte position instead; for record 1 the two are the same number.
    qint32 one = 1;
    WriteArchivedJobRecord(station.catalogue, 1, *ReadArchivedJobRecord(station, one));
    WriteArchivedJobRecord(station.catalogue, position, *job);
    station.catalogue.CloseJobsCurrentAuxiliaryFiles();
    EXPECT_EQ(test.readFile(station.paths.WipFileArcPath), before);
    EXPECT_EQ(test.dialogs.transcript().size(), 0);
}

TEST_F(JobArchive, NumbersOutsideTheLogAreBadRecordNumbers)
{
    makeArchive({handMadeArchived(500)});
    for (const qint32 asked : {0, -1, 2}) {
        SCOPED_TRACE(asked);
        test.dialogs.answer(Answer::Ok, QStringLiteral("'Bad record number' error while attempting to access Rcrd # -%1-")
                                            .arg(asked));
        qint32 k = asked;
        EXPECT_FALSE(ReadArchivedJobRecord(station, k).has_value());
        EXPECT_EQ(k, 0);
    }
    EXPECT_EQ(test.dialogs.pending(), 0);
}

TEST_F(JobArchive, ALengthBeyondTheFileIsToldAndEndsTheReadBeforeAnyAllocation)
{
    // The second text claims far more than the file holds.
    makeArchive({handMadeArchived(500, 1, 3, 0x7FFFFFF0)});
    // 0x7FFFFFF0 is 2147483632, still positive as a qint32, so the sign does not give it away; it
    // has to be measured against the file's size.
    test.dialogs.answer(Answer::Ok, QStringLiteral("while attempting to load archived JobRecord # 1."));
    qint32 k = 1;
    EXPECT_FALSE(ReadArchivedJobRecord(station, k).has_value());
    EXPECT_EQ(k, 0);
    EXPECT_EQ(test.dialogs.pending(), 0);
}

TEST_F(JobArchive, AWrongTagIsToldOnceAndTheReadGoesOnASecondEndsIt)
{
    // Text 4 is empty and keeps its correct length, so only the tag is wrong and the read stays in
    // step. The check of History, the last text, shows that.
    makeArchive({handMadeArchived(500, 4, 2), handMadeArchived(501, 4, 2)});
    test.dialogs.answer(Answer::Ok, QStringLiteral("'Type mismatch' while attempting to load archived JobRecord # 1."));
    qint32 k = 1;
    const std::optional<ArchivedJobRecord> job = ReadArchivedJobRecord(station, k);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(k, 1);
    EXPECT_EQ(job->History, QString::fromLatin1(Texts[15]));
    EXPECT_EQ(test.dialogs.pending(), 0);

    // A record with two spoilt tags: the first is told, the second ends the read.
    QByteArray twice = handMadeArchived(502, 4, 2);
    // Offset 14 is the tag of the first text, after 4 bytes of number, 8 of date and 2 of desk.
    // Text 4 still carries its tag of 2, so two are now wrong.
    twice.replace(14, 2, le(9, 2));
    makeArchive({twice});
    test.dialogs.answer(Answer::Ok, QStringLiteral("archived JobRecord # 1."));
    k = 1;
    EXPECT_FALSE(ReadArchivedJobRecord(station, k).has_value());
    EXPECT_EQ(k, 0);
    // One message came from the first archive and one from this: the second bad tag ends the read
    // without a dialog of its own.
    EXPECT_EQ(test.dialogs.transcript().size(), 2);
}

TEST_F(JobArchive, AScanReadsWhatTheSingleReadsReadAndLeavesSpoiltJobsToThem)
{
    // Job 2 has a wrong tag (the single read tells it and goes on), job 3 a length
    // past the end of the file (told, and passed over); a span boundary falls inside
    // a record of job 4's size.
    QByteArray big = handMadeArchived(503);
    // The last text ends the record, so replacing it moves no other field. Its length is patched
    // afterwards, in the 4 bytes before the new text, because that offset is counted back from the
    // new end.
    big.replace(big.size() - qsizetype(std::strlen(Texts[15])), qsizetype(std::strlen(Texts[15])),
                QByteArray(1500000, 'h'));
    big.replace(big.size() - 1500000 - 4, 4, le(1500000, 4));
    makeArchive({handMadeArchived(500), handMadeArchived(501, 4, 2), handMadeArchived(502, 1, 3, 0x7FFFFFF0), big,
                 handMadeArchived(504)});
    test.dialogs.answer(Answer::Ok, QStringLiteral("'Type mismatch' while attempting to load archived JobRecord # 2."));
    test.dialogs.answer(Answer::Ok, QStringLiteral("while attempting to load archived JobRecord # 3."));
    QList<qint64> numbers;
    QList<qint32> invoices;
    // The upper bound of 99 is past the five jobs, and the scan stops at the last. The callback
    // reads each job again singly and compares, except job 2: that read would raise the type
    // mismatch once more, with no answer queued for it.
    ScanArchivedJobs(station, 1, 99, [&](qint64 n, const ArchivedJobRecord& job) {
        numbers << n;
        invoices << job.InvoiceNumber;
        qint32 k = qint32(n);
        if (n != 2)
            EXPECT_EQ(job, ReadArchivedJobRecord(station, k).value()) << n;
    });
    EXPECT_EQ(numbers, (QList<qint64>{1, 2, 4, 5}));
    EXPECT_EQ(invoices, (QList<qint32>{500, 501, 503, 504}));
    EXPECT_EQ(test.dialogs.pending(), 0);

    numbers.clear();
    // Both bounds are included, so 4 to 4 gives one job.
    ScanArchivedJobs(station, 4, 4, [&](qint64 n, const ArchivedJobRecord& job) {
        numbers << n;
        EXPECT_EQ(job.History.size(), 1500000);
    });
    EXPECT_EQ(numbers, (QList<qint64>{4}));
}

} // namespace
