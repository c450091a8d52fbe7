/*
 * Keeps the hub's control for an experience: creates it on the first Show, forwards calls to it
 * and disposes of it when it is replaced. HomeOfYourModelControl is the state that the methods
 * share, and its being null decides whether Show builds a hub and whether the forwarding calls
 * here do anything. StartHoym first sends the old hub away through CleanupHoYM, whose last step
 * may come after the new hub is in place. Show opens a performance session that Hide closes.
 */
#include "single-user/hub/HoYMExperienceHandler.h"

#include "content/loading/ConfigurationLoader.h"
#include "content/providers/QudaAssetProvider.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Settings.h"
#include "framework/agents/ControlFactory.h"
#include "rendering/TRPCamera.h"
#include "rendering/environment/ModelEnvironmentConfiguration.h"
#include "single-user/cards/ExperienceUtility.h"
#include "single-user/hub-context/HomeOfYourModelContextFactory.h"

namespace QudaPlatform {
namespace {

/// The scenery around each product's finished model.
class HoYMModelEnvironmentConfigurationProvider final : public Object,
                                                        public virtual IModelEnvironmentConfigurationProvider {
public:
    std::optional<ModelEnvironmentConfiguration> GetModelEnvironmentConfiguration(const std::string& skuId) override {
        // Without a collection no product has an environment.
        return _collection ? _collection->GetConfigurationForSku(skuId) : std::nullopt;
    }

private:
    // Loaded once with the provider, which the handler creates in its constructor and hands to
    // each hub it starts.
    const Ref<ModelEnvironmentConfigurationCollection> _collection =
        Resources::Load<ModelEnvironmentConfigurationCollection>(
            ModelEnvironmentConfigurationCollection::RESOURCE_PATH);
};

} // namespace

bool MergedHalvornSkuClassifier::IsMergedHalvornSku(const std::string& skuId) {
    // The setting is read on each call, so a changed list counts from the next StartHoym.
    return Contains(Settings::GetStrings("mergedModelProducts"), skuId);
}

Task<Ref<IExperienceHandler>> HoYMExperienceHandler::Create(Options options, Progress<> progress,
                                                            CancellationToken token) {
    co_await ExperienceUtility::DownloadCardCoverAssets(options.SkuAssetAccessor, progress, token);
    // A cancellation during the download surfaces here as an exception, before a handler exists.
    // The options are moved away only after their last use above.
    token.ThrowIfCancellationRequested();
    co_return Make<HoYMExperienceHandler>(std::move(options));
}

HoYMExperienceHandler::HoYMExperienceHandler(Options options)
    : _options(std::move(options)),
      _modelEnvironmentConfigurationProvider(Make<HoYMModelEnvironmentConfigurationProvider>()) {
    // Reads the member, as the parameter has been moved from by now. The paths come out in the
    // map's order, and their infos are not needed here.
    for (const auto& [subModel, infos] : _options.SubModelToBuildingInstructionInfos) SubModelInfos.push_back(subModel);
}

void HoYMExperienceHandler::Show(Action<> onComplete) {
    // Starts before the hub is built, so that building it falls within the session.
    PerformanceMonitor->StartSession();
    if (HomeOfYourModelControl)
        HomeOfYourModelControl->Show(std::move(onComplete));
    else
        StartHoym(false);
}

void HoYMExperienceHandler::Hide(Action<> onComplete) {
    // The local reference keeps the hub alive if something clears the member during the call. The
    // session below ends as soon as this call returns, without waiting for onComplete, and also
    // when there is no hub.
    if (const Ref<IHomeOfYourModelControl> hub = HomeOfYourModelControl) hub->Hide(std::move(onComplete));
    PerformanceMonitor->StopSession();
}

void HoYMExperienceHandler::Refresh(SubModelInfo* subModel) {
    // Without a hub the request is dropped, not stored; a hub created later gets its context from
    // its own factory.
    if (HomeOfYourModelControl) HomeOfYourModelControl->RefreshContext(subModel);
}

void HoYMExperienceHandler::RebuildContext() {
    if (HomeOfYourModelControl) HomeOfYourModelControl->RebuildContext();
}

// Callers must expect null until a hub exists.
IElementListControl* HoYMExperienceHandler::GetElementListControl() const {
    return HomeOfYourModelControl ? HomeOfYourModelControl->GetElementListControl() : nullptr;
}

void HoYMExperienceHandler::StartHoym(bool isForceOpeningBaseModel) {
    // Must precede the assignment below, which overwrites the member that CleanupHoYM reads to
    // find the old hub.
    CleanupHoYM();
    HomeOfYourModelControl = _options.ControlFactory->Create<IHomeOfYourModelControl>(
        CreateHomeOfYourModelOptions{
            .InitialSubModel = _options.SubModel,
            .FranchiseManager = _options.FranchiseManager,
            .ModelEnvironmentConfigurationProvider = _modelEnvironmentConfigurationProvider,
            .PlatformAppSettings = _options.PlatformAppSettingsController,
            .NpsConfiguration = _options.NpsConfiguration,
            .SKUProgressController = _options.SkuProgressController,
            .ProgressLockImplementation = _options.ProgressLockImplementation,
            .ContextFactory = CreateContextFactory(isForceOpeningBaseModel),
            .HasStatisticsEnabled = _options.HasStatisticsEnabled,
            .IsLoginRequired = _options.IsLoginRequired,
            .IsMergedHalvornSku =
                MergedHalvornSkuClassifier::IsMergedHalvornSku(_options.SkuAssetAccessor->SkuInfo->Id),
            .IsForceOpeningBaseModel = isForceOpeningBaseModel,
            .BaseCustomerSupportUrl = _options.ConfigurationAccessor->Provider->QudaEndpoints()->CustomerSupportUrl(),
            .LumoBrickService = _options.LumoBrickService},
        SortOrderArgument::Bottom(), _options.ExperienceNaturalScaleRootCanvas);
}

// Copies from the options and leaves them intact, since every restart needs a new factory. The
// camera is looked up whenever the accessor is called, so a main camera that appears or changes
// later is still found; the accessor returns null while there is none.
Ref<HomeOfYourModelContextFactory> HoYMExperienceHandler::CreateContextFactory(bool isForceOpeningBaseModel) const {
    return Make<HomeOfYourModelContextFactory>(HomeOfYourModelContextFactory::Options{
        .SubModelToBuildingInstructionInfos = _options.SubModelToBuildingInstructionInfos,
        .ProgressLockImplementation = _options.ProgressLockImplementation,
        .SkuProgressController = _options.SkuProgressController,
        .CameraAccessor = [] { return Camera::Main() ? Camera::Main()->GetComponent<TRPCamera>() : nullptr; },
        .IsForceOpeningBaseModel = isForceOpeningBaseModel,
        .KeepAssemblyNodesSeparate = _options.KeepAssemblyNodesSeparate});
}

void HoYMExperienceHandler::CleanupHoYM() {
    // The callback captures this reference, so the old hub lives until its hiding has completed,
    // even if the member has moved on.
    const Ref<IHomeOfYourModelControl> hub = HomeOfYourModelControl;
    if (!hub) return;

    hub->Hide(Bind(this, [this, hub] {
        // The hub leaves the factory's children before it is disposed, so that no disposed child
        // stays listed there.
        _options.ControlFactory->RemoveChild(hub);
        hub->Dispose();
        // The member may hold a successor by now. If StartHoym replaced hub A with hub B while A
        // was still hiding, A's callback finds B here and leaves it alone; clearing without the
        // test would lose B.
        if (HomeOfYourModelControl == hub) HomeOfYourModelControl = nullptr;
    }));
}

} // namespace QudaPlatform
