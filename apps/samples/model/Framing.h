#pragma once

#include "samples/parts/Pose.h"

#include <optional>
#include <span>

namespace QudaPlatform::Samples {

/// Two opposite corners of the rectangle that a camera must show, at the depth of the middle of its subject.
struct Frame {
    Vector3 BottomLeft;
    Vector3 TopRight;
    /// From where the rectangle fills a picture of the usual shape.
    float Distance = 0;

    Vector3 Centre() const { return (BottomLeft + TopRight) / 2; }
};

/// One of the built-in cameras of the instructions files, looking at a model that is turned about y.
class Viewpoint {
public:
    Viewpoint(float yawDegrees, bool isOrthographic);

    /// Towards the right, the top and the viewer, in the space of the unturned model.
    Vector3 Right() const { return _orientation * Vector3(1, 0, 0); }
    Vector3 Up() const { return _orientation * Vector3(0, 1, 0); }
    Vector3 Backwards() const { return _orientation * Vector3(0, 0, 1); }

    /// The frame around boxes of the unturned model, in the space of the turned one, as the files have it. One that
    /// `isEdgeToEdge` is shown without a margin, as covers are, and so allows for every corner of every box.
    Frame FrameAround(std::span<const Bounds> boxes, bool isEdgeToEdge = false) const;
    /// For a `part` that is small beside `whole`, a frame about it a quarter as wide and as high as `whole`: what a
    /// step brings to a large model would be a speck in a frame of all of it, and is seen instead in the middle of some
    /// of the model around it. Nothing for a part that a frame of the whole shows well.
    std::optional<Frame> CloseUp(const Frame& part, const Frame& whole) const;
    /// How many of `boxes` are out of sight behind `obstacles`.
    int CountHidden(std::span<const Bounds> boxes, std::span<const Bounds> obstacles) const;

private:
    Quaternion _turn;
    Quaternion _orientation;
    bool _isOrthographic;
};

} // namespace QudaPlatform::Samples
