/*
 * Starts each sound on a source object of its own and routes it to the master group of the effects
 * or the music mixer. One-shot sounds are let go once started, while looping ones go into a map
 * under a fresh id, through which later stop, pause, resume and fade calls find them. Calls by
 * sound id first look up a clip in the audio library, which has to be set by then. A handler at
 * the end turns button clicks into such calls.
 */
#include "services/audio/AudioManager.h"

#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Resources.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "services/audio/ExtendedAudioSource.h"
#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform {
namespace {

constexpr auto PLAYING = "Playing";
constexpr auto MUTED = "Muted";

Ref<AudioMixer> MakeMixer() {
    const auto mixer = Make<AudioMixer>();
    mixer->AddSnapshot(PLAYING, {});
    // Sources play through the Master group, so a level of 0 there silences everything on this
    // mixer.
    mixer->AddSnapshot(MUTED, {{"Master", 0}});
    return mixer;
}

const Resource<AudioMixer> SFX_MIXER("Mixers/SfxMixer", MakeMixer);
const Resource<AudioMixer> MUSIC_MIXER("Mixers/MusicMixer", MakeMixer);
const RegisteredTemplate SOURCE("ExtendedAudioSourceObject/ExtendedAudioSourceObject",
                                [](SceneObject& object) { object.AddComponent<ExtendedAudioSource>(); });

ExtendedAudioSource* NewSource(AudioMixerGroup* group) {
    auto* source = SOURCE.Instantiate<ExtendedAudioSource>();
    // Without this, loading another scene could cut the sound off.
    Scene::KeepAcrossLoads(source->GetSceneObject());
    source->SetGroup(group);
    return source;
}

} // namespace

AudioManager::AudioManager() : _musicMixer(MUSIC_MIXER.Load()), _sfxMixer(SFX_MIXER.Load()) {}

void AudioManager::TransitionMixer(bool on, AudioMixer& mixer) { mixer.TransitionTo(on ? PLAYING : MUTED, 0); }

void AudioManager::PlaySound(AudioClip* clip, AudioMixerGroup* group, float fadeTime, bool shouldChangePitch) {
    // A failed lookup by id arrives here as null; returning before a source is made leaves no
    // object behind.
    if (!clip) return;
    ExtendedAudioSource* source = NewSource(group);
    if (fadeTime != 0) source->FadeIn(fadeTime);
    source->Play(clip, false, shouldChangePitch);
}

Guid AudioManager::PlayLoopingSound(AudioClip* clip, AudioMixerGroup* group, float fadeTime) {
    ExtendedAudioSource* source = NewSource(group);
    const Guid soundId = Guid::NewGuid();
    _loopingAudio[soundId] = source;
    // Looping matters beyond the repeat: a source that does not loop destroys itself once it is
    // not playing, so PauseSound would end it.
    source->Play(clip, true, false);
    source->FadeIn(fadeTime);
    return soundId;
}

AudioClip* AudioManager::FindClip(std::string_view operation, const std::string& id) const {
    // With no library set, the lookup ends as if the clip were missing.
    AudioClip* clip = _audioLibrary ? _audioLibrary->GetAudioClip(id) : nullptr;
    if (id.empty())
        TavoLogger::LogWarning(QudaPlatformLogCategories::Audio, "AudioManager.{0}: id is null or empty", operation);
    else if (!clip)
        TavoLogger::LogWarning(QudaPlatformLogCategories::Audio, "AudioManager.{0}: No clip found for id '{1}'",
                               operation, id);
    return clip;
}

void AudioManager::PlaySfx(AudioClip* clip, float fadeTime, bool shouldChangePitch) {
    PlaySound(clip, _sfxMixer->Master(), fadeTime, shouldChangePitch);
}

void AudioManager::PlaySfxForId(const std::string& id, float fadeTime, bool shouldChangePitch) {
    PlaySfx(FindClip("PlaySfxForId", id), fadeTime, shouldChangePitch);
}

Guid AudioManager::PlayMusic(AudioClip* clip, bool, float fadeTime) {
    return PlayLoopingSound(clip, _musicMixer->Master(), fadeTime);
}

Guid AudioManager::PlayLoopedSfx(AudioClip* clip, float fadeTime) {
    return PlayLoopingSound(clip, _sfxMixer->Master(), fadeTime);
}

Guid AudioManager::PlayLoopedSfxForId(const std::string& id, float fadeTime) {
    AudioClip* clip = FindClip("PlayLoopedSfxForId", id);
    // No source is made for a missing clip, and the empty id tells the caller that nothing plays.
    return clip ? PlayLoopedSfx(clip, fadeTime) : Guid();
}

// The id is forgotten at once, while the source lives on until its fade ends and then destroys
// itself. During that fade, PauseSound, FadeAudioTo and GetCurrentMusicId no longer find it.
void AudioManager::StopLoopingSound(Guid soundId, float fadeTime) {
    if (const auto source = ValueOr(_loopingAudio, soundId))
        source->FadeOut(fadeTime, Bind(source, &ExtendedAudioSource::Kill));
    _loopingAudio.erase(soundId);
}

void AudioManager::KillLoopingSounds() {
    // The map is emptied before the first Kill, so the loop walks a list that is no longer shared.
    for (const auto& [soundId, source] : std::exchange(_loopingAudio, {}))
        if (source) source->Kill();
}

void AudioManager::FadeAudioTo(Guid soundId, float volume, float duration) {
    if (const auto source = ValueOr(_loopingAudio, soundId)) source->FadeTo(volume, duration);
}

void AudioManager::PauseSound(Guid soundId) {
    if (const auto source = ValueOr(_loopingAudio, soundId)) source->Pause();
}

void AudioManager::ResumeSound(Guid soundId) {
    if (const auto source = ValueOr(_loopingAudio, soundId)) source->Resume();
}

// Tells music from looped effects by the mixer group of the source. A paused track still counts,
// since it stays in the map.
Guid AudioManager::GetCurrentMusicId() const {
    for (const auto& [soundId, source] : _loopingAudio)
        if (source && source->GetGroup() == _musicMixer->Master()) return soundId;
    return {};
}

ConfigurableButtonEventsHandler::ConfigurableButtonEventsHandler(IAudioManager* audioManager)
    : _audioManager(audioManager) {
    if (!audioManager) throw ArgumentNullException("audioManager");
}

void ConfigurableButtonEventsHandler::Construct() {
    ConfigurableButtonEvents::GlobalButtonClicked += Bind(this, &ConfigurableButtonEventsHandler::OnButtonClicked);
}

// The click event is shared by all buttons, so the handler has to leave it before it goes away.
void ConfigurableButtonEventsHandler::Dispose() { ConfigurableButtonEvents::GlobalButtonClicked.RemoveAllOf(this); }

void ConfigurableButtonEventsHandler::OnButtonClicked(const ButtonOptions& options, ConfigurableButton*) {
    // An empty id stops here, so a button without a sound does not make FindClip log a warning.
    if (Enabled && !options.muteClickSound && !options.audioId.empty()) _audioManager->PlaySfxForId(options.audioId);
}

} // namespace QudaPlatform
