/*
 * Makes the look and sound of the bag in code, without loading assets. The mesh is a bulging grid,
 * the clip stretches the object that draws it, and the particles and the sound mark the burst. The
 * pieces share no state, but their timings and the child name "Film" have to agree with
 * PlasticBag, which plays them together.
 */
#include "agents/bag/PlasticBagArtwork.h"

#include "engine/animation/AnimatedProperties.h"
#include "engine/core/Collections.h"
#include "engine/particles/ParticleSystem.h"
#include "services/audio/Sounds.h"
#include "ui-kit/tokens/Colors.h"

namespace QudaPlatform::PlasticBagArtwork {
namespace {

/// The inside and the seams around it.
constexpr Vector2 SIZE{INSIDE.x + 2, INSIDE.y + 4};
// Gives 25 x 25 = 625 vertices and 24 x 24 x 2 = 1152 triangles.
constexpr int CELLS = 24;

/// A pillow, whose sides the filling draws in a little. `across` runs from -1 to 1 both ways.
Vector3 PointOfFilm(Vector2 across) {
    // 1 in the middle and 0 at the seams, which makes the film flat there.
    const Vector2 fullness = Vector2::One - across * across;
    const float waist = 1 - 0.05f * fullness.y;
    // The middle is 3.3 deep and 5% narrower than the top. The minus sign cancels the half turn of
    // the bag's root, so u grows with x in the scene.
    return {-across.x * waist * SIZE.x / 2, across.y * SIZE.y / 2, 3.3f * std::sqrt(fullness.x) * fullness.y};
}

} // namespace

Ref<Mesh> CreateMesh() {
    MeshData data;
    for (int row = 0; row <= CELLS; ++row) {
        for (int column = 0; column <= CELLS; ++column) {
            const Vector2 uv = Vector2Int{column, row}.ToVector2() / CELLS;
            const auto corner = static_cast<uint32_t>(data.Vertices.size());
            data.Vertices.push_back(PointOfFilm(uv * 2 - Vector2::One));
            data.Uvs[0].emplace_back(uv.x, uv.y, 0, 0);
            // The last row and column only close the squares before them.
            if (row == CELLS || column == CELLS) continue;
            // A row holds CELLS + 1 vertices, so the first square has corners 0, 25, 26 and 1.
            const uint32_t above = corner + CELLS + 1;
            Append(data.Indices, std::array{corner, above, above + 1, corner, above + 1, corner + 1});
        }
    }
    return Make<Mesh>(std::move(data));
}

Ref<AnimatorController> CreateAnimations() {
    // Squashes the film a little before it swells, and ends at its largest, when
    // `PlasticBag::Open` hides it.
    const Ref<AnimationClip> swell =
        ClipBuilder(OPENING_TRIGGER)
            .Animate(
                "Film", Animated::Scale,
                {{0, Vector3::One}, {0.12f, {1.06f, 0.92f, 1}, Ease::OutQuad}, {0.4f, {1.2f, 1.16f, 1}, Ease::InQuad}});
    return ControllerBuilder("PlasticBag").State("Idle").Triggered(swell);
}

void BuildOpeningEffect(SceneObject& object) {
    ParticleSystem& scraps = *object.AddComponent<ParticleSystem>();
    scraps.Duration = 0.2f;
    scraps.Loop = false;
    // No steady stream: all 70 scraps come from the single burst.
    scraps.RatePerSecond = 0;
    scraps.Bursts = {{.Count = 70}};
    scraps.Shape = {.Form = EmitterShape::Kind::Circle, .Radius = 6};
    scraps.StartLifetime = {0.5f, 1.1f};
    scraps.StartSpeed = {14, 34};
    scraps.StartSize = {0.3f, 0.9f};
    scraps.StartRotation = {Vector3::Zero, {0, 0, 360}};
    scraps.AngularVelocity = {{0, 0, -400}, {0, 0, 400}};
    scraps.StartColor = {Gradient::Between(Colors::White, Colors::Yellow400), ParticleColor::Pick::AtRandom};
    scraps.Drag = 3;
    scraps.Gravity = Vector3::Down * 10;
    scraps.SizeOverLifetime = Curve::EaseInOut(0.5f, 1, 1, 0);
}

// The two rustling notes last 0.15 and 0.25 seconds, so they meet the pop at 0.4 without a gap.
Ref<AudioClip> CreateTapSound() {
    using enum SoundNote::Timbre;
    // A rustle while the bag swells, then the pop.
    return Synthesise("BagTap", {{.Length = 0.15f, .Hertz = 5000, .Kind = Noise, .Volume = 0.15f},
                                 {.Start = 0.15f, .Length = 0.25f, .Hertz = 7000, .Kind = Noise, .Volume = 0.2f},
                                 {.Start = 0.4f, .Length = 0.12f, .Hertz = 420, .EndHertz = 90, .Volume = 0.5f},
                                 {.Start = 0.4f, .Length = 0.3f, .Hertz = 3000, .Kind = Noise}});
}

} // namespace QudaPlatform::PlasticBagArtwork
