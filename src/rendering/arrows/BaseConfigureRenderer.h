#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "rendering/arrows/LineData.h"

namespace QudaPlatform {

/// Draws one line record as a curve.
class BaseConfigureRenderer : public Component {
public:
    /// How many points of the curve are sampled, both ends included.
    static constexpr int NUMBER_OF_POINTS = 20;

    std::shared_ptr<LineData> Data;

    /// Builds the curve from the handles, and switches the object on.
    virtual void Show() = 0;
    /// Puts the handles at the points of `Data`.
    virtual void SetupTransforms() = 0;
};

} // namespace QudaPlatform
