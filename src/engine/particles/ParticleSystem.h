#pragma once

#include <optional>
#include <vector>

#include "engine/async/FrameLoop.h"
#include "engine/particles/ParticleSettings.h"
#include "engine/scene/Component.h"

namespace Engine {

class ParticleRenderer;

/// One live particle, in the space that its system simulates in.
struct Particle {
    Vector3 Position;
    Vector3 Velocity;
    Vector3 Rotation;
    Vector3 AngularVelocity;
    Color StartColor;
    float StartSize = 1;
    float Age = 0;
    float Lifetime = 0;
    /// Drawn at birth, for choosing among meshes.
    unsigned Variant = 0;
};

/// Emits and moves particles, whether or not anything draws them. It brings its own `ParticleRenderer`.
/// Disabling it takes its particles away without a stop action.
class ParticleSystem final : public Component, public ParticleSettings {
public:
    /// Raised for the stop action `Callback`.
    Event<> Stopped;

    /// Starts from the beginning, or goes on after a pause. Children are the active systems under this object.
    void Play(bool withChildren = true);
    /// The particles stay where they are.
    void Pause(bool withChildren = true);
    /// Stops emitting; the particles live out their lives.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);

    /// Emitting, or waiting for its last particles; false while paused.
    bool IsPlaying() const { return _state == State::Playing; }
    bool IsPaused() const { return _state == State::Paused; }
    bool IsStopped() const { return _state == State::Stopped; }
    bool IsEmitting() const { return IsPlaying() && _isEmitting; }

    ParticleRenderer* GetRenderer() const;
    const std::vector<Particle>& Particles() const { return _particles; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;

private:
    enum class State { Stopped, Playing, Paused };

    void Construct() override;
    void OnEnable() override;
    void OnDisable() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

    std::vector<ParticleSystem*> Family(bool withChildren);
    void SetState(State state);
    void Start();
    void Tick();
    void Simulate(float deltaTime);
    void EmitFor(float deltaTime);
    void Emit(float loopTime, float age);
    void Move(Particle& particle, float deltaTime, Vector3 gravity) const;
    Vector3 GravityInSimulationSpace() const;
    void Finish();

    std::vector<Particle> _particles;
    /// Runs the simulation; there only while it plays.
    std::optional<FrameHook> _hook;
    State _state = State::Stopped;
    bool _isEmitting = false;
    /// Seconds into the present loop; negative during the start delay.
    float _time = 0;
    /// The fraction of a particle that the rate has left over.
    float _owed = 0;
};

} // namespace Engine
