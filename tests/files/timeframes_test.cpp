/*
 * Tests how a station loads its list of time frames, with the zone list beside it in the last
 * test, when the file is there, missing, unreadable or briefly out of reach. LoadTimeFrames
 * appends to the caller's list, returns a height worked out from the number of entries and sets
 * the station's default frame. It returns no value when the file cannot be read, after telling the
 * user. The last test puts a FailingServer between the station and its files and lets the file
 * return at the first read or tick.
 */
#include "core/catalogue.h"
#include "core/filefaults.h"
#include "core/station.h"
#include "files/timeframes.h"
#include "files/zonelist.h"
#include "support/failing_server.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::TestStation;

namespace {

TEST(LoadTimeFrames, TakesTheFileTrimmedOrTheDefaultsAndSetsTheDefaultFrameByTheCountAfterLoading)
{
    const QStringList defaults = {"7-10", "8-11", "9-12", "10-1", "11-2", "12-3", "Any-Tm",
                                  "1-4",  "2-5",  "3-6",  "4-7",  "5-8",  "6-9"};
    // The default frame depends on the whole list after loading, not on the lines in the file. One
    // entry in total makes it the default; none or several clear it, so one line added to a list
    // that holds 7-9 gives empty text. Without a file the built-in frames are used and the default
    // stays as it was.
    const struct {
        const char* what;
        std::optional<QByteArray> file;  // none: no TimeFrms.Lst
        QStringList before;
        QStringList after;
        QString defaultFrame;
    } cases[] = {
        {"no file", std::nullopt, {}, defaults, QStringLiteral("as before")},
        {"one line", QByteArray("  8-12  \r\n"), {}, {"8-12"}, QStringLiteral("8-12")},
        {"one line without its line end", QByteArray("8-12"), {}, {"8-12"}, QStringLiteral("8-12")},
        {"one line into a list holding one", QByteArray("8-12\r\n"), {"7-9"}, {"7-9", "8-12"}, QString()},
        {"a blank line is kept", QByteArray("8-11\r\n\r\n1-4\r\n"), {}, {"8-11", "", "1-4"}, QString()},
        {"an empty file", QByteArray(), {}, {}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestStation ts;
        Station& station = ts.station();
        station.DefaultTimeFrame = QStringLiteral("as before");
        if (c.file) {
            QFile out(station.paths.TimeFrmsLstPath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            // The file is closed at the end of this block, so its bytes are on disk before the
            // load.
            out.write(*c.file);
        }
        QStringList list = c.before;
        const std::optional<int> height = LoadTimeFrames(list, station);
        EXPECT_EQ(list, c.after);
        ASSERT_TRUE(height.has_value());
        // The height is 95 plus 195 for each entry: 290 for one line, 2630 for the 13 built-in
        // frames and 95 for an empty file.
        EXPECT_EQ(*height, 95 + 195 * int(c.after.size()));
        EXPECT_EQ(station.DefaultTimeFrame, c.defaultFrame);
        EXPECT_EQ(ts.dialogs.transcript().size(), 0);
    }
}

TEST(LoadTimeFrames, AFileThatCannotBeReadIsToldWithItsPathAndSetsNothing)
{
    TestStation ts;
    Station& station = ts.station();
    station.DefaultTimeFrame = QStringLiteral("8-5");
    // A folder in the list file's place: no user reads it as a file, root neither.
    ASSERT_TRUE(QDir().mkdir(station.paths.TimeFrmsLstPath));

    // The answer is tied to the path, so the message has to name the file.
    ts.dialogs.answer(Answer::Ok, station.paths.TimeFrmsLstPath);
    QStringList list;
    // An unreadable file is not treated as a missing one: the list stays empty instead of
    // receiving the built-in frames, and the default frame is kept.
    EXPECT_FALSE(LoadTimeFrames(list, station).has_value());
    EXPECT_TRUE(ts.dialogs.lastText().startsWith(QStringLiteral("Encountered error # '")));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(station.DefaultTimeFrame, QStringLiteral("8-5"));

    ASSERT_TRUE(QDir().rmdir(station.paths.TimeFrmsLstPath));
    QFile out(station.paths.TimeFrmsLstPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("8-11\r\n");
    // Unlike in the test above, the file object is still alive at the load, so it has to be closed
    // by hand to get its bytes written.
    out.close();
    EXPECT_EQ(LoadTimeFrames(list, station), std::optional<int>(95 + 195));
    EXPECT_EQ(list, QStringList{QStringLiteral("8-11")});
}

// The office's list out of reach as it is looked for (a share away says "no such file",
// here the file set aside and every look at it failing) and back by the read, or by the
// next tick of a look that waits: read, never taken for no list. Taken for missing, the
// built-in time frames were shown and the office's zones were dropped, without a word.
TEST(ListsOutOfReach, AListOutOfReachAtTheLookIsReadOnceItAnswers)
{
    struct Case {
        const char* file;
        // The load step runs while the file is away and checks what it returned; the check step
        // runs afterwards and looks at the station.
        std::function<void(Station&)> load;
        std::function<void(Station&)> check;
    };
    const Case cases[] = {
        {"TimeFrms.Lst",
         [](Station& s) {
             QStringList list;
             EXPECT_EQ(LoadTimeFrames(list, s), std::optional<int>(95 + 195));
             EXPECT_EQ(list, QStringList{QStringLiteral("8-12")});
         },
         [](Station& s) { EXPECT_EQ(s.DefaultTimeFrame, QStringLiteral("8-12")); }},
        {"ZoneList.Txt",
         [](Station& s) {
             const ZoneListLoad load = LoadZoneList(s);
             EXPECT_EQ(load.table.ZoneCount, 1);
             EXPECT_EQ(load.table.zoneForZip(QStringLiteral("12345")), QStringLiteral("3"));
         },
         [](Station&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TestStation ts;
        Station& s = ts.station();
        s.catalogue.setMainWindowUp();
        // Both lists are written, but only the one under test is moved away, so the other cannot
        // disturb the case.
        ts.writeFile(s.paths.TimeFrmsLstPath, "8-12\r\n");
        ts.writeFile(s.paths.ZoneListTxtPath, "12345\t3\r\n");
        const QString path = ts.netDataFolder() + QLatin1Char('/') + QLatin1String(c.file);
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".away")));
        bool down = true;
        const auto comeBack = [&] {
            // A read and a tick can both get here, and only the first may rename; by the second
            // the .away file is gone.
            if (!down)
                return;
            down = false;
            QFile::rename(path + QStringLiteral(".away"), path);
        };
        test::FailingServer server(ts.netDataFolder());
        // Only calls for the file under test are touched. A look at it fails for as long as it is
        // away. Any other call first brings the file back and is then let through, so the read
        // itself succeeds.
        server.downFor = [&](FileCall call, const QString& p) {
            if (!down || !p.endsWith(QLatin1Char('/') + QLatin1String(c.file), Qt::CaseInsensitive))
                return false;
            if (call == FileCall::Look)
                return true;
            comeBack();
            return false;
        };
        ts.ticks.onTick = [&](qint64) { comeBack(); };
        c.load(s);
        // If down is still true, neither a read nor a tick came, and the load settled for the
        // failed look.
        EXPECT_FALSE(down) << "the list was never read";
        c.check(s);
        EXPECT_TRUE(ts.dialogs.transcript().isEmpty()) << ts.dialogs.lastText().toStdString();
        EXPECT_EQ(ts.ending.endings(), 0);
    }
}

} // namespace
