#pragma once

#include <deque>

#include "engine/core/Callback.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

class ODRController;

/// Lays the stickers of a step onto their bricks, one after another.
class StickerManager final : public Object {
public:
    explicit StickerManager(Handle<ODRController> odrController) : _odrController(std::move(odrController)) {}

    /// Gives each sticker brick among them what it needs to be animated.
    void AddStickerAnimationControllers(SceneBrickSpan bricks) const;
    /// Ends the earlier run with all its stickers in place. Then it animates these, or shows them at once.
    void ToggleStickerAnimations(const SceneBrickList& bricks, bool animate, float delayDuration, float animDuration,
                                 Action<> onAnimationStep, Action<> onComplete = {});
    /// Both act on the sticker that is being laid, if there is one.
    void PauseStickerAnimations(bool skipToEnd) const;
    void ResumeStickerAnimations() const;

private:
    struct Run {
        float DelayDuration = 0;
        float AnimDuration = 0;
        Action<> OnAnimationStep;
        Action<> OnComplete;
    };

    void FinishRun();
    void AnimateNextSticker();
    /// Shows the sticker. False when it has no controller.
    bool AnimateSticker(SceneBrick* brick, bool animate);

    Handle<ODRController> _odrController;
    Handle<SceneBrick> _currentBrick;
    std::deque<Handle<SceneBrick>> _queue;
    Run _run;
};

} // namespace QudaPlatform
