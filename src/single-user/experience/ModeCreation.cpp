// How the single-user experience chooses its mode, and makes that mode's handler.

#include "agents/loading-screen/ILoadingScreenControl.h"
#include "content/loading/BiLoadManager.h"
#include "content/providers/QudaAssetProvider.h"
#include "engine/storage/Resources.h"
#include "engine/text/Guid.h"
#include "engine/text/Strings.h"
#include "services/audio/IAudioManager.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingService.h"
#include "single-user/choose-your-path/CYPExperienceHandler.h"
#include "single-user/experience/ExperienceSelector.h"
#include "single-user/experience/MergedExploreTimeline.h"
#include "single-user/experience/VanillaExperience.h"
#include "single-user/experience/VanillaExperienceAppSettings.h"
#include "single-user/hub/HoYMExperienceHandler.h"
#include "single-user/survey/NetPromoterScoreController.h"
#include "timeline-data/side-data/ElementsData.h"
#include "timeline/services/LumoProximityBrickService.h"

namespace QudaPlatform {
namespace {

/// The mode that has no screen but the step view.
class ExploreExperienceHandler final : public IExperienceHandler {
public:
    // There is nothing to fade in or out, so completion is reported before the call returns, and a
    // caller that waits for it goes straight on.
    void Show(Action<> onComplete) override { onComplete(); }
    void Hide(Action<> onComplete) override { onComplete(); }
};

// A missing resource gives an empty version rather than an error, and trimming drops a line break
// at the end of the text file.
std::string VanillaPackageVersion() {
    return std::string(Strings::Trim(Resources::LoadText("VanillaPackageVersion").value_or("")));
}

// Compares text only and does not check the format. The id "abc" therefore needs no login, while
// HasStatisticsEnabled refuses it because it does not parse as a Guid.
bool IsLoginRequired(const std::string& userId) { return userId.empty() || userId == NIL_USER_ID; }

// Stricter than IsLoginRequired: the id must parse as a Guid and must not be the empty one.
bool HasStatisticsEnabled(const std::string& userId) {
    const std::optional<Guid> id = Guid::TryParse(userId);
    return id && !id->IsEmpty();
}

} // namespace

// An overwrite in the app settings wins, and the compatibility list is consulted only when there
// is none. Any value without a case of its own ends in HoYM, so a new overwrite needs its own case
// here.
Task<ExperienceType> VanillaExperience::ResolveExperienceType(CancellationToken token) {
    switch (_appSettings->ExperienceOverwrite) {
    case ExperienceOverwrite::none:
        return ExperienceSelector::GetExperienceTypeBasedOnCompatibilityList(_globalDataAccessor, LoadArgs.SkuId,
                                                                             LoadArgs.QudaWexaService, token);
    case ExperienceOverwrite::CYP: return FromResult(ExperienceType::CYP);
    case ExperienceOverwrite::Explore: return FromResult(ExperienceType::Explore);
    default: return FromResult(ExperienceType::HoYM);
    }
}

// Reads _experienceType, so that must be settled first. The sub-model may be null: CYP passes the
// null on and leaves _currentSelectedSubModel as it was, whereas the other two modes fall back to
// PathLookup::GetSubModel and store the result before their creators read it.
Task<Ref<IExperienceHandler>> VanillaExperience::CreateExperienceHandler(Ref<SubModelInfo> subModel,
                                                                         CancellationToken token) {
    if (_experienceType == ExperienceType::CYP) return CreateCYPExperience(subModel, token);

    _currentSelectedSubModel = subModel ? subModel.Get() : PathLookup::GetSubModel(*SkuAssetAccessor->SkuInfo);
    return IsExploring() ? FromResult(CreateExploreExperience()) : CreateHoYMExperience(token);
}

// Each creator calls this first, because it replaces _progressLockImplementation, which they then
// hand on. It needs _skuProgressController, so SetupProgressTrackers has to have run before.
void VanillaExperience::EnterMode(const char* name, const SubModelInfo* subModel) {
    TrackingService->SetContext(std::make_shared<ExperienceContext>(name, VanillaPackageVersion()));
    // Without a sub-model the name and revision stay empty for now; StartTimelineSession fills
    // them into this same context once a path is opened.
    TrackingService->SetContext(std::make_shared<ProductTrackingContext>(LoadArgs.SkuId, subModel ? subModel->Name : "",
                                                                         subModel ? subModel->Revision : ""));
    SkuInfo* sku = SkuAssetAccessor->SkuInfo;
    _progressLockImplementation = ProgressLockFactory::Create(sku, sku->SubModels, _skuProgressController);
}

// The mode is entered before the configuration is awaited, but most of the options are read from
// the fields after it, so they carry what the fields hold when the coroutine resumes.
Task<Ref<IExperienceHandler>> VanillaExperience::CreateHoYMExperience(CancellationToken token) {
    EnterMode("HoYM", _currentSelectedSubModel);
    const std::shared_ptr<ElementsData> elements = _globalDataAccessor->AdditionalBrickData;
    const Ref<ConfigurationAccessor> configuration = co_await BiLoadManager->GetConfigurationAccessor(token);
    co_return co_await HoYMExperienceHandler::Create(
        {.SubModel = _currentSelectedSubModel,
         .ControlFactory = ControlFactory,
         .ConfigurationAccessor = configuration,
         .SkuAssetAccessor = SkuAssetAccessor,
         .PlatformAppSettingsController = PlatformAppSettingsController,
         .NpsConfiguration = GenerateNpsController(),
         .SubModelToBuildingInstructionInfos = _subModelToBuildingInstructionInfos,
         .SkuProgressController = _skuProgressController,
         .ProgressLockImplementation = _progressLockImplementation,
         .ExperienceNaturalScaleRootCanvas = ExperienceNaturalScaleRootCanvas,
         .HasStatisticsEnabled = HasStatisticsEnabled(LoadArgs.TavoUserGuid),
         .IsLoginRequired = IsLoginRequired(LoadArgs.TavoUserGuid),
         .LumoBrickService = Make<LumoProximityBrickService>(elements ? elements->LumoProximityBricks : nullptr),
         .FranchiseManager = FranchiseManager},
        {}, token);
}

Task<Ref<IExperienceHandler>> VanillaExperience::CreateCYPExperience(Ref<SubModelInfo> subModel,
                                                                     CancellationToken token) {
    const auto& subModels = SkuAssetAccessor->SkuInfo->SubModels;
    // Only tracking uses this fallback. With one sub-model and none requested, that one is
    // reported; with three and none requested, the name stays empty. The agent below still
    // receives the original null, so it can tell that nothing was requested.
    EnterMode("CYP", !subModel && subModels.size() == 1 ? subModels.front() : subModel);
    // The agent is not made here: the handler receives a function that makes it. The lambda holds
    // its own reference to the sub-model, since the parameter is gone by the time the handler may
    // call it.
    return CYPExperienceHandler::Create(Bind(this, [this, subModel] { return CreateChooseYourPathAgent(subModel); }),
                                        SkuAssetAccessor, token);
}

// EnterMode has to come first, as the merged timeline keeps the lock implementation created there.
// Setting _mergedExploreTimeline is also what makes CreateTimelineViewAgent ask for a merged
// context when a path is opened.
Ref<IExperienceHandler> VanillaExperience::CreateExploreExperience() {
    EnterMode("Autoplay", _currentSelectedSubModel);
    const SkuInfo& sku = *SkuAssetAccessor->SkuInfo;
    _mergedExploreTimeline =
        Make<MergedExploreTimeline>(_globalDataAccessor, _progressLockImplementation, sku.IsFourPlus);

    const Ref<IExperienceHandler> handler = Make<ExploreExperienceHandler>();
    handler->SubModelInfos = sku.SubModels;
    return handler;
}

// initialSubmodel may be null, when no sub-model was requested. The progress and lock fields are
// copied into the options as they are at the time of the call, so EnterMode must have run. The
// stack animates in unless the load arguments ask to continue.
Ref<IChooseYourPathControl> VanillaExperience::CreateChooseYourPathAgent(SubModelInfo* initialSubmodel) {
    return ControlFactory->Create<IChooseYourPathControl>(
        CreateChooseYourPathOptions{.SkuInfo = SkuAssetAccessor->SkuInfo,
                                    .InitialSubModel = initialSubmodel,
                                    .AudioManager = AudioManager,
                                    .FranchiseManager = FranchiseManager,
                                    .LoadingScreen = LoadingScreen,
                                    .SkuProgressController = _skuProgressController,
                                    .PlatformAppSettings = PlatformAppSettingsController,
                                    .NpsConfiguration = GenerateNpsController(),
                                    .ExperienceRootTransform = ExperienceRootCanvas,
                                    .EnrichmentAssets = _enrichmentAssets,
                                    .AnimateInStack = !LoadArgs.Continue,
                                    .SubModelToBuildingInstructionInfos = _subModelToBuildingInstructionInfos,
                                    .LanguageLocale = LoadArgs.Locale,
                                    .SubModelInfos = SkuAssetAccessor->SkuInfo->SubModels,
                                    .ProgressLockImplementation = _progressLockImplementation,
                                    .NaturalScaleRootCanvas = ExperienceNaturalScaleRootCanvas,
                                    .BaseCustomerSupportUrl =
                                        _globalDataAccessor->QudaAssetProvider->QudaEndpoints()->CustomerSupportUrl()},
        SortOrderArgument::Bottom(), ExperienceRootCanvas);
}

// Null means that the survey is switched off, and both modes that pass the result on hand over
// that null. Each call makes a new controller, so two callers do not share one.
Ref<NetPromoterScoreController> VanillaExperience::GenerateNpsController() const {
    if (!_appSettings->EnableNPS) return nullptr;
    return Make<NetPromoterScoreController>(_skuProgressController, _appSettings->AppName, _appSettings->AppVersion,
                                            LoadArgs.Locale, _globalDataAccessor->NpsConfiguration);
}

// Null while the handler belongs to another mode, so callers have to test the result.
HoYMExperienceHandler* VanillaExperience::HubHandler() const { return _experienceHandler.As<HoYMExperienceHandler>(); }

} // namespace QudaPlatform
