#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Sources are heard only while one of these is enabled. Sound is not placed in space.
class AudioListener final : public Component {
public:
    static bool Exists();

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Plays a clip, and any number of one-shots over it. Disabling it stops them all.
class AudioSource final : public Component {
public:
    /// What the next `Play` starts.
    Ref<AudioClip> Clip;
    /// Straight to the output when null.
    Ref<AudioMixerGroup> OutputGroup;
    float Volume = 1;
    float Pitch = 1;
    bool Loop = false;
    bool Mute = false;

    /// Starts the clip from its beginning, or continues it after a pause. Does nothing without a clip.
    void Play();
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);
    void Pause();
    void UnPause();
    void Stop();
    /// The clip or a one-shot; false while paused.
    bool IsPlaying() const;

    /// Seconds into the clip.
    float Time() const;
    void SetTime(float seconds);

private:
    struct Playing {
        std::unique_ptr<Voice> Sound;
        float VolumeScale = 1;
        /// Null for a one-shot.
        Ref<AudioClip> MainClip;
    };

    void OnEnable() override;
    void OnDisable() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

    void Start(AudioClip& clip, float volumeScale, bool isMain);
    const Playing* Main() const;
    void UpdateVoices();

    std::vector<Playing> _playing;
};

} // namespace Engine
