#pragma once

#include <QLabel>

namespace wf {

class KeyboardState;

// One of the main window's keyboard-state indicators: shows one of the program's
// keyboard states (upper-case entry "CAPS", the number pad "NUM", insert "INS")
// lit when on; setting its value sets that state for the whole program.
class KeyStateIndicator : public QLabel {
    Q_OBJECT
public:
    enum class Key { CapsLock, NumLock, Insert };

    KeyStateIndicator(Key key, KeyboardState& state, QWidget* parent = nullptr);

    bool Value() const;
    void setValue(bool on);

private:
    void refresh();
    Key key_;
    KeyboardState& state_;
};

} // namespace wf
