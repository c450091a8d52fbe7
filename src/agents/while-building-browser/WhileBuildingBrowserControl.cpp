/*
 * Runs the browser in which a module's configurations are viewed and morphed into each other.
 * Construct builds the child controls and leaves everything hidden; Show then records where the
 * bricks stand, collects the poses of each option, takes the carrousel pictures and opens either
 * the parts list or the browsing. A choice in the carrousel reaches Select by name, and
 * StagesBetween turns the old and new option into keyframes for the step view. The option in
 * `_current` marks whether browsing has begun. Hide restores the recorded transforms.
 */
#include "agents/while-building-browser/IWhileBuildingBrowserControl.h"

#include "agents/top-panel/ITopPanelControl.h"
#include "agents/while-building-browser/CustomZoomProcessor.h"
#include "agents/while-building-browser/WhileBuildingBrowserData.h"
#include "agents/while-building-browser/WhileBuildingBrowserPresentation.h"
#include "engine/graphics/Camera.h"
#include "framework/agents/AgentFactory.h"
#include "framework/helpers/TransformHelpers.h"
#include "rendering/TRPCamera.h"
#include "scene/SceneBrickExtensions.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "snapshots/ImageService.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"
#include "ui-kit/button/ButtonVariants.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/navigation/StepNavigationEvents.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

using Option = WhileBuildingBrowserData::Option;
using PartPoses = std::vector<CustomizationBrickAnimationData>;

/// Where the parts of one option stand, mounted and exploded.
struct CustomizationAnimationData {
    PartPoses DefaultPositions;
    PartPoses ExpandedPositions;
};

/// The poses of a view's parts, each given to the part that `moved` names; it is left out for none.
PartPoses PosesIn(IExplosionsManager& explosions, const ViewInfo& view,
                  const std::function<ScenePart*(ScenePart&)>& moved) {
    PartPoses poses;
    // The poses are read from the live transforms, so the view's explosions have to be in force
    // during the loop and are taken back after it.
    explosions.SetTemporaryExplosions(&view, ExplosionMask::All);
    for (const SceneBrick* brick : view.ActiveBricks)
        for (ScenePart* part : brick->Parts)
            if (ScenePart* target = moved(*part))
                poses.push_back({target, part->GetTransform()->Position(), part->GetTransform()->Rotation()});
    explosions.RevertTemporaryExplosions();
    return poses;
}

/// The part of another view with the same ids, or null.
ScenePart* CounterpartIn(const ViewInfo& view, const ScenePart& part) {
    // Bricks are matched with the comparer and not by pointer, so the two views may hold different
    // objects for the same brick.
    const auto brick = std::ranges::find_if(
        view.ActiveBricks, [&](const SceneBrick* other) { return SceneBrickEqualityComparer()(other, part.Brick()); });
    if (brick == view.ActiveBricks.end()) return nullptr;
    for (ScenePart* other : (*brick)->Parts)
        if (other->PartRef->PersistentId == part.PartRef->PersistentId) return other;
    return nullptr;
}

PartPoses GetCustomizationAnimationPositionsFromView(IExplosionsManager& explosions, const ViewInfo& view) {
    // Each part is its own target here, so none is left out.
    return PosesIn(explosions, view, [](ScenePart& part) { return &part; });
}

/// Where the destination's parts stand in the target view, so that one module can take the other's place.
PartPoses GetCustomizeAnimationPositionsTransformedFromDifferentView(IExplosionsManager& explosions,
                                                                     const ViewInfo& target,
                                                                     const ViewInfo& destination) {
    // Positions come from the target's parts but are assigned to their counterparts in the
    // destination. A target part without a counterpart adds no pose. The manager has to be the one
    // that belongs to the target view, since that is the view being exploded.
    return PosesIn(explosions, target, [&](ScenePart& part) { return CounterpartIn(destination, part); });
}

/// Keeps the browser's parts list in full screen, and away from the user's stored preference.
class CustomizationEopSettingsProvider final : public Object, public virtual IElementOverviewSettingsProvider {
public:
    ElementOverviewState GetElementOverviewPreferredState() const override { return ElementOverviewState::Fullscreen; }
    void SetElementOverviewPreferredState(ElementOverviewState) override {}
    void Save() override {}
};

struct WhileBuildingBrowserAbstraction final : Abstraction, CreateWhileBuildingBrowserOptions {
    explicit WhileBuildingBrowserAbstraction(CreateWhileBuildingBrowserOptions options)
        : CreateWhileBuildingBrowserOptions(std::move(options)) {}

    // Asks the manager on each call, so a caller gets the franchise that is current at that
    // moment.
    QudaPlatform::FranchiseData* FranchiseData() const { return FranchiseManager->CurrentFranchiseData(); }
};

/// Has a step view of its own, in which the model morphs into the configuration that the carrousel selects.
class WhileBuildingBrowserControl final
    : public Control<WhileBuildingBrowserPresentation, WhileBuildingBrowserAbstraction>,
      public virtual IWhileBuildingBrowserControl {
public:
    using Control::Control;

    // The click is handled here and still passed on to the base; the parent learns of an unused
    // click through the separate Modulize events.
    void Notify(EventArgument& event) override {
        if (event.Is<BackButtonClickedEventArgument>()) OnBack();
        if (event.Is<NextButtonClickedEventArgument>()) OnNext();
        Control::Notify(event);
    }

    void Show(Action<> onComplete) override { Presentation->Show(std::move(onComplete)); }

    void Show(std::shared_ptr<WhileBuildingBrowserData> modulizeData, bool showEOP) override {
        // The rest of the class takes the front option without asking, so an empty list has to
        // stop here.
        if (Require(modulizeData).OptionsConfigurations.empty())
            throw ArgumentException("There is no configuration to browse.");
        _data = std::move(modulizeData);
        // Has to run before anything below explodes or shows bricks, because Hide goes back to
        // exactly what is recorded here.
        if (const SceneObject* root = SceneObject::Find("QudaSceneBricksRoot"))
            _transformStore.StoreInitialTransformations(GetRecursiveChildrenBreadthFirst(root->GetTransform()));
        for (const Option& option : _data->OptionsConfigurations) {
            IExplosionsManager& explosions = *option->ExplosionsManager;
            // Collected once for all options, so that a later selection only looks its poses up.
            _customizationData[option] = {
                GetCustomizationAnimationPositionsFromView(explosions, *option->MountedView),
                GetCustomizationAnimationPositionsFromView(explosions, *option->ExplodedView)};
        }
        // First, so that the step view's camera is there for the pictures.
        Presentation->Show({});
        _stepVisualizer->HideBricks(0);
        // Picture takes its viewing direction and field of view from the step camera, so the first
        // option's camera has to be set before the pictures are taken.
        MountFirstOption();
        Presentation->SetCarrouselButtons(
            Map(_data->OptionsConfigurations, [this](const Option& option) { return Picture(*option); }));
        // With the parts list up, browsing waits: `_current` stays null until LeavePartsList
        // starts it.
        if (showEOP)
            CreateEOP();
        else
            HandleBrowserStartup();
    }

    void Hide(Action<> onComplete) override {
        // The animations stop before the transforms are restored; one still running could move the
        // bricks away again.
        _stepVisualizer->StopBrickAnimations();
        _stepVisualizer->HideBricks(0);
        _transformStore.RevertToInitialTransformations();
        Presentation->Hide(std::move(onComplete));
    }

private:
    void Construct() override {
        Control::Construct();
        _stepVisualizer = CreateChild<IStepVisualizerControl>(
            CreateStepVisualizerOptions{FranchiseStepVisualizerCustomization(Abstraction->FranchiseData())},
            SortOrderArgument::Bottom());
        // Gathers the bricks of all options and not just the first, since the step view has to
        // morph between them.
        SceneBrickList bricks;
        for (const Option& option : Require(Abstraction->WhileBuildingBrowserData).OptionsConfigurations)
            Append(bricks, option->MountedView->ActiveBricks);
        _stepVisualizer->Setup(bricks);

        _topPanel = CreateChild<ITopPanelControl>(std::nullopt);
        _topPanel->SetButtons({TopPanelConfigurableButtonData{
            {.Customization = Abstraction->FranchiseData(), .Id = "TimelineView_CloseButtonId"},
            Bind(this, [this] { Raise(ExitWhileBuildingBrowserEventArgument{}); }),
            ButtonVariants::CloseButton()}});

        // The parts list takes its sort order from this control, so CreateEOP cannot do without
        // it.
        if (Abstraction->ShouldCreateStepNavigation) {
            _stepNavigation =
                CreateChild<IStepNavigationControl>(CreateStepNavigationOptions{.CanSlideForward = true}, std::nullopt);
            _stepNavigation->Setup(1, 10, -1, false);
        }
        Presentation->BackgroundButtonPressed += Bind(this, &WhileBuildingBrowserControl::HandleBackgroundPressed);
        Presentation->CustomizeConfigSelected += Bind(this, &WhileBuildingBrowserControl::Select);
        // Nothing has been recorded yet at this point, so this only puts the view into its hidden
        // state until Show is called.
        Hide({});
    }

    TRPCamera* HostCamera() const { return _stepVisualizer->GetStepCamera()->RequireComponent<TRPCamera>(); }
    bool IsPartsListUp() const { return _elementOverview && !_elementOverview->IsHidden(); }

    // Tracking is optional: without a service the label is dropped.
    void Track(const std::string& label) const {
        if (Abstraction->TrackingService) Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = label});
    }

    // Runs once before the pictures and again when browsing starts, so it must give the same
    // result when repeated.
    void MountFirstOption() {
        const CustomizationOptionDataWrapper& first = *_data->OptionsConfigurations.front();
        _stepVisualizer->MoveCamera(first.MountedView->CameraData, 0);
        _stepVisualizer->ShowBricks(first.MountedView->ActiveBricks, 0);
        first.ExplosionsManager->SetExplosions(first.MountedView);
        first.ExplosionsManager->ApplyExplosions(ExplosionMask::All);
    }

    bool IsInPartsList(const SceneBrick* brick) const {
        for (const auto& group : _data->BrickGroups)
            for (const SceneBrick* listed : group->Bricks)
                if (SceneBrickEqualityComparer()(listed, brick)) return true;
        return false;
    }

    // Makes two layers for one carrousel item: the bricks outside the parts list, and the module's
    // own bricks from the list. Both use the same settings and camera position, so the second fits
    // exactly over the first. An option whose mounted view has no bricks ends in the exception of
    // GetFitting.
    WbbCarrouselItemData Picture(const CustomizationOptionDataWrapper& option) const {
        SceneBrickSet own;
        SceneBrickList rest;
        for (SceneBrick* brick : option.MountedView->ActiveBricks) {
            if (IsInPartsList(brick))
                own.insert(brick);
            else
                rest.push_back(brick);
        }
        // With nothing in the parts list there is nothing to frame but the rest.
        const auto boxes =
            Map(own.empty() ? rest : ToVector(own), [](const SceneBrick* brick) { return brick->GetBrickBounds(); });
        // The texture has twice the item's size in each direction: an item of 120 by 80 gets a
        // picture of 240 by 160. The camera is fitted to the chosen boxes with zero margins, so
        // bricks of the rest may run out of the picture.
        const Vector2Int size = Presentation->CarrouselItemSize();
        const SnapshotSettings settings{
            .ClearBackground = true,
            .OverrideExplosionMask = ExplosionMask::All,
            .OverrideTextureSize = Vector2Int{2 * size.x, 2 * size.y},
            .OverrideStepCameraData = std::make_shared<StepCameraData>(
                CustomZoomProcessor::CalculateZoomCameraPosition(*_stepVisualizer->GetStepCamera(), boxes, {}))};
        const auto images = Make<ImageService>(HostCamera(), option.ExplosionsManager.Get());
        // The name goes along because Select later finds the option by it.
        return {images->GetBrickGroupSnapshot(rest, option.MountedView, nullptr, settings),
                images->GetBrickGroupSnapshot(ToVector(own), option.MountedView, nullptr, settings),
                option.Step->Name()};
    }

    void CreateEOP() {
        // Back can open the list again and again, so an earlier one is disposed of before its
        // replacement is made.
        DisposeChild(_elementOverview);
        const CreateElementOverviewOptions options{.SettingsController = Make<CustomizationEopSettingsProvider>(),
                                                   .ImageService =
                                                       Make<ImageService>(HostCamera(), _data->ExplosionsManagers),
                                                   .FranchiseManager = Abstraction->FranchiseManager,
                                                   .CanShowBrickCount = true,
                                                   .EnableHandle = false};
        // Placed under the step navigation, so that next and back stay within reach while the list
        // fills the screen.
        _elementOverview = CreateChild<IElementOverviewControl>(
            options, SortOrderArgument::Bellow(_stepNavigation->GetUIPresentationSortOrder()));
        GetSortingManager()->MoveBellow(_topPanel->GetUIPresentationSortOrder(),
                                        _elementOverview->GetUIPresentationSortOrder());
        _elementOverview->SetEopData(_data->BrickGroups, true);
        _elementOverview->Show(ElementOverviewState::Fullscreen);
        _elementOverview->OnElementPreviewComplete = Bind(this, &WhileBuildingBrowserControl::LeavePartsList);
    }

    void LeavePartsList() {
        // Both the list's own completion and the end of its Hide lead here; whichever comes second
        // finds no list and does nothing.
        if (!_elementOverview) return;
        const Ref<IElementOverviewControl> list = _elementOverview;
        // Cleared before the list is hidden, so that hiding it cannot call back into this method.
        list->OnElementPreviewComplete = nullptr;
        list->HideImmediate();
        DisposeChild(_elementOverview);
        HandleBrowserStartup();
    }

    void HandleBrowserStartup() {
        // Starts browsing only once. When the list was reopened with back, leaving it keeps the
        // option chosen before.
        if (_current) return;
        _current = _data->OptionsConfigurations.front();
        // Taken from the first option and kept for every later keyframe, so the camera does not
        // jump when the option changes.
        _cameraData = _current->MountedView->CameraData;
        // The pictures or the parts list may have changed what the step view shows, so the first
        // option is mounted afresh.
        MountFirstOption();
        Presentation->TriggerHighRefreshRate(HighRefreshRateType::All);
        _stepVisualizer->ResetCameraPosition(0);
        Presentation->StartLoopingAnimation();
    }

    void OnBack() {
        // Back takes two steps: from browsing it opens the parts list, and from the list it goes
        // to the parent.
        if (IsPartsListUp()) return RaiseToParent(ModulizeBackEvent{});
        CreateEOP();
    }

    void OnNext() {
        // Next goes to the parent unless a list is showing; then it closes the list, and browsing
        // starts when the hiding is done.
        if (!_elementOverview || !_elementOverview->IsShowing()) return RaiseToParent(ModulizeNextEvent{});
        _elementOverview->Hide(Bind(this, &WhileBuildingBrowserControl::LeavePartsList));
    }

    void HandleBackgroundPressed() {
        Track("WhileBuildingBrowserBackgroundTap");
        // Selecting the current option again plays it apart and together. Before browsing starts
        // or under the parts list the tap is tracked but has no other effect.
        if (_current && !IsPartsListUp()) Select(_current->Step->Name());
    }

    void Select(const std::string& name) {
        Track("WhileBuildingBrowserSelect: " + name);
        const auto& options = _data->OptionsConfigurations;
        // The first match wins, so options need distinct step names to be reachable.
        const auto found = std::ranges::find(options, name, [](const Option& option) { return option->Step->Name(); });
        if (found == options.end()) throw KeyNotFoundException("There is no configuration named " + name);
        // The exchange makes the new option current and hands over the old one as the start of the
        // morph. Before browsing has begun there is no old one, and the choice changes nothing.
        if (_current) _stepVisualizer->DoExpandAnimation(StagesBetween(std::exchange(_current, *found), *found));
    }

    /// Apart, over to the other option's parts if it is another, and together again.
    std::vector<CustomizationAnimationKeyframe> StagesBetween(const Option& from, const Option& to) const {
        std::vector<CustomizationAnimationKeyframe> stages;
        const auto add = [&](const ViewInfo& view, PartPoses poses, bool isInstant = false) {
            stages.push_back({isInstant, view.ActiveBricks.ToVector(), _cameraData, std::move(poses)});
        };
        // From A to A there are two stages, A exploded and A mounted. From A to B there are four:
        // A exploded, B in A's exploded poses, B exploded, B mounted.
        add(*from->ExplodedView, _customizationData.at(from).ExpandedPositions);
        if (from != to) {
            // Swaps the bricks in an instant, with B's parts standing where A's have just arrived,
            // so that the next stage can move them on from there. The poses are read from the old
            // option, hence its manager and its view.
            add(*to->ExplodedView,
                GetCustomizeAnimationPositionsTransformedFromDifferentView(*from->ExplosionsManager,
                                                                           *from->ExplodedView, *to->ExplodedView),
                true);
            add(*to->ExplodedView, _customizationData.at(to).ExpandedPositions);
        }
        // Each path ends here with the chosen option assembled.
        add(*to->MountedView, _customizationData.at(to).DefaultPositions);
        return stages;
    }

    Ref<IStepVisualizerControl> _stepVisualizer;
    Ref<ITopPanelControl> _topPanel;
    // Null unless the options asked for it.
    Ref<IStepNavigationControl> _stepNavigation;
    // Exists only from CreateEOP until LeavePartsList, so each use has to check for null.
    Ref<IElementOverviewControl> _elementOverview;

    std::shared_ptr<WhileBuildingBrowserData> _data;
    // Filled in Show and read with `at`, so an option that Show has not seen throws.
    OrderedMap<Option, CustomizationAnimationData> _customizationData;
    /// Null until the browsing has begun.
    Option _current;
    std::shared_ptr<StepCameraData> _cameraData;
    // Written by Show and applied by Hide.
    TransformStore _transformStore;
};

const AgentKind<IWhileBuildingBrowserControl, CreateWhileBuildingBrowserOptions> KIND([](AgentFactory& factory,
                                                                                         auto& request) {
    auto* view = factory.View<WhileBuildingBrowserPresentation>(request);
    const auto data = Make<WhileBuildingBrowserAbstraction>(request.Options);
    // An owner's own service takes precedence over the shared one. The lookup may leave it null,
    // which is why Track tests it.
    if (!data->TrackingService) data->TrackingService = factory.GetTolerant<ITrackingService>();
    return Make<WhileBuildingBrowserControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
