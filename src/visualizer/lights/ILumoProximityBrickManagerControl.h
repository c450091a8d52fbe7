#pragma once

#include <optional>
#include <vector>

#include "engine/tween/Tween.h"
#include "framework/agents/IControl.h"
#include "timeline-data/side-data/LumoProximityBrickData.h"
#include "timeline/TimelineTypes.h"

namespace Engine {
class Camera;
}

namespace QudaPlatform {

struct CreateLumoProximityBrickManagerOption {
    Ref<ILumoProximityBrickService> LumoProximityBrickService;
};

/// What each interactive brick makes a light brick do.
using LumoBehaviourMap = OrderedMap<Handle<SceneBrick>, std::vector<LumoProximityBrickBehaviour>>;

/// Shows how a light brick reacts to the interactive bricks near it.
class ILumoProximityBrickManagerControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// Both give nothing for a step that is not one of the instructions.
    virtual std::optional<SceneBrickList> GetLumoLightBricks(TimelineStep* toStep) const = 0;
    virtual std::optional<LumoBehaviourMap> GetLumoProximityBrickTransitions(TimelineStep* toStep,
                                                                             bool instant) const = 0;
    /// Removes the lights and flares of all transitions built so far.
    virtual void Cleanup() = 0;
    /// Gives the brick two lights with flares, and the sequence that plays the behaviours on them.
    virtual Sequence BuildTransition(SceneBrick* lightBrick, const LumoBehaviourMap& behaviourMap,
                                     bool contextIsInstant, Camera* viewCamera) = 0;
};

} // namespace QudaPlatform
