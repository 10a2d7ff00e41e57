#include "platform/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/qtdialogs.h"
#include "support/caption_fit.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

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

// An input box asked for at a place over a window stands with its top-left corner that
// many twips right of and below the window's corner: the MDI child's frame for a form
// inside the main window. The scripted host keeps the place it was asked for.
// A question whose text is wider than the screen is wrapped to the screen's width: the
// box's frame stands on the screen and its whole text and its buttons show.
TEST(QtDialogs, AQuestionWiderThanTheScreenIsWrappedToIt)
{
    const QString question = QStringLiteral(
        "PartsRequests are usually created via the PostActionReporting process, as part of the WorkInProgress system.  "
        "Be certain you wish to circumvent that process before proceeding.  If you are certain, indicate the "
        "applicable invoice number (if there is none, you may enter all nines).");
    QWidget top;
    top.setGeometry(40, 40, 600, 400);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    const QRect room = top.screen()->availableGeometry();
    SCOPED_TRACE(QStringLiteral("screen %1 x %2").arg(room.width()).arg(room.height()).toStdString());
    // On one line the text is wider than the screen.
    ASSERT_GT(QFontMetrics(QApplication::font("QLabel")).horizontalAdvance(question), room.width());

    for (const bool placed : {false, true}) {
        SCOPED_TRACE(placed ? "placed" : "centred");
        QtDialogHost host;
        QRect frame;
        QList<wf::test::CaptionMisfit> misfits;
        bool buttonsShown = false;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<QInputDialog*>(widget); box && box->isVisible()) {
                        frame = box->frameGeometry();
                        misfits = wf::test::CaptionMisfits(box, QStringLiteral("QInputDialog"));
                        buttonsShown = true;
                        for (QPushButton* button : box->findChildren<QPushButton*>())
                            buttonsShown = buttonsShown && button->isVisible() &&
                                           box->rect().contains(QRect(button->mapTo(box, QPoint(0, 0)), button->size()));
                        box->reject();
                    }
            });
        });
        if (placed) {
            host.inputBox(question, QString(), QString(), &top, QPoint(1500, 300));
        } else {
            host.setDefaultParent(&top);
            host.inputBox(question);
        }
        ASSERT_TRUE(frame.isValid());
        EXPECT_TRUE(room.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        for (const wf::test::CaptionMisfit& misfit : misfits)
            ADD_FAILURE() << wf::test::DescribeMisfit(misfit).toStdString();
        EXPECT_TRUE(buttonsShown);
    }
}

// An input box keeps the size it was laid out at, so that the desktop frames it without a
// handle to resize it by: that bar along its bottom edge read as a strip of the windows
// behind. A short question and one wrapped to the screen alike.
TEST(QtDialogs, AnInputBoxIsFixedAtItsSize)
{
    QWidget top;
    top.setGeometry(40, 40, 600, 400);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    for (const QString& question :
         {QStringLiteral("How many records back do you wish to score?"), QStringLiteral("A long question ").repeated(40)}) {
        QtDialogHost host;
        host.setDefaultParent(&top);
        QSize size, least, most;
        QTimer::singleShot(0, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QInputDialog*>(widget); box && box->isVisible()) {
                    size = box->size();
                    least = box->minimumSize();
                    most = box->maximumSize();
                    box->reject();
                }
        });
        host.inputBox(question);
        ASSERT_TRUE(size.isValid());
        EXPECT_EQ(least, size);
        EXPECT_EQ(most, size);
    }
}

// A box with a short text is as wide as its title needs beside the title bar's icon and
// buttons, in the program's own face: "Sorry, that's incorrect" under "Wrenfield" had its
// title elided to "W... ld".
TEST(QtDialogs, AShortMessageIsAsWideAsItsTitle)
{
    const QFont before = QApplication::font();
    QApplication::setFont(DesignSystemFont());
    // The last as the receivables' client notice titles its box by the client's name.
    for (const QString& title : {QString(), QStringLiteral("Congratulations, and Welcome Once More!"),
                                 QStringLiteral("HOMESTEAD WARRANTY GROUP")}) {
        QtDialogHost host;
        int width = 0;
        int needed = 0;
        QString shownTitle;
        QTimer::singleShot(0, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                    width = box->frameGeometry().width();
                    shownTitle = box->windowTitle();
                    needed = TitleWidthNeededOnTheDesktop(*box, box->windowTitle());
                    box->accept();
                }
        });
        host.tell(QStringLiteral("Sorry, that's incorrect"), Icon::None, title);
        ASSERT_FALSE(shownTitle.isEmpty());
        EXPECT_GE(width, needed) << shownTitle.toStdString();
    }
    QApplication::setFont(before);
}

TEST(QtDialogs, APlacedInputBoxStandsAtItsTwipsFromTheOwnersCorner)
{
    QWidget top;
    top.setGeometry(120, 90, 900, 700);
    auto* area = new QMdiArea(&top);
    area->setGeometry(0, 0, 900, 700);
    auto* form = new QWidget;
    QMdiSubWindow* sub = area->addSubWindow(form);
    sub->setGeometry(45, 30, 400, 300);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));

    const struct {
        QWidget* owner;
        QWidget* corner;
    } cases[] = {{&top, &top}, {form, sub}};
    for (const auto& c : cases) {
        QtDialogHost host;
        QPoint shownAt(-1, -1);
        QString title;
        QTimer::singleShot(0, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QInputDialog*>(widget); box && box->isVisible()) {
                    shownAt = box->pos();
                    title = box->windowTitle();
                    box->setTextValue(QStringLiteral("01234"));
                    box->accept();
                }
        });
        const std::optional<QString> typed = host.inputBox(QStringLiteral("New number"), QStringLiteral("New Invoice Number?"),
                                                           QString(), c.owner, QPoint(5400, 350));
        EXPECT_EQ(typed, QStringLiteral("01234"));
        EXPECT_EQ(title, QStringLiteral("New Invoice Number?"));
        EXPECT_EQ(shownAt, c.corner->mapToGlobal(QPoint(0, 0)) + QPoint(360, 23));
    }

    // Placed where it would run off the screen, with a prompt that makes it wide, the box
    // is moved back so that it stands whole on the screen.
    {
        const QRect room = top.screen()->availableGeometry();
        QWidget right;
        right.setGeometry(room.right() - 200, room.bottom() - 150, 200, 150);
        right.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&right));
        QtDialogHost host;
        QRect shown;
        // Looked at once the box has shown and settled.
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<QInputDialog*>(widget); box && box->isVisible()) {
                        shown = box->frameGeometry();
                        box->accept();
                    }
            });
        });
        host.inputBox(QStringLiteral("Type the new invoice number for this job, which must be above the one before "
                                     "and below the one after it"),
                      QStringLiteral("New Invoice Number?"), QString(), &right, QPoint(5400, 350));
        ASSERT_TRUE(shown.isValid());
        EXPECT_TRUE(room.contains(shown)) << room.width() << "x" << room.height() << " " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                          << shown.height();
    }

    ScriptedDialogHost scripted;
    scripted.answerText(QStringLiteral("01234")).answerText(QStringLiteral("5"));
    scripted.inputBox(QStringLiteral("New number"), QString(), QString(), form, QPoint(5400, 350));
    scripted.inputBox(QStringLiteral("Anything?"));
    ASSERT_EQ(scripted.transcript().size(), 2);
    EXPECT_EQ(scripted.transcript()[0].owner, form);
    EXPECT_EQ(scripted.transcript()[0].offsetTwips, QPoint(5400, 350));
    EXPECT_FALSE(scripted.transcript()[1].offsetTwips.has_value());
}
