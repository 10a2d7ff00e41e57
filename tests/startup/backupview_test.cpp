/*
 * Checks switching between the live files and a backup folder, first through the mode functions
 * and then through Alt+F1. One test passes callbacks that record colour, blinking, reloads and
 * chooser openings in local variables, then enters and leaves the mode on one station. The other
 * builds a main window, sends it the key and measures the form that opens. Both write the
 * station's files before anything else.
 */
#include "startup/ui/backupview.h"

#include "core/station.h"
#include "startup/copyupdates.h"
#include "platform/ui/keys.h"
#include "program/ui/frmmdimenu.h"
#include "support/test_station.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>

#include <gtest/gtest.h>

namespace wf::test {
namespace {

TEST(BackupView, EntersOnTheBackupFolderAndReturnsToTheLiveOne)
{
    TestStation t;
    t.writeFile("local/LclData/LclSttng", "F:\r\nx\r\nAnn Lee\r\n 0 \r\n");
    for (const char* name : {"install/TEST.map", "install/TEST.cty", "install/TEST.str", "server/Wf/Netdata/NetSttng"})
        t.writeFile(name, "x");
    // Dropping the eight characters of NetSttng from the returned path leaves the folder with its
    // closing slash.
    const QString backup = t.writeFile("server/Wf/Backups/Day1/NetSttng", "x\r\n").chopped(8);
    Station& s = t.station();
    const QString live = s.paths.CllShtFlPath;

    QColor colour;
    bool blinking = false;
    int reloads = 0;
    int chooser = 0;
    QString reloadedFrom;
    const BackupViewHost host{[&](const QColor& c) { colour = c; }, [&](bool on) { blinking = on; },
                              [&] {
                                  // The path is read inside the callback, so the test sees which
                                  // folder was in force at the moment of the reload: the switch
                                  // has to come first.
                                  ++reloads;
                                  reloadedFrom = s.paths.CllShtFlPath;
                              },
                              [&] { ++chooser; }};

    // Outside the mode the toggle asks for the chooser and changes nothing else; the mode begins
    // when a folder reaches EnterBackupView.
    ToggleBackupView(s, host);
    EXPECT_EQ(chooser, 1);
    EXPECT_FALSE(s.BackupViewMode);

    EnterBackupView(s, host, backup);
    EXPECT_TRUE(s.BackupViewMode);
    EXPECT_EQ(colour, QColor(255, 0, 0));
    EXPECT_TRUE(blinking);
    EXPECT_TRUE(reloadedFrom.startsWith(backup)) << reloadedFrom.toStdString();
    EXPECT_EQ(BackupViewCaption(s.BackupViewFolder), "SPECIAL MODE: SHOWING BACKUP FILES FROM '" + s.BackupViewFolder + "'");

    ToggleBackupView(s, host);
    EXPECT_FALSE(s.BackupViewMode);
    EXPECT_EQ(colour, QColor(0, 128, 128));
    EXPECT_FALSE(blinking);
    // One reload on the way in and one on the way out.
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(reloadedFrom, live);
    EXPECT_EQ(chooser, 1);
}

TEST(BackupView, AltF1OpensTheChooserCentredWithItsTitle)
{
    TestStation t;
    t.writeFile("local/LclData/LclSttng", "F:\r\nx\r\nAnn Lee\r\n 0 \r\n");
    for (const char* name : {"install/TEST.map", "install/TEST.cty", "install/TEST.str", "server/Wf/Netdata/NetSttng"})
        t.writeFile(name, "x");
    frmMDIMenu main(t.env, t.installFolder());
    registerBackupView(main, t.station(), [] {});
    int code = vk::F1;
    main.globalKeys().handleKey(code, AltMask, true);
    QPointer<Form> chooser;
    for (Form* form : Form::loadedForms())
        if (form->objectName() == QLatin1String("frmCopyUpdates"))
            chooser = form;
    ASSERT_TRUE(chooser);
    // Pending window events have to run before the frame is measured.
    QApplication::processEvents();
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Select a backup drive and directory for viewing"));
    // Centred on the screen, which the main window fills (not at its top-left corner).
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    const QRect frame = chooser->frameGeometry();
    EXPECT_NEAR(frame.center().x(), centre.x(), 8);
    EXPECT_NEAR(frame.center().y(), centre.y(), 30);
    delete chooser.data();
}

} // namespace
} // namespace wf::test
