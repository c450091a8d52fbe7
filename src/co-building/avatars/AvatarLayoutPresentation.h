#pragma once

#include <vector>

#include "co-building/avatars/IAvatarBubbleControl.h"
#include "engine/async/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/agents/Presentation.h"

namespace QudaPlatform::CoBuilding {

class OnboardingSpinningBricksEffect;

/// Spreads its slot rectangles evenly on a circle, the second slot always at the top.
class BuildersLayoutConfiguration final : public UiComponent {
public:
    std::vector<Handle<RectTransform>> _builderSlots;

    /// Activates the first `count` slots and spreads them on a circle of 0.4 times the own width.
    void SetBuilderSlots(int count);
    /// The own rectangle, with an error, for an index without a slot.
    RectTransform* GetDesiredBuilderPosition(int index) const;
    /// Slot i at (i - 1) steps of 360° / max(n, 3) clockwise from straight up; slots beyond the list stay.
    static void Spread(const std::vector<Handle<RectTransform>>& slots, float radius, int count);
    /// Right of the centre; the slots on the vertical axis count as left.
    static bool IsAnchoredToRight(const RectTransform* slot);
};

/// Concentric circles with the product's box picture in the middle and spinning bricks behind, and the builders'
/// bubbles on the slots of a ring. It tells the control on which side each builder stands, so that names open
/// outwards.
class AvatarLayoutPresentation final : public Presentation {
public:
    static Ui::Node Template();

    float MiddleCircleRatio = 0.33f;
    float ExternalRatioFit = 0.15f;
    float ExternalRatioFitTablet = 0;

    /// Builder id, install id, whether it is the player, whether it stands right of the centre.
    Event<const std::string&, const std::string&, bool, bool> OnBuilderAdded;
    Event<const std::string&, const std::string&, bool> OnBuilderPositionRefreshed;

    void SetBuilders(std::vector<AvatarDisplayInfo> builders);
    void AddBuilder(AvatarDisplayInfo builder);
    void RemoveBuilder(const std::string& builderId, const std::string& installId);
    void SetBoxImage(Ref<Sprite> boxImage);
    void SetExternalCirclesRatioFit(float phone, float tablet);
    void SetFranchiseData(VarnelFranchiseData* data);

    void Show(Action<> onComplete) override;
    void ShowImmediate() override;

    /// Where the control puts the bubbles.
    RectTransform* GetAvatarsRoot() const { return AvatarsRoot; }
    const std::vector<AvatarDisplayInfo>& Builders() const { return _builderInfos; }
    BuildersLayoutConfiguration* Configuration() const { return _buildersLayout; }
    RectTransform* Circle(int index) const { return Circles.at(index)->GetRectTransform(); }
    bool IsBoxImageShown() const;
    OnboardingSpinningBricksEffect* BricksEffect() const { return _bricksEffect; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Regenerate();
    void RefreshLayout();
    /// Moves one bubble to its slot; a move already under way is not stopped.
    Sequence GetShowAnimation(RectTransform* bubble, int index);
    void Announce(int index);
    Routine EnableEffectWhenLaidOut();

    static constexpr float _animationDuration = 0.5f;

    Handle<Image> _boxImage;
    Handle<RectTransform> _boxImageLoadingSpinner;
    Handle<BuildersLayoutConfiguration> _buildersLayout;
    Handle<OnboardingSpinningBricksEffect> _bricksEffect;
    Routine _delayedEffect;
    std::vector<AvatarDisplayInfo> _builderInfos;
    Ref<VarnelFranchiseData> _franchiseData;
    std::vector<Handle<Image>> Circles;
    Handle<RectTransform> root;
    Handle<Image> BoxImage;
    Handle<RectTransform> EffectsRoot;
    Handle<RectTransform> AvatarsRoot;
    Vector2 _lastSize;
};

using IAvatarLayoutPresentation = AvatarLayoutPresentation;

} // namespace QudaPlatform::CoBuilding
