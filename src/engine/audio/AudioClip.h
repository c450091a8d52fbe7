#pragma once

#include "engine/core/Object.h"
#include "engine/media/Media.h"

#include <memory>
#include <span>

namespace Engine {

class SoundBuffer;

/// A decoded sound, mono or stereo: `Make<AudioClip>(name, samples)`, or `Decode`.
class AudioClip final : public Object {
public:
    std::string Name;

    AudioClip(std::string name, SoundSamples sound);
    /// From the bytes of an MP3 or WAV file. Throws MediaException.
    static Ref<AudioClip> Decode(std::string name, std::span<const uint8_t> file);

    /// In seconds.
    float Length() const { return static_cast<float>(_sound.Seconds()); }
    const SoundSamples& Sound() const { return _sound; }
    std::string ToString() const override { return Name; }

private:
    friend class Voice;

    SoundSamples _sound;
    /// The mixer's copy, made when the clip first plays.
    std::shared_ptr<SoundBuffer> _buffer;
};

} // namespace Engine
