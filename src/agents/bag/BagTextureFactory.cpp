/*
 * Renders a bag's number into a texture by building a small studio of label, text and camera,
 * taking one picture and tearing the studio down again. Everything happens within one call of
 * Create, and only the texture outlives it.
 */
#include "agents/bag/BagTextureFactory.h"

#include "engine/core/ScopeExit.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/renderers/Renderer.h"
#include "rendering/TRPCamera.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::BagTextureFactory {
namespace {

constexpr Vector3 STUDIO{-10000, -10000, 0};
constexpr int TEXTURE_SIDE = 512;
// Half the height of the view, so the square picture shows 10 by 10 units.
constexpr float CAMERA_SIZE = 5;

Camera* AddCamera(Transform* studio) {
    SceneObject* object = SceneObject::Create("Camera", studio);
    object->GetTransform()->SetLocalPosition(Vector3::Back * 10);
    Camera* camera = object->AddComponent<Camera>();
    camera->Orthographic = true;
    camera->OrthographicSize = CAMERA_SIZE;
    camera->BackgroundColor = Color::Clear;
    TRPCamera* pipelineCamera = object->AddComponent<TRPCamera>();
    pipelineCamera->CameraType = TRPCameraType::SnapshotCamera;
    pipelineCamera->RenderNonOverlayUI = true;
    return camera;
}

Ref<Material> GetMaterial(bool isTransparent) {
    auto material = Make<Material>("Unlit/Transparent");
    if (!isTransparent) return material;
    // The white disc drawn over the yellow one leaves a ring 5 wide, from radius 41 to 46.
    const Ref<Sprite> label = SpriteBuilder(100, 100, 2.5f)
                                  .Fill(Shape::Circle({50, 50}, 46), Colors::Yellow400)
                                  .Fill(Shape::Circle({50, 50}, 41), Colors::White)
                                  .Build();
    material->SetMainTexture(label->Texture);
    return material;
}

void AddTarget(Transform* studio, bool isTransparent) {
    SceneObject* target = SceneObject::Create("Target", studio);
    // One unit behind the number as seen from the camera, so that the digits lie on top.
    target->GetTransform()->SetLocalPosition(Vector3::Forward);
    // The quad measures 10.5 against a view of 10, so it reaches just past the picture's edges.
    target->GetTransform()->SetLocalScale({2.1f * CAMERA_SIZE, 2.1f * CAMERA_SIZE, 1});
    MeshRenderer::AddTo(*target, Primitives::SharedMesh(PrimitiveType::Quad), GetMaterial(isTransparent));
}

void AddNumber(Transform* studio, const std::string& digits) {
    auto* text = SceneObject::Create<RectTransform>("Number", studio)->AddComponent<SceneText>();
    // Longer numbers shrink to keep their width: one digit gets 6.5, two get 10.5 / 2 = 5.25 and
    // three get 3.5.
    text->SetFontSize(Math::Min(6.5f, 10.5f / static_cast<float>(digits.size())));
    text->SetWeight(FontWeight::Bold);
    text->SetColor(Colors::Text::Default);
    text->SetText(digits);
}

} // namespace

Ref<RenderTexture> Create(int number, bool isTransparent) {
    SceneObject* studio = SceneObject::Create("BagTextureFactory");
    // Runs on each way out, exceptions included. It destroys at once because the next call builds
    // its studio in the same spot and would photograph any leftovers.
    const ScopeExit dismantle([studio] { studio->DestroyImmediate(); });
    studio->GetTransform()->SetPosition(STUDIO);
    AddTarget(studio->GetTransform(), isTransparent);
    AddNumber(studio->GetTransform(), std::to_string(number));

    auto texture = Make<RenderTexture>(TEXTURE_SIDE, TEXTURE_SIDE, 16);
    texture->Name = "BagTextureFactory";
    Camera* camera = AddCamera(studio->GetTransform());
    camera->TargetTexture = texture;
    // The text was created moments ago in this same call, so its canvas is brought up to date
    // before the camera renders by hand.
    Canvas::ForceUpdateCanvases();
    camera->Render();
    return texture;
}

} // namespace QudaPlatform::BagTextureFactory
