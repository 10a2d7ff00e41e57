#pragma once

#include "platform/sound.h"

namespace wf::test {

// Counts the beeps and chimes the program sounds while it lives, in place of the
// speaker and the visible cue.
class RecordingSound : public SoundOutput {
public:
    RecordingSound()
        : previous_(Sound::output())
    {
        Sound::setOutput(this);
    }
    ~RecordingSound() override { Sound::setOutput(previous_); }
    RecordingSound(const RecordingSound&) = delete;
    RecordingSound& operator=(const RecordingSound&) = delete;

    void play(SoundKind kind) override { ++(kind == SoundKind::Beep ? beeps : chimes); }

    int beeps = 0;
    int chimes = 0;

private:
    SoundOutput* previous_;
};

} // namespace wf::test
