/*
 * Moves the hub between the overview of the finished model and the close view of one path. The
 * overview camera and a zoom for each path are computed beforehand; the zooms lie in
 * `_additionalSubBuildData`, which focusing, the hotspots and the flight back read. Focusing locks
 * the input and remembers the path in `_lastSelectedPath`. Returning rebuilds the context, flies
 * out from that path's zoom and leaves it to the arrival callback to bring back the menu, the
 * closing moment and the hotspots.
 */
#include "agents/while-building-browser/CustomZoomProcessor.h"
#include "content/quality/QualityManager.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/renderers/Renderer.h"
#include "scene/SceneBrick.h"
#include "single-user/hub/HomeOfYourModelControl.h"
#include "single-user/hub/HotspotLayout.h"
#include "single-user/hub/ScreenRaycaster.h"
#include "timeline/cameras/IStepCameraProcessor.h"
#include "timeline/explosions/IExplosionsManager.h"
#include "timeline/services/LumoProximityBrickService.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {
namespace {

constexpr float ZOOM_DURATION = 0.6f;

// Assembly nodes have one style whatever their progress. A lock counts only while nothing is
// built: a locked path that is in progress is styled as in progress.
HotspotStyle StyleOf(const Hoym::Node& path) {
    if (path.IsAssemblyNode) return HotspotStyle::assembly;
    const ProgressType progress = Hoym::ProgressOf(path);
    if (progress == ProgressType::NoProgress) return path.IsLocked() ? HotspotStyle::locked : HotspotStyle::enabled;
    return progress == ProgressType::InProgress ? HotspotStyle::inProgress : HotspotStyle::completed;
}

} // namespace

// In pixels, ordered side, bottom, side, top, unlike the two fractional margins below, which go
// side, side, top, bottom. The floor of 15 applies before the 10 is added: an inset of 0 gives 25,
// one of 40 gives 50.
Vector4 HomeOfYourModelControl::GetCustomPadding() const {
    const auto pad = [](float pixels) { return std::max(pixels, 15.0f) + 10; };
    const DisplayMargins safe = DisplayUtility::GetSafeAreasAsPixels();
    return {pad(_hoymMenuLeftOffset), pad(safe.Bottom), pad(_hoymMenuLeftOffset), pad(safe.Top)};
}

Vector4 HomeOfYourModelControl::GetCustomEOAHComputePadding() const {
    // Turns pixels into a fraction of the screen, at least 0.07: an offset of 100 on a width of
    // 1000 gives 0.105, while one of 20 would give 0.025 and is raised to 0.07.
    const auto share = [](float pixels, float whole) { return std::max((pixels + 5) / whole, 0.07f); };
    const Vector2 screen = QualityManager::GetBaseScreenSize().ToVector2();
    const DisplayMargins safe = DisplayUtility::GetSafeAreasAsPixels();
    const float side = share(_hoymMenuLeftOffset, screen.x);
    return {side, side, share(safe.Top, screen.y), share(safe.Bottom, screen.y)};
}

Vector4 HomeOfYourModelControl::GetCustomComputePadding() const {
    const Vector2 screen = DisplayUtility::GetScreenSize().ToVector2();
    const float side = _hoymMenuLeftOffset / screen.x;
    // Below what the top of the screen holds, such as a notice while it shows.
    const float top = Math::Max(0.05f, (DisplayUtility::GetSafeAreasAsPixels().Top + 5) / screen.y);
    // The bottom is kept free for the details view: an offset of 200 on a screen 1000 high
    // reserves 0.2. The sides and the bottom have no minimum here, unlike the top.
    return {side, side, top, _detailsViewBottomOffset / screen.y};
}

// Frames the bricks by the bounds they have at the moment, so they must have been measured where
// they stand in the exploded view. It is given the step camera as it is at the call, which is why
// the overview and the choice models put that camera in place first.
HomeOfYourModelControl::CameraRecord HomeOfYourModelControl::ComputeCustomCameraData(SceneBrickSpan bricks,
                                                                                     Vector4 margins) const {
    const auto boxes = Map(bricks, [](const SceneBrick* brick) { return brick->GetBrickBounds(); });
    return std::make_shared<StepCameraData>(
        CustomZoomProcessor::CalculateZoomCameraPosition(StepCamera(), boxes, margins));
}

// Works in two passes: the step's processor gives a first camera, the view is set up with it, and
// the measured bricks then give a better position.
void HomeOfYourModelControl::ComputeCustomEoahCameraData() {
    const Overview& overview = Finished();
    _eoahCustomCameraData = overview.OverviewTimelineContext->StepCameraProcessor->Compute(
        overview.Step, overview.ViewInfo, GetCustomPadding(), 0, 0);
    _stepVisualizer->SetGesturesReferenceCameraData(_eoahCustomCameraData);
    SetupEOAHView();
    // Possible only after SetupEOAHView has exploded and measured the bricks. Just the position is
    // replaced; the other values, such as the rotation point that the intro swings around, stay
    // those of the first pass.
    _eoahCustomCameraData->position = ComputeCustomCameraData(ModelBricks(), GetCustomEOAHComputePadding())->position;
}

void HomeOfYourModelControl::ComputePathZooms() {
    for (const Ref<Hoym::Node>& node : _currentContext->HotspotInfos) {
        SceneBrickList bricks = Hoym::GetPathBricks(*node, ModelBricks(), Abstraction->LumoBrickService);
        // In a merged SKU, a path without bricks in the finished model becomes a link to the base
        // model and is framed by the whole model. A sole path is framed by the whole model too,
        // even if it has bricks of its own there.
        const bool isLink = bricks.empty() && Abstraction->IsMergedHalvornSku;
        if (isLink || _currentContext->HotspotInfos.size() == 1) bricks = ModelBricks().ToVector();
        if (bricks.empty()) {
            Raise(MissingBricksInEOAHEventArgument("Missing bricks in EOAH for path " + Hoym::NameOf(*node)));
            // Hotspots are made from the entries written below, so a path that is skipped here
            // adds none.
            continue;
        }
        _additionalSubBuildData[node] = {.ZoomedInCameraData =
                                             ComputeCustomCameraData(bricks, GetCustomComputePadding()),
                                         .BricksActiveInEOAH = bricks,
                                         .IsLinkToBaseModel = isLink};
    }
    Finished().OverviewTimelineContext->StepCameraProcessor->Cleanup();
}

void HomeOfYourModelControl::SetupEOAHView() {
    _stepVisualizer->MoveCamera(_eoahCustomCameraData, 0);
    _stepVisualizer->ShowBricks(ModelBricks(), 0);
    ExplodeAndMeasure(Finished().ViewInfo, Finished().OverviewTimelineContext);
}

void HomeOfYourModelControl::Explode(const ViewInfo* view, const TimelineContext* context) {
    Require(context).ExplosionsManager->SetExplosions(view);
    context->ExplosionsManager->ApplyExplosions();
}

// The explosion comes first, so that the bounds are taken where the bricks stand in the view and
// not where they stood before it.
void HomeOfYourModelControl::ExplodeAndMeasure(const ViewInfo* view, const TimelineContext* context) {
    Explode(view, context);
    for (SceneBrick* brick : view->ActiveBricks) brick->CalculateBounds();
}

// Compares ids instead of looking up the key, because FocusOnEOAHView rebuilds the context and a
// path remembered from before may then be a different node with the same id. Null when no entry
// has that id.
const HoymPathData* HomeOfYourModelControl::FindPathData(const std::string& nodeId) const {
    for (const auto& [node, data] : _additionalSubBuildData)
        if (node->Id == nodeId) return &data;
    return nullptr;
}

void HomeOfYourModelControl::OnHotspotSelected(Ref<Hoym::Node> path) {
    if (_additionalSubBuildData.at(path).IsLinkToBaseModel) return Raise(SwitchToBaseModelEventArgument{});
    FocusOnPath(std::move(path));
}

void HomeOfYourModelControl::FocusOnPath(Ref<Hoym::Node> path) {
    // Recorded first, since HighlightBricks and the flight back work on this path.
    _lastSelectedPath = path;
    _enteredAtLeastOnePath = true;
    EnterScreen(DETAILS_VIEW_SCREEN);
    // Released by the callback that CreateDetailsView gives to the panel's Show.
    _inputLocker->Lock();
    _stepVisualizer->ClearResetCameraPositionFlag();
    _hoymClosingMoment->HideCompletely();
    Presentation->DeleteHotspots();
    TrackTimeInMainView();
    NotifyTouchTracking(true, "");

    const SceneBrickList& bricks = FocusedPath().BricksActiveInEOAH;
    HideAllBricks();
    // The rest of the model stays visible as a silhouette, which shows where the path belongs in
    // it.
    _stepVisualizer->ApplySilhouette(Hoym::Except(ModelBricks(), bricks), SILHOUETTE_ALPHA, 0);

    const float progress = path->PathProgressSettings.GetPathProgress();
    // The lock gives way as soon as there is progress above 0.0001, so a path that was begun stays
    // open.
    const bool isLocked = !_forceHotspotsUnlocked && progress <= 0.0001f && path->IsLocked();
    if (isLocked) {
        _stepVisualizer->ShowBricks(bricks, 0);
        _stepVisualizer->ApplyGrayscale(bricks);
    } else {
        const ZemoraStep* saved = Hoym::GetCurrentStepInfo(path->PathProgressSettings, *path);
        // A finished path of 20 steps gets 20, one past its last index; an unfinished one gets the
        // index of its saved step. For a path at its first step that is 0, which highlights the
        // whole path instead of nothing.
        _currentPathSliderValue = progress > 0.99999f ? Count(path->Steps) : IndexOf(path->Steps, saved);
        const SceneBrickList built = Hoym::GetBricksToHighlightInDetailsView(*path, _currentPathSliderValue, bricks);
        _stepVisualizer->GhostBricks(Hoym::Except(bricks, built), 0);
        _stepVisualizer->ShowBricks(built, 0);
    }
    // Nothing else waits for this arrival; the wrapper just allows double taps again.
    _stepVisualizer->MoveCamera(FocusedPath().ZoomedInCameraData, ZOOM_DURATION, HoldDoubleTapsUntil({}));

    CreateDetailsView(isLocked, *path);
    // With a single path there is no overview to go back to, so the closing moment has to appear
    // here.
    if (!HasMultiplePaths() && !Abstraction->IsMergedHalvornSku) AddClosingMoment();
    SetupTransparencies();
}

// Puts the camera at the zoom at once, so that the timed move in FocusOnPath starts where it ends
// and no flight is seen. `_lastSelectedPath` must be set.
void HomeOfYourModelControl::HandleFocusOnPath() {
    _stepVisualizer->MoveCamera(FocusedPath().ZoomedInCameraData, 0);
    FocusOnPath(_lastSelectedPath);
}

void HomeOfYourModelControl::FocusOnEOAHView() {
    // Progress may have regrouped the paths.
    OnHomeOfYourModelContextChanged(CreateContext(Abstraction->InitialSubModel));
    EnterScreen(MAIN_VIEW_SCREEN);
    _stepVisualizer->ClearResetCameraPositionFlag();
    TrackReturnToMainView();

    HideAllBricks();
    _stepVisualizer->ResetGrayscaleBricks();
    _stepVisualizer->ShowBricks(ModelBricks(), 0);
    DismissDetailsView();

    const Action<> onArrival = HoldDoubleTapsUntil(Bind(this, &Self::EnterMainView));
    // Without a path to come from, the camera jumps. Otherwise it starts at that path's zoom,
    // found by id because the context has just been rebuilt.
    if (!_lastSelectedPath) return _stepVisualizer->MoveCamera(_eoahCustomCameraData, 0, onArrival);
    _stepVisualizer->MoveCamera(FindPathData(_lastSelectedPath->Id)->ZoomedInCameraData, _eoahCustomCameraData,
                                ZOOM_DURATION, onArrival);
}

/// A reset would replace the flight and go back to where the flight before ended: to the overview from a path's zoom,
/// and the overview, whose input this flight unlocks, would never come.
Action<> HomeOfYourModelControl::HoldDoubleTapsUntil(Action<> onArrival) {
    _stepVisualizer->SetupAllowedGestures(Gestures::Swipe);
    // Has to run even when another move replaces the flight; otherwise gestures would stay at
    // swiping and `onArrival` would be lost.
    return CalledEvenIfDropped(Bind(this, [this, onArrival] {
        _stepVisualizer->SetupAllowedGestures(Gestures::Swipe | Gestures::DoubleTap);
        onArrival();
    }));
}

void HomeOfYourModelControl::EnterMainView() {
    _hoymMenu->Show(Bind(this, [this] { _inputLocker->Unlock(); }));
    ShowModelMenuIfNecessary();
    AddClosingMoment();
    SetupHotspots();
    // The flight back has used it by now. If it stayed set, a later return that came from no path
    // would start at this path's zoom.
    _lastSelectedPath = nullptr;
    Presentation->StartTrackingTimer();
}

void HomeOfYourModelControl::HighlightBricks(int sliderValue) {
    _currentPathSliderValue = sliderValue;
    const SceneBrickList built =
        Hoym::GetBricksToHighlightInDetailsView(*_lastSelectedPath, sliderValue, FocusedPath().BricksActiveInEOAH);
    // Among limits the ghosts to finished bricks that this path places, and Except takes out those
    // shown next. With 10 such bricks and 4 of them built, 6 are ghosted.
    _stepVisualizer->GhostBricks(Hoym::Except(Hoym::Among(ModelBricks(), _lastSelectedPath->SceneBricks), built), 0);
    _stepVisualizer->ShowBricks(built, 0);
    FullRate()();
}

void HomeOfYourModelControl::SetupHotspots() {
    Presentation->DeleteHotspots();
    if (!HasMultiplePaths()) return;

    // The menu offset is in pixels and the layout works in canvas units: 120 pixels at a scale
    // factor of 2 become 60.
    HotspotLayout layout(Presentation->GetHotspotRadius(), Presentation->GetRootCanvasSize(),
                         _hoymMenuLeftOffset / DisplayUtility::GetDisplayScaleFactor());
    const auto paths = Map(_additionalSubBuildData, [](const auto& entry) { return entry.first; });
    // Must come before the raycaster looks at the scene, as rays find bricks by their colliders.
    _stepVisualizer->ToggleColliders(ModelBricks().ToVector(), true);
    // One look at the scene serves every path's bricks.
    const ScreenRaycaster view(StepCamera());
    for (const auto& path : paths) layout.FindAnchorBricks(_additionalSubBuildData.at(path), view);

    // The small ones have the least room to give way.
    auto bySize = paths;
    // Extents of magnitude 3, 1 and 2 are placed in the order 1, 2, 3, and equal ones keep their
    // path order. The sort works on a copy, since the choice of the pulsing path below takes
    // `paths` in its own order.
    std::ranges::stable_sort(
        bySize, {}, [this](const auto& path) { return _additionalSubBuildData.at(path).Bounds.Extents.Magnitude(); });
    for (const auto& path : bySize)
        Presentation->AddHotspot(path, layout.SolveOverlaps(_additionalSubBuildData.at(path), StepCamera()),
                                 StyleOf(*path), path->PathProgressSettings.GetPathProgress());

    const LastEntered lastEntered = Abstraction->SKUProgressController->GetLastEnteredSubModelAndPath();
    Presentation->PulsateHotspot(Hoym::ChoosePulsingPath(paths, lastEntered));
    Presentation->ResetAnimationDelays();
}

void HomeOfYourModelControl::FollowResolution(Resolution) {
    // Only hotspots that stand are placed again; those that are away are placed when they come back.
    if (Presentation->HasHotspots()) SetupHotspots();
}

// Also true for an empty list of paths.
bool HomeOfYourModelControl::AreAllNodesCompleted() const {
    return std::ranges::all_of(_currentContext->HotspotInfos,
                               [](const Hoym::Node* path) { return path->PathProgressSettings.IsCompleted(); });
}

bool HomeOfYourModelControl::IsAwaitingChoice() const {
    return _currentContext->OpenChoiceData && AreAllNodesCompleted();
}

// Completed paths count as well: anything but NoProgress is enough.
bool HomeOfYourModelControl::AreAnyPathsInProgress() const {
    return std::ranges::any_of(_additionalSubBuildData, [](const auto& entry) {
        return Hoym::ProgressOf(*entry.first) != ProgressType::NoProgress;
    });
}

} // namespace QudaPlatform
