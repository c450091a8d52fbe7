#pragma once

#include "framework/agents/IControl.h"
#include "single-user/vocabulary/ModeEvents.h"
#include "timeline/BuildingInstructionInfo.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class RectTransform;
}

namespace QudaPlatform {

class Asset;
class FranchiseManager;
class IAudioManager;
class IElementListControl;
class ILoadingScreenControl;
class ILocalizationService;
class IProgressLockImplementation;
class NetPromoterScoreController;
class PlatformAppSettingsController;
class SkuInfo;
class SkuProgressController;

struct CreateChooseYourPathOptions {
    Ref<QudaPlatform::SkuInfo> SkuInfo;
    /// The sub-model whose paths are shown from the start, if any.
    Ref<SubModelInfo> InitialSubModel;
    Ref<IAudioManager> AudioManager;
    Ref<QudaPlatform::FranchiseManager> FranchiseManager;
    Handle<ILoadingScreenControl> LoadingScreen;
    Ref<QudaPlatform::SkuProgressController> SkuProgressController;
    Ref<PlatformAppSettingsController> PlatformAppSettings;
    /// Without one no survey is offered.
    Ref<NetPromoterScoreController> NpsConfiguration;
    Handle<RectTransform> ExperienceRootTransform;
    /// Music and pictures that have been loaded, by name.
    std::vector<std::pair<std::string, Ref<Asset>>> EnrichmentAssets;
    /// The cards slide in when they are first shown.
    bool AnimateInStack = false;
    /// Set by the agent factory.
    Ref<ILocalizationService> LocalizationService;
    BuildingInstructionInfoMap SubModelToBuildingInstructionInfos;
    std::string LanguageLocale;
    std::vector<Ref<SubModelInfo>> SubModelInfos;
    Ref<IProgressLockImplementation> ProgressLockImplementation;
    Handle<RectTransform> NaturalScaleRootCanvas;
    std::string BaseCustomerSupportUrl;
};

/// The screen on which the builder picks a model, and one of its paths, from a row of cards.
class IChooseYourPathControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// Shows or hides the picture of the card that was tapped last.
    virtual void SetLastSelectedPathImageEnabled(bool enabled) = 0;
    /// Builds all the cards anew.
    virtual void Refresh() = 0;
    /// Null unless the list is open.
    virtual IElementListControl* GetElementListControl() const = 0;
};

} // namespace QudaPlatform
