/*
 * Runs what stands between two steps: hand-overs from other builders, the banner about other bags,
 * and the camera move out of a sub-build. The first two hold Execute open until their control
 * reports back, and a cancelled wait ends as a normal return. The camera move chains its fades and
 * its slide on completion sources bound to the sequence's token.
 */
#include "co-building/step-views/StepChangeTransitions.h"

#include "co-building/handover/IHandoverControl.h"
#include "co-building/step-views/IBagChangeNotificationControl.h"
#include "co-building/timeline/VnExperienceData.h"
#include "content/configuration/Constants.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "rendering/VisibilityManager.h"
#include "rendering/cameras/StepCameraData.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/explosions/IExplosionsManager.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform::CoBuilding {

HandoverTransition::HandoverTransition(Handle<IHandoverControl> handoverControl,
                                       std::shared_ptr<VnExperienceData> stepData)
    : _handoverControl(std::move(handoverControl)), _stepData(std::move(stepData)) {}

Task<> HandoverTransition::Execute() {
    const CancellationToken token = _cts.Token();
    try {
        if (!_handoverControl) co_return;
        _handoverControl->ProcessQueuedHandovers();
        HandoverBuildStepData& handovers = _stepData->GetHandoverBuildStepData();
        co_await _handoverControl->ProcessHandoverDataFromBuildStep(&handovers, token);
        // A step shows its hand-overs once.
        handovers.Clear();
        // The hand-over screen may still be up after the data has been processed, so the step is
        // held until it closes or its control is gone.
        co_await WaitUntil(Bind(this, [this] { return !_handoverControl || !_handoverControl->IsShowing(); }), token);
    } catch (const OperationCanceledException&) {
        Log::Info("Handover transition cancelled");
    }
}

BagSwitchTransition::BagSwitchTransition(Handle<IBagChangeNotificationControl> control, Ref<BiStep> fromStep,
                                         Ref<BiStep> toBiStep)
    : _fromStep(std::move(fromStep)), _toBiStep(std::move(toBiStep)), _control(std::move(control)) {}

Task<> BagSwitchTransition::Execute() {
    // Once Stop has emptied the source, a later Execute returns here and shows no banner.
    if (!_cts || !_control) co_return;
    // Bound to the token, so Stop ends the wait even though the banner has not yet called its
    // completer.
    const TaskCompletionSource<> shown(_cts->Token());
    _control->ShowBagChangeNotification(_fromStep, _toBiStep, shown.Completer());
    try {
        co_await shown.GetTask();
    } catch (const OperationCanceledException&) {
        Log::Info("Bag-switch transition cancelled");
    }
}

void BagSwitchTransition::Stop() {
    if (!_cts) return;
    _cts->Cancel();
    // Emptying the source makes a second Stop do nothing.
    _cts.reset();
}

VnSubBuildCameraTransitionSequence::VnSubBuildCameraTransitionSequence(Ref<InstructionsTransitionContext> context)
    : CameraTransitionSequence(std::move(context)),
      TargetViewportPosition(Constants::SmallTransitionTargetX, Constants::SmallTransitionTargetY) {}

Task<> VnSubBuildCameraTransitionSequence::CameraSequence() {
    const Ref<BiStep> from = _context->FromBiStep();
    const Ref<ViewInfo> fromView = from ? from->CurrentView.Get() : nullptr;
    // Ghosts go first and are awaited; the active bricks start to fade only afterwards.
    if (fromView && VisibilityManager::HasGhostedBricks()) {
        co_await WaitFor([&](Action<> done) {
            Visualizer().HideGhostBricks(fromView->GhostableBricks, FadeOutModelToGhostTime, done);
        });
    }
    Explosions().RevertExplosions(ExplosionMask::Arrows);
    Explosions().RefreshArrows();
    _context->RequestShowUI(false);
    if (!fromView) co_return;

    // The fade and the slide run together.
    const TaskCompletionSource<> faded(Token());
    // Both sources exist before either animation starts, and both animations start before the
    // first wait. With the default 0.7 they share one span of 0.7 instead of taking 1.4 in a row.
    const TaskCompletionSource<> panned(Token());
    Visualizer().HideBricks(fromView->ActiveBricks, FadeOutModelToGhostTime, faded.Completer());
    Visualizer().PanCameraToViewportPosition(TargetViewportPosition, ModelPosition(*from), FadeOutModelToGhostTime,
                                             panned.Completer());
    co_await Wait(faded.GetTask());
    co_await Wait(panned.GetTask());
}

// Centre of the camera data's visible fitting, or a default vector when the view has no such data.
Vector3 VnSubBuildCameraTransitionSequence::ModelPosition(const BiStep& from) const {
    const std::shared_ptr<StepCameraData> camera = Change().GetActiveCameraData(from.CurrentView);
    return camera && camera->visibleFitting ? camera->visibleFitting->Center() : Vector3();
}

} // namespace QudaPlatform::CoBuilding
