// The file server away for longer than every retry of the program, and then back,
// through the program's real windows, timers and key presses on a copy of the
// sample installation: the program goes on, what was typed meanwhile stays on screen
// and is saved once the server is back.

#include "support/failing_server.h"
#include "support/sample_program.h"

#include "callsheets/callsheetrecovery.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/station.h"
#include "files/callsheetfile.h"
#include "platform/ending.h"
#include "program/ui/maintimers.h"
#include "startup/settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::BoxText;
using test::ClickInto;
using test::FocusedWidget;
using test::FreeCallsheet;
using test::SampleProgram;
using test::TypeKeys;

const QDate OutageDay(2026, 12, 15);  // a Tuesday

// The call sheet file's slots that hold the text, by their numbers.
QList<int> callsheetSlotsHolding(const Station& station, const QByteArray& text)
{
    QFile file(station.paths.CllShtFlPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QList<int> found;
    // The last slot ends with its record: a sheet written at the end is no longer.
    for (int n = 1; CallsheetSlotPosition(n) <= bytes.size(); ++n)
        if (bytes.mid(CallsheetSlotPosition(n) - 1, callsheetfile::SlotLength).contains(text))
            found.append(n);
    return found;
}

struct ServerOutage : ::testing::Test {
    QTemporaryDir temp;
    std::unique_ptr<SampleProgram> program;
    QString away;
    int advisories = 0;

    void SetUp() override
    {
        const QString folder = temp.path() + QStringLiteral("/wf");
        ASSERT_TRUE(test::MakeSampleCopy(folder, OutageDay));
        program = std::make_unique<SampleProgram>(folder, QDateTime(OutageDay, QTime(10, 0)));
        ASSERT_TRUE(program->start());
        away = program->serverFolder + QStringLiteral(".away");
        // The clerk keeps trying through every advisory of the outage.
        program->dialogs.setFallback([this](const DialogRequest& request) {
            if (request.title == QStringLiteral("Network Advisory")
                && request.text.contains(QStringLiteral("Do you wish to continue trying?"))) {
                ++advisories;
                return DialogReply{int(Answer::Yes), QString(), true};
            }
            ADD_FAILURE() << "unexpected dialog: " << request.text.toStdString();
            return DialogReply{int(Answer::Ok), QString(), true};
        });
    }
    // A call typed into the first free sheet: the name and, when given, the request;
    // the sheet, or nullptr when none was free.
    frmCallSheet* typeCall(const QString& name, const QString& request = QString())
    {
        frmCallSheet* sheet = FreeCallsheet(*program);
        if (!sheet)
            return nullptr;
        ClickInto(sheet->txtBox[0]);
        TypeKeys(*program, name);
        if (!request.isEmpty()) {
            ClickInto(sheet->txtBox[13]);
            TypeKeys(*program, request);
        }
        EXPECT_TRUE(program->callsheets().page.CallsheetEdited);
        return sheet;
    }
    void serverAway() { ASSERT_TRUE(QDir().rename(program->serverFolder, away)); }
    void serverBack() { ASSERT_TRUE(QDir().rename(away, program->serverFolder)); }
    // Seconds of the timers' ticks, as they come while the clerk waits.
    void seconds(int n)
    {
        for (int i = 0; i < n; ++i) {
            program->ticks.advance(10);
            SampleProgram::settle();
        }
    }
};

TEST_F(ServerOutage, AHalfTypedSheetSavedWhileTheServerIsAwayStaysOnScreenAndIsSavedWhenItIsBack)
{
    SampleProgram& p = *program;
    frmCallSheet* sheet = typeCall(QStringLiteral("harlow, jo"), QStringLiteral("9 main gate sticks"));
    ASSERT_NE(sheet, nullptr);

    serverAway();
    seconds(3);
    EXPECT_GT(advisories, 0) << "the unreachable server is told of";

    // Escape saves: the save tries for its whole series, asks, and No keeps the sheet.
    p.dialogs.answer(Answer::No, QStringLiteral("Callsheet File.  Do you wish to try again?"));
    QTest::keyClick(FocusedWidget(p), Qt::Key_Escape);
    SampleProgram::settle();
    EXPECT_EQ(p.dialogs.pending(), 0) << "the save did not ask to try again";
    EXPECT_EQ(p.ending.endings(), 0);
    EXPECT_TRUE(p.callsheets().page.CallsheetEdited) << "the unsaved sheet is taken as saved";
    EXPECT_EQ(BoxText(sheet->txtBox[0]), QStringLiteral("HARLOW, JO"));
    EXPECT_EQ(BoxText(sheet->txtBox[13]), QStringLiteral("9 MAIN GATE STICKS"));

    // A minute more away: every timer ticks (the minute's too), nothing ends.
    seconds(65);
    EXPECT_EQ(p.ending.endings(), 0);
    EXPECT_TRUE(p.callsheets().page.CallsheetEdited);

    // Back: the timed save writes the sheet on its own, once.
    serverBack();
    seconds(40);
    EXPECT_EQ(p.ending.endings(), 0);
    EXPECT_FALSE(p.callsheets().page.CallsheetEdited) << "the sheet was not saved once the server was back";
    EXPECT_EQ(callsheetSlotsHolding(*p.station, "9 MAIN GATE STICKS").size(), 1);
    EXPECT_EQ(callsheetSlotsHolding(*p.station, "HARLOW, JO").size(), 1);
}

// No at the advisory ends the program and says where the edit is kept; the station
// started again puts the kept sheet back on screen as an unsaved edit and saves it,
// and the kept file goes once it is saved.
TEST_F(ServerOutage, TheEditKeptAtANoToTheAdvisoryIsBackOnScreenAtTheNextStartAndSaved)
{
    // The server stays away until the ended program is gone.
    test::FailingServer server(program->serverFolder, ESTALE);
    {
        SampleProgram& p = *program;
        ASSERT_NE(typeCall(QStringLiteral("pelham, ruth"), QStringLiteral("oven door hinge")), nullptr);

        server.down = true;
        p.dialogs.expect(DialogKind::Custom, QStringLiteral("Do you wish to continue trying?"),
                         DialogReply{int(Answer::No), QString(), true});
        p.dialogs.answer(Answer::Ok, QStringLiteral("Your edit is kept in '"));
        EXPECT_THROW(p.timers->Timer1_Timer(), ProgramEnded);
        EXPECT_EQ(p.dialogs.pending(), 0);
        EXPECT_TRUE(p.dialogs.lastText().contains(QStringLiteral("LclData")
                                                  + QDir::separator() + QStringLiteral("CllShtFl.Rcv'")))
            << p.dialogs.lastText().toStdString();
        ASSERT_TRUE(QFile::exists(CallsheetRecoveryPath(*p.station)));
        EXPECT_TRUE(callsheetSlotsHolding(*p.station, "OVEN DOOR HINGE").isEmpty());
    }
    const QString folder = program->installFolder;
    program->dialogs.setFallback([](const DialogRequest& request) {
        return DialogReply{int(request.buttons == Buttons::Ok ? Answer::Ok : Answer::No), QString(), true};
    });
    program.reset();
    server.down = false;

    // Started again with the server answering.
    program = std::make_unique<SampleProgram>(folder, QDateTime(OutageDay, QTime(10, 5)));
    SampleProgram& p = *program;
    p.dialogs.answer(Answer::Ok, QStringLiteral("is back on screen, not yet saved."));
    ASSERT_TRUE(p.start());
    EXPECT_EQ(p.dialogs.pending(), 0) << "the clerk was not told the sheet is back";
    CallsheetWindowSet& windows = p.callsheets();
    frmCallSheet* back = windows.activeWindow();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(BoxText(back->txtBox[0]), QStringLiteral("PELHAM, RUTH"));
    EXPECT_EQ(BoxText(back->txtBox[13]), QStringLiteral("OVEN DOOR HINGE"));
    EXPECT_TRUE(windows.page.CallsheetEdited) << "the kept sheet is not an unsaved edit";
    EXPECT_TRUE(QFile::exists(CallsheetRecoveryPath(*p.station))) << "the kept file went before the save";

    QTest::keyClick(FocusedWidget(p), Qt::Key_Escape);
    SampleProgram::settle();
    EXPECT_FALSE(windows.page.CallsheetEdited);
    EXPECT_EQ(callsheetSlotsHolding(*p.station, "OVEN DOOR HINGE").size(), 1);
    EXPECT_FALSE(QFile::exists(CallsheetRecoveryPath(*p.station))) << "the kept file stays after the save";
    EXPECT_EQ(p.ending.endings(), 0);
}

// A kept file that is not a whole call sheet of this desk is told of and set aside,
// never shown.
TEST_F(ServerOutage, ADamagedOrForeignKeptFileIsToldAndSetAside)
{
    const QString folder = program->installFolder;
    const QString kept = CallsheetRecoveryPath(*program->station);
    program.reset();
    CallsheetRecord foreign;
    foreign.ActiveDesk = 9;
    foreign.Status = QStringLiteral("1");
    foreign.CustomerName = QStringLiteral("NOT OURS");
    QByteArray foreignSlot = EncodeCallsheetRecord(foreign);
    foreignSlot.append(QByteArray(callsheetfile::SlotLength - foreignSlot.size(), ' '));
    const struct {
        const char* name;
        QByteArray bytes;
        const char* told;
    } cases[] = {
        {"short", QByteArray("half a sheet"), "it is not one call sheet"},
        {"damaged", QByteArray(callsheetfile::SlotLength, 'r'), "it is damaged"},
        {"foreign", foreignSlot, "it is a call sheet of another desk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        program = std::make_unique<SampleProgram>(folder, QDateTime(OutageDay, QTime(10, 5)));
        SampleProgram& p = *program;
        p.dialogs.answer(Answer::Ok, QStringLiteral("is not given back: ") + QString::fromLatin1(c.told));
        ASSERT_TRUE(p.start());
        EXPECT_EQ(p.dialogs.pending(), 0);
        EXPECT_FALSE(p.callsheets().page.CallsheetEdited);
        EXPECT_FALSE(QFile::exists(kept));
        QFile aside(kept + QStringLiteral(".Bad"));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), c.bytes);
        EXPECT_TRUE(callsheetSlotsHolding(*p.station, "NOT OURS").isEmpty());
        program.reset();
    }
}

// One save that fails asks once: a save asked for while its question stands (a handler
// that ran meanwhile, as the box took the activation) is that same save and asks nothing.
TEST_F(ServerOutage, ASaveThatFailsAsksWhetherToTryAgainOnce)
{
    SampleProgram& p = *program;
    ASSERT_NE(typeCall(QStringLiteral("quarles, ed")), nullptr);
    test::FailingServer server(p.serverFolder, EIO);
    server.down = true;
    p.dialogs.setShownAsWindows(true);
    int asked = 0;
    p.dialogs.setFallback([&](const DialogRequest& request) {
        if (request.title == QStringLiteral("Network Advisory"))
            return DialogReply{int(Answer::Yes), QString(), true};
        if (request.text.contains(QStringLiteral("Do you wish to try again?"))) {
            if (++asked == 1)
                EXPECT_FALSE(p.callsheets().saveEdits());
        } else
            ADD_FAILURE() << "unexpected dialog: " << request.text.toStdString();
        return DialogReply{int(Answer::No), QString(), true};
    });
    QTest::keyClick(FocusedWidget(p), Qt::Key_Escape);
    SampleProgram::settle();
    p.dialogs.setShownAsWindows(false);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(p.callsheets().page.CallsheetEdited);
    EXPECT_EQ(p.ending.endings(), 0);
    server.down = false;
}

TEST_F(ServerOutage, TheNetworkSettingsUnreadableWhileTheServerIsAwayFailOnlyThatReading)
{
    SampleProgram& p = *program;
    Station& station = *p.station;
    const QString initials = station.stations.StationInitials;
    serverAway();
    p.dialogs.answer(Answer::Ok, QStringLiteral("seems to be missing or inaccessible"));
    EXPECT_THROW(GetNetValues(station), OpenFailure);
    EXPECT_EQ(p.dialogs.pending(), 0) << "the clerk was not told";
    {
        // A timer's reading tells nobody.
        const UnattendedOpens unattended(station.catalogue);
        const qsizetype shown = p.dialogs.transcript().size();
        EXPECT_THROW(GetNetValues(station), OpenFailure);
        EXPECT_EQ(p.dialogs.transcript().size(), shown);
    }
    EXPECT_EQ(p.ending.endings(), 0);
    EXPECT_EQ(station.stations.StationInitials, initials) << "the values read before stand";
    serverBack();
    GetNetValues(station);
    EXPECT_EQ(station.stations.StationInitials, initials);
}

} // namespace
} // namespace wf
