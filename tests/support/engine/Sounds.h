#pragma once

#include "engine/audio/AudioClip.h"

namespace Testing {

/// A sine of amplitude 0.5.
Engine::SoundSamples Tone(float seconds, float hertz = 440);
Engine::Ref<Engine::AudioClip> ToneClip(float seconds, std::string name = "Tone");

/// Runs a few frames, for fades in the mixer to settle, and gives the peak of the last one's mix.
float Listen();

} // namespace Testing
