#include "reports/ui/frmminisurvey.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "files/jobscreatedcounts.h"
#include "reports/minisurvey.h"
#include "support/test_station.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace wf {
namespace {

using test::TestStation;

const QString Explanation = QStringLiteral(
    "Since you did not complete a full survey from the CallSheet, some minimal information is required here, to "
    "prevent biases (favoring the easier answers) from creeping into the survey product.  Press any key to continue.");
const QString FirstQuestion = QStringLiteral("Is this job . . .");
const QString SecondQuestion = QStringLiteral("Why did this customer select us?");

class MiniSurveyWindow : public ::testing::Test {
protected:
    TestStation ts;
    Station& s = ts.station();
    int marked = 0;

    QString path() { return s.paths.JbsCrtdQPath; }
    // The file's bytes, or "no file".
    QByteArray counts() { return QFileInfo::exists(path()) ? ts.readFile(path()) : QByteArray("no file"); }

    // Shows the survey as job creation does, modal; `inSurvey` works in it once it shows.
    void survey(const std::function<void(frmMiniSurvey&)>& inSurvey)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<frmMiniSurvey*>(Form::findLoaded(QStringLiteral("frmMiniSurvey")));
            if (!form || !form->isVisible()) {
                ADD_FAILURE() << "the survey is not showing";
                return;
            }
            // The keys go where the keyboard is once the window is the active one.
            EXPECT_TRUE(QTest::qWaitForWindowActive(form));
            ran = true;
            inSurvey(*form);
        });
        // A survey the keys left open fails the test rather than waiting for ever.
        QTimer::singleShot(10000, [] {
            if (Form* form = Form::findLoaded(QStringLiteral("frmMiniSurvey")); form && form->isVisible()) {
                ADD_FAILURE() << "the survey was still waiting";
                form->Hide();
            }
        });
        ShowMiniSurvey(s, [this] { ++marked; });
        EXPECT_TRUE(ran);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Form::findLoaded(QStringLiteral("frmMiniSurvey")), nullptr) << "the survey was not unloaded";
    }
    // A key pressed where the keyboard is: the focused control of the survey, else the window.
    static void press(frmMiniSurvey& f, Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && f.isAncestorOf(focus) ? focus : &f, key);
    }
    static void press(frmMiniSurvey& f, const QList<Qt::Key>& keys)
    {
        for (Qt::Key key : keys)
            if (f.isVisible())
                press(f, key);
    }
    static void clickAnswer(frmMiniSurvey& f, int row)
    {
        QListWidget* list = f.cboAdList_List;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    static QStringList items(const frmMiniSurvey& f)
    {
        QStringList out;
        for (int i = 0; i < f.cboAdList_List->count(); ++i)
            out << f.cboAdList_List->item(i)->text();
        return out;
    }
};

TEST_F(MiniSurveyWindow, TheExplanationShowsUntilTheFirstKeyAndThenTheFirstQuestionWithTheCaretFirst)
{
    survey([&](frmMiniSurvey& f) {
        EXPECT_EQ(f.caption(), QStringLiteral("Mini Survey"));
        EXPECT_FALSE(f.isMdiChild());
        EXPECT_EQ(f.parentWidget(), nullptr);
        EXPECT_TRUE(f.isModal());
        EXPECT_FALSE(f.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
        EXPECT_EQ(f.Width(), 5310);
        EXPECT_EQ(f.Height(), 1245);
        EXPECT_EQ(f.Label1->text(), Explanation);
        EXPECT_TRUE(f.Label1->isVisible());
        EXPECT_FALSE(f.cboAdList->isVisible());
        // The window's close box is none: closing it by the frame leaves it showing.
        f.close();
        EXPECT_TRUE(f.isVisible());

        press(f, Qt::Key_Space);
        ASSERT_TRUE(f.cboAdList->isVisible());
        EXPECT_EQ(f.cboAdList->geometry(), f.rect()) << "the box covers the window";
        EXPECT_EQ(QApplication::focusWidget(), f.cboAdList_Text);
        EXPECT_EQ(f.cboAdList_Text->text(), FirstQuestion) << "the first key is not typed";
        EXPECT_EQ(f.cboAdList_Text->cursorPosition(), 0);
        EXPECT_EQ(items(f), (QStringList{QStringLiteral("1. completely new and original; or"),
                                         QStringLiteral("2. a continuation of another job; or"),
                                         QStringLiteral("3. possibly a recall.")}));
        EXPECT_EQ(f.cboAdList_List->currentRow(), -1);
        press(f, Qt::Key_1);
        EXPECT_EQ(f.CurrentQuestion, QStringLiteral("HowDecide"));
        EXPECT_EQ(f.cboAdList_Text->text(), SecondQuestion);
        EXPECT_EQ(f.cboAdList_Text->cursorPosition(), 0);
        EXPECT_EQ(QApplication::focusWidget(), f.cboAdList_Text);
        EXPECT_EQ(items(f), (QStringList{QStringLiteral("1. Home/OEM Warranty or similar;"),
                                         QStringLiteral("2. For fee referral;"), QStringLiteral("3. Other.")}));
        press(f, Qt::Key_Escape);
    });
}

// Each answered by digits typed on the text line, from the line as the file held it.
TEST_F(MiniSurveyWindow, TypedDigitsRecordAtOnceWithTheJobsCount)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> before;
        QList<Qt::Key> keys;
        QByteArray after;
    };
    const Case cases[] = {
        {"continuation, no file", std::nullopt, {Qt::Key_Space, Qt::Key_2}, "1,0,1,0,0,0,0\r\n"},
        {"new for another reason, after a surveyed sheet's count", "1,,,,,,\r\n",
         {Qt::Key_A, Qt::Key_1, Qt::Key_3}, "2,1,0,0,0,0,1\r\n"},
        {"new by warranty", "57,12,3,1,6,2,4\r\n", {Qt::Key_Space, Qt::Key_1, Qt::Key_1}, "58,13,3,1,7,2,4\r\n"},
        {"recall", "57,12,3,1,6,2,4\r\n", {Qt::Key_Space, Qt::Key_3}, "58,12,3,2,6,2,4\r\n"},
        {"new by fee referral", "57,12,3,1,6,2,4\r\n", {Qt::Key_Space, Qt::Key_1, Qt::Key_2}, "58,13,3,1,6,3,4\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        marked = 0;
        if (c.before)
            ts.writeFile(path(), *c.before);
        else
            QFile::remove(path());
        survey([&](frmMiniSurvey& f) {
            press(f, c.keys);
            EXPECT_FALSE(f.isVisible()) << "the last digit did not record";
        });
        EXPECT_EQ(counts(), c.after);
        EXPECT_EQ(marked, 1);
        EXPECT_EQ(ts.dialogs.transcript().size(), 0);
    }
}

TEST_F(MiniSurveyWindow, EscapeAtAnyPointBeforeTheRecordWritesNothingAndMarksNothing)
{
    const QList<QList<Qt::Key>> ways = {
        {Qt::Key_Escape},                              // on the explanation
        {Qt::Key_Space, Qt::Key_Escape},               // at the first question
        {Qt::Key_Space, Qt::Key_1, Qt::Key_Escape},    // answered 1, at the second
        {Qt::Key_Space, Qt::Key_Down, Qt::Key_Escape}, // an answer selected, not taken
    };
    ts.writeFile(path(), "57,12,3,1,6,2,4\r\n");
    for (const QList<Qt::Key>& keys : ways) {
        SCOPED_TRACE(keys.size());
        survey([&](frmMiniSurvey& f) {
            press(f, keys);
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(counts(), QByteArray("57,12,3,1,6,2,4\r\n"));
        EXPECT_EQ(marked, 0);
    }
}

// A character that selects no answer stays on the text line; Enter then asks the same
// question again and records nothing.
TEST_F(MiniSurveyWindow, ADigitOrLetterThatSelectsNothingLeavesTheQuestionToBeAskedAgain)
{
    struct Case {
        Qt::Key typed;
        QString shown;
        bool second;  // at the second question
    };
    const Case cases[] = {
        {Qt::Key_4, QStringLiteral("4"), false}, {Qt::Key_0, QStringLiteral("0"), false},
        {Qt::Key_X, QStringLiteral("x"), false}, {Qt::Key_4, QStringLiteral("4"), true},
        {Qt::Key_0, QStringLiteral("0"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString() + (c.second ? " at the second" : " at the first"));
        survey([&](frmMiniSurvey& f) {
            press(f, Qt::Key_Space);
            if (c.second)
                press(f, Qt::Key_1);
            // An answer selected first is given up for the character.
            press(f, Qt::Key_Down);
            press(f, c.typed);
            EXPECT_EQ(f.cboAdList_Text->text(), c.shown);
            EXPECT_EQ(f.cboAdList_List->currentRow(), -1);
            press(f, Qt::Key_Return);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.cboAdList_Text->text(), c.second ? SecondQuestion : FirstQuestion);
            EXPECT_EQ(f.cboAdList_List->count(), 3);
            EXPECT_EQ(f.cboAdList_List->currentRow(), -1);
            EXPECT_EQ(f.cboAdList_Text->cursorPosition(), 0);
            press(f, Qt::Key_Escape);
        });
        EXPECT_EQ(counts(), QByteArray("no file"));
        EXPECT_EQ(marked, 0);
    }
}

TEST_F(MiniSurveyWindow, TheArrowsOnlyMoveTheSelectionAndEnterAnswersIt)
{
    survey([&](frmMiniSurvey& f) {
        press(f, {Qt::Key_Space, Qt::Key_1, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up});
        ASSERT_TRUE(f.isVisible()) << "an arrow answered";
        EXPECT_EQ(f.CurrentQuestion, QStringLiteral("HowDecide"));
        EXPECT_EQ(f.cboAdList_List->currentRow(), 1);
        EXPECT_EQ(f.cboAdList_Text->text(), QStringLiteral("2. For fee referral;"));
        EXPECT_FALSE(QFileInfo::exists(path()));
        press(f, Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(counts(), QByteArray("1,1,0,0,0,1,0\r\n"));
    EXPECT_EQ(marked, 1);

    // A digit typed over a selection made with the arrows answers by itself.
    survey([&](frmMiniSurvey& f) { press(f, {Qt::Key_Space, Qt::Key_Down, Qt::Key_Down, Qt::Key_3}); });
    EXPECT_EQ(counts(), QByteArray("2,1,0,1,0,1,0\r\n"));
}

TEST_F(MiniSurveyWindow, AClickOnAnAnswerTakesItAtOnce)
{
    survey([&](frmMiniSurvey& f) {
        press(f, Qt::Key_Space);
        clickAnswer(f, 0);
        ASSERT_EQ(f.CurrentQuestion, QStringLiteral("HowDecide"));
        EXPECT_EQ(QApplication::focusWidget(), f.cboAdList_Text) << "the digits still answer";
        clickAnswer(f, 2);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(counts(), QByteArray("1,1,0,0,0,0,1\r\n"));
    survey([&](frmMiniSurvey& f) {
        press(f, Qt::Key_Space);
        clickAnswer(f, 2);
    });
    EXPECT_EQ(counts(), QByteArray("2,1,0,1,0,0,1\r\n"));
    EXPECT_EQ(marked, 2);
}

TEST_F(MiniSurveyWindow, AnUnknownQuestionIsToldAndTheWindowKeepsWhatItShowed)
{
    survey([&](frmMiniSurvey& f) {
        press(f, Qt::Key_Space);
        ts.dialogs.answer(Answer::Ok, QStringLiteral("Serious error in LoadSurvey routine; please inform sysop."));
        f.LoadSurvey(QStringLiteral("WhereNmbr"));
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_TRUE(f.isVisible()) << "the message box closed the window";
        EXPECT_EQ(f.cboAdList_Text->text(), FirstQuestion);
        EXPECT_EQ(f.cboAdList_List->count(), 3);
        press(f, Qt::Key_Escape);
    });
    EXPECT_EQ(marked, 0);
}

// The file stays held by another station through every attempt: the failure names the
// file, the sheet stays unmarked and the survey asks again from its first question.
TEST_F(MiniSurveyWindow, AFailedWriteIsToldAndLeavesTheSheetUnmarked)
{
    TestStation other(ts);
    ts.writeFile(path(), "57,12,3,1,6,2,4\r\n");
    std::optional<ExclusiveWriteSection> held(std::in_place, other.station(), path());
    survey([&](frmMiniSurvey& f) {
        ts.dialogs.answer(Answer::Ok, QStringLiteral("Unable to write '") + path());
        press(f, {Qt::Key_Space, Qt::Key_1, Qt::Key_3});
        EXPECT_EQ(ts.dialogs.pending(), 0);
        ASSERT_TRUE(f.isVisible());
        EXPECT_EQ(f.cboAdList_Text->text(), FirstQuestion);
        // Answered again once the file is free: the answers of the failed try are gone.
        held.reset();
        press(f, Qt::Key_2);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(counts(), QByteArray("58,12,4,1,6,2,4\r\n"));
    EXPECT_EQ(marked, 1);
}

TEST_F(MiniSurveyWindow, AShortLineIsToldOnceAndWrittenWhole)
{
    ts.writeFile(path(), "3,1\r\n");
    ts.dialogs.answer(Answer::Ok, path() + QStringLiteral("' did not hold the seven counts"));
    survey([&](frmMiniSurvey& f) { press(f, {Qt::Key_Space, Qt::Key_2}); });
    EXPECT_EQ(counts(), QByteArray("4,1,1,0,0,0,0\r\n"));
    EXPECT_EQ(ts.dialogs.transcript().size(), 1);
    EXPECT_EQ(marked, 1);
}

// The first station is at work on the file when the second one records: the second
// waits for the file and adds to what the first wrote.
TEST(MiniSurveyCounts, TwoStationsRecordingAtOnceBothCount)
{
    TestStation first;
    TestStation second(first);
    const QString path = first.station().paths.JbsCrtdQPath;
    first.writeFile(path, "57,12,3,1,6,2,4\r\n");
    MiniSurveyAnswers warranty;
    warranty.NewJobAnswer = warranty.WarrantyAnswer = 1;
    MiniSurveyAnswers recall;
    recall.RecallAnswer = 1;
    std::optional<ExclusiveWriteSection> busy(std::in_place, first.station(), path);
    second.ticks.onTick = [&](qint64) {
        if (!busy)
            return;
        busy.reset();
        RecordMiniSurveyCounts(first.station(), warranty);
    };
    RecordMiniSurveyCounts(second.station(), recall);
    EXPECT_FALSE(busy.has_value()) << "the second station did not wait";
    EXPECT_EQ(first.readFile(path), QByteArray("59,13,3,2,7,2,4\r\n"));
}

// A damaged file whose counts stand at the most digits a value holds: the survey's
// record leaves a line that reads whole again, the full counts kept at their top.
TEST(MiniSurveyCounts, CountsAtTheMostDigitsLeaveALineThatReadsWhole)
{
    TestStation ts;
    const QString path = ts.station().paths.JbsCrtdQPath;
    ts.writeFile(path, "999999999999999999,41,,,,,999999999999999999\r\n");
    MiniSurveyAnswers answers;
    answers.NewJobAnswer = answers.OtherAnswer = 1;
    RecordMiniSurveyCounts(ts.station(), answers);
    const QByteArray line = ts.readFile(path);
    EXPECT_EQ(line, QByteArray("999999999999999999,42,0,0,0,0,999999999999999999\r\n"));
    EXPECT_TRUE(ReadJobsCreatedCountsLine(QString::fromLatin1(line.chopped(2))).whole);
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);
}

} // namespace
} // namespace wf
