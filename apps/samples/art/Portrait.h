#pragma once

#include "engine/graphics/ImageCodec.h"
#include "samples/model/Model.h"

namespace QudaPlatform::Samples {

struct PortraitOptions {
    Vector2Int Size{480, 360};
    float Yaw = 0;
    /// How much of the picture the model spans.
    float Fill = 0.88f;
    /// What the picture is framed around, when that is more than what it shows.
    BrickList Framed;
};

/// Draws bricks of a model on a transparent ground. It needs no graphics driver, so covers are the same everywhere.
Bitmap Portrait(const Model& model, const BrickList& bricks, const PortraitOptions& options = {});

} // namespace QudaPlatform::Samples
