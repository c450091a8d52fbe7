#pragma once

#include "engine/audio/AudioClip.h"

namespace Engine {

/// Where the mix goes: into memory, in step with the frames, unless the host opens the sound card.
namespace AudioOutput {

/// Call it before anything plays. False when there is no sound card; time then still advances for every sound.
bool OpenSoundCard();
/// The stereo samples that were mixed into memory in the last frame.
std::span<const float> LastMix();
/// The largest magnitude in `LastMix`.
float LastPeak();

} // namespace AudioOutput

/// One playing of a clip in the mix. It starts paused, and falls silent when destroyed.
class Voice {
public:
    explicit Voice(AudioClip& clip);
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;
    ~Voice();

    /// Starts, or continues after a pause.
    void Play();
    void Pause();
    bool IsPlaying() const;
    bool HasEnded() const;
    void Configure(float gain, float pitch, bool loop);
    float Time() const;
    void SetTime(float seconds);

private:
    int State() const;

    std::shared_ptr<SoundBuffer> _buffer;
    /// 0 when the mixer had no voice left, which counts as having ended.
    unsigned _source = 0;
};

} // namespace Engine
