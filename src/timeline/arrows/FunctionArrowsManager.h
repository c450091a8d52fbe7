#pragma once

#include "engine/graphics/PropertyId.h"
#include "timeline/TimelineTypes.h"

namespace Engine {
class Transform;
}

namespace QudaPlatform {

struct FunctionArrows;

/// Shows the flat arrows that tell how a function of the model moves.
class IFunctionArrowsManager {
public:
    virtual ~IFunctionArrowsManager() = default;

    /// Adds to those that are shown: pass a view's `FunctionArrows()`.
    virtual void CreateFunctionArrows(const std::optional<FunctionArrows>& arrows) = 0;
    virtual void DestroyFunctionArrows() = 0;
    virtual void Cleanup() = 0;
};

/// Builds a mesh for each function arrow, under one object below the bricks root.
class FunctionArrowsManager final : public Object, public virtual IFunctionArrowsManager {
public:
    static constexpr const char* UNLIT_FUNCTION_ARROW_SHADER_NAME = "TRP/Unlit/FunctionArrow";
    /// The properties with which the shader draws the pattern and the tips.
    static inline const PropertyId LengthIndex{"_Length"};
    static inline const PropertyId WidthIndex{"_Width"};
    static inline const PropertyId SpacingIndex{"_Spacing"};
    static inline const PropertyId ModeIndex{"_Mode"};

    explicit FunctionArrowsManager(Transform* root);

    void CreateFunctionArrows(const std::optional<FunctionArrows>& arrows) override;
    void DestroyFunctionArrows() override;
    void Cleanup() override;

private:
    void Construct() override;

    Handle<Transform> _root;
    Handle<Transform> _functionArrowsRoot;
};

} // namespace QudaPlatform
