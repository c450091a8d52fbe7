/*
 * Describes the current step to the tracking service, and reports taps and swipes counted by the
 * time a transition completes. Installing puts one shared context into the service with a callback
 * bound to this control; the description is built whenever that callback runs, not when the step
 * changes. It starts with what all steps have and adds building details for a BiStep. The input
 * report takes a separate path: it is an event routed from the control.
 */
#include "agents/step-screen/BaseTimelineViewControl.h"

#include "agents/touch-tracking/ITrackingTouchEventsControl.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingService.h"
#include "timeline-data/side-data/MiscData.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "timeline/playback/InstructionsTransitionHelper.h"

namespace QudaPlatform {
namespace {

// False without side data, without an animation list, or when all its bricks have direction None;
// a single brick with another direction is enough.
bool HasAnimatedBuilding(const BiStep& step) {
    const MiscDataStep* data = step.MiscData().get();
    return data && data->brickAnimationData && std::ranges::any_of(*data->brickAnimationData, [](const auto& brick) {
               return brick.AnimationDirection != BrickAnimationDirection::None;
           });
}

// The cast gives null both for a missing previous step and for one that is not a BiStep, so the
// first step never counts as mounting.
bool IsMountingSubBuild(const TimelineStep* previousStep, const BiStep& step) {
    const auto* previous = dynamic_cast<const BiStep*>(previousStep);
    return previous && InstructionsTransitionHelper::EvaluateIsMountingSubBuild(previous, &step);
}

// Expects a context that was just reset: it returns early for steps outside a multi-build and then
// leaves MultiBuildState as it found it. The step's id, already in Uuid, stays unless there is a
// current view to supply its persistent id.
void DescribeBuildingStep(const BiStep& step, const TimelineStep* previousStep, StepTrackingContext& context) {
    if (step.CurrentView) context.Uuid = step.CurrentView->PersistentId();
    context.ChronologicalIndex = step.ChronologicalIndex();
    context.HasCustomizations = step.HasCustomization();
    context.HasAlignmentValidation = step.HasAlignmentValidation();
    context.HasRightVsWrong = step.HasRightVsWrong();
    context.HasAlignmentElements = !step.AlignmentConflicts.empty();
    context.HasConflictingElements = !step.BrickConflicts.empty();
    context.HasSpecialElements = !step.SpecialElements().empty();

    const MiscDataStep* data = step.MiscData().get();
    context.HasTokkelAnimation = data && data->tokkelAnimationData && !data->tokkelAnimationData->empty();
    context.HasAnimatedBuilding = HasAnimatedBuilding(step);
    context.IsSubbuildMounting = IsMountingSubBuild(previousStep, step);

    if (!step.As<ZemoraStep>() || step.ParentMultiBuilds.empty()) return;
    // One entry for each enclosing multi-build. Index counts from one: a MultiBuildIndex() of 0
    // with a MultiBuildCount() of 3 is tracked as 1 of 3.
    context.MultiBuildState = Map(step.ParentMultiBuilds, [](const MultiBuildInfo& copy) {
        return StepTrackingContext::MultiBuildTrackingState{.MasterSubBuildId = copy.Master->ZemoraId(),
                                                            .StepCount = Count(copy.Master->Steps),
                                                            .Index = copy.MultiBuildIndex() + 1,
                                                            .Total = copy.MultiBuildCount()};
    });
}

} // namespace

void BaseTimelineViewControl::InstallStepTrackingContext() {
    ITrackingService& tracking = *Abstraction->TrackingService;
    // A context of this type that is already there stays, with the callback it has; a second call
    // changes nothing.
    if (tracking.TryGetContext<StepTrackingContext>()) return;
    const auto context = std::make_shared<StepTrackingContext>();
    context->Update = Bind(this, &BaseTimelineViewControl::UpdateStepTrackingContext);
    tracking.SetContext(context);
}

void BaseTimelineViewControl::RemoveStepTrackingContext() {
    ITrackingService& tracking = *Abstraction->TrackingService;
    if (const auto context = tracking.TryGetContext<StepTrackingContext>()) {
        context->Dispose();
        tracking.RemoveContext(context);
    }
}

void BaseTimelineViewControl::UpdateStepTrackingContext(StepTrackingContext& context) const {
    const TimelineStep* step = CurrentStep();
    if (!step) return;

    // Assigning the whole struct puts the fields not named here back to their defaults, so no flag
    // of an earlier step survives. Update has to be carried over, or the context would lose its
    // callback after the first run. Index turns 0 into 1, and ChronologicalIndex remains -1 for
    // steps that are not a BiStep.
    context = {.Update = context.Update,
               .StepType = TrackingUtility::GetStepType(step),
               .Name = step->Name(),
               .Uuid = step->Id(),
               .Index = step->IndexInCurrentTimeline() + 1,
               .ChronologicalIndex = -1};
    if (_elementOverview) {
        context.ElementOverviewCurrentState = _elementOverview->State();
        context.ElementOverviewPreferredState = _elementOverview->PreferredState();
    }
    if (const auto* biStep = step->As<BiStep>()) DescribeBuildingStep(*biStep, _timeline->GetPreviousStep(), context);
}

void BaseTimelineViewControl::OnTransitionCompleteTrack(const ITransitionSequence& transition) {
    if (!_trackingTouchEventsControl) return;
    // These are running totals, which only a change of view resets.
    const int taps = _trackingTouchEventsControl->GetNumberOfTaps();
    const int swipes = _trackingTouchEventsControl->GetNumberOfSwipes();
    // One kind of input is enough for a report, but the step must exist and have a name.
    if ((taps == 0 && swipes == 0) || !CurrentStep() || CurrentStep()->Name().empty()) return;

    std::string context = "Sequences: ";
    // Each name is followed by a space, so two parts A and B give "Sequences: A B " with a blank
    // at the end.
    for (const auto& part : transition.GetTransitions()) context += TypeOf(*part).Name() + " ";
    ReportInputWithoutResponse(std::move(context), swipes, taps);
}

// Swipes come before taps here and in the event. Both are ints, so the compiler would not notice
// if a caller swapped them.
void BaseTimelineViewControl::ReportInputWithoutResponse(std::string context, int swipeCount, int tapCount) {
    InputWithoutResponseEvent report(std::move(context), swipeCount, tapCount);
    if (const TimelineStep* step = CurrentStep()) report.StepName = step->Name();
    report.PathName = Abstraction->PathName();
    report.SubModelName = Abstraction->SubModelName();
    Route(report);
}

} // namespace QudaPlatform
