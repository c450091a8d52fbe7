/*
 * Checks the counts and layers that VisibilityManager keeps as bricks change visibility, what
 * BoundsTracker and CameraUtils measure of those bricks, and the layer and light direction that
 * rendering components set. The fixture hangs its bricks under one root and builds them from one
 * design. VisibilityManager works through static functions, so its counts outlive a single case;
 * the tests that compare exact reference counts call Clear before each case. The last two tests
 * need no fixture and run frames before they read a result.
 */
#include "engine/device/Device.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/Shader.h"
#include "instructions/model/BuildingExperience.h"
#include "rendering/BoundsTracker.h"
#include "rendering/CameraUtils.h"
#include "rendering/RenderingItem.h"
#include "rendering/VisibilityManager.h"
#include "scene/RenderConstants.h"
#include "scene/SceneBrick.h"
#include "support/engine/Frames.h"
#include "support/timeline-data/Sketch.h"

namespace {

using namespace QudaPlatform;
using enum SceneBrickVisibility;

/// Boxes that stand in a scene as bricks of one design.
class BrickBookkeeping : public testing::Test {
protected:
    // Every brick points at the same model brick, so they share one id and their references add up
    // under one key. Position, scale and renderers are set before CalculateBounds, which would
    // otherwise measure an unfinished box.
    SceneBrick* AddBrick(Vector3 position = {}, Vector3 size = Vector3::One,
                         PrimitiveType shape = PrimitiveType::Cube) {
        SceneObject* object = Primitives::Create(shape, _root->GetTransform());
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->SetLocalScale(size);
        auto* brick = object->AddComponent<SceneBrick>();
        brick->Brick = _model->Bags.Numbered.at(0).Bricks.at(0);
        brick->Renderers = {object->GetComponent<Renderer>()};
        brick->IsTransparent = true;
        brick->CalculateBounds();
        return brick;
    }

    std::shared_ptr<MekLib::BuildingExperience> _model =
        Sketch::Read({Sketch::Instruction("i", {Sketch::Step("s", {Sketch::In("brick")})}), Sketch::Bag("brick")});
    SceneObject* _root = SceneObject::Create("Model");
};

// The result depends on the path and not only on the last state: Ghosted ends without a reference
// when it follows Visible, but with one when it follows Hidden. Repeating a state changes nothing,
// so {Visible, Visible} still holds one.
TEST_F(BrickBookkeeping, ATransparentBrickHoldsAtMostOneReferenceAndGivesUpOnlyItsOwn) {
    const std::pair<std::vector<SceneBrickVisibility>, int> cases[] = {
        {{Visible, Visible}, 1},          {{Visible, Visible, Hidden}, 0}, {{Visible, Ghosted}, 0},
        {{Visible, Ghosted, Visible}, 1}, {{Hidden, Hidden}, 0},           {{Hidden, Ghosted}, 1},
        {{Hidden, Ghosted, Hidden}, 0},   {{Visible, Silhouette}, 1},      {{Hidden, Silhouette, Ghosted, Ghosted}, 1}};
    for (const auto& [states, references] : cases) {
        VisibilityManager::Clear();
        // This brick of the same design stays visible and holds one reference throughout. The
        // entry therefore exists even when the tested brick holds none, and a release too many
        // would show as 0 instead of 1.
        VisibilityManager::SetVisibility(AddBrick(), Visible);
        SceneBrick* brick = AddBrick();
        for (const SceneBrickVisibility state : states) VisibilityManager::SetVisibility(brick, state);

        EXPECT_EQ(VisibilityManager::TransparentBrickRefCount().at(brick->Id()), 1 + references)
            << testing::PrintToString(states);
        // The comparison yields 0 or 1, which is the whole count, since the other brick is neither
        // ghosted nor a silhouette.
        EXPECT_EQ(VisibilityManager::GhostedBrickCount(), states.back() == Ghosted);
        EXPECT_EQ(VisibilityManager::SilhouetteBrickCount(), states.back() == Silhouette);
    }
}

TEST_F(BrickBookkeeping, TransparencyOutlastsItsLastBrickUntilItIsCleared) {
    const std::vector bricks = {AddBrick(), AddBrick()};
    VisibilityManager::SetVisibility(bricks, Visible);
    VisibilityManager::SetVisibility(bricks, Hidden);
    EXPECT_TRUE(VisibilityManager::HasTransparentBricks());
    // Showing the bricks again before the clear was made calls it off; hiding them once more and
    // marking the clear as done is what ends the transparency.
    VisibilityManager::SetVisibility(bricks, Visible);
    EXPECT_FALSE(VisibilityManager::NeedsTransparentClear());
    VisibilityManager::SetVisibility(bricks, Hidden);
    VisibilityManager::MarkAsCleared();
    EXPECT_FALSE(VisibilityManager::HasTransparentBricks());
}

TEST_F(BrickBookkeeping, HeldLayersEndAsUnheldOnesWouldWithoutRewritingBricksThatEndAsTheyBegan) {
    const auto layerOf = [](const SceneBrick* brick) { return brick->Renderers.front()->GetSceneObject()->Layer(); };
    // Both bricks are of one design, so they share one count.
    const auto references = [](const SceneBrick* brick) {
        const auto& counts = VisibilityManager::TransparentBrickRefCount();
        // Looked up with find because the id may have no entry, which counts as zero here.
        const auto found = counts.find(brick->Id());
        return found == counts.end() ? 0 : found->second;
    };
    const std::vector<std::vector<SceneBrickVisibility>> cases = {
        {Hidden}, {Hidden, Visible}, {Hidden, Ghosted}, {Ghosted, Hidden, Silhouette}, {Visible}};
    for (const auto& states : cases) {
        VisibilityManager::Clear();
        SceneBrick* held = AddBrick();
        SceneBrick* unheld = AddBrick();
        VisibilityManager::SetVisibility(std::vector{held, unheld}, Visible);
        // The layer from before the hold. It has to be still in place after the inner hold has
        // ended, because the outer one is alive until the end of its block.
        const int shown = layerOf(held);
        {
            const VisibilityManager::LayerHold outer;
            {
                const VisibilityManager::LayerHold inner;
                for (const SceneBrickVisibility state : states) VisibilityManager::SetVisibility(held, state);
            }
            EXPECT_EQ(held->Visibility, states.back());
            EXPECT_EQ(layerOf(held), shown) << "only the last hold writes";
            EXPECT_EQ(VisibilityManager::GhostedBrickCount(), states.back() == Ghosted);
        }
        // The unheld brick is still visible and accounts for one reference, so the rest is what
        // the held brick has. For {Visible} that is 2 - 1 = 1, and once both bricks have gone
        // through the states the total is 2 * 1 = 2.
        const int heldReference = references(held) - 1;
        for (const SceneBrickVisibility state : states) VisibilityManager::SetVisibility(unheld, state);
        EXPECT_EQ(layerOf(held), layerOf(unheld)) << testing::PrintToString(states);
        EXPECT_EQ(references(held), 2 * heldReference) << "the counts do not wait";
    }

    // A brick that ends as it began keeps its layers, unless they were moved by `SetLayers`, as an outline does.
    SceneBrick* kept = AddBrick();
    SceneBrick* outlined = AddBrick();
    VisibilityManager::SetVisibility(std::vector{kept, outlined}, Visible);
    const int shown = layerOf(kept);
    // Set on the object directly, past the brick. If the hold wrote the layer of a brick that ends
    // as it began, this 30 would be lost.
    kept->Renderers.front()->GetSceneObject()->SetLayer(30);
    outlined->SetLayers(30, 30);
    {
        const VisibilityManager::LayerHold hold;
        VisibilityManager::SetVisibility(std::vector{kept, outlined}, Hidden);
        VisibilityManager::SetVisibility(std::vector{kept, outlined}, Visible);
    }
    EXPECT_EQ(layerOf(kept), 30);
    EXPECT_EQ(layerOf(outlined), shown);
}

// The sphere of scale 2 reaches down to -1, while the hidden box at -9 reaches down to -9.5, so
// each height tells whether hidden bricks were counted.
TEST_F(BrickBookkeeping, TheTrackerMeasuresVerticesAndCentresOfWhatIsShown) {
    SceneBrick* hidden = AddBrick({0, -9, 0});
    hidden->SetVisibility(Hidden);
    const BoundsTracker::Bricks bricks = {hidden, AddBrick({}, Vector3::One * 2, PrimitiveType::Sphere),
                                          AddBrick({9, 9, 0})};
    BoundsTracker tracker(bricks);

    EXPECT_FLOAT_EQ(tracker.RefineShadowPlaneHeight(), -1);
    EXPECT_FLOAT_EQ(BoundsTracker::GetLowestPointAlongNormal(bricks, Vector3::Up, false), -9.5f);
    // The hidden box lies far lower along this normal too, so the result shows that the flag
    // leaves it out.
    EXPECT_NEAR(BoundsTracker::GetLowestPointAlongNormal(bricks, {1, 1, 0}, true), -1.414f, 0.01f);
    // Hidden bricks count here: the boxes span 10.5 by 19 by 2, and the padding adds 2 to each
    // side length.
    EXPECT_EQ(tracker.GetBounds(2, false).Size(), Vector3(12.5f, 21, 4));
    // Weighted by the volume of the bounds: the sphere's box has 8 at the origin and the cube has
    // 1 at 9, so 9 * 1 / 9 = 1. The plain average below is (0 + 9) / 2 = 4.5.
    EXPECT_EQ(tracker.ComputeCenterOfMass(), Vector3(1, 1, 0));
    EXPECT_EQ(tracker.ComputeAverageCenter(), Vector3(4.5f, 4.5f, 0));

    const BoundsTracker empty({hidden});
    // With no visible brick the height falls back to 10000 and both centres to zero.
    EXPECT_EQ(empty.RefineShadowPlaneHeight(), 10000);
    EXPECT_EQ(empty.ComputeCenterOfMass(), Vector3::Zero);
    EXPECT_EQ(empty.ComputeAverageCenter(), Vector3::Zero);
}

TEST_F(BrickBookkeeping, ZoomFitFramesTheVisibleBricks) {
    Device::Resize(500, 500);
    AddBrick({1, 0, 10}, {4, 2, 4});
    // A ghosted brick must not widen the frame; if it counted, the width of 4 below would reach
    // out to x = 50.
    AddBrick({50, 0, 0})->SetVisibility(Ghosted);
    Camera* camera = SceneObject::Create()->AddComponent<Camera>();
    EXPECT_EQ(CameraUtils::ComputeBrickSize(*camera->GetTransform(), *_root), Vector4(4, 2, 0.25f, 0.5f));

    CameraUtils::SetCameraMode(*camera, true);
    CameraUtils::ZoomFit(*camera, *_root, 0.1f);
    // The square display makes the width of 4 decisive over the height of 2. Half of it is 2, and
    // the margin of 0.1 leaves 0.9 of the view for it.
    EXPECT_FLOAT_EQ(camera->OrthographicSize, 2 / 0.9f);
    EXPECT_EQ(camera->GetTransform()->Position(), Vector3(1, 0, -10));

    CameraUtils::SetCameraMode(*camera, false);
    CameraUtils::ZoomFit(*camera, *_root, 0.1f);
    EXPECT_NEAR(camera->GetTransform()->Position().z, 10 - 20.2245f, 0.01f);
}

TEST(RenderingItems, SetAndHoldLayers) {
    SceneObject* item = SceneObject::Create();
    SceneObject* child = SceneObject::Create("Child", item->GetTransform());
    SceneObject* held = SceneObject::Create("Held", item->GetTransform());
    item->AddComponent<RenderingItem>()->itemType = RenderingItem::ItemType::transparent;
    // A child with this helper keeps the helper's layer, while its plain sibling takes the layer
    // of the item.
    held->AddComponent<RenderingLayerHelper>()->currentLayer = 9;
    Testing::RunFrames();
    EXPECT_EQ(child->Layer(), RenderConstants::TRANSPARENT_LAYER.GetMask());
    EXPECT_EQ(held->Layer(), 9);
}

TEST(RenderingItems, TheDefaultLightFallsFromAboveAndCopiesKeepTheirAngle) {
    const auto published = [] { return Shader::Globals().GetVector("_ViewSpaceLightDir"); };
    const auto tilted = [](float degrees) {
        // The forward direction (0, 0, 1) pitched down by the angle; 60 degrees give about (0,
        // -0.866, 0.5, 0).
        const float radians = degrees * Math::DEG_TO_RAD;
        return Vector4(0, -std::sin(radians), std::cos(radians), 0);
    };
    SceneObject::Create()->AddComponent<DefaultLightSetter>();
    Testing::RunFrames();
    EXPECT_EQ(published(), tilted(23));

    SceneObject* steep = SceneObject::Create();
    steep->AddComponent<DefaultLightSetter>()->lightRotation = {60, 0, 0};
    steep->Clone();
    // The original is gone before the next frames run, so the 60 degrees read after them are those
    // of the copy.
    steep->DestroyImmediate();
    Testing::RunFrames();
    EXPECT_EQ(published(), tilted(60));
}

} // namespace
