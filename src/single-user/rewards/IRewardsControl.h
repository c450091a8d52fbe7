#pragma once

#include "framework/agents/IControl.h"
#include "single-user/rewards/BadgeMappingManager.h"

namespace QudaPlatform {

struct RewardsFinished : EventArgument {
    /// Filled in by the step view on the way up.
    std::string StepID;
};
struct RewardsCollectFinished : RewardsFinished {};
struct RewardsSkipFinished : RewardsFinished {};

/// Offers a badge over the step screen, to collect or to skip.
class IRewardsControl : public virtual IControl {
public:
    virtual void Show(RewardBadgeType rewardBadgeType, Action<> onComplete = {}) = 0;
    virtual void ShowImmediate(Action<> onComplete = {}) = 0;
    virtual void Hide(Action<> onComplete = {}) = 0;
    virtual void HideImmediate(Action<> onComplete = {}) = 0;
};

} // namespace QudaPlatform
