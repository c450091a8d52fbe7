/*
 * Checks meshes, renderers, materials, cameras and textures through the values they report,
 * without comparing drawn frames. Expected numbers follow from small inputs: a cube joined with a
 * quad, two vertices on two bones, a picture of two colours. Tests that edit a built-in mesh build
 * one of their own first, since SharedMesh hands the same one to others.
 */
#include "engine/graphics/Camera.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/renderers/Renderer.h"
#include "support/engine/Pixels.h"

namespace {

using namespace Engine;
using namespace Testing;

constexpr PrimitiveType SHAPES[] = {PrimitiveType::Quad, PrimitiveType::Plane, PrimitiveType::Cube,
                                    PrimitiveType::Sphere, PrimitiveType::Cylinder};

/// The mean agreement of a mesh's normals with those that its winding gives.
float WindingAgreement(const Mesh& mesh) {
    // Recalculating overwrites the normals, so it is done on a copy and the mesh under test keeps
    // its own to compare with.
    const auto copy = Make<Mesh>(mesh.Data());
    copy->RecalculateNormals();
    float sum = 0;
    // For unit normals the product is 1 where the two agree and -1 where they are opposed, so a
    // mesh wound inside out averages near -1.
    for (int i = 0; i < mesh.VertexCount(); ++i) sum += Vector3::Dot(mesh.Data().Normals[i], copy->Data().Normals[i]);
    return sum / static_cast<float>(mesh.VertexCount());
}

TEST(Meshes, PrimitivesAreWoundAsTheirNormalsPoint) {
    for (const PrimitiveType shape : SHAPES)
        EXPECT_GT(WindingAgreement(*Primitives::SharedMesh(shape)), 0.9f) << Primitives::SharedMesh(shape)->Name;

    const auto quad = Make<Mesh>(Primitives::Build(PrimitiveType::Quad));
    quad->RecalculateTangents();
    // The tangent runs along x, the way the texture's u grows, and the fourth component holds the
    // sign of the bitangent.
    EXPECT_EQ(quad->Data().Tangents[0], Vector4(1, 0, 0, -1));
}

TEST(Meshes, CombiningTransformsPadsAndKeepsMirroredFacesOutward) {
    const auto coloured = Make<Mesh>(Primitives::Build(PrimitiveType::Quad));
    coloured->Edit().Colors.assign(4, {255, 0, 0});
    // The cube is mirrored and doubled along x and then moved by 4, so it spans 3 to 5 there; the
    // quad stays around the origin, from -0.5 to 0.5. Together they give the bounds from -0.5 to
    // 5. The cube has no colours of its own, unlike the quad.
    const CombineInstance sources[] = {
        {Primitives::SharedMesh(PrimitiveType::Cube), Matrix4x4::TRS({4, 0, 0}, {}, {-2, 1, 1})}, {coloured}};
    const auto mesh = Make<Mesh>();
    // Passing false keeps a submesh for each source, so the quad's six indices are found in
    // submesh 1.
    mesh->Combine(sources, false);

    EXPECT_EQ(mesh->LocalBounds(), Bounds::FromMinMax({-0.5f, -0.5f, -0.5f}, {5, 0.5f, 0.5f}));
    EXPECT_EQ(mesh->GetIndices(1).size(), 6u);
    // The cube's 24 vertices come first, so the quad's indices are shifted by 24. Colours follow
    // the same split: 0 to 23 are padded with white, and red starts at 24.
    EXPECT_EQ(mesh->GetIndices(1)[0], 24u);
    EXPECT_EQ(mesh->Data().Colors[23], Color32(255, 255, 255));
    EXPECT_EQ(mesh->Data().Colors[24], Color32(255, 0, 0));
    // A negative scale turns the winding of triangles round. Unless combining reverses their order
    // again, the cube's faces would point inward and pull the mean below 1.
    EXPECT_FLOAT_EQ(WindingAgreement(*mesh), 1);
}

TEST(Renderers, SkinFollowsTheBonesOfItsOwnClone) {
    SceneObject* model = SceneObject::Create("Hose");
    auto* skin = model->AddComponent<SkinnedMeshRenderer>();
    skin->Bones = {model->GetTransform(), SceneObject::Create("Tip", model->GetTransform())->GetTransform()};
    // The first vertex hangs wholly on bone 0, the model itself; the second is shared half and
    // half between the model and Tip.
    skin->SharedMesh = Make<Mesh>(MeshData{.Vertices = {{0, 0, 0}, {0, 1, 0}},
                                           .BoneWeights = {{{0}, {1}}, {{0, 1}, {0.5f, 0.5f}}},
                                           .BindPoses = {Matrix4x4::Identity, Matrix4x4::Identity}});
    SceneObject* clone = model->Clone({10, 0, 0}, {});
    EXPECT_EQ(clone->GetComponent<Renderer>()->WorldBounds().Max(), Vector3(10, 1, 0));

    clone->GetTransform()->Find("Tip")->SetLocalPosition({4, 0, 0});
    // Tip now adds 4 to its half of the second vertex: 0.5 * 10 + 0.5 * 14 = 12. The original's
    // bounds, checked next, stay at 0 only if the clone's bones are its own and not those it was
    // copied from.
    EXPECT_EQ(clone->GetComponent<Renderer>()->WorldBounds().Max(), Vector3(12, 1, 0));
    EXPECT_EQ(skin->WorldBounds().Max(), Vector3(0, 1, 0));
}

TEST(Renderers, OwnMaterialIsClonedOnce) {
    Renderer* renderer = Primitives::Create(PrimitiveType::Cube)->GetComponent<Renderer>();
    const Ref<Material> shared = renderer->SharedMaterial();
    shared->EnableKeyword("SHINY");
    shared->SetRenderQueue(2100);
    // The first call makes the copy, so the keyword and the queue must be set on the shared
    // material before it to be carried over. The colour set afterwards stays with the copy.
    Material* own = renderer->OwnMaterial();
    own->SetMainColor(Color::Red);

    EXPECT_EQ(renderer->OwnMaterial(), own);
    EXPECT_EQ(own->Name, "Lit (Instance)");
    EXPECT_TRUE(own->IsKeywordEnabled("SHINY"));
    EXPECT_EQ(own->RenderQueue(), 2100);
    EXPECT_EQ(shared->MainColor(), Color::White);
}

TEST(Materials, DrawAlikeWhereTheyDifferOnlyInWhatInstancesCarry) {
    struct Case {
        const char* Change;
        std::function<void(Material&)> Apply;
        bool DrawsAlike;
    };
    const auto texture = Make<Texture2D>(Bitmap{1, 1, {{255, 0, 0}}});
    const Case cases[] = {
        {"nothing", [](Material&) {}, true},
        {"the colour, which instances carry", [](Material& material) { material.SetMainColor(Color::Red); }, true},
        {"a value set to the shader's own", [](Material& material) { material.SetFloat("_ZTest", 4); }, true},
        {"the depth test", [](Material& material) { material.SetFloat("_ZTest", 8); }, false},
        {"the texture", [&](Material& material) { material.SetMainTexture(texture); }, false},
        {"the tiling", [](Material& material) { material.SetTextureTiling("_MainTex", {2, 2}); }, false},
        {"a keyword", [](Material& material) { material.EnableKeyword("SOME_KEYWORD"); }, false},
        {"the queue", [](Material& material) { material.SetRenderQueue(2500); }, false},
        {"a value that the shader does not declare", [](Material& material) { material.SetFloat("_Other", 1); }, false},
        {"the shader", [](Material& material) { material.SetShader(Shader::Get("Unlit/Color")); }, false},
    };
    // Each case starts from two fresh, equal materials and changes only the second. The answer is
    // asked from both sides, since it must not depend on which material is compared with which.
    for (const Case& entry : cases) {
        const auto first = Make<Material>("Unlit/Transparent");
        const auto second = Make<Material>("Unlit/Transparent");
        // Asked before the change too, so that what each knows of itself must follow it.
        ASSERT_TRUE(first->DrawsLike(*second));
        entry.Apply(*second);
        EXPECT_EQ(first->DrawsLike(*second), entry.DrawsAlike) << entry.Change;
        EXPECT_EQ(second->DrawsLike(*first), entry.DrawsAlike) << entry.Change;
    }

    const auto material = Make<Material>("Unlit/Transparent");
    // An untouched material passes on white, which is one in all four components. A colour that is
    // set is converted to linear values before instances carry it.
    EXPECT_THAT(material->InstanceValues(), testing::ElementsAre(Vector4::One));
    material->SetMainColor(Color(1, 0.5f, 0, 0.25f));
    EXPECT_TRUE(material->InstanceValues()[0].Equals(Color(1, 0.5f, 0, 0.25f).Linear().ToVector4()));
}

// What was made of a material knows it by its address and version; a material made later where a destroyed one
// stood must not pass for it, whatever the two went through.
TEST(Materials, NoTwoShareAVersion) {
    const auto first = Make<Material>("Unlit/Transparent");
    first->SetMainColor(Color::Red);
    const auto second = Make<Material>("Unlit/Transparent");
    EXPECT_NE(second->Version(), first->Version());
    // Each material has now been changed once since it was made. Versions counted separately for
    // each would be equal here, so the numbers must come from a count that all materials share.
    second->SetMainColor(Color::Blue);
    EXPECT_NE(second->Version(), first->Version());
    first->SetMainColor(Color::Green);
    EXPECT_NE(second->Version(), first->Version());
}

TEST(Cameras, ConversionsAreInversesForEveryKindOfProjection) {
    Camera* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->GetSceneObject()->SetActive(false);
    camera->GetTransform()->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(20, 40, 10));
    // A viewport that starts a quarter of the way across makes the conversions account for its
    // offset and not just its size.
    camera->Viewport = {0.25f, 0, 0.5f, 1};
    // The point lies 12 in front of the camera in its own space, which is the depth expected in
    // onScreen.z whatever the projection.
    const Vector3 point = camera->GetTransform()->TransformPoint({1, -2, 12});
    const auto expectRoundTrip = [&] {
        const Vector3 onScreen = camera->WorldToScreenPoint(point);
        const Ray ray = camera->ScreenPointToRay(onScreen.XY());
        EXPECT_NEAR(onScreen.z, 12, 1e-4);
        EXPECT_LT(Vector3::Distance(camera->ScreenToWorldPoint(onScreen), point), 1e-3);
        // The cross product vanishes when the point lies on the ray, so this bounds its distance
        // from the ray without knowing how far along it is.
        EXPECT_LT(Vector3::Cross(point - ray.Origin, ray.Direction).Magnitude(), 1e-3);
    };
    expectRoundTrip();
    // The frustum is off centre, from -0.1 to 0.4 across and -0.3 to 0.1 up, so a conversion that
    // assumes a symmetric view fails here.
    camera->SetProjectionMatrix(Matrix4x4::Frustum(-0.1f, 0.4f, -0.3f, 0.1f, 0.3f, 100));
    expectRoundTrip();
    // Drops the matrix set above, so that the orthographic round works from the camera's own
    // settings.
    camera->ResetProjectionMatrix();
    camera->Orthographic = true;
    expectRoundTrip();
    // The point is 2 below the axis. With a view 10 units high that is 0.5 - 2 / 10 = 0.3 of the
    // viewport.
    EXPECT_NEAR(camera->WorldToViewportPoint(point).y, 0.3f, 1e-4);
}

TEST(Textures, FilesKeepTheBottomRowAndBrokenOnesChangeNothing) {
    Bitmap picture{16, 32, std::vector<Color32>(16 * 32, {0, 0, 255})};
    // Rows are stored from the bottom, so the first 16 of the 32 are the lower half: red and half
    // transparent, below opaque blue.
    std::fill_n(picture.Pixels.begin(), 16 * 16, Color32(255, 0, 0, 128));
    EXPECT_EQ(ImageCodec::Decode(ImageCodec::EncodePng(picture)), picture);

    for (std::vector<uint8_t> file : {ImageCodec::EncodePng(picture), ImageCodec::EncodeJpeg(picture)}) {
        const auto texture = Make<Texture2D>(1, 1);
        // A file cut short, one without its first byte and an empty one must all be refused, and
        // the texture must keep its width of 1.
        EXPECT_FALSE(texture->LoadImage(std::span(file).first(file.size() - 30)));
        EXPECT_FALSE(texture->LoadImage(std::span(file).subspan(1)));
        EXPECT_FALSE(texture->LoadImage({}));
        EXPECT_EQ(texture->Width(), 1);
        ASSERT_TRUE(texture->LoadImage(file));
        // The alpha is set to 1 before comparing because PNG keeps the 128 of the red half, while
        // JPEG stores no alpha.
        EXPECT_THAT(Color32(texture->GetPixel(8, 2).WithAlpha(1)), IsColor(Color::Red));
        // A negative row wraps round: -2 stands for row 30 of 32, which is blue.
        EXPECT_THAT(Color32(texture->GetPixel(8, -2)), IsColor(Color::Blue));
        // Seven pixels from column 10 would reach column 16, one past the last, and a block does
        // not wrap as a single pixel does.
        EXPECT_THROW(texture->GetPixels({10, 0, 7, 1}), ArgumentOutOfRangeException);
    }
}

} // namespace
