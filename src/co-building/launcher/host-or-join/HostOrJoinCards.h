#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Callback.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiComponent.h"

namespace Engine {
class RectTransform;
class Text;
} // namespace Engine

namespace QudaPlatform {
class ConfigurableButton;
class ILocalizationService;
class StylizedPanel;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class VarnelFranchiseData;

/// One choice of the host-or-join screen: a card in the theme's colour with one button.
class HostOrJoinCard : public UiComponent {
public:
    virtual void Init(ILocalizationService* localizationService);
    virtual const std::string& GetButtonTerm() const { return _continueButtonTerm; }
    virtual void SetFranchiseData(const VarnelFranchiseData& franchiseData);
    ConfigurableButton* GetButton() const { return _ctaButton; }

    Handle<ConfigurableButton> _ctaButton;
    Handle<StylizedPanel> _backgroundPanel;
    std::string _continueButtonTerm;
};

/// The card of a stored session: continue it, or forget it.
class HostOrJoinContinueCard final : public HostOrJoinCard {
public:
    void Init(ILocalizationService* localizationService) override;
    void SetFranchiseData(const VarnelFranchiseData& franchiseData) override;
    ConfigurableButton* GetResetButton() const { return _resetButton; }

    Handle<ConfigurableButton> _resetButton;
    Handle<Text> _titleText;
};

/// Holds the three cards in one arrangement, and shows either the join and host cards or the continue card.
class HostOrJoinCardHolder : public UiComponent {
public:
    /// `invisible` leaves the shown cards transparent, for their entrance.
    virtual void SetContinueState(bool enabled, bool invisible);
    /// Both arrangements hold their cards where their template put them.
    virtual void TransferCards() {}
    bool IsContinueState() const { return _isContinueState; }
    /// The active cards in the order join, host, continue, one after another.
    Routine ShowCards();

    Handle<HostOrJoinCard> _joinCard;
    Handle<RectTransform> _flexMiddle;
    Handle<HostOrJoinCard> _hostCard;
    Handle<HostOrJoinContinueCard> _continueCard;

private:
    bool _isContinueState = false;
};

/// The landscape arrangement, whose default and continue cards stand in containers of their own.
class HostOrJoinCardHolderHorizontal final : public HostOrJoinCardHolder {
public:
    void SetContinueState(bool enabled, bool invisible) override;

    Handle<SceneObject> _defaultStateElements;
    Handle<SceneObject> _continueStateParent;
};

/// Drops a card a few units into place while it fades in.
class HostOrJoinCardSlideInAnimation final : public UiComponent {
public:
    static constexpr float _duration = 0.85f;
    static constexpr float _delta = 8;

    void AnimateVertical(Action<> onComplete);
    void AnimateHorizontal(Action<> onComplete);

    Handle<RectTransform> _offsetRect;

protected:
    void OnDestroy() override;

private:
    void Animate(Vector2 direction, Action<> onComplete);

    Tween _tween;
};

} // namespace QudaPlatform::CoBuilding
