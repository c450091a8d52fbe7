/*
 * Gathers what the stages of one step change share: both steps, the controls they drive and the
 * callbacks to the surrounding UI. The constructor also prepares a TransitionHelper when the
 * target is a BiStep, and the accessors narrow the general steps to BiStep and its current view.
 * Transitions read these accessors while they run, and must allow for null where a step is absent
 * or of another kind.
 */
#include "directing/InstructionsTransitionContext.h"

#include "directing/contracts/IElementOverviewControl.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform {

// Members are initialised in the order of their declaration, not of this list, so the Require on
// timelineContext protects only reads of it by members declared later.
InstructionsTransitionContext::InstructionsTransitionContext(
    TimelineStep* fromStep, TimelineStep* toStep, const TimelineContext* timelineContext,
    Handle<IStepNavigationControl> stepNavigation, Handle<IStepVisualizerControl> stepVisualizer,
    Handle<IElementOverviewControl> elementOverviewControl, Handle<IAlignmentValidationControl> alignmentValidation,
    Action<bool> requestShowUI, Action<bool> requestLockInput, QudaPlatform::IsRotatedResult isRotatedResult,
    Action<HighRefreshRateType> requestHighRefreshRate)
    : FromStep(fromStep),
      ToStep(toStep),
      TimelineData(Require(timelineContext).TimelineData),
      ExplosionsManager(timelineContext->ExplosionsManager),
      StepNavigation(std::move(stepNavigation)),
      StepVisualizer(std::move(stepVisualizer)),
      ElementOverviewControl(std::move(elementOverviewControl)),
      AlignmentValidation(std::move(alignmentValidation)),
      RequestShowUI(std::move(requestShowUI)),
      RequestLockInput(std::move(requestLockInput)),
      RequestHighRefreshRate(std::move(requestHighRefreshRate)),
      IsRotatedResult(std::move(isRotatedResult)) {
    // For any other kind of target the helper stays empty, and code that requires it must not run.
    if (!ToBiStep()) return;
    TransitionHelper.emplace(FromBiStep(), ToBiStep(), IsForwardChange(fromStep, toStep), ToView(),
                             ElementOverviewControl.Get());
}

Ref<InstructionsTransitionContext> InstructionsTransitionContext::CreateInstance(
    TimelineStep* fromStep, BiStep* toStep, const TimelineContext* timelineContext,
    Handle<IStepNavigationControl> stepNavigation, Handle<IStepVisualizerControl> stepVisualizer,
    Handle<IElementOverviewControl> elementOverviewControl, Handle<IAlignmentValidationControl> alignmentValidation,
    QudaPlatform::IsRotatedResult isRotatedResult) {
    // The three nullptr arguments are RequestShowUI, RequestLockInput and RequestHighRefreshRate,
    // so contexts made here carry no such callbacks.
    return Make<InstructionsTransitionContext>(fromStep, toStep, timelineContext, stepNavigation, stepVisualizer,
                                               elementOverviewControl, alignmentValidation, nullptr, nullptr,
                                               isRotatedResult, nullptr);
}

bool InstructionsTransitionContext::IsForwardChange(const TimelineStep* fromStep, const TimelineStep* toStep) {
    // From index 4 to 5 is forward; 5 to 4, the same index, or a missing step is not.
    return fromStep && toStep && fromStep->IndexInCurrentTimeline() < toStep->IndexInCurrentTimeline();
}

BiStep* InstructionsTransitionContext::FromBiStep() const { return FromStep.As<BiStep>(); }

BiStep* InstructionsTransitionContext::ToBiStep() const { return ToStep.As<BiStep>(); }

ViewInfo* InstructionsTransitionContext::FromView() const {
    // CurrentView is read at each call, so the result follows the step if its view changes.
    return FromBiStep() ? FromBiStep()->CurrentView.Get() : nullptr;
}

ViewInfo* InstructionsTransitionContext::ToView() const { return ToBiStep() ? ToBiStep()->CurrentView.Get() : nullptr; }

} // namespace QudaPlatform
