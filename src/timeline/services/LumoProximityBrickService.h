#pragma once

#include <string>
#include <unordered_map>

#include "timeline-data/side-data/LumoProximityBrickData.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

/// Looks up interactive bricks and their light animations, all of which it reads when it is constructed.
class LumoProximityBrickDataAccess {
public:
    using Keyframes = std::vector<LumoProximityLightAnimationKeyframe>;

    /// The root may be null.
    explicit LumoProximityBrickDataAccess(std::shared_ptr<LumoProximityBrickDataRoot> dataRoot);

    /// Each gives null for a miss.
    const Keyframes* GetAnimationKeyframes(const std::string& animationId) const;
    const LumoProximityBrickDefinition* GetLumoProximityBrickDefinition(std::string_view brickId) const;
    const LumoProximityBrickBehaviour* GetColorSensorFlash() const;

    /// Reads a header and then seven numbers a line; other lines are dropped.
    static Keyframes ParseKeyframes(std::string_view csv);

private:
    std::shared_ptr<LumoProximityBrickDataRoot> _dataRoot;
    std::unordered_map<std::string, Keyframes> _lightAnimations;
};

/// Tells interactive bricks by their item number, and gives the lights that they play.
class ILumoProximityBrickService {
public:
    virtual ~ILumoProximityBrickService() = default;

    virtual bool IsLumoProximityBrick(std::string_view brickId) const = 0;
    /// Null for any other brick.
    virtual const LumoProximityBrickDefinition* GetLumoProximityBrickDefinition(std::string_view brickId) const = 0;
    virtual std::vector<LumoProximityBrickBehaviour>
    GetLumoProximityBrickBehaviours(const LumoProximityBrickDefinition& definition) const = 0;
    virtual bool IsLumoLightBrick(std::string_view brickId) const = 0;
};

/// Answers from the product's proximity data and the built-in light animations.
class LumoProximityBrickService final : public Object, public virtual ILumoProximityBrickService {
public:
    explicit LumoProximityBrickService(std::shared_ptr<LumoProximityBrickDataRoot> dataRoot)
        : Data(std::move(dataRoot)) {}

    const LumoProximityBrickDataAccess Data;

    bool IsLumoProximityBrick(std::string_view brickId) const override;
    const LumoProximityBrickDefinition* GetLumoProximityBrickDefinition(std::string_view brickId) const override;
    std::vector<LumoProximityBrickBehaviour>
    GetLumoProximityBrickBehaviours(const LumoProximityBrickDefinition& definition) const override;
    bool IsLumoLightBrick(std::string_view brickId) const override;
};

} // namespace QudaPlatform
