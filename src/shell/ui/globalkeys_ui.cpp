#include "shell/ui/globalkeys_ui.h"

#include "core/ui/placement.h"
#include "platform/dialogs.h"
#include "platform/ui/form.h"
#include "shell/ui/callsheetpages.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>

namespace wf {

namespace {

// The button of the mouse event (1 left, 2 right, 4 middle).
int mouseButton(const QMouseEvent* event)
{
    switch (event->button()) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Calls `released` when a Shift, Ctrl or Alt key is let go, anywhere in the program,
// and no other of them is held; and when a window comes to the front with none held.
// A key let go as a box comes up reaches no window (the main window is blocked by
// then, the box not yet in front), nor does one let go over a box: the window that
// comes to the front next finds the key up.
class ModifierReleaseWatch : public QObject {
public:
    ModifierReleaseWatch(QObject* parent, std::function<void()> released)
        : QObject(parent)
        , released_(std::move(released))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
                !(QGuiApplication::queryKeyboardModifiers() &
                  (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
                released_();
            return false;
        }
        if (event->type() != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        Qt::KeyboardModifiers held = key->modifiers();
        switch (key->key()) {
        case Qt::Key_Shift: held &= ~Qt::ShiftModifier; break;
        case Qt::Key_Control: held &= ~Qt::ControlModifier; break;
        case Qt::Key_Alt: held &= ~Qt::AltModifier; break;
        default: return false;
        }
        if (!(held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            released_();
        return false;
    }

private:
    std::function<void()> released_;
};

} // namespace

MainWindow* MainWindowOf(QWidget* caller)
{
    for (QWidget* widget = caller; widget; widget = widget->parentWidget())
        if (auto* main = qobject_cast<MainWindow*>(widget))
            return main;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<MainWindow*>(top))
            return main;
    return nullptr;
}

bool HandleGlobalKeys(QWidget* caller, int& KeyCode, int Shift)
{
    MainWindow* main = MainWindowOf(caller);
    if (!main)
        return false;
    const bool fromCallsheet = main->isCallsheetWindow(main->activeForm(caller));
    return main->globalKeys().handleKey(KeyCode, Shift, fromCallsheet);
}

void HandleModifierKeyUp(QWidget* caller, int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (MainWindow* main = MainWindowOf(caller))
        main->globalKeys().handleModifierKeyUp(KeyCode);
}

FKeyToolbar::FKeyToolbar(MainWindow& main, GlobalKeys& keys)
    : QObject(&main)
    , main_(main)
    , keys_(keys)
{
    for (int n = 1; n <= ToolbarButtonCount; ++n)
        main_.cmdF[n]->installEventFilter(this);
    // A modifier released in any window, also one that opened or closed while it was
    // held, brings the plain captions back once no modifier is held any more.
    qApp->installEventFilter(new ModifierReleaseWatch(this, [this] {
        for (int n = 1; n <= ToolbarButtonCount; ++n)
            if (n != 6 && main_.cmdF[n]->text() != ToolbarCaption(n, KeyLayer::Base)) {
                RestoreFKeyCaptions();
                return;
            }
    }));
    GlobalKeys::Hooks hooks;
    hooks.restoreCaptions = [this] { RestoreFKeyCaptions(); };
    hooks.relabel = [this](KeyLayer layer) { Relabel(layer); };
    hooks.isFormShowing = [](const QString& name) { return IsFormShowing(name); };
    hooks.showForm = [](const QString& name) {
        if (Form* form = Form::findLoaded(name))
            form->Show();
    };
    hooks.tell = [this](const QString& text) { main_.env().dialogs->tell(text); };
    hooks.buttonsChanged = [this] { updateEnabled(); };
    keys_.setHooks(std::move(hooks));
    updateEnabled();
}

void FKeyToolbar::Relabel(KeyLayer layer)
{
    // A held key repeats its key-down: once a layer is up, nothing changes.
    const bool baseShowing = layer == KeyLayer::Alt
        ? main_.cmdF[7]->text() == ToolbarCaption(7, KeyLayer::Base)
        : main_.cmdF[3]->text() == ToolbarCaption(3, KeyLayer::Base);
    if (!baseShowing)
        return;
    for (int n = 1; n <= ToolbarButtonCount; ++n) {
        const QString caption = ToolbarCaption(n, layer);
        if (!caption.isEmpty())
            main_.cmdF[n]->setText(caption);
    }
}

void FKeyToolbar::RestoreFKeyCaptions()
{
    // No layer changes the schedule list's button.
    for (int n = 1; n <= ToolbarButtonCount; ++n)
        if (n != 6)
            main_.cmdF[n]->setText(ToolbarCaption(n, KeyLayer::Base));
}

void FKeyToolbar::updateEnabled()
{
    for (int n = 1; n <= ToolbarButtonCount; ++n)
        main_.cmdF[n]->setEnabled(keys_.buttonHasAction(n));
}

void FKeyToolbar::cmdF_MouseDown(int Index, int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    main_.cmdF[Index]->setText(QStringLiteral("F%1").arg(Index));
}

void FKeyToolbar::cmdF_MouseUp(int Index, int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    // The focus passes through the Insert indicator to the call sheet in use, so
    // that the sheet's own focus handling runs before the form opens over it, also
    // when the sheet had the focus already.
    if (main_.MhState3)
        main_.MhState3->setFocus();
    const CallsheetPages* pages = main_.callsheetPages();
    if (Form* callsheet = pages ? pages->callsheetWindow(pages->activeCallsheetNumber()) : nullptr) {
        if (auto* child = qobject_cast<QMdiSubWindow*>(callsheet->parentWidget()))
            main_.mdiArea()->setActiveSubWindow(child);
        callsheet->setFocus();
    }
    DoEvents();
    keys_.runToolbarClick(Index, Shift);
    main_.RestoreToolbarCaptions();
}

bool FKeyToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        const int index = main_.cmdF.indexOf(watched);
        if (index >= 1) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const int shift = shiftState(mouse->modifiers());
            const QPointF at = mouse->position();
            if (event->type() == QEvent::MouseButtonPress)
                cmdF_MouseDown(index, mouseButton(mouse), shift, pixelsToTwips(at.x()), pixelsToTwips(at.y()));
            else
                cmdF_MouseUp(index, mouseButton(mouse), shift, pixelsToTwips(at.x()), pixelsToTwips(at.y()));
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace wf
