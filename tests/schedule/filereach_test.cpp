// The schedule's files out of reach a moment (the file server not answering) are never
// taken for files that are not there: the archive and the sort of SchdList, the zone
// count's ZoneList.Txt.

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/station.h"
#include "schedule/schedule_test_fixture.h"
#include "schedule/schedulearchive.h"
#include "schedule/schedulesort.h"
#include "schedule/scheduleunattended.h"
#include "schedule/zoneloads.h"
#include "support/outage_at_look.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace wf {
namespace {

using namespace schedtest;
using test::OutageAtTheLook;
using test::TestStation;

const QString AskedAboutTheList =
    QStringLiteral("error while attempting to open your ScheduleList File.  Do you wish to try again?");

// A station whose clock stands on Wednesday 4/15/2026, with four appointments of the
// coming week in SchdList, out of their order, and an earlier backup of the list.
class ScheduleReach : public ::testing::Test {
protected:
    ScheduleReach()
    {
        t.clock.setFixed(QDateTime(QDate(2026, 4, 15), QTime(9, 0)));
        s.techs.TechCount = 1;
        s.techs.TechInitials[1] = QStringLiteral("JB");
        s.MapSetCode = QStringLiteral("TEST");
        for (const Line& l : {job(1004, "4/23 THU 9-12"), job(1003, "4/22 WED 9-12"), job(1002, "4/21 TUE 9-12"),
                              job(1001, "4/20 MON 9-12")})
            list += recordOf(l);
        t.writeFile(s.paths.SchdListPath, list);
        t.writeFile(s.paths.SchdListBakPath, earlierBackup);
        s.catalogue.setMainWindowUp();
    }
    QByteArray file(const QString& path) { return QFile::exists(path) ? t.readFile(path) : QByteArray(); }
    QList<qint32> invoicesInList()
    {
        QList<qint32> numbers;
        const QByteArray bytes = file(s.paths.SchdListPath);
        for (qsizetype at = 0; at + SchdListEntry::Length <= bytes.size(); at += SchdListEntry::Length)
            numbers << SchdListEntry::fromRecord(bytes.mid(at, SchdListEntry::Length)).InvoiceNumber;
        return numbers;
    }

    TestStation t;
    Station& s = t.station();
    QByteArray list;
    const QByteArray earlierBackup = recordOf(job(900, "4/1 WED 9-12"));
};

struct ListOperation {
    const char* name;
    // Runs the operation; true when it failed (as its caller is told).
    std::function<bool(Station&)> run;
};

// The server stops answering as the operation looks for SchdList and answers again when
// the clerk is asked: No fails the one operation and leaves SchdList and its backup as
// they were; Yes does the work on the list as it is, the four appointments kept.
TEST_F(ScheduleReach, AListOutOfReachAtTheLookIsNeverArchivedOrSortedAsEmpty)
{
    const ListOperation operations[] = {
        {"the archive", [](Station& st) { return RunScheduleArchive(st).failure.has_value(); }},
        {"the sort",
         [](Station& st) {
             try {
                 SortScheduleList(st, TakeFileStamp(st.paths.SchdListPath));
             } catch (const FileError&) {
                 return true;
             }
             return false;
         }},
    };
    for (const ListOperation& op : operations) {
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(std::string(op.name) + (answer == Answer::No ? ", No" : ", Yes"));
            t.writeFile(s.paths.SchdListPath, list);
            t.writeFile(s.paths.SchdListBakPath, earlierBackup);
            t.dialogs.clear();
            t.dialogs.answer(answer, QStringLiteral("try again"));
            bool failed = false;
            {
                OutageAtTheLook outage(t.netDataFolder(), s.paths.SchdListPath, t.dialogs);
                failed = op.run(s);
                EXPECT_TRUE(outage.wentDown());
            }
            EXPECT_EQ(t.dialogs.pending(), 0);
            ASSERT_FALSE(t.dialogs.transcript().isEmpty());
            EXPECT_TRUE(t.dialogs.transcript().at(0).text.contains(AskedAboutTheList))
                << t.dialogs.transcript().at(0).text.toStdString();
            EXPECT_EQ(failed, answer == Answer::No);
            if (answer == Answer::No) {
                EXPECT_EQ(file(s.paths.SchdListPath), list) << "nothing is written over the list";
                EXPECT_EQ(file(s.paths.SchdListBakPath), earlierBackup) << "the backup is not written from no read";
            } else {
                QList<qint32> kept = invoicesInList();
                EXPECT_EQ(kept.size(), 4) << "every appointment is kept";
                std::sort(kept.begin(), kept.end());
                EXPECT_EQ(kept, (QList<qint32>{1001, 1002, 1003, 1004}));
                EXPECT_EQ(file(s.paths.SchdListBakPath), list) << "the backup holds the list as it was read";
            }
        }
    }
    EXPECT_EQ(invoicesInList(), (QList<qint32>{1001, 1002, 1003, 1004})) << "sorted by the last run";
    EXPECT_EQ(t.ending.endings(), 0);
}

// The nightly run asks nobody: the list out of reach fails its step, told in the
// report, and leaves SchdList and its backup as they were.
TEST_F(ScheduleReach, TheNightlyArchiveOfAListOutOfReachFailsItsStepAndWritesNothing)
{
    OutageAtTheLook outage(t.netDataFolder(), s.paths.SchdListPath, t.dialogs);
    QString note;
    {
        const UnattendedOpens unattended(s.catalogue);
        note = ArchiveScheduleListUnattended(s, {});
    }
    EXPECT_TRUE(outage.wentDown());
    outage.comeBack();
    EXPECT_TRUE(note.startsWith(QStringLiteral("Within frmSchdList.cmdPurge:  "))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("SchdList"))) << note.toStdString();
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
    EXPECT_EQ(file(s.paths.SchdListPath), list);
    EXPECT_EQ(file(s.paths.SchdListBakPath), earlierBackup);
    EXPECT_FALSE(QFile::exists(s.paths.SchdArcdLogPath));
}

// SchdList and its archive each replaced by a folder (the server's files out of reach)
// when the archive starts; the station's next tick puts the list back as it stood and
// takes the archive's folder away: the run waits for the list and archives what it holds.
TEST_F(ScheduleReach, AnArchiveThatFindsTheListAMomentOutOfReachWaitsForIt)
{
    const QString aside = s.paths.SchdListPath + QStringLiteral(".aside");
    ASSERT_TRUE(QFile::rename(s.paths.SchdListPath, aside));
    ASSERT_TRUE(QDir().mkpath(s.paths.SchdListPath));
    ASSERT_TRUE(QDir().mkpath(s.paths.SchdListArcPath));
    int ticks = 0;
    t.ticks.onTick = [&](qint64) {
        if (++ticks != 1)
            return;
        QDir().rmdir(s.paths.SchdListPath);
        QDir().rmdir(s.paths.SchdListArcPath);
        QFile::rename(aside, s.paths.SchdListPath);
    };
    const ScheduleArchiveRun run = RunScheduleArchive(s);
    t.ticks.onTick = nullptr;
    ASSERT_FALSE(run.failure.has_value()) << run.failure->description().toStdString();
    EXPECT_GE(ticks, 1);
    EXPECT_EQ(run.outcome.kept, 4);
    EXPECT_EQ(file(s.paths.SchdListPath).size(), 4 * SchdListEntry::Length);
    EXPECT_EQ(file(s.paths.SchdListBakPath), list);
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

// The zone count takes the day's loads from SchdList only while ZoneList.Txt is there;
// out of reach it is asked about, never taken for an installation without zones, whose
// loads are the demonstration's.
TEST_F(ScheduleReach, TheZoneCountOfAZoneListOutOfReachIsNeverTheDemonstrations)
{
    t.writeFile(s.paths.ZoneListTxtPath, "93001\t1\r\n");
    ZoneDayCapacity capacity;
    capacity.ZoneLoadsZoneCount = 1;
    capacity.MaxLoads[1] = 9;
    const auto random = [] { return 0.99; };
    {
        t.dialogs.answer(Answer::No, QStringLiteral("ZoneList.Txt file.  Do you wish to try again?"));
        OutageAtTheLook outage(t.netDataFolder(), s.paths.ZoneListTxtPath, t.dialogs);
        EXPECT_THROW(CountZoneLoads(s, QDate(2026, 4, 20), capacity, random), FileError);
        EXPECT_TRUE(outage.wentDown());
    }
    EXPECT_EQ(t.dialogs.pending(), 0);
    {
        t.dialogs.answer(Answer::Yes, QStringLiteral("ZoneList.Txt file.  Do you wish to try again?"));
        OutageAtTheLook outage(t.netDataFolder(), s.paths.ZoneListTxtPath, t.dialogs);
        const ZoneActualLoads loads = CountZoneLoads(s, QDate(2026, 4, 20), capacity, random);
        EXPECT_TRUE(outage.wentDown());
        EXPECT_FALSE(loads.demonstration);
        EXPECT_EQ(loads.ActualJobs, 1) << "the one appointment of Monday 4/20";
    }
    EXPECT_EQ(t.dialogs.pending(), 0);
}

} // namespace
} // namespace wf
