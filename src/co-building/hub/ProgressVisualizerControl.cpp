/*
 * Shows the whole model on a 3D step view that is handed in, with finished sub-builds solid, and
 * puts scenery around it. Finished sub-builds reach the control in two ways: the server's list,
 * asked for at every show, and single messages that the abstraction filters from the connection.
 * Both feed one store of known sub-builds, which is kept across hides and from which the answers
 * to `RequestOpaqueBricks` are worked out. Drawing on the step view is left to moments when the
 * view is active or a caller asks for it, while the store grows even when hidden.
 */
#include <limits>
#include <unordered_set>

#include "co-building/connection/CompletedSubBuildsRequestHandler.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/hub/IProgressVisualizerControl.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/timeline/EndOnAHighTimelineBuilder.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "engine/text/Format.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "rendering/environment/ModelEnvironmentConfiguration.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/TimelineData.h"
#include "timeline/environment/ModelEnvironmentManager.h"
#include "ui-kit/Kit.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform::CoBuilding {
namespace {

using CompletedList = std::shared_ptr<CompletedSubBuildsData>;
using SubBuildItems = std::vector<std::shared_ptr<SubBuildItemData>>;

// The handler reports a refused or stopped request through the same failure callback as a real
// error, so `OnListFailed` compares the message with these two texts to tell them apart.
constexpr auto ALREADY_REQUESTING = RequestAsyncHandler<CompletedList>::RequestFailedAlreadyRequesting;
constexpr auto CANCELED = RequestAsyncHandler<CompletedList>::RequestFailedCanceled;

/// The 3D view of the whole model has nothing of its own to draw but a loading mark and the scenery around the
/// model, which lives on the view's object.
class ProgressVisualizerPresentation final : public Presentation {
public:
    // The root stretches over its parent, so it has to let touches through to what lies beneath
    // it. The panel starts inactive.
    static Ui::Node Template() {
        using namespace Kit;
        using Self = ProgressVisualizerPresentation;
        // clang-format off
        return Node().Stretch().PassTouches().Children({
            Card("LoadingPanel", Colors::Layer::Default, BorderRadius::Round).Size(64).At(Align::Top, {0, -24})
                .Inactive().Into(&Self::_loadingPanel).Children({
                Icon("Hourglass", Types::Icon::Hourglass, 36).At(Align::Center),
            }),
        });
        // clang-format on
    }

    void SetLoading(bool loading) {
        if (_loadingPanel) _loadingPanel->SetActive(loading);
    }

    void ApplyModelEnvironmentConfiguration(PlatformMainCamera* camera, ModelEnvironmentConfiguration configuration,
                                            const ViewInfo* view, bool animated) {
        // The ground plane is tested against the model before anything is set up. A model that
        // reaches below it keeps its plain surroundings, since the plane would cut through the
        // bricks.
        if (const auto cut = ModelEnvironmentManager::TestGroundPlaneIntersection(view); cut.Intersects) {
            Log::Warning(Format("[ProgressVisualizer] Skipping model environment: ground plane cuts through the model "
                                "({0}/{1} bricks below, deepest penetration {2:F4}).",
                                cut.BricksBelow, cut.TotalBricks, cut.DeepestPenetration));
            return;
        }
        // The component sits on the view's own object and is found again at later shows, so
        // repeated calls work on one manager instead of stacking several.
        _modelEnvironmentManager = GetSceneObject()->GetOrAddComponent<ModelEnvironmentManager>();
        _modelEnvironmentManager->SetEnvironment(camera, std::move(configuration), view, animated);
    }

    // Cleans up what the manager set but keeps the component for the next show. The handle is
    // empty until an environment has been applied once, and then there is nothing to revert.
    void RevertModelEnvironmentConfiguration() {
        if (!_modelEnvironmentManager)
            return Log::Warning("ModelEnvironmentManager is not initialized. Call SetupModelEnvironment first.");
        _modelEnvironmentManager->Cleanup();
    }

    // There is no animation: the object is switched on and the callback runs before this returns.
    // `Hide` works the same way, so code after either call can rely on the new state.
    void Show(Action<> onComplete) override {
        ShowImmediate();
        if (onComplete) onComplete();
    }
    void Hide(Action<> onComplete) override {
        HideImmediate();
        if (onComplete) onComplete();
    }
    void ShowImmediate() override { GetSceneObject()->SetActive(true); }
    void HideImmediate() override { GetSceneObject()->SetActive(false); }

protected:
    void InternalOnDestroy() override {
        if (_modelEnvironmentManager) _modelEnvironmentManager->Destroy();
    }

private:
    Handle<SceneObject> _loadingPanel;
    Handle<ModelEnvironmentManager> _modelEnvironmentManager;
};

const Ui::ViewTemplate<ProgressVisualizerPresentation> TEMPLATE{"Presentations/CoBuilding/ProgressVisualizer"};

/// The connection's side of the whole model: finished sub-builds as they are listed and as they come in, and the
/// product's scenery.
class ProgressVisualizerAbstraction final : public Abstraction {
public:
    explicit ProgressVisualizerAbstraction(CreateProgressVisualizerViewOptions options)
        : _options(std::move(options)) {}

    // Raised with data that is never null, because `OnSubBuildMessage` drops messages without any.
    // `OnSubBuildCompleted` in the control reads the fields without a check of its own.
    Event<const std::shared_ptr<SubbuildData>&> SubBuildCompleted;

    IConnectionManager* ConnectionManager() const { return _options.ConnectionManager; }
    CoBuilding::VarnelFranchiseData* VarnelFranchiseData() const { return _options.VarnelFranchiseData; }
    IStepVisualizerControl* StepVisualizerControl() const { return _options.StepVisualizerControl; }
    QudaPlatform::TimelineContext* TimelineContext() const { return _options.TimelineContext; }
    void SetTimelineContext(QudaPlatform::TimelineContext* context) { _options.TimelineContext = context; }
    VarnelInstructionsTimeline* TimeLine() const { return _options.TimeLine; }
    CoBuilding::EoahViewType EoahViewType() const { return _options.EoahViewType; }
    // Without a connection the session counts as not complete.
    bool IsSessionCompleted() const { return ConnectionManager() && ConnectionManager()->IsComplete(); }

    ISubBuildsListRequestHandler* SubBuildsList() const {
        return ConnectionManager() ? &ConnectionManager()->SubBuildsListRequestHandler() : nullptr;
    }
    // Without a connection neither callback runs, so a caller must not wait on them. Otherwise a
    // request made while another is running ends in `onFailed`.
    void RequestSubBuildsList(Action<CompletedList> onComplete, Action<std::string> onFailed) {
        if (ISubBuildsListRequestHandler* list = SubBuildsList())
            list->RequestAsync(std::move(onComplete), std::move(onFailed), false);
    }
    /// Only a request that is still waiting is stopped; it then fails with "canceled".
    void CancelSubBuildRequest() {
        if (ISubBuildsListRequestHandler* list = SubBuildsList(); list && list->IsWaitingForResponse())
            list->ForceStopRequest();
    }

    // Works out the scenery on first need and keeps it. An empty result is not kept as final: the
    // next call looks at the theme again, but does not load the collection again.
    std::optional<ModelEnvironmentConfiguration> GetModelEnvironmentConfiguration() {
        if (_modelEnvironmentConfiguration) return _modelEnvironmentConfiguration;
        // The flag is set before loading and tells that loading was tried, not that it worked. A
        // missing collection is therefore loaded and logged once, not at every show.
        if (!std::exchange(_collectionLoaded, true)) {
            _modelEnvironmentConfigurationCollection = Resources::Load<ModelEnvironmentConfigurationCollection>(
                ModelEnvironmentConfigurationCollection::RESOURCE_PATH);
            if (!_modelEnvironmentConfigurationCollection)
                Log::Error("ModelEnvironmentConfigurationCollection is null");
        }
        if (!_modelEnvironmentConfigurationCollection) return std::nullopt;
        _modelEnvironmentConfiguration =
            _modelEnvironmentConfigurationCollection->GetConfigurationForSku(_options.SkuId);
        CoBuilding::VarnelFranchiseData* theme = VarnelFranchiseData();
        // The theme has the last word: without model-compatible data there is no scenery, even
        // when the collection has an entry for the product.
        if (!theme || !theme->HasEnvModelCompatibleData()) return _modelEnvironmentConfiguration = std::nullopt;
        if (_modelEnvironmentConfiguration) {
            // The theme's colours replace those of the collection in the kept copy. They are read
            // once, so a theme whose colours change after the first success is not followed.
            _modelEnvironmentConfiguration->BackgroundColor = theme->EnvironmentModelBackgroundColor();
            _modelEnvironmentConfiguration->GroundPlaneColor = theme->EnvironmentModelGroundColor();
        }
        return _modelEnvironmentConfiguration;
    }

    // Starts passing on the connection's messages; `Dispose` removes the same binding. The control
    // subscribes to `SubBuildCompleted` before calling this, so that no message finds the event
    // without a listener.
    void Listen() {
        if (IConnectionManager* connection = ConnectionManager())
            connection->OnSubBuildMessage += Bind(this, &ProgressVisualizerAbstraction::OnSubBuildMessage);
    }
    void Dispose() override {
        if (IConnectionManager* connection = ConnectionManager())
            connection->OnSubBuildMessage -= Bind(this, &ProgressVisualizerAbstraction::OnSubBuildMessage);
    }

private:
    void OnSubBuildMessage(const std::string& opCode, const std::shared_ptr<SubbuildData>& data) {
        if (opCode == WebSocketMessageBroadcast::MessageSubbuildCompleted && data) SubBuildCompleted(data);
    }

    CreateProgressVisualizerViewOptions _options;
    bool _collectionLoaded = false;
    Ref<ModelEnvironmentConfigurationCollection> _modelEnvironmentConfigurationCollection;
    std::optional<ModelEnvironmentConfiguration> _modelEnvironmentConfiguration;
};

/// Draws the whole model on the shared 3D view with what the party has finished solid, and pops each sub-build in
/// as the server reports it finished.
class ProgressVisualizerControl final : public Control<ProgressVisualizerPresentation, ProgressVisualizerAbstraction>,
                                        public virtual IProgressVisualizerControl {
public:
    using Control::Control;

    void SetTimelineContext(QudaPlatform::TimelineContext* timelineContext) override {
        // Only `BricksOf` reads the context after construction. It drops bricks outside
        // `_fullBricksList`, so a new context cannot bring foreign bricks into the shown model.
        Abstraction->SetTimelineContext(timelineContext);
    }
    // Asks the hierarchy, so the view also counts as inactive while a parent of it is switched
    // off.
    bool IsActive() const override { return Presentation->GetSceneObject()->ActiveInHierarchy(); }
    const SceneBrickList& GetEoahBricksList() const override { return _fullBricksList; }

    void ShowAllBricks() override {
        if (IStepVisualizerControl* view = Abstraction->StepVisualizerControl()) {
            view->ResetOutline();
            view->ShowBricks(_fullBricksList, 0);
        }
        Presentation->TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional);
    }

    // Chooses between answering now and waiting. A complete session gets the whole model at once.
    // Waiting happens only while no sub-build is known and a request is running; as soon as one is
    // known, the answer comes within this call, even if a newer list is on its way.
    void RequestOpaqueBricks(SceneBrickList currentStepActiveBricks, Action<SceneBrickList> onComplete) override {
        if (Abstraction->IsSessionCompleted()) return Answer(onComplete, _fullBricksList);
        ISubBuildsListRequestHandler* list = Abstraction->SubBuildsList();
        if (_currentSubBuilds.empty() && list && list->IsWaitingForResponse())
            return AnswerWhenListArrives(std::move(currentStepActiveBricks), std::move(onComplete)).Forget();
        // No request is running here, but the handler may still hold a list from an earlier one,
        // which is taken over before answering.
        if (_currentSubBuilds.empty() && list) Remember(list->SubBuildsCompleted());
        // A builder who joined a party late has built nothing yet, while the others may have built much: the whole
        // model is drawn until the server's list comes, which then ghosts what is not finished.
        if (_currentSubBuilds.empty() && !_hasHeardList) _wholeForWantOfList = currentStepActiveBricks;
        AnswerWithKnown(currentStepActiveBricks, onComplete);
    }

    void ToggleBricks(SceneBrickList bricks, bool toggle) override {
        // The list in the answer is ignored, since the bricks drawn are the caller's own. The
        // request serves as a wait: with nothing known and a list on its way, the change is made
        // only after that request has ended.
        RequestOpaqueBricks(bricks, Bind(this, [this, bricks, toggle](const SceneBrickList&) {
                                IStepVisualizerControl* view = Abstraction->StepVisualizerControl();
                                if (!view) return;
                                if (!toggle) return view->HideBricks(bricks, 0);
                                // Ghosting covers the whole model, the given bricks included, so
                                // it has to come before they are shown. In the other order they
                                // would end up ghosted too.
                                view->GhostBricks(_fullBricksList, 0);
                                view->ShowBricks(bricks, 0);
                            }));
    }

    void Show(Action<> onComplete) override {
        ApplyModelEnvironment(true);
        Presentation->Show(std::move(onComplete));
        // Asked for last, because both `OnListResponse` and `OnListFailed` look at `IsActive` and
        // need the view to be switched on by then.
        RequestList();
    }
    void ShowImmediate(Action<> onComplete) override {
        Presentation->BeginHighRefreshRate(HighRefreshRateType::TwoDimensional);
        Presentation->ShowImmediate();
        ApplyModelEnvironment(true);
        RequestList();
        if (onComplete) onComplete();
    }
    void Hide(Action<> onComplete) override {
        // The cancellation is reported a frame later. By then the view is hidden, so
        // `OnListFailed` does not ask again unless a new show has come in between.
        Abstraction->CancelSubBuildRequest();
        RevertModelEnvironment();
        Presentation->EndHighRefreshRate(HighRefreshRateType::ThreeDimensional);
        Presentation->Hide(Bind(this, [this, onComplete = std::move(onComplete)] {
            Presentation->EndHighRefreshRate(HighRefreshRateType::TwoDimensional);
            if (onComplete) onComplete();
        }));
    }
    void HideImmediate(Action<> onComplete) override {
        Abstraction->CancelSubBuildRequest();
        RevertModelEnvironment();
        Presentation->HideImmediate();
        if (onComplete) onComplete();
        Presentation->EndHighRefreshRate(HighRefreshRateType::TwoDimensional);
    }

protected:
    void Construct() override {
        Control::Construct();
        Presentation->HideImmediate();
        Presentation->SetLoading(false);
        HideImmediate({});
        Abstraction->SubBuildCompleted += Bind(this, &ProgressVisualizerControl::OnSubBuildCompleted);
        Abstraction->Listen();
        // The model is fixed here, once. Without a context or a fitting step the view stays null
        // and the brick list empty, and an answer of "the whole model" is then an empty list.
        if (QudaPlatform::TimelineContext* context = Abstraction->TimelineContext())
            if (const Ref<BiStep> step = EndOnAHighTimelineBuilder::StepOf(*context, Abstraction->EoahViewType()))
                _eoahView = step->CurrentView;
        if (_eoahView) _fullBricksList = _eoahView->ActiveBricks.ToVector();
    }

    void OnDispose() override {
        // Drops the control's own subscription; the one on the connection belongs to the
        // abstraction and goes in its `Dispose`.
        Abstraction->SubBuildCompleted -= Bind(this, &ProgressVisualizerControl::OnSubBuildCompleted);
    }

private:
    static void Answer(const Action<SceneBrickList>& onComplete, const SceneBrickList& bricks) {
        if (onComplete) onComplete(bricks);
    }

    // Counts the entries of this device's timeline that are a `ZemoraStep` and passes over other
    // kinds. With three entries of which two are such steps it gives 2; without a timeline it
    // gives 0.
    int InstructionStepCount() const {
        const VarnelInstructionsTimeline* timeline = Abstraction->TimeLine();
        if (!timeline) return 0;
        int count = 0;
        for (const Ref<TimelineStep>& step : timeline->Timeline()) count += step.As<ZemoraStep>() != nullptr;
        return count;
    }

    /// Adds the sub-builds whose ids are not known yet, and gives those. The ids are looked up in a set: a list of
    /// thousands, each compared with all before it, held a frame for a minute.
    SubBuildItems Remember(const SubBuildItems& subBuilds) {
        SubBuildItems added;
        for (const auto& subBuild : subBuilds) {
            // The null check has to come first, as the id is read right after it. `insert` reports
            // false for an id already in the set, so the ids a, b, a add a and b, and the same
            // list given again adds nothing.
            if (!subBuild || !_knownSubBuildIds.insert(subBuild->SubBuildId).second) continue;
            _currentSubBuilds.push_back(subBuild);
            added.push_back(subBuild);
        }
        return added;
    }

    /// The given bricks and those of every finished sub-build; the whole model when neither gives any, and while the
    /// party has built nothing and the builder no more than a step.
    void AnswerWithKnown(const SceneBrickList& currentStepActiveBricks, const Action<SceneBrickList>& onComplete) {
        // With no sub-build known, the builder's own steps decide. At 0 or 1 steps the answer is
        // the whole model, whatever bricks were given. At 2 steps, five given bricks are answered
        // with those five, and no given bricks with the whole model again.
        if (_currentSubBuilds.empty() && InstructionStepCount() < 2) return Answer(onComplete, _fullBricksList);
        if (_currentSubBuilds.empty())
            return Answer(onComplete, currentStepActiveBricks.empty() ? _fullBricksList : currentStepActiveBricks);
        // A set, because the given bricks may also belong to a finished sub-build. Given a and b,
        // with a sub-build of b and c, the answer holds a, b and c once each.
        SceneBrickSet solid(currentStepActiveBricks.begin(), currentStepActiveBricks.end());
        for (const auto& subBuild : _currentSubBuilds)
            for (const Handle<SceneBrick>& brick : BricksOf(subBuild->SubBuildId)) solid.insert(brick);
        Answer(onComplete, SceneBrickList(solid.begin(), solid.end()));
    }

    // The list that someone asked for answers, fails or times out; either way the caller gets what is known then,
    // so that a hub waiting on it goes on.
    Task<> AnswerWhenListArrives(SceneBrickList currentStepActiveBricks, Action<SceneBrickList> onComplete) {
        // Looks once per frame until the request has ended. The bricks and the callback are taken
        // by value because they must outlive the caller's own across the waits. `OnListResponse`
        // may remember the same list; whichever comes second finds the ids known and adds nothing.
        // The loop also ends when there is no handler, and the answer still follows.
        while (ISubBuildsListRequestHandler* list = Abstraction->SubBuildsList()) {
            if (!list->IsWaitingForResponse()) {
                Remember(list->SubBuildsCompleted());
                break;
            }
            co_await NextStage(FrameStage::Update);
        }
        AnswerWithKnown(currentStepActiveBricks, onComplete);
    }

    /// Only those of the shown model, in the order of the sub-build's own bricks. An id that the model lacks has none.
    SceneBrickList BricksOf(const std::string& subBuildId) const {
        QudaPlatform::TimelineContext* context = Abstraction->TimelineContext();
        ISubBuildInfo* subBuild =
            context && context->TimelineData ? context->TimelineData->GetSubBuildByIdFromRoot(subBuildId, -1) : nullptr;
        if (!subBuild) return {};
        const SceneBrickSet whole(_fullBricksList.begin(), _fullBricksList.end());
        SceneBrickSet own;
        for (const Ref<ZemoraStep>& step : subBuild->Steps) {
            // A step that has its own bricks for multi-builds is represented by those, and by its
            // plain bricks only when that set is empty.
            const SceneBrickSet& bricks =
                step->ActualBricksInMultiBuilds.empty() ? step->Bricks : step->ActualBricksInMultiBuilds;
            for (const Handle<SceneBrick>& brick : bricks)
                if (whole.contains(brick)) own.insert(brick);
        }
        return SceneBrickList(own.begin(), own.end());
    }

    void ShowSubBuild(const std::string& subBuildId) {
        if (IStepVisualizerControl* view = Abstraction->StepVisualizerControl()) {
            view->ResetOutline();
            view->ShowBricks(BricksOf(subBuildId), 0);
        }
        Presentation->TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional);
    }

    // A show may call this while an earlier request is still running. The refusal comes back
    // through `OnListFailed`, which ignores it and leaves the running request to answer.
    void RequestList() {
        Abstraction->RequestSubBuildsList(Bind(this, &ProgressVisualizerControl::OnListResponse),
                                          Bind(this, &ProgressVisualizerControl::OnListFailed));
    }

    void OnListResponse(const CompletedList& response) {
        Presentation->SetLoading(false);
        if (!response) return;
        // An empty list counts as heard too. From then on no bricks are set aside in
        // `_wholeForWantOfList`, as the party is known to have finished nothing rather than not
        // known about.
        _hasHeardList = true;
        const SubBuildItems added = Remember(response->SubBuilds);
        // Taken out before the check for being active, so a list that arrives while hidden uses it
        // up as well and no later response ghosts the model on old grounds.
        const std::optional<SceneBrickList> given = std::exchange(_wholeForWantOfList, std::nullopt);
        // While hidden the new sub-builds are only remembered; they become solid with the next
        // answer to `RequestOpaqueBricks`.
        if (!IsActive()) return;
        IStepVisualizerControl* view = Abstraction->StepVisualizerControl();
        // The model was drawn whole for lack of a list, and now something is known to be finished.
        // Everything is ghosted first, then the given bricks and those of all known sub-builds are
        // shown over it. Since `added` is not empty, `AnswerWithKnown` goes to its joined answer
        // and not to the whole model.
        if (given && !added.empty() && view) {
            view->GhostBricks(_fullBricksList, 0);
            return AnswerWithKnown(*given, Bind(this, [this](const SceneBrickList& solid) {
                if (IStepVisualizerControl* shown = Abstraction->StepVisualizerControl()) shown->ShowBricks(solid, 0);
                Presentation->TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional);
            }));
        }
        // Otherwise the drawing is already right except for the newcomers, so only their bricks
        // are shown.
        for (const auto& subBuild : added) ShowSubBuild(subBuild->SubBuildId);
    }

    // A request stopped by a hide fails with "canceled" a frame later, after perhaps a new show whose own request
    // was refused as already running: that show still wants its list.
    void OnListFailed(const std::string& message) {
        if (message == ALREADY_REQUESTING) return;
        if (message == CANCELED) {
            if (IsActive()) RequestList();
            return;
        }
        Abstraction->CancelSubBuildRequest();
        // Any other failure closes the view. It is hidden before the event is raised, so listeners
        // already find `IsActive` false.
        Hide({});
        Raise(ProgressVisualizerInfoDownloadFailedEventArgument{});
    }

    void OnSubBuildCompleted(const std::shared_ptr<SubbuildData>& data) {
        auto entry = std::make_shared<SubBuildItemData>();
        entry->SubBuildId = data->SubBuildId;
        entry->CompletedBy = data->BuilderId;
        entry->InstallId = data->InstallId;
        entry->BuilderIndex = data->BuilderIndex;
        entry->AvatarIndex = data->AvatarIndex;
        entry->BuilderState = "Connected";
        // Entering the id here keeps a later list that names the same sub-build from adding it
        // again and showing it as new.
        _knownSubBuildIds.insert(entry->SubBuildId);
        _currentSubBuilds.push_back(entry);
        if (IsActive()) ShowSubBuild(entry->SubBuildId);
    }

    void ApplyModelEnvironment(bool animated) {
        const auto configuration = Abstraction->GetModelEnvironmentConfiguration();
        IStepVisualizerControl* view = Abstraction->StepVisualizerControl();
        if (!configuration || !view) return;
        // The view may have no camera yet or one without this component; null is passed on in both
        // cases.
        auto* camera = view->GetStepCamera() ? view->GetStepCamera()->GetComponent<PlatformMainCamera>() : nullptr;
        Presentation->ApplyModelEnvironmentConfiguration(camera, *configuration, _eoahView, animated);
        const float limit = configuration->CameraRotationLimit;
        // Zero, negative and vanishingly small limits mean no limit: 0 clears it, while 30 is
        // passed on as 30.
        view->SetVerticalCameraRotationLimit(limit >= std::numeric_limits<float>::epsilon() ? std::optional(limit)
                                                                                            : std::nullopt);
    }

    // The limit is lifted at every hide because the step view comes from outside and goes on being
    // used after this model is gone from it.
    void RevertModelEnvironment() {
        Presentation->RevertModelEnvironmentConfiguration();
        if (IStepVisualizerControl* view = Abstraction->StepVisualizerControl())
            view->SetVerticalCameraRotationLimit(std::nullopt);
    }

    // Only ever added to, so a sub-build once finished stays solid through hides, shows and failed
    // requests.
    SubBuildItems _currentSubBuilds;
    /// The ids of `_currentSubBuilds`.
    std::unordered_set<std::string> _knownSubBuildIds;
    /// The server has listed the finished sub-builds at least once.
    bool _hasHeardList = false;
    /// The bricks given with the last answer that was the whole model only because no list had come yet.
    std::optional<SceneBrickList> _wholeForWantOfList;
    Ref<ViewInfo> _eoahView;
    // The measure of "whole model" for ghosting, for full answers and for filtering in `BricksOf`.
    // Set during construction and not changed afterwards.
    SceneBrickList _fullBricksList;
};

const AgentKind<IProgressVisualizerControl, CreateProgressVisualizerViewOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<ProgressVisualizerPresentation>(request);
        return Make<ProgressVisualizerControl>(view, Make<ProgressVisualizerAbstraction>(request.Options),
                                               request.Parent);
    });

} // namespace
} // namespace QudaPlatform::CoBuilding
