/*
 * Makes the figure's clips, sounds, confetti burst and animator controller from numbers in code,
 * and registers the resources under the paths in `FigureAssets`. A movement is written as a list
 * of `FigurePose`s; `Clip` puts the rest pose at both ends and turns the list into one track for
 * each bone property. The bone paths in `Clip` have to match the names and nesting of the nodes
 * that the rig creates, and the rest positions are constants shared with it. `CreateController`
 * then joins the idle clip and three placeholder clips into states.
 */
#include "visualizer/figure/FigureAssets.h"

#include "engine/animation/AnimatedProperties.h"
#include "engine/audio/AudioClip.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/storage/Resources.h"
#include "services/audio/Sounds.h"
#include "visualizer/figure/TokkelinAnimationBehaviour.h"

namespace QudaPlatform {
namespace {

/// The figure at one moment of a clip. Angles are degrees.
struct FigurePose {
    // Measured from the start of the clip. `Clip` does not sort, so poses are listed by rising
    // time.
    float Time = 0;
    // Added to the height of the hips: 0.8 lifts them from 1.05 to 1.85.
    float Hop = 0;
    // Turns the hips about the vertical axis, and with them the whole body.
    float Turn = 0;
    // Tilts the spine sideways with arms and head; the legs hang from the hips and stay.
    float Lean = 0;
    // Positive bends the face down, negative lifts it.
    float Nod = 0;
    float Look = 0;
    /// How far each arm is raised, and how far both swing outwards.
    float Left = 0;
    float Right = 0;
    float Spread = 0;
    /// The left leg forwards, the right one back.
    float Stride = 0;
};

using Poses = std::vector<FigurePose>;

/// From the rest pose through the given ones, and back to it at `length`.
Ref<AnimationClip> Clip(std::string name, float length, Poses poses) {
    // With no poses at all, these two rest keys still make a clip that stands still for `length`.
    // Equal ends also let a looping clip repeat without a jump.
    poses.insert(poses.begin(), FigurePose{});
    poses.push_back({.Time = length});
    ClipBuilder clip(std::move(name));
    // Writes one key for each pose, even where the value stays the same. `valueOf` is a plain
    // function pointer, so the lambdas passed here cannot capture anything.
    const auto track = [&](std::string path, const AnimatedProperty<Vector3>& property,
                           Vector3 (*valueOf)(FigurePose)) {
        clip.Animate(std::move(path), property,
                     Map(poses, [&](FigurePose pose) { return AnimationKey<Vector3>{pose.Time, valueOf(pose)}; }));
    };
    // The track sets the position itself, not an offset, so it must start from the same `HIPS`
    // that the rig uses, or the figure would jump when a clip starts.
    track("Hips", Animated::Position, [](FigurePose pose) { return FigureAssets::HIPS + Vector3::Up * pose.Hop; });
    track("Hips", Animated::Rotation, [](FigurePose pose) { return Vector3(0, pose.Turn, 0); });
    // The legs get opposite signs: a stride of 30 swings the left one 30 degrees forwards and the
    // right one 30 back.
    track("Hips/LeftLeg", Animated::Rotation, [](FigurePose pose) { return Vector3(-pose.Stride, 0, 0); });
    track("Hips/RightLeg", Animated::Rotation, [](FigurePose pose) { return Vector3(pose.Stride, 0, 0); });
    track("Hips/Spine", Animated::Rotation, [](FigurePose pose) { return Vector3(0, 0, pose.Lean); });
    track("Hips/Spine/LeftArm", Animated::Rotation,
          [](FigurePose pose) { return Vector3(-pose.Left, pose.Spread, 0); });
    track("Hips/Spine/RightArm", Animated::Rotation,
          [](FigurePose pose) { return Vector3(-pose.Right, -pose.Spread, 0); });
    track("Hips/Spine/Neck/Head", Animated::Rotation, [](FigurePose pose) { return Vector3(pose.Nod, pose.Look, 0); });
    // The driver adds its offsets to these two in every frame, so every frame must set them anew.
    return clip.Hold("Hips/Spine/Neck", Animated::Position, FigureAssets::NECK)
        .Hold("Hips/Spine/Neck", Animated::Rotation, {})
        .Hold("Hips/Spine/Neck/Head/HeadAttachments", Animated::Position, {})
        .Hold("Hips/Spine/Neck/Head/HeadAttachments", Animated::Rotation, {});
}

// The arms swing between 45 and 5 degrees outwards on six beats, from 0.35 to 1.35, and then sink
// back until 1.8. The body leans by the difference of the arms: 85 and 0 give 4.25 degrees, 0 and
// 85 give -4.25, and two equal arms none.
Ref<AnimationClip> WaveClip(std::string name, float left, float right) {
    Poses poses;
    for (int beat = 0; beat < 6; ++beat)
        poses.push_back({.Time = 0.35f + 0.2f * beat,
                         .Lean = (left - right) / 20,
                         .Left = left,
                         .Right = right,
                         .Spread = beat % 2 == 0 ? 45.0f : 5.0f});
    return Clip(std::move(name), 1.8f, poses);
}

/// It waits for the camera's flight, and then leaps with the burst of confetti.
Ref<AnimationClip> LeapClip(std::string name, float turn, float stride) {
    // The rest pose at 1 holds the figure still; without it the crouch of 1.2 would begin to creep
    // in from 0. Two leaps follow, at 1.5 and 2.1, the second with turn and stride mirrored.
    return Clip(std::move(name), 3,
                {
                    {.Time = 1},
                    {.Time = 1.2f, .Nod = 14, .Left = -25, .Right = -25},
                    {.Time = 1.5f,
                     .Hop = 0.8f,
                     .Turn = turn,
                     .Nod = -12,
                     .Left = 90,
                     .Right = 90,
                     .Spread = 30,
                     .Stride = stride},
                    {.Time = 1.8f, .Left = 60, .Right = 60, .Spread = 20},
                    {.Time = 2.1f,
                     .Hop = 0.5f,
                     .Turn = -turn,
                     .Nod = -8,
                     .Left = 90,
                     .Right = 90,
                     .Spread = 30,
                     .Stride = -stride},
                    {.Time = 2.4f, .Left = 70, .Right = 70, .Spread = 25},
                });
}

Ref<AnimationCollection> Collect(std::vector<Ref<AnimationClip>> clips) {
    return Make<AnimationCollection>(std::move(clips));
}

const Resource<AnimationCollectionAsset> WAVES(FigureAssets::WAVES, [] {
    return Collect({WaveClip("Wave Left", 85, 0), WaveClip("Wave Right", 0, 85), WaveClip("Wave Both", 85, 85)});
});

const Resource<AnimationCollectionAsset> IDLE_BREAK_UPS(FigureAssets::IDLE_BREAK_UPS, [] {
    // `side` is 1 or -1 and mirrors the step. With 1 the left leg and the right arm go forwards
    // together, as in walking.
    const auto step = [](float time, float side) {
        return FigurePose{.Time = time, .Hop = 0.08f, .Left = -25 * side, .Right = 25 * side, .Stride = 25 * side};
    };
    return Collect({
        Clip("Look Around", 2,
             {{.Time = 0.4f, .Look = 35},
              {.Time = 0.8f, .Look = 35},
              {.Time = 1.3f, .Look = -35},
              {.Time = 1.6f, .Look = -35}}),
        Clip("Sway", 1.6f, {{.Time = 0.4f, .Turn = 15, .Lean = 7}, {.Time = 1.1f, .Turn = -15, .Lean = -7}}),
        Clip("March", 1.5f, {step(0.3f, 1), step(0.6f, -1), step(0.9f, 1), step(1.2f, -1)}),
    });
});

const Resource<AnimationCollectionAsset> CELEBRATIONS(FigureAssets::CELEBRATIONS, [] {
    return Collect({LeapClip("Cheer", 0, 30), LeapClip("Twist", 40, 0)});
});

const Resource<TokkelAnimation::SettingsAsset> SETTINGS(FigureAssets::SETTINGS, [] {
    const SoundScore pop{{.Length = 0.25f, .Hertz = 2400, .EndHertz = 300, .Kind = SoundNote::Timbre::Noise},
                         {.Length = 0.12f, .Hertz = 260, .EndHertz = 90}};
    const auto asset = Make<TokkelAnimation::SettingsAsset>();
    asset->Settings = {
        .PunchDuration = 0.4f,
        .PunchPower = 0.6f,
        .Vibrato = 6,
        .CameraDistance = 40,
        .Audio = {.ExplosionDelay = 0.05f,
                  .CelebrationDelay = 0.25f,
                  .ExplosionAudioClip = Synthesise("FigureExplosion", pop),
                  .CelebrationAudioClip = Synthesise("FigureCelebration", Melody({0, 4, 7, 12, 7, 12}, 0.11f))}};
    return asset;
});

void BuildParticles(SceneObject& root) {
    auto& confetti = *root.AddComponent<ParticleSystem>();
    confetti.Duration = 0.1f;
    confetti.Loop = false;
    confetti.PlayOnEnable = false;
    // Nothing flows steadily: the 90 pieces come from the single burst at the start, and the last
    // is gone 2 after it.
    confetti.RatePerSecond = 0;
    confetti.Bursts = {{0, 90}};
    confetti.Shape = {.Form = EmitterShape::Kind::Circle, .Radius = 0.8f};
    confetti.StartLifetime = {1.2f, 2};
    confetti.StartSpeed = {4, 11};
    confetti.StartSize = {0.12f, 0.24f};
    // The range runs from one direction to the other, so pieces spin both ways.
    confetti.AngularVelocity = {Vector3::Back * 400, Vector3::Forward * 400};
    confetti.Gravity = Vector3::Down * 3;
    confetti.Drag = 2.2f;
    // Full size for the first 70% of a piece's life, then shrinking to nothing at its end.
    confetti.SizeOverLifetime = Curve::EaseInOut(0.7f, 1, 1, 0);
    // A key's number is the end of its band, so the four colours get a quarter each: a draw of 0.6
    // gives the third. Without `Stepped` the draw would give blends between them.
    const Gradient colors{.ColorKeys = {{Color::FromHex(0xFFD502), 0.25f},
                                        {Color::FromHex(0xE3342F), 0.5f},
                                        {Color::FromHex(0x1E88E5), 0.75f},
                                        {Color::FromHex(0x35B558), 1}},
                          .Stepped = true};
    confetti.StartColor = {colors, ParticleColor::Pick::AtRandom};
}

const RegisteredTemplate PARTICLES{FigureAssets::PARTICLES, BuildParticles, TypeOf<ParticleSystem>()};

} // namespace

// Breaks and waves start from idle only, so a wave does not cut a break-up short. Those two and
// the celebration lead back to idle when they end.
Ref<AnimatorController> FigureAssets::CreateController() {
    using Figure = TokkelinAnimationBehaviour;
    constexpr float BLEND = 0.15f;
    // A state goes by the name of its clip, so this name has to equal `IDLE_STATE`.
    const Ref<AnimationClip> idle = Clip("Idle", 2, {{.Time = 1, .Nod = 3, .Left = 5, .Right = 5}});
    idle->IsLooping = true;
    // The other three stand still until the behaviour has drawn a clip for them.
    return ControllerBuilder("Figure")
        .State(Clip(Figure::START_ON_A_HIGH_STATE, 1, {}))
        .State(idle)
        .State(Clip(Figure::IDLE_BREAK_UP_STATE, 1, {}))
        .State(Clip(Figure::WAVE_STATE, 1, {}))
        .Then(Figure::START_ON_A_HIGH_STATE, Figure::IDLE_STATE, BLEND)
        .Then(Figure::IDLE_BREAK_UP_STATE, Figure::IDLE_STATE, BLEND)
        .Then(Figure::WAVE_STATE, Figure::IDLE_STATE, BLEND)
        .On(Figure::IDLE_BREAK_UP_TRIGGER, Figure::IDLE_STATE, Figure::IDLE_BREAK_UP_STATE, BLEND)
        .On(Figure::WAVE_TRIGGER, Figure::IDLE_STATE, Figure::WAVE_STATE, BLEND)
        .Behaviour<Figure>();
}

} // namespace QudaPlatform
