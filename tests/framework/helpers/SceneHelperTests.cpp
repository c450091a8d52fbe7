/*
 * Checks the helpers for colours, bounds, meshes, components and transforms on small scenes built
 * from cubes. Most expected values can be worked out by hand from unit cubes at simple positions.
 * Each test builds its own objects, and those that count log entries or look at removed objects
 * depend on the order of their steps.
 */
#include <gmock/gmock.h>

#include "engine/core/Collections.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Primitives.h"
#include "framework/helpers/BoundsHelpers.h"
#include "framework/helpers/MathHelpers.h"
#include "framework/helpers/MeshHelpers.h"
#include "framework/helpers/ObjectHelpers.h"
#include "framework/logging/TavoLogger.h"
#include "support/engine/Frames.h"

namespace QudaPlatform {
namespace {

using testing::ElementsAre;

SceneObject* Cube(Transform* parent = nullptr, Vector3 position = {}) {
    SceneObject* cube = Primitives::Create(PrimitiveType::Cube, parent);
    // Gives each cube a mesh of its own, so a test that changes one does not affect the others.
    cube->GetComponent<MeshFilter>()->SharedMesh = Make<Mesh>(Primitives::Build(PrimitiveType::Cube));
    cube->GetTransform()->SetLocalPosition(position);
    return cube;
}

TEST(MathHelpers, CompareAndAdjustColours) {
    // Hue is a circle: 0.95 and 0.05 are 0.1 apart across its end, which is within 0.11 but not
    // within 0.09.
    EXPECT_TRUE(ApproximatelyEqual(Color::FromHsv({0.95f, 1, 1}), Color::FromHsv({0.05f, 1, 1}), 0.11f));
    EXPECT_FALSE(ApproximatelyEqual(Color::FromHsv({0.95f, 1, 1}), Color::FromHsv({0.05f, 1, 1}), 0.09f));
    // At a saturation of 0.05 both colours are nearly white, so hues half a circle apart still
    // count as equal.
    EXPECT_TRUE(ApproximatelyEqual(Color::FromHsv({0.1f, 0.05f, 1}), Color::FromHsv({0.6f, 0.05f, 1}), 0.01f));

    const Color adjusted = Utils::AdjustForAbsorbance({1, 0.5f, 0, 1}, 0.3f);
    EXPECT_NEAR(Utils::GreyScale(adjusted.r, adjusted.g, adjusted.b), 0.3f, 2e-5);
    EXPECT_FLOAT_EQ(adjusted.a, 0.99f);
    EXPECT_EQ(Utils::AdjustForAbsorbance({0.2f, 0.2f, 0.2f, 0.5f}, 0.7f), Color(0.7f, 0.7f, 0.7f, 0.5f));
    // The sum is 28, or 2 * (1 * 2 + 3 * 4), so the quaternion is used as given, without being
    // normalised.
    EXPECT_FLOAT_EQ(Utils::RotationQuarternion({1, 2, 3, 4})(0, 1), 1 * 4 + 4 * 6);
}

TEST(BoundsHelpers, MeasureRenderersAndLeaveTheRotation) {
    const auto corners = Utils::GetBoundsCorners({{}, {2, 4, 6}});
    // Both corners fit an index read as three bits, x then y then z, where a set bit means the
    // positive side: 1 is 001 and 6 is 110.
    EXPECT_EQ(corners[1], Vector3(-1, -2, 3));
    EXPECT_EQ(corners[6], Vector3(1, 2, -3));

    SceneObject* model = SceneObject::Create();
    EXPECT_THROW(Utils::GetAABounds(model), InvalidOperationException);
    Cube(model->GetTransform(), {2, 0, 0})->SetActive(false);
    // The inactive cube counts and the null entry is skipped. The cubes span -0.5 to 0.5 and 1.5
    // to 2.5 on x, so together they have centre 1 and size 3.
    EXPECT_EQ(Utils::GetCombinedBounds({model, nullptr, Cube()}), Bounds({1, 0, 0}, {3, 1, 1}));

    model->GetTransform()->SetEulerAngles({0, 0, 90});
    Vector3 offset;
    EXPECT_EQ(Utils::GetObjectBoundsWithOffset(model, offset).Center, Vector3(0, 2, 0));
    // The turn carries the cube from x = 2 to y = 2 in the world, while the offset is given as if
    // the model were not turned. The next check shows that the rotation is still in place
    // afterwards.
    EXPECT_EQ(offset, Vector3(-2, 0, 0));
    EXPECT_EQ(Utils::GetAABounds(model).Center, Vector3(0, 2, 0));
}

TEST(BoundsHelpers, FrameABoxWithACamera) {
    auto* camera = SceneObject::Create()->AddComponent<Camera>();
    camera->FieldOfView = 90;
    camera->SetAspect(1);
    EXPECT_NEAR(Utils::GetBoundsDistance({{5, 5, 5}, {2, 2, 2}}, camera, 0, 90), std::sqrt(2) / std::tan(Math::PI / 8),
                1e-3);
    // Working out the distance must not move the camera.
    EXPECT_EQ(camera->GetTransform()->Position(), Vector3::Zero);

    const Bounds box({0, 0, 5}, Vector3::One);
    // With a 90 degree view and an aspect of 1, the camera sees about 5 units to each side at this
    // depth, so the unit box fits easily.
    EXPECT_TRUE(Utils::AreBoundsWithinFrustrum(box, camera));
    EXPECT_FALSE(Utils::AreBoundsWithinFrustrum(box, camera, 6));
}

TEST(MeshHelpers, WriteTheCurvatureOnceAndRejectBadIndices) {
    const auto mesh =
        Make<Mesh>(MeshData{.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 50}, {0, 0, 0}, {9, 9, 9}},
                            .Normals = {Vector3::Up, Vector3::Right, Vector3::Up, Vector3::Left, Vector3::Up},
                            .Indices = {0, 1, 2, 3, 0, 0}});
    const Renderer* renderer = MeshRenderer::AddTo(*SceneObject::Create(), mesh, nullptr);
    Utils::ProcessMesh(renderer, 10);
    // The curvature is already stored, so this larger limit changes nothing and the values still
    // end at 10.
    Utils::ProcessMesh(renderer, 99);
    // Vertices 0 and 3 share a position but not a normal and get the limit. Vertex 1 lies one unit
    // from vertex 0 with normals sqrt(2) apart, hence that value. Vertex 4 belongs to no triangle
    // and gets the lowest, 0.1.
    EXPECT_THAT(Map(mesh->Data().Uvs[3], &Vector4::x),
                ElementsAre(10, testing::FloatEq(std::sqrt(2.0f)), 0.1f, 10, 0.1f));

    // The mesh has five vertices, so 5 is the first index out of range.
    mesh->Edit().Indices[0] = 5;
    EXPECT_THROW(Utils::ProcessMesh(mesh.Get(), 10), ArgumentOutOfRangeException);
}

TEST(MeshHelpers, ShrinkByAnAmountAndMergeElements) {
    SceneObject* cube = Cube(nullptr, {4, 0, 0});
    cube->GetTransform()->SetLocalScale({2, 1, 1});
    Utils::ScaleDownTransform(cube, 0.5f);
    // The amount is taken off the size on each axis instead of multiplying it: 2, 1, 1 becomes
    // 1.5, 0.5, 0.5, around the same centre.
    EXPECT_EQ(Utils::GetAABounds(cube), Bounds({4, 0, 0}, {1.5f, 0.5f, 0.5f}));

    const auto element = [](float radius, int vertex) {
        return std::make_shared<Utils::ElementData>(Utils::ElementData{radius, {vertex}});
    };
    Utils::ElementTable table{element(5, 0), nullptr, element(2, 2), element(7, 3)};
    // Slot 1 is empty, so vertex 1 simply joins the element of slot 2. The next merge adds that
    // element to slot 0, after which slots 0, 1 and 2 share one element, and slot 3 keeps its own.
    Utils::MergeElements(table, 2, 1);
    Utils::MergeElements(table, 0, 1);
    const Utils::ElementTable unique = Utils::MakeUniqueElements(table);
    ASSERT_EQ(unique.size(), 2u);
    EXPECT_THAT(unique[0]->verts, ElementsAre(0, 2, 1));
    EXPECT_EQ(unique[0]->minRadius, 2);
}

TEST(ObjectHelpers, MatchMaterialsOnlyBetweenLikeTrees) {
    const Testing::LogCapture log;
    TavoLogger::Instance().SetLogLevel(TavoLogger::LogCategory::Warning);
    SceneObject* left = Cube();
    SceneObject* right = Cube();
    SceneObject* extra = Cube(right->GetTransform());
    const auto match = [&] {
        MatchObjectsMaterials(left, right);
        return left->GetComponent<Renderer>()->SharedMaterial() == right->GetComponent<Renderer>()->SharedMaterial();
    };
    EXPECT_FALSE(match());
    // An inactive child is ignored in the comparison, so the trees now count as alike. Only the
    // first attempt logged a difference.
    extra->SetActive(false);
    EXPECT_TRUE(match());
    EXPECT_EQ(log.CountOf("different structure"), 1);
}

TEST(ObjectHelpers, CopyAndStripComponents) {
    SceneObject* source = Cube();
    source->AddComponent<Camera>()->FieldOfView = 33;
    SceneObject* target = SceneObject::Create();
    const Camera* copy = Utils::CopyComponent(source->GetComponent<Camera>(), target);
    source->GetComponent<Camera>()->FieldOfView = 44;
    // The target already has a camera, so its values are updated and no second component is added.
    EXPECT_EQ(Utils::CopyComponent(source->GetComponent<Camera>(), target), copy);
    EXPECT_EQ(copy->FieldOfView, 44);

    // Passing true works on a copy: the source keeps its four components and the copy has three
    // left. The copy's name equals the source's only after it has been sanitised.
    SceneObject* bare = Utils::ClearNonEssentialComponents(source, true);
    Utils::SanitizeName(bare);
    Testing::RunFrames(1);
    EXPECT_EQ(bare->Name, source->Name);
    EXPECT_EQ(bare->Components().size(), 3u);
    EXPECT_EQ(source->Components().size(), 4u);

    const RegisteredTemplate knob{"Parts/Knob", [](SceneObject&) {}};
    EXPECT_FALSE(Utils::LoadObjectFromResources<SceneObject>("Parts/Knob", false)->ActiveInHierarchy());
    EXPECT_TRUE(Utils::LoadObjectFromResources<SceneObject>("Parts/Knob", true)->ActiveInHierarchy());
}

TEST(TransformHelpers, WalkTreesAndRestorePoses) {
    Transform* root = SceneObject::Create("root")->GetTransform();
    Transform* first = SceneObject::Create("first", root)->GetTransform();
    Transform* deep = SceneObject::Create("deep", first)->GetTransform();
    Transform* second = SceneObject::Create("second", root)->GetTransform();
    // This walk goes depth first and leaves out the root; the one below goes level by level and
    // includes it.
    EXPECT_THAT(GetRecursiveChildren(root), ElementsAre(first, deep, second));
    EXPECT_THAT(GetAllComponents<Transform>(root->GetSceneObject()), ElementsAre(root, first, second, deep));

    TransformStore store;
    store.StoreInitialTransformations({first, second});
    second->SetPosition(Vector3::Up);
    // Storing the same transform again replaces its earlier pose, so the revert brings back Up and
    // not the original zero.
    store.StoreInitialTransformations({second});
    second->SetPosition(Vector3::Down);
    // A stored transform may be gone by the time of the revert, which has to pass over it and
    // still restore the rest.
    first->GetSceneObject()->Destroy();
    Testing::RunFrames(1);
    store.RevertToInitialTransformations();
    EXPECT_EQ(second->Position(), Vector3::Up);
}

} // namespace
} // namespace QudaPlatform
