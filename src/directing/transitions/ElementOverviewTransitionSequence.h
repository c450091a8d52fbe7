#pragma once

#include "directing/BaseTransitionSequence.h"

namespace QudaPlatform {

class IAlignmentElementsControl;

/// Hands the target step to the parts panel and, where that opens in full screen, waits until the builder closes it.
class ElementOverviewTransitionSequence : public BaseTransitionSequence, public virtual IProceedableSequence {
public:
    /// The alignment control may be null.
    ElementOverviewTransitionSequence(Ref<InstructionsTransitionContext> context,
                                      Handle<IElementOverviewControl> elementOverviewControl,
                                      Handle<IAlignmentElementsControl> alignmentElementsControl, bool instant)
        : BaseTransitionSequence(std::move(context)),
          _elementOverviewControl(std::move(elementOverviewControl)),
          _alignmentElementsControl(std::move(alignmentElementsControl)),
          _seamless(instant) {}

    /// Finishes the panel's animation or, when there is none, this transition.
    void Proceed() override;
    bool ShouldCompleteTransitionAfterProceeding() const override { return false; }

protected:
    void Construct() override;
    Task<> PlaySequence() override;

    /// The transition ends when `onFullscreenClosed` is first called.
    virtual void HandleEop(BiStep* biStep, bool seamless, Action<> onFullscreenClosed);
    bool ShouldShowAlignmentElements(const BiStep* biStep) const;
    virtual void ShowAlignmentElements(BiStep* biStep, Action<> onClosed);

    const Handle<IElementOverviewControl> _elementOverviewControl;
    const Handle<IAlignmentElementsControl> _alignmentElementsControl;
    const bool _seamless;
    bool _haveShownAlignmentElements = false;
    /// The panel has taken the step's parts.
    bool _stepInfoSet = false;

private:
    void Finalize(bool wasKilled);

    /// Completing it has handed the panel its step.
    bool _isHandedOver = false;
    /// It was played, and not only completed as part of a change cut short before it.
    bool _hasStarted = false;
};

} // namespace QudaPlatform
