/*
 * Steps an image through a list of sprites by time. Play, Resume and the stopping calls switch one
 * playing flag and leave the current frame alone, so a run from the first sprite needs Reset
 * beforehand. While the flag is set, OnUpdate gathers time and lets Advance move on, wrap round or
 * end the run.
 */
#include "co-building/ui/SpriteSequenceUIEffect.h"

#include <algorithm>

#include "engine/async/Time.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace QudaPlatform::CoBuilding {

void SpriteSequenceUIEffect::OnCreate() {
    if (!image) image = GetSceneObject()->GetComponent<Image>();
    if (!image)
        Log::Error("SpriteSequenceUIEffect on " + GetSceneObject()->Name + " requires an Image component!");
    else if (sprites.empty())
        Log::Warning("SpriteSequenceUIEffect on " + GetSceneObject()->Name + " has no sprites assigned!");
    else
        SetFrame(0);
}

void SpriteSequenceUIEffect::OnFirstFrame() {
    if (playOnAwake && !sprites.empty()) Play();
}

void SpriteSequenceUIEffect::Play() {
    if (sprites.empty()) {
        Log::Warning("Cannot play animation on " + GetSceneObject()->Name + ": No sprites assigned!");
        return;
    }
    // A second call during a run neither resets the timer nor raises the start event.
    if (_isPlaying) return;
    _frameTimer = 0;
    _isPlaying = true;
    OnAnimationStart();
}

void SpriteSequenceUIEffect::PlayOnce() {
    // Saved only once, so a repeated call does not store the false set below as the value to go
    // back to.
    if (!_loopAfterRun) _loopAfterRun = loop;
    loop = false;
    Play();
    // Without sprites Play refuses, and no run would end to restore `loop`.
    if (!_isPlaying) loop = *std::exchange(_loopAfterRun, std::nullopt);
}

void SpriteSequenceUIEffect::Stop() {
    _isPlaying = false;
    _frameTimer = 0;
}

void SpriteSequenceUIEffect::Resume() {
    if (!sprites.empty()) _isPlaying = true;
}

void SpriteSequenceUIEffect::Reset() {
    Stop();
    SetFrame(0);
}

void SpriteSequenceUIEffect::SetFrame(int frameIndex) {
    if (sprites.empty()) return;
    _currentFrame = std::clamp(frameIndex, 0, TotalFrames() - 1);
    if (image) image->SetSprite(sprites[_currentFrame]);
}

void SpriteSequenceUIEffect::OnUpdate() {
    if (!_isPlaying || sprites.empty() || frameRate <= 0) return;
    _frameTimer += Time::Delta();
    const float interval = 1 / frameRate;
    if (_frameTimer < interval) return;
    // The rest is kept, so the rate holds on average: at 10 frames a second, a timer of 0.112
    // advances once and keeps 0.012.
    _frameTimer -= interval;
    Advance();
}

void SpriteSequenceUIEffect::Advance() {
    if (_currentFrame + 1 < TotalFrames()) return SetFrame(_currentFrame + 1);
    if (loop) return SetFrame(0);
    // The flag and `loop` are settled before the event, so a handler can start a new run.
    _isPlaying = false;
    if (_loopAfterRun) loop = *std::exchange(_loopAfterRun, std::nullopt);
    OnAnimationComplete();
}

} // namespace QudaPlatform::CoBuilding
