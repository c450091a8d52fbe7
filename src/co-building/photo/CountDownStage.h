#pragma once

#include "engine/ui/UiComponent.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// The stage on which the photo's countdown travels. Its units are shares of this rectangle's height, as on a canvas
/// that scales with the screen, so that the digit's slide ends on the screen and above the builders' heads whether
/// the screen is a phone held sideways or a tablet; what stands on the stage keeps its own size in points.
class CountDownStage final : public UiComponent {
public:
    /// The rectangle's height in the stage's units.
    static constexpr float HEIGHT = 1200;

protected:
    void OnEnable() override { Apply(); }
    void OnRectChanged() override { Apply(); }

private:
    /// Scales the first child, the stage, and gives the stage's children the inverse scale.
    void Apply();
};

} // namespace QudaPlatform::CoBuilding
