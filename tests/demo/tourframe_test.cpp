/*
 * Checks the reading of key notation into single key presses, and the frame that runs a list of
 * tour steps in cycles. The frame tests build their steps on a shared log, so the order of its
 * entries shows which steps ran, where a cycle ended and where the tour stopped. A step raises the
 * stop flag, the frame asks for it through a hook, and the end hook writes the closing entry. The
 * log object has to outlive the frame, because steps and hooks hold its address.
 */
#include "demo/tourframe.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace wf {
namespace {

// Each expected key is a key code, its modifiers and the text it types. The text stays empty for
// keys held with Ctrl or Alt and for keys such as Tab or the arrows.
struct KeysCase {
    const char* notation;
    std::vector<SentKey> keys;
};

class SentKeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(SentKeysTest, ReadsTheNotation)
{
    const KeysCase& c = GetParam();
    EXPECT_EQ(ParseSentKeys(QString::fromUtf8(c.notation)), c.keys) << c.notation;
}

// The case of a letter matters: "%N" adds Shift to Alt, "%n" does not. In "+(ab)c" Shift covers
// the group only, so c comes out plain, and a lone "%" is a press of the Alt key itself.
INSTANTIATE_TEST_SUITE_P(
    Notation, SentKeysTest,
    ::testing::Values(
        KeysCase{"^{PGDN}", {{Qt::Key_PageDown, Qt::ControlModifier, {}}}},
        KeysCase{"%N", {{'N', Qt::AltModifier | Qt::ShiftModifier, {}}}},
        KeysCase{"%n", {{'N', Qt::AltModifier, {}}}},
        KeysCase{"+{TAB}", {{Qt::Key_Tab, Qt::ShiftModifier, {}}}},
        KeysCase{"{ENTER}", {{Qt::Key_Return, {}, QStringLiteral("\r")}}},
        KeysCase{"~", {{Qt::Key_Return, {}, QStringLiteral("\r")}}},
        KeysCase{"{right 3}",
                 {{Qt::Key_Right, {}, {}}, {Qt::Key_Right, {}, {}}, {Qt::Key_Right, {}, {}}}},
        KeysCase{"{esc}{esc}", {{Qt::Key_Escape, {}, QString(QChar(27))}, {Qt::Key_Escape, {}, QString(QChar(27))}}},
        KeysCase{"%", {{Qt::Key_Alt, Qt::AltModifier, {}}}},
        KeysCase{"a{+}", {{'A', {}, QStringLiteral("a")}, {'+', {}, QStringLiteral("+")}}},
        KeysCase{"+(ab)c",
                 {{'A', Qt::ShiftModifier, QStringLiteral("A")},
                  {'B', Qt::ShiftModifier, QStringLiteral("B")},
                  {'C', {}, QStringLiteral("c")}}},
        KeysCase{"^{F4}", {{Qt::Key_F4, Qt::ControlModifier, {}}}}));

TEST(SentKeys, BadNotationFailsTheStep)
{
    // In turn: an unknown key name, a brace left open, a group left open, and a repeat count that
    // is no number.
    for (const char* bad : {"{NOSUCHKEY}", "{ENTER", "+(ab", "{DOWN x}"})
        EXPECT_THROW(ParseSentKeys(QString::fromUtf8(bad)), TourStepFailure) << bad;
}

// A tour over a log: each step writes its name, failing ones throw.
struct LoggedTour {
    QStringList log;
    bool stop = false;
    int ends = 0;

    TourStep step(const QString& name) { return TourDo(name, [this, name] { log << name; }); }
    TourStep failing(const QString& name)
    {
        // Logs before it throws, so the log proves the step was entered even though it failed.
        return TourDo(name, [this, name] {
            log << name;
            throw TourStepFailure(91, QStringLiteral("Object variable not set"));
        });
    }
    TourFrame::Hooks hooks()
    {
        // The order is fixed by position: the stop query, the end of the tour, the wait between
        // cycles. The wait only logs, so no time passes.
        return {[this] { return stop; }, [this] { ++ends; log << QStringLiteral("END"); },
                [this] { log << QStringLiteral("wait 10"); }};
    }
};

TEST(TourFrame, AFailingStepIsPassedOverAndRecorded)
{
    LoggedTour t;
    std::vector<TourStep> steps{t.step("a"), t.failing("b"), t.step("c"),
                                TourDo("stop", [&] { t.stop = true; }), TourCheckpoint(), t.step("never")};
    TourFrame frame(steps, t.hooks());
    frame.run();
    EXPECT_EQ(t.log, QStringList({"a", "b", "c", "END"}));
    EXPECT_EQ(t.ends, 1);
    ASSERT_EQ(frame.passedOver().size(), 1u);
    EXPECT_EQ(frame.passedOver()[0], (PassedStep{1, "b", 91, "Object variable not set"}));
}

TEST(TourFrame, AStopTakesEffectOnlyAtACheckpointOrAFailingStep)
{
    struct Case {
        bool failInsteadOfCheckpoint;
        QStringList log;
    };
    // The flag is up from the first step, yet a and b still run. In the second case x logs itself,
    // fails and ends the tour.
    for (const Case& c : {Case{false, {"a", "b", "END"}}, Case{true, {"a", "b", "x", "END"}}}) {
        LoggedTour t;
        std::vector<TourStep> steps{TourDo("stop", [&] { t.stop = true; }), t.step("a"), t.step("b"),
                                    c.failInsteadOfCheckpoint ? t.failing("x") : TourCheckpoint(),
                                    t.step("after")};
        TourFrame frame(steps, t.hooks());
        frame.run();
        EXPECT_EQ(t.log, c.log);
        EXPECT_TRUE(frame.passedOver().empty()) << "a step that ends the tour is not passed over";
    }
}

TEST(TourFrame, ResumesInsideBlocksAndLoopsAsTheTrapSays)
{
    LoggedTour t;
    int n = 0;
    // The return type is spelled out because a body that only throws would otherwise deduce void,
    // which cannot serve as a test.
    auto throwing = []() -> bool { throw TourStepFailure(13, QStringLiteral("Type mismatch")); };
    std::vector<TourStep> steps{
        // A failed test runs the block as if it held; a failure inside goes on inside.
        TourIf("if", throwing, {t.failing("in1"), t.step("in2")}, {t.step("else")}),
        TourIf("if2", [] { return false; }, {t.step("then")}, {t.step("else2")}),
        // A failed start enters the body at once; the loop's test follows its body.
        TourLoop(
            "loop", [] { throw TourStepFailure(5, QStringLiteral("Invalid call")); }, [&] { return n < 2; },
            [&] { ++n; }, {t.step("body")}),
        // A failed advance leaves the loop.
        TourLoop(
            "loop2", [&] { n = 0; }, [] { return true; },
            [] { throw TourStepFailure(6, QStringLiteral("Overflow")); }, {t.step("body2")}),
        TourRepeat("three", 3, {t.step("r")}),
        TourDo("stop", [&] { t.stop = true; }), TourCheckpoint()};
    TourFrame frame(steps, t.hooks());
    frame.run();
    // The first loop's start fails, so n keeps its 0: body, n becomes 1, 1 < 2 holds, body, n
    // becomes 2, and the loop ends after two bodies. The second loop's test always holds, so only
    // the failed advance gets it out after one body2.
    EXPECT_EQ(t.log, QStringList({"in1", "in2", "else2", "body", "body", "body2", "r", "r", "r", "END"}));
    QStringList passed;
    for (const PassedStep& p : frame.passedOver())
        passed << p.step;
    // A failing part of a block or loop is recorded under the block's name with the part in
    // brackets, a plain step under its name alone.
    EXPECT_EQ(passed, QStringList({"if (test)", "in1", "loop (start)", "loop2 (advance)"}));
}

TEST(TourFrame, CyclesRepeatTheSameStepsAfterTheWait)
{
    LoggedTour t;
    int cycles = 0;
    std::vector<TourStep> steps{TourDo("count", [&] { ++cycles; }), t.failing("f"),
                                TourRepeat("two", 2, {t.step("r")}),
                                TourDo("stop on 3", [&] { t.stop = cycles == 3; }), TourCheckpoint()};
    TourFrame frame(steps, t.hooks());
    frame.run();
    EXPECT_EQ(frame.cycle(), 3);
    // Three cycles give two waits, since the third ends at its checkpoint before reaching one.
    EXPECT_EQ(t.log, QStringList({"f", "r", "r", "wait 10", "f", "r", "r", "wait 10", "f", "r", "r", "END"}));
    EXPECT_EQ(frame.passedOverIn(1), frame.passedOverIn(2));
    EXPECT_EQ(frame.passedOverIn(1).size(), 1u);
}

} // namespace
} // namespace wf
