/*
 * Carries the builder between the hub and a step of the selected path. On the way in, the hub's
 * extras are removed, an unopened bag may be shown, and the step's bricks fly from their places in
 * the finished model to those in the step. On the way out they fly back, and then the environment,
 * silhouettes and shadows return. The stages are chained by callbacks, so each one starts when the
 * one before reports its end. Brick transforms are stored before a flight and restored after it.
 */
#include "directing/contracts/IBagVisualizerControl.h"
#include "engine/graphics/Camera.h"
#include "engine/text/Format.h"
#include "scene/SceneBrickFactory.h"
#include "scene/ScenePart.h"
#include "single-user/hub/BrickFlight.h"
#include "single-user/hub/HomeOfYourModelControl.h"
#include "snapshots/ImageService.h"
#include "timeline/data/TimelineData.h"
#include "timeline/explosions/IExplosionsManager.h"
#include "timeline/services/BagService.h"

namespace QudaPlatform {
namespace {

constexpr float FADE_DURATION = 0.6f;

AnimationsViewData EndOf(ViewInfo* view, const TimelineContext* context) {
    return {view, Require(context).ExplosionsManager, view->CameraData->position, view->CameraData->rotation};
}

// Both parameters are taken by value, so they live in the coroutine's frame for as long as it
// waits.
Routine Then(Routine first, Action<> second) {
    co_await first;
    second();
}

// Turns loose bricks into pictures with counts, building a temporary brick for each distinct one.
// For three of the same brick, a four-plus model gets an empty text and the number 3, any other
// the text "3x" and the number 1. Sticker bricks get no entry, and a brick that can't be created
// is skipped.
std::vector<LooseElementViewInfo> GetLooseElementViewInfos(int bagToOpen, const std::vector<BrickInfo>& looseBricks,
                                                           bool isFourPlus, ImageService& images) {
    std::vector<LooseElementViewInfo> entries;
    for (const auto& [key, element] : SceneBrick::CountUniqueBricks(looseBricks)) {
        const auto& [info, count] = element;
        SceneBrick* brick =
            SceneBrickFactory::CreateBrick(info.Draft, info.Brick, nullptr, ToText(info.Brick->Design.Id));
        if (!brick) continue;
        if (!brick->IsStickerBrick) {
            for (ScenePart* part : brick->Parts) part->ToggleDefaultOrStandardGeometry(true);
            const Ref<RenderTexture> picture = images.GetBrickSnapshot(brick);
            picture->Name = Format("LooseElement_BagIndex_{0}_Brick_{1}", bagToOpen, brick->ObjectName());
            // Young builders are shown each element, in place of a number.
            entries.push_back({picture, isFourPlus ? "" : Format("{0}x", count), isFourPlus ? count : 1});
        }
        // Hiding the brick first keeps it out of the next picture, whenever its destruction takes
        // effect.
        brick->GetSceneObject()->SetActive(false);
        brick->GetSceneObject()->Destroy();
    }
    images.Cleanup();
    return entries;
}

} // namespace

void HomeOfYourModelControl::AnimateToStepView(Action<> onComplete) {
    RevertModelEnvironment();
    _stepVisualizer->SetVerticalCameraRotationLimit({});
    DismissDetailsView();
    _hoymMenu->Hide();
    _hoymClosingMoment->HideCompletely();
    _hoymClosingMoment->SetModelMenuButtonVisibility(false, false);

    // At the very start of a path that opens with media steps there is nothing to fly to yet, so
    // bag and flight are both skipped. The hub's extras are already gone by then, as on the other
    // way.
    if (_currentPathSliderValue == 0 &&
        InitialMediaStepsHelper::HasInitialMediaSteps(_currentContext->SubModel, _lastSelectedPath->Id,
                                                      Hoym::NameOf(*_lastSelectedPath)))
        return onComplete();
    ShowBag(Bind(this, [this, onComplete] { FlyToStepView(onComplete); }));
}

void HomeOfYourModelControl::FlyToStepView(Action<> onComplete) {
    const Ref<ZemoraStep> step = Hoym::GetCurrentStepInfo(_currentPathSliderValue, *_lastSelectedPath);
    const SceneBrickList& pathBricks = FocusedPath().BricksActiveInEOAH;
    // Only the path's bricks that the step shows will fly. If 30 of the path's 50 are active in
    // the step, those 30 fly and the other 20 fade out.
    const SceneBrickList flying = Hoym::Among(pathBricks, step->MainView->ActiveBricks);

    TurnOffShadows();
    _stepVisualizer->ApplySilhouette(Hoym::Except(ModelBricks(), pathBricks), 0, FADE_DURATION);
    const Action<> fly = Bind(this, [this, step, flying, onComplete] {
        AnimateBricksBetweenViews(onComplete, EndOf(Finished().ViewInfo, Finished().OverviewTimelineContext),
                                  EndOf(step->MainView, _lastSelectedPath->GetTimelineContextForStep(step)), flying,
                                  false);
    });
    // The flight is handed over as the callback of this fade, so it waits until the path's other
    // bricks are gone.
    _stepVisualizer->HideGhostBricks(Hoym::Except(pathBricks, flying), FADE_DURATION, fly);
}

void HomeOfYourModelControl::AnimateFromStepView(Action<> onComplete) {
    const ZemoraStep* step = Hoym::GetCurrentStepInfo(_lastSelectedPath->PathProgressSettings, *_lastSelectedPath);
    const SceneBrickList flying = Hoym::Among(ModelBricks(), step->MainView->ActiveBricks);
    // Bricks, camera and explosion are first put as the step shows them, with no fade, so that the
    // flight home sets out from the step's picture.
    _stepVisualizer->ShowBricks(flying, 0);
    _stepVisualizer->MoveCamera(step->MainView->CameraData, 0);

    const Ref<TimelineContext> stepContext = _lastSelectedPath->GetTimelineContextForStep(step);
    Explode(step->MainView, stepContext);
    stepContext->ExplosionsManager->SetArrowsVisibility(false);

    // The target pose is mixed: the position of the path's zoomed-in camera with the rotation of
    // the custom one.
    const AnimationsViewData home{Finished().ViewInfo, Finished().OverviewTimelineContext->ExplosionsManager,
                                  FocusedPath().ZoomedInCameraData->position, _eoahCustomCameraData->rotation};
    const Action<> onSettled = Bind(this, [this, onComplete] {
        SetupShadows();
        onComplete();
    });
    const Action<> onLanded = Bind(this, [this, flying, stepContext, home, onSettled] {
        _transformStore.RevertToInitialTransformations();
        _stepVisualizer->MoveCamera(_eoahCustomCameraData, 0);
        Explode(Finished().ViewInfo, Finished().OverviewTimelineContext);
        // When step and overview share one manager, reverting it here would undo the explosion
        // just applied for the finished model.
        if (stepContext->ExplosionsManager != home.ExplosionsManager)
            stepContext->ExplosionsManager->RevertExplosions();
        // The move above also took the custom camera's position, so the one where the flight ended
        // is put back.
        StepCamera().GetTransform()->SetPosition(home.CameraPosition);
        SetupModelEnvironment(true);
        _stepVisualizer->ApplySilhouette(Hoym::Except(FocusedPath().BricksActiveInEOAH, flying), SILHOUETTE_ALPHA,
                                         FADE_DURATION, onSettled);
    });
    AnimateBricksBetweenViews(onLanded, EndOf(step->MainView, stepContext), home, flying, true);
}

void HomeOfYourModelControl::AnimateBricksBetweenViews(Action<> onComplete, const AnimationsViewData& from,
                                                       const AnimationsViewData& to, const SceneBrickList& bricks,
                                                       bool reposition) {
    // With nothing to fly the callback runs at once, before this method returns, so callers can't
    // count on a delay.
    if (bricks.empty()) return onComplete();
    StoreInitialTransformations();
    BrickFlight::EndPoses poses = BrickFlight::GetAnimationPositionsFromView(from, to, bricks, reposition);
    if (poses.empty()) return onComplete();
    _routines.Start(Then(BrickFlight::Fly(std::move(poses), StepCamera().GetTransform(), FullRate()),
                         Bind(this, [this, onComplete] {
                             // The bricks are back at their stored transforms before the callback
                             // runs, so the next stage can pose them afresh.
                             _transformStore.RevertToInitialTransformations();
                             onComplete();
                         })));
}

void HomeOfYourModelControl::StoreInitialTransformations() {
    // Starting from an empty store drops what an earlier flight left in it.
    _transformStore = {};
    _transformStore.StoreInitialTransformations(
        Finished().OverviewTimelineContext->TimelineData->BricksRoot->GetComponentsInChildren<Transform>());
}

void HomeOfYourModelControl::ShowBag(Action<> onComplete) {
    const ZemoraStep* step = Hoym::GetCurrentStepInfo(_currentPathSliderValue, *_lastSelectedPath);
    const TimelineData& model = *Finished().OverviewTimelineContext->TimelineData;
    const auto numbered = std::ranges::find_if(step->Bags(), [](int number) { return number > 0; });
    // Takes the first bag number above 0, else 0: bags 0, 3 and 4 give 3. Bag 0 is still shown if
    // the model lists bricks for it.
    const int bag = numbered == step->Bags().end() ? 0 : *numbered;
    const auto* bagBricks = Find(model.BagBricksInfoMap, bag);
    // A step without bags, a bag without listed bricks and a bag opened before all go straight on
    // to the callback.
    if (step->Bags().empty() || !bagBricks || Abstraction->SKUProgressController->IsBagOpened(bag)) return onComplete();

    HideAllBricks();
    // This changes the view's own camera data, so it lasts beyond the bag, and it must come before
    // the move that uses it.
    step->CurrentView->CameraData->orthographic = false;
    _stepVisualizer->MoveCamera(step->CurrentView->CameraData, 0);

    const TimelineSteps steps(_lastSelectedPath->Steps.begin(), _lastSelectedPath->Steps.end());
    const auto looseBricks = BagServiceUtils::GetLooseBricks(model.LooseBricks, step, steps, model.BagBricksInfoMap,
                                                             Abstraction->SKUProgressController->GetOpenedBags());
    auto looseElements = GetLooseElementViewInfos(bag, looseBricks, model.IsFourPlus(), *CreateImageService());

    _bagOpening.emplace(*Presentation, HighRefreshRateType::ThreeDimensional);
    _stepVisualizer->SetBypassRenderingState(false);
    Presentation->ToggleNextAndCloseButtons(true);
    const Action<> onOpened = Bind(this, [this, bag, onComplete, camera = _stepVisualizer->GetCameraData()] {
        // After a cancel the bag is no longer opening, so a late callback ends here and neither
        // marks the bag as opened nor goes on to the step.
        if (!_bagOpening) return;
        RecoverFromBagOpening();
        // The bag counts as opened only now, so one that was cancelled is shown again next time.
        Abstraction->SKUProgressController->OpenBag(bag);
        Abstraction->SKUProgressController->Save();
        _stepVisualizer->MoveCamera(camera, 0);
        HighlightBricks(_currentPathSliderValue);
        onComplete();
    });
    _bagVisualizer->Show(bag, true, *bagBricks, std::move(looseElements), onOpened);
}

void HomeOfYourModelControl::CancelBagVisualization() {
    if (!_bagOpening) return;
    RecoverFromBagOpening();
    // The way to the step had taken the environment down, so it is put back, without animation.
    // The callback for going on is never run.
    SetupModelEnvironment(false);
    HandleFocusOnPath();
}

void HomeOfYourModelControl::RecoverFromBagOpening() {
    // Cleared before the visualizer is hidden, so that a callback coming during the hiding would
    // already find no bag opening.
    _bagOpening.reset();
    _bagVisualizer->Hide();
    Presentation->ToggleNextAndCloseButtons(false);
    _stepVisualizer->SetBypassRenderingState(false);
}

} // namespace QudaPlatform
