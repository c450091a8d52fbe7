/*
 * Builds the transition sequence for a change of step around the one that the base class makes.
 * BuildSequence gives the bag service the target step's list, lets the base class build, then puts
 * the bag banner and the hand-over confirmation in front. Handlers on the sequence pause
 * hand-overs when it starts and process the queued ones when it completes. The other overrides
 * steer the camera moves, the element overview, the multi-build bar and the outline.
 */
#include "co-building/step-views/VarnelInstructionsTransitionSelector.h"

#include "co-building/handover/IHandoverControl.h"
#include "co-building/step-views/CoBuildingBrickTransitions.h"
#include "co-building/step-views/IBagChangeNotificationControl.h"
#include "co-building/step-views/StepChangeTransitions.h"
#include "co-building/step-views/VarnelBagService.h"
#include "co-building/timeline/TimelineStepExtensions.h"
#include "co-building/timeline/VnExperienceData.h"
#include "directing/contracts/IMultiBuildPreviewControl.h"
#include "directing/transitions/CameraTransitions.h"
#include "engine/core/Log.h"
#include "framework/agents/DependencyContainer.h"
#include "timeline/data/SubBuildInfo.h"

namespace QudaPlatform::CoBuilding {
namespace {

using Selector = VarnelInstructionsTransitionSelector;

// Gives null both when there is no container and when it lacks the service; either way it logs
// `missing` and construction goes on, so users of the result must check it.
template <class T>
T* Lookup(const DependencyContainer* dependencies, const char* missing) {
    T* found = dependencies ? dependencies->TryGet<T>() : nullptr;
    if (!found) Log::Warning(missing);
    return found;
}

std::shared_ptr<VnExperienceData> SharedDataOf(const TimelineStep* step) {
    return step ? std::dynamic_pointer_cast<VnExperienceData>(step->ExperienceData) : nullptr;
}

bool HasHandovers(const TimelineStep* step) {
    VnExperienceData* data = TimelineStepExtensions::GetVnExperienceData(step);
    return data && data->GetHandoverBuildStepData().HasHandovers();
}

/// The change leaves a copy of one multi-build for the first copy of another, whose bar opens only later.
bool EntersAnotherMultiBuild(const TimelineStep* fromStep, const TimelineStep* toStep) {
    // With a step from copy 1 of multi-build A, going to copy 0 of B gives true; going to copy 1
    // of B, or to copy 0 of A itself, gives false. A missing step or parent also gives false.
    const std::optional<MultiBuildStepData> left = fromStep ? fromStep->GetMultiBuildData() : std::nullopt;
    const std::optional<MultiBuildStepData> entered = toStep ? toStep->GetMultiBuildData() : std::nullopt;
    return left && entered && entered->MultiBuildIndex == 0 && left->MultiBuildParent && entered->MultiBuildParent &&
           !IsSameMultiBuild(*left->MultiBuildParent, *entered->MultiBuildParent);
}

} // namespace

Selector::VarnelInstructionsTransitionSelector(IInstructionsTimeline* instructionsTimeline,
                                               TimelineContext* timelineContext,
                                               const DependencyContainer* dependencies, Action<bool> toggleUI,
                                               Action<bool> toggleInput,
                                               Action<HighRefreshRateType> requestHighRefreshRate)
    : TransitionSequenceBasedSelector(instructionsTimeline, timelineContext, dependencies, std::move(toggleUI),
                                      std::move(toggleInput), std::move(requestHighRefreshRate)),
      _handoverControl(Lookup<IHandoverControl>(dependencies, "HandoverControl not found")),
      _bagChangeNotificationControl(
          Lookup<IBagChangeNotificationControl>(dependencies, "BagChangeNotificationControl not found")) {
    // Called only for its warning; the service itself is reached through `_bagService`, in
    // VnBagService.
    Lookup<IVarnelBagService>(dependencies, "BagService not found");
}

IVarnelBagService* Selector::VnBagService() const { return _bagService.As<IVarnelBagService>(); }

Ref<ITransitionSequence> Selector::BuildSequence(TimelineStep* fromStep, TimelineStep* toStep, bool instant) {
    // The platform opens the bags in this list, and each opened bag leaves the server step's own list.
    if (const VnExperienceData* data = TimelineStepExtensions::GetVnExperienceData(toStep); data && VnBagService())
        VnBagService()->SetBagsToOpen(data->GetBuildStep() ? data->GetBuildStep()->BagsToOpen : nullptr);

    // Comes after the bag list is set, so that bag queries made while building see the target
    // step's list rather than the previous one.
    const Ref<ITransitionSequence> sequence = TransitionSequenceBasedSelector::BuildSequence(fromStep, toStep, instant);
    sequence->OnTransitionStart += Bind(this, &Selector::PauseHandovers);
    // The bar of a multi-build just finished would otherwise stand, alone on the screen, over the bag opening and the
    // fade of the last step's bricks until the new multi-build's bar opens.
    if (EntersAnotherMultiBuild(fromStep, toStep))
        sequence->OnTransitionStart += Bind(this, &Selector::HideFinishedMultiBuild);

    auto* target = dynamic_cast<BiStep*>(toStep);
    if (!instant && _bagChangeNotificationControl && target) {
        // Each insertion at index 0 pushes earlier entries back, so the hand-over inserted below
        // comes before this banner, and both before the base class's transitions. Swapping the two
        // blocks would swap them on screen.
        sequence->Insert(
            0, Make<BagSwitchTransition>(_bagChangeNotificationControl, dynamic_cast<BiStep*>(fromStep), target));
    }
    // Also when instant: a sub-build that another builder hands over is always confirmed.
    if (target && HasHandovers(target))
        sequence->Insert(0, Make<HandoverTransition>(_handoverControl, SharedDataOf(target)));
    sequence->Completed += Bind(this, &Selector::ResumeHandovers);
    return sequence;
}

void Selector::HideFinishedMultiBuild() {
    if (_multiBuildPreviewControl) _multiBuildPreviewControl->HideImmediate({});
}

void Selector::PauseHandovers() {
    if (_handoverControl) _handoverControl->PauseHandovers(true, true);
}

void Selector::ResumeHandovers() {
    if (_handoverControl) _handoverControl->ProcessQueuedHandovers();
}

Ref<ITransitionSequence> Selector::SelectBasicOutTransition(TimelineStep* outStep, bool fadeBricks, bool instant) {
    _fromStep = outStep;
    // An out transition names no destination, so the step being left stands in when no target is
    // known; a target already set is kept.
    if (!_toStep) _toStep = outStep;
    const Ref<Context> context = CreateTransitionContext();
    context->IsInstant = instant;
    const auto sequence = Make<TransitionSequence>(context);
    sequence->Add(Make<BasicOutTransition>(context, fadeBricks));
    return sequence;
}

Selector::Transition Selector::CreateMoveCameraSimpleTransitions(Context* context) {
    // Without a helper the sub-builds cannot be compared, so that case takes the co-building
    // camera sequence too.
    if (context->TransitionHelper && context->TransitionHelper->IsSameSubBuild())
        return TransitionSequenceBasedSelector::CreateMoveCameraSimpleTransitions(context);
    return Make<VnSubBuildCameraTransitionSequence>(context);
}

Selector::Transition Selector::CreateElementOverviewSequence(Context* context, bool instant) {
    // Hand-overs at the target step force the instant form, even for a change that is not instant
    // otherwise.
    return TransitionSequenceBasedSelector::CreateElementOverviewSequence(context, instant || HasHandovers(_toStep));
}

bool Selector::HasMultiBuildTransition(const InstructionsTransitionHelper& change) const {
    if (!_multiBuildPreviewControl) return false;
    const BiStep* from = change.FromBiStep;
    const BiStep* to = change.ToBiStep;
    const VnExperienceData* fromData = TimelineStepExtensions::GetVnExperienceData(from);
    const VnExperienceData* toData = TimelineStepExtensions::GetVnExperienceData(to);
    const ISubBuildInfo* fromParent = fromData ? fromData->Parent() : nullptr;
    const ISubBuildInfo* toParent = toData ? toData->Parent() : nullptr;
    const bool leavesMultiBuild = fromParent && toParent && !IsSameMultiBuild(*fromParent, *toParent);

    // The target needs multi-build progress, and the change must enter it afresh: no step before,
    // the same step again, a step without a parent before, or a different multi-build. From one
    // step of A to another of A gives false, from A to B true. When the target has no parent,
    // `leavesMultiBuild` is false.
    const bool result =
        toData && toData->HasMultBuildProgress() && (!from || from == to || !fromParent || leavesMultiBuild);
    Log::Info(std::string("[HasMultiBuildTransition] Final result: ") + (result ? "True" : "False"));
    return result;
}

bool Selector::ShowOutline() const {
    // The outline is left out only for the last step of the timeline; a null target shows it.
    const BiStep* target = ToBiStep();
    return !target || !target->IsLastInCurrentTimeline();
}

} // namespace QudaPlatform::CoBuilding
