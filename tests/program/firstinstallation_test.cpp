// A new copy of the program started on an install folder that holds only the shipped
// files, led through the settings form by the real start-up window, key presses and
// clicks, to the call sheets.

#include "support/readme.h"
#include "support/sample_program.h"

#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "startup/firstinstall.h"
#include "startup/settings.h"
#include "startup/ui/frmsettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace wf {
namespace firstinstallation {
namespace {

using test::SampleProgram;

const QDateTime Now(QDate(2026, 12, 14), QTime(8, 30));

const QString Greeting = QStringLiteral("Since this is a new installation");
const QString GreenSection = QStringLiteral("First, please enter settings into the Green section");
const QString PurpleSection = QStringLiteral("Now, you need to enter settings into the PURPLE section");
const QString Congratulations = QStringLiteral("You've successfully established both local and net-wide settings");
const QString DriveNotReady = QStringLiteral("is not presently accessible.");

// An install folder as a new copy of the program finds it: the program's own files
// only, no local data, no settings and no marker; the server drive with its folders
// and nothing in them.
bool MakeNewInstallation(const QString& folder)
{
    const QDir sample(QStringLiteral(WF_SAMPLE_DIR));
    if (!QDir().mkpath(folder))
        return false;
    for (const QFileInfo& file : sample.entryInfoList(QDir::Files | QDir::Hidden))
        if (!QFile::copy(file.absoluteFilePath(), folder + QLatin1Char('/') + file.fileName()))
            return false;
    for (const char* shared : {"Netdata", "Email", "OldMail", "InvcClms"})
        if (!QDir().mkpath(folder + QStringLiteral("/server/Wf/") + QLatin1String(shared)))
            return false;
    return true;
}

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
}

// What the person does at the settings form, one step each time the form stands
// waiting for them: shown, their last step done, and (while the installation leads
// them) no tick wait running; the start-up's own wait for the form ticks all along.
struct Person {
    SampleProgram& p;
    bool actsWhileTicking;
    std::deque<std::function<void(frmSettings&)>> steps;
    QTimer watch;
    bool acting = false;

    Person(SampleProgram& program, bool whileTicking)
        : p(program)
        , actsWhileTicking(whileTicking)
    {
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [this] { act(); });
        watch.start();
    }
    void act()
    {
        frmSettings* form = LoadedSettingsForm(*p.station);
        if (acting || steps.empty() || !form || !form->isVisible() || (p.ticks.isEnabled() && !actsWhileTicking) ||
            QApplication::activeModalWidget())
            return;
        auto step = std::move(steps.front());
        steps.pop_front();
        acting = true;
        step(*form);
        acting = false;
    }
};

// The call sheets stand ready: a call typed into the first one is saved with Escape.
void ExpectAWorkingCallSheet(SampleProgram& p)
{
    ASSERT_TRUE(p.window->isVisible());
    frmCallSheet* sheet = p.callsheets().window(1);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->isVisible());
    click(sheet->txtBox[0]);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("walker, pat"));
    SampleProgram::settle();
    EXPECT_TRUE(p.callsheets().page.CallsheetEdited);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    SampleProgram::settle();
    EXPECT_FALSE(p.callsheets().page.CallsheetEdited);
    EXPECT_TRUE(QFileInfo::exists(p.station->paths.CllShtFlPath));
}

TEST(FirstInstallation, ASaveBeforeTheDriveIsChosenStillLeadsThroughBothSectionsToTheCallSheets)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    ASSERT_TRUE(MakeNewInstallation(folder));
    SampleProgram p(folder, Now);
    Person person(p, false);
    const auto shown = [&p](const QString& text) { return p.dialogs.texts().join(QLatin1Char('|')).contains(text); };

    // The name typed and saved before any server drive is chosen: the drive cannot be
    // used, and the person goes back to the form.
    person.steps.push_back([&](frmSettings& form) {
        form.cboStationNm->setFocus();
        QTest::keyClicks(form.cboStationNm, QStringLiteral("john smith"));
        ASSERT_TRUE(form.cmdSaveLclValues->isEnabled());
        click(form.cmdSaveLclValues);
    });
    // Then the drive chosen by key and the local values saved again.
    person.steps.push_back([&](frmSettings& form) {
        EXPECT_FALSE(shown(PurpleSection)) << "the purple section asked for before the local values were read";
        form.selSrvrDrv->setFocus();
        QTest::keyClick(form.selSrvrDrv, Qt::Key_Down);
        ASSERT_EQ(form.selSrvrDrv->currentText(), QStringLiteral("s: [server]"));
        ASSERT_TRUE(form.cmdSaveLclValues->isEnabled());
        click(form.cmdSaveLclValues);
    });
    // Then the network section filled in and saved.
    person.steps.push_back([&](frmSettings& form) {
        EXPECT_TRUE(shown(PurpleSection));
        EXPECT_FALSE(shown(Congratulations)) << "congratulated before the network values were saved";
        EXPECT_EQ(form.cboOffcNms->entries(), QStringList({"john smith"}));
        form.txtAddrs->setFocus();
        QTest::keyClicks(form.txtAddrs, QStringLiteral("12 Main St"));
        ASSERT_TRUE(form.cmdSaveNetValues->isEnabled());
        click(form.cmdSaveNetValues);
    });
    p.dialogs.answer(Answer::Ok, Greeting)
        .answer(Answer::Ok, GreenSection)
        .answerOption(2, DriveNotReady)
        .answer(Answer::Ok, PurpleSection)
        .answer(Answer::Ok, Congratulations);

    ASSERT_TRUE(p.start());

    EXPECT_TRUE(person.steps.empty());
    EXPECT_EQ(p.dialogs.pending(), 0);
    EXPECT_EQ(p.dialogs.texts().filter(Congratulations).size(), 1);
    EXPECT_EQ(InstallationStateOf(folder), InstallationState::Marked);
    EXPECT_FALSE(p.station->CreatingNetSettings);
    EXPECT_EQ(p.station->ServerDrive, QStringLiteral("S:"));
    EXPECT_EQ(p.station->stations.StationNumber, 1);
    EXPECT_EQ(p.station->net.BusinessAddress, QStringLiteral("12 Main St"));
    EXPECT_FALSE(LoadedSettingsForm(*p.station));

    ExpectAWorkingCallSheet(p);
    EXPECT_EQ(p.dialogs.pending(), 0);
}

// The README tells a new owner what the first installation's folder holds and what the
// guided setup asks: every shipped file by name, the two lines of the installation file
// as the sample has them, the folders the setup makes, and the setup's boxes in the order
// a first installation shows them.
TEST(FirstInstallation, TheReadmeSaysWhatTheFolderHoldsAndWhatTheSetupAsksInOrder)
{
    const QString section = test::ReadmeSection(QStringLiteral("A first installation"));
    ASSERT_FALSE(section.isEmpty()) << "no section \"A first installation\" in the README";
    const QDir sample(QStringLiteral(WF_SAMPLE_DIR));
    for (const QFileInfo& file : sample.entryInfoList(QDir::Files))
        EXPECT_TRUE(section.contains(QLatin1Char('`') + file.fileName() + QLatin1Char('`'))) << file.fileName().toStdString();
    QFile ini(sample.filePath(QStringLiteral("wrenfeld.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    for (int line = 1; line <= 2; ++line) {
        const QString text = QString::fromLatin1(ini.readLine()).trimmed();
        EXPECT_TRUE(section.contains(QStringLiteral("line %1 ").arg(line))) << line;
        EXPECT_TRUE(section.contains(QLatin1Char('"') + text + QLatin1Char('"'))) << text.toStdString();
    }
    for (const QString& folder : InstallationFolderTree())
        if (!folder.contains(QLatin1Char('/')))
            EXPECT_TRUE(section.contains(QLatin1Char('`') + folder + QLatin1Char('`'))) << folder.toStdString();

    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    ASSERT_TRUE(MakeNewInstallation(folder));
    SampleProgram p(folder, Now);
    Person person(p, false);
    person.steps.push_back([&](frmSettings& form) {
        form.selSrvrDrv->setFocus();
        QTest::keyClick(form.selSrvrDrv, Qt::Key_Down);
        ASSERT_EQ(form.selSrvrDrv->currentText(), QStringLiteral("s: [server]"));
        EXPECT_TRUE(section.contains(QLatin1Char('"') + form.selSrvrDrv->currentText() + QLatin1Char('"')));
        form.cboStationNm->setFocus();
        QTest::keyClicks(form.cboStationNm, QStringLiteral("Owen Marsh"));
        EXPECT_TRUE(section.contains(QLatin1Char('"') + form.cmdSaveLclValues->text().trimmed() + QLatin1Char('"')));
        click(form.cmdSaveLclValues);
    });
    person.steps.push_back([&](frmSettings& form) {
        EXPECT_EQ(form.cboOffcNms->entries(), QStringList({"Owen Marsh"}));
        form.txtInvNmbr->setFocus();
        QTest::keyClicks(form.txtInvNmbr, QStringLiteral("2001"));
        EXPECT_TRUE(section.contains(QLatin1Char('"') + form.cmdSaveNetValues->text().trimmed() + QLatin1Char('"')));
        click(form.cmdSaveNetValues);
    });
    p.dialogs.answer(Answer::Ok, Greeting)
        .answer(Answer::Ok, GreenSection)
        .answer(Answer::Ok, PurpleSection)
        .answer(Answer::Ok, Congratulations);
    ASSERT_TRUE(p.start());
    EXPECT_TRUE(person.steps.empty());
    EXPECT_EQ(p.dialogs.pending(), 0);

    qsizetype at = 0;
    for (const DialogRequest& shown : p.dialogs.transcript()) {
        const qsizetype found = section.indexOf(QLatin1Char('"') + shown.title + QLatin1Char('"'), at);
        EXPECT_GE(found, 0) << "\"" << shown.title.toStdString() << "\" not told, or not in this order";
        if (found >= 0)
            at = found;
    }
    EXPECT_EQ(p.dialogs.transcript().size(), 4);
}

TEST(FirstInstallation, AnInstallationInterruptedAfterItsLocalValuesStartsWithTheNetworkSection)
{
    // What an installation ended at the question for the purple section leaves: the
    // folders and the local values saved, no marker and no network settings.
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    ASSERT_TRUE(MakeNewInstallation(folder));
    CreateInstallationFolders(folder);
    QFile local(folder + QStringLiteral("/lcldata/LclSttng"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(LocalSettingsText(QStringLiteral("s: [server]"), QStringLiteral("John Smith"), LocalSettings{}));
    local.close();

    SampleProgram p(folder, Now);
    Person person(p, true);
    person.steps.push_back([&](frmSettings& form) {
        EXPECT_EQ(form.cboStationNm->currentText(), QStringLiteral("John Smith"));
        form.cboOffcNms->edit->setFocus();
        QTest::keyClicks(form.cboOffcNms->edit, QStringLiteral("John Smith"));
        QTest::keyClick(form.cboOffcNms->edit, Qt::Key_Return);
        ASSERT_TRUE(form.cmdSaveNetValues->isEnabled());
        click(form.cmdSaveNetValues);
    });
    p.dialogs.answer(Answer::Ok, QStringLiteral("This is a file where the system expects to find your Net-Wide "
                                                "settings"));

    ASSERT_TRUE(p.start());

    EXPECT_TRUE(person.steps.empty());
    EXPECT_EQ(p.dialogs.pending(), 0);
    EXPECT_FALSE(p.dialogs.texts().join(QLatin1Char('|')).contains(Greeting));
    EXPECT_EQ(InstallationStateOf(folder), InstallationState::Marked);
    EXPECT_EQ(p.station->stations.StationNumber, 1);
    EXPECT_TRUE(p.station->EssentialPathsFound);
    EXPECT_FALSE(LoadedSettingsForm(*p.station));
    ExpectAWorkingCallSheet(p);
    EXPECT_EQ(p.dialogs.pending(), 0);
}

} // namespace
} // namespace firstinstallation
} // namespace wf
