#pragma once

#include "directing/BaseTransitionSequence.h"

namespace QudaPlatform {

class IRightVsWrongControl;

/// Fades the model out and shows the comparison in its place; cut short, it does both at once.
class RightVsWrongTransitionSequence : public BaseTransitionSequence {
public:
    RightVsWrongTransitionSequence(Ref<InstructionsTransitionContext> context, Handle<IRightVsWrongControl> control)
        : BaseTransitionSequence(std::move(context)), _rightVsWrongControl(std::move(control)) {}

protected:
    Task<> PlaySequence() override;
    void Cleanup() override;

private:
    Task<> FadeOutGhosts();

    const Handle<IRightVsWrongControl> _rightVsWrongControl;
    bool _hasShownRightVsWrong = false;
    bool _hasHiddenBricks = false;
};

} // namespace QudaPlatform
