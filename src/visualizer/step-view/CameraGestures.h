#pragma once

#include <memory>
#include <optional>

#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {

class CameraPositioningBehaviour;
class StepVisualizerPresentation;

/// Moves the step camera as the builder's fingers ask, around a reference record and within its limits.
class CameraGestures {
public:
    AllowedRotationAxis RotationAxis = AllowedRotationAxis::All;
    std::optional<float> VerticalRotationLimit;

    explicit CameraGestures(StepVisualizerPresentation* view);

    const std::shared_ptr<StepCameraData>& Reference() const { return _reference; }
    /// Also takes the focus and the centre of the orbit back to the record's.
    void SetReference(std::shared_ptr<StepCameraData> reference);
    /// Takes only the focus and the centre of the orbit from the record, and keeps the reference.
    void FocusOn(const StepCameraData& record);
    Vector3 FocusPoint() const { return _focusPoint; }

    /// Gives the degrees turned, vertically and horizontally; nothing without a reference.
    std::optional<Vector2> Orbit(Vector2 inches);
    /// These two say whether the camera moved. They refuse to take the model off the screen.
    bool Pinch(float centimetres);
    bool Pan(Vector2 inches);
    /// Orbits without any limit.
    void Rotate(Vector2 inches) const;

private:
    CameraPositioningBehaviour& Mover() const;
    Vector3 UpAxis() const;
    float LimitPitch(float pitch) const;
    bool IsMoveValid(Vector3 newPosition) const;

    Handle<StepVisualizerPresentation> _view;
    std::shared_ptr<StepCameraData> _reference;
    Vector3 _focusPoint;
    Vector3 _orbitCenter;
};

} // namespace QudaPlatform
