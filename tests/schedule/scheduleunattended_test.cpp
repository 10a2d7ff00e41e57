// The nightly run's archiving of the schedule list: nothing asked, nothing shown, the
// notices handed to the call sheets in order and what the report is to say handed back.

#include "schedule/scheduleunattended.h"

#include "core/errors.h"
#include "core/station.h"
#include "schedule/schedule_test_fixture.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

namespace wf {
namespace {

using namespace schedtest;
using test::TestStation;

const QString Within = QStringLiteral("Within frmSchdList.cmdPurge:  ");

Line waiting(qint32 invoice, const char* appointment)
{
    Line line = job(invoice, appointment);
    line.status = 'W';
    return line;
}

// A station whose program clock stands on Wednesday 4/15/2026.
class ScheduleUnattended : public ::testing::Test {
protected:
    ScheduleUnattended()
    {
        t.clock.setFixed(QDateTime(QDate(2026, 4, 15), QTime(0, 30)));
        s.techs.TechCount = 1;
        s.techs.TechInitials[1] = QStringLiteral("JB");
        s.MapSetCode = QStringLiteral("TEST");
    }
    void writeSchedule(const QList<Line>& lines)
    {
        QByteArray bytes;
        for (const Line& l : lines)
            bytes += recordOf(l);
        t.writeFile(s.paths.SchdListPath, bytes);
    }
    QByteArray file(const QString& path) { return QFile::exists(path) ? t.readFile(path) : QByteArray(); }

    TestStation t;
    Station& s = t.station();
};

// Both notices of one run (a waiting copy six days old, an unusable line) go to the
// call sheets in order, the second told whether the first found its sheet; each one no
// sheet takes goes into the report with its whole text.
TEST_F(ScheduleUnattended, TheNoticesGoToTheSheetsInOrderAndThoseNoneTakesIntoTheReport)
{
    const NoticeSheetText unreported =
        UnreportedNoticeText(1, QStringLiteral("\r\n01002 JB 4/9 THU 9-12"), QDate(2026, 4, 15));
    const NoticeSheetText repair = DataRepairNoticeText(1);
    const struct {
        const char* what;
        bool firstPlaced, secondPlaced;
        bool secondAfterPlaced;  // what the second is told of the first
        QString note;
    } cases[] = {
        {"both placed", true, true, true, QString()},
        {"no sheet for the first", false, true, false, Within + NoticeNotPlacedText(unreported) + "\r\n"},
        {"no sheet for the second", true, false, true, Within + NoticeNotPlacedText(repair) + "\r\n"},
        {"no sheet for either", false, false, false,
         Within + NoticeNotPlacedText(unreported) + "\r\n" + Within + NoticeNotPlacedText(repair) + "\r\n"},
        // What the sheets told on the way comes before the notice it kept out.
        {"the first's save failed", true, false, true,
         Within + "Write failed.\r\n" + Within + NoticeNotPlacedText(repair) + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSchedule({waiting(1002, "4/9 THU 9-12"), job(1003, "GARBAGE"), job(1004, "4/16 THU 8-11")});
        QList<std::pair<QString, bool>> asked;
        const QString note =
            ArchiveScheduleListUnattended(s, [&](const NoticeSheetText& notice, bool afterPlacedNotice,
                                                 QStringList& told) {
                asked.append({notice.customerName, afterPlacedNotice});
                if (asked.size() == 2 && c.note.contains(QStringLiteral("Write failed.")))
                    told << QStringLiteral("Write failed.");
                return asked.size() == 1 ? c.firstPlaced : c.secondPlaced;
            });
        EXPECT_EQ(note, c.note);
        const QList<std::pair<QString, bool>> expected = {{unreported.customerName, false},
                                                          {repair.customerName, c.secondAfterPlaced}};
        EXPECT_EQ(asked, expected);
        EXPECT_EQ(file(s.paths.SchdListPath), recordOf(job(1004, "4/16 THU 8-11")));
    }
    EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
}

// The disk fills after the lines were appended to the archive: the error goes into the
// report, no notice is placed and the files stay as they were; the next run archives.
TEST_F(ScheduleUnattended, AFailureIsReportedAndLeavesTheFilesForTheNextRun)
{
    const QList<Line> lines = {job(1001, "4/14 TUE 8-11"), waiting(1002, "4/8 WED 9-12")};
    QByteArray listBytes;
    for (const Line& l : lines)
        listBytes += recordOf(l);
    const QByteArray oldArchive = recordOf(job(1003, "3/2 MON 8-11"));
    writeSchedule(lines);
    t.writeFile(s.paths.SchdListArcPath, oldArchive);
    int placed = 0;
    const NoticeSheetPlacer place = [&placed](const NoticeSheetText&, bool, QStringList&) {
        ++placed;
        return true;
    };
    const QString note = ArchiveScheduleListUnattended(
        s, place, [] { throw FileError(61, QStringLiteral("SchdList")); });
    EXPECT_EQ(note, Within + QStringLiteral("61   ") + errorDescription(61) + QStringLiteral(" 'SchdList'\r\n"));
    EXPECT_EQ(placed, 0);
    EXPECT_EQ(file(s.paths.SchdListArcPath), oldArchive);
    EXPECT_EQ(file(s.paths.SchdListPath), listBytes);
    EXPECT_FALSE(QFile::exists(s.paths.SchdArcdLogPath));

    EXPECT_TRUE(ArchiveScheduleListUnattended(s, place).isEmpty());
    EXPECT_EQ(placed, 1) << "the unreported notice";
    EXPECT_EQ(file(s.paths.SchdListArcPath), oldArchive + recordOf(job(1001, "4/14 TUE 8-11")));
    Line copy = job(1001, "4/14 TUE 8-11");
    copy.status = 'W';
    EXPECT_EQ(file(s.paths.SchdListPath), recordOf(copy));
    EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
}

} // namespace
} // namespace wf
