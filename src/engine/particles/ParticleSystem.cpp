/*
 * Simulates particles from birth to death, frame by frame. While a system plays, a hook calls
 * `Tick`, which moves the living particles, removes those past their lifetime and then emits new
 * ones for the time that has passed. Stopping only ends the emission; the system finishes once its
 * last particle is gone. Positions and velocities are kept in world space or in the object's
 * space, depending on `SimulateInWorld`.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/math/Random.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

// `EmitFor` takes one duration off the frame in each round, and with a duration of 0 a looping
// system would never get to the end.
constexpr float SHORTEST_DURATION = 0.01f;
constexpr float PREWARM_STEP = 1.0f / 30;

float Draw(const Between<float>& range) { return Random::Range(range.Min, range.Max); }

// Each axis is drawn on its own, so the results fill a box between the two limits.
Vector3 Draw(const Between<Vector3>& range) {
    return {Random::Range(range.Min.x, range.Max.x), Random::Range(range.Min.y, range.Max.y),
            Random::Range(range.Min.z, range.Max.z)};
}

/// A place of birth and the direction in which to leave it.
Ray DrawFrom(const EmitterShape& shape) {
    if (shape.Form == EmitterShape::Kind::Box)
        return {Draw(Between(-shape.BoxSize / 2, shape.BoxSize / 2)), Vector3::Forward};
    const Vector3 point =
        shape.Form == EmitterShape::Kind::Sphere ? Random::InsideUnitSphere() : Vector3(Random::InsideUnitCircle());
    if (shape.Form != EmitterShape::Kind::Cone) return {point * shape.Radius, point};
    // The lean grows with the distance from the axis: with an angle of 25, a particle born halfway
    // to the rim leaves at 12.5 degrees, and one at the centre goes straight along +z.
    const float spread = shape.Angle * Math::DEG_TO_RAD * point.Magnitude();
    return {point * shape.Radius, point.Normalized() * std::sin(spread) + Vector3::Forward * std::cos(spread)};
}

} // namespace

void ParticleSystem::Construct() {
    Component::Construct();
    GetSceneObject()->GetOrAddComponent<ParticleRenderer>();
}

void ParticleSystem::OnEnable() {
    if (PlayOnEnable) Play(false);
}

void ParticleSystem::OnDisable() {
    Clear(false);
    SetState(State::Stopped);
}

void ParticleSystem::CopyFrom(const Component& original, const CopyMap&) {
    // Copies the settings alone; the particles and the state of play stay behind.
    static_cast<ParticleSettings&>(*this) = static_cast<const ParticleSystem&>(original);
}

ParticleRenderer* ParticleSystem::GetRenderer() const { return GetComponent<ParticleRenderer>(); }

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    return withChildren ? GetComponentsInChildren<ParticleSystem>() : std::vector{this};
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        if (!system->IsActiveAndEnabled() || system->IsEmitting()) continue;
        // A paused system goes on with its time and particles as they were; any other begins a new
        // run.
        const bool resumes = system->IsPaused();
        system->SetState(State::Playing);
        if (!resumes) system->Start();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren))
        if (system->IsPlaying()) system->SetState(State::Paused);
}

void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        system->_isEmitting = false;
        // A paused system has to run again, or its remaining particles would never age and it
        // would never finish.
        if (system->IsPaused()) system->SetState(State::Playing);
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) system->_particles.clear();
}

void ParticleSystem::SetState(State state) {
    // Setting the same state again leaves the hook alone. The hook exists only while the state is
    // `Playing`.
    if (std::exchange(_state, state) == state) return;
    _hook.reset();
    if (state == State::Playing) _hook.emplace(FrameStage::Media, Bind(this, &ParticleSystem::Tick));
}

void ParticleSystem::Start() {
    const bool prewarms = Loop && Prewarm;
    _isEmitting = true;
    // The delay is negative time: with a delay of 2 the clock starts at -2, and nothing is emitted
    // until it passes 0. Prewarming skips the delay.
    _time = prewarms ? 0 : -StartDelay;
    _owed = 0;
    // A duration of 5 takes 150 small steps, so that particles are born, move and die along the
    // way as they would in play.
    for (int steps = prewarms ? Math::CeilToInt(Duration / PREWARM_STEP) : 0; steps > 0; --steps)
        Simulate(PREWARM_STEP);
}

void ParticleSystem::Tick() {
    if (!IsPlaying()) return;
    Simulate(Time::Delta() * SimulationSpeed);
    if (!_isEmitting && _particles.empty()) Finish();
}

void ParticleSystem::Simulate(float deltaTime) {
    const Vector3 gravity = GravityInSimulationSpace();
    // Living particles move before new ones are emitted, because `Emit` moves each newborn through
    // its own part of the frame.
    for (Particle& particle : _particles) Move(particle, deltaTime, gravity);
    std::erase_if(_particles, [](const Particle& particle) { return particle.Age >= particle.Lifetime; });
    EmitFor(deltaTime);
}

void ParticleSystem::EmitFor(float deltaTime) {
    const float duration = Math::Max(Duration, SHORTEST_DURATION);
    // With a duration of 5, a frame of 0.3 from 4.9 ends at 5.2. The first round covers 4.9 to 5,
    // the second 0 to 0.2 of the next loop. Without looping, the first round is the last.
    float end = _time + deltaTime;
    // One round for each loop that the frame touches.
    while (_isEmitting) {
        const float from = Math::Max(_time, 0.0f);
        const float to = Math::Min(end, duration);
        for (const ParticleBurst& burst : Bursts)
            for (int count = burst.Time >= from && burst.Time < to ? burst.Count : 0; count > 0; --count)
                Emit(burst.Time, end - burst.Time);
        // Fractions are carried over to the next frame. At a rate of 10, a frame of 0.25 that
        // starts with nothing owed owes 2.5: one birth 0.15 before the end, one 0.05 before it,
        // and 0.5 is left over.
        for (_owed += Math::Max(0.0f, to - from) * RatePerSecond; _owed >= 1; --_owed) {
            const float birth = to - (_owed - 1) / RatePerSecond;
            Emit(birth, end - birth);
        }

        _time = end;
        if (end < duration) return;
        _isEmitting = Loop;
        _time = 0;
        end -= duration;
    }
}

/// `age` is the part of the frame that is left after the birth, so that a stream does not come in clumps.
void ParticleSystem::Emit(float loopTime, float age) {
    // Births beyond the limit are dropped, not made up for later.
    if (ParticleCount() >= MaxParticles) return;
    const Ray start = DrawFrom(Shape);
    const bool atRandom = StartColor.Picking == ParticleColor::Pick::AtRandom;
    Particle particle{
        .Position = start.Origin,
        .Velocity = start.Direction * Draw(StartSpeed),
        .Rotation = Draw(StartRotation),
        .AngularVelocity = Draw(AngularVelocity),
        .StartColor = StartColor.Colors.Evaluate(atRandom ? Random::Value() : Math::InverseLerp(0, Duration, loopTime)),
        .StartSize = Draw(StartSize),
        .Lifetime = Draw(StartLifetime),
        .Variant = Random::Shared().NextBits()};
    // The object's pose is applied once, at birth; later movements of the object no longer affect
    // the particle.
    if (SimulateInWorld) {
        particle.Position = GetTransform()->TransformPoint(particle.Position);
        particle.Velocity = GetTransform()->TransformVector(particle.Velocity);
    }
    Move(particle, age, GravityInSimulationSpace());
    // A particle whose whole life fits into the rest of the frame is never added.
    if (particle.Age < particle.Lifetime) _particles.push_back(particle);
}

void ParticleSystem::Move(Particle& particle, float deltaTime, Vector3 gravity) const {
    // The exponential makes drag independent of the frame rate: two steps of 0.5 slow a particle
    // by the same factor as one step of 1.
    const Vector3 velocity = (particle.Velocity + gravity * deltaTime) * std::exp(-Drag * deltaTime);
    // Uses the mean of the old and new velocity, which is exact for gravity without drag: from
    // rest, with -10 for 1 second, the particle falls 5.
    particle.Position += (particle.Velocity + velocity) * (deltaTime / 2);
    particle.Velocity = velocity;
    particle.Rotation += particle.AngularVelocity * deltaTime;
    particle.Age += deltaTime;
}

Vector3 ParticleSystem::GravityInSimulationSpace() const {
    // Turned into the object's axes, so that gravity keeps its direction in the world however the
    // object is rotated.
    return SimulateInWorld ? Gravity : GetTransform()->InverseTransformDirection(Gravity);
}

void ParticleSystem::Finish() {
    // Stopped before the action, so that a handler of `Stopped` can play the system again.
    SetState(State::Stopped);
    switch (StopAction) {
    case ParticleStopAction::None: return;
    case ParticleStopAction::Disable: return GetSceneObject()->SetActive(false);
    case ParticleStopAction::Destroy: return GetSceneObject()->Destroy();
    case ParticleStopAction::Callback: return Stopped();
    }
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    // The share stays below 1 and the lifetime above 0, since particles are kept only while their
    // age is less than their lifetime.
    return particle.StartSize * (SizeOverLifetime ? SizeOverLifetime->Evaluate(particle.Age / particle.Lifetime) : 1);
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    return particle.StartColor *
           (ColorOverLifetime ? ColorOverLifetime->Evaluate(particle.Age / particle.Lifetime) : Color::White);
}

} // namespace Engine
