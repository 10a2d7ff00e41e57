/*
 * Sends simulated key presses and mouse clicks to forms and checks what the handlers receive:
 * Windows key codes, a shift mask and mouse positions in twips. The sample form's handlers write
 * one line of text per event to a log owned by the fixture, and the tests look for those lines or
 * at the text left in the box. Handlers get the code by reference, so writing 0 cancels a key and
 * another value replaces it. The later tests take forms through nested dialogs, hiding, unloading
 * and deferred deletion while events are still being handled.
 */
#include "platform/ui/form.h"
#include "support/qt_printers.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace wf;

namespace {

struct KeyLog {
    QStringList lines;
    void add(const QString& line) { lines.append(line); }
};

// A form with a text box array, as the system's forms have them.
class SampleForm : public Form {
public:
    explicit SampleForm(KeyLog& log)
        : log_(log)
    {
        for (int i = 0; i < 2; ++i) {
            auto* box = new QLineEdit(this);
            box->setObjectName(QStringLiteral("txtBox_%1").arg(i));
            // At 15 twips to the pixel, box 1 at 120, 520 twips lands on pixel 8, 35 (34.67
            // rounded) and measures 200 by 22, the rectangle GeometryInTwips expects.
            placeTwips(box, 120, 120 + i * 400, 3000, 330);
            txtBox.set(i, box);
            ControlEvents& events = on(box);
            // The index is captured by value because the handlers run long after the loop has
            // ended; KeyCode stays a reference so that a change made in the handler reaches the
            // form.
            events.keyDown = [this, i](int& KeyCode, int Shift) { txtBox_KeyDown(i, KeyCode, Shift); };
            events.keyPress = [this, i](int& KeyAscii) { txtBox_KeyPress(i, KeyAscii); };
            events.keyUp = [this, i](int& KeyCode, int Shift) {
                log_.add(QStringLiteral("up %1 %2 %3").arg(i).arg(KeyCode).arg(Shift));
            };
        }
        lblInfo = new QLabel(QStringLiteral("info"), this);
        placeTwips(lblInfo, 120, 1200, 3000, 600);
        on(lblInfo).mouseDown = [this](int Button, int Shift, double X, double Y) {
            log_.add(QStringLiteral("down %1 %2 %3 %4").arg(Button).arg(Shift).arg(X).arg(Y));
        };
        on(lblInfo).click = [this] { log_.add(QStringLiteral("click")); };
        // Called only while key preview is on, and then ahead of the text box's own handler. The
        // line is logged before the code is cleared, so a cancelled F2 still shows in the log as
        // 113.
        formEvents().keyDown = [this](int& KeyCode, int Shift) {
            log_.add(QStringLiteral("form down %1 %2").arg(KeyCode).arg(Shift));
            if (KeyCode == vk::F2)
                KeyCode = 0;  // the form takes F2 for itself
        };
        setTwipsGeometry(0, 0, 4500, 2400);
    }

    ControlArray<QLineEdit> txtBox;
    QLabel* lblInfo;
    // Both switches start off, so keys pass through unchanged until a test turns one on.
    bool swallowDigits = false;
    bool upperCase = false;

private:
    void txtBox_KeyDown(int index, int& KeyCode, int Shift)
    {
        log_.add(QStringLiteral("down %1 %2 %3").arg(index).arg(KeyCode).arg(Shift));
    }
    // Logs the code as it arrived and only then alters it, so a swallowed "1" still leaves "press
    // 0 49". With upperCase set, "s" (115) becomes 83, which is "S".
    void txtBox_KeyPress(int index, int& KeyAscii)
    {
        log_.add(QStringLiteral("press %1 %2").arg(index).arg(KeyAscii));
        if (swallowDigits && KeyAscii >= '0' && KeyAscii <= '9')
            KeyAscii = 0;
        if (upperCase && KeyAscii >= 'a' && KeyAscii <= 'z')
            KeyAscii -= 32;
    }
    // Must outlive the form, since the handlers write to it.
    KeyLog& log_;
};

class FormKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<SampleForm>(log);
        form->Show();
        // Later steps depend on this order: the window has to be up before the box can take the
        // focus, and the pending events are run so that the focus has settled before a test sends
        // keys.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->txtBox[0]->setFocus();
        QApplication::processEvents();
    }
    // Declared before the form so that it is destroyed after it; the form keeps a reference to it.
    KeyLog log;
    std::unique_ptr<SampleForm> form;
};

} // namespace

TEST_F(FormKeys, ShiftF5ArrivesAsKeyDownWithWindowsCodeAndShiftMask)
{
    QTest::keyClick(form->txtBox[0], Qt::Key_F5, Qt::ShiftModifier);
    // Searched for rather than compared whole, because the release of the key logs a line as well.
    // 116 is F5 and 1 is Shift.
    EXPECT_TRUE(log.lines.contains(QStringLiteral("down 0 116 1"))) << log.lines.join('|').toStdString();
    log.lines.clear();
    QTest::keyClick(form->txtBox[0], Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier);
    // The mask adds up: Ctrl is 2 and Alt is 4, giving 6 with F12's 123.
    EXPECT_TRUE(log.lines.contains(QStringLiteral("down 0 123 6")));
}

TEST_F(FormKeys, SwallowedKeyPressNeverReachesTheTextBox)
{
    form->swallowDigits = true;
    QTest::keyClicks(form->txtBox[0], QStringLiteral("a1b2"));
    EXPECT_EQ(form->txtBox[0]->text(), QStringLiteral("ab"));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("press 0 49")));
}

TEST_F(FormKeys, ChangedKeyAsciiTypesTheNewCharacter)
{
    form->upperCase = true;
    QTest::keyClicks(form->txtBox[1], QStringLiteral("smith"));
    EXPECT_EQ(form->txtBox[1]->text(), QStringLiteral("SMITH"));
}

TEST_F(FormKeys, KeyPreviewShowsKeysToTheFormFirstAndCanCancelThem)
{
    // With preview off the form's handler stays silent although it is already set; the box's own
    // lines from this press are cleared below.
    QTest::keyClick(form->txtBox[0], Qt::Key_F2);
    EXPECT_FALSE(log.lines.contains(QStringLiteral("form down 113 0"))) << "no preview yet";
    form->setKeyPreview(true);
    log.lines.clear();
    QTest::keyClick(form->txtBox[0], Qt::Key_F3);
    QTest::keyClick(form->txtBox[0], Qt::Key_F2);
    // F3 passes through form and box. F2 is zeroed by the form, so the box gets no key down for
    // it, yet the key up still arrives.
    const QStringList expected = {QStringLiteral("form down 114 0"), QStringLiteral("down 0 114 0"),
                                  QStringLiteral("up 0 114 0"), QStringLiteral("form down 113 0"),
                                  QStringLiteral("up 0 113 0")};
    EXPECT_EQ(log.lines, expected);
}

// A handler that shows a dialog takes the focus out of the form while it runs: the key
// must not come back to the form as its own once the dialog is gone.
TEST_F(FormKeys, AKeyWhoseHandlerShowsADialogIsHandledOnce)
{
    form->setKeyPreview(true);
    int dialogs = 0;
    // Replaces the handler the sample form's constructor installed, so F2 is no longer cancelled
    // here.
    form->formEvents().keyDown = [&](int& KeyCode, int) {
        log.add(QStringLiteral("form down %1").arg(KeyCode));
        if (KeyCode != vk::Return)
            return;
        ++dialogs;
        QDialog dialog(form.get());
        // The timer fires inside exec()'s own event loop. It moves the focus to a new box in the
        // dialog, and a second timer then closes the dialog; without that, exec() would not
        // return. The dialog is the timers' context, so neither can fire after it is gone.
        QTimer::singleShot(0, &dialog, [&dialog] {
            auto* box = new QLineEdit(&dialog);
            box->show();
            box->setFocus();
            QTimer::singleShot(0, &dialog, &QDialog::accept);
        });
        dialog.exec();
    };
    QTest::keyClick(form->txtBox[0], Qt::Key_Return);
    EXPECT_EQ(dialogs, 1) << log.lines.join('|').toStdString();
    EXPECT_EQ(log.lines.count(QStringLiteral("form down 13")), 1);
}

// A child window that unloads itself on Escape from its last button: hiding leaves the
// focus on the form, and the key must not come back to the form as its own.
TEST(FormLifecycle, AKeyWhoseHandlerUnloadsTheFormIsHandledOnce)
{
    QMdiArea area;
    area.resize(600, 400);
    // Created on the heap because unloading leads to its deferred deletion.
    auto* form = new Form;
    area.addSubWindow(form);
    new QPushButton(QStringLiteral("First"), form);
    auto* last = new QPushButton(QStringLiteral("Last"), form);
    last->move(0, 40);
    form->setKeyPreview(true);
    int escapes = 0;
    form->formEvents().keyDown = [&](int& KeyCode, int) {
        if (KeyCode != vk::Escape)
            return;
        KeyCode = 0;
        ++escapes;
        form->Unload();
    };
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    form->Show();
    last->setFocus();
    QApplication::processEvents();
    // The case depends on the focused button being the one that is hidden with its form, so the
    // test stops here if the focus is elsewhere.
    ASSERT_EQ(QApplication::focusWidget(), last);
    QTest::keyClick(last, Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
    EXPECT_TRUE(form->isUnloaded());
    // Deferred deletions are carried out here, after the last use of the form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FormKeys, CodesForKeypadLettersAndControlCharacters)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString expected;
    };
    // Keypad 7 has its own code, 103 against 55 for the digit row. "!" reports the key it sits on,
    // 49 for "1", with Shift in the mask. Ctrl+C arrives as the control character 3.
    const Case cases[] = {
        {Qt::Key_7, Qt::NoModifier, QStringLiteral("down 0 55 0")},
        {Qt::Key_7, Qt::KeypadModifier, QStringLiteral("down 0 103 0")},
        {Qt::Key_A, Qt::AltModifier, QStringLiteral("down 0 65 4")},
        {Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("down 0 49 1")},
        {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("press 0 27")},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("press 0 13")},
        {Qt::Key_C, Qt::ControlModifier, QStringLiteral("press 0 3")},
        {Qt::Key_PageDown, Qt::ControlModifier, QStringLiteral("down 0 34 2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        log.lines.clear();
        QTest::keyClick(form->txtBox[0], c.key, c.mods);
        EXPECT_TRUE(log.lines.contains(c.expected)) << log.lines.join('|').toStdString();
    }
    // Alt combinations type nothing.
    log.lines.clear();
    QTest::keyClick(form->txtBox[0], Qt::Key_A, Qt::AltModifier);
    EXPECT_FALSE(log.lines.join('|').contains(QStringLiteral("press")));
}

TEST_F(FormKeys, MouseReportsButtonShiftAndTwips)
{
    QTest::mouseClick(form->lblInfo, Qt::RightButton, Qt::ShiftModifier, QPoint(10, 4));
    // Pixel 10, 4 times 15 gives 150, 60 twips; the right button is 2. It raises mouse down but no
    // click.
    EXPECT_TRUE(log.lines.contains(QStringLiteral("down 2 1 150 60"))) << log.lines.join('|').toStdString();
    EXPECT_FALSE(log.lines.contains(QStringLiteral("click")));
    QTest::mouseClick(form->lblInfo, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("click")));
}

TEST_F(FormKeys, GeometryInTwips)
{
    // Multiples of 15 convert to whole pixels, so they read back exactly.
    form->setTwipsGeometry(1500, 750, 6000, 3000);
    EXPECT_EQ(form->Left(), 1500);
    EXPECT_EQ(form->Top(), 750);
    EXPECT_EQ(form->Width(), 6000);
    EXPECT_EQ(form->Height(), 3000);
    EXPECT_EQ(form->txtBox[1]->geometry(), QRect(8, 35, 200, 22));
}

TEST(FormLifecycle, ModalShowReturnsWhenHiddenAndUnloadCanBeCancelled)
{
    class Refusing : public Form {
    public:
        bool refuse = true;

    protected:
        void Form_QueryUnload(int& Cancel, int) override { Cancel = refuse ? 1 : 0; }
    };
    auto* form = new Refusing;
    // Fires once ShowModal is waiting in its event loop; hiding the form is what lets that call
    // return.
    QTimer::singleShot(0, form, [form] { form->Hide(); });
    form->ShowModal();
    EXPECT_FALSE(form->isVisible());
    form->setObjectName(QStringLiteral("frmRefusing"));
    // The lookup ignores case. A refused Unload leaves the form loaded, so it can be tried again.
    EXPECT_EQ(Form::findLoaded(QStringLiteral("FRMREFUSING")), form);
    EXPECT_FALSE(form->Unload());
    EXPECT_FALSE(form->isUnloaded());
    form->refuse = false;
    // Unload takes the form out of the lookup at once, but the object is destroyed only when the
    // deferred deletion runs, which turns this guard null.
    QPointer<Refusing> guard(form);
    EXPECT_TRUE(form->Unload());
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmRefusing")), nullptr) << "an unloaded form leaves the collection";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// A list filled and cleared before its form is first shown: the form watches every
// child for its key preview, the list's own viewport and scroll bars included.
TEST(FormLifecycle, AListClearedBeforeTheFirstShowStillShowsAndTakesKeys)
{
    Form form;
    form.setKeyPreview(true);
    QStringList keys;
    form.formEvents().keyDown = [&keys](int& KeyCode, int) { keys << QString::number(KeyCode); };
    auto* list = new QListWidget(&form);
    list->addItems({QStringLiteral("Ann's"), QStringLiteral("Bob's")});
    // Mouse events in a list go to its viewport, so the click handler is attached there; item
    // rectangles use the viewport's coordinates too.
    form.on(list->viewport()).click = [&keys] { keys << QStringLiteral("click"); };
    list->clear();
    list->addItems({QStringLiteral("Cal's"), QStringLiteral("Dee's")});
    list->clear();
    list->addItem(QStringLiteral("Eve's"));
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(0)).center());
    // 40 is the Down key, seen by the form through preview before the click.
    EXPECT_EQ(keys, QStringList({"40", "click"}));
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Eve's"));
}
