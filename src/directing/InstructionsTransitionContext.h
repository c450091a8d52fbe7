#pragma once

#include <optional>

#include "engine/core/Callback.h"
#include "framework/agents/HighRefreshRate.h"
#include "timeline/TimelineTypes.h"
#include "timeline/playback/InstructionsTransitionHelper.h"
#include "timeline/playback/TransitionUtility.h"

namespace QudaPlatform {

class IAlignmentValidationControl;
class IElementOverviewControl;
class IStepNavigationControl;
class IStepVisualizerControl;

/// What the transitions of one step change share: its two steps, and the agents that they drive.
class InstructionsTransitionContext final : public Object {
public:
    InstructionsTransitionContext(TimelineStep* fromStep, TimelineStep* toStep, const TimelineContext* timelineContext,
                                  Handle<IStepNavigationControl> stepNavigation,
                                  Handle<IStepVisualizerControl> stepVisualizer,
                                  Handle<IElementOverviewControl> elementOverviewControl,
                                  Handle<IAlignmentValidationControl> alignmentValidation, Action<bool> requestShowUI,
                                  Action<bool> requestLockInput, QudaPlatform::IsRotatedResult isRotatedResult,
                                  Action<HighRefreshRateType> requestHighRefreshRate);

    /// A context whose three requests do nothing.
    static Ref<InstructionsTransitionContext> CreateInstance(TimelineStep* fromStep, BiStep* toStep,
                                                             const TimelineContext* timelineContext,
                                                             Handle<IStepNavigationControl> stepNavigation,
                                                             Handle<IStepVisualizerControl> stepVisualizer,
                                                             Handle<IElementOverviewControl> elementOverviewControl,
                                                             Handle<IAlignmentValidationControl> alignmentValidation,
                                                             QudaPlatform::IsRotatedResult isRotatedResult);

    /// Whether there are two steps, and the second comes later.
    static bool IsForwardChange(const TimelineStep* fromStep, const TimelineStep* toStep);

    /// Null for the first step that is shown.
    const Ref<TimelineStep> FromStep;
    const Ref<TimelineStep> ToStep;
    const Ref<QudaPlatform::TimelineData> TimelineData;
    const Ref<IExplosionsManager> ExplosionsManager;

    const Handle<IStepNavigationControl> StepNavigation;
    const Handle<IStepVisualizerControl> StepVisualizer;
    const Handle<IElementOverviewControl> ElementOverviewControl;
    const Handle<IAlignmentValidationControl> AlignmentValidation;

    /// Shows or hides the step screen's other agents.
    const Action<bool> RequestShowUI;
    /// Mind the sense: true turns input on.
    const Action<bool> RequestLockInput;
    const Action<HighRefreshRateType> RequestHighRefreshRate;

    /// Present when the target is a building step.
    std::optional<InstructionsTransitionHelper> TransitionHelper;
    QudaPlatform::IsRotatedResult IsRotatedResult;
    /// It may be raised after transitions have been made, so they read it as they play.
    bool IsInstant = false;
    bool PreserveOutline = false;
    /// A transition of the change has put the target step in place already, as entering a multi-build does: the
    /// camera transitions after it start from there, and bring the source step's bricks back no more.
    bool HasLeftSourceStep = false;

    /// Each is null unless that end of the change is a building step.
    BiStep* FromBiStep() const;
    BiStep* ToBiStep() const;
    ViewInfo* FromView() const;
    ViewInfo* ToView() const;
    bool IsRotated() const { return IsRotatedResult.IsRotated; }

    /// The step screen is gone, and there is nothing left to drive.
    bool IsOrphaned() const { return StepVisualizer.Identity() && !StepVisualizer.IsAlive(); }
};

} // namespace QudaPlatform
