/*
 * The tests check which action a global key or a toolbar button starts, how the button captions
 * change with the modifier keys, and where the focus goes. Openers are lambdas that append a name
 * to a string list, so comparing the list shows what ran, how often and in what order. The
 * GlobalKeyTable tests call the dispatcher directly. The ToolbarTest ones build the main window
 * over an empty call sheet file, register such openers on its dispatcher and send Qt key and mouse
 * events. They need the window exposed first, and pending events processed where focus or
 * activation matters.
 */
#include "files/callsheetfile.h"
#include "callsheets/callsheetarchiverun.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/station.h"
#include "platform/ending.h"
#include "shell/globalkeys.h"
#include "shell/ui/globalkeys_ui.h"
#include "program/ui/frmmdimenu.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <tuple>

#include <memory>

namespace wf {
namespace {

using test::TestStation;

// The masks are single bits (1, 2 and 4 in the names the tests expect), so a combination such as
// Sh | Ct is a plain OR.
constexpr int None = 0, Sh = ShiftMask, Ct = CtrlMask, Al = AltMask;

// Openers and expectations both build their text here, so the two match by construction; Shift-F5
// gives "key 116 shift 1".
QString keyName(int keyCode, int shift)
{
    return QStringLiteral("key %1 shift %2").arg(keyCode).arg(shift);
}

// Every key of the table with an opener that notes its name, and the tech window.
struct RegisteredKeys {
    QStringList opened;
    int restores = 0;
    GlobalKeys keys;

    // The lambdas registered here capture this, so the object must stay where it was built for as
    // long as its keys are used.
    explicit RegisteredKeys(bool withTechWindow = true)
    {
        GlobalKeys::Hooks hooks;
        hooks.restoreCaptions = [this] { ++restores; };
        keys.setHooks(hooks);
        // Only combinations that have a row in the table get an opener. The gaps, such as
        // Shift-F1, stay unregistered, which lets the tests see that they are not taken.
        for (int shift : {None, Sh, Ct, Al})
            for (int code = vk::F1; code <= vk::F12; ++code)
                if (FindGlobalKeyRow(code, shift))
                    keys.registerFunctionKey(code, shift, [this, code, shift] { opened.append(keyName(code, shift)); });
        // Ctrl-P and Alt-X lie outside the F1 to F12 loop and are registered by hand.
        keys.registerFunctionKey(KeyCodeP, Ct, [this] { opened.append(QStringLiteral("print")); });
        keys.registerFunctionKey(KeyCodeX, Al, [this] { opened.append(QStringLiteral("exit")); });
        // The gate says yes by default, so a test about something else is not stopped by the
        // password; the password test puts its own gate in its place.
        keys.setManagerPasswordGate([](bool) { return true; });
        if (withTechWindow)
            keys.setTechWindowOpener([this](bool focus, std::optional<QString> instruction) {
                // An absent instruction is logged as "-", which keeps it apart from one that is
                // given but empty: the two read "tech 1 -" and "tech 1 ".
                opened.append(QStringLiteral("tech %1 %2").arg(focus).arg(instruction.value_or(QStringLiteral("-"))));
            });
    }
};

TEST(GlobalKeyTable, EachKeyIsTakenOpensItsFormAndRestoresOnlyForCtrlAndAlt)
{
    struct Case {
        int key;
        int shift;
        const char* opens;  // nullptr: the key is not taken
        // True where the key must call the restoreCaptions hook exactly once; false means that it
        // must not call it at all.
        bool restores;
    };
    const Case cases[] = {
        {vk::F3, None, "key 114 shift 0", false},
        {vk::F5, Sh, "key 116 shift 1", false},
        {vk::F9, Ct, "key 120 shift 2", true},
        {vk::F4, Al, "key 115 shift 4", true},
        {vk::F12, None, "tech 0 SetForDbsSrch", false},
        {vk::F12, Ct, "tech 1 SetForEmail", true},
        {vk::F12, Al, "tech 1 ", true},
        {KeyCodeP, Ct, "print", false},
        {KeyCodeX, Al, "exit", false},
        // No action: combinations, Shift with other keys, the gaps of the table.
        {vk::F5, Sh | Ct, nullptr, false},
        {vk::F12, Ct | Al, nullptr, false},
        {vk::F1, Sh, nullptr, false},
        {vk::F4, Ct, nullptr, false},
        {vk::F6, Ct, nullptr, false},
        {vk::F6, Al, nullptr, false},
        {KeyCodeX, None, nullptr, false},
        {KeyCodeP, Al, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(keyName(c.key, c.shift).toStdString());
        // Built anew for each case, so the opened list and the restore count start empty.
        RegisteredKeys r;
        // handleKey takes the code by reference and sets it to 0 when it takes the key. The copy
        // keeps c.key intact for the comparison below.
        int code = c.key;
        const bool taken = r.keys.handleKey(code, c.shift, true);
        EXPECT_EQ(taken, c.opens != nullptr);
        EXPECT_EQ(code, c.opens ? 0 : c.key);
        EXPECT_EQ(r.opened, c.opens ? QStringList{QString::fromLatin1(c.opens)} : QStringList());
        EXPECT_EQ(r.restores, c.restores ? 1 : 0);
    }
}

TEST(GlobalKeyTable, KeysWithoutARegisteredFormAreLeftToTheCaller)
{
    GlobalKeys keys;
    // With nothing registered, handleKey returns false and leaves the code as it was, so the
    // caller can still act on the key.
    for (int shift : {None, Ct, Al}) {
        int code = vk::F7;
        EXPECT_FALSE(keys.handleKey(code, shift, false));
        EXPECT_EQ(code, vk::F7);
    }
    int f12 = vk::F12;
    EXPECT_FALSE(keys.handleKey(f12, None, false));
    EXPECT_FALSE(keys.buttonHasAction(7));
    // One registered layer is enough for a button to count as having an action: here F7 has only
    // its Ctrl form.
    keys.registerFunctionKey(vk::F7, Ct, [] {});
    EXPECT_TRUE(keys.buttonHasAction(7));
    EXPECT_FALSE(keys.buttonHasAction(12));
}

TEST(GlobalKeyTable, CtrlLeftSilencesTheAlarmsInStepsOf120)
{
    // A negative start counts as zero, so -5 gives 120 and not 115. The sum stops at the qint16
    // limit: 32700 + 120 would be 32820, so the result is 32767, and a further press leaves it
    // there.
    const std::pair<qint16, qint16> steps[] = {{0, 120}, {-5, 120}, {120, 240}, {32700, 32767}, {32767, 32767}};
    for (const auto& [from, to] : steps)
        EXPECT_EQ(AddAlarmSilence(from), to) << from;

    GlobalKeys keys;
    // Ctrl-Left needs no registration. Each press is taken and adds one step, so three presses
    // give 3 * 120 = 360.
    for (int press = 0; press < 3; ++press) {
        int code = vk::Left;
        EXPECT_TRUE(keys.handleKey(code, Ct, false));
        EXPECT_EQ(code, 0);
    }
    EXPECT_EQ(keys.AlarmSilenceSeconds, 360);
}

TEST(GlobalKeyTable, EarningsRatesOpenOnlyWhenTheManagerPasswordIsGiven)
{
    for (bool answer : {false, true}) {
        RegisteredKeys r;
        QList<bool> asked;
        // The gate notes its argument, so the check below proves both that it was asked once and
        // that it was asked with false.
        r.keys.setManagerPasswordGate([&](bool allowWhenNoneSet) {
            asked.append(allowWhenNoneSet);
            return answer;
        });
        int code = vk::F2;
        // A refused password still counts as a key taken, and the captions are restored either
        // way; only the opener depends on the answer.
        EXPECT_TRUE(r.keys.handleKey(code, Al, true));
        EXPECT_EQ(asked, QList<bool>{false});
        EXPECT_EQ(r.opened.isEmpty(), !answer);
        EXPECT_EQ(r.restores, 1);
    }
    // No gate at all refuses.
    RegisteredKeys r;
    // An empty function replaces the gate that says yes, and a missing gate has to act like a
    // refusal.
    r.keys.setManagerPasswordGate({});
    int code = vk::F2;
    r.keys.handleKey(code, Al, true);
    EXPECT_TRUE(r.opened.isEmpty());
}

TEST(GlobalKeyTable, CtrlF2ShrinksTheCallsheetBeforeTheCaptionsComeBack)
{
    GlobalKeys keys;
    QStringList order;
    GlobalKeys::Hooks hooks;
    hooks.restoreCaptions = [&] { order.append(QStringLiteral("restore")); };
    keys.setHooks(hooks);
    // The second callable runs ahead of the caption restore and the opener runs last, which the
    // order list records.
    keys.registerFunctionKey(
        vk::F2, Ct, [&] { order.append(QStringLiteral("browser")); }, [&] { order.append(QStringLiteral("shrink")); });
    int code = vk::F2;
    keys.handleKey(code, Ct, true);
    EXPECT_EQ(order, (QStringList{"shrink", "restore", "browser"}));
    order.clear();
    // A toolbar click on the same button and layer runs the opener alone, without the shrink step
    // and without the restore hook.
    keys.runToolbarClick(2, Ct);
    EXPECT_EQ(order, QStringList{"browser"});
}

// A screen form that passes its keys to the dispatcher first, as every screen
// form of the system does.
class ScreenForm : public Form {
public:
    explicit ScreenForm(const QString& name)
    {
        // The name matters to the dispatcher: plain F12 is refused while a form called
        // frmWipReport shows.
        setObjectName(name);
        edit = new QLineEdit(this);
        // KeyCode is passed on by reference, so a key that the dispatcher takes comes back to the
        // form as 0.
        formEvents().keyDown = [this](int& KeyCode, int Shift) { HandleGlobalKeys(this, KeyCode, Shift); };
        // The tests send their keys to the line edit, so the form has to see them ahead of it for
        // the handler above to run.
        setKeyPreview(true);
    }
    QLineEdit* edit;
};

// The main window with the call sheet windows of one desk and a screen form, every
// key of the table registered on its dispatcher.
class ToolbarTest : public ::testing::Test {
protected:
    // The order counts: the call sheet file is emptied before the main window exists, the window
    // is on screen before the call sheet windows go in, and the test openers are registered last,
    // on the finished dispatcher.
    void SetUp() override
    {
        Station& s = ts.station();
        s.stations.StationCount = 1;
        s.stations.StationNumber = 1;
        // An empty call sheet file: the page shows four windows for new calls.
        QFile file(s.paths.CllShtFlPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.close();

        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        main->show();
        // Several tests read the active window and the focus widget, which mean nothing until the
        // window system has exposed the window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        set = &InstallCallsheetWindows(*main, s);
        QApplication::processEvents();

        GlobalKeys& keys = main->globalKeys();
        // F1 and F12 are left out. F1 keeps the main window's own action, which one test uses to
        // come back to the call sheets, and F12 goes through the tech window opener.
        for (int shift : {None, Sh, Ct, Al})
            for (int code = vk::F2; code <= vk::F11; ++code)
                if (FindGlobalKeyRow(code, shift))
                    keys.registerFunctionKey(code, shift, [this, code, shift] { opened.append(keyName(code, shift)); });
        // A toolbar click can have an opener of its own, apart from the key's. A plain click on
        // button 7 then logs "toolbar 7", while the F7 key logs its key name.
        keys.registerToolbarClick(7, 0, [this] { opened.append(QStringLiteral("toolbar 7")); });
        keys.registerToolbarClick(11, Al, [this] { opened.append(QStringLiteral("toolbar 11 alt")); });
        // The gate refuses here, unlike the one in RegisteredKeys, so Alt-F2 opens nothing in
        // these tests.
        keys.setManagerPasswordGate([](bool) { return false; });
        keys.setTechWindowOpener([this](bool focus, std::optional<QString> instruction) {
            opened.append(QStringLiteral("tech %1 %2").arg(focus).arg(instruction.value_or(QStringLiteral("-"))));
        });

        other = new ScreenForm(QStringLiteral("frmSomeScreen"));
        // The MDI area wraps the form in a subwindow and owns it from here on, so the fixture
        // never deletes it.
        main->mdiArea()->addSubWindow(other);
    }
    void TearDown() override
    {
        // The window goes first, while the station it was built on is still alive. Objects left to
        // deleteLater are then destroyed at once, so none of them reaches into the next test.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frmCallSheet& callsheet() { return *set->activeWindow(); }
    QWidget* callsheetBox() { return callsheet().txtBox[0]; }
    // Showing the form is not enough: its subwindow has to be the active one and its edit has to
    // hold the focus. Processing the events lets the focus handlers finish before the caller
    // looks.
    void focusOther()
    {
        other->Show();
        main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
        other->edit->setFocus();
        QApplication::processEvents();
    }
    // cmdF is indexed by the number of the function key, so the loop runs from 1 and entry 0 of
    // the result belongs to F1.
    QStringList captions() const
    {
        QStringList all;
        for (int n = 1; n <= 12; ++n)
            all.append(main->cmdF[n]->text());
        return all;
    }
    // The captions expected for a layer. A button with no caption in that layer keeps its base
    // one, so the result has twelve texts to compare with captions().
    static QStringList layer(KeyLayer l)
    {
        QStringList all;
        for (int n = 1; n <= 12; ++n) {
            const QString caption = ToolbarCaption(n, l);
            all.append(caption.isEmpty() ? ToolbarCaption(n, KeyLayer::Base) : caption);
        }
        return all;
    }
    void click(int n, Qt::KeyboardModifiers modifiers)
    {
        QTest::mouseClick(main->cmdF[n], Qt::LeftButton, modifiers);
    }

    // Declared ahead of main and so destroyed after it, since the window is built on ts.env.
    TestStation ts;
    std::unique_ptr<frmMDIMenu> main;
    CallsheetWindowSet* set = nullptr;
    ScreenForm* other = nullptr;
    QStringList opened;
};

TEST_F(ToolbarTest, EveryTableKeyReachesTheDispatcherFromACallsheetAndFromAnotherForm)
{
    for (bool fromCallsheet : {true, false}) {
        SCOPED_TRACE(fromCallsheet ? "call sheet" : "other form");
        // The call sheet round comes first because the windows are still as SetUp left them; the
        // second round moves the focus to the other form.
        QWidget* target = fromCallsheet ? callsheetBox() : static_cast<QWidget*>(other->edit);
        if (!fromCallsheet)
            focusOther();
        for (int shift : {None, Sh, Ct, Al}) {
            for (int code = vk::F2; code <= vk::F11; ++code) {
                // Alt-F2 is skipped because the fixture's gate refuses it, so its opener would not
                // run.
                if (!FindGlobalKeyRow(code, shift) || (code == vk::F2 && shift == Al))
                    continue;
                opened.clear();
                const Qt::KeyboardModifiers modifiers = (shift & Sh ? Qt::ShiftModifier : Qt::NoModifier)
                    | (shift & Ct ? Qt::ControlModifier : Qt::NoModifier)
                    | (shift & Al ? Qt::AltModifier : Qt::NoModifier);
                // Both sets of codes number the function keys in sequence, so the offset from F1
                // carries over: F5 is 116 - 112 = 4 keys on, which gives Qt::Key_F5.
                QTest::keyClick(target, Qt::Key(Qt::Key_F1 + code - vk::F1), modifiers);
                EXPECT_EQ(opened, QStringList{keyName(code, shift)}) << keyName(code, shift).toStdString();
            }
        }
    }
}

TEST_F(ToolbarTest, ModifiersRelabelOnlyInACallsheetWindow)
{
    // Ctrl held in another form: base captions, the keys still work.
    focusOther();
    QTest::keyPress(other->edit, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(captions(), layer(KeyLayer::Base));
    QTest::keyClick(other->edit, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(opened, QStringList{keyName(vk::F9, Ct)});
    QTest::keyRelease(other->edit, Qt::Key_Control);

    // In the call sheet: the Ctrl layer, and Ctrl-F9 brings the base back at once.
    callsheetBox()->setFocus();
    QTest::keyPress(callsheetBox(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(captions(), layer(KeyLayer::Ctrl));
    // Ctrl has not been released at this point, so it is the handled key itself that brings the
    // base captions back.
    QTest::keyClick(callsheetBox(), Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(captions(), layer(KeyLayer::Base));

    // Alt then Ctrl: the second selects nothing; releasing either restores.
    for (Qt::Key released : {Qt::Key_Control, Qt::Key_Alt}) {
        QTest::keyPress(callsheetBox(), Qt::Key_Alt, Qt::AltModifier);
        EXPECT_EQ(captions(), layer(KeyLayer::Alt));
        QTest::keyPress(callsheetBox(), Qt::Key_Control, Qt::AltModifier | Qt::ControlModifier);
        EXPECT_EQ(captions(), layer(KeyLayer::Alt));
        // The release event carries the modifiers that are still down, that is the other key of
        // the pair.
        const Qt::KeyboardModifiers stillHeld = released == Qt::Key_Alt ? Qt::ControlModifier : Qt::AltModifier;
        QTest::keyRelease(callsheetBox(), released, stillHeld);
        EXPECT_EQ(captions(), layer(KeyLayer::Base));
        // Lets the second key go too, so the next round starts with nothing held.
        QTest::keyRelease(callsheetBox(), released == Qt::Key_Alt ? Qt::Key_Control : Qt::Key_Alt);
    }

    // Shift relabels the F5 button only; another key's release changes nothing.
    QTest::keyPress(callsheetBox(), Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(main->cmdF[5]->text(), QStringLiteral("ZoneSchdlr"));
    // This local hides the fixture's form of the same name for the rest of the test.
    int other = vk::F5;
    // Called directly with the release of F5 while Shift is down: the code must not be zeroed and
    // the Shift caption must stay.
    HandleModifierKeyUp(callsheetBox(), other, Sh);
    EXPECT_EQ(other, vk::F5);
    EXPECT_EQ(main->cmdF[5]->text(), QStringLiteral("ZoneSchdlr"));
    QTest::keyRelease(callsheetBox(), Qt::Key_Shift);
    EXPECT_EQ(captions(), layer(KeyLayer::Base));
}

TEST_F(ToolbarTest, AModifierReleasedInAWindowOpenedMeanwhileBringsThePlainCaptionsBack)
{
    for (const auto& [key, modifier, shown] :
         {std::tuple{Qt::Key_Shift, Qt::ShiftModifier, KeyLayer::Shift},
          std::tuple{Qt::Key_Alt, Qt::AltModifier, KeyLayer::Alt}}) {
        callsheetBox()->setFocus();
        QTest::keyPress(callsheetBox(), key, modifier);
        EXPECT_EQ(captions(), layer(shown));
        // A window opened while the key was held (Shift-F5, Alt-M) has the focus
        // when it is let go.
        focusOther();
        // The release goes to a form that never relabels the toolbar itself, yet it has to undo
        // the layer that the call sheet put up.
        QTest::keyRelease(other->edit, key);
        EXPECT_EQ(captions(), layer(KeyLayer::Base));
    }
}

// Alt-A asks its question in a box of its own; the Alt key let go while the box stood
// over the window never reached the program. With the window back in front and no key
// held, the toolbar shows its plain captions.
TEST_F(ToolbarTest, TheAltCaptionsGoOnceTheWindowIsBackAfterAQuestionWithNoKeyHeld)
{
    callsheetBox()->setFocus();
    QApplication::processEvents();
    QTest::keyPress(callsheetBox(), Qt::Key_Alt, Qt::AltModifier);
    ASSERT_EQ(captions(), layer(KeyLayer::Alt));
    // The question has to be a real window here, so that the main window loses the activation and
    // gets it back. The callback and the answer are set before Alt-A, because the question is
    // asked while that key is handled.
    ts.dialogs.setShownAsWindows(true);
    // Sent to the window handle and not to a widget, so Qt applies its modal blocking to the event
    // as it does to one from the platform.
    ts.dialogs.whileNextShown([this] { QTest::keyRelease(main->windowHandle(), Qt::Key_Alt); });
    ts.dialogs.answer(Answer::Cancel, ArchiveConfirmText);
    QTest::keyPress(callsheetBox(), Qt::Key_A, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // Activation comes from the window system in its own time. The limit of 100 rounds makes a
    // missing one fail at the assertion below instead of hanging the test.
    for (int i = 0; i < 100 && QApplication::activeWindow() != main.get(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(QApplication::activeWindow(), main.get());
    EXPECT_EQ(captions(), layer(KeyLayer::Base));
}

// Alt let go as Alt-A's or Alt-X's question comes up reaches no window: the main
// window is blocked by the box by then, and the box not yet in front. Once the box is
// in front with no key held, the toolbar shows its plain captions while the question
// stands.
TEST_F(ToolbarTest, ThePlainCaptionsShowWhileAQuestionStandsWithNoKeyHeld)
{
    struct Case {
        Qt::Key key;
        QString question;
    };
    const QList<Case> cases = {
        {Qt::Key_A, ArchiveConfirmText},
        {Qt::Key_X, QStringLiteral("Are you sure you want to exit?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question.toStdString());
        callsheetBox()->setFocus();
        QApplication::processEvents();
        QTest::keyPress(callsheetBox(), Qt::Key_Alt, Qt::AltModifier);
        ASSERT_EQ(captions(), layer(KeyLayer::Alt));
        QStringList whileAsked;
        int asked = 0;
        // The fallback answers the question with a box that it builds itself, because the test has
        // to let Alt go between showing the box and activating it.
        ts.dialogs.setFallback([&](const DialogRequest& request) {
            ++asked;
            EXPECT_EQ(request.text, c.question);
            QWidget box(nullptr, Qt::Dialog);
            box.setWindowModality(Qt::ApplicationModal);
            box.resize(200, 80);
            box.show();
            QTest::keyRelease(main->windowHandle(), Qt::Key_Alt);
            box.activateWindow();
            for (int i = 0; i < 100 && QApplication::activeWindow() != &box; ++i)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            EXPECT_EQ(QApplication::activeWindow(), &box);
            // The captions are kept now, while the box is still up; read after the return they
            // would not show what the user saw during the question.
            whileAsked = captions();
            DialogReply reply;
            reply.button = int(Answer::Cancel);
            return reply;
        });
        QTest::keyPress(callsheetBox(), c.key, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(whileAsked, layer(KeyLayer::Base));
        // The fallback refers to locals of this round, so it is removed before they go out of
        // scope.
        ts.dialogs.setFallback({});
        main->activateWindow();
        QApplication::processEvents();
    }
}

TEST_F(ToolbarTest, ClicksFollowTheToolbarsOwnTable)
{
    struct Case {
        int button;
        Qt::KeyboardModifiers modifiers;
        QString opens;
    };
    // The toolbar does not follow the key table. Ctrl on button 4 logs "key 114 shift 4", the
    // opener of Alt-F3, and Alt on button 3 opens plain F3. Ctrl with Shift on button 8 falls back
    // to the plain form, although such a combination does nothing as a key.
    const Case cases[] = {
        {3, Qt::AltModifier, keyName(vk::F3, None)},
        {4, Qt::ControlModifier, keyName(vk::F3, Al)},
        {2, Qt::AltModifier, keyName(vk::F2, None)},  // no password asked
        {10, Qt::AltModifier, keyName(vk::F10, None)},
        {11, Qt::AltModifier, QStringLiteral("toolbar 11 alt")},
        {7, Qt::NoModifier, QStringLiteral("toolbar 7")},
        {5, Qt::ShiftModifier, keyName(vk::F5, Sh)},
        {8, Qt::ControlModifier | Qt::ShiftModifier, keyName(vk::F8, None)},
        {12, Qt::NoModifier, QStringLiteral("tech 1 SetForDbsSrch")},
        {12, Qt::ControlModifier, QStringLiteral("tech 1 SetForEmail")},
        {12, Qt::AltModifier, QStringLiteral("tech 1 -")},
    };
    // Post-dispatch reporting showing does not stop the F12 button.
    ScreenForm report(QStringLiteral("frmWipReport"));
    report.Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        opened.clear();
        click(c.button, c.modifiers);
        EXPECT_EQ(opened, QStringList{c.opens});
        EXPECT_EQ(captions(), layer(KeyLayer::Base));
    }
}

// A click takes the focus to the Insert indicator, then to the call sheet in use,
// so the sheet's own focus handling runs also when it had the focus already.
TEST_F(ToolbarTest, AClickPassesTheFocusThroughTheInsertIndicatorToTheCallsheetInUse)
{
    for (bool sheetHadFocus : {true, false}) {
        SCOPED_TRACE(sheetHadFocus ? "the sheet had the focus" : "another form had it");
        if (sheetHadFocus)
            callsheet().setFocus();
        else
            focusOther();
        // Focus changes still pending from the step above must be over before the recording
        // starts, or they would be taken for the click's own.
        QApplication::processEvents();
        QList<QWidget*> focused;
        const QMetaObject::Connection watch =
            QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) { focused.append(now); });
        click(7, Qt::NoModifier);
        QObject::disconnect(watch);
        // A fatal check, since the lines below read entries 0 and 1.
        ASSERT_GE(focused.size(), 2);
        EXPECT_EQ(focused[0], main->MhState3);
        // The sheet may hand the focus on to one of its boxes, so either the sheet or a child of
        // it will do.
        EXPECT_TRUE(callsheet().isAncestorOf(focused[1]) || focused[1] == &callsheet());
        EXPECT_TRUE(callsheet().isAncestorOf(QApplication::focusWidget())
                    || QApplication::focusWidget() == &callsheet());
        EXPECT_EQ(opened.takeLast(), QStringLiteral("toolbar 7"));
    }
}

TEST_F(ToolbarTest, AButtonShowsItsKeyNameWhileTheMouseIsDown)
{
    // Press and release are sent apart: the press only shows the key name, and the opener runs on
    // the release.
    QTest::mousePress(main->cmdF[6], Qt::LeftButton);
    EXPECT_EQ(main->cmdF[6]->text(), QStringLiteral("F6"));
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseRelease(main->cmdF[6], Qt::LeftButton);
    EXPECT_EQ(main->cmdF[6]->text(), QStringLiteral("SchdList"));
    EXPECT_EQ(opened, QStringList{keyName(vk::F6, None)});
}

TEST_F(ToolbarTest, PlainF12IsRefusedWhilePostDispatchReportingShows)
{
    ScreenForm report(QStringLiteral("frmWipReport"));
    report.Show();
    ts.dialogs.answer(Answer::Ok, QStringLiteral("the call to it has been disallowed from this context"));
    focusOther();
    QTest::keyClick(other->edit, Qt::Key_F12);
    EXPECT_TRUE(opened.isEmpty());
    // Nothing pending means that the refusal message was shown and took the queued answer.
    EXPECT_EQ(ts.dialogs.pending(), 0);
    report.Hide();
    QTest::keyClick(other->edit, Qt::Key_F12);
    EXPECT_EQ(opened, QStringList{QStringLiteral("tech 0 SetForDbsSrch")});
}

TEST_F(ToolbarTest, TheWrongManagerPasswordKeepsTheEarningsRatesShut)
{
    // Alt puts up its layer first. No release is sent, so the base captions at the end come from
    // handling Alt-F2, even though the password was refused.
    QTest::keyPress(callsheetBox(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(callsheetBox(), Qt::Key_F2, Qt::AltModifier);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(captions(), layer(KeyLayer::Base));
}

TEST_F(ToolbarTest, AltXAsksToExitAndF1ComesBackToTheCallsheets)
{
    focusOther();
    ts.dialogs.answer(Answer::No, QStringLiteral("Are you sure you want to exit?"));
    QTest::keyClick(other->edit, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(ts.dialogs.pending(), 0);

    // F1 activates a call sheet window but leaves the other form open behind it.
    QTest::keyClick(other->edit, Qt::Key_F1);
    EXPECT_TRUE(main->isCallsheetWindow(main->activeForm()));
    EXPECT_TRUE(other->isVisible());
}

} // namespace
} // namespace wf
