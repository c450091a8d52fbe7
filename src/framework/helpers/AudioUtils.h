#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"

namespace QudaPlatform {

using namespace Engine;

/// Calls on an audio source that put up with a missing source or clip. `hasPitch` varies the pitch at random.
namespace AudioUtils {

/// Plays over whatever the source is playing.
void PlayASound(AudioSource* source, AudioClip* clip, bool hasPitch = false);
/// Plays one of the clips; throws for an empty list.
void PlayASound(AudioSource* source, const std::vector<Ref<AudioClip>>& clips, bool hasPitch = false);
/// Nothing plays if `owner` is deactivated first.
void PlayASoundDelayed(const SceneObject* owner, AudioSource* source, AudioClip* clip, float delay);
/// Replaces whatever the source is playing, at its present pitch.
void PlaySound(AudioSource* source, AudioClip* clip);
bool IsPlaying(const AudioSource* source);
/// These two leave a paused source as it is.
void StopSound(AudioSource* source);
void PauseSound(AudioSource* source);
void ResumeSound(AudioSource* source);

} // namespace AudioUtils
} // namespace QudaPlatform
