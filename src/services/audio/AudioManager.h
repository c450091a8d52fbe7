/*
 * Keeps looping sounds by id so that they can be changed later, and holds one mixer for effects
 * and one for music so that each can be muted alone. The constructor loads both mixers, but the
 * library stays unset until SetAudioLibrary is called, and lookups by id find nothing before that.
 * The button handler knows the manager only by its interface and asks it to play by id.
 */
#pragma once

#include "engine/audio/AudioMixer.h"
#include "services/audio/AudioLibrary.h"
#include "services/audio/IAudioManager.h"

namespace QudaPlatform {

class ConfigurableButton;
class ExtendedAudioSource;
struct ButtonOptions;

/// Gives every sound a source of its own, routed through the mixer for effects or the one for music.
class AudioManager final : public IAudioManager {
public:
    AudioManager();

    void PlaySfx(AudioClip* clip, float fadeTime = 0, bool shouldChangePitch = false) override;
    void PlaySfxForId(const std::string& id, float fadeTime = 0, bool shouldChangePitch = false) override;
    Guid PlayMusic(AudioClip* clip, bool looping = true, float fadeTime = 0) override;
    Guid PlayLoopedSfx(AudioClip* clip, float fadeTime = 0) override;
    Guid PlayLoopedSfxForId(const std::string& id, float fadeTime = 0) override;
    void StopLoopingSound(Guid soundId, float fadeTime = 0) override;
    void KillLoopingSounds() override;
    void FadeAudioTo(Guid soundId, float volume, float duration) override;
    void PauseSound(Guid soundId) override;
    void ResumeSound(Guid soundId) override;
    Guid GetCurrentMusicId() const override;
    void SetSfxEnabled(bool on) override { TransitionMixer(on, *_sfxMixer); }
    void SetMusicEnabled(bool on) override { TransitionMixer(on, *_musicMixer); }
    void SetAudioLibrary(AudioLibraryManager* library) override { _audioLibrary = library; }
    AudioLibraryManager* GetAudioLibrary() const override { return _audioLibrary; }
    /// One-shot sounds finish on their own.
    void Dispose() override { KillLoopingSounds(); }

private:
    static void TransitionMixer(bool on, AudioMixer& mixer);
    // Static because nothing is recorded: a one-shot sound gets no id, so it cannot be paused or
    // stopped through the manager.
    static void PlaySound(AudioClip* clip, AudioMixerGroup* group, float fadeTime, bool shouldChangePitch);
    Guid PlayLoopingSound(AudioClip* clip, AudioMixerGroup* group, float fadeTime);
    AudioClip* FindClip(std::string_view operation, const std::string& id) const;

    // Looping sounds that have not been stopped, by the id given to the caller. A handle may turn
    // out empty, so test it before use.
    OrderedMap<Guid, Handle<ExtendedAudioSource>> _loopingAudio;
    Ref<AudioMixer> _musicMixer;
    Ref<AudioMixer> _sfxMixer;
    Ref<AudioLibraryManager> _audioLibrary;
};

/// Plays the sound that the options of a design-system button name, whenever one is clicked.
class ConfigurableButtonEventsHandler final : public Object, public virtual IDisposable {
public:
    explicit ConfigurableButtonEventsHandler(IAudioManager* audioManager);

    // While this is false, clicks still arrive but are ignored, so it can be turned back on
    // without subscribing again.
    bool Enabled = true;

    void Dispose() override;

private:
    void Construct() override;
    void OnButtonClicked(const ButtonOptions& options, ConfigurableButton*);

    Handle<IAudioManager> _audioManager;
};

} // namespace QudaPlatform
