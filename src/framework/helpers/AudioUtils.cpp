/*
 * Starts, stops and pauses clips on a given audio source. The functions that start a clip first go
 * through CanPlay, which logs a missing source or clip and makes them return; stopping and pausing
 * go through IsPlaying, which is false for a null source.
 */
#include "framework/helpers/AudioUtils.h"

#include "engine/async/Routine.h"
#include "engine/core/Collections.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform::AudioUtils {
namespace {

constexpr float LOWEST_PITCH = 0.75f;
constexpr float HIGHEST_PITCH = 1.15f;

bool CanPlay(const AudioSource* source, const AudioClip* clip) {
    if (source && clip) return true;
    TavoLogger::LogDebug(DivavEVELogCategories::AudioUtils, source ? "No Audio Clip Given" : "No Audio Source Given");
    return false;
}

Routine PlayAfter(float delay, Handle<AudioSource> source, Ref<AudioClip> clip) {
    co_await Delay(delay);
    // The source can be destroyed during the wait, so its handle is tested again.
    if (source) source->PlayOneShot(clip);
}

} // namespace

void PlayASound(AudioSource* source, AudioClip* clip, bool hasPitch) {
    if (!CanPlay(source, clip)) return;
    // Written on every call, because the source keeps the pitch of the call before.
    source->Pitch = hasPitch ? Random::Range(LOWEST_PITCH, HIGHEST_PITCH) : 1;
    source->PlayOneShot(clip);
}

void PlayASound(AudioSource* source, const std::vector<Ref<AudioClip>>& clips, bool hasPitch) {
    if (source && clips.empty()) throw ArgumentOutOfRangeException("There is no clip to choose from.");
    // Without a source the list is not touched, even if it is empty, and the call ends in
    // CanPlay's log message.
    PlayASound(source, source ? clips[Random::Range(0, Count(clips))].Get() : nullptr, hasPitch);
}

void PlayASoundDelayed(const SceneObject* owner, AudioSource* source, AudioClip* clip, float delay) {
    if (!CanPlay(source, clip)) return;
    // Set now and not after the delay, so a call made in between can still change it.
    source->Pitch = 1;
    Require(owner).GetTransform()->StartRoutine(PlayAfter(delay, source, clip));
}

void PlaySound(AudioSource* source, AudioClip* clip) {
    if (!CanPlay(source, clip)) return;
    source->Stop();
    source->Clip = clip;
    source->Play();
}

bool IsPlaying(const AudioSource* source) { return source && source->IsPlaying(); }

void StopSound(AudioSource* source) {
    if (IsPlaying(source)) source->Stop();
}

void PauseSound(AudioSource* source) {
    if (IsPlaying(source)) source->Pause();
}

void ResumeSound(AudioSource* source) { Require(source).UnPause(); }

} // namespace QudaPlatform::AudioUtils
