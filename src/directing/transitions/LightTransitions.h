#pragma once

#include "directing/BaseTransitionSequence.h"
#include "visualizer/lights/ILumoProximityBrickManagerControl.h"

namespace QudaPlatform {

/// After a step with bricks that glow: the scene goes dark around them for a moment.
class GlowInTheDarkTransitionSequence : public BaseTransitionSequence {
public:
    using BaseTransitionSequence::BaseTransitionSequence;

    static SceneBrickList GlowBricksOf(const BiStep& step);

protected:
    Task<> PlaySequence() override;
    void Cleanup() override;
};

/// Plays the lights of a step's light bricks over and over, until a tap on Next, which also moves on.
class LumoBrickProximityTransitionSequence : public BaseTransitionSequence, public virtual IProceedableSequence {
public:
    LumoBrickProximityTransitionSequence(LumoBehaviourMap behaviourMap, SceneBrickList lumoLightBricks,
                                         Ref<InstructionsTransitionContext> context,
                                         Handle<ILumoProximityBrickManagerControl> lumoBrickManagerControl)
        : BaseTransitionSequence(std::move(context)),
          _behaviourMap(std::move(behaviourMap)),
          _lumoLightBricks(std::move(lumoLightBricks)),
          _lumoBrickManagerControl(std::move(lumoBrickManagerControl)) {}

    void Proceed() override { Kill(); }
    bool ShouldCompleteTransitionAfterProceeding() const override { return true; }

protected:
    Task<> PlaySequence() override;
    void Cleanup() override;

private:
    /// One pass of the show, paused.
    void BuildAllSequences();
    void FlyBricksIn();

    const LumoBehaviourMap _behaviourMap;
    const SceneBrickList _lumoLightBricks;
    const Handle<ILumoProximityBrickManagerControl> _lumoBrickManagerControl;
    Sequence _mainSequence;
};

} // namespace QudaPlatform
