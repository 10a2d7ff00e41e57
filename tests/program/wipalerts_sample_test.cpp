// The morning's WipAlerts on a copy of the sample installation, through the program's
// real windows and its minute timer.

#include "support/sample_program.h"

#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/station.h"
#include "files/callsheetfile.h"
#include "program/ui/maintimers.h"
#include "shell/ui/textbox.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::SampleProgram;

const QDate Thursday(2026, 12, 17);

QByteArray fileBytes(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QString nameInSlot(const QByteArray& file, int slot)
{
    CallsheetRecord r;
    DecodeCallsheetRecord(file.mid(qsizetype(slot - 1) * callsheetfile::SlotLength, callsheetfile::SlotLength)
                              .leftJustified(callsheetfile::SlotLength, ' '),
                          r);
    return r.CustomerName;
}

// The sample's station makes WipAlerts; its first minute, with the clerk idle in the
// free window start-up chose, files the day's three notices after the sample's five
// sheets. The windows then show the last page, the one with the first free slot, and
// the keys the clerk types go into the name box of its first window.
TEST(WipAlertsOnTheSample, TheFirstMinuteFilesTheNoticesAndTheKeysGoToTheFreeSheet)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    ASSERT_TRUE(test::MakeSampleCopy(folder, Thursday));
    const QDateTime morning(Thursday, QTime(9, 0));
    SampleProgram p(folder, morning);
    ASSERT_TRUE(p.start());
    p.timers->realNow = [morning] { return morning; };
    CallsheetWindowSet& windows = p.callsheets();
    const QString file = p.station->paths.CllShtFlPath;
    ASSERT_EQ(QFileInfo(file).size(), 5 * callsheetfile::SlotLength);
    ASSERT_EQ(windows.page.PageFirstSheet, 5);
    ASSERT_EQ(QApplication::focusWidget(), windows.window(2)->txtBox[0]);

    for (int second = 0; second < 70; ++second) {
        p.ticks.advance(10);
        SampleProgram::settle();
    }

    const QByteArray sheets = fileBytes(file);
    ASSERT_EQ(CountCallsheetSlots(sheets.size()), 8);
    EXPECT_EQ(nameInSlot(sheets, 5), QStringLiteral("IBARRA, NOEMI"));
    for (int slot = 6; slot <= 8; ++slot)
        EXPECT_TRUE(nameInSlot(sheets, slot).startsWith(QStringLiteral("WipAlert: inactivity shown under "))) << slot;
    // Eight sheets: the last page is that of sheets 9 to 12, all free.
    EXPECT_EQ(windows.page.PageFirstSheet, 9);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(windows.GetCallsheetNumberOfWindow(k), 0) << k;
    EXPECT_EQ(windows.page.ActiveCallsheet, 1);
    TextBox* name = windows.window(1)->txtBox[0];
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(name->backColor(), QColor(255, 255, 255));

    QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : p.window.get(),
                     QStringLiteral("harper"));
    SampleProgram::settle();
    EXPECT_EQ(name->text(), QStringLiteral("HARPER"));
    EXPECT_TRUE(windows.page.CallsheetEdited);

    // A page up saves the call as sheet 9 and shows the page of the notices.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    SampleProgram::settle();
    EXPECT_FALSE(windows.page.CallsheetEdited);
    EXPECT_EQ(windows.page.PageFirstSheet, 5);
    EXPECT_EQ(windows.window(1)->txtBox[0]->text(), QStringLiteral("IBARRA, NOEMI"));
    for (int k = 2; k <= 4; ++k)
        EXPECT_TRUE(windows.window(k)->txtBox[0]->text().startsWith(QStringLiteral("WipAlert: "))) << k;
    EXPECT_EQ(nameInSlot(fileBytes(file), 9), QStringLiteral("HARPER"));
}

} // namespace
} // namespace wf
