#pragma once

#include "engine/animation/AnimationClip.h"

/// The properties that clips usually drive.
namespace Engine::Animated {

extern const AnimatedProperty<bool> Active;
/// The local pose; rotations are Euler angles in degrees, and may run past 360.
extern const AnimatedProperty<Vector3> Position;
extern const AnimatedProperty<Vector3> Rotation;
extern const AnimatedProperty<Vector3> Scale;
/// Degrees about the local z axis.
extern const AnimatedProperty<float> Angle;
/// One local scale for all three axes.
extern const AnimatedProperty<float> UniformScale;

/// Of the object's rectangle.
extern const AnimatedProperty<Vector2> AnchoredPosition;
extern const AnimatedProperty<Vector2> SizeDelta;
/// Of its canvas group, which is added when missing.
extern const AnimatedProperty<float> Alpha;
extern const AnimatedProperty<bool> BlocksRaycasts;
/// Of its graphic.
extern const AnimatedProperty<Color> Tint;
/// Of its image.
extern const AnimatedProperty<float> FillAmount;

} // namespace Engine::Animated
