#pragma once

#include <QObject>

namespace wf {

// The program's own keyboard states, kept in place of the keyboard's Caps Lock,
// Num Lock and Insert: upper-case entry (letters typed into data boxes become
// capitals), the number pad's state, and overtype (a character typed into a full
// box replaces the one after the caret; Insert on is overtype off). There is one
// for the whole program; the main window's indicators show it and every form sets
// it, through them or here.
class KeyboardState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool UpperCaseEntry() const { return upperCase_; }
    bool NumLock() const { return numLock_; }
    bool Overtype() const { return overtype_; }
    bool Insert() const { return !overtype_; }

    void setUpperCaseEntry(bool on);
    void setNumLock(bool on);
    void setOvertype(bool on);
    void setInsert(bool on) { setOvertype(!on); }

signals:
    void changed();

private:
    bool upperCase_ = false;
    bool numLock_ = false;
    bool overtype_ = false;
};

// The program's one keyboard state.
KeyboardState& ProgramKeyboardState();

} // namespace wf
