#pragma once

#include "engine/math/Rect.h"
#include "framework/agents/IControl.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class RectTransform;
}

namespace QudaPlatform {

class FranchiseManager;
class HomeOfYourModelContextFactory;
class IElementListControl;
class IModelEnvironmentConfigurationProvider;
class IProgressLockImplementation;
class IStepVisualizerControl;
class LumoProximityBrickService;
class NetPromoterScoreController;
class PlatformAppSettingsController;
class SkuProgressController;
class SubModelInfo;
struct LoginResult;

struct CreateHomeOfYourModelOptions {
    Ref<SubModelInfo> InitialSubModel;
    Ref<QudaPlatform::FranchiseManager> FranchiseManager;
    /// May be null.
    Ref<IModelEnvironmentConfigurationProvider> ModelEnvironmentConfigurationProvider;
    Ref<PlatformAppSettingsController> PlatformAppSettings;
    Ref<NetPromoterScoreController> NpsConfiguration;
    Ref<SkuProgressController> SKUProgressController;
    Ref<IProgressLockImplementation> ProgressLockImplementation;
    Ref<HomeOfYourModelContextFactory> ContextFactory;
    bool HasStatisticsEnabled = false;
    bool IsLoginRequired = false;
    /// In such a product, a path without bricks in the finished model leads to the base model.
    bool IsMergedHalvornSku = false;
    bool IsForceOpeningBaseModel = false;
    std::optional<std::string> BaseCustomerSupportUrl;
    Ref<LumoProximityBrickService> LumoBrickService;
};

/// The hub: the finished model in 3D, with a hotspot on each path. Its events are in vocabulary/ModeEvents.h.
/// It starts while it is being created, so the creation throws what the context factory throws.
class IHomeOfYourModelControl : public virtual IControl {
public:
    virtual bool IsPlayingStartOnAHighVideo() const = 0;
    virtual bool IsPlayingClosingMomentVideo() const = 0;

    /// Both call back at once. After a path, showing flies its bricks home.
    virtual void Hide(Action<> onComplete = {}) = 0;
    virtual void Show(Action<> onComplete = {}) = 0;

    /// The start-on-a-high video if it is due, then the camera's intro.
    virtual void IntroSequence() = 0;
    virtual void IntroCameraAnimation() = 0;
    /// Stows the cards of a choice that was just made, then plays the camera's intro.
    virtual void IntroFromChoiceMoment() = 0;

    /// Shows that sub-model as it now stands, with its bricks hidden.
    virtual void RefreshContext(SubModelInfo* subModelInfo) = 0;
    /// Only replaces the context; cameras and hotspots stay.
    virtual void RebuildContext() = 0;

    /// Null while the parts list is closed.
    virtual IElementListControl* GetElementListControl() const = 0;
    virtual IStepVisualizerControl* GetStepVisualizerControl() const = 0;
    virtual void SetExternalRootCanvasOverride(RectTransform* rectTransform) = 0;
    virtual void HandleLoginResult(const LoginResult& loginResult) = 0;
    /// Lets locked paths be built. Their hotspots still show a lock.
    virtual void ForceHotspotsUnlocked(bool forceUnlocked) = 0;
    virtual void RefreshStepVisualizerBackground() = 0;
};

} // namespace QudaPlatform
