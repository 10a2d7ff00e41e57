#pragma once

#include <functional>

namespace wf {

// The two sounds of the program: the short beep of a refused key or a waiting
// message, and the chime of an overdue call sheet.
enum class SoundKind { Beep, Chime };

// Where the sounds go: the program's speaker, or a test's recorder.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void play(SoundKind kind) = 0;
};

// The one way the program beeps and chimes. Every sound also gives the visible
// cue (the main window flashes its toolbar), so a station without a speaker
// still sees the alarm. Without an output only the cue is given.
namespace Sound {
void Beep(int times = 1);
void Chime(int times = 1);

// The output and the cue; nullptr / an empty function for none. The program sets
// its speaker at start and the main window its flash; a test sets its recorder.
void setOutput(SoundOutput* output);
SoundOutput* output();
void setVisibleCue(std::function<void(SoundKind kind, int times)> cue);
} // namespace Sound

} // namespace wf
