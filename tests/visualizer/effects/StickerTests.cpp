/*
 * Checks that stickers are cut into finer meshes, curled and laid down in turn without damage.
 * Small sheets stand in for sticker bricks, and each is judged by the height of its bounds: above
 * zero while it is lifted, zero once it lies flat. Area and rim length show whether a mesh kept
 * its shape. The last test repeats the check on a sample step, with pictures.
 */
#include <map>

#include "engine/math/Random.h"
#include "scene/SceneBrick.h"
#include "support/engine/Frames.h"
#include "support/visualizer/StepViewStage.h"
#include "visualizer/stickers/StickerAnimationController.h"
#include "visualizer/stickers/StickerManager.h"
#include "visualizer/stickers/TesselationController.h"

namespace {

using namespace Testing;

/// Two triangles that face up, from corners in the ground plane.
Ref<Mesh> Sheet(std::vector<Vector3> corners = {{0, 0, 0}, {0, 0, 2}, {3, 0, 2}, {3, 0, 0}}) {
    // There must be four corners, to match the four normals and texture coordinates and the single
    // quad.
    MeshData data{.Vertices = std::move(corners), .Normals = std::vector(4, Vector3::Up)};
    data.SetUvs(0, std::array<Vector2, 4>{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}});
    data.AddQuad(0);
    return Make<Mesh>(std::move(data));
}

struct Sticker {
    explicit Sticker(Ref<Mesh> mesh = Sheet(), const char* name = "Shell") {
        // The brick is created by its member initialiser, which runs before this body, so the
        // shell can be attached to it here.
        Brick->IsStickerBrick = true;
        Shell = MeshRenderer::AddTo(*SceneObject::Create(name, Brick->GetTransform()), std::move(mesh), nullptr);
    }

    float Height() const { return Shell->WorldBounds().Max().y; }

    SceneBrick* Brick = SceneObject::Create()->AddComponent<SceneBrick>();
    MeshRenderer* Shell;
};

/// The area that faces up, and the length of the edges that only one triangle has.
std::pair<float, float> AreaAndRim(const Mesh& mesh) {
    const auto& points = mesh.Vertices();
    const auto& indices = mesh.Data().Indices;
    float area = 0;
    std::map<std::pair<uint32_t, uint32_t>, int> uses;
    for (size_t first = 0; first < indices.size(); first += 3) {
        const uint32_t* corner = &indices[first];
        // The y part of the cross product is signed, so a flipped triangle takes area away instead
        // of adding it. On the default sheet each of the two triangles gives 6 / 2 = 3.
        area += Vector3::Cross(points[corner[1]] - points[corner[0]], points[corner[2]] - points[corner[0]]).y / 2;
        // Ordering the two indices makes both triangles count the same edge, whichever way round
        // they run along it.
        for (int side = 0; side < 3; ++side) ++uses[std::minmax(corner[side], corner[(side + 1) % 3])];
    }
    float rim = 0;
    // An edge used once lies on the outline. Where a split leaves two sides unjoined, their edges
    // are each used once too, and the rim grows.
    for (const auto& [edge, count] : uses)
        rim += count == 1 ? Vector3::Distance(points[edge.first], points[edge.second]) : 0;
    return {area, rim};
}

TEST(Tesselation, KeepsAreaAndFacingAndLeavesNoCracks) {
    // A fixed seed gives the same shapes in every run, so a failing round can be repeated.
    RandomGenerator random(7);
    const auto any = [&] { return random.Range(0.02f, 3.0f); };
    for (int round = 0; round < 60; ++round) {
        // The second corner lies at x <= 0 and z > 0, the third near the x axis and the fourth at
        // z < 0. Both triangles on the diagonal from the first to the third corner therefore face
        // up, whatever is drawn.
        const Sticker sticker(
            Sheet({{0, 0, 0}, {random.Range(-3.0f, 0.0f), 0, any()}, {any(), 0, 0.01f}, {any(), 0, -any()}}));
        const auto [area, rim] = AreaAndRim(*sticker.Shell->CurrentMesh());
        auto* tesselation = sticker.Shell->GetSceneObject()->AddComponent<TesselationController>();
        // A maximum length of 0 in the first round means no splitting: that mesh must keep its
        // four vertices, and the others must gain some.
        tesselation->maxLength = round == 0 ? 0 : random.Range(0.15f, 1.0f);
        tesselation->Tesselate();

        const auto [newArea, newRim] = AreaAndRim(*sticker.Shell->CurrentMesh());
        EXPECT_NEAR(newArea, area, 1e-3) << round;
        EXPECT_NEAR(newRim, rim, 1e-3) << round;
        EXPECT_EQ(sticker.Shell->CurrentMesh()->VertexCount() == 4, round == 0) << round;
    }
}

TEST(Stickers, AreLaidOneAfterAnotherPastThoseThatCannotBePeeled) {
    const Sticker first, withoutShell(Sheet(), "Other"), withoutUvs, last;
    // Cleared before the controllers are added, so this sticker takes part without the texture
    // coordinates that peeling needs.
    withoutUvs.Shell->CurrentMesh()->Edit().Uvs[0].clear();
    const SceneBrickList bricks{first.Brick, withoutShell.Brick, withoutUvs.Brick, last.Brick};
    const auto manager = Make<StickerManager>(nullptr);
    manager->AddStickerAnimationControllers(bricks);
    int completions = 0;
    manager->ToggleStickerAnimations(bricks, true, 1, 5, {}, [&] { ++completions; });
    const float lifted = first.Height();
    EXPECT_GT(lifted, 3);
    EXPECT_TRUE(first.Shell->Enabled() && !last.Shell->Enabled());

    RunFor(0.6s);
    EXPECT_THAT(first.Height(), testing::AllOf(testing::Gt(1), testing::Lt(lifted - 1)));
    manager->PauseStickerAnimations(true);
    RunFor(2s);
    // Pausing lets the sticker in motion finish, but holds back the next one, which stays hidden
    // until the resume.
    EXPECT_EQ(first.Height(), 0);
    EXPECT_FALSE(last.Shell->Enabled());

    manager->ResumeStickerAnimations();
    RunFor(0.6s);
    EXPECT_EQ(first.Height(), 0);
    EXPECT_TRUE(withoutShell.Shell->Enabled() && withoutUvs.Shell->Enabled() && last.Shell->Enabled());
    // The last sticker starts right after the resume: the two in between, which cannot be peeled,
    // take no turn of their own.
    EXPECT_GT(last.Height(), 3);
    RunFor(1.2s);
    EXPECT_EQ(last.Height(), 0);
    EXPECT_EQ(completions, 1);

    // Leaving the step in the middle loses none.
    manager->ToggleStickerAnimations(bricks, true, 1, 1, {});
    manager->ToggleStickerAnimations({}, false, 1, 1, {});
    // Heights of flat sheets are zero, so one sum checks both. Stopping must lay the lifted
    // sticker down and show the one still waiting.
    EXPECT_EQ(first.Height() + last.Height(), 0);
    EXPECT_TRUE(withoutShell.Shell->Enabled() && last.Shell->Enabled());
}

using StickerStep = GraphicsTest;

TEST_F(StickerStep, ShowsASampleStickerCurledWithoutTearingItAndThenFlat) {
    const StepViewStage stage(Sku::LIGHTHOUSE, "Lighthouse");
    ZemoraStep* step = stage.Sample.FirstStep(&BiStep::HasSticker);
    stage.Show(step);
    stage.View->ResetOutline();
    // The flat picture is taken first, as the reference for both the curled and the finished
    // state.
    const Bitmap flat = stage.Picture("sticker-flat");
    stage.View->ToggleStickerAnimations(ToVector(step->Bricks), true, 0, 1);
    RunFor(0.6s);
    EXPECT_GT(CountDifferences(flat, stage.Picture("sticker-curled"), 20), 200);

    const auto controllers = Map(step->Bricks, [](const SceneBrick* brick) {
        return brick->GetComponentInChildren<StickerAnimationController>();
    });
    ASSERT_EQ(controllers.size(), 2u);
    const float rim = AreaAndRim(*controllers[0]->OriginalMesh()).second;
    // Curling bends the mesh but should keep its outline about as long, hence the 5% margin. A
    // tear would add open edges and lengthen it.
    EXPECT_NEAR(AreaAndRim(*controllers[0]->RequireComponent<MeshFilter>()->SharedMesh).second, rim, 0.05f * rim);
    // The second sticker stays hidden while the first is being laid.
    EXPECT_FALSE(controllers[1]->RequireComponent<MeshRenderer>()->Enabled());
    RunFor(4s);
    EXPECT_LT(CountDifferences(flat, stage.Picture(), 20), 50);
}

} // namespace
