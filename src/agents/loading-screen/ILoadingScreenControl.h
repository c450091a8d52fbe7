#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/graphics/Sprite.h"
#include "framework/agents/IControl.h"
#include "framework/async/TaskExtensions.h"

namespace QudaPlatform {

class FranchiseData;

/// Covers the experience while content loads, with a bar that shows the mean of its sources.
class ILoadingScreenControl : public virtual IControl {
public:
    using ProgressSource = Ref<SubscribableProgress<float>>;

    virtual void ShowLoading(std::vector<ProgressSource> subscribableProgresses, Action<> onComplete = {}) = 0;
    void ShowLoading(ProgressSource subscribableProgress, Action<> onComplete = {}) {
        ShowLoading(std::vector{std::move(subscribableProgress)}, std::move(onComplete));
    }
    virtual void Hide() = 0;
    /// Calls back after half a second, and fades out some seconds later.
    virtual void HideAnimated(Action<> onComplete) = 0;
    virtual Task<> HideAnimatedTask() = 0;

    /// Flies a path's picture to the middle of the screen. Sizes and positions are in screen pixels.
    virtual Task<> ShowAnimatedLoadingScreen(ProgressSource subscribableProgress, Ref<Sprite> pathSprite,
                                             Vector2 imageSize, Vector2 startPosition,
                                             CancellationToken cancellationToken) = 0;
    /// Flies it back.
    virtual Task<> CancelAnimatedLoad(Vector2 targetPosition) = 0;

    virtual void SetPadding(float padding) = 0;
    virtual void SetLoadingBarColors(Color fullColor, Color emptyColor) = 0;
    virtual void SetBackgroundColor(Color color) = 0;
    virtual void SetBackgroundImage(Texture* texture) = 0;
    virtual void SetProductImage(Sprite* image) = 0;
    virtual void SetFranchiseData(FranchiseData* franchiseData) = 0;
};

} // namespace QudaPlatform
