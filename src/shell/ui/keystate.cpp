/*
 * Shows one keyboard state as a small sunken label, yellow when on and dark teal when off. It
 * keeps no copy of the state: Value reads the shared KeyboardState, setValue writes to it, and the
 * changed signal leads back to refresh, which recolours the label. The KeyboardState must outlive
 * the label, which holds it by reference.
 */
#include "shell/ui/keystate.h"

#include "platform/keyboardstate.h"

namespace wf {

namespace {

QString legendOf(KeyStateIndicator::Key key)
{
    switch (key) {
    case KeyStateIndicator::Key::CapsLock: return QStringLiteral("CAPS");
    case KeyStateIndicator::Key::NumLock: return QStringLiteral("NUM");
    case KeyStateIndicator::Key::Insert: return QStringLiteral("INS");
    }
    return QString();
}

} // namespace

KeyStateIndicator::KeyStateIndicator(Key key, KeyboardState& state, QWidget* parent)
    : QLabel(parent)
    , key_(key)
    , state_(state)
{
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // Without this a child label would not paint the Window colour that refresh sets.
    setAutoFillBackground(true);
    setText(legendOf(key));
    connect(&state_, &KeyboardState::changed, this, &KeyStateIndicator::refresh);
    // No signal announces the state found at the start, so the first colours are set here.
    refresh();
}

bool KeyStateIndicator::Value() const
{
    switch (key_) {
    case Key::CapsLock: return state_.UpperCaseEntry();
    case Key::NumLock: return state_.NumLock();
    case Key::Insert: return state_.Insert();
    }
    return false;
}

void KeyStateIndicator::setValue(bool on)
{
    switch (key_) {
    case Key::CapsLock: state_.setUpperCaseEntry(on); break;
    case Key::NumLock: state_.setNumLock(on); break;
    case Key::Insert: state_.setInsert(on); break;
    }
}

void KeyStateIndicator::refresh()
{
    const bool on = Value();
    QPalette p = palette();
    p.setColor(QPalette::Window, on ? QColor(255, 255, 0) : QColor(0, 96, 96));
    p.setColor(QPalette::WindowText, on ? Qt::black : QColor(160, 192, 192));
    setPalette(p);
    setToolTip(legendOf(key_) + (on ? QStringLiteral(" on") : QStringLiteral(" off")));
}

} // namespace wf
