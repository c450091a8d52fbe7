/*
 * Shows the finished model of a product's first sub-model, bringing its bricks in as they load.
 * LoadAndShow starts the timeline, the load and the visibility query, frames the still empty
 * scene, and then places bricks frame by frame before the camera moves in. HighlightToIndex splits
 * the bricks into solid and ghosted ones, for the slider and for the progress so far. The camera
 * setup needs the explosions manager, and the environment needs the view that the camera setup
 * finds, so their order is fixed.
 */
#include "content/drafts/SubBuildDraft.h"
#include "content/entities/RequestOperator.h"
#include "content/loading/SkuAssetAccessor.h"
#include "content/loading/SubBuildLoader.h"
#include "engine/storage/Resources.h"
#include "framework/agents/AgentFactory.h"
#include "rendering/BoundsTracker.h"
#include "rendering/TavoRenderPipeline.h"
#include "rendering/VisibilityManager.h"
#include "rendering/cameras/CameraPositioningBehaviour.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "scene/SceneBrick.h"
#include "scene/SceneBrickFactory.h"
#include "services/events/PlatformEvents.h"
#include "services/theming/FranchiseData.h"
#include "services/tracking/TrackingService.h"
#include "single-user/previewer/IModelPreviewerControl.h"
#include "single-user/previewer/ModelPreviewerPresentation.h"
#include "single-user/previewer/PreviewTimeline.h"
#include "single-user/vocabulary/ModeEvents.h"
#include "timeline-data/queries/BuildingExperienceExtensions.h"
#include "timeline/cameras/StepCameraProcessor.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/environment/ModelEnvironmentManager.h"
#include "timeline/explosions/ExplosionsManager.h"
#include "ui-kit/display/DisplayUtility.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

/// How many bricks ahead of the next one to place are fetched before all others.
constexpr int DOWNLOAD_WINDOW = 20;
// StreamBricks puts every brick in the waiting tier first and then lifts those inside the window
// to this one.
constexpr int URGENT_TIER = 1;
constexpr int WAITING_TIER = 2;

struct ModelPreviewerAbstraction final : Abstraction {
    ModelPreviewerAbstraction(CreateModelPreviewerOptions options, ITrackingService* trackingService)
        : Options(std::move(options)), TrackingService(trackingService) {}

    CreateModelPreviewerOptions Options;
    Handle<ITrackingService> TrackingService;
};

/// Frames the finished model, lets its bricks arrive in building order, and moves the camera in.
class ModelPreviewerControl final : public Control<ModelPreviewerPresentation, ModelPreviewerAbstraction>,
                                    public virtual IModelPreviewerControl {
public:
    using Control::Control;

    Task<> LoadAndShow(CancellationToken token) override {
        // With both sources linked, disposing the control ends the same waits as the caller's own
        // cancellation.
        token = CancellationTokenSource::Linked({token, _disposal.Token()}).Token();
        _startTime = Time::Real();
        Log("Starting model preview");
        Abstraction->TrackingService->UpdateScreen("Model previewer");
        _stepVisualizer =
            CreateChild<IStepVisualizerControl>(CreateStepVisualizerOptions{}, SortOrderArgument::Bottom());

        SkuAssetAccessor& product = *Abstraction->Options.SkuAssetAccessor;
        // Only the first sub-model is previewed, so the product must have at least one.
        SubModelInfo& subModel = *product.SkuInfo->SubModels.at(0);
        _instructions = subModel.BuildingExperience();
        Log("Building timeline");
        const Task<PreviewTimeline> timeline =
            PreviewTimeline::Build(subModel, Abstraction->Options.SkuProgressController);
        timeline.OnCompleted(Bind(this, [this] { Log("Done building timeline"); }));

        const FinishedModel model = FinishedModel::Of(subModel);
        Log("Starting to load subBuild draft and timelines");
        // The callback can deliver the draft before the load ends. _load is kept because a failure
        // must still reach the waits below.
        _load = product.GetSubBuildLoader(&subModel)->LoadSubBuild(model.Root, token, {},
                                                                   Bind(this, [this](SubBuildDraft* draft) {
                                                                       Log("Draft obtained");
                                                                       _draft = draft;
                                                                   }));
        Log("Constructing EOAH bi data");
        const Task<BrickList> visibleBricks = model.VisibleBricks(_instructions);
        visibleBricks.OnCompleted(Bind(this, [this] { Log("Done constructing EOAH bi data"); }));

        CreateExplosions(*model.View);
        SetUpCamera(model, subModel.ZemoraVersion());
        SetupModelEnvironment();
        Abstraction->Options.OnReadyEvent();

        while (!_draft || (!_draft->IsPartial() && !_load.IsCompleted())) co_await NextLoadingFrame(token);
        // The loop above lets go as soon as the draft is partial, so bricks can appear while the
        // rest is still loading.
        Log("Waiting for all steps to be built and EOAH view visibility to be ready");
        // Streaming needs both results: the steps give the order, and the visible set tells which
        // bricks to hide.
        co_await WhenAll({timeline, visibleBricks}).WithCancellation(token);
        Log("Done waiting for  all steps to be built and EOAH bi data");
        _timeline = timeline.Result();

        // The camera moves only after the last brick, because the shadow plane is measured from
        // all of them.
        const int placed = co_await StreamBricks(visibleBricks.Result(), token);
        co_await MoveCameraIn(token);
        Log(Format("Model preview ready: {0} bricks, {1} steps, {2} completed", placed, _timeline.Steps.size(),
                   _timeline.CompletedStepCount));
    }

private:
    using Self = ModelPreviewerControl;

    void Construct() override {
        Control::Construct();
        Presentation->BackClicked += Bind(this, [this] { Raise(ExitExperienceEventArgument{}); });
        Presentation->StartBuildingClicked += Bind(this, [this] { Raise(StartBuildingEventArgument{}); });
        Presentation->OnDrag += Bind(this, [this](int stepIndex) { HighlightToIndex(stepIndex, 0); });
        Presentation->PresentationRectChanged += Bind(this, &Self::OnPresentationRectChanged);
    }

    void OnDispose() override {
        // Cancelled first, so that a pending LoadAndShow is told to stop before the objects below
        // are gone.
        _disposal.Cancel();
        // The parts are checked because disposal can come before LoadAndShow has made them, and
        // the environment may have been skipped altogether.
        if (_modelEnvironmentManager) {
            _modelEnvironmentManager->Cleanup();
            _modelEnvironmentManager->GetSceneObject()->Destroy();
        }
        if (_explosionsManager) _explosionsManager->Cleanup();
        if (_bricksRoot) _bricksRoot->Destroy();
        if (TavoRenderPipeline* pipeline = TavoRenderPipeline::Instance()) pipeline->ReleaseRenderData();
    }

    void Log(const std::string& message) const {
        Engine::Log::Info(Format("[ModelPreviewer {0:F2}s] {1}", Time::Real() - _startTime, message));
    }

    /// The bricks of a failed load never arrive, so every wait for them looks at the load too.
    Task<> NextLoadingFrame(CancellationToken token) {
        // Result() throws the error of a failed load; after a success the wait is an ordinary
        // frame.
        if (_load.IsCompleted()) _load.Result();
        return NextFrame(token);
    }

    PlatformMainCamera* MainCamera() const {
        return _stepVisualizer->GetStepCamera()->RequireComponent<PlatformMainCamera>();
    }
    void Redraw() { Presentation->TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional); }

    void CreateExplosions(const MekLib::View& view) {
        Log("Creating explosions");
        // Parent of the explosion roots and the bricks, so destroying it in OnDispose clears the
        // whole model.
        _bricksRoot = SceneObject::Create("QudaSceneBricksRoot");
        ExplosionRoots roots;
        CreateExplosionRoots(view.Explosions, _bricksRoot->GetTransform(), roots);
        _explosionsManager = Make<ExplosionsManager>(_bricksRoot->GetTransform(), std::vector<Handle<ScenePart>>{},
                                                     roots, view.Explosions, _instructions);
        _explosionsManager->SetExplosions(view.Explosions);
    }

    static void CreateExplosionRoots(const ExplodeList& explosions, Transform* parent, ExplosionRoots& roots) {
        // Nested explosions get their root under that of the explosion around them, while roots
        // collects all levels. An empty list ends the recursion.
        for (const MekLib::Explode* explode : explosions)
            CreateExplosionRoots(explode->Explosions, ExplosionsManager::CreateRoot(*explode, parent, roots), roots);
    }

    void SetUpCamera(const FinishedModel& model, MekLib::ZemoraVersion version) {
        const auto arena = std::make_shared<TimelineArena>(_instructions);
        // Kept as a field because _viewInfo points to one of its views.
        _biStep = Make<ZemoraStep>(arena->Share(arena->New<CoreBiStep>(*arena, model.Step, nullptr, "")), nullptr);
        // The finished model's view must be among these: the camera code and the ground test both
        // work on the match through _viewInfo.
        for (ViewInfo* view : _biStep->EndOnHighViews)
            if (view->CoreViewInfo->View == model.View) _viewInfo = view;

        Log("Compute camera data");
        _stepCameraProcessor = Make<StepCameraProcessor>(_explosionsManager, IsOldVersion(version),
                                                         Presentation->GetPadding(), HasPreferredFitting(version));
        UpdateCameraDatas();
        UseCameraData(_zoomedOutCameraData);
        _stepVisualizer->Setup(_allBricks, _zoomedOutCameraData);
        Log("Camera positioned from EOAH view data");
    }

    // Works out both ends of the camera's move from the current screen and padding. The start is a
    // copy of the end, drawn back along the viewing direction by 0.3 of the focus distance: at a
    // distance of 10 it stands 3 further back, at the same angle.
    void UpdateCameraDatas() {
        const Vector2Int screen = DisplayUtility::GetScreenSize();
        _finalCameraData =
            _stepCameraProcessor->Compute(_biStep, _viewInfo, Presentation->GetPadding(), screen.x, screen.y);
        _zoomedOutCameraData = std::make_shared<StepCameraData>(*_finalCameraData);
        _zoomedOutCameraData->position -=
            _finalCameraData->rotation * Vector3::Forward * (0.3f * _finalCameraData->focusPointDistance);
    }

    // UpdateCameraDatas makes new objects each time, so the view and the gestures have to be
    // pointed at them again.
    void UseCameraData(const std::shared_ptr<StepCameraData>& cameraData) {
        _viewInfo->CameraData = cameraData;
        _stepVisualizer->SetGesturesReferenceCameraData(cameraData);
    }

    void OnPresentationRectChanged() {
        // The event is connected in Construct, so it can arrive before SetUpCamera has made the
        // processor.
        if (!_stepCameraProcessor || IsDisposed()) return;
        UpdateCameraDatas();
        UseCameraData(_finalCameraData);
        _stepVisualizer->MoveCamera(_zoomedOutCameraData, 0);
    }

    ModelEnvironmentConfiguration GetModelEnvironmentConfig() const {
        using Collection = ModelEnvironmentConfigurationCollection;
        const Ref<Collection> collection = Resources::Load<Collection>(Collection::RESOURCE_PATH);
        // The whole collection is searched for the product's own id first and only then for the
        // general entry, so a specific environment wins wherever it stands in the list.
        for (const std::string& skuId :
             {Abstraction->Options.SkuAssetAccessor->SkuInfo->Id, std::string("ModelPreviewer")})
            for (const ModelEnvironmentConfigurationEntry& entry : collection->Configurations)
                if (entry.SkuId == skuId) return Require(entry.Configuration);
        throw KeyNotFoundException("There is no model environment for the previewer.");
    }

    void SetupModelEnvironment() {
        const FranchiseData& theme = Require(Abstraction->Options.GetFranchiseData());
        // A copy, so setting the theme's colors does not change the loaded collection.
        ModelEnvironmentConfiguration configuration = GetModelEnvironmentConfig();
        configuration.BackgroundColor = theme.BxDark();
        configuration.GroundPlaneColor = theme.BxLight();
        _stepVisualizer->SetVerticalCameraRotationLimit(configuration.CameraRotationLimit);

        // When the plane would cut through bricks, the manager stays null, which AddToModel and
        // OnDispose allow for.
        if (const auto cut = ModelEnvironmentManager::TestGroundPlaneIntersection(_viewInfo); cut.Intersects) {
            return Engine::Log::Warning(
                Format("[ModelPreviewer] Skipping model environment: ground plane cuts through the model "
                       "({0}/{1} bricks below, deepest penetration {2:F4}).",
                       cut.BricksBelow, cut.TotalBricks, cut.DeepestPenetration));
        }
        _modelEnvironmentManager =
            SceneObject::Create("ModelEnvironmentManager")->AddComponent<ModelEnvironmentManager>();
        _modelEnvironmentManager->SetEnvironment(MainCamera(), configuration, _viewInfo);
    }

    /// The bricks of the steps in turn, then those that belong to none.
    BrickList InstantiationOrder() const {
        // With steps {a, b} and {c, b} and drafts for a, b, c and d, the result is a, b, c, d, as
        // the set ignores repeats. A brick without a draft is left out, so StreamBricks can look
        // up each one with at().
        BrickSet order;
        for (const BrickList& step : _timeline.Steps)
            for (MekLib::Brick* brick : step)
                if (_draft->BricksMap.contains(brick)) order.insert(brick);
        for (const auto& [brick, draft] : _draft->BricksMap) order.insert(brick);
        return ToVector(order);
    }

    /// Places the bricks as their geometry arrives, for at most two frame times a frame. Gives how many there were.
    Task<int> StreamBricks(BrickList visibleBricks, CancellationToken token) {
        const auto drafts = _draft->BricksMap;
        const BrickList order = InstantiationOrder();
        const BrickSet visible(visibleBricks.begin(), visibleBricks.end());
        const BrickBagMap bags = GetBrickBagMapping(*_instructions, order);
        for (MekLib::Brick* brick : order) RequestOperator::Instance().SetPriority(drafts.at(brick), WAITING_TIER);

        // next is the first brick not yet dealt with, and promotedUpTo is the end of the stretch
        // already looked at for promotion. With 100 bricks the first pass covers 0 to 19; if next
        // has reached 5, the following pass covers 20 to 24. No brick is lifted twice.
        int next = 0, promotedUpTo = 0;
        while (true) {
            for (; promotedUpTo < std::min(next + DOWNLOAD_WINDOW, Count(order)); ++promotedUpTo)
                if (BrickDraft* draft = drafts.at(order[promotedUpTo]); !draft->IsComplete())
                    RequestOperator::Instance().SetPriority(draft, URGENT_TIER);

            // The loop stops at the first brick that is not complete, even if later ones are,
            // which keeps the building order. Time is asked about last, so a frame break is logged
            // only when a brick was ready to place.
            SceneBrickList placed;
            for (const double start = Time::Real();
                 next < Count(order) && drafts.at(order[next])->IsComplete() && HasTimeLeft(start); ++next) {
                MekLib::Brick* brick = order[next];
                // The place in the draft map tells apart bricks of one design: design 12 at place
                // 7 is named 12-7.
                const std::string name = Format("{0}-{1}", brick->Design.Id, drafts.find(brick) - drafts.begin());
                SceneBrick* sceneBrick = SceneBrickFactory::CreateBrick(
                    drafts.at(brick), brick, _bricksRoot->GetTransform(), name, ValueOr(bags, brick));
                // Such a brick is passed over but still counted, since next moves on all the same.
                if (!sceneBrick) continue;
                placed.emplace_back(sceneBrick);
                // Hidden bricks stay out of this map, so the slider makes them neither solid nor
                // ghosted.
                if (visible.contains(brick)) _brickToSceneBrick[brick] = sceneBrick;
                VisibilityManager::SetVisibility(sceneBrick, visible.contains(brick) ? SceneBrickVisibility::Visible
                                                                                     : SceneBrickVisibility::Hidden);
            }
            if (!placed.empty()) AddToModel(placed);
            // Placing the last brick is not enough: the load must have succeeded too, and a failed
            // one throws from NextLoadingFrame instead.
            if (_load.Status() == TaskStatus::Succeeded && next == Count(order)) co_return next;
            co_await NextLoadingFrame(token);
        }
    }

    bool HasTimeLeft(double frameStart) const {
        // A target of 0 or less cannot serve as a divisor, so the screen's refresh rate stands in.
        // At 60 frames a second the budget is about 33 milliseconds. It is checked between bricks,
        // so a slow brick can still run over it.
        const int frameRate = FrameLoop::TargetFrameRate() > 0 ? FrameLoop::TargetFrameRate() : Screen::RefreshRate();
        const double elapsed = Time::Real() - frameStart;
        if (elapsed <= 2.0 / frameRate) return true;
        Log(Format("Frame break: {0:F0} ms - Frame: {1}", elapsed * 1000, Time::FrameCount()));
        return false;
    }

    void AddToModel(const SceneBrickList& bricks) {
        // New parts are registered while the explosions are undone, and then old and new parts are
        // exploded together.
        _explosionsManager->RevertExplosions();
        for (const SceneBrick* brick : bricks)
            _explosionsManager->RegisterParts({brick->Parts.begin(), brick->Parts.end()});
        _explosionsManager->ApplyExplosions();
        Append(_allBricks, bricks);
        if (_modelEnvironmentManager) _modelEnvironmentManager->UpdateGroundPlaneHeight(_allBricks);
        Redraw();
    }

    Task<> MoveCameraIn(CancellationToken token) {
        // Index n stands for the first n steps, so the slider ends at the number of steps and not
        // one below.
        Presentation->SetSliderMaxValue(Count(_timeline.Steps));
        // The view took its own copy of the list while that was still empty.
        _stepVisualizer->Setup(_allBricks, _zoomedOutCameraData);
        MainCamera()->SetShadowPlanePosition({0, BoundsTracker::GetShadowPlaneHeight(_allBricks), 0});
        _stepVisualizer->EnableShadows(true);
        const Handle<CameraPositioningBehaviour> camera = MainCamera()->RequireComponent<CameraPositioningBehaviour>();
        const std::shared_ptr<AnimationMonitor> monitor = Presentation->StartCameraAnimation();
        if (_timeline.CompletedStepCount > 0) {
            HighlightToIndex(_timeline.CompletedStepCount, 0.5f);
            Presentation->SetSliderIndex(_timeline.CompletedStepCount);
        }
        while (!monitor->IsComplete) {
            // Both ends are read anew each frame, so data replaced by a change of the view's size
            // is taken up during the move.
            camera->SetAnimationProgress(*_zoomedOutCameraData, *_finalCameraData, monitor->Progress);
            Redraw();
            co_await NextFrame(token);
        }
        // The last progress applied may fall short of the end, so the camera is set exactly there.
        camera->Position(_finalCameraData);
        UseCameraData(_finalCameraData);
        Redraw();
    }

    /// Shows the first steps solid, and ghosts the rest.
    void HighlightToIndex(int stepIndex, float ghostDuration) {
        // The slider can move before any brick is placed, and then there is nothing to split.
        if (_brickToSceneBrick.empty() || IsDisposed()) return;
        BrickSet built;
        // With steps {a}, {b, c} and {d}, index 2 makes a, b and c solid and d a ghost. A negative
        // index counts as 0, and take stops at the last step when the index is too large. A
        // visible brick that belongs to no step becomes a ghost.
        for (const BrickList& step : _timeline.Steps | std::views::take(std::max(stepIndex, 0)))
            built.insert(step.begin(), step.end());
        SceneBrickList solid, ghosted;
        for (const auto& [brick, sceneBrick] : _brickToSceneBrick)
            (built.contains(brick) ? solid : ghosted).push_back(sceneBrick);
        _stepVisualizer->ShowBricks(solid, 0);
        _stepVisualizer->GhostBricks(ghosted, ghostDuration, AlphaLevel::One, AlphaLevel::Ghost);
        Redraw();
    }

    CancellationTokenSource _disposal;
    double _startTime = 0;
    std::shared_ptr<MekLib::BuildingExperience> _instructions;
    Task<> _load;
    Ref<SubBuildDraft> _draft;
    PreviewTimeline _timeline;

    Handle<IStepVisualizerControl> _stepVisualizer;
    Handle<SceneObject> _bricksRoot;
    Ref<ExplosionsManager> _explosionsManager;
    Handle<ModelEnvironmentManager> _modelEnvironmentManager;
    // Every brick placed so far, hidden ones included.
    SceneBrickList _allBricks;
    /// Only the bricks that the finished model shows.
    OrderedMap<MekLib::Brick*, Handle<SceneBrick>> _brickToSceneBrick;

    Ref<ZemoraStep> _biStep;
    Handle<ViewInfo> _viewInfo;
    Ref<StepCameraProcessor> _stepCameraProcessor;
    std::shared_ptr<StepCameraData> _finalCameraData;
    std::shared_ptr<StepCameraData> _zoomedOutCameraData;
};

const AgentKind<IModelPreviewerControl, CreateModelPreviewerOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<ModelPreviewerPresentation>(request);
    // The host's presentation is optional, so TryGet may find none. It is set before the control
    // is made, as Construct begins to listen to the view.
    view->SetOverride(factory.Container->TryGet<IOverrideableModelPreviewerPresentation>());
    const auto data = Make<ModelPreviewerAbstraction>(request.Options, factory.Get<ITrackingService>());
    return Make<ModelPreviewerControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
