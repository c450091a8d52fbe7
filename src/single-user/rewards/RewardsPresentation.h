#pragma once

#include "engine/tween/Tween.h"
#include "framework/agents/Presentation.h"
#include "single-user/rewards/IRewardsControl.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

class ParticleEffects;

/// A badge in a shower of bricks. Collected, it flies into a handle that slides in from the side to fetch it.
class RewardsPresentation final : public Presentation {
public:
    static Ui::Node Template();

    /// Raised once the badge has been carried off.
    Event<> CollectClicked;
    Event<> SkipClicked;

    using Presentation::Show;
    void Show(RewardBadgeType rewardBadgeType, Action<> onComplete);
    void Hide(Action<> onComplete) override;
    void ShowImmediate() override { SetShown(true); }
    void HideImmediate() override { SetShown(false); }

    void PlayConfetti();
    void StopConfetti();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateLocalizations() override;

    void SetShown(bool isShown);
    Sequence BeginSequence(HighRefreshRateType contentType);
    void Collect();
    Sequence FlyBadgeIntoHandle(Vector2 handlePosition);
    void PutBadgeBack();
    void CreateParticleEffects();

    Handle<CanvasGroup> _canvasGroup;
    Handle<Text> _title;
    Handle<RectTransform> _badgeHolder;
    Handle<Image> _badge;
    Handle<RectTransform> _handleButton;
    Handle<ConfigurableButton> _skipButton;
    Handle<ConfigurableButton> _collectButton;
    Handle<RawImage> _confettiImage;
    Handle<ParticleEffects> _particleEffects;
    Sequence _currentSequence;
};

} // namespace QudaPlatform
