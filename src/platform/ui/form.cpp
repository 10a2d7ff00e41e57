#include "platform/ui/form.h"

#include "platform/canvas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace wf {

QFont DesignSystemFont()
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPixelSize(11);
    return font;
}

namespace {

int mouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int mouseButtons(Qt::MouseButtons buttons)
{
    int state = 0;
    if (buttons & Qt::LeftButton)
        state |= 1;
    if (buttons & Qt::RightButton)
        state |= 2;
    if (buttons & Qt::MiddleButton)
        state |= 4;
    return state;
}

class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* widget, QEventLoop* loop)
        : widget_(widget)
        , loop_(loop)
    {
        widget->installEventFilter(this);
        connect(widget, &QObject::destroyed, loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Hide)
            loop_->quit();
        return false;
    }

private:
    QWidget* widget_;
    QEventLoop* loop_;
};

QList<Form*>& registry()
{
    static QList<Form*> forms;
    return forms;
}

// A form's own Alt letters (the underlined letter of a button's caption, "&New Item")
// come before the main window's menus: where a menu title underlines the same letter,
// the key is claimed from the shortcuts and presses the form's button, as its mnemonic
// does wherever no menu title competes with it (those keys are left to the shortcuts).
class FormMnemonics : public QObject {
public:
    static void install()
    {
        static FormMnemonics* filter = nullptr;
        if (!filter && qApp) {
            filter = new FormMnemonics(qApp);
            qApp->installEventFilter(filter);
        }
    }

protected:
    explicit FormMnemonics(QObject* parent)
        : QObject(parent)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::AltModifier || watched != QApplication::focusWidget())
            return false;
        QAbstractButton* button = buttonFor(static_cast<QWidget*>(watched), key->key());
        if (!button)
            return false;
        if (type == QEvent::ShortcutOverride) {
            event->accept();
            return false;
        }
        button->animateClick();
        return true;
    }

private:
    // The enabled, shown button of the focused form whose caption underlines the key
    // (a form that handles the key itself takes the button's shortcut away).
    static QAbstractButton* buttonFor(QWidget* focus, int keyCode)
    {
        if (!focus || keyCode < Qt::Key_0 || keyCode > Qt::Key_Z)
            return nullptr;
        Form* form = nullptr;
        for (QWidget* w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget())
            if (auto* f = qobject_cast<Form*>(w))
                form = f;
        if (!form)
            return nullptr;
        const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(keyCode)));
        const QMenuBar* menus = form->window()->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        if (!menus)
            return nullptr;
        const QList<QAction*> titles = menus->actions();
        if (std::none_of(titles.begin(), titles.end(),
                         [&wanted](const QAction* title) { return QKeySequence::mnemonic(title->text()) == wanted; }))
            return nullptr;
        for (QAbstractButton* button : form->findChildren<QAbstractButton*>())
            if (button->isEnabled() && button->isVisibleTo(form) && button->shortcut() == wanted)
                return button;
        return nullptr;
    }
};

} // namespace

QList<Form*> Form::loadedForms()
{
    return registry();
}

Form* Form::findLoaded(const QString& name)
{
    for (Form* form : registry())
        if (form->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return form;
    return nullptr;
}

bool Form::isMdiChild() const
{
    return frame() != this;
}

void placeTwips(QWidget* widget, double left, double top, double width, double height)
{
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

void waitUntilHidden(QWidget* widget)
{
    if (!widget || !widget->isVisible())
        return;
    QPointer<QWidget> guard(widget);
    QEventLoop loop;
    HideWatcher watcher(widget, &loop);
    if (guard && guard->isVisible())
        loop.exec();
}

void waitUntil(const std::function<bool()>& done)
{
    if (done())
        return;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start();
    loop.exec();
}

void ResizeWindow(QWidget& window, const QSize& size)
{
    if (window.isWindow() && window.windowType() == Qt::Dialog && window.minimumSize() == window.maximumSize())
        window.setFixedSize(size);
    else
        window.resize(size);
}

Form::Form(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setFocusPolicy(Qt::StrongFocus);
    registry().append(this);
    FormMnemonics::install();
}

Form::~Form()
{
    registry().removeAll(this);
    // The controls outlive this object's members while QWidget deletes its children.
    for (QObject* control : std::as_const(watched_))
        disconnect(control, &QObject::destroyed, this, nullptr);
}

QWidget* Form::frame() const
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return const_cast<Form*>(this);
}

void Form::setTwipsGeometry(double left, double top, double width, double height)
{
    QWidget* f = frame();
    f->move(twipsToPixels(left), twipsToPixels(top));
    ResizeWindow(*f, QSize(twipsToPixels(width), twipsToPixels(height)));
}

void Form::setLeft(double twips)
{
    frame()->move(twipsToPixels(twips), frame()->y());
}

void Form::setTop(double twips)
{
    frame()->move(frame()->x(), twipsToPixels(twips));
}

void Form::setWidthTwips(double twips)
{
    ResizeWindow(*frame(), QSize(twipsToPixels(twips), frame()->height()));
}

void Form::setHeightTwips(double twips)
{
    ResizeWindow(*frame(), QSize(frame()->width(), twipsToPixels(twips)));
}

double Form::Left() const
{
    return pixelsToTwips(frame()->x());
}

double Form::Top() const
{
    return pixelsToTwips(frame()->y());
}

double Form::Width() const
{
    return pixelsToTwips(frame()->width());
}

double Form::Height() const
{
    return pixelsToTwips(frame()->height());
}

void Form::setBackColor(const QColor& colour)
{
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, colour);
    setPalette(back);
}

void Form::setCaption(const QString& caption)
{
    setWindowTitle(caption);
    if (frame() != this)
        frame()->setWindowTitle(caption);
}

void Form::Show()
{
    if (keyPreview_)
        watchChildren();
    frame()->show();
    show();
    frame()->raise();
    activateWindow();
}

void Form::Hide()
{
    if (frame() != this)
        frame()->hide();
    hide();
}

void Form::ShowModal()
{
    if (frame() == this)
        setWindowModality(Qt::ApplicationModal);
    Show();
    waitUntilHidden(this);
}

bool Form::Unload()
{
    if (unloaded_)
        return true;
    int cancel = 0;
    Form_QueryUnload(cancel, 1);
    if (cancel)
        return false;
    Form_Unload(cancel);
    if (cancel)
        return false;
    unloaded_ = true;
    registry().removeAll(this);
    closingByCode_ = true;
    Hide();
    emit unloaded();
    deleteLater();
    return true;
}

ControlEvents& Form::on(QWidget* control)
{
    if (auto it = handlers_.find(control); it != handlers_.end())
        return **it;
    handlerStore_.push_back(std::make_unique<ControlEvents>());
    ControlEvents* events = handlerStore_.back().get();
    handlers_.insert(control, events);
    if (!watched_.contains(control)) {
        watched_.insert(control);
        control->installEventFilter(this);
    }
    connect(control, &QObject::destroyed, this, [this, control] {
        handlers_.remove(control);
        watched_.remove(control);
    });

    auto fireChange = [events] {
        if (events->change)
            events->change();
    };
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        connect(edit, &QLineEdit::textChanged, this, fireChange);
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        connect(text, &QTextEdit::textChanged, this, fireChange);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        connect(plain, &QPlainTextEdit::textChanged, this, fireChange);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        connect(combo, &QComboBox::currentTextChanged, this, fireChange);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        connect(button, &QAbstractButton::clicked, this, [events] {
            if (events->click)
                events->click();
        });
    return *events;
}

bool Form::handleKeyPress(QWidget* target, QKeyEvent* event)
{
    ControlEvents* control = target == this ? nullptr : handlers_.value(target, nullptr);
    const bool preview = keyPreview_ || target == this;
    // Tab moves the focus and reaches no handler, as on the platform the forms were written for.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return false;

    int keyCode = windowsKeyCode(event);
    const int shift = shiftState(event->modifiers());
    // A handler may unload this form and let events run, its deletion with them. Once
    // unloaded the key ends: passed on, it would come back to the form (the focus it
    // left behind) and run its handlers a second time.
    const QPointer<Form> alive(this);
    const auto gone = [&alive, this] { return !alive || unloaded_; };
    if (keyCode != 0) {
        if (preview && own_.keyDown)
            own_.keyDown(keyCode, shift);
        if (gone())
            return true;
        if (keyCode != 0 && control && control->keyDown)
            control->keyDown(keyCode, shift);
        if (gone())
            return true;
    }
    const bool downCancelled = windowsKeyCode(event) != 0 && keyCode == 0;

    const int typed = keyAscii(event);
    if (typed == 0)
        return downCancelled;
    int ascii = typed;
    if (preview && own_.keyPress)
        own_.keyPress(ascii);
    if (gone())
        return true;
    if (ascii != 0 && control && control->keyPress)
        control->keyPress(ascii);
    if (gone())
        return true;
    if (ascii == 0)
        return true;
    if (ascii != typed) {
        // A handler changed the character: the widget gets the new one instead.
        const QChar ch = ascii < 256 ? QChar(ascii) : QChar('?');
        QKeyEvent replacement(QEvent::KeyPress, 0, event->modifiers() & ~Qt::ControlModifier, QString(ch));
        replaying_ = true;
        QApplication::sendEvent(target, &replacement);
        replaying_ = false;
        return true;
    }
    return false;
}

bool Form::handleKeyRelease(QWidget* target, QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return false;
    ControlEvents* control = target == this ? nullptr : handlers_.value(target, nullptr);
    const bool preview = keyPreview_ || target == this;
    int keyCode = windowsKeyCode(event);
    if (keyCode == 0)
        return false;
    const int shift = shiftState(event->modifiers());
    if (preview && own_.keyUp)
        own_.keyUp(keyCode, shift);
    if (keyCode != 0 && control && control->keyUp)
        control->keyUp(keyCode, shift);
    return keyCode == 0;
}

bool Form::handleMouse(QWidget* target, QEvent* event)
{
    ControlEvents* control = handlers_.value(target, nullptr);
    if (!control)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const double x = pixelsToTwips(mouse->position().x());
    const double y = pixelsToTwips(mouse->position().y());
    const int shift = shiftState(mouse->modifiers());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (control->mouseDown)
            control->mouseDown(mouseButton(mouse->button()), shift, x, y);
        break;
    case QEvent::MouseMove:
        if (control->mouseMove)
            control->mouseMove(mouseButtons(mouse->buttons()), shift, x, y);
        break;
    case QEvent::MouseButtonRelease:
        if (control->mouseUp)
            control->mouseUp(mouseButton(mouse->button()), shift, x, y);
        // Buttons report their clicks through their own signal (keyboard clicks too).
        if (!qobject_cast<QAbstractButton*>(target) && mouse->button() == Qt::LeftButton && control->click
            && target->rect().contains(mouse->position().toPoint()))
            control->click();
        break;
    case QEvent::MouseButtonDblClick:
        if (control->dblClick)
            control->dblClick();
        break;
    default: break;
    }
    return false;
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || replaying_)
        return QWidget::eventFilter(watched, event);
    if (!handlers_.contains(watched)) {
        // Controls without handlers of their own still show their keys to a form
        // with KeyPreview on.
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        if (!key || !keyPreview_ || target == this || !isAncestorOf(target))
            return QWidget::eventFilter(watched, event);
    }
    // A key the focused control left unused travels up through its parents: the form
    // showed it to its handlers at the control already.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus != target && target != this && target->isAncestorOf(focus))
            return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        QWidget* focusBefore = QApplication::focusWidget();
        if (handleKeyPress(target, static_cast<QKeyEvent*>(event)))
            return true;
        // A handler that showed a dialog or closed the window has taken the focus out of
        // the form: the key ends here. Passed on, the control would ignore it and the
        // form, seeing no focus inside it, would take it as its own and run its handlers
        // a second time (a second message, a second printer dialog).
        QWidget* focusAfter = QApplication::focusWidget();
        return target != this && focusAfter != focusBefore &&
               !(focusAfter && (focusAfter == this || isAncestorOf(focusAfter)));
    }
    case QEvent::KeyRelease:
        return handleKeyRelease(target, static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride: {
        // Keys a form handles (Escape, function keys) must reach it before any shortcut.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F24))
            event->accept();
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return handleMouse(target, event);
    case QEvent::FocusIn:
        if (auto* control = handlers_.value(watched); control && control->gotFocus) {
            control->gotFocus();
            // A handler that passed the keyboard on (a call sheet that is not editable
            // sends it to its more-info button) has had the control told of the leaving
            // already: taking the arrival after it, a text control would keep a caret.
            if (!target->hasFocus())
                return true;
        }
        break;
    case QEvent::FocusOut:
        if (auto* control = handlers_.value(watched); control && control->lostFocus)
            control->lostFocus();
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

bool Form::keyIsForForm() const
{
    // A key a control did not take travels on to its parents; it was shown to the
    // form's handlers already (or, without KeyPreview, is not the form's).
    QWidget* focus = QApplication::focusWidget();
    return focus == nullptr || focus == this || !isAncestorOf(focus);
}

void Form::watchChildren()
{
    for (QWidget* child : findChildren<QWidget*>())
        if (!watched_.contains(child)) {
            watched_.insert(child);
            child->installEventFilter(this);
            connect(child, &QObject::destroyed, this, [this, child] { watched_.remove(child); });
        }
}

void Form::setKeyPreview(bool on)
{
    keyPreview_ = on;
    if (on)
        watchChildren();
}

void Form::keyPressEvent(QKeyEvent* event)
{
    if (!keyIsForForm() || !handleKeyPress(this, event))
        QWidget::keyPressEvent(event);
}

void Form::keyReleaseEvent(QKeyEvent* event)
{
    if (!keyIsForForm() || !handleKeyRelease(this, event))
        QWidget::keyReleaseEvent(event);
}

void Form::closeEvent(QCloseEvent* event)
{
    if (closingByCode_ || unloaded_) {
        event->accept();
        return;
    }
    int cancel = 0;
    Form_QueryUnload(cancel, 0);
    if (!cancel)
        Form_Unload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    unloaded_ = true;
    registry().removeAll(this);
    event->accept();
    emit unloaded();
}

void Form::showEvent(QShowEvent* event)
{
    // A dialog window's size is fixed before the desktop frames it.
    if (isWindow() && windowType() == Qt::Dialog)
        setFixedSize(size());
    QWidget::showEvent(event);
}

void Form::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit hidden();
}

} // namespace wf
