/*
 * Draws small scenes and checks the pixels, the culling results and the counts of draws, driver
 * calls and live resources. The Drawing fixture sets up a 200 by 100 display and a camera at z =
 * -4 that looks along +z over grey; AddQuad places geometry before it, and Seen takes a new
 * picture and samples the pixel on which a world point falls. The batching tests draw a scene with
 * Renderer::SetBatches on and off and compare the two pictures. That switch belongs to the whole
 * process, so a test that turns it off turns it on again. Running counters are compared by their
 * difference around a picture.
 */
#include "engine/core/Collections.h"
#include "engine/core/ScopeExit.h"
#include "engine/device/Device.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/gl/Context.h"
#include "engine/graphics/pipeline/Culling.h"
#include "engine/graphics/pipeline/RenderGraph.h"
#include "engine/graphics/renderers/LineRenderer.h"
#include "engine/graphics/renderers/SpriteRenderer.h"
#include "support/engine/DriverCalls.h"
#include "support/engine/Frames.h"
#include "support/engine/Pixels.h"

namespace {

using namespace Engine;
using namespace Testing;

// The plain pass draws _Color and the pass Special, or the keyword INVERT, draws its inverse, so
// the colour on screen tells which of them ran: red (1, 0, 0) comes out as cyan (0, 1, 1). The
// stencil line takes its reference, comparison and operation from properties, so a material can
// set them without another shader.
constexpr const char* TWO_PASS_SHADER = R"(//! shader Test/TwoPasses
//! property _Color color 1 0 0 1
//! property _Ref float 0
//! property _Compare float 8
//! property _Operation float 0
//! keywords INVERT
//! stencil [_Ref] [_Compare] [_Operation]
//! pass
//! pass Special
#include "include/Common.glsl"
#ifdef VERTEX
void main() { gl_Position = ObjectToClip(aPosition); }
#else
uniform vec4 _Color;
out vec4 outColor;
void main() {
    outColor = _Color;
#if defined(INVERT) || defined(PASS_Special)
    outColor.rgb = 1.0 - outColor.rgb;
#endif
}
#endif
)";

/// Every renderer that culling found, on its own or in a batch.
std::vector<Renderer*> Found(const CullingResults& results) {
    // Renderers on their own come first and members of batches after them, so the order depends on
    // how culling grouped them. Tests that expect several compare without order.
    std::vector<Renderer*> found = Map(results.Renderers, &VisibleRenderer::Source);
    for (const VisibleBatch& batch : results.Batches) Append(found, *batch.Source->Members());
    return found;
}

/// Red at the bottom left, green at the bottom right, blue at the top left.
Ref<Texture2D> Quadrants() {
    // Rows run from the bottom up, and the fourth pixel, at the top right, is white.
    auto texture = Make<Texture2D>(Bitmap{2, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}});
    // Without point filtering the four colours would run into each other, and a sample inside a
    // quarter would no longer be a pure colour.
    texture->Filter = FilterMode::Point;
    return texture;
}

/// Registers the shader once a process: the tests before may have.
void TwoPassShader() {
    if (!Shader::Find("Test/TwoPasses")) Shader::Register(TWO_PASS_SHADER);
}

class Drawing : public GraphicsTest {
protected:
    Drawing() {
        Device::Resize(200, 100);
        _camera->GetTransform()->SetPosition({0, 0, -4});
        _camera->BackgroundColor = Color::Gray;
    }

    // Makes a new material per call, so a test can change one quad through SharedMaterial() and
    // leave the others alone. The quad is one unit wide and faces the camera.
    static Renderer* AddQuad(Vector3 position, Color color, const char* shader = "Unlit/Color") {
        auto material = Make<Material>(shader);
        material->SetMainColor(color);
        SceneObject* object = SceneObject::Create("Quad");
        object->GetTransform()->SetPosition(position);
        return MeshRenderer::AddTo(*object, Primitives::SharedMesh(PrimitiveType::Quad), material);
    }

    // Every call draws a new picture, so it shows changes made since the last one without a frame
    // being run. The point is projected with the camera's present pose; left out, it is the
    // origin.
    Color32 Seen(Vector3 point = {}) const {
        return PixelAt(Display::Capture(), _camera->WorldToScreenPoint(point).XY());
    }

    // Created by its initialiser, which runs before the constructor's body, so the body can
    // already place it.
    Camera* _camera = SceneObject::Create("Camera")->AddComponent<Camera>();
};

TEST_F(Drawing, LitTexturedMeshLandsWhereTheCameraSays) {
    // With ambient light left on, the shaded colours below would be brighter than the sun alone
    // makes them.
    AmbientLighting::Current().Intensity = 0;
    Light* light = SceneObject::Create("Sun")->AddComponent<Light>();
    SceneObject* cube = Primitives::Create(PrimitiveType::Cube);
    // The front face lies at z = 0 and spans x from 0.5 to 1.5 and y from 0 to 1. The three points
    // sampled on it are the middles of its quarters, such as (0.75, 0.25) for the red one at the
    // bottom left.
    cube->GetTransform()->SetPosition({1, 0.5f, 0.5f});
    cube->GetComponent<Renderer>()->SharedMaterial()->SetMainTexture(Quadrants());

    // The middle of the display is (100, 50), so a point to the right of and above the camera's
    // axis must lie beyond both.
    const Vector3 onScreen = _camera->WorldToScreenPoint({1, 0.5f, 0});
    EXPECT_GT(onScreen.x, 100);
    EXPECT_GT(onScreen.y, 50);
    EXPECT_THAT(Seen({0.75f, 0.25f, 0}), IsColor(Color::Red));
    EXPECT_THAT(Seen({1.25f, 0.25f, 0}), IsColor(Color::Green));
    EXPECT_THAT(Seen({0.75f, 0.75f, 0}), IsColor(Color::Blue));
    EXPECT_THAT(Seen({-1, 0.5f, 0}), IsColor(Color::Gray));

    // Light that falls at 60 degrees to the face gives cos 60 = 0.5 of its strength. That is a
    // linear value, which Gamma() turns into what the screen holds.
    light->GetTransform()->SetEulerAngles({60, 0, 0});
    EXPECT_THAT(Seen({0.75f, 0.25f, 0}), IsColor(Color(0.5f, 0, 0).Gamma()));
}

TEST_F(Drawing, BackFacesAreCulledEvenUnderMirroring) {
    Transform* quad = AddQuad({}, Color::Red)->GetTransform();
    EXPECT_THAT(Seen(), IsColor(Color::Red));
    // A mirroring scale reverses the winding of the triangles. Unless the culled side is switched
    // along with it, the front would vanish here.
    quad->SetLocalScale({-1, 1, 1});
    EXPECT_THAT(Seen(), IsColor(Color::Red));
    // Still mirrored, the quad now turns its back to the camera, so the background shows.
    quad->SetEulerAngles({0, 180, 0});
    EXPECT_THAT(Seen(), IsColor(Color::Gray));
}

TEST_F(Drawing, TransparentDrawsGoBySortingOrderThenFromTheBack) {
    // The nearer quad is created first, so drawing in order of creation would put the opaque blue
    // on top. From the back, half red over blue gives (0.5, 0, 0.5) in linear colour.
    AddQuad({0, 0, -1}, Color::Red.WithAlpha(0.5f), "Unlit/Transparent");
    Renderer* far = AddQuad({0, 0, 1}, Color::Blue, "Unlit/Transparent");
    EXPECT_THAT(Seen(), IsColor(Color(0.5f, 0, 0.5f).Gamma()));
    // The sorting order outranks distance: the blue quad is now drawn last, though it stands
    // farther away.
    far->SortingOrder = 1;
    EXPECT_THAT(Seen(), IsColor(Color::Blue));
}

TEST_F(Drawing, ListsHoldOnlyTheirTagQueueLayerAndView) {
    // Of the six quads one fits the list. The first has no Special pass, the one at z = -9 is
    // behind the camera, and the last three are in layer 3, in queue 3000 and switched off.
    TwoPassShader();
    AddQuad({-1, 0, 0}, Color::Red);
    Renderer* tagged = AddQuad({1, 0, 0}, Color::Red, "Test/TwoPasses");
    AddQuad({0, 0, -9}, Color::Red, "Test/TwoPasses");
    AddQuad({}, Color::Red, "Test/TwoPasses")->GetSceneObject()->SetLayer(3);
    AddQuad({}, Color::Red, "Test/TwoPasses")->SharedMaterial()->SetRenderQueue(3000);
    AddQuad({}, Color::Red, "Test/TwoPasses")->SetEnabled(false);

    // Culling lets every layer through, so it is the list's own mask, 1 for layer 0, that drops
    // the quad in layer 3.
    const RendererList list(Cull(*_camera, Layers::EVERYTHING),
                            {"Special", DrawSorting::Opaque, RenderQueueRange::Opaque, 1});
    // Moved to a layer outside the list's mask after the list was made: the list chose its members
    // when it was built and still draws this one.
    tagged->GetSceneObject()->SetLayer(3);
    // The list is drawn without a camera render around it, so the target, the clear and the
    // camera's matrices have to be set up first, in this order.
    Graphics::SetRenderTarget({&Display::Target()});
    Graphics::Clear(Color::Black);
    Graphics::SetupCamera(*_camera);
    list.Draw();

    EXPECT_EQ(list.Size(), 1u);
    EXPECT_THAT(PixelAt(Display::Target().ReadBitmap(), _camera->WorldToScreenPoint({1, 0, 0}).XY()),
                IsColor(Color::Cyan));
}

TEST_F(Drawing, CullingByTagFollowsEveryChangeOfMaterialOrShader) {
    TwoPassShader();
    // Culls anew on every call, so a result left over from an earlier state would show.
    const auto found = [&] { return Found(Cull(*_camera, Layers::EVERYTHING, "Special")); };
    Renderer* tagged = AddQuad({1, 0, 0}, Color::Red, "Test/TwoPasses");
    Renderer* second = AddQuad({-1, 0, 0}, Color::Red);
    Renderer* reshaded = AddQuad({0, 1, 0}, Color::Red);
    Renderer* reenabled = AddQuad({0, -1, 0}, Color::Red);
    EXPECT_THAT(found(), testing::ElementsAre(tagged));

    // Four ways for the tag to change: a shader swapped away in place, a fitting material in the
    // second slot, a shader swapped in place to one that fits, and a new material given while the
    // renderer is off.
    tagged->SharedMaterial()->SetShader(Shader::Get("Unlit/Color"));
    second->SetSharedMaterials({Make<Material>("Unlit/Color"), Make<Material>("Test/TwoPasses")});
    reshaded->SharedMaterial()->SetShader(Shader::Get("Test/TwoPasses"));
    reenabled->SetEnabled(false);
    // Nothing is culled while this one is off, so the change has to be picked up when it is
    // switched on again.
    reenabled->SetSharedMaterial(Make<Material>("Test/TwoPasses"));
    reenabled->SetEnabled(true);
    EXPECT_THAT(found(), testing::UnorderedElementsAre(second, reshaded, reenabled));
}

TEST_F(Drawing, CullingFollowsEveryChangeOfLayer) {
    constexpr int SEEN = 5;
    const auto found = [&] { return Found(Cull(*_camera, Layers::Mask(SEEN))); };
    Renderer* moved = AddQuad({1, 0, 0}, Color::Red);
    Renderer* left = AddQuad({-1, 0, 0}, Color::Red);
    Renderer* movedWhileOff = AddQuad({0, 1, 0}, Color::Red);
    Renderer* noLayer = AddQuad({0, -1, 0}, Color::Red);
    left->GetSceneObject()->SetLayer(SEEN);
    EXPECT_THAT(found(), testing::ElementsAre(left));

    moved->GetSceneObject()->SetLayer(SEEN);
    left->GetSceneObject()->SetLayer(SEEN + 1);
    movedWhileOff->GetSceneObject()->SetActive(false);
    movedWhileOff->GetSceneObject()->SetLayer(SEEN);
    movedWhileOff->GetSceneObject()->SetActive(true);
    // A number past the last layer belongs to no mask, not even EVERYTHING. Of the five renderers
    // alive at the end, the last expectation finds four.
    noLayer->GetSceneObject()->SetLayer(Layers::COUNT + 3);
    // Cloned after the move, so the copy has to come with the layer of its original.
    const Renderer* copy = CloneObjectOf(moved);
    EXPECT_THAT(found(), testing::UnorderedElementsAre(moved, movedWhileOff, copy));
    EXPECT_THAT(Found(Cull(*_camera, Layers::EVERYTHING)), testing::SizeIs(4));
}

TEST_F(Drawing, RenderersThatShareAMeshAndMaterialsAreDrawnTogetherWithTheSamePixels) {
    AmbientLighting::Current().Intensity = 0.3f;
    SceneObject::Create("Sun")->AddComponent<Light>()->GetTransform()->SetEulerAngles({40, 30, 0});
    _camera->GetTransform()->SetPosition({0, 0, -9});
    const Ref<Mesh> cube = Primitives::SharedMesh(PrimitiveType::Cube);
    const auto lit = Make<Material>("Lit");
    const auto blue = Make<Material>("Lit");
    blue->SetMainColor(Color::Blue);
    // Textured and turned, so that overlapping glass shows in which order it was drawn. Glass of other colours draws
    // with the same instances; glass of another texture does not.
    const Ref<Texture2D> quadrants = Quadrants();
    const auto glassOf = [&](Color color, const Ref<Texture2D>& texture) {
        const auto glass = Make<Material>("Unlit/Transparent");
        glass->SetMainColor(color);
        glass->SetMainTexture(texture);
        return glass;
    };
    const auto glass = glassOf(Color::White.WithAlpha(0.4f), quadrants);
    const auto green = glassOf(Color::Green.WithAlpha(0.5f), quadrants);
    const auto red = glassOf(Color(1, 0.3f, 0.2f, 0.7f), quadrants);
    const auto otherTexture = glassOf(Color::White.WithAlpha(0.4f), Quadrants());
    const auto add = [&](Vector3 position, const Ref<Material>& material) {
        // The mesh is shared by all and the turn follows from the position, so the cubes differ in
        // pose and material alone.
        SceneObject* object = SceneObject::Create("Cube");
        object->GetTransform()->SetPositionAndRotation(position,
                                                       Quaternion::Euler(position.y * 20, position.x * 15, 0));
        return MeshRenderer::AddTo(*object, cube, material);
    };
    // Fills x from -3 to 2, y from -2 to 1 and z from 0 to 2. Indices 0, 5, 10, 15 and 20 are
    // blue, which leaves 19 lit ones.
    for (int i = 0; i < 24; ++i)
        add({static_cast<float>(i % 6 - 3), static_cast<float>(i / 6 - 2), static_cast<float>(i % 3)},
            i % 5 == 0 ? blue : lit);
    // The negative x mirrors the cube, which reverses its winding. One draw has one winding, so it
    // cannot share a draw with the unmirrored ones.
    add({-2.5f, 1.5f, -1}, lit)->GetTransform()->SetLocalScale({-1, 1, 0.5f});
    // Changes the colour of this cube alone, while its material stays the one the batch shares.
    add({0.5f, 0.5f, -1}, lit)->PropertyBlock.SetColor("_Color", Color::Green);
    add({1.5f, -0.5f, -1}, lit)->SetSharedMaterials({lit, blue});
    // From the back: four panes in three colours, one of another texture, a mirrored one and one more. Made out of
    // that order, which a run must not follow.
    const std::array<Ref<Material>, 7> panes = {glass, green, glass, red, otherTexture, glass, green};
    for (const int k : {4, 0, 6, 2, 5, 1, 3}) {
        // Pane k stands at z = -2 - 0.3k, from -2 to -3.8, so a higher k is nearer the camera at z
        // = -9. The step of 0.25 in x leaves the panes overlapping, and a wrong order would change
        // the blended pixels.
        Renderer* pane = add({k * 0.25f - 0.75f, -1.2f, -2.0f - k * 0.3f}, panes[k]);
        if (k == 5) pane->GetTransform()->SetLocalScale({-1, 1, 1});
    }

    int64_t draws = Graphics::DrawCount();
    const Bitmap batched = Display::Capture();
    const int64_t batchedDraws = Graphics::DrawCount() - draws;
    Renderer::SetBatches(false);
    draws = Graphics::DrawCount();
    const Bitmap single = Display::Capture();
    const int64_t singleDraws = Graphics::DrawCount() - draws;

    EXPECT_EQ(CountDifferences(batched, single), 0);
    // The 24 cubes of the grid, the mirrored one, the one with a property block, two draws for the
    // cube with two materials, and seven panes: 35.
    EXPECT_EQ(singleDraws, 24 + 1 + 1 + 2 + 7);
    // The lit ones, with the mirrored one drawn apart, and the blue ones; the two-material one draws twice either way;
    // and the glass from the back: the first four in one draw, then the other texture, the mirrored pane and the last.
    EXPECT_EQ(batchedDraws, 2 + 1 + 1 + 2 + 4);
    // Turns the switch back on for the tests that follow, and checks that batches resumed after a
    // pause still give the same picture.
    Renderer::SetBatches(true);
    EXPECT_EQ(CountDifferences(Display::Capture(), single), 0);
}

// A model may stack thousands of copies of a brick in one place. Each copy that stands exactly where an earlier member
// of its batch stands would draw the very same pixels again, so it is left out, unless the pass blends or counts in
// the stencil, where a second draw is not the first again.
TEST_F(Drawing, AMemberThatStandsExactlyWhereAnEarlierOneStandsIsDrawnOnlyWhereDrawingItAgainChangesSomething) {
    TwoPassShader();
    const Ref<Mesh> cube = Primitives::SharedMesh(PrimitiveType::Cube);
    const auto lit = Make<Material>("Lit");
    const auto counting = Make<Material>("Test/TwoPasses");
    // With an operation that counts, each further draw changes the stencil again, so copies with
    // this material may not be skipped.
    counting->SetFloat("_Operation", static_cast<float>(StencilOp::IncrementSaturate));
    const auto add = [&](Vector3 position, const Ref<Material>& material) {
        SceneObject* object = SceneObject::Create("Cube");
        // The same turn for every cube, so equal positions mean exactly equal poses.
        object->GetTransform()->SetPositionAndRotation(position, Quaternion::Euler(20, 30, 0));
        return MeshRenderer::AddTo(*object, cube, material);
    };
    // Takes a picture and returns it with the number of meshes that were drawn for it.
    const auto draw = [] {
        const int64_t before = Graphics::DrawnMeshCount();
        Bitmap picture = Display::Capture();
        return std::pair(std::move(picture), Graphics::DrawnMeshCount() - before);
    };
    for (int i = 0; i < 3; ++i) add({i * 1.5f - 1.5f, 0.4f, 0}, lit);
    add({0, -1.4f, 0}, counting);
    const auto [alone, meshes] = draw();

    std::vector<Renderer*> copies;
    // All fifty stand exactly on the first lit cube, at x = -1.5.
    for (int i = 0; i < 50; ++i) copies.push_back(add({-1.5f, 0.4f, 0}, lit));
    for (int i = 0; i < 3; ++i) add({0, -1.4f, 0}, counting);
    const auto [stacked, stackedMeshes] = draw();
    EXPECT_EQ(CountDifferences(stacked, alone), 0);
    // Of the 53 new cubes the fifty lit copies are skipped, and the three that count in the
    // stencil are drawn.
    EXPECT_EQ(stackedMeshes, meshes + 3) << "only the copies that count in the stencil";

    // A copy that moves away draws again, and one that comes back does not.
    copies.back()->GetTransform()->SetPosition({1.5f, -1.4f, 0});
    const auto [moved, movedMeshes] = draw();
    // The copy now stands at a place of its own, which adds one mesh to the three.
    EXPECT_EQ(movedMeshes, meshes + 4);
    EXPECT_GT(CountDifferences(moved, alone), 0);
    // The very same numbers as before, so the pose is again exactly equal and the copy drops out.
    copies.back()->GetTransform()->SetPosition({-1.5f, 0.4f, 0});
    const auto [back, backMeshes] = draw();
    EXPECT_EQ(backMeshes, meshes + 3);
    EXPECT_EQ(CountDifferences(back, alone), 0);
}

/// A quad that is `times` times its two triangles, over each other.
Ref<Mesh> HeavyQuad(int times) {
    MeshData data = Primitives::Build(PrimitiveType::Quad);
    // A copy of its own, because the loop appends to the very list it repeats.
    const std::vector<uint32_t> once = data.Indices;
    // Starts at 1, as the data already holds the quad once: 20,000 times two triangles makes
    // 40,000.
    for (int i = 1; i < times; ++i) Append(data.Indices, once);
    return Make<Mesh>(std::move(data));
}

// The driver keeps every triangle of a draw until it is done with it, so a draw of more triangles than it is let keep
// at once goes in parts: each part with its own instances, and their values.
TEST_F(Drawing, ADrawOfMoreTrianglesThanTheDriverIsLetKeepGoesInPartsWithTheSamePixels) {
    // Seven panes of 40,000 triangles make 280,000, more than a run of 250,000, so the draw cannot
    // go to the driver in one piece.
    const auto heavy = HeavyQuad(20'000);
    const std::array<Color, 7> colors = {Color::Red,  Color::Green,   Color::Blue, Color::Yellow,
                                         Color::Cyan, Color::Magenta, Color::White};
    std::vector<Vector3> places;
    // Glass, whose panes are drawn one by one, from the back, and so as instances with values of their own.
    for (int i = 0; i < Count(colors); ++i) {
        auto material = Make<Material>("Unlit/Transparent");
        material->SetMainColor(colors[i]);
        SceneObject* object = SceneObject::Create("Quad");
        // Steps of 0.9 from -2.7 to 2.7 with panes 0.8 wide leave gaps, so no pane covers the
        // middle of another.
        places.push_back({i * 0.9f - 2.7f, 0, 0});
        object->GetTransform()->SetPosition(places.back());
        object->GetTransform()->SetLocalScale({0.8f, 0.8f, 0.8f});
        MeshRenderer::AddTo(*object, heavy, material);
    }

    int64_t draws = Graphics::DrawCount();
    const Bitmap together = Display::Capture();
    // DrawCount counts the draw as it was asked for. The parts that it is cut into for the driver
    // do not add to it.
    EXPECT_EQ(Graphics::DrawCount() - draws, 1) << "one draw of instances with values of their own";
    Renderer::SetBatches(false);
    const Bitmap apart = Display::Capture();
    Renderer::SetBatches(true);
    EXPECT_EQ(CountDifferences(together, apart), 0);
    // Each pane has to keep its own colour. If a later part began again at the first instance's
    // values, the panes after the cut would show the colours of the first ones.
    for (int i = 0; i < Count(colors); ++i)
        EXPECT_EQ(PixelAt(together, _camera->WorldToScreenPoint(places[i]).XY()), Color32(colors[i])) << i;
}

// A software driver keeps every triangle that it was handed until it has drawn it. Handing it over in runs, each
// after a wait for the run before the last, bounds what it holds in one picture to about two runs of 250,000,
// whether the triangles come in draws of their own or as the parts of a draw of instances.
TEST_F(Drawing, ThePicturesOfMillionsOfTrianglesHoldAtMostTwoRunsOfThemInTheDriver) {
    // Two runs of 250,000 triangles.
    constexpr int64_t MOST_IN_FLIGHT = 500'000;
    constexpr int QUADS = 30;
    const auto heavy = HeavyQuad(20'000);
    std::vector<Renderer*> quads;
    for (int i = 0; i < QUADS; ++i) {
        SceneObject* object = SceneObject::Create("Quad");
        // A grid of 10 by 3 in steps of 0.3, with quads 0.2 wide, so none overlap.
        object->GetTransform()->SetPosition({(i % 10) * 0.3f - 1.5f, (i / 10) * 0.3f - 0.9f, 0});
        object->GetTransform()->SetLocalScale({0.2f, 0.2f, 0.2f});
        // A material for each quad, so that in the first round every one is a draw of its own.
        quads.push_back(MeshRenderer::AddTo(*object, heavy, Make<Material>("Unlit/Color")));
    }
    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "as instances" : "each on its own");
        // One material for all makes them one draw of instances.
        const auto shared = Make<Material>("Unlit/Color");
        if (batched)
            for (Renderer* quad : quads) quad->SetSharedMaterial(shared);
        // Waits until the driver is done with everything earlier, so that triangles left from
        // before do not count towards this picture.
        Graphics::Finish();
        // The value is dropped on purpose: taking it here keeps the peak of earlier work out of
        // the one read after the picture.
        Graphics::TakeMostTrianglesInFlight();
        const int64_t meshes = Graphics::DrawnMeshCount();
        Display::Capture();
        // Makes sure that the picture really held the load. With quads left out, the limit below
        // would be met for nothing.
        EXPECT_GE(Graphics::DrawnMeshCount() - meshes, QUADS) << "1.2 million triangles in the picture";
        EXPECT_LE(Graphics::TakeMostTrianglesInFlight(), MOST_IN_FLIGHT);
    }
}

/// Thirty quads of 40,000 triangles each, 1.2 million in all, side by side; with one material, one draw of instances.
std::vector<Renderer*> HeavyQuads(const Ref<Material>& material) {
    const auto heavy = HeavyQuad(20'000);
    std::vector<Renderer*> quads;
    for (int i = 0; i < 30; ++i) {
        SceneObject* object = SceneObject::Create("Quad");
        object->GetTransform()->SetPosition({(i % 10) * 0.3f - 1.5f, (i / 10) * 0.3f - 0.9f, 0});
        object->GetTransform()->SetLocalScale({0.2f, 0.2f, 0.2f});
        quads.push_back(MeshRenderer::AddTo(*object, heavy, material));
    }
    return quads;
}

// A GPU draws what it is handed as it comes: a fence, a flush and a wait in the middle of a frame would only end a
// tiler's render pass early, and a draw in parts cost it more draws. Only a driver that reports itself as a software
// rasteriser is handed its triangles in runs.
TEST_F(Drawing, OnlyASoftwareRasteriserIsHandedMillionsOfTrianglesInFencedRunsAndParts) {
    // The second round needs a real driver that keeps its triangles; on another machine it would
    // prove nothing, so the test stops here.
    ASSERT_TRUE(Gl::KeepsEveryTriangle()) << Gl::Driver().Renderer << " is the test machine's software rasteriser";
    const auto shared = Make<Material>("Unlit/Color");
    shared->SetMainColor(Color::Red);
    const std::vector<Renderer*> quads = HeavyQuads(shared);
    // A first picture, outside the counting, does the work that comes with drawing something for
    // the first time.
    Display::Capture();
    for (const bool isGpu : {true, false}) {
        SCOPED_TRACE(isGpu ? "a GPU" : "the software rasteriser");
        // Lives for one round. Leaving the scope ends the description, so the second round sees
        // the real driver again, as the check of KeepsEveryTriangle confirms.
        std::optional<DescribedDriver> described;
        if (isGpu) described.emplace(DescribedDriver::HardwareGpu());
        EXPECT_EQ(Gl::KeepsEveryTriangle(), !isGpu);
        Graphics::Finish();
        const int64_t draws = Graphics::DrawCount();
        // Counts from here on, after Finish, so the calls made by waiting for earlier work stay
        // out.
        const DriverCalls calls;
        const Bitmap picture = Display::Capture();
        EXPECT_THAT(PixelAt(picture, _camera->WorldToScreenPoint(quads.front()->GetTransform()->Position()).XY()),
                    IsColor(Color::Red));
        if (isGpu) {
            EXPECT_EQ(calls.Fences, 0);
            EXPECT_EQ(calls.Waits, 0);
            // What the driver was given matches what was asked for, so nothing was split.
            EXPECT_EQ(calls.Draws, Graphics::DrawCount() - draws) << "no draw in parts";
        } else {
            // 1.2 million divided by 250,000 is 4.8, which makes at least four full runs.
            EXPECT_GE(calls.Fences, 4) << "1.2 million triangles in runs of 250,000";
            // DrawCount takes the instanced draw as one, while the driver sees each of its parts.
            EXPECT_GT(calls.Draws, Graphics::DrawCount() - draws) << "the draw of instances in parts";
        }
    }
}

// A driver that never draws what it was handed would answer every wait with a time-out, and a wait until it answers
// otherwise would hold the frame for ever. The device gives up on the run after ten waits of a second, then only looks
// at the later ones until the driver has drawn one, and the picture is still drawn. The warning that it is stuck goes
// out once.
TEST_F(Drawing, ADriverThatAnswersEveryWaitWithATimeOutHoldsNoFrameForEver) {
    // Far more time-outs than a frame may use up. A frame that waited for a proper answer would
    // bring the count down to zero, which the check of StuckWaits would show.
    constexpr int STUCK = 1'000;
    const auto shared = Make<Material>("Unlit/Color");
    shared->SetMainColor(Color::Red);
    const std::vector<Renderer*> quads = HeavyQuads(shared);
    // Draws once and waits until the driver is done, so that the first fence of the measured
    // picture belongs to that picture.
    Display::Capture();
    Graphics::Finish();
    const LogCapture log;
    DriverCalls calls;
    calls.StuckWaits = STUCK;
    const Bitmap picture = Display::Capture();
    // A run is waited for once the run after it has been handed over too, so three fences give at
    // least one wait after the one that was given up on, if the end of the picture is counted.
    EXPECT_GE(calls.Fences, 3) << "at least two runs to wait for";
    EXPECT_GT(calls.StuckWaits, 0) << calls.Waits << " waits; the picture waited until the driver answered again";
    // Ten waits for the first run that is stuck, then at most one look for each fence. Ten for
    // every run would go past this bound from the second run on.
    EXPECT_LE(calls.Waits, 10 + calls.Fences) << "the frame waited for every run as long as for the first";
    EXPECT_EQ(log.CountOf("The graphics driver has drawn nothing for 10 s"), 1)
        << "the stuck driver is told once, not for every run it was given up on";
    // Giving up on a wait must not drop any draws, so every quad is looked at.
    for (Renderer* quad : quads)
        EXPECT_THAT(PixelAt(picture, _camera->WorldToScreenPoint(quad->GetTransform()->Position()).XY()),
                    IsColor(Color::Red));
}

TEST_F(Drawing, BatchesFollowWhatTheirMembersChangeInPlace) {
    const auto red = Make<Material>("Unlit/Color");
    red->SetMainColor(Color::Red);
    // One mesh and one material for both quads, so that they form a batch whose stored state has
    // to follow the changes below.
    const auto add = [&](Vector3 position) {
        SceneObject* object = SceneObject::Create("Quad");
        object->GetTransform()->SetPosition(position);
        return MeshRenderer::AddTo(*object, Primitives::SharedMesh(PrimitiveType::Quad), red);
    };
    // A cull for a pass that the quads lack comes first each time: it must leave the change for the next cull to see.
    const auto seen = [&](Vector3 point) {
        // The result is dropped. The call matters for what it might do: if it marked the change as
        // seen, the picture taken next would still draw the old state.
        Cull(*_camera, Layers::EVERYTHING, "Special");
        return Seen(point);
    };
    Renderer* still = add({-1, 0, 0});
    Renderer* changing = add({1, 0, 0});
    EXPECT_THAT(Seen({1, 0, 0}), IsColor(Color::Red));

    changing->GetTransform()->SetPosition({0, 1, 0});
    EXPECT_THAT(Seen({1, 0, 0}), IsColor(Color::Gray));
    EXPECT_THAT(Seen({0, 1, 0}), IsColor(Color::Red));
    // A block set on the renderer changes neither its mesh nor its material, so the batch has to
    // notice it by other means.
    changing->PropertyBlock.SetColor("_Color", Color::Blue);
    EXPECT_THAT(seen({0, 1, 0}), IsColor(Color::Blue));
    changing->PropertyBlock.Clear();
    EXPECT_THAT(Seen({0, 1, 0}), IsColor(Color::Red));
    auto shifted = Make<Mesh>(Primitives::Build(PrimitiveType::Quad));
    // Moves the vertices by one and leaves the transform alone, so the quad at (0, 1, 0) must
    // appear at (1, 1, 0).
    for (Vector3& vertex : shifted->Edit().Vertices) vertex.x += 1;
    changing->GetComponent<MeshFilter>()->SharedMesh = shifted;
    EXPECT_THAT(seen({1, 1, 0}), IsColor(Color::Red));
    EXPECT_THAT(Seen({0, 1, 0}), IsColor(Color::Gray));

    changing->GetComponent<MeshFilter>()->SharedMesh = Primitives::SharedMesh(PrimitiveType::Quad);
    // Only its parent moves.
    SceneObject* holder = SceneObject::Create("Holder");
    changing->GetTransform()->SetParent(holder->GetTransform());
    // The quad's own local pose stays as it is, yet its world position goes from (0, 1, 0) to the
    // origin.
    holder->GetTransform()->SetPosition({0, -1, 0});
    EXPECT_THAT(Seen({0, 0, 0}), IsColor(Color::Red));
    EXPECT_THAT(Seen({0, 1, 0}), IsColor(Color::Gray));
    holder->GetTransform()->SetPosition({});
    still->GetSceneObject()->SetLayer(4);
    // Takes out one member of the pair by the camera's mask, while the other has to go on being
    // drawn.
    _camera->CullingMask = ~Layers::Mask(4);
    EXPECT_THAT(Seen({-1, 0, 0}), IsColor(Color::Gray));
    EXPECT_THAT(Seen({0, 1, 0}), IsColor(Color::Red));
    changing->SetEnabled(false);
    EXPECT_THAT(Seen({0, 1, 0}), IsColor(Color::Gray));
    // The member that was masked out must come back once the mask allows it, with its partner now
    // switched off.
    _camera->CullingMask = Layers::EVERYTHING;
    EXPECT_THAT(Seen({-1, 0, 0}), IsColor(Color::Red));
}

TEST_F(Drawing, ATransformTellsOfEveryChangeBelowItThatMayDrawOtherwise) {
    const auto red = Make<Material>("Unlit/Color");
    const auto blue = Make<Material>("Unlit/Color");
    // A copy that writes a stencil besides what red draws.
    const auto marked = red->Clone();
    // Declares the copy to look like `red`, so that exchanging the two does not count as a change
    // to the picture.
    marked->SetSeenAs(*red);
    // The model holds brick and last, brick holds part and doomed. Loose starts under aside,
    // outside the model, to show that changes there stay there.
    Transform* model = SceneObject::Create("Model")->GetTransform();
    Transform* brick = SceneObject::Create("Brick", model)->GetTransform();
    Renderer* part = AddQuad({}, Color::Red);
    part->GetTransform()->SetParent(brick);
    part->SetSharedMaterial(red);
    Transform* aside = SceneObject::Create("Aside")->GetTransform();
    Transform* loose = SceneObject::Create("Loose", aside)->GetTransform();
    SceneObject* doomed = SceneObject::Create("Doomed", brick);
    Transform* last = SceneObject::Create("Last", model)->GetTransform();

    // Each in turn, on what the ones before left.
    const std::vector<std::tuple<std::string, bool, std::function<void()>>> changes{
        {"nothing", false, [] {}},
        {"a pose set as it was", false, [&] { brick->SetLocalPosition(brick->LocalPosition()); }},
        {"a change beside the model", false, [&] { loose->SetLocalPosition(Vector3::Up); }},
        {"a layer", false, [&] { part->GetSceneObject()->SetLayer(4); }},
        {"a copy seen as the material", false, [&] { part->SetSharedMaterial(marked); }},
        {"the material again", false, [&] { part->SetSharedMaterial(red); }},
        {"a local pose", true, [&] { part->GetTransform()->SetLocalPosition(Vector3::Right); }},
        {"a world pose", true, [&] { brick->SetPosition(Vector3::Up); }},
        {"a scale", true, [&] { brick->SetLocalScale({2, 2, 2}); }},
        {"another material", true, [&] { part->SetSharedMaterial(blue); }},
        {"a second slot", true, [&] { part->SetSharedMaterials({blue, blue}); }},
        {"a material of its own", true, [&] { part->OwnMaterial(); }},
        {"a renderer switched off", true, [&] { part->SetEnabled(false); }},
        {"an object switched off", true, [&] { brick->GetSceneObject()->SetActive(false); }},
        {"an object switched on", true, [&] { brick->GetSceneObject()->SetActive(true); }},
        {"a component added", true, [&] { brick->GetSceneObject()->AddComponent<Camera>(); }},
        {"a component destroyed", true, [&] { brick->GetComponent<Camera>()->DestroyImmediate(); }},
        {"a child that came in", true, [&] { loose->SetParent(brick); }},
        {"a child that went", true, [&] { loose->SetParent(aside); }},
        {"an object destroyed", true, [&] { doomed->DestroyImmediate(); }},
        {"an order of siblings", true, [&] { last->SetAsFirstSibling(); }},
    };
    for (const auto& [name, counts, change] : changes) {
        SCOPED_TRACE(name);
        // Every change is checked against two marks, the latest and one before it, since readers
        // who took their marks at different times must all get the right answer.
        const std::uint64_t earlier = Transform::MarkChanges();
        // Something changes between the marks, but outside the model, so `aside` must report it
        // and the model must not. In the one round that begins with loose inside the model, the
        // model is expected to report a change anyway.
        loose->SetLocalPosition(loose->LocalPosition() + Vector3::One);
        const std::uint64_t mark = Transform::MarkChanges();
        change();
        EXPECT_EQ(model->HasChangedBelowSince(mark), counts);
        EXPECT_EQ(model->HasChangedBelowSince(earlier), counts) << "a mark before another missed it";
        EXPECT_TRUE(aside->HasChangedBelowSince(earlier));
    }

    // Changes noted since one mark are noted again after the next, and a subtree that moves takes them along.
    loose->SetParent(brick);
    Transform::MarkChanges();
    loose->SetLocalPosition(Vector3::Forward);
    const std::uint64_t mark = Transform::MarkChanges();
    // This object already changed once since the first of the two marks. If that note were taken
    // to cover this change too, a reader with the newer mark would miss it.
    loose->SetLocalPosition(Vector3::Back);
    EXPECT_TRUE(model->HasChangedBelowSince(mark));
    Transform* elsewhere = SceneObject::Create("Elsewhere")->GetTransform();
    const std::uint64_t moved = Transform::MarkChanges();
    loose->SetLocalPosition(Vector3::Up);
    // Both ends have to report it: the new parent gained a subtree with a change inside, and the
    // model lost a child.
    brick->SetParent(elsewhere);
    EXPECT_TRUE(elsewhere->HasChangedBelowSince(moved));
    EXPECT_TRUE(model->HasChangedBelowSince(moved));
}

TEST_F(Drawing, BatchesTakeInAtOnceWhatCameAndWentSinceTheyWereRead) {
    constexpr int ASIDE = 4;
    const auto red = Make<Material>("Unlit/Color");
    red->SetMainColor(Color::Red);
    std::vector<Renderer*> quads;
    for (int i = 0; i < 8; ++i) {
        SceneObject* object = SceneObject::Create("Quad");
        object->GetTransform()->SetPosition({i * 0.5f - 1.75f, 0, 0});
        quads.push_back(MeshRenderer::AddTo(*object, Primitives::SharedMesh(PrimitiveType::Quad), red));
    }
    // The members of the first batch that culling finds on a layer, or nothing when there is none.
    // Reading them also makes the batch take in what has changed so far.
    const auto batchOn = [&](int layer) {
        const CullingResults results = Cull(*_camera, Layers::Mask(layer));
        return results.Batches.empty() ? std::vector<Renderer*>() : *results.Batches.front().Source->Members();
    };
    // Members stand in order of creation. The lists expected below keep that order, whatever the
    // order in which the quads left and came back.
    ASSERT_EQ(batchOn(0), quads);

    // Unread in between: leaving, coming back, leaving for good, coming anew at another's place in memory.
    for (const int i : {5, 1, 3, 6}) quads[i]->GetSceneObject()->SetLayer(ASIDE);
    quads[3]->GetSceneObject()->SetLayer(0);
    // Leaves and returns between two readings, which must neither drop the quad nor list it twice.
    quads[2]->SetEnabled(false);
    quads[2]->SetEnabled(true);
    quads[6]->GetSceneObject()->SetLayer(0);
    // Moved after it came back and before anyone read the batch, so the pose from the last reading
    // is out of date.
    quads[6]->GetTransform()->SetPosition({0, 1, 0});
    quads[7]->GetSceneObject()->SetLayer(ASIDE);
    quads[7]->GetSceneObject()->SetLayer(0);
    // Changed, and changed back, before anyone looked: as an outline that a picture moves aside and back.
    const auto blue = Make<Material>("Unlit/Color");
    // Goes through another material and another layer and ends where it began, so the batch must
    // hold it once, as before.
    quads[4]->SetSharedMaterial(blue);
    quads[4]->GetSceneObject()->SetLayer(ASIDE);
    quads[4]->GetSceneObject()->SetLayer(0);
    quads[4]->SetSharedMaterial(red);
    // Destroyed while it waits to join the batch of the other layer, which must not keep a pointer
    // to it.
    quads[0]->GetSceneObject()->SetLayer(ASIDE);
    quads[0]->GetSceneObject()->DestroyImmediate();
    SceneObject* late = SceneObject::Create("Late");
    late->GetTransform()->SetPosition({0, -1, 0});
    Renderer* lateQuad = MeshRenderer::AddTo(*late, Primitives::SharedMesh(PrimitiveType::Quad), red);

    const auto expectBatches = [&](const std::vector<Renderer*>& onLayer0, const std::vector<Renderer*>& aside) {
        EXPECT_EQ(batchOn(0), onLayer0);
        EXPECT_EQ(batchOn(ASIDE), aside);
        for (const int layer : {0, ASIDE}) {
            RendererBatch& batch = *Cull(*_camera, Layers::Mask(layer)).Batches.front().Source;
            const std::vector<Renderer*> members = *batch.Members();
            // Poses and members are matched by index. If a member were removed from one list and
            // not from the other in the same way, the quads behind it would be drawn in the wrong
            // places.
            for (size_t i = 0; i < members.size(); ++i)
                EXPECT_EQ(batch.Poses()[i], members[i]->ObjectToWorld()) << "layer " << layer << ", member " << i;
        }
    };
    // Quad 5 left before quad 1, yet 1 comes first, as it was created first.
    expectBatches({quads[2], quads[3], quads[4], quads[6], quads[7], lateQuad}, {quads[1], quads[5]});
    // Members whose places the last reading moved leave and come again, one of them moved while it was away.
    for (Renderer* quad : {quads[6], lateQuad, quads[2]}) quad->GetSceneObject()->SetLayer(ASIDE);
    quads[5]->GetSceneObject()->SetLayer(0);
    // Moved while it belongs to the other layer, so its pose must be read afresh when it returns.
    quads[2]->GetTransform()->SetPosition({0.25f, 0.5f, 0});
    quads[2]->GetSceneObject()->SetLayer(0);
    expectBatches({quads[2], quads[3], quads[4], quads[5], quads[7]}, {quads[1], quads[6], lateQuad});
    // Everyone leaves a batch and comes back, and then leaves it for good.
    const std::vector<Renderer*> aside{quads[1], quads[6], lateQuad};
    // Sends the three through layer 0 and back with no reading in between, which empties the batch
    // of the other layer and fills it again.
    for (const int layer : {0, ASIDE})
        for (Renderer* quad : aside) quad->GetSceneObject()->SetLayer(layer);
    expectBatches({quads[2], quads[3], quads[4], quads[5], quads[7]}, aside);
    for (Renderer* quad : aside) quad->GetSceneObject()->SetLayer(0);
    // A batch that has lost its last member must not turn up among the results, since its readers
    // take its first member for granted.
    EXPECT_TRUE(Cull(*_camera, Layers::Mask(ASIDE)).Batches.empty());
    EXPECT_EQ(batchOn(0),
              (std::vector{quads[1], quads[2], quads[3], quads[4], quads[5], quads[6], quads[7], lateQuad}));
    const Bitmap batched = Display::Capture();
    EXPECT_THAT(PixelAt(batched, _camera->WorldToScreenPoint({0, 1, 0}).XY()), IsColor(Color::Red));
    Renderer::SetBatches(false);
    // The pixels have to agree with drawing every quad on its own, which uses none of the stored
    // lists.
    EXPECT_EQ(CountDifferences(batched, Display::Capture()), 0);
    Renderer::SetBatches(true);
}

TEST_F(Drawing, BlocksKeywordsAndStencilPropertiesTakeEffect) {
    TwoPassShader();
    Renderer* quad = AddQuad({}, Color::Red, "Test/TwoPasses");
    Shader::Globals().SetColor("_Color", Color::Yellow);
    // A value of the material goes before the global one, so the yellow does not show.
    EXPECT_THAT(Seen(), IsColor(Color::Red));
    quad->PropertyBlock.SetColor("_Color", Color::Blue);
    // The renderer's block goes before the material.
    EXPECT_THAT(Seen(), IsColor(Color::Blue));
    Shader::SetGlobalKeyword("INVERT", true);
    // This yellow is the inverse of the block's blue, (0, 0, 1) turned into (1, 1, 0), and not the
    // global colour.
    EXPECT_THAT(Seen(), IsColor(Color::Yellow));
    Shader::SetGlobalKeyword("INVERT", false);
    quad->PropertyBlock.EnableKeyword("INVERT");
    EXPECT_THAT(Seen(), IsColor(Color::Yellow));
    // Takes away both the colour and the keyword of the block, so the material's plain red is
    // back.
    quad->PropertyBlock.Clear();
    EXPECT_THAT(Seen(), IsColor(Color::Red));

    quad->SharedMaterial()->SetInt("_Ref", 5);
    // The first quad now writes 5 into the stencil wherever it is drawn, from x = -0.5 to 0.5.
    quad->SharedMaterial()->SetInt("_Operation", static_cast<int>(StencilOp::Replace));
    Material* masked = AddQuad({0.5f, 0, 0}, Color::Green, "Test/TwoPasses")->SharedMaterial();
    masked->SetInt("_Ref", 5);
    // The second quad spans x from 0 to 1 and is drawn only where the stencil holds 5. That leaves
    // the strip from 0 to 0.5, with 0.25 inside it and 0.75 outside.
    masked->SetInt("_Compare", static_cast<int>(CompareFunction::Equal));
    // A later queue, because the stencil has to be written before it is compared.
    masked->SetRenderQueue(2001);
    EXPECT_THAT(Seen({0.25f, 0, 0}), IsColor(Color::Green));
    EXPECT_THAT(Seen({0.75f, 0, 0}), IsColor(Color::Gray));
}

TEST_F(Drawing, EditsOfMeshesAndTexturesShowInTheNextPicture) {
    Renderer* quad = AddQuad({}, Color::White);
    // A mesh of its own, since editing the shared one would change every quad that uses it.
    const auto mesh = Make<Mesh>(Primitives::Build(PrimitiveType::Quad));
    const auto texture = Make<Texture2D>(Bitmap{1, 1, {{255, 0, 0}}}, true);
    quad->GetComponent<MeshFilter>()->SharedMesh = mesh;
    quad->SharedMaterial()->SetMainTexture(texture);
    EXPECT_THAT(Seen(), IsColor(Color::Red));

    for (Vector3& vertex : mesh->Edit().Vertices) vertex.x += 2;
    texture->SetPixel(0, 0, Color::Green);
    texture->Apply();
    EXPECT_THAT(Seen({2, 0, 0}), IsColor(Color::Green));
    // The transform has not moved, so the new centre can only come from bounds worked out again
    // after the edit.
    EXPECT_EQ(quad->WorldBounds().Center, Vector3(2, 0, 0));

    // A quad has no vertex 99. The mesh must be left out of the picture with a message, not handed
    // to the driver with an index out of range.
    mesh->Edit().Indices[0] = 99;
    const LogCapture log;
    EXPECT_THAT(Seen({2, 0, 0}), IsColor(Color::Gray));
    EXPECT_TRUE(log.Has("an index without a vertex"));
}

TEST_F(Drawing, LinesFaceTheCameraWithTheirWidthAndSpritesStandOnTheirPivot) {
    auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetSharedMaterial(Make<Material>("Unlit/Color"));
    line->Points = {{0, -1, -1}, {0, -1, 1}};
    // The line runs along z from -1 to 1, and its width jumps from 0.2 to 1 just past the middle.
    // At 0.3 below the line, z = -0.2 is outside the half width of 0.1, while z = 0.2 is inside
    // the half width of 0.5.
    line->WidthCurve = {{0, 0.2f}, {0.5f, 0.2f}, {0.51f, 1}, {1, 1}};
    // Looks along -x, so the line is seen from the side and shows its width only if it is turned
    // towards this camera.
    _camera->GetTransform()->SetPositionAndRotation({4, 0, 0}, Quaternion::Euler(0, -90, 0));
    EXPECT_THAT(Seen({0, -1, -0.5f}), IsColor(Color::White));
    EXPECT_THAT(Seen({0, -1.3f, -0.2f}), IsColor(Color::Gray));
    EXPECT_THAT(Seen({0, -1.3f, 0.2f}), IsColor(Color::White));

    auto* sprite = SceneObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    // The rectangle takes the bottom row of the texture, red and green. At one pixel to the unit
    // the sprite is 2 by 1, and a pivot of zero puts its bottom left corner on the object's
    // position.
    sprite->Sprite = Make<Sprite>(Quadrants(), Rect(0, 0, 2, 1), Vector2::Zero, 1);
    // Turned this way, the sprite's x axis runs along +z: red lies from z = 0 to 1 and green from
    // 1 to 2.
    sprite->GetTransform()->SetEulerAngles({0, -90, 0});
    EXPECT_THAT(Seen({0, 0.5f, 0.5f}), IsColor(Color::Red));
    EXPECT_THAT(Seen({0, 0.5f, 1.5f}), IsColor(Color::Green));
}

TEST_F(Drawing, ViewportsTargetsAndTheOverlayComposeTheScreen) {
    Camera* corner = SceneObject::Create("Corner")->AddComponent<Camera>();
    // The upper right quarter of the 200 by 100 display, which is 100 by 50 pixels.
    corner->Viewport = {0.5f, 0.5f, 0.5f, 0.5f};
    corner->BackgroundColor = Color::Blue;
    Camera* offscreen = SceneObject::Create("Offscreen")->AddComponent<Camera>();
    // Switched off, so that it draws when the overlay calls it and not as one of the display's
    // cameras.
    offscreen->SetEnabled(false);
    offscreen->TargetTexture = Make<RenderTexture>(8, 8);
    offscreen->BackgroundColor = Color::Green;
    const auto material = Make<Material>("Unlit/Color");
    material->SetMainTexture(offscreen->TargetTexture);
    // The overlay reads this test's locals, so it goes with them.
    const ScopeExit overlayEnds([overlay = Display::DrawOverlay()] { Display::DrawOverlay() = overlay; });
    Display::DrawOverlay() += [&] {
        // Renders into another target in the middle of the overlay. The display has to be the
        // target again afterwards, or the quad below would not reach the screen.
        offscreen->Render();
        // The overlay is measured in pixels: a quad of 10 around (15, 15) covers 10 to 20 both
        // ways, which makes the 100 green pixels counted below.
        Graphics::DrawMesh(*Primitives::SharedMesh(PrimitiveType::Quad), 0,
                           Matrix4x4::TRS({15, 15, 0}, {}, {10, 10, 1}), *material);
    };

    const Bitmap picture = Display::Capture();
    EXPECT_EQ(CountPixels(picture, Color::Blue), 100 * 50);
    EXPECT_EQ(CountPixels(picture, Color::Green), 10 * 10);
    EXPECT_THAT(picture.At(10, 10), IsColor(Color::Green));
    EXPECT_THAT(picture.At(199, 99), IsColor(Color::Blue));
}

TEST_F(Drawing, NothingTouchesGlUntilSomebodyLooksAndResourcesComeBack) {
    // Taken before the quad exists, so that the last check also covers its material, mesh and
    // texture.
    const int objects = LiveObjectCount();
    // A process that has drawn before keeps its context, and the resources of what it keeps.
    const bool hadContext = Gl::HasContext();
    const int resources = GpuResource::LiveCount();
    Renderer* quad = AddQuad({}, Color::White);
    quad->GetComponent<MeshFilter>()->SharedMesh = Make<Mesh>(Primitives::Build(PrimitiveType::Quad));
    quad->SharedMaterial()->SetMainTexture(Quadrants());
    // Frames run, but nobody asks for a picture, so nothing may be uploaded.
    RunFrames(3);
    EXPECT_EQ(Gl::HasContext(), hadContext);
    EXPECT_EQ(GpuResource::LiveCount(), resources);

    Display::SetDrawsEveryFrame(true);
    RunFrames();
    EXPECT_GT(GpuResource::LiveCount(), resources);
    // The quad's mesh and texture are held by nothing else, so their GPU resources have to go
    // along with it.
    quad->GetSceneObject()->Destroy();
    RunFrames();
    EXPECT_EQ(GpuResource::LiveCount(), resources);
    EXPECT_EQ(LiveObjectCount(), objects);
}

TEST_F(Drawing, GraphRunsPassesInOrderAndReusesItsTextures) {
    RenderGraph graph("Test");
    // A float format keeps the colours unrounded, so the result can be compared exactly.
    const auto result = Make<RenderTexture>(4, 4, 0, TextureFormat::RGBAFloat);
    const auto record = [&] {
        const TextureHandle scratch = graph.CreateTexture("Scratch", {.Size = {4, 4}});
        // The passes capture by value, because they run later, inside Execute.
        graph.AddPass("Fill", [=] { Graphics::Blit(Quadrants(), *scratch.Get()); });
        graph.AddPass("Copy", [=, target = graph.Import(result)] { Graphics::Blit(scratch.Get(), *target.Get()); });
        graph.Execute();
        return scratch;
    };
    // A handle from the graph is good until Execute has run; after that the texture belongs to the
    // graph again.
    EXPECT_FALSE(record().IsValid());
    const int allocations = RenderTexture::AllocationCount();
    // Records the same passes a second time. The scratch texture of the first run has to serve
    // again, so the allocation count stands still.
    record();

    EXPECT_EQ(RenderTexture::AllocationCount(), allocations);
    // Two runs have been made, yet the list names two passes, so it tells of the last run alone.
    EXPECT_THAT(graph.ExecutedPasses(), testing::ElementsAre("Fill", "Copy"));
    // The pixel at the top left of the 4 by 4 result, which comes from the blue quarter of the
    // source.
    EXPECT_THAT(result->ReadColors({0, 3, 1, 1}), testing::ElementsAre(Color::Blue));
}

TEST_F(Drawing, EveryShippedShaderCompilesWithAndWithoutItsKeywordsAndInstanceValues) {
    for (const std::string& name : Shader::AllNames()) {
        // The tests of this file register their own, which stay registered for the rest of the process.
        if (name.starts_with("Test/") || name.starts_with("Faulty/") || name == "Bad" || name == "Broken") continue;
        const Shader& shader = *Shader::Get(name);
        // A mask of 0 turns every keyword off and ~0u sets every bit, so both ends are compiled,
        // once with and once without instance values.
        for (int pass = 0; pass < std::ssize(shader.Passes()); ++pass)
            for (const uint32_t keywords : {0u, ~0u})
                for (const bool withInstanceValues : {false, true})
                    EXPECT_NO_THROW(shader.GetProgram(pass, keywords, withInstanceValues)) << name;
    }
}

TEST_F(Drawing, AKeywordUnderAnotherSelectsNoVariantOfItsOwnWhileThatOneIsOff) {
    const Shader& shader = *Shader::Register(R"(//! shader Test/Under
//! keywords OUTER
//! keyword INNER under OUTER
//! keyword DEEPEST under INNER
//! keywords LONE
#include "include/Common.glsl"
#ifdef VERTEX
void main() { gl_Position = ObjectToClip(aPosition); }
#else
out vec4 outColor;
void main() {
    outColor = vec4(1.0);
#if defined(OUTER) && defined(INNER)
    outColor.r = 0.0;
#if defined(DEEPEST)
    outColor.g = 0.0;
#endif
#endif
#ifdef LONE
    outColor.b = 0.0;
#endif
}
#endif
)");
    // Bits follow the order in which the header declares the keywords.
    constexpr uint32_t OUTER = 1, INNER = 2, DEEPEST = 4, LONE = 8;
    // Compares programs by address: two sets of keywords count as alike when they lead to the very
    // same program.
    const auto program = [&](uint32_t keywords) { return &shader.GetProgram(0, keywords); };
    // A keyword counts only if the whole chain above it is on. OUTER | DEEPEST lacks INNER in the
    // middle, so it falls back to OUTER, while LONE stands under nothing and is kept.
    const std::pair<uint32_t, uint32_t> alike[] = {
        {INNER, 0}, {INNER | DEEPEST, 0}, {DEEPEST | LONE, LONE}, {OUTER | DEEPEST, OUTER}};
    for (const auto& [keywords, sameAs] : alike) EXPECT_EQ(program(keywords), program(sameAs)) << keywords;
    EXPECT_NE(program(OUTER | INNER), program(OUTER));
    EXPECT_NE(program(OUTER | INNER | DEEPEST), program(OUTER | INNER));
    // Here OUTER is declared after the line that refers to it, which is refused: the keyword above
    // has to come first.
    EXPECT_THROW(Shader::Register("//! shader Faulty/Under\n//! keyword INNER under OUTER\n//! keywords OUTER\n"),
                 FormatException);
}

TEST_F(Drawing, FaultyShadersAreReported) {
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
    EXPECT_THROW(Shader::Register("//! shader Bad\n//! cull Sideways\n"), FormatException);
    // The header is in order but the body is not GLSL, so this one also asks for a program to
    // bring the fault out.
    EXPECT_THROW(Shader::Register("//! shader Broken\nnonsense\n")->GetProgram(0, 0), FormatException);
    // Instances carry numbers and vectors of declared properties, each once, and at most four.
    for (const char* header : {"//! instanced _Undeclared", "//! property _Map texture white\n//! instanced _Map",
                               "//! property _A float 0\n//! instanced _A _A",
                               "//! property _A float 0\n//! property _B float 0\n//! property _C float 0\n"
                               "//! property _D color 1 1 1 1\n//! property _E float 0\n//! instanced _A _B _C _D _E"})
        EXPECT_THROW(Shader::Register(fmt::format("//! shader Faulty/Instances\n{}\n", header)), FormatException)
            << header;
}

TEST(GlErrors, AreCountedAndLogged) {
    const LogCapture log;
    // GL functions may be called only with a context, and this test has no fixture to draw
    // anything first.
    Gl::EnsureContext();
    // Zero names no capability, so GL records an invalid enum error and changes nothing else.
    glEnable(0);
    EXPECT_EQ(Display::GlErrorCount(), 1);
    EXPECT_TRUE(log.Has("GL error"));
}

} // namespace
