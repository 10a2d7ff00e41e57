/*
 * Checks that the main window takes its title from the business name in the installation's ini
 * file and falls back to the program name when that file is missing.
 */
#include "shell/installation.h"
#include "shell/ui/mainwindow.h"
#include "support/test_station.h"

#include <gtest/gtest.h>

using namespace wf;

TEST(MainWindow, TitledWithTheBusinessNameOfTheIni)
{
    test::TestStation station;
    // The accented letter is written as its single Latin-1 byte, so the name comes out right only
    // if the file is not read as UTF-8.
    station.writeFile(QStringLiteral("install/wrenfeld.ini"), "Caf\xE9 Appliance Repair\r\nNORTH\r\n");
    EXPECT_EQ(readBusinessName(station.installFolder()), QStringLiteral("Café Appliance Repair"));
    MainWindow window(station.env, station.installFolder());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Café Appliance Repair"));
    EXPECT_EQ(window.objectName(), QStringLiteral("frmMDIMenu"));
}

TEST(MainWindow, MissingIniGivesTheProgramName)
{
    test::TestStation station;
    QFile::remove(station.installFolder() + QStringLiteral("/wrenfeld.ini"));
    MainWindow window(station.env, station.installFolder());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Wrenfield"));
}
