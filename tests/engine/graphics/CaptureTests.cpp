/*
 * Checks how pictures leave the renderer and come back: a capture of the screen written to a file
 * by a task, a camera drawn on request into a texture and read back, and a rendered picture sent
 * through PNG, textures and blits. The last test watches live object and GPU resource counts while
 * unused assets are unloaded. The tests drive frames by hand with RunFrames and wait for tasks
 * with RunUntil, so it matters whether a change falls before, within or after a frame. Pixel
 * positions count from the bottom left.
 */
#include "engine/device/Device.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/ScreenCapture.h"
#include "engine/graphics/UnusedAssets.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Resources.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ViewBuilder.h"
#include "support/engine/Pixels.h"

namespace {

using namespace Engine;
using namespace Engine::Ui;
using namespace Testing;

/// Asks for a screen capture in the middle of a frame, and changes the panel later in that frame.
class Photographer final : public Component {
public:
    // Must be set before Ask, since OnLateUpdate writes through it in the frame of the capture.
    Handle<Image> Panel;
    // Holds the running capture from the first update after Ask, so the test can poll it.
    Task<> Capture;

    // Raises a flag and nothing more, so that the capture is asked for inside the next frame and
    // not between two frames.
    void Ask() { _asks = true; }

private:
    void OnUpdate() override {
        if (!std::exchange(_asks, false)) return;
        // The panel is still red here and turns green in the late update of the same frame. A
        // capture taken on the spot would show red; one taken at the end of the frame shows green.
        Capture = ScreenCapture::CaptureToFile("shots/panel.png");
        _changes = true;
    }
    void OnLateUpdate() override {
        // Taking the flag down makes the change happen once per Ask. Otherwise later frames would
        // paint over the yellow that the test sets.
        if (std::exchange(_changes, false)) Panel->SetColor(Color::Green);
    }

    bool _asks = false;
    bool _changes = false;
};

Bitmap ReadPng(const std::filesystem::path& file) {
    const Bytes bytes = Files::ReadBytes(file);
    return ImageCodec::Decode(bytes).value();
}

// Every cube gets a material of its own, so its colour reaches no other cube, while the mesh is
// shared.
MeshRenderer* AddCube(Vector3 position, Color color) {
    SceneObject* cube = SceneObject::Create("Cube");
    cube->GetTransform()->SetPosition(position);
    auto material = Make<Material>("Unlit/Color");
    material->SetMainColor(color);
    return MeshRenderer::AddTo(*cube, Primitives::SharedMesh(PrimitiveType::Cube), material);
}

using Capturing = GraphicsTest;

TEST_F(Capturing, AScreenCaptureShowsTheInterfaceAsItIsAtTheEndOfTheFrameItWasAskedIn) {
    Device::Resize(160, 90);
    auto* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->BackgroundColor = Color::Blue;
    // At a constant scale of 1 a canvas unit is a pixel, so the panel covers 0 to 40 both ways
    // from the bottom left: {20, 20} is its middle, and {100, 60} shows the camera's blue.
    Transform* canvas = Node("Canvas")
                            .With<Canvas>()
                            .Set(&CanvasScaler::UseConstantPixelSize, 1.0f)
                            .Children({Box("Panel", Color::Red).At(Align::BottomLeft).Size(40)})
                            .Build()
                            ->GetTransform();
    auto* photographer = SceneObject::Create("Photographer")->AddComponent<Photographer>();
    photographer->Panel = canvas->Find("Panel")->GetComponent<Image>();
    RunFrames();

    photographer->Ask();
    RunFrames();
    // What happens in the next frames, such as hiding the panel, is not in the picture.
    photographer->Panel->SetColor(Color::Yellow);
    ASSERT_TRUE(RunUntil([&] { return photographer->Capture.IsCompleted(); }));
    photographer->Capture.Result();

    // The relative path given to the capture lands under the persistent folder.
    const Bitmap shot = ReadPng(Folders::Persistent() / "shots/panel.png");
    SavePicture(shot, "screen-capture");
    EXPECT_EQ(shot.Width, 160);
    EXPECT_EQ(shot.Height, 90);
    EXPECT_THAT(PixelAt(shot, {20, 20}), IsColor(Color::Green));
    EXPECT_THAT(PixelAt(shot, {100, 60}), IsColor(Color::Blue));
    EXPECT_EQ(PixelAt(shot, {100, 60}).a, 255);

    // A full path is taken as it stands, and a failed write fails the task.
    const auto elsewhere = Folders::TemporaryCache() / "exports/screen.png";
    const Task<> second = ScreenCapture::CaptureToFile(elsewhere);
    ASSERT_TRUE(RunUntil([&] { return second.IsCompleted(); }));
    EXPECT_THAT(PixelAt(ReadPng(elsewhere), {20, 20}), IsColor(Color::Yellow));
    // A plain file of this name keeps a folder from being made there, so the write below it has to
    // fail.
    Files::WriteText(Folders::TemporaryCache() / "taken", "a file where a folder should be");
    const Task<> blocked = ScreenCapture::CaptureToFile(Folders::TemporaryCache() / "taken/screen.png");
    ASSERT_TRUE(RunUntil([&] { return blocked.IsCompleted(); }));
    EXPECT_EQ(blocked.Status(), TaskStatus::Faulted);
}

TEST_F(Capturing, ACanvasIsDrawnWithTheSceneIntoATransparentTextureAndReadBackAtOnce) {
    for (const int depthBits : {24, 0}) {
        auto* camera = SceneObject::Create("Snapshot camera")->AddComponent<Camera>();
        // A disabled camera stays out of the display's frames but still draws when Render is
        // called.
        camera->SetEnabled(false);
        camera->BackgroundColor = Color::Clear;
        camera->GetTransform()->SetPosition({0, 0, -5});
        camera->TargetTexture = Make<RenderTexture>(128, 128, depthBits);
        // Without a depth buffer nothing can hide behind the red cube.
        std::vector<MeshRenderer*> cubes = {AddCube({}, Color::Red)};
        // Three units behind the red cube as the camera at z = -5 looks along +z, and added after
        // it, so the depth test has to keep green out of the centre.
        if (depthBits > 0) cubes.push_back(AddCube({0, 0, 3}, Color::Green));
        SceneObject* overlay = Node("Overlay")
                                   .Set(&Canvas::SetRenderMode, CanvasRenderMode::Camera)
                                   .Set(&Canvas::SetWorldCamera, camera)
                                   .Children({Box("Frame", Color::Blue).At(Align::TopRight).Size(20),
                                              Box("Veil", Color::White.WithAlpha(0.5f)).At(Align::BottomLeft).Size(20)})
                                   .Build();

        // No frame runs between building the canvas and reading the picture, so Render itself has
        // to bring the canvas up to date and finish the drawing.
        camera->Render();
        const Bitmap picture = camera->TargetTexture->ReadBitmap();
        SavePicture(picture, "canvas-with-scene-" + std::to_string(depthBits));
        EXPECT_THAT(PixelAt(picture, {64, 64}), IsColor(Color::Red)) << depthBits;
        EXPECT_THAT(PixelAt(picture, {124, 124}), IsColor(Color::Blue)) << "the canvas lies over the scene";
        // The top left corner lies outside both boxes and the cube, so it keeps the clear colour
        // with an alpha of 0.
        EXPECT_EQ(picture.At(2, 124), Color32(0, 0, 0, 0)) << "cleared to transparent";
        const Color32 veil = picture.At(4, 4);
        // An alpha of 0.5 is about 128. Had the alpha been multiplied by itself in the blend, it
        // would be 0.25, about 64, and fall below this bound.
        EXPECT_GT(veil.a, 100);
        EXPECT_LT(veil.a, 160) << "half transparent over a clear background";

        // Whatever stayed would show up in the picture of the next depth. Destroy takes effect in
        // a frame, hence the RunFrames at the end.
        overlay->Destroy();
        camera->GetSceneObject()->Destroy();
        for (MeshRenderer* cube : cubes) cube->GetSceneObject()->Destroy();
        RunFrames();
    }
}

TEST_F(Capturing, PicturesGoThroughPngAndTexturesWithoutLosingAPixel) {
    auto* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->SetEnabled(false);
    camera->BackgroundColor = Color::Clear;
    camera->GetTransform()->SetPosition({0, 0, -3});
    camera->TargetTexture = Make<RenderTexture>(64, 48, 24);
    AddCube({}, Color(0.2f, 0.6f, 0.9f));
    camera->Render();
    const Bitmap rendered = camera->TargetTexture->ReadBitmap();

    // Render texture to PNG, and back into a texture, a sprite and another render texture.
    const std::vector<uint8_t> png = ImageCodec::EncodePng(rendered);
    // Starts at 1 by 1, so LoadImage has to resize it to the 64 by 48 of the file.
    const auto texture = Make<Texture2D>(1, 1);
    ASSERT_TRUE(texture->LoadImage(png));
    EXPECT_EQ(texture->ToBitmap(), rendered);
    EXPECT_FALSE(texture->LoadImage(std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)));
    EXPECT_EQ(texture->Size(), Vector2Int(64, 48)) << "a broken file changes nothing";
    const auto sprite = Make<Sprite>(texture, Rect(16, 8, 32, 32));
    EXPECT_EQ(sprite->Rect.Size(), Vector2(32, 32));
    const auto copy = Make<RenderTexture>(64, 48, 0);
    Graphics::Blit(texture, *copy);
    EXPECT_EQ(copy->ReadBitmap(), rendered);
    // The corner is clear and the centre is covered by the cube, so the comparisons above had both
    // ends of the alpha range to preserve.
    EXPECT_EQ(rendered.At(0, 0).a, 0);
    EXPECT_EQ(rendered.At(32, 24).a, 255);

    // A painted texture goes up and into a mask every frame without new GL storage.
    const auto staging = Make<Texture2D>(512, 512);
    const auto mask = Make<RenderTexture>(512, 512, 0);
    std::vector<Color> pixels(512 * 512);
    // The first blit creates whatever storage the two textures need, before the counts are taken.
    // The loop must then add none.
    Graphics::Blit(staging, *mask);
    const int allocations = RenderTexture::AllocationCount();
    const int resources = GpuResource::LiveCount();
    for (int frame = 0; frame < 3; ++frame) {
        // Paints along the diagonal: frame 2 writes index 2 * 512 + 2 = 1026, which is column 2 of
        // row 2. A fourth frame would be needed to reach (3, 3), so that pixel stays empty.
        pixels[frame * 512 + frame] = Color::White;
        staging->SetPixels(pixels);
        staging->Apply();
        Graphics::Blit(staging, *mask);
        RunFrames();
    }
    EXPECT_EQ(RenderTexture::AllocationCount(), allocations);
    EXPECT_EQ(GpuResource::LiveCount(), resources);
    const Bitmap painted = mask->ReadBitmap();
    EXPECT_EQ(painted.At(2, 2), Color32(255, 255, 255, 255));
    EXPECT_EQ(painted.At(3, 3), Color32(0, 0, 0, 0));
}

TEST_F(Capturing, UnloadingUnusedAssetsFreesWhatNobodyHoldsByTheTimeItEnds) {
    Resources::Register("Tests/Photo", TypeOf<Texture2D>(), [] { return Make<Texture2D>(32, 32); });
    const int objects = LiveObjectCount();
    const int resources = GpuResource::LiveCount();
    Ref<Texture2D> kept = Resources::Load<Texture2D>("Tests/Photo");
    kept->Upload();
    // A Handle watches an object without keeping it alive. Once `kept` is cleared, the registry of
    // resources is what holds the photo.
    Handle<Texture2D> dropped = kept;
    kept = nullptr;
    // Goes back to the pool at once, so it is a texture that nobody uses and that unloading has to
    // free.
    RenderTexture::ReleaseTemporary(RenderTexture::GetTemporary({.Size = {64, 64}, .HasDepthBuffer = true}));
    const Ref<RenderTexture> held = RenderTexture::GetTemporary({.Size = {16, 16}});
    // Gives the held texture its GPU storage now, so it counts in the resource total below.
    held->Create();
    RunFrames();
    EXPECT_TRUE(dropped.IsAlive()) << "the resources keep it";

    const Task<> unloading = UnloadUnusedAssets();
    // The work is spread over later frames, so the task cannot be done on return.
    EXPECT_FALSE(unloading.IsCompleted());
    ASSERT_TRUE(RunUntil([&] { return unloading.IsCompleted(); }));
    unloading.Result();
    EXPECT_FALSE(dropped.IsAlive());
    EXPECT_TRUE(held->IsCreated()) << "a texture in use stays";
    // The one more is the held render texture, here and among the objects. The photo and the
    // pooled texture are gone.
    EXPECT_EQ(GpuResource::LiveCount(), resources + 1);
    EXPECT_EQ(LiveObjectCount(), objects + 1);
}

} // namespace
