/*
 * Keeps the program-wide keyboard flags; the setters share one helper, so changed() goes out after
 * the new value is stored.
 */
#include "platform/keyboardstate.h"

namespace wf {

namespace {

void setFlag(KeyboardState& state, bool& flag, bool on)
{
    // Setting the current value again emits nothing.
    if (flag == on)
        return;
    flag = on;
    emit state.changed();
}

} // namespace

void KeyboardState::setUpperCaseEntry(bool on)
{
    setFlag(*this, upperCase_, on);
}

void KeyboardState::setNumLock(bool on)
{
    setFlag(*this, numLock_, on);
}

void KeyboardState::setOvertype(bool on)
{
    setFlag(*this, overtype_, on);
}

KeyboardState& ProgramKeyboardState()
{
    static KeyboardState state;
    return state;
}

} // namespace wf
