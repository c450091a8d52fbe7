// The single-user experience from the start command to its first screen, or to the popup that says why not.

#include "agents/loading-screen/ILoadingScreenControl.h"
#include "agents/popups/IPopupManagerControl.h"
#include "content/assets/TextAsset.h"
#include "content/entities/RequestOperator.h"
#include "content/entities/RequestOperatorAsync.h"
#include "content/loading/BiLoadManager.h"
#include "content/loading/PlatformLoadingException.h"
#include "content/loading/SkuLoader.h"
#include "engine/text/Strings.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "instructions/model/Brick.h"
#include "instructions/model/BuildingExperience.h"
#include "services/ab-tests/AbTestFramework.h"
#include "services/events/PlatformEvents.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingService.h"
#include "single-user/experience/VanillaExperience.h"
#include "single-user/experience/VanillaExperienceAppSettings.h"
#include "single-user/experience/VanillaExperiments.h"
#include "single-user/previewer/IModelPreviewerControl.h"
#include "single-user/rewards/BadgeMappingManager.h"
#include "single-user/small-parts-warning/ISmallPartsWarningControl.h"
#include "single-user/step-view/IScreenshotController.h"
#include "single-user/step-view/ITimelineViewControl.h"
#include "single-user/step-view/ScreenshotControllerContext.h"
#include "single-user/vocabulary/IExperienceHandler.h"
#include "ui-kit/display/OrientationManager.h"

namespace QudaPlatform {
namespace {

/// Of each frame, so that the loading screen keeps moving while downloads are finished.
constexpr int COMPLETION_BUDGET_MILLISECONDS = 100;
// An age, compared with the product's Suitability using >=: a suitability of 18 counts as adult,
// 17 does not.
constexpr int ADULT_AGE = 18;
constexpr int SMALL_PARTS_WARNING_SORT_ORDER = 1000;

// Makes a new FranchiseData on each call. Without a model the result is null, which
// ApplyEnrichmentTheme relies on to try the next source.
Ref<FranchiseData> ThemeOf(const std::shared_ptr<FranchiseDataModel>& model) {
    return model ? Make<FranchiseData>(*model) : nullptr;
}

// The submodel named "sm01" in any letter case wins wherever it stands in the list; otherwise the
// first one is taken. The result is null for a product without submodels, which matters because
// themes are chosen before the start-up flow turns such a product away.
SubModelInfo* SubModelThatSetsTheTheme(const SkuInfo& sku) {
    for (SubModelInfo* subModel : sku.SubModels)
        if (Strings::EqualsIgnoreCase(subModel->Name, "sm01")) return subModel;
    return sku.SubModels.empty() ? nullptr : sku.SubModels.front().Get();
}

// Collects over all submodels and all four kinds of bag, the excluded and loose ones too. Being a
// set, it holds a design once however often it is packed: designs 7, 7 and 9 give {7, 9}.
OrderedSet<std::int64_t> BaggedDesignIds(const SkuInfo& sku) {
    OrderedSet<std::int64_t> ids;
    const auto add = [&](const MekLib::Bag& bag) {
        for (const MekLib::Brick* brick : bag.Bricks) ids.insert(brick->Design.Id);
    };
    for (SubModelInfo* subModel : sku.SubModels) {
        const MekLib::BagStructure& bags = Require(subModel->BuildingExperience()).Bags;
        for (const auto* kind : {&bags.Numbered, &bags.ColorSorted, &bags.Excluded}) std::ranges::for_each(*kind, add);
        add(bags.Loose);
    }
    return ids;
}

} // namespace

// Picks one of three ways in: a failure that was already known, the model preview, or the full
// start. Failures of the last two are taken as values through Settled(), since C++ allows no
// co_await inside a catch block and the popup has to be awaited.
Task<> VanillaExperience::DoStartExperience() {
    if (LoadArgs.SkuId.empty()) {
        Engine::Log::Error("No SKU ID given");
        co_return RequestExperienceExit();
    }
    // A static setting that is not tied to this experience, so it is set before this flow requests
    // its first download.
    RequestOperator::OnCompleteThrottleLimit = COMPLETION_BUDGET_MILLISECONDS;
    if (StartFailure) {
        // The popup stands over the loading screen, so that the child never sees a blank one.
        ShowLoadingScreen(Make<SubscribableProgress<float>>(), Make<SubscribableProgress<float>>());
        RaiseOnExperienceStartEvent();
        co_return co_await HandleStartFailure(StartFailure, false);
    }

    if (_appSettings->ExperienceOverwrite == ExperienceOverwrite::ModelPreview) {
        const std::exception_ptr failure = co_await RunModelPreview(LoadingToken()).Settled();
        // The setting is read again because it can change while the preview is awaited. A failure
        // of a preview that has since been left is dropped, with no popup.
        const bool hasMovedOn = _appSettings->ExperienceOverwrite != ExperienceOverwrite::ModelPreview;
        if (failure && !hasMovedOn) co_await HandleStartFailure(failure);
        co_return;
    }

    // Kept in a named variable because it is read twice: Settled() tells whether it failed, and
    // Result() is asked for only when it did not.
    const Task<bool> start = LoadAndOpenFirstScreen(LoadingToken());
    // As at a failure before the start, the popup stands over the loading screen: hidden, it left a black screen.
    if (const std::exception_ptr failure = co_await start.Settled())
        co_await HandleStartFailure(failure, false);
    else if (!start.Result())
        co_return;
    // Reached after a handled failure as well as after a successful start. Only a false result
    // skips it.
    Log("Start experience load completed!");
    OnExperienceStartFinished();
}

/// False when no screen of the mode's own opens: in explore mode, or when there is nothing to build.
Task<bool> VanillaExperience::LoadAndOpenFirstScreen(CancellationToken token) {
    // Two separate progresses feed one loading screen: this one follows the SKU, theme and
    // enrichment downloads, the other the building instructions.
    const auto skuProgress = Make<SubscribableProgress<float>>();
    const auto rootBuildProgress = Make<SubscribableProgress<float>>();
    ShowLoadingScreen(skuProgress, rootBuildProgress);
    RaiseOnExperienceStartEvent();

    Log("Start loading SKU assets: " + LoadArgs.SkuId);
    // Fills the SkuAssetAccessor member, which the next line and nearly every later step read.
    co_await LoadSkuAssetAccessor(skuProgress->Reporter(), token);
    const Ref<SkuInfo> sku = SkuAssetAccessor->SkuInfo;
    VanillaExperiments::HandleAnimatedBuildingABTest(*sku, *AbTestFramework);
    Log("Get Configuration accessor: " + LoadArgs.SkuId);
    // Awaited only for its effect on the load manager; the accessor it yields is not kept here.
    co_await BiLoadManager->GetConfigurationAccessor(token);
    co_await LoadThemeAndEnrichment(skuProgress->Reporter(), token);
    // Needs the enrichment loaded just above. With true the theme also becomes the default one;
    // the second call, after the global data, only applies it.
    ApplyEnrichmentTheme(true);
    SetupProgressTrackers();
    Log("Get Global data accessor: " + LoadArgs.SkuId);
    _globalDataAccessor = co_await BiLoadManager->GetGlobalDataAccessor(token);
    ApplyEnrichmentTheme(false);
    // Comes after both enrichment passes, so that an override asked for in the load arguments has
    // the last word on the theme.
    co_await ApplyFranchiseOverride();
    SkuLoaded(LoadArgs.SkuId);

    // The cameras are fitted to the screen as it will be.
    if (OrientationManager->IsRefreshing()) co_await OrientationManager->WaitForRefreshed();
    // IsExploring reads this field, so it must be set before the choice between the modes further
    // down.
    _experienceType = co_await ResolveExperienceType(token);
    // A load can be cancelled during the awaits above. Without this check a cancelled start could
    // still go on to the popup or to the building instructions.
    token.ThrowIfCancellationRequested();
    if (sku->SubModels.empty()) {
        // Nothing to build: the popup's button leaves, and the start never finishes. The popup stands over the
        // loading screen, as that of any other failure does.
        co_await HandleLoadFailException(std::make_exception_ptr(PlatformLoadingException::SkuLoadFailedException()),
                                         Bind(this, &VanillaExperience::LeaveAfterFailedStart));
        co_return false;
    }
    // Dispose releases the submodels and infos held in this map, so whatever is loaded here must
    // end up in it. The call takes the cancellation source itself rather than the token.
    _subModelToBuildingInstructionInfos = co_await GetSubModelToBuildingInstructionInfos(
        rootBuildProgress->Reporter(), _globalDataAccessor, Require(CancellationTokenSource));
    token.ThrowIfCancellationRequested();

    // Explore mode overrides this again with Hidden in StartExploring, which runs later.
    if (sku->Suitability >= ADULT_AGE)
        PlatformAppSettingsController->SetOverrideElementOverviewPreferredState(ElementOverviewState::Open);
    _badgeMappingManager = VanillaExperiments::SetupVanillaAbTests(*sku, *AbTestFramework, *TrackingService,
                                                                   *PlatformAppSettingsController);
    Raise(DiagnosticsUpdatedEventArgument(DebugConstants::BI_SkuId, LoadArgs.SkuId));

    Log("Create Experience Handler: " + LoadArgs.SkuId);
    // The stored place is read in any case, but it picks the handler's first submodel only when
    // the user continues. Otherwise the handler gets null.
    const LastEntered lastEntered = _skuProgressController->GetLastEnteredSubModelAndPath();
    _experienceHandler = co_await CreateExperienceHandler(
        LoadArgs.Continue ? PathLookup::GetInitialSubmodel(*sku, lastEntered) : nullptr, token);
    // Hidden only once the handler exists. A failure in any step before this still has the loading
    // screen behind its popup.
    HideLoadingScreen();

    // Tested before explore mode, so an export runs as an export even when the experience type is
    // Explore.
    if (LoadArgs.ScreenshotController) {
        // The exporter takes the builder's place: no mode's screen, and nobody to warn of small parts.
        StartExport();
    } else if (IsExploring()) {
        StartExploring();
        // False makes DoStartExperience return without OnExperienceStartFinished, and the popup
        // sorting below is skipped as well.
        co_return false;
    } else {
        ResumeOrShowMode();
        CreateAndShowSmallPartsWarning();
    }
    // Done last, when the mode's screen and the small parts warning have been asked for, so that
    // popups are put on top of what is already there.
    PopupManager->GetSortingManager()->InsertTop(PopupManager->GetUIPresentationSortOrder());
    co_return true;
}

// A shorter route than the full start: it loads the product and its trackers, but fetches no
// enrichment, global data or building instructions, and creates no experience handler.
Task<> VanillaExperience::RunModelPreview(CancellationToken token) {
    // The host's loading screen is the only one here.
    LoadingScreen->Hide();
    RaiseShowLoadingScreenEvent(false, ProgressIndicatorType::Bar);
    RaiseOnExperienceStartEvent();

    // The empty progress means that nothing is reported, as no progress bar of this experience is
    // showing.
    co_await LoadSkuAssetAccessor({}, token);
    SetupProgressTrackers();
    // The theme is worked out once, here. The callback holds its own reference to it, so the raw
    // pointer it hands out stays valid for as long as the callback exists. The host's loading
    // screen goes away only when the previewer reports that it is ready.
    _modelPreviewer = ControlFactory->Create<IModelPreviewerControl>(
        CreateModelPreviewerOptions{.SkuAssetAccessor = SkuAssetAccessor,
                                    .GetFranchiseData = [theme = GetFranchiseData()] { return theme.Get(); },
                                    .SkuProgressController = _skuProgressController,
                                    .OnReadyEvent = Bind(this, &VanillaExperience::HideLoadingScreen)},
        SortOrderArgument::Bottom(), ExperienceNaturalScaleRootCanvas);
    co_await _modelPreviewer->LoadAndShow(token);
}

// Does nothing when an accessor is already there, so a product loaded earlier is used again. A
// failed or cancelled load leaves the member unset, and the next call tries afresh.
Task<> VanillaExperience::LoadSkuAssetAccessor(Progress<> progress, CancellationToken token) {
    if (SkuAssetAccessor) co_return;

    Log("Get Sku Loader: " + LoadArgs.SkuId);
    const Ref<SkuLoader> loader = co_await BiLoadManager->GetSkuLoader(token, LoadArgs.SkuId, FranchiseManager->Factory,
                                                                       LoadArgs.SubmodelVXID, LoadArgs.Revision);
    Log("Get Sku Asset accessor: " + LoadArgs.SkuId);
    SkuAssetAccessor = co_await loader->Load(token, progress);
}

// Enrichment comes either ready-made in the load arguments or from a download. Both branches
// choose the franchise before they download its textures, so that order has to stay.
Task<> VanillaExperience::LoadThemeAndEnrichment(Progress<> progress, CancellationToken token) {
    const Ref<QudaPlatform::SkuAssetAccessor> product = SkuAssetAccessor;
    if (LoadArgs.EnrichmentModel) {
        for (SubModelInfo* subModel : product->SkuInfo->SubModels)
            subModel->SetEnrichmentData(ValueOr(*LoadArgs.EnrichmentModel, subModel->VxId));
        // Must follow the loop above, because GetFranchiseData looks at the submodels' enrichment
        // data first.
        co_await SelectAndApplyFranchise();
        co_await product->DownloadAllFranchiseTexturesAsync(token);
    } else {
        // The enrichment assets are still to be downloaded here, so this is a first choice of
        // theme. ApplyEnrichmentTheme looks again once this method is done.
        co_await SelectAndApplyFranchise();
        Log("Download choice moment assets: " + LoadArgs.SkuId);
        co_await product->DownloadChoiceMomentAssets(token, progress);
        Log("Load enrichment assets: " + LoadArgs.SkuId);
        // Kept in a member so that Dispose can unload the assets.
        _enrichmentAssets = co_await product->LoadEnrichmentAssets(token);
        co_await product->DownloadAllFranchiseTexturesAsync(token);
        Log("Load story data: " + LoadArgs.SkuId);
        co_await product->LoadStoryData(token);
    }
    token.ThrowIfCancellationRequested();
}

// A plain function that returns a task, not a coroutine: it hands on the override's task, or an
// empty one when the work is already done. Adding a co_await here would mean turning every return
// into co_return.
Task<> VanillaExperience::SelectAndApplyFranchise() {
    if (HasFranchiseOverride()) return ApplyFranchiseOverride();
    AdoptTheme(GetFranchiseData());
    ApplyCustomizations(*FranchiseManager->CurrentFranchiseData());
    return {};
}

// Sources in order: the enrichment theme of the deciding submodel, then its styled JSON, then the
// default theme or a named resource. The JSON counts only when the override is "none" in any
// letter case. With "None" and a complete asset that yields no theme, the result is the default
// theme.
Ref<FranchiseData> VanillaExperience::GetFranchiseData() const {
    const Ref<FranchiseFactory>& themes = FranchiseManager->Factory;
    const bool wantsProductsOwn = Strings::EqualsIgnoreCase(LoadArgs.FranchiseOverride, "none");
    if (SubModelInfo* subModel = SubModelThatSetsTheTheme(*SkuAssetAccessor->SkuInfo)) {
        const auto enrichment = subModel->EnrichmentData();
        if (enrichment && enrichment->FranchiseData) return ThemeOf(enrichment->FranchiseData);

        const Ref<JsonAsset>& styled = subModel->StyledThemeAsset;
        if (wantsProductsOwn && styled && styled->IsComplete()) {
            if (const Ref<FranchiseData> theme = themes->FromJson(styled->JsonText)) return theme;
        }
    }
    return wantsProductsOwn ? themes->Default() : themes->FromResources(LoadArgs.FranchiseOverride);
}

// Makes the theme current and default as well as applying it, unlike a bare ApplyFranchiseData
// call.
void VanillaExperience::AdoptTheme(FranchiseData* theme) {
    FranchiseManager->SetFranchiseData(theme);
    FranchiseManager->SetDefaultFranchiseData(theme);
    FranchiseManager->ApplyFranchiseData(theme);
}

void VanillaExperience::ApplyEnrichmentTheme(bool makeDefault) {
    const auto& subModels = SkuAssetAccessor->SkuInfo->SubModels;
    const auto enrichment = subModels.empty() ? nullptr : subModels.front()->EnrichmentData();
    // A product without submodels is handled here too: it has no enrichment, so the current theme
    // stays.
    if (HasFranchiseOverride() || !enrichment) return;

    Ref<FranchiseData> theme = ThemeOf(enrichment->FranchiseData);
    // The configuration's colour theme is only a stand-by for enrichment that brings no franchise
    // data.
    if (!theme && enrichment->Configuration) theme = ThemeOf(enrichment->Configuration->ColorTheme);
    if (theme && makeDefault)
        AdoptTheme(theme);
    else if (theme)
        FranchiseManager->ApplyFranchiseData(theme);
    // Runs even when no theme was found, and then customises whichever theme is current.
    ApplyCustomizations(*FranchiseManager->CurrentFranchiseData());
}

// Opens a path directly, without showing the mode's handler. The first submodel stands in for an
// id that is not found; front() is valid because LoadAndOpenFirstScreen has already ended the
// start of an empty product.
void VanillaExperience::StartExploring() {
    PlatformAppSettingsController->SetOverrideElementOverviewPreferredState(ElementOverviewState::Hidden);
    const SkuInfo& sku = *SkuAssetAccessor->SkuInfo;
    SubModelInfo* subModel = sku.FindSubModel(LoadArgs.SubmodelVXID);
    if (!subModel) subModel = sku.SubModels.front();
    StartPath(subModel, {PathLookup::GetFirstUnlockedPath(*subModel, *_progressLockImplementation)}, 0,
              StepSelectionMode::FirstStep);
}

/// An exporter takes the place of the builder: it is given one path at once, and the experience ends with its run.
void VanillaExperience::StartExport() {
    const SkuInfo& sku = *SkuAssetAccessor->SkuInfo;
    // With no id given there is no lookup, and the first submodel is exported.
    SubModelInfo* subModel = LoadArgs.SubmodelVXID.empty() ? nullptr : sku.FindSubModel(LoadArgs.SubmodelVXID);
    if (!subModel) subModel = sku.SubModels.front();
    // Only the root sub-build of the first instruction is exported. If there are no instructions,
    // no path is started and the check of the step view below ends the export.
    const auto& instructions = Require(subModel->BuildingExperience()).BuildingInstructions;
    if (!instructions.empty())
        StartPath(subModel, {instructions.front()->RootSubBuild}, 0, StepSelectionMode::FirstStep);
    // StartPath returns nothing that is checked here, so the presence of the step view is the sign
    // that the path opened.
    if (!_timelineView) {
        // Nobody is there to close a popup, or to leave the mode's screen that a failed path falls back to.
        Engine::Log::Error("The path to export did not open: " + subModel->VxId);
        return OnExportEnded();
    }
    IScreenshotController& exporter = *LoadArgs.ScreenshotController;
    if (!exporter.ShouldRun()) return;
    // The exporter is told which submodel and revision it works on before it starts on the
    // screenshots.
    exporter.SetVxId(subModel->VxId, subModel->Revision);
    exporter.ProcessScreenshots(_timelineView->GetScreenshotControllerContext(),
                                Bind(this, &VanillaExperience::OnExportEnded));
}

// Shared by a finished run and a path that did not open, so both leave by the same exit event.
void VanillaExperience::OnExportEnded() { Raise(ExitExperienceEventArgument()); }

// Resuming takes both the wish to continue and a last place that is still found in this product.
// If either is missing, the mode shows its own first screen.
void VanillaExperience::ResumeOrShowMode() {
    const PathLocation last = PathLookup::FindLastEntered(*SkuAssetAccessor->SkuInfo,
                                                          _skuProgressController->GetLastEnteredSubModelAndPath());
    if (LoadArgs.Continue && last)
        StartPath(last);
    else
        _experienceHandler->Show();
}

// Makes no age check of its own: the suitability goes to the control along with the design ids.
// The forced sort order sets its place among the controls without regard to the order of creation.
void VanillaExperience::CreateAndShowSmallPartsWarning() {
    const SkuInfo& sku = *SkuAssetAccessor->SkuInfo;
    const SmallPartsWarningCreateOptions options{.BrickDesignIds = BaggedDesignIds(sku),
                                                 .Suitability = sku.Suitability,
                                                 .Language = LoadArgs.Locale,
                                                 .SkuId = LoadArgs.SkuId};
    ControlFactory
        ->Create<ISmallPartsWarningControl>(options, SortOrderArgument::Force(SMALL_PARTS_WARNING_SORT_ORDER),
                                            ExperienceRootCanvas)
        ->Show();
}

// Tries the popup that fits the failure, then falls back to the general one for a failed SKU load.
// The caller decides whether the loading screen stays behind it; a cancelled start gets no popup,
// and the experience just leaves.
Task<> VanillaExperience::HandleStartFailure(std::exception_ptr failure, bool hidesLoadingScreen) {
    // The flow may resume after an await when the experience is already gone or on its way out,
    // and then there is nothing left to report to.
    if (IsDisposed() || _isLeaving) co_return;

    if (ExceptionAs<OperationCanceledException>(failure)) {
        TavoLogger::LogWarning(QudaPlatformLogCategories::Loaders, "Start experience was cancelled!");
        HideLoadingScreen();
        co_return LeaveAfterFailedStart();
    }

    if (hidesLoadingScreen) HideLoadingScreen();
    const Action<> leave = Bind(this, &VanillaExperience::LeaveAfterFailedStart);
    co_await HandleLoadFailException(failure, leave);
    // Read again because the popup's button can make the experience leave while the popup is
    // awaited. Without this check a second popup would follow the first.
    if (_isLeaving) co_return;

    // No popup fits this failure, but the flow has ended all the same.
    if (!ExceptionAs<RequestOperatorException>(failure)) Engine::Log::Exception(failure);
    co_await HandleLoadFailException(std::make_exception_ptr(PlatformLoadingException::SkuLoadFailedException()),
                                     leave);
}

// Puts a new source in place before the exit is raised, so that later work does not start with a
// token that is already cancelled. Tokens taken from the old source keep their state.
void VanillaExperience::LeaveAfterFailedStart() {
    CancellationTokenSource.emplace();
    Raise(ExitExperienceEventArgument());
}

} // namespace QudaPlatform
