/*
 * Passes each beep or chime to the program-wide output and visible cue, whichever are set.
 */
#include "platform/sound.h"

namespace wf {

namespace {

SoundOutput* currentOutput = nullptr;
std::function<void(SoundKind, int)> visibleCue;

void sound(SoundKind kind, int times)
{
    if (times < 1)
        return;
    // Beep(3) plays three times here but calls the cue once, with 3.
    if (currentOutput)
        for (int n = 0; n < times; ++n)
            currentOutput->play(kind);
    if (visibleCue)
        visibleCue(kind, times);
}

} // namespace

namespace Sound {

void Beep(int times)
{
    sound(SoundKind::Beep, times);
}

void Chime(int times)
{
    sound(SoundKind::Chime, times);
}

void setOutput(SoundOutput* output)
{
    // Not owned: it must stay alive until replaced.
    currentOutput = output;
}

SoundOutput* output()
{
    return currentOutput;
}

void setVisibleCue(std::function<void(SoundKind, int)> cue)
{
    visibleCue = std::move(cue);
}

} // namespace Sound

} // namespace wf
