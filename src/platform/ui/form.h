#pragma once

#include "platform/ui/keys.h"

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <vector>

namespace wf {

// The font the forms were drawn for, the design's 8-point system font at the design's
// 15 twips a pixel: the program's font for every control that sets none of its own,
// whatever the desktop's default is.
QFont DesignSystemFont();

// The events a form's control can have handlers for, in the form the system's
// handlers are written: KeyDown(KeyCode, Shift) and KeyUp with the virtual-key code
// that a handler may set to 0 (the key then does nothing more), KeyPress(KeyAscii)
// with the character code that a handler may change or set to 0 (the character is
// then not typed), and the mouse with button (1 left, 2 right, 4 middle), Shift and
// a position in twips from the control's top left.
struct ControlEvents {
    std::function<void(int& KeyCode, int Shift)> keyDown;
    std::function<void(int& KeyAscii)> keyPress;
    std::function<void(int& KeyCode, int Shift)> keyUp;
    std::function<void()> click;
    std::function<void()> dblClick;
    std::function<void()> gotFocus;
    std::function<void()> lostFocus;
    std::function<void()> change;
    std::function<void(int Button, int Shift, double X, double Y)> mouseDown;
    std::function<void(int Button, int Shift, double X, double Y)> mouseMove;
    std::function<void(int Button, int Shift, double X, double Y)> mouseUp;
};

// Changes the size of a window or of a form's MDI frame. A dialog window keeps its size
// fixed, so that the desktop's frame offers no handle to resize it by (a bar along its
// bottom edge): its new size is fixed in turn.
void ResizeWindow(QWidget& window, const QSize& size);

// Control arrays: members addressed by index, as txtBox(0..13) on the forms.
template <typename T>
class ControlArray {
public:
    T* operator[](int index) const { return index >= 0 && index < int(items_.size()) ? items_[index] : nullptr; }
    void set(int index, T* control)
    {
        if (index >= int(items_.size()))
            items_.resize(index + 1, nullptr);
        items_[index] = control;
    }
    int count() const { return int(items_.size()); }
    // The index of a member, or -1.
    int indexOf(const QObject* control) const
    {
        for (int i = 0; i < int(items_.size()); ++i)
            if (items_[i] == control)
                return i;
        return -1;
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T*> items_;
};

// Places a widget at a position and size in twips within its parent.
void placeTwips(QWidget* widget, double left, double top, double width, double height);

// Waits, letting events run (timers, other windows), until the widget is hidden or
// destroyed. The one helper for "wait until that window closes".
void waitUntilHidden(QWidget* widget);
// Waits, letting events run, until `done` holds; it is asked at once and then every
// 20 ms. The one helper for a dialogue that waits for an
// answer typed or chosen in its own window.
void waitUntil(const std::function<bool()>& done);

// The base of every form. Geometry is in twips on the designed 1024 x 768 screen
// (15360 x 11520 twips, 15 twips a pixel). Keys reach the form's own handlers first
// when KeyPreview is on, then the handlers of the control that has the focus.
class Form : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 15360;
    static constexpr int DesignHeight = 11520;

    explicit Form(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~Form() override;

    // Position and size in twips. For a form inside the main window's MDI area these
    // are the MDI child's, else the window's own.
    void setTwipsGeometry(double left, double top, double width, double height);
    void setLeft(double twips);
    void setTop(double twips);
    void setWidthTwips(double twips);
    void setHeightTwips(double twips);
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;

    void setCaption(const QString& caption);
    QString caption() const { return windowTitle(); }
    // The form's background colour, filled behind its controls.
    void setBackColor(const QColor& colour);

    void setKeyPreview(bool on);
    bool keyPreview() const { return keyPreview_; }

    // Show modelessly, hide, show modally (returns when hidden), unload (ask the
    // form's unload handlers, then close and delete it later). Unload returns false
    // when a handler cancelled it.
    void Show();
    void Hide();
    void ShowModal();
    bool Unload();
    bool isUnloaded() const { return unloaded_; }

    // Handlers for one of the form's controls (installs the key and mouse model on it).
    ControlEvents& on(QWidget* control);
    // The form's handlers for keys that reach it with no control (or with KeyPreview).
    ControlEvents& formEvents() { return own_; }

    // Every form that is loaded (made and not yet unloaded), oldest first: the
    // program's forms collection, which placement and "is it showing" look in.
    static QList<Form*> loadedForms();
    // The loaded form with this object name (compared without case), or nullptr.
    static Form* findLoaded(const QString& name);
    // True when this form is a child of the main window's MDI area.
    bool isMdiChild() const;

    // Called by the MDI area when this form becomes or stops being the active child.
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}

signals:
    void hidden();
    void unloaded();

protected:
    // UnloadMode: 0 by the close box, 1 by code.
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode)
    {
        Q_UNUSED(Cancel);
        Q_UNUSED(UnloadMode);
    }
    virtual void Form_Unload(int& Cancel) { Q_UNUSED(Cancel); }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* frame() const;
    bool keyIsForForm() const;
    void watchChildren();
    // Runs the key model for a key event aimed at target; returns true when the key
    // must not reach the widget's own handling.
    bool handleKeyPress(QWidget* target, QKeyEvent* event);
    bool handleKeyRelease(QWidget* target, QKeyEvent* event);
    bool handleMouse(QWidget* target, QEvent* event);

    QHash<QObject*, ControlEvents*> handlers_;
    QSet<QObject*> watched_;
    std::vector<std::unique_ptr<ControlEvents>> handlerStore_;
    ControlEvents own_;
    bool keyPreview_ = false;
    bool unloaded_ = false;
    bool closingByCode_ = false;
    bool replaying_ = false;
};

} // namespace wf
