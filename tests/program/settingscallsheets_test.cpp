// The settings form over the call sheets of a copy of the sample installation: what
// its saves and its Exit do to the call sheet windows.

#include "support/sample_program.h"

#include "callsheets/callsheetpagestate.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "startup/settingssave.h"
#include "startup/ui/frmsettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wf {
namespace settingscallsheets {
namespace {

using test::SampleProgram;

// The sample copy is made for this day and the program's clock starts on it, so the two agree.
const QDate Day(2026, 12, 14);

// Clicks 8 pixels in from the left edge at half height: a check box can be wider than its caption,
// and a click at its centre could then miss the part that reacts. The settling afterwards lets the
// work set off by the click run before the caller looks.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    SampleProgram::settle();
}

// Gives each test its own copy of the sample and a program started on it. The folder is declared
// before the program, so the program is destroyed first and its files are still there while it
// closes.
struct SettingsOverCallsheets : ::testing::Test {
    QTemporaryDir temp;
    std::unique_ptr<SampleProgram> p;

    void SetUp() override
    {
        const QString folder = temp.path() + QStringLiteral("/wf");
        ASSERT_TRUE(test::MakeSampleCopy(folder, Day));
        p = std::make_unique<SampleProgram>(folder, QDateTime(Day, QTime(8, 30)));
        ASSERT_TRUE(p->start());
        // Start-up has to be silent, because the Exit test later takes an empty transcript as
        // proof that nothing was asked.
        ASSERT_EQ(p->dialogs.transcript().size(), 0);
    }
    // Ctrl-F1 where the focus is.
    frmSettings* openSettings()
    {
        // With no widget in focus the key goes to the main window instead of to a null pointer.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : p->window.get();
        QTest::keyClick(target, Qt::Key_F1, Qt::ControlModifier);
        SampleProgram::settle();
        // The expectation does not stop the test, so the result can be null and callers assert it
        // before use.
        frmSettings* form = LoadedSettingsForm(*p->station);
        EXPECT_TRUE(form && form->isVisible());
        return form;
    }
    QStringList deskList(int window) const
    {
        QStringList desks;
        const QListWidget* list = p->callsheets().window(window)->lstSlctDsk;
        for (int i = 0; i < list->count(); ++i)
            desks.append(list->item(i)->text());
        return desks;
    }
};

// Each save reads the network settings again, and the call sheets' desk lists follow.
struct DeskCase {
    const char* name;
    // Has to leave the form closed: the test looks for a form still loaded right after it returns.
    std::function<void(SettingsOverCallsheets&, frmSettings&)> save;
};

class SettingsSaveDesks : public SettingsOverCallsheets, public ::testing::WithParamInterface<DeskCase> {};

TEST_P(SettingsSaveDesks, FillTheCallSheetsDeskListsAgain)
{
    // All four lists start empty, so rows found after the save can come from nothing but the save.
    for (int k = 1; k <= 4; ++k)
        ASSERT_TRUE(deskList(k).isEmpty()) << "one station: no desk list";
    frmSettings* form = openSettings();
    ASSERT_TRUE(form);

    GetParam().save(*this, *form);

    EXPECT_FALSE(LoadedSettingsForm(*p->station));
    EXPECT_EQ(p->station->stations.StationCount, 3);
    // Three stations give two rows: Pat Dale's desk is not among them.
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(deskList(k), QStringList({"Ann's", "Carl's"})) << "window " << k;
    EXPECT_EQ(p->dialogs.pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SettingsSaveDesks,
    ::testing::Values(
        DeskCase{"NetworkValues",
                 [](SettingsOverCallsheets&, frmSettings& form) {
                     // The focus is set again for each name, so the second one is typed into the
                     // box wherever Return left the focus.
                     for (const char* name : {"Ann Lee", "Carl Dunn"}) {
                         form.cboOffcNms->edit->setFocus();
                         QTest::keyClicks(form.cboOffcNms->edit, QLatin1String(name));
                         QTest::keyClick(form.cboOffcNms->edit, Qt::Key_Return);
                     }
                     ASSERT_TRUE(form.cmdSaveNetValues->isEnabled());
                     click(form.cmdSaveNetValues);
                 }},
        // Another station added the desks meanwhile; this one saves its own values.
        DeskCase{"LocalValues",
                 [](SettingsOverCallsheets& f, frmSettings& form) {
                     Station& s = *f.p->station;
                     QFile net(s.paths.NetSttngPath);
                     ASSERT_TRUE(net.open(QIODevice::ReadOnly));
                     QByteArray bytes = net.readAll();
                     net.close();
                     // Only the first line, which holds the station names, is exchanged; the rest
                     // of the file is written back byte for byte.
                     const qsizetype firstLineEnd = bytes.indexOf("\r\n");
                     bytes.replace(0, firstLineEnd, "Pat Dale, Ann Lee, Carl Dunn");
                     ASSERT_TRUE(net.open(QIODevice::WriteOnly | QIODevice::Truncate));
                     net.write(bytes);
                     net.close();
                     // The one-second tick is not the one to notice it here.
                     StampNetSettings(s);
                     // A changed local value comes before the save, whose button must be enabled
                     // for the click to do anything.
                     click(form.chkFullAddrs);
                     ASSERT_TRUE(form.cmdSaveLclValues->isEnabled());
                     click(form.cmdSaveLclValues);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Exit brings a call sheet window that was in use to the last page of call sheets;
// from another window the page stays.
struct ExitCase {
    const char* name;
    bool fromCallsheet;
};

class SettingsExit : public SettingsOverCallsheets, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SettingsExit, ShowsTheLastCallsheetPageOnlyFromACallsheet)
{
    CallsheetWindowSet& sheets = p->callsheets();
    const int lastPage = LastPageFirstSheet(sheets.page.CallsheetCount);
    // Starting from page one makes a move to the last page visible. With a single page both cases
    // would end on sheet 1 and prove nothing, hence the check on lastPage below.
    sheets.showFirstCallsheetPage();
    SampleProgram::settle();
    ASSERT_EQ(sheets.page.PageFirstSheet, 1);
    ASSERT_NE(lastPage, 1) << "the sample holds more than one page of call sheets";
    if (GetParam().fromCallsheet) {
        click(sheets.window(2)->txtBox[13]);
    } else {
        // Leaves the call sheets for another window; the assertion below makes sure that no call
        // sheet window is active when the settings open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
        SampleProgram::settle();
        ASSERT_FALSE(p->window->isCallsheetWindow(p->window->activeForm()));
    }

    frmSettings* form = openSettings();
    ASSERT_TRUE(form);
    QTest::keyClick(form->cmdCancel, Qt::Key_Escape);
    SampleProgram::settle();

    EXPECT_FALSE(LoadedSettingsForm(*p->station));
    EXPECT_EQ(sheets.page.PageFirstSheet, GetParam().fromCallsheet ? lastPage : 1);
    EXPECT_EQ(p->dialogs.transcript().size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Exits, SettingsExit,
                         ::testing::Values(ExitCase{"FromACallsheet", true}, ExitCase{"FromTheJobsWindow", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace settingscallsheets
} // namespace wf
