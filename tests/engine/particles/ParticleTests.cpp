/*
 * Runs particle systems on the frame loop and checks what they emit, when they report their end,
 * how pausing spreads and what a camera draws. A system is built from one settings value through
 * AddSystem, simulated by running frames, and read back as counts, positions or pixels. Only the
 * drawing test renders, by calling its camera directly.
 */
#include "engine/graphics/Camera.h"
#include "engine/graphics/Primitives.h"
#include "engine/math/Random.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/Pixels.h"

using namespace Engine;
using namespace Testing;

namespace {

ParticleSystem* AddSystem(const ParticleSettings& settings, Transform* parent = nullptr) {
    const auto build = [&](SceneObject& object) {
        // Assigning through the ParticleSettings base replaces just that part of the new
        // component.
        static_cast<ParticleSettings&>(*object.AddComponent<ParticleSystem>()) = settings;
    };
    return SceneObject::Build("Particles", parent, build)->GetComponent<ParticleSystem>();
}

TEST(ParticleSystem, EmitsByRateAndBurstAfterItsDelayInEveryLoop) {
    const ParticleSystem* system =
        AddSystem({.Duration = 1, .StartDelay = 0.5f, .RatePerSecond = 8, .Bursts = {{0, 10}}, .StartLifetime = 9});
    // Each 250 ms frame adds 8 * 0.25 = 2 particles. The delay takes the first two frames; the
    // third brings the burst of 10 as well, so 12. After 18 the one-second loop begins again, and
    // its burst comes without a second delay: 18 + 2 + 10 = 30. A lifetime of 9 s keeps particles
    // from dying in between.
    std::vector<int> counts;
    for (int frame = 0; frame < 7; ++frame) {
        FrameLoop::RunFrame(250ms);
        counts.push_back(system->ParticleCount());
    }
    EXPECT_THAT(counts, testing::ElementsAre(0, 0, 12, 14, 16, 18, 30));
}

TEST(ParticleSystem, ReportsItsStopOnceAfterTheLastParticleWithoutBeingDrawn) {
    for (const bool loops : {false, true}) {
        ParticleSystem* system = AddSystem(
            {.Duration = 0.5f, .Loop = loops, .StopAction = ParticleStopAction::Callback, .StartLifetime = 1});
        int stops = 0;
        system->Stopped += [&] { ++stops; };
        RunFor(1s);
        system->Stop();
        RunFrames(1);
        // Particles live for 1 s, so some outlast the end of emission, and the callback has to
        // wait for them.
        EXPECT_GT(system->ParticleCount(), 0);
        EXPECT_EQ(stops, 0);
        RunFor(2s);
        EXPECT_EQ(stops, 1);
        EXPECT_TRUE(system->IsStopped());
    }
}

TEST(ParticleSystem, PausesInPlaceWithItsChildrenAndClears) {
    ParticleSystem* parent = AddSystem({.MaxParticles = 3});
    const ParticleSystem* child = AddSystem({}, parent->GetTransform());
    RunFor(1s);
    EXPECT_EQ(parent->ParticleCount(), 3);
    parent->Pause();
    const Vector3 place = child->Particles().front().Position;
    RunFor(1s);
    EXPECT_EQ(child->Particles().front().Position, place);
    parent->Play();
    RunFrames(1);
    EXPECT_NE(child->Particles().front().Position, place);
    // False limits the clearing to this system, so the child keeps its particles.
    parent->Clear(false);
    EXPECT_EQ(parent->ParticleCount(), 0);
    EXPECT_GT(child->ParticleCount(), 0);
}

using ParticleDrawing = GraphicsTest;

TEST_F(ParticleDrawing, ShowsBillboardsInGradientColoursAndShadedMeshes) {
    Random::Seed(3);
    auto* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->BackgroundColor = Color::Clear;
    camera->TargetTexture = Make<RenderTexture>(256, 256);
    camera->GetTransform()->SetPosition({0, 0, -10});
    // Stepped keys do not blend, so a random pick gives pure red or pure blue, which the pixel
    // counts rely on.
    const Gradient colors{.ColorKeys = {{Color::Red, 0.5f}, {Color::Blue, 1}}, .Stepped = true};
    ParticleSystem* system = AddSystem({.RatePerSecond = 0,
                                        .Bursts = {{0, 60}},
                                        .Shape = {.Form = EmitterShape::Kind::Circle},
                                        .StartSpeed = {1, 5},
                                        .StartSize = 0.6f,
                                        .AngularVelocity = {Vector3::One * -200, Vector3::One * 200},
                                        .StartColor = {colors, ParticleColor::Pick::AtRandom}});
    RunFor(0.8s);

    camera->Render();
    const Bitmap flat = camera->TargetTexture->ReadBitmap();
    EXPECT_GT(CountPixels(flat, Color::Red), 1000);
    EXPECT_GT(CountPixels(flat, Color::Blue), 1000);
    EXPECT_THAT(flat.At(0, 0), IsColor(Color::Clear));

    system->GetRenderer()->Meshes = {Primitives::SharedMesh(PrimitiveType::Cube)};
    system->GetRenderer()->SetSharedMaterial(Make<Material>("Particles/Solid"));
    // No frame runs between the two renders, so both show the same particles. The cubes cover more
    // of the picture, but shading leaves less of it pure red.
    camera->Render();
    const Bitmap solid = camera->TargetTexture->ReadBitmap();
    SavePicture(solid, "mesh-particles");
    EXPECT_LT(CountPixels(solid, Color::Clear), CountPixels(flat, Color::Clear));
    EXPECT_LT(CountPixels(solid, Color::Red), CountPixels(flat, Color::Red));
}

} // namespace
