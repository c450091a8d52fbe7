#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace QudaPlatform {

using namespace Engine;

/// One voice of a synthesised sound. Times are in seconds.
struct SoundNote {
    enum class Timbre { Soft, Bell, Noise };

    float Start = 0;
    float Length = 0.1f;
    /// For noise, where its filter cuts off.
    float Hertz = 440;
    /// What the pitch slides to; 0 keeps it.
    float EndHertz = 0;
    Timbre Kind = Timbre::Soft;
    float Volume = 0.3f;
};
using SoundScore = std::vector<SoundNote>;

/// Bell notes one after the other, in semitones above the C of 523 Hz.
SoundScore Melody(const std::vector<int>& semitones, float secondsApart, float ringSeconds = 0.35f);
Ref<AudioClip> Synthesise(std::string name, const SoundScore& score);

/// Adds a sound to one of the `AudioLibrary` resources. Define it at file scope, beside what plays it:
///
///     const LibrarySound WHOOSH(AudioLibrary::SOLO_BUILDER, "id_whoosh", {{.Hertz = 300, .EndHertz = 900}});
struct LibrarySound {
    LibrarySound(std::string library, std::string id, SoundScore score);
};

} // namespace QudaPlatform
