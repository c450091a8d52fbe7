#pragma once

#include <optional>
#include <vector>

#include "engine/math/Curve.h"

namespace Engine {

/// A value that each particle draws between two limits.
template <class T>
struct Between {
    T Min{};
    T Max{};

    Between() = default;
    Between(T constant) : Min(constant), Max(constant) {}
    Between(T min, T max) : Min(min), Max(max) {}
};

/// The colour that particles are born with.
struct ParticleColor {
    enum class Pick {
        /// At the share of the system's duration that has passed.
        ByTime,
        AtRandom,
    };

    Gradient Colors;
    Pick Picking = Pick::ByTime;

    ParticleColor(Color constant = Color::White) : Colors(Gradient::Between(constant, constant)) {}
    ParticleColor(Gradient colors, Pick picking = Pick::ByTime) : Colors(std::move(colors)), Picking(picking) {}
};

/// Where particles are born and which way they leave, in the object's space.
struct EmitterShape {
    enum class Kind {
        /// From a disc, along +z and fanning out by up to `Angle` at the rim.
        Cone,
        /// From inside, outwards.
        Sphere,
        /// From inside a disc in the xy plane, outwards in that plane.
        Circle,
        /// From inside, along +z.
        Box,
    };

    Kind Form = Kind::Cone;
    float Radius = 1;
    float Angle = 25;
    Vector3 BoxSize = Vector3::One;
};

/// Particles that are born together, once in each loop.
struct ParticleBurst {
    float Time = 0;
    int Count = 0;
};

/// What happens when a system has stopped emitting and its last particle is gone.
enum class ParticleStopAction { None, Disable, Destroy, Callback };

/// How a particle system behaves. Times are in seconds and angles in degrees; changes count from the next frame.
struct ParticleSettings {
    float Duration = 5;
    bool Loop = true;
    float StartDelay = 0;
    /// A looping system starts as if it had been running for a whole loop.
    bool Prewarm = false;
    bool PlayOnEnable = true;
    /// Particles stay behind when the object moves. Otherwise they follow its whole pose, scale included.
    bool SimulateInWorld = false;
    float SimulationSpeed = 1;
    ParticleStopAction StopAction = ParticleStopAction::None;

    int MaxParticles = 1000;
    float RatePerSecond = 10;
    std::vector<ParticleBurst> Bursts;
    EmitterShape Shape;

    Between<float> StartLifetime = 5;
    Between<float> StartSpeed = 5;
    Between<float> StartSize = 1;
    /// Euler angles; billboards use only z.
    Between<Vector3> StartRotation;
    Between<Vector3> AngularVelocity;
    ParticleColor StartColor;

    /// An acceleration along the world's axes, in the units of the space that is simulated in.
    Vector3 Gravity;
    /// How quickly particles lose speed: to about a third in 1 / `Drag` seconds.
    float Drag = 0;
    /// Factors over the share of its lifetime that a particle has lived.
    std::optional<Curve> SizeOverLifetime;
    std::optional<Gradient> ColorOverLifetime;
};

} // namespace Engine
