#include "platform/dialogs.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace wf;
using wf::test::ScriptedDialogHost;

namespace {

// A caller of the kind the data-file procedures are: asks, and acts on the answer.
QString askToRetry(DialogHost& dialogs)
{
    if (dialogs.message(QStringLiteral("The file is busy. Try again?"), Buttons::YesNoCancel, Icon::Question)
        == Answer::Yes)
        return QStringLiteral("retrying");
    return QStringLiteral("giving up");
}

} // namespace

TEST(ScriptedDialogs, AnswerReachesCallerAndTranscriptKeepsText)
{
    ScriptedDialogHost dialogs;
    dialogs.answer(Answer::Yes, QStringLiteral("busy")).answer(Answer::Cancel);
    EXPECT_EQ(askToRetry(dialogs), QStringLiteral("retrying"));
    EXPECT_EQ(askToRetry(dialogs), QStringLiteral("giving up"));
    ASSERT_EQ(dialogs.transcript().size(), 2);
    EXPECT_EQ(dialogs.transcript()[0].text, QStringLiteral("The file is busy. Try again?"));
    EXPECT_EQ(dialogs.transcript()[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(dialogs.transcript()[0].title, QStringLiteral("Wrenfield"));
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST(ScriptedDialogs, InputAndFileAnswers)
{
    ScriptedDialogHost dialogs;
    dialogs.answerText(QStringLiteral("12345"), QStringLiteral("invoice"))
        .cancelText()
        .answerFile(DialogKind::SaveFile, QStringLiteral("/tmp/out.txt"))
        .answerFile(DialogKind::OpenFile, QString());
    EXPECT_EQ(dialogs.inputBox(QStringLiteral("Enter the invoice number")), QStringLiteral("12345"));
    EXPECT_FALSE(dialogs.inputBox(QStringLiteral("Anything?")).has_value());
    EXPECT_EQ(dialogs.saveFileName(QStringLiteral("Save"), QStringLiteral("/tmp"), QStringLiteral("x.txt"), {}),
              QStringLiteral("/tmp/out.txt"));
    EXPECT_FALSE(dialogs.openFileName(QStringLiteral("Open"), QStringLiteral("/tmp"), {}).has_value());
}

TEST(ScriptedDialogs, UnexpectedOrMismatchedDialogFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogHost dialogs;
            dialogs.tell(QStringLiteral("Nobody expected this"));
        },
        "unexpected message \"Nobody expected this\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogHost dialogs;
            dialogs.answer(Answer::Ok, QStringLiteral("saved"));
            dialogs.tell(QStringLiteral("Disk full"));
        },
        "containing \"saved\" but got message \"Disk full\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogHost dialogs;
            dialogs.answer(Answer::Ok, QStringLiteral("never shown"));
        },
        "was never shown");
}

TEST(ScriptedDialogs, FallbackAnswersWhatWasNotScripted)
{
    ScriptedDialogHost dialogs;
    dialogs.setFallback([](const DialogRequest&) { return DialogReply{int(Answer::No), {}, true}; });
    EXPECT_EQ(dialogs.message(QStringLiteral("Save?"), Buttons::YesNo), Answer::No);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Save?")});
}
