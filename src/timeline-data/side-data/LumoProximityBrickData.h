#pragma once

#include <string>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/json/JsonValue.h"

namespace QudaPlatform {

enum class LumoProximityBrickType { LumoTag, Tokkelin, LumoBrick };
DESCRIBE_ENUM(LumoProximityBrickType, LumoTag, Tokkelin, LumoBrick)

enum class LumoProximityBehaviourTrigger { IdentityOn, TokkelinResponse };
DESCRIBE_ENUM(LumoProximityBehaviourTrigger, IdentityOn, TokkelinResponse)

enum class LumoProximityBrickBehaviourType { None, ColorSensorFlash, PlayBakedAnimation };
DESCRIBE_ENUM(LumoProximityBrickBehaviourType, None, ColorSensorFlash, PlayBakedAnimation)

/// An interactive element, and what makes it react.
struct LumoProximityBrickDefinition {
    std::string Id;
    LumoProximityBrickType Type = LumoProximityBrickType::LumoTag;
    std::string SkuId;
    std::string Name;
    LumoProximityBehaviourTrigger Trigger = LumoProximityBehaviourTrigger::IdentityOn;
    std::vector<std::string> AnimationList;
    std::vector<Engine::JsonValue> Tags;
    bool FlashAfterTagOn = false;
    DESCRIBE(LumoProximityBrickDefinition, Id, (Type, EnumAsName()), SkuId, Name, (Trigger, EnumAsName()),
             AnimationList, Tags, FlashAfterTagOn)
};

/// The colours of an interactive brick's two lights at one moment.
struct LumoProximityLightAnimationKeyframe {
    float TimeMs = 0;
    float HueLight1 = 0;
    float SaturationLight1 = 0;
    float ValueLight1 = 0;
    float HueLight2 = 0;
    float SaturationLight2 = 0;
    float ValueLight2 = 0;
};

/// One reaction of an interactive element.
struct LumoProximityBrickBehaviour {
    int Id = 0;
    LumoProximityBrickBehaviourType Type = LumoProximityBrickBehaviourType::None;
    float Chance = 0;
    std::string StartColor;
    std::string EndColor;
    float Duration = 0;
    /// Filled by the reader of light animations.
    std::vector<LumoProximityLightAnimationKeyframe> LightAnimationKeys;
    DESCRIBE(LumoProximityBrickBehaviour, Id, (Type, EnumAsName()), Chance, StartColor, EndColor, Duration)
};

/// How interactive bricks behave when they come close to each other.
struct LumoProximityBrickDataRoot {
    std::vector<LumoProximityBrickDefinition> Bricks;
    std::vector<LumoProximityBrickBehaviour> Behaviours;
    DESCRIBE(LumoProximityBrickDataRoot, Bricks, Behaviours)
};

} // namespace QudaPlatform
