/*
 * Checks the helpers that measure renderers and fit objects to the screen against numbers that can
 * be worked out by hand. The scenes hold simple shapes and cameras, so the expected values follow
 * from turning, scaling and projecting them.
 */
#include "engine/device/Device.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/renderers/Renderer.h"
#include "scene/BoundsUtils.h"

namespace {

using namespace QudaPlatform;

TEST(BoundsUtils, VertexBoundsAreExactAcrossChunksAndSkipWhatIsInactive) {
    MeshData cloud{.Vertices = std::vector<Vector3>(10000)};
    cloud.Vertices[4096] = {1, 0, 0};
    cloud.Vertices[9999] = {0, 1, 0};
    Renderer* turned = MeshRenderer::AddTo(*SceneObject::Create(), Make<Mesh>(cloud), nullptr);
    turned->GetTransform()->SetEulerAngles({0, 0, 45});
    Renderer* inactive = Primitives::Create(PrimitiveType::Plane)->GetComponent<Renderer>();
    inactive->GetSceneObject()->SetActive(false);
    auto* skinned = SceneObject::Create()->AddComponent<SkinnedMeshRenderer>();

    // Turned by 45 degrees, (1, 0, 0) and (0, 1, 0) both land at a height of 0.7071 and lie 1.4142
    // apart. The looser bounds checked after this turn the whole box of the mesh, whose corner (1,
    // 1, 0) ends at a height of 1.4142.
    EXPECT_NEAR(BoundsUtils::CalculateVerticesBounds({turned, inactive}).Max().y, 0.7071f, 1e-4);
    EXPECT_NEAR(BoundsUtils::CalculateVerticesBounds({turned, inactive}).Size().x, 1.4142f, 1e-4);
    EXPECT_NEAR(BoundsUtils::CalculateBounds({turned, inactive}, true)->Max().y, 1.4142f, 1e-4);
    EXPECT_EQ(BoundsUtils::CalculateVerticesBounds({inactive, skinned}), Bounds());
    EXPECT_FALSE(BoundsUtils::CalculateBounds({inactive, skinned}, false));
    EXPECT_TRUE(BoundsUtils::CalculateBounds({inactive, skinned}, true));
}

TEST(BoundsUtils, ObjectsAreMatchedToPixelsAndRectangles) {
    Device::Resize(1000, 1000);
    Camera* camera = SceneObject::Create()->AddComponent<Camera>();
    camera->Orthographic = true;
    Renderer* cube = Primitives::Create(PrimitiveType::Cube)->GetComponent<Renderer>();
    // The cube looks square, so it is fitted to the height of 50 and centred in the width: 100 +
    // (300 - 50) / 2 = 225.
    BoundsUtils::MatchScreenRect(*cube->GetTransform(), *camera, {100, 200, 300, 50}, cube->WorldBounds(), false);
    const Rect onScreen = BoundsUtils::GetScreenBounds(*camera, cube->WorldBounds());
    EXPECT_LT(Vector2::Distance(onScreen.Min(), {225, 200}) + Vector2::Distance(onScreen.Size(), {50, 50}), 0.01f);

    BoundsUtils::MatchPixelSize(*cube->GetTransform(), *camera, 1);
    EXPECT_EQ(cube->GetTransform()->LocalScale(), Vector3::One * 0.01f);
}

TEST(BoundsUtils, CameraSpaceSizeFollowsTheDominantAxes) {
    Camera* camera = SceneObject::Create()->AddComponent<Camera>();
    // The first case is tilted by 10 degrees and still gives the plain width and height, not a
    // larger outline.
    const std::pair<Vector3, Vector2> cases[] = {{{10, 10, 0}, {1, 2}}, {{90, 0, 0}, {1, 3}},  {{90, 90, 0}, {3, 1}},
                                                 {{0, 90, 0}, {3, 2}},  {{0, 90, 90}, {2, 3}}, {{0, 0, 90}, {2, 1}}};
    for (const auto& [angles, size] : cases) {
        camera->GetTransform()->SetEulerAngles(angles);
        EXPECT_EQ(ToCameraSpaceSize({{}, {1, 2, 3}}, *camera), size) << angles;
    }
}

TEST(BoundsUtils, CustomBoundsHaveTheirCentreInTheMiddle) {
    // Begins as the single point (2, 2, 2), so x then spans 2 to 4 with its middle at 3.
    CustomBounds box({2, 2, 2});
    box.Encapsulate({4, 0, 2});
    EXPECT_EQ(box.Center(), Vector3(3, 1, 2));
}

} // namespace
