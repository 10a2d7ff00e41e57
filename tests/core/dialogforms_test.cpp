/*
 * Drives the option, message, text input and progress windows with simulated keys and mouse clicks
 * on real widgets. The dialog functions return only once their form is answered, so a test first
 * queues its actions with whenShown and then makes the call; the actions run in the event loop
 * inside that wait, and the reply is checked afterwards. Layout is compared in twips, with a
 * tolerance for widgets standing on whole pixels. Later tests send requests through the program's
 * host and the scripted host, and run the progress window during a sort.
 */
#include "core/asking.h"
#include "core/sorting.h"
#include "core/ui/dialogforms.h"
#include "platform/ui/qtdialogs.h"
#include "support/qt_printers.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace wf;
using wf::test::ScriptedDialogHost;

namespace {

// An inch has 1440 twips and 96 pixels at the usual resolution, which makes 15. It also serves as
// the tolerance of one pixel in the layout checks.
constexpr double Pixel = 15;  // twips

// The default modifier lets the tables write a plain key as {Qt::Key_D}.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// The widget a key press goes to: the form's focused control, or the form itself.
QWidget* keyTarget(Form& form)
{
    // QTest delivers a key to the very widget it is given and does not look for the focus itself,
    // so Enter or space sent to the form would miss the focused button or text box.
    return form.focusWidget() ? form.focusWidget() : &form;
}

void press(Form& form, const Key& key)
{
    // The target is looked up again for each key, since an earlier key may have moved the focus.
    QTest::keyClick(keyTarget(form), key.key, key.modifiers);
}

// Runs `action` on the named form as soon as it is shown (the dialog functions show
// their forms modally or wait for them, so the action runs inside that wait). A form
// still showing a while later is hidden, failing the test, so a broken dialog cannot
// hang the run.
void whenShown(const QString& formName, std::function<void(Form&)> action)
{
    // The timer fires when the event loop next runs, which is inside the dialog's own wait. By
    // then this function has returned, so the lambda keeps copies of the name and the action.
    QTimer::singleShot(0, [formName, action] {
        // The form is found by name at this point because it usually does not exist yet when the
        // action is queued.
        Form* form = Form::findLoaded(formName);
        if (!form || !form->isVisible()) {
            ADD_FAILURE() << formName.toStdString() << " is not showing";
            // ADD_FAILURE only records the failure; without the return a null form would be used
            // below.
            return;
        }
        action(*form);
    });
    QTimer::singleShot(10000, [formName] {
        // The form is looked up again instead of being kept from the first timer, since it is
        // normally unloaded long before this fires.
        if (Form* form = Form::findLoaded(formName); form && form->isVisible()) {
            ADD_FAILURE() << formName.toStdString() << " was still waiting for an answer";
            form->Hide();
        }
    });
}

void pressWhenShown(const QString& formName, const QList<Key>& keys)
{
    // The check before each key drops the remaining keys once one of them has closed the form.
    whenShown(formName, [keys](Form& form) {
        for (const Key& key : keys)
            if (form.isVisible())
                press(form, key);
    });
}

// Options are numbered from 1, so a default of 0 means that none was chosen; Enter then takes the
// first button.
DialogRequest optionsRequest(const QString& text, int defaultOption = 0, bool disableEscape = false)
{
    DialogRequest request;
    request.kind = DialogKind::Options;
    request.text = text;
    request.defaultButton = defaultOption;
    request.disableEscape = disableEscape;
    return request;
}

// The part before the first bar is the instruction, and each further part is one option. The &
// marks the access key, here E, D and N, and may stand inside the text, as in the third option.
const QString ThreeOptions = QStringLiteral("Do you wish to:|&Edit this item;|&Delete it; or|make a &New entry instead?");

// A text of repeated words whose one-line width in the font is about `twips`.
QString textOfWidth(const QFont& font, double twips)
{
    const QFontMetricsF metrics(font);
    QString text;
    // Whole words come first, so that the text has blanks to wrap at; the narrow letter "i" then
    // fills up the rest in small steps.
    while (metrics.horizontalAdvance(text + QStringLiteral("word ")) * Pixel < twips)
        text += QStringLiteral("word ");
    // The loop stops before the width is reached, so the text is always narrower than `twips`, by
    // about one "i" at most. The 5999 case of the input form depends on this to stay under 6000.
    while (metrics.horizontalAdvance(text + QLatin1Char('i')) * Pixel < twips)
        text += QLatin1Char('i');
    return text;
}

} // namespace

// ---- The option dialog ----------------------------------------------------------

TEST(OptionsForm, KeysChooseTheOptions)
{
    // A result is the number of the chosen option, or 0 for leaving by Escape. The pace question
    // is recognised by its text: Shift+Escape answers it with 1000 even when Escape is disabled,
    // but with Ctrl held as well the result is 0. Cases whose first key must do nothing add a
    // second one that closes the form, as otherwise the call would wait for the ten-second limit.
    const struct {
        const char* name;
        QString text;
        QList<Key> keys;
        int defaultOption;
        bool disableEscape;
        int result;
    } cases[] = {
        {"access key D", ThreeOptions, {{Qt::Key_D}}, 0, false, 2},
        {"access key N", ThreeOptions, {{Qt::Key_N}}, 0, false, 3},
        {"Shift held", ThreeOptions, {{Qt::Key_E, Qt::ShiftModifier}}, 0, false, 1},
        {"Alt held", ThreeOptions, {{Qt::Key_D, Qt::AltModifier}}, 0, false, 2},
        {"Ctrl held", ThreeOptions, {{Qt::Key_N, Qt::ControlModifier}}, 0, false, 3},
        {"Escape", ThreeOptions, {{Qt::Key_Escape}}, 0, false, 0},
        {"Enter on the first button", ThreeOptions, {{Qt::Key_Return}}, 0, false, 1},
        {"Enter on the default", ThreeOptions, {{Qt::Key_Return}}, 3, false, 3},
        {"space on the default", ThreeOptions, {{Qt::Key_Space}}, 2, false, 2},
        {"a key of no option does nothing", ThreeOptions, {{Qt::Key_X}, {Qt::Key_N}}, 0, false, 3},
        {"Escape refused", ThreeOptions, {{Qt::Key_Escape}, {Qt::Key_E}}, 0, true, 1},
        {"duplicate access letter: the first wins", QStringLiteral("Pick:|&Apple|&Avocado|&Banana"), {{Qt::Key_A}},
         0, false, 1},
        {"an option without & has no key", QStringLiteral("Pick:|&Apple|Banana"), {{Qt::Key_B}, {Qt::Key_Escape}},
         0, false, 0},
        {"pace question: Shift+Escape", QStringLiteral("How fast do you want it?|&Slow|&Fast"),
         {{Qt::Key_Escape, Qt::ShiftModifier}}, 0, true, 1000},
        {"pace question: Ctrl+Shift+Escape", QStringLiteral("How fast do you want it?|&Slow|&Fast"),
         {{Qt::Key_Escape, Qt::ShiftModifier | Qt::ControlModifier}}, 0, false, 0},
        {"pace question: Escape", QStringLiteral("how fast do you want it?|&Slow|&Fast"), {{Qt::Key_Escape}}, 0, false,
         0},
        {"Shift+Escape elsewhere is Escape", ThreeOptions, {{Qt::Key_Escape, Qt::ShiftModifier}}, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No answer is queued, so the test also fails if the form puts up a message of its own.
        ScriptedDialogHost dialogs;
        pressWhenShown(QStringLiteral("frmOptions"), c.keys);
        const DialogReply reply = AskOptionsForm(dialogs, optionsRequest(c.text, c.defaultOption, c.disableEscape));
        EXPECT_EQ(reply.button, c.result);
        EXPECT_EQ(Form::findLoaded(QStringLiteral("frmOptions")), nullptr) << "unloaded before the answer";
    }
}

TEST(OptionsForm, RowsButtonsAndInstructionAreLaidOutFromTheText)
{
    ScriptedDialogHost dialogs;
    frmOptions form(dialogs);
    // Request does the whole layout by itself. The form is never shown here, so its positions can
    // be read without an event loop.
    form.Request(ThreeOptions);
    EXPECT_EQ(form.Result, 0);
    EXPECT_EQ(form.lblInstruct->text(), QStringLiteral("Do you wish to:"));
    ASSERT_EQ(form.cmdSelect.count(), 3);
    const QStringList access = {QStringLiteral("E"), QStringLiteral("D"), QStringLiteral("N")};
    double widest = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form.cmdSelect[i]->text(), access[i]);
        EXPECT_EQ(form.cmdSelect[i]->objectName(), QStringLiteral("cmdSelect_%1").arg(i));
        // Rows are 500 twips apart: 270, 770 and 1270. As 500 twips are 33.3 pixels, a row can be
        // off by part of a pixel.
        EXPECT_NEAR(form.cmdSelect[i]->y() * Pixel, 270 + 500 * i, Pixel);
        EXPECT_EQ(form.lblSelect[i]->y(), form.cmdSelect[i]->y());
        EXPECT_NEAR(form.lblSelect[i]->x() * Pixel, 585, Pixel);
        // The right edge of the widest label sets the width of both the frame (180 more) and the
        // form (800 more).
        widest = std::max(widest, 585 + form.lblSelect[i]->width() * Pixel);
    }
    // The & becomes an underline tag in the label, while the button shows just the letter.
    EXPECT_TRUE(form.lblSelect[2]->text().contains(QStringLiteral("make a <u>N</u>ew entry instead?")));
    EXPECT_FALSE(form.lblSelect[0]->text().contains(QLatin1Char('&')));
    EXPECT_NEAR(form.frameSelect->height() * Pixel, 270 + 500 * 3, Pixel);
    EXPECT_NEAR(form.frameSelect->width() * Pixel, widest + 180, 2 * Pixel);
    // Two rounded pixel values enter this sum, hence the tolerance of two pixels.
    EXPECT_NEAR(form.frameSelect->y() * Pixel, 225 + form.lblInstruct->height() * Pixel + 200, 2 * Pixel);
    EXPECT_NEAR(form.Width(), widest + 800, 2 * Pixel);
    // For three rows the frame is 270 + 1500 = 1770 twips high, and 640 are left below it.
    EXPECT_NEAR(form.Height(), form.frameSelect->y() * Pixel + 270 + 1500 + 640, 2 * Pixel);
    EXPECT_EQ(form.caption(), QStringLiteral("Take your pick:"));
}

TEST(OptionsForm, WideOptionsStepTheSharedFontDownToNoLessThan8)
{
    ScriptedDialogHost dialogs;
    frmOptions probe(dialogs);
    // The probe supplies the font family the labels really use, so the widths measured below match
    // those of the form.
    probe.Request(QStringLiteral("Q|&x"));
    QFont twelve = probe.lblSelect[0]->font();
    twelve.setPointSizeF(12);
    QFont ten = twelve;
    ten.setPointSizeF(10);
    // A label comfortably over a third of the design width at 12 points and under it at 10.
    QString medium = QStringLiteral("&");
    // The text is made at least 8 % too wide at 12 points. At 10 points it shrinks to about 1.08 *
    // 10 / 12 = 0.90 of the limit, clear of both sides. The leading & is left out of the
    // measurement because it is not displayed.
    while (QFontMetricsF(twelve).horizontalAdvance(medium.mid(1)) * Pixel < 5120 * 1.08)
        medium += QLatin1Char('m');
    // If the font does not scale as expected, the cases that expect 10 points would prove nothing,
    // so the test ends here.
    ASSERT_LT(QFontMetricsF(ten).horizontalAdvance(medium.mid(1)) * Pixel, 5120 * 0.95);

    const struct {
        const char* name;
        QString text;
        double size;
    } cases[] = {
        {"short options stay at 12", QStringLiteral("Q|&Yes|&No"), 12},
        {"one wide option brings all to 10", QStringLiteral("Q|&Short|") + medium, 10},
        {"the wide option first", QStringLiteral("Q|") + medium + QStringLiteral("|&Short"), 10},
        {"a very wide option stops at 8", QStringLiteral("Q|&Short|") + QString(400, QLatin1Char('m')), 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmOptions form(dialogs);
        form.Request(c.text);
        EXPECT_DOUBLE_EQ(form.optionFontSize(), c.size);
        // One size is shared by all options, so labels in front of the wide one must shrink as
        // well as those behind it.
        for (QLabel* label : form.lblSelect)
            EXPECT_DOUBLE_EQ(label->font().pointSizeF(), c.size);
    }
}

TEST(OptionsForm, ClickingAnOptionOrItsRowChoosesIt)
{
    const struct {
        const char* name;
        std::function<void(frmOptions&)> act;
        int result;
    } cases[] = {
        {"button", [](frmOptions& f) { QTest::mouseClick(f.cmdSelect[1], Qt::LeftButton); }, 2},
        {"label", [](frmOptions& f) { QTest::mouseClick(f.lblSelect[2], Qt::LeftButton); }, 3},
        {"frame beside the row",
         [](frmOptions& f) {
             const int y = f.cmdSelect[1]->y() + f.cmdSelect[1]->height() + 1;  // within the 30 twips below
             // The frame reaches 180 twips, or 12 pixels, beyond the widest label, so a point 3
             // pixels from its edge lies on the frame itself and not on a label.
             QTest::mousePress(f.frameSelect, Qt::LeftButton, {}, QPoint(f.frameSelect->width() - 3, y));
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogHost dialogs;
        // Holding `c` by reference is enough, because the action runs inside the AskOptionsForm
        // call below, while this case is still current.
        whenShown(QStringLiteral("frmOptions"), [&c](Form& form) { c.act(static_cast<frmOptions&>(form)); });
        EXPECT_EQ(AskOptionsForm(dialogs, optionsRequest(ThreeOptions)).button, c.result);
    }
}

TEST(OptionsForm, TheCloseBoxIsRefusedOnlyWhenEscapeIsDisabled)
{
    {
        ScriptedDialogHost dialogs;
        // The refusal is reported through the dialog host, so its answer must be queued before the
        // form is shown.
        dialogs.answer(Answer::Ok, QStringLiteral("Sorry, you must select from the provided options."));
        bool stillShowing = false;
        whenShown(QStringLiteral("frmOptions"), [&stillShowing](Form& form) {
            // close() handles the close event before it returns, so the next line already sees
            // whether the form refused.
            form.close();
            stillShowing = form.isVisible();
            // The refused form is still waiting, so an option has to be chosen to end the call.
            press(form, {Qt::Key_D});
        });
        EXPECT_EQ(AskOptionsForm(dialogs, optionsRequest(ThreeOptions, 0, true)).button, 2);
        EXPECT_TRUE(stillShowing);
    }
    {
        ScriptedDialogHost dialogs;
        // With Escape allowed, the close box counts as Escape: the result is 0 and no message is
        // asked.
        whenShown(QStringLiteral("frmOptions"), [](Form& form) { form.close(); });
        EXPECT_EQ(AskOptionsForm(dialogs, optionsRequest(ThreeOptions)).button, 0);
    }
}

TEST(OptionsForm, CaptionAndOwnerPlaceTheWindow)
{
    ScriptedDialogHost dialogs;
    Form owner;
    // The owner is 9000 twips wide and starts at 3000, so its centre, where the dialog is
    // expected, lies at 7500. It does not have to be visible for this.
    owner.setTwipsGeometry(3000, 1500, 9000, 6000);
    DialogRequest request = optionsRequest(ThreeOptions);
    request.title = QStringLiteral("Schedule item");
    request.owner = &owner;
    QString caption;
    double centreX = 0;
    whenShown(QStringLiteral("frmOptions"), [&](Form& form) {
        // Caption and position are copied while the form is showing, since it is unloaded before
        // the reply comes back.
        caption = form.caption();
        centreX = form.Left() + form.Width() / 2;
        press(form, {Qt::Key_E});
    });
    EXPECT_EQ(AskOptionsForm(dialogs, request).button, 1);
    EXPECT_EQ(caption, QStringLiteral("Schedule item"));
    EXPECT_NEAR(centreX, 3000 + 4500, 2 * Pixel);
}

// ---- The sized message ------------------------------------------------------------

TEST(MessageForm, AShortMessageKeepsTheDesignedWidthAndDiscardsKeys)
{
    DialogRequest request;
    request.kind = DialogKind::SizedMessage;
    request.text = QStringLiteral("Index rebuilt.");
    bool survivedKeys = false;
    double labelWidth = 0, labelHeight = 0, width = 0, height = 0, okLeft = 0, okTop = 0;
    whenShown(QStringLiteral("frmMsg"), [&](Form& f) {
        auto& form = static_cast<frmMsg&>(f);
        labelWidth = form.lblMsg->width() * Pixel;
        labelHeight = form.lblMsg->height() * Pixel;
        width = form.Width();
        height = form.Height();
        okLeft = form.cmdOK->x() * Pixel;
        okTop = form.cmdOK->y() * Pixel;
        // Enter and space would normally press the focused OK button. The form has to swallow
        // them, so that keys typed ahead cannot dismiss a message before it is read.
        for (Qt::Key key : {Qt::Key_A, Qt::Key_Return, Qt::Key_Space})
            press(form, {key});
        survivedKeys = form.isVisible();
        press(form, {Qt::Key_Escape});
    });
    // Escape closes the message but is still reported as Ok, so a caller cannot tell the two
    // apart.
    EXPECT_EQ(ShowSizedMessageForm(request).button, int(Answer::Ok));
    EXPECT_TRUE(survivedKeys) << "keys other than Escape are discarded";
    EXPECT_NEAR(labelWidth, 2490, Pixel);
    EXPECT_NEAR(width, 2850, Pixel);
    EXPECT_NEAR(height, labelHeight + 1210, Pixel);
    // The button is 1140 twips wide and centred: in a form of 2850 it starts at 855.
    EXPECT_NEAR(okLeft, (width - 1140) / 2, Pixel);
    EXPECT_NEAR(okTop, height - 850, Pixel);
}

TEST(MessageForm, ALongMessageWidensUntilFiveTimesAsWideAsHigh)
{
    DialogRequest request;
    request.kind = DialogKind::SizedMessage;
    request.text = QStringLiteral("The customer database indexes are older than the database itself. ").repeated(12);
    double labelWidth = 0, labelHeight = 0, narrowerHeight = 0, width = 0;
    whenShown(QStringLiteral("frmMsg"), [&](Form& f) {
        auto& form = static_cast<frmMsg&>(f);
        labelWidth = form.lblMsg->width() * Pixel;
        labelHeight = form.lblMsg->height() * Pixel;
        // Asks the label how high the same text would be one step of 100 twips narrower, to show
        // that the widening stopped at the first width that fits.
        narrowerHeight = form.lblMsg->heightForWidth(twipsToPixels(labelWidth - 100)) * Pixel;
        width = form.Width();
        QTest::mouseClick(form.cmdOK, Qt::LeftButton);
    });
    ShowSizedMessageForm(request);
    EXPECT_GT(labelWidth, 2490);
    // The rule is width / 5 >= height, so a label 5000 twips wide may be 1000 high. The pixel of
    // tolerance covers the rounding of both sizes.
    EXPECT_GE(labelWidth / 5, labelHeight - Pixel);
    EXPECT_LT((labelWidth - 100) / 5, narrowerHeight + Pixel) << "one step narrower would not have done";
    EXPECT_NEAR(width, labelWidth + 360, Pixel);
}

// ---- The text input -----------------------------------------------------------------

TEST(InputForm, TypingEnterAndEscape)
{
    // A maximum of 0 means no limit, as the five digits typed for the Enter button show. Since the
    // preset is selected, the first typed key replaces it, whereas Enter alone returns it
    // unchanged.
    const struct {
        const char* name;
        QString preset;
        int maxLength;
        std::function<void(frmInput&)> act;
        QString result;
        bool accepted;
    } cases[] = {
        {"the first key replaces the preset", QStringLiteral("SMITH"), 20,
         [](frmInput& f) {
             QTest::keyClicks(f.txtInput, QStringLiteral("Jo"));
             QTest::keyClick(f.txtInput, Qt::Key_Return);
         },
         QStringLiteral("Jo"), true},
        {"Enter keeps an untouched preset", QStringLiteral("SMITH"), 20,
         [](frmInput& f) { QTest::keyClick(f.txtInput, Qt::Key_Return); }, QStringLiteral("SMITH"), true},
        {"the box takes at most the maximum", QString(), 4,
         [](frmInput& f) {
             QTest::keyClicks(f.txtInput, QStringLiteral("abcdef"));
             QTest::keyClick(f.txtInput, Qt::Key_Enter);
         },
         QStringLiteral("abcd"), true},
        {"Escape cancels whatever was typed", QStringLiteral("SMI"), 3,
         [](frmInput& f) {
             QTest::keyClicks(f.txtInput, QStringLiteral("xyz"));
             QTest::keyClick(f.txtInput, Qt::Key_Escape);
         },
         QStringLiteral("Cancelled"), false},
        {"the Enter button", QString(), 0,
         [](frmInput& f) {
             QTest::keyClicks(f.txtInput, QStringLiteral("12345"));
             QTest::mouseClick(f.cmdEnter, Qt::LeftButton);
         },
         QStringLiteral("12345"), true},
        {"the Cancel button", QString(), 0, [](frmInput& f) { QTest::mouseClick(f.cmdCancel, Qt::LeftButton); },
         QStringLiteral("Cancelled"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRequest request;
        request.kind = DialogKind::TextInput;
        request.text = QStringLiteral("Enter the customer's name");
        request.preset = c.preset;
        request.maxLength = c.maxLength;
        QString selected;
        whenShown(QStringLiteral("frmInput"), [&](Form& f) {
            auto& form = static_cast<frmInput&>(f);
            // The selection has to be read before the action, because the first typed key replaces
            // it.
            selected = form.txtInput->selectedText();
            c.act(form);
        });
        const DialogReply reply = AskTextInputForm(request);
        EXPECT_EQ(reply.text, c.result);
        // `accepted` is what separates a cancelled dialog from one where the user typed the word
        // "Cancelled"; the texts would be equal.
        EXPECT_EQ(reply.accepted, c.accepted);
        EXPECT_EQ(selected, c.preset) << "the preset is shown selected";
    }
}

TEST(InputForm, TheInstructionSizeFollowsItsOneLineWidth)
{
    frmInput probe;
    const QFont windowFont = probe.font();
    // The widths below are measured in this font. If it were not bold, the texts would come out
    // with other widths than the form sees.
    ASSERT_TRUE(windowFont.bold());
    // The width is that of the whole text on one line in the window's bold font, before any
    // shrinking. The size steps down past 6000, 12000 and 18000 twips; from 24000 on the size
    // stays at 8.25 and the bold is dropped instead.
    const struct {
        const char* name;
        double width;
        double size;
        bool bold;
    } cases[] = {
        {"short", 3000, 18, true},
        {"just under 6000", 5999, 18, true},
        {"below 12000", 9000, 12, true},
        {"between 12000 and 18000", 15000, 9.75, true},
        {"below 24000", 21000, 8.25, true},
        {"24000 or more", 30000, 8.25, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmInput form;
        const QString text = textOfWidth(windowFont, c.width);
        form.SetInstruction(text);
        EXPECT_EQ(form.lblInstrct->text(), text);
        EXPECT_DOUBLE_EQ(form.lblInstrct->font().pointSizeF(), c.size);
        EXPECT_EQ(form.lblInstrct->font().bold(), c.bold);
    }
}

// ---- The dialogs through the program's host and through the scripted host -------

TEST(DialogHosts, TheProgramHostShowsTheRegisteredForms)
{
    QtDialogHost host;
    // Must come before the first question, as it gives the host the forms that the calls below
    // expect to see.
    registerDialogForms(host);

    pressWhenShown(QStringLiteral("frmOptions"), {{Qt::Key_N, Qt::AltModifier}});
    EXPECT_EQ(AskMultipleChoice(host, ThreeOptions), 3);

    whenShown(QStringLiteral("frmInput"), [](Form& form) {
        QTest::keyClicks(static_cast<frmInput&>(form).txtInput, QStringLiteral("4711"));
        press(form, {Qt::Key_Return});
    });
    EXPECT_EQ(AskTextInput(host, QStringLiteral("Invoice number?"), 6), QStringLiteral("4711"));

    pressWhenShown(QStringLiteral("frmInput"), {{Qt::Key_Escape}});
    // The preset "12" is not returned after Escape; the caller gets the text "Cancelled".
    EXPECT_EQ(AskTextInput(host, QStringLiteral("Invoice number?"), 6, QStringLiteral("12")),
              QStringLiteral("Cancelled"));

    bool shown = false;
    whenShown(QStringLiteral("frmMsg"), [&shown](Form& form) {
        // The text is compared inside the action, while the form exists. `shown` stays false if
        // the form never appears or shows something else.
        shown = static_cast<frmMsg&>(form).lblMsg->text() == QStringLiteral("Done.");
        press(form, {Qt::Key_Escape});
    });
    ShowSizedMessage(host, QStringLiteral("Done."));
    EXPECT_TRUE(shown);
}

TEST(DialogHosts, CallersAreAnsweredThroughTheScriptedHost)
{
    ScriptedDialogHost dialogs;
    QObject owner;
    // The answers are used in this order, one for each of the five calls below. The texts are just
    // parts of the questions, and no form is shown, so nothing has to be queued with whenShown.
    dialogs.answerOption(2, QStringLiteral("Do you wish to:"))
        .answerOption(0)
        .answerText(QStringLiteral("Smith"), QStringLiteral("name"), DialogKind::TextInput)
        .cancelText(QStringLiteral("name"), DialogKind::TextInput)
        .expect(DialogKind::SizedMessage, QStringLiteral("rebuilt"), DialogReply{int(Answer::Ok), {}, true});

    EXPECT_EQ(AskMultipleChoice(dialogs, ThreeOptions, &owner, 3, QStringLiteral("Item"), true), 2);
    EXPECT_EQ(AskMultipleChoice(dialogs, ThreeOptions), 0);
    EXPECT_EQ(AskTextInput(dialogs, QStringLiteral("Enter the name"), 15, QStringLiteral("SM")), QStringLiteral("Smith"));
    EXPECT_EQ(AskTextInput(dialogs, QStringLiteral("Enter the name"), 15), QStringLiteral("Cancelled"));
    ShowSizedMessage(dialogs, QStringLiteral("The indexes were rebuilt."));

    // The transcript follows the order of the calls: entry 0 is the first choice and entry 2 the
    // first text input. Its fields show that default, title, owner, limit and preset reach the
    // host unchanged.
    const DialogRequest& asked = dialogs.transcript()[0];
    EXPECT_EQ(asked.defaultButton, 3);
    EXPECT_EQ(asked.title, QStringLiteral("Item"));
    EXPECT_TRUE(asked.disableEscape);
    EXPECT_EQ(asked.owner, &owner);
    EXPECT_EQ(dialogs.transcript()[2].maxLength, 15);
    EXPECT_EQ(dialogs.transcript()[2].preset, QStringLiteral("SM"));
}

// ---- The progress window ------------------------------------------------------------

TEST(ProgressForm, TheSortGaugeAdvancesRepaintsAndReaches100)
{
    for (const bool numeric : {false, true}) {
        SCOPED_TRACE(numeric ? "numeric sort" : "text sort");
        PrcntGauge gauge;
        gauge.show(QStringLiteral("Rebuilding indexes"));
        // A QPointer turns null when the form is deleted, so it cannot be left pointing at freed
        // memory.
        QPointer<frmPrcnt> form = gauge.form();
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->isVisible());
        // The sort lets pending events run, so the window is disabled to keep keys and clicks from
        // acting on it meanwhile.
        EXPECT_FALSE(form->isEnabled());
        EXPECT_EQ(form->caption(), QStringLiteral("Rebuilding indexes"));
        EXPECT_EQ(form->gagPrcnt->value(), 0);

        SortArrays arrays;
        arrays.resize(500);
        // Keys count from 1 and run downwards, "500" to "1", so the sort has to move nearly
        // everything.
        for (int j = 1; j <= 500; ++j)
            arrays.setKey(j, QString::number(501 - j));
        // -1 is no gauge value, so it shows that the timer below never fired.
        int valueWhenEventsRan = -1;
        // This can fire only if the sort itself lets events run. A value of 1 proves that this
        // happens at the first step and not just at the end.
        QTimer::singleShot(0, [&] { valueWhenEventsRan = form->gagPrcnt->value(); });
        if (numeric)
            SortNumbersWithProgress(arrays, 500, 0, 1, QStringLiteral("Invoice #"), &gauge);
        else
            SortKeysWithProgress(arrays, 500, 0, 1, QStringLiteral("Invoice #"), &gauge);
        EXPECT_EQ(valueWhenEventsRan, 1) << "pending events run at the first change of the gauge";
        EXPECT_EQ(form->gagPrcnt->value(), 100);
        EXPECT_EQ(form->caption(), QStringLiteral("Invoice # Sorting is 100 % done."));
        EXPECT_EQ(arrays.SortRecordNumbers[1], 500) << "key 500 is \"1\", first as text and as number";

        // Hiding also unloads the form, so the next round starts with a new one at 0.
        gauge.hide();
        EXPECT_EQ(gauge.form(), nullptr);
        EXPECT_EQ(Form::findLoaded(QStringLiteral("frmPrcnt")), nullptr);
    }
}
