/*
 * Makes sine tones sample by sample for clips and videos, and measures what the mixer puts out
 * after a few frames.
 */
#include "support/engine/Sounds.h"

#include "engine/audio/AudioOutput.h"
#include "engine/math/Math.h"
#include "support/engine/Frames.h"

namespace Testing {

using namespace Engine;

SoundSamples Tone(float seconds, float hertz) {
    SoundSamples sound;
    const auto rate = static_cast<float>(sound.SampleRate);
    // The length is rounded to whole samples, and a frequency of 0 gives silence of that length.
    for (int index = 0; index < Math::RoundToInt(seconds * rate); ++index) {
        sound.Samples.push_back(0.5f * std::sin(2 * Math::PI * hertz * static_cast<float>(index) / rate));
    }
    return sound;
}

Ref<AudioClip> ToneClip(float seconds, std::string name) { return Make<AudioClip>(std::move(name), Tone(seconds)); }

float Listen() {
    RunFrames(4);
    return AudioOutput::LastPeak();
}

} // namespace Testing
