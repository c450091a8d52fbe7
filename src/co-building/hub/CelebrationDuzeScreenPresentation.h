#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "co-building/avatars/AvatarLayoutManager.h"
#include "co-building/hub/BaseDuzeScreen.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "ui-kit/Kit.h"
#include "visualizer/confetti/ConfettiOptions.h"

namespace QudaPlatform {
class ParticleEffects;
}

namespace QudaPlatform::CoBuilding {

class AvatarFullImage;
class Builder;

/// The finished model's celebration: the builders as full figures over the model, confetti, and the finished,
/// parts-list, model-menu and troubleshooter buttons in the corners.
class CelebrationDuzeScreenPresentation final : public BaseDuzeScreenPresentation {
public:
    static constexpr auto TEMPLATE_PATH = "Presentations/CoBuilding/CelebrationDuzeScreen";
    static constexpr auto LAYOUT_PATH = "AvatarLayout/DuzeAvatarLayoutPreset";

    static Ui::Node Template();

    Event<> FinishedButtonClickedEvent, ElementListButtonClickedEvent, ModelMenuButtonClickedEvent,
        TroubleshooterButtonClickedEvent;
    /// The device's back key, once nothing over the screen has heard it.
    Event<> BackKeyPressedEvent;

    /// Every figure leaves in 1.5 s; `onComplete` comes once, with the first, or at once without any.
    void HideBuilders(Action<> onComplete);
    /// The same with a show of 0.25 s.
    void ShowBuilders(Action<> onComplete);
    /// Replaces the figures with those of these builders, in this order; the container stays off until a
    /// celebration or a show switches it on.
    void SetBuilders(const std::vector<std::shared_ptr<Builder>>& builders);
    /// Confetti at once, the figures one after another from 1 s, their leaving, and the panels coming back.
    void StartCelebrationAnimation(Action<> onComplete);
    void SetConfettiColours(Color primaryColor, Color secondaryColor);
    /// Slides the model-menu button in from the top, or away.
    void ShowModelMenuButton(bool hasModelMenu);
    void ToggleUI(bool show = true);
    void ShowUiAnimated(Action<> onComplete);
    bool IsCelebrationAnimationPlaying() const { return _cancellationTokenSource.has_value(); }

    /// Shows at once; the panels stay where they are.
    void Show(Action<> onComplete) override;
    /// Never calls back.
    void Hide(Action<> onComplete) override;
    void HideImmediate() override;
    void OnShowHideControlEvent(bool show) override;

    const std::vector<Handle<AvatarFullImage>>& UserImages() const { return _userImages; }
    RectTransform* AvatarContainer() const { return _avatarContainer; }
    std::vector<RawImage*> ConfettiImages() const { return {_middleConfetti, _leftConfetti, _rightConfetti}; }
    ParticleEffects* GetParticleEffects() { return Effects(); }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnLateUpdate() override;
    void InternalOnDestroy() override;

private:
    ParticleEffects* Effects();
    void CleanUpUsers();
    void CancelAnimation();
    Task<> AnimateShowSequenceCelebrationAsync(Action<> onComplete, CancellationToken cancellationToken);
    Task<> PlayConfetti(CancellationToken cancellationToken);
    Task<> StopCelebration(float wait, Action<> onComplete, CancellationToken cancellationToken);

    Handle<RectTransform> _uiRoot;
    Handle<RawImage> _middleConfetti, _leftConfetti, _rightConfetti;
    Handle<ConfigurableButton> _finishedButton, _elementListButton, _modelMenuButton, _troubleshooterButton;
    Ref<DuzeAvatarLayoutPreset> _avatarLayoutConfiguration;
    Handle<RectTransform> _avatarContainer;
    ObjectTemplate _userImagePrefab;
    Handle<ParticleEffects> _particleEffects;

    std::vector<int> _avatarIndexes;
    std::vector<Handle<AvatarFullImage>> _userImages;
    std::vector<Handle<RectTransform>> _userParents;
    std::optional<CancellationTokenSource> _cancellationTokenSource;
    /// Every celebration under way, also one whose figures have all come in, ends when it is cancelled.
    CancellationTokenSource _celebrationsCancellation;
    /// Counts the celebrations started, so that only the newest one ends the current source.
    int _celebrationRuns = 0;
    std::optional<BrickConfettiOptions> _confettiOptions;
};

using ICelebrationDuzeScreenPresentation = CelebrationDuzeScreenPresentation;

} // namespace QudaPlatform::CoBuilding
