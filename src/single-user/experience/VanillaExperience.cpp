/*
 * Builds up and tears down the single-user experience around the start-up flow, and lends that
 * flow its loading screen and cancellation. Construct prepares tracking, quality, localization and
 * bindings before the agents are generated. The start then fills the shared members, such as the
 * SKU accessor and the building instruction infos, which Dispose releases. Since a start can stop
 * halfway, Dispose and the debug answers have to cope with members that were never set. Debug
 * requests go to the base class first, then to this class, and last to the open step view.
 */
#include "single-user/experience/VanillaExperience.h"

#include "agents/loading-screen/ILoadingScreenControl.h"
#include "content/loading/SubBuildLoader.h"
#include "content/quality/QualityManager.h"
#include "engine/storage/Resources.h"
#include "experience/TimelineSession.h"
#include "services/audio/AudioLibrary.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/localization/LocalizationService.h"
#include "single-user/experience/ExperienceSelector.h"
#include "single-user/experience/MergedExploreTimeline.h"
#include "single-user/experience/VanillaExperienceAppSettings.h"
#include "single-user/previewer/IOverrideableModelPreviewerPresentation.h"
#include "single-user/step-view/ITimelineViewControl.h"
#include "single-user/tracking/VanillaExperienceTracking.h"
#include "single-user/vocabulary/IExperienceHandler.h"
#include "ui-kit/display/OrientationManager.h"

namespace QudaPlatform {
namespace {

// Default keeps whatever tier is in force, so Construct then writes back the value it has just
// read.
SrpGraphicsTier TierOf(SrpGraphicsTierOverride tier) {
    switch (tier) {
    case SrpGraphicsTierOverride::Default: return QualityManager::OverrideQualityTier;
    case SrpGraphicsTierOverride::Ultra: return SrpGraphicsTier::Ultra;
    case SrpGraphicsTierOverride::High: return SrpGraphicsTier::High;
    case SrpGraphicsTierOverride::Medium: return SrpGraphicsTier::Medium;
    case SrpGraphicsTierOverride::Low: return SrpGraphicsTier::Low;
    }
    // Reached only by a value outside the listed enumerators, for example one cast from a number.
    return SrpGraphicsTier::None;
}

} // namespace

// The cast is unchecked, so the setup must carry VanillaExperienceAppSettings. AppSettings can be
// read here because the base class is initialised before the members.
VanillaExperience::VanillaExperience(ExperienceSetup setup)
    : BaseQudaExperience(std::move(setup)),
      _appSettings(std::static_pointer_cast<VanillaExperienceAppSettings>(AppSettings)) {}

VanillaExperience::~VanillaExperience() = default;

void VanillaExperience::Construct() {
    BaseQudaExperience::Construct();
    _tracking = Make<VanillaExperienceTracking>(this, TrackingService, LoadArgs.SkuId);
    _performanceMonitor = Make<PerformanceMonitor>();
    QualityManager::OverrideQualityTier = TierOf(_appSettings->SrpGraphicsTierOverride);
    LocalizationService->AddSource("Vanilla");
    // Bound before GenerateAgents, so that the override is already in the container when the
    // agents are made.
    if (_appSettings->ModelPreviewerPresentationOverride)
        Container->Bind<IOverrideableModelPreviewerPresentation>(_appSettings->ModelPreviewerPresentationOverride);
    GenerateAgents();
}

void VanillaExperience::Dispose() {
    // Makes a second call harmless; the base call further down must therefore not be moved above
    // this check.
    if (IsDisposed()) return;

    // The exchange empties the member before the first asset is unloaded, so no entry can be
    // unloaded twice or found there afterwards.
    for (const auto& [name, asset] : std::exchange(_enrichmentAssets, {})) asset->UnloadResources();
    // The step view saves its progress as it goes, so the model must outlast the agents.
    BaseQudaExperience::Dispose();

    // These null checks matter because Dispose can come before the start has created the objects.
    if (_mergedExploreTimeline) _mergedExploreTimeline->Cleanup();
    for (const auto& [subModel, infos] : _subModelToBuildingInstructionInfos) {
        subModel->Dispose();
        for (BuildingInstructionInfo* info : infos) {
            // The draft is reached through the info, so it is unloaded before the info itself is
            // cleaned up.
            info->SubBuildAssetsAccessor->SubBuildDraft->UnloadResources();
            info->Cleanup();
        }
    }
    if (_timelineSession) _timelineSession->Stop();
    if (_performanceMonitor) _performanceMonitor->Dispose();
    if (_tracking) _tracking->Dispose();
}

// Only the model preview gets its own manager; any other setting keeps the one of the base class.
Ref<OrientationManager> VanillaExperience::CreateOrientationManager() {
    if (_appSettings->ExperienceOverwrite != ExperienceOverwrite::ModelPreview)
        return BaseQudaExperience::CreateOrientationManager();

    using enum ScreenOrientation;
    return Make<QudaPlatform::OrientationManager>(
        std::vector{Portrait}, std::vector{LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown});
}

// The solo builder's sounds are laid over the base library. If that resource does not load, the
// base library is returned as it is.
Ref<AudioLibraryManager> VanillaExperience::CreateAudioLibrary() {
    const Ref<AudioLibraryManager> library = BaseQudaExperience::CreateAudioLibrary();
    if (const auto own = Resources::Load<QudaPlatform::AudioLibrary>(QudaPlatform::AudioLibrary::SOLO_BUILDER))
        library->ApplyOverrides(own->ToDictionary());
    return library;
}

Task<bool> VanillaExperience::CheckDeviceSupportAndShowPopup() {
    // Whether the product runs at all was settled before the start.
    QualityManager::PreventEvaluationToUnsupportedTier = true;
    return BaseQudaExperience::CheckDeviceSupportAndShowPopup();
}

void VanillaExperience::ShowLoadingScreen(ProgressSource skuProgress, ProgressSource rootBuildProgress) {
    RaiseShowLoadingScreenEvent(false, ProgressIndicatorType::Bar);
    LoadingScreen->ShowLoading({skuProgress, rootBuildProgress});
    // Adds a handler to the progress it is given, so each call needs a new progress object;
    // passing the same one twice would update the loading progress twice per report.
    rootBuildProgress->OnReport += Bind(this, &VanillaExperience::UpdateLoadingProgress);
}

// Hides the control and tells the host as well. Both are needed, because ShowLoadingScreen raises
// an event besides showing the control.
void VanillaExperience::HideLoadingScreen() {
    LoadingScreen->Hide();
    RaiseHideLoadingScreenEvent(false);
}

void VanillaExperience::CancelLoads() {
    // A copy, because the start-up flow replaces the source as it unwinds. There is none under a failure's popup.
    if (const auto source = CancellationTokenSource) source->Cancel();
}

// Has a meaning only after the start-up flow has resolved the experience type.
bool VanillaExperience::IsExploring() const { return _experienceType == ExperienceType::Explore; }

void VanillaExperience::Log(const std::string& message) {
    Engine::Log::Info(Format("[{0}] - VanillaExperience: {1}", static_cast<float>(Time::Real()), message));
}

// The first answer that is not null wins, so the order of the checks is the order of precedence.
DebugAnswer VanillaExperience::OnHandleDebugRequest(const DebugRequest& request) {
    if (const DebugAnswer answer = BaseQudaExperience::OnHandleDebugRequest(request)) return answer;
    if (request.As<DebugRequestCurrentPath>()) return DebugRequestResult<std::string>::Of(_pathName);
    // Before the product is loaded this is an answer holding null, not a missing answer.
    if (request.As<DebugRequestCurrentSkuInfo>())
        return DebugRequestResult<Ref<SkuInfo>>::Of(SkuAssetAccessor ? SkuAssetAccessor->SkuInfo : nullptr);
    if (request.As<DebugRequestCurrentSubModel>()) return AnswerCurrentSubModel(request);
    // Counts as handled even when no step view is open; only the event is left out then.
    if (request.As<ExitTimelineDebugRequest>()) {
        if (_timelineView) Raise(ExitTimelineEventArgument());
        return Handled();
    }
    return _timelineView ? _timelineView->HandleDebugRequest(request) : nullptr;
}

// Prefers the answer of the mode's handler, but only if it has the expected type. A null answer
// fails the cast too, and both cases fall back to the submodel with the current name, or to null
// while no product is loaded.
DebugAnswer VanillaExperience::AnswerCurrentSubModel(const DebugRequest& request) const {
    using Answer = DebugRequestResult<Ref<SubModelInfo>>;
    DebugAnswer ofMode = _experienceHandler ? _experienceHandler->HandleDebugRequest(request) : nullptr;
    if (dynamic_cast<const Answer*>(ofMode.get())) return ofMode;
    return Answer::Of(SkuAssetAccessor ? PathLookup::SubModelNamed(*SkuAssetAccessor->SkuInfo, _subModelName)
                                       : nullptr);
}

} // namespace QudaPlatform
