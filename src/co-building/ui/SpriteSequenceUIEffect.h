#pragma once

#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponent.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// Plays a list of sprites on its image, one frame after another, at most one frame per engine frame.
class SpriteSequenceUIEffect final : public UiComponent {
public:
    /// Its own object's image when none is given.
    Handle<Image> image;
    std::vector<Ref<Sprite>> sprites;
    float frameRate = 10;
    bool loop = true;
    bool playOnAwake = true;
    Event<> OnAnimationStart;
    Event<> OnAnimationComplete;

    bool IsPlaying() const { return _isPlaying; }
    int CurrentFrame() const { return _currentFrame; }
    int TotalFrames() const { return static_cast<int>(sprites.size()); }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }

    void Play();
    /// Plays to the last frame and stops there, whatever `loop` says; `loop` is as it was once the run ends.
    void PlayOnce();
    void Stop();
    void Pause() { _isPlaying = false; }
    void Resume();
    void Reset();
    void SetFrame(int frameIndex);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    void Advance();

    int _currentFrame = 0;
    bool _isPlaying = false;
    float _frameTimer = 0;
    /// The `loop` to go back to when a single run ends.
    std::optional<bool> _loopAfterRun;
};

} // namespace QudaPlatform::CoBuilding
