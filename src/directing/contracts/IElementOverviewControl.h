#pragma once

#include "framework/agents/IControl.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/theming/FranchiseManager.h"
#include "snapshots/IImageService.h"
#include "timeline/playback/InputLocker.h"
#include "timeline/playback/InstructionsTransitionHelper.h"

namespace QudaPlatform {

class IEopItemIconSubscriber;
class IPopupManagerControl;
struct TutorialAnimation;

using ElementOverviewGroupEntries = std::vector<std::shared_ptr<ElementOverviewGroupEntry>>;

struct CreateElementOverviewOptions {
    /// Keeps the preferred state.
    Ref<IElementOverviewSettingsProvider> SettingsController;
    /// With one, the bricks stop turning while a dialog is shown.
    Handle<IPopupManagerControl> PopupManager;
    Ref<IImageService> ImageService;
    Ref<IFranchiseManager> FranchiseManager;
    bool CanShowBrickCount = false;
    /// Whether the full-screen panel has the strip that closes it.
    bool EnableHandle = true;
    /// The height, in points, that the panel leaves to the navigation buttons.
    float NavigationButtonsBottomSafeZone = 0;
};

/// The panel has begun to open, or to collapse although the user prefers it open.
struct EopEnlargementChangedDataEventArgument final : EventArgument {
    explicit EopEnlargementChangedDataEventArgument(ElementOverviewState eopState) : EopState(eopState) {}

    ElementOverviewState EopState;
};

/// The panel has arrived in full screen.
struct EopFullscreenEventArgument final : EventArgument {};

struct ElementOverviewWidthChangedEvent final : EventArgument {
    explicit ElementOverviewWidthChangedEvent(Vector2 anchorPosition) : AnchorPosition(anchorPosition) {}

    /// Beside the panel's top right corner, in world space.
    Vector2 AnchorPosition;
};

/// Something of the panel's covers the navigation buttons, or no longer does. The panel itself raises neither.
struct EopEnlargeEnteredEvent final : EventArgument {};
struct EopEnlargeExitedEvent final : EventArgument {};

/// While one lives, the parts panel's grid puts off the renders that it is asked for until it is looked at again or
/// the last hold ends, and drops one that a later render replaces unseen: a step change asks for its picture up to
/// three times. Hold it only over calls into the panel, or over the transitions of an instant step change, which end
/// within one call; the panel draws what it holds before it calls out.
class [[nodiscard]] ElementOverviewRenderHold {
public:
    ElementOverviewRenderHold() { ++_depth; }
    ~ElementOverviewRenderHold() {
        if (--_depth == 0) Ended();
    }
    ElementOverviewRenderHold(const ElementOverviewRenderHold&) = delete;
    ElementOverviewRenderHold& operator=(const ElementOverviewRenderHold&) = delete;

    static bool IsHeld() { return _depth > 0; }
    /// Raised when the last hold ends.
    static inline Event<> Ended;

private:
    static inline int _depth = 0;
};

/// The parts panel, which lists what the current step needs. `State` is where a running animation is going.
class IElementOverviewControl : public virtual IControl,
                                public virtual IShowHideControl,
                                public virtual IInputLockable,
                                public virtual IElementOverviewStateProvider {
public:
    /// Called once: when a step's entries are shown or, if they opened full screen, when the panel leaves that.
    Action<> OnElementPreviewComplete;
    /// Called every time that the panel arrives in full screen.
    Action<> OnElementPreviewOpened;

    virtual ElementOverviewState PreferredState() const = 0;
    /// Does not save.
    virtual void SetPreferredState(ElementOverviewState state) = 0;

    /// Both are false when the step has no panel. A seamless change never opens full screen.
    virtual bool SetStepInfo(BiStep* biStep, bool seamless) = 0;
    virtual bool SetEopData(ElementOverviewGroupEntries brickGroups, bool seamless) = 0;
    /// A step that may come next, whose picture the panel may draw in an idle frame before it is handed the step, so
    /// that the change onto it need not wait for the picture.
    virtual void PrepareStep(BiStep* biStep) = 0;

    using IShowHideControl::Show;
    using IShowHideControl::ShowImmediate;
    virtual void Show(ElementOverviewState initialState, Action<> onComplete = {}) = 0;
    virtual void ShowImmediate(ElementOverviewState initialState) = 0;

    /// The panel holds a subscriber weakly.
    virtual void AddEopIconSubscriber(IEopItemIconSubscriber* subscriber) = 0;
    virtual void RemoveEopIconSubscriber(IEopItemIconSubscriber* subscriber) = 0;

    /// How far the panel reaches past its left margin beside the step navigation, in points: up to its open width,
    /// and none once it is full screen, which leaves the navigation the strip along the bottom.
    virtual float ColumnWidth() const = 0;
    virtual bool InStateTransition() const = 0;
    /// Whether the panel last left full screen by the device's back key: the builder went back to the step, and not
    /// on to what the step shows after its parts.
    virtual bool LeftFullscreenByBackKey() const = 0;
    /// 1 when no animation runs.
    virtual float GetTransitionProgress() const = 0;
    virtual void SetAutoRotate(bool autoRotate) = 0;

    /// Whether the tutorial may play. The panel acts out those that are about it.
    virtual bool HandleTutorialAnimation(const std::shared_ptr<TutorialAnimation>& tutorialAnimation) = 0;
    virtual void HandleTutorialFinished(bool didComplete) = 0;
};

} // namespace QudaPlatform
