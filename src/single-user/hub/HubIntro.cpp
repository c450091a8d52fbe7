/*
 * Plays the way into the hub: an opening film, then a camera move, or a tour through the models of
 * the story choices. IntroSequence decides on the film and IntroCameraAnimation on the camera;
 * after a film, EndVideo carries on with the latter. The routines await one animation callback
 * after another through Until. Coming from the model selection or the choice moment, that screen
 * is first stowed in the closing moment's handle.
 */
#include "agents/choice-moment/IChoiceMomentControl.h"
#include "engine/async/Wait.h"
#include "engine/graphics/Camera.h"
#include "engine/tween/Tweens.h"
#include "single-user/hub/HomeOfYourModelControl.h"
#include "timeline/explosions/IExplosionsManager.h"

namespace QudaPlatform {
namespace {

// The intro starts turned by this angle from the overview and swings back by the same amount.
constexpr float SWING_DEGREES = -45;
constexpr float DESCENT_HEIGHT = 75;
constexpr float FLASH_DURATION = 1.2f;

/// Ends when the callback that `start` is given has been called.
Task<> Until(const std::function<void(Action<>)>& start) {
    // `start` runs before this function returns, so callers may capture by reference. The callback
    // can come much later and therefore holds its own copy of `done`.
    const TaskCompletionSource<> done;
    start([done] { done.TrySetResult(); });
    return done.GetTask();
}

} // namespace

void HomeOfYourModelControl::IntroSequence() {
    const SubModelInfo* subModel = _currentContext->SubModel;
    if (subModel->SoahVideoUrl().empty() || Abstraction->HasPlayedSoahVideo(subModel)) return IntroCameraAnimation();

    // Tells EndVideo to show the bricks hidden below and to start the camera animation.
    _playingStartOnAHighVideo = true;
    PlaySoahVideo();
    // Noted as the film starts, not when it ends, so a film that is broken off counts as played.
    Abstraction->SetPlayedSoahVideo(subModel);
    _stepVisualizer->HideBricks(ModelBricks(), 0);
}

void HomeOfYourModelControl::IntroCameraAnimation() {
    // Choices win over a forced base model, except in a merged SKU. A base model that is forced
    // open gets no camera animation at all.
    if (!_currentContext->ChoicesViewApplicationData.empty() && !Abstraction->IsMergedHalvornSku)
        ChoicesMorphIntroCameraAnimation();
    else if (Abstraction->IsForceOpeningBaseModel)
        FinishStartup();
    else
        BasicIntroCameraAnimation();
}

void HomeOfYourModelControl::BasicIntroCameraAnimation() {
    _stepVisualizer->SetupAllowedGestures(Gestures::None);
    _stepVisualizer->ShowBricks(ModelBricks(), 0);
    SetupModelEnvironment(false);
    const bool hasOnePath = _additionalSubBuildData.size() == 1;
    _stepVisualizer->MoveCamera(
        hasOnePath ? _additionalSubBuildData.front().second.ZoomedInCameraData : _eoahCustomCameraData, 0);

    Transform* eye = StepCamera().GetTransform();
    const Vector3 pivot = _eoahCustomCameraData->rotationPoint;
    // Applied to whichever camera was chosen above; even a sole path's zoom turns around the
    // overview's pivot.
    eye->RotateAround(pivot, Vector3::Up, SWING_DEGREES);
    if (_isUsingModelEnvironment) return FinishStartup();

    // Taken before the camera is lifted, because it is where the descent has to end.
    const Vector3 landing = eye->Position();
    eye->SetPosition(landing + Vector3::Up * DESCENT_HEIGHT);
    // The tween passes the total angle, while RotateAround adds to what is there, so each call
    // turns by the difference: values of 10 and then 25 turn by 10 and 15. The count sits behind a
    // shared pointer so that copies of the lambda use the same one.
    const auto swing = [eye, pivot, turned = std::make_shared<float>(0)](float degrees) {
        eye->RotateAround(pivot, Vector3::Up, degrees - std::exchange(*turned, degrees));
    };
    // Waits 2 seconds, descends for 1.6 and swings for 0.5, so FinishStartup comes after 4.1.
    Sequence::Create(eye)
        .SetEase(Ease::OutQuart)
        .AppendInterval(2)
        .Append(Tweens::Move(eye, landing, 1.6f))
        .Append(Tweens::Value(eye, 0.0f, -SWING_DEGREES, 0.5f, swing))
        .OnUpdate(FullRate())
        .OnComplete(Bind(this, &Self::FinishStartup));
}

// Builds a round trip that starts and ends with the finished model: two choices make four views.
// Each choice gets its camera before the tour starts, so Morph has just to move between them.
void HomeOfYourModelControl::ChoicesMorphIntroCameraAnimation() {
    const ChoiceViewApplicationData finished{Finished().ViewInfo, Finished().OverviewTimelineContext};
    finished.EOAHView->CameraData = _eoahCustomCameraData;

    std::vector views{finished};
    for (const ChoiceViewApplicationData& choice : _currentContext->ChoicesViewApplicationData) {
        ViewInfo* view = choice.EOAHView;
        // The zoom is computed from the step camera, which must stand at this view first.
        _stepVisualizer->MoveCamera(view->CameraData, 0);
        ExplodeAndMeasure(view, choice.TimelineContext);
        view->CameraData = ComputeCustomCameraData(view->ActiveBricks, GetCustomEOAHComputePadding());
        // Undone before the next choice is exploded and measured, so that one model's offsets
        // don't carry over.
        choice.TimelineContext->ExplosionsManager->RevertExplosions();
        views.push_back(choice);
    }
    views.push_back(finished);
    _stepVisualizer->MoveCamera(_eoahCustomCameraData, 0);
    _routines.Start(Morph(std::move(views)));
}

// Takes the list by value, because the coroutine goes on after its caller has returned and needs a
// list of its own.
Routine HomeOfYourModelControl::Morph(std::vector<ChoiceViewApplicationData> views) {
    const MorphingAnimationData timing;
    for (int index = 1; index < Count(views); ++index) {
        const SharedSceneBrickList& leaving = views[index - 1].EOAHView->ActiveBricks;
        const ChoiceViewApplicationData& next = views[index];
        // Only the first model has to be shown here; each later one was brought in at the end of
        // the round before.
        if (index == 1) {
            _stepVisualizer->ShowBricks(leaving, 0);
            SetupModelEnvironment(false);
            co_await Delay(timing.showingMainModelTime);
            co_await Until([&](Action<> done) { Presentation->HideBricks(leaving.ToVector(), timing, done); });
            co_await Delay(timing.delayAfterMainModel);
        } else {
            co_await Delay(timing.showingChoiceModelTime);
            co_await Until([&](Action<> done) { _stepVisualizer->HideBricks(leaving, timing.fadeOutBricks, done); });
        }
        // Done while the leaving model is hidden and before the next explosion, which then starts
        // from the initial transformations.
        _transformStore.RevertToInitialTransformations();
        Explode(next.EOAHView, next.TimelineContext);
        _stepVisualizer->HideBricks(leaving, 0);
        _stepVisualizer->MoveCamera(next.EOAHView->CameraData, 0);
        co_await Until(
            [&](Action<> done) { Presentation->ShowBricks(next.EOAHView->ActiveBricks.ToVector(), timing, done); });
    }
    FinishStartup();
}

void HomeOfYourModelControl::IntroFromChoiceMoment() {
    HideAllBricks();
    _hoymMenu->Hide();
    Presentation->DeleteHotspots();
    Presentation->ShowFullscreenContainer({}, true);
    CreateChoiceMomentControl(SortOrderArgument::NoOverride(), _currentContext->ChoiceData.get());
    // The screen is put up just to be stowed away, so it takes no input meanwhile.
    _choiceMomentControl->MakeChoicesInteractable(false);
    _choiceMomentControl->ToggleOverlayButton(false);
    _routines.Start(StowChoiceMoment(_hoymClosingMoment->InitializeHandleButtonOnRightSide()));
}

// Each step waits for the one before, and the selection is disposed only after it has reported
// that it is hidden. Ends in IntroSequence, so the opening film may still play, whereas
// StowChoiceMoment goes straight to the camera.
Routine HomeOfYourModelControl::StowModelSelection(Handle<RectTransform> handle) {
    co_await Until([&](Action<> done) { _modelSelectionControl->AnimateEntriesToTarget(handle, done); });
    co_await Until([&](Action<> done) { _hoymClosingMoment->PlayModelSelectionFlashAnimation(FLASH_DURATION, done); });
    co_await Until([&](Action<> done) { _hoymClosingMoment->PlayModelSelectionOnlyUpAnimation(true, false, done); });
    co_await Until([&](Action<> done) { _modelSelectionControl->Hide(done, {.FadeBackground = true}); });
    DisposeChild(_modelSelectionControl);
    IntroSequence();
}

Routine HomeOfYourModelControl::StowChoiceMoment(Handle<RectTransform> handle) {
    co_await Until([&](Action<> done) { _choiceMomentControl->AnimateContentToContainer(handle, 0.8f, done); });
    _choiceMomentControl->HideContent();
    co_await Until([&](Action<> done) { _hoymClosingMoment->PlayModelSelectionFlashAnimation(FLASH_DURATION, done); });
    co_await Until([&](Action<> done) { _hoymClosingMoment->PlayModelSelectionOnlyUpAnimation(true, false, done); });
    co_await Until([&](Action<> done) { _choiceMomentControl->AnimateBackgroundFade(0.5f, done); });
    CloseChoiceMoment();
    IntroCameraAnimation();
}

} // namespace QudaPlatform
