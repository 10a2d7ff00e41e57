#include "program/ui/frmstartup.h"

#include "core/filenames.h"
#include "files/zonelist.h"
#include "program/ui/frmmdimenu.h"
#include "support/qt_printers.h"
#include "support/sample_program.h"
#include "startup/settings.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

StartupScreen screenOf(QSize screen, QSize workArea, qint64 folderAgeDays = 30)
{
    StartupScreen s;
    s.screen = screen;
    s.workArea = [workArea] { return workArea; };
    s.realNow = [] { return TestStation::startMoment(); };
    s.programFolderChanged = TestStation::startMoment().addDays(-folderAgeDays);
    return s;
}

struct Fixture {
    TestStation t;
    frmMDIMenu main{t.env, t.installFolder()};
    StartupValues values;
};

TEST(frmStartUpLoad, ASecondCopyOnThisMachineIsRefused)
{
    Fixture f;
    // The machine's lock is kept in its fixed local root.
    std::optional<SingleInstanceLock> running = SingleInstanceLock::take(f.t.station().config.fixedLocalRoot);
    ASSERT_TRUE(running.has_value());
    f.t.dialogs.answer(Answer::Ok, QString::fromLatin1(SecondInstanceMessage));
    auto* form = new frmStartUp(f.t.station(), f.main, f.values, screenOf({1024, 768}, {1024, 768}));
    EXPECT_THROW(form->Form_Load(), ProgramEnded);
    EXPECT_EQ(f.t.dialogs.transcript().size(), 1);
    EXPECT_FALSE(form->isVisible());
    delete form;
}

struct AdviceCase {
    const char* name;
    QSize screen;
    QSize workArea;
    std::vector<std::pair<Answer, const char*>> answers;  // in order, the last one ends
};

class frmStartUpAdvice : public testing::TestWithParam<AdviceCase> {};

TEST_P(frmStartUpAdvice, CancelOnAnyAdviceEndsBeforeTheSequence)
{
    const AdviceCase& c = GetParam();
    Fixture f;
    for (const auto& [answer, contains] : c.answers)
        f.t.dialogs.answer(answer, QString::fromLatin1(contains));
    auto* form = new frmStartUp(f.t.station(), f.main, f.values, screenOf(c.screen, c.workArea));
    EXPECT_THROW(form->Form_Load(), ProgramEnded);
    EXPECT_EQ(f.t.dialogs.pending(), 0);
    EXPECT_TRUE(f.main.values.StartupFormActive);
    EXPECT_TRUE(f.values.ProgramVersionText.isEmpty());
    delete form;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, frmStartUpAdvice,
    testing::Values(
        AdviceCase{"CancelTheResolutionAdvice", {800, 600}, {800, 570},
                   {{Answer::Cancel, "(presently, you're set at 800 X 600)"}}},
        AdviceCase{"StillTooSmall", {800, 600}, {800, 570},
                   {{Answer::Ok, "at least 1024 X 768"}, {Answer::Cancel, "still not set your system"}}}),
    [](const testing::TestParamInfo<AdviceCase>& info) { return std::string(info.param.name); });

TEST(frmStartUpAdvice, ACorrectedResolutionIsCongratulatedAndSkipsTheTaskBarHeight)
{
    Fixture f;
    f.t.dialogs.answer(Answer::Ok, QStringLiteral("at least 1024 X 768"));
    f.t.dialogs.answer(Answer::Ok, QStringLiteral("Congratulations, you did it!"));
    auto* form = new frmStartUp(f.t.station(), f.main, f.values, screenOf({800, 600}, {1024, 768}, 2));
    // The missing logo is told next; ending there keeps the sequence out of this test.
    QString afterAdvice;
    f.t.dialogs.setFallback([&f, &afterAdvice](const DialogRequest& request) -> DialogReply {
        afterAdvice = request.text;
        f.t.env.ending->endProgram();
    });
    EXPECT_THROW(form->Form_Load(), ProgramEnded);
    EXPECT_EQ(f.t.dialogs.transcript().at(1).title, QStringLiteral("SUCCESS DETECTED!"));
    EXPECT_TRUE(afterAdvice.startsWith(QStringLiteral("Missing '"))) << afterAdvice.toStdString();
    EXPECT_EQ(form->LogoPicturePath, f.t.station().config.installFolder + QStringLiteral("/wflogo.bmp"));
    delete form;
}

// The splash's frames, drawn into the window's kept picture: ten light grey rectangles,
// the outermost 80 twips inside the design area's edges and 10 pixels wide, each next
// one 210 twips further in and a pixel narrower, the middle left white.
TEST(frmStartUpDesign, TheTenFramesAreKeptInTheWindowsPicture)
{
    Fixture f;
    auto* form = new frmStartUp(f.t.station(), f.main, f.values, screenOf({1024, 768}, {1024, 768}));
    form->setTwipsGeometry(-90, -60, 15540, Form::DesignHeight + 120);
    EXPECT_TRUE(form->designPicture().isNull());
    form->ShowDesign();
    const QImage& picture = form->designPicture();
    ASSERT_EQ(picture.size(), form->size());
    const QColor white(Qt::white);
    // The lines met going in from the middle of one side to the middle of the window,
    // as the pixels they cover (their edges blend into the white).
    const auto linesFrom = [&picture, &white](QPoint from, QPoint step, int pixels) {
        QList<int> lines;
        bool onLine = false;
        for (int i = 0; i < pixels; ++i, from += step) {
            const bool covered = picture.pixelColor(from) != white;
            if (covered && !onLine)
                lines << 0;
            if (covered)
                ++lines.last();
            onLine = covered;
        }
        return lines;
    };
    const int w = picture.width();
    const int h = picture.height();
    const int middleX = Form::DesignWidth / 2 / 15;
    const int middleY = Form::DesignHeight / 2 / 15;
    const QList<QList<int>> sides = {linesFrom({middleX, 0}, {0, 1}, middleY),
                                     linesFrom({middleX, h - 1}, {0, -1}, h - middleY),
                                     linesFrom({0, middleY}, {1, 0}, middleX),
                                     linesFrom({w - 1, middleY}, {-1, 0}, w - middleX)};
    for (const QList<int>& lines : sides) {
        ASSERT_EQ(lines.size(), 10);
        for (int k = 1; k < 10; ++k)
            EXPECT_LT(lines[k], lines[k - 1]) << "frame " << k;
        EXPECT_GE(lines[0], 10);
    }
    // The outermost line's middle in the foreground grey, 80 twips in from the top.
    EXPECT_EQ(picture.pixelColor(middleX, 80 / 15), QColor(192, 192, 192));
    delete form;
}

// A program run from HARNPROG at the root of the C: drive keeps its installation in
// the fixed "c:\wf\" (the station's fixed local root); any other folder is its own
// install folder.
TEST(frmStartUpActivate, AProgramInHarnprogOnTheCDriveUsesTheFixedFolder)
{
    TestStation t;
    const QString cDrive = t.root() + QStringLiteral("/cdrive");
    const QString fixed = withTrailingSlash(t.station().config.fixedLocalRoot);
    const struct {
        const char* what;
        QString programFolder;
        QString installFolder;
    } cases[] = {
        {"C:\\HARNPROG", cDrive + QStringLiteral("/HARNPROG"), fixed},
        {"any letter case", cDrive + QStringLiteral("/HarnProg/"), fixed},
        {"HARNPROG inside another folder", cDrive + QStringLiteral("/apps/HARNPROG"),
         cDrive + QStringLiteral("/apps/HARNPROG/")},
        {"HARNPROG on another drive", t.serverRoot() + QStringLiteral("/HARNPROG"),
         t.serverRoot() + QStringLiteral("/HARNPROG/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(c.programFolder));
        Station& s = t.station();
        s.config.driveMounts.insert(QStringLiteral("C:"), cDrive);
        s.config.driveMounts.insert(TestStation::serverDriveLetter(), t.serverRoot());
        s.config.installFolder = c.programFolder;
        s.folders.InstallFolder = withTrailingSlash(c.programFolder);
        frmMDIMenu main(t.env, c.programFolder);
        StartupValues values;
        auto* form = new frmStartUp(s, main, values, screenOf({1024, 768}, {1024, 768}));
        t.dialogs.answer(Answer::Ok, QStringLiteral("Without this file, you'll have no Wrenfield Logo."));
        form->Form_Activate();
        EXPECT_EQ(form->InstallFolder, c.installFolder);
        EXPECT_EQ(s.folders.InstallFolder, withTrailingSlash(c.installFolder));
        EXPECT_EQ(form->LogoPicturePath, c.installFolder + QStringLiteral("wflogo.bmp"));
        EXPECT_FALSE(form->DemoMode);
        EXPECT_EQ(t.dialogs.pending(), 0);
        delete form;
    }
}

// Lines of the zone list that do not read well are told in one message once the
// start-up has loaded the list, which keeps every line as far as it could be read.
TEST(frmStartUpZoneList, BadLinesAreToldInOneMessageAfterTheLoad)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/sample");
    ASSERT_TRUE(test::MakeSampleCopy(folder, QDate(2026, 12, 14)));
    const QString zoneList = folder + QStringLiteral("/server/Wf/Netdata/ZoneList.Txt");
    QFile file(resolveCaseInsensitive(zoneList));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("00130\r\n00131\tnorth\r\n");
    file.close();
    test::SampleProgram p(folder, QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
    p.dialogs.answer(Answer::Ok, QStringLiteral("These lines of your ZoneList file"));
    ASSERT_TRUE(p.start());

    EXPECT_EQ(p.dialogs.pending(), 0);
    QList<DialogRequest> told;
    for (const DialogRequest& request : p.dialogs.transcript())
        if (request.title == QStringLiteral("Faulty ZoneList file"))
            told << request;
    ASSERT_EQ(told.size(), 1);
    const QString path = p.station->paths.ZoneListTxtPath;
    EXPECT_TRUE(told[0].text.contains(path + QStringLiteral(", line 7: no TAB between the zip code and the zone\r\n") +
                                      path + QStringLiteral(", line 8: zone 'north' is not a zone number")))
        << told[0].text.toStdString();
    const ZoneTable& zones = p.startup.zones;
    EXPECT_EQ(zones.ZoneCount, 8);
    EXPECT_EQ(zones.zoneForZip(QStringLiteral("00110")), QStringLiteral("1"));
    EXPECT_EQ(zones.ZoneList.last(), QStringLiteral("00131"));
}

// An installation file whose first line is blank names no business: the start-up tells
// it once and goes on, and opening the settings form (which reads the file again) tells
// nothing more.
TEST(frmStartUpBusinessName, AnIniWithABlankFirstLineIsToldOnceAtStart)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/sample");
    ASSERT_TRUE(test::MakeSampleCopy(folder, QDate(2026, 12, 14)));
    QFile ini(folder + QStringLiteral("/wrenfeld.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("\r\nSAMPLE\r\n");
    ini.close();
    test::SampleProgram p(folder, QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
    const QString told = QStringLiteral("The installation file '") + QDir(folder).filePath(QStringLiteral("wrenfeld.ini")) +
                         QStringLiteral("' names no business: its first line is the business name shown on every "
                                        "window and printout.");
    p.dialogs.answer(Answer::Ok, told);
    ASSERT_TRUE(p.start());
    EXPECT_EQ(p.dialogs.pending(), 0);
    EXPECT_EQ(p.dialogs.texts().filter(QStringLiteral("names no business")), QStringList{told});
    // Read again at every reading of the local values, told no more.
    ASSERT_TRUE(GetLocalValues(*p.station));
    EXPECT_EQ(p.dialogs.texts().filter(QStringLiteral("names no business")).size(), 1);
}

// A named business is told nothing of the kind.
TEST(frmStartUpBusinessName, ANamedBusinessIsToldNothing)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/sample");
    ASSERT_TRUE(test::MakeSampleCopy(folder, QDate(2026, 12, 14)));
    test::SampleProgram p(folder, QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
    ASSERT_TRUE(p.start());
    EXPECT_EQ(p.station->ini.BusinessName, QStringLiteral("Wrenfield Sample Appliance Service"));
    EXPECT_TRUE(p.dialogs.texts().filter(QStringLiteral("names no business")).isEmpty());
}

} // namespace
} // namespace wf
