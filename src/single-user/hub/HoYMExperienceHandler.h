#pragma once

#include "engine/async/Task.h"
#include "single-user/hub/IHomeOfYourModelControl.h"
#include "single-user/vocabulary/IExperienceHandler.h"
#include "timeline/BuildingInstructionInfo.h"

namespace QudaPlatform {

class ConfigurationAccessor;
class ControlFactory;
class SkuAssetAccessor;

namespace MergedHalvornSkuClassifier {
/// Whether the product's finished model merges those of its paths. The products are the setting "mergedModelProducts".
bool IsMergedHalvornSku(const std::string& skuId);
} // namespace MergedHalvornSkuClassifier

/// The mode whose screen is the hub. It creates the hub when it is first shown, and anew for the base model.
class HoYMExperienceHandler final : public IExperienceHandler {
public:
    struct Options {
        Ref<SubModelInfo> SubModel;
        Handle<QudaPlatform::ControlFactory> ControlFactory;
        Ref<QudaPlatform::ConfigurationAccessor> ConfigurationAccessor;
        Ref<QudaPlatform::SkuAssetAccessor> SkuAssetAccessor;
        Ref<QudaPlatform::PlatformAppSettingsController> PlatformAppSettingsController;
        /// May be null.
        Ref<NetPromoterScoreController> NpsConfiguration;
        BuildingInstructionInfoMap SubModelToBuildingInstructionInfos;
        Ref<QudaPlatform::SkuProgressController> SkuProgressController;
        Ref<IProgressLockImplementation> ProgressLockImplementation;
        Handle<RectTransform> ExperienceNaturalScaleRootCanvas;
        bool HasStatisticsEnabled = false;
        bool IsLoginRequired = false;
        /// Gives assembly paths hotspots of their own.
        bool KeepAssemblyNodesSeparate = false;
        Ref<LumoProximityBrickService> LumoBrickService;
        Ref<QudaPlatform::FranchiseManager> FranchiseManager;
    };

    /// Ends when the hub's pictures are in the cache.
    static Task<Ref<IExperienceHandler>> Create(Options options, Progress<> progress, CancellationToken token);

    explicit HoYMExperienceHandler(Options options);

    /// Null before the first start.
    Ref<IHomeOfYourModelControl> HomeOfYourModelControl;

    /// The call that creates the hub does not call back.
    void Show(Action<> onComplete = {}) override;
    /// Nor does this without a hub.
    void Hide(Action<> onComplete = {}) override;
    void Refresh(SubModelInfo* subModel) override;
    void RebuildContext() override;
    IElementListControl* GetElementListControl() const override;

    /// Replaces the hub. Throws for a product that it cannot show, which fails the start.
    void StartHoym(bool isForceOpeningBaseModel);
    void OpenBaseModel() { StartHoym(true); }
    void CleanupHoYM();
    void AnimateChoiceMoment() { HomeOfYourModelControl->IntroFromChoiceMoment(); }
    void HandleLoginResult(const LoginResult& result) { HomeOfYourModelControl->HandleLoginResult(result); }

private:
    Ref<HomeOfYourModelContextFactory> CreateContextFactory(bool isForceOpeningBaseModel) const;

    Options _options;
    Ref<IModelEnvironmentConfigurationProvider> _modelEnvironmentConfigurationProvider;
};

} // namespace QudaPlatform
