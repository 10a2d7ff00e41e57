#include "program/ui/frmstartup.h"

#include "program/ui/frmmdimenu.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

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

} // namespace
} // namespace wf
