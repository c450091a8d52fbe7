/*
 * Builds the step view's camera in code and registers that build as a template, which
 * `StepCamera::Create` instantiates under the parent it is given. The root carries the camera and
 * its helper components, while the main light and the global shader values sit on child objects.
 * The light has to exist before the positioning behaviour is added, because that takes the light's
 * transform from the main camera.
 */
#include "rendering/cameras/StepCamera.h"

#include "engine/graphics/Primitives.h"
#include "engine/graphics/renderers/Renderer.h"
#include "rendering/CameraUtils.h"
#include "rendering/GlobalShaderUniforms.h"
#include "rendering/ODRController.h"
#include "rendering/cameras/CameraPositioningBehaviour.h"
#include "rendering/cameras/PlatformCameraDebugTools.h"
#include "rendering/cameras/PlatformMainCamera.h"

namespace QudaPlatform {
namespace {

/// From the side, or every shadow would hide behind its brick.
constexpr float LIGHT_YAW = 35;
constexpr float SHADOW_PLANE_SCALE = 60;
constexpr Color BACKGROUND = Color::FromHex(0xDCEBF7);

// A plane mesh is ten units across, so a scale of 60 makes it 600 wide. It only receives shadows;
// casting its own would darken nothing but itself.
void BuildShadowPlane(SceneObject& root) {
    root.GetTransform()->SetLocalScale({SHADOW_PLANE_SCALE, 1, SHADOW_PLANE_SCALE});
    MeshRenderer::AddTo(root, Primitives::SharedMesh(PrimitiveType::Plane), Make<Material>("TRP/ShadowPlane"))
        ->CastShadows = false;
}

Light* AddMainLight(SceneObject& root) {
    SceneObject* object = SceneObject::Create("MainLight", root.GetTransform());
    object->GetTransform()->SetLocalEulerAngles({RenderConstants::PERSPECTIVE_MAIN_LIGHT_ROTATION, LIGHT_YAW, 0});
    return object->AddComponent<Light>(LightSettings{.Shadows = LightShadows::Soft});
}

void BuildStepCamera(SceneObject& root) {
    root.Tag = "MainCamera";
    Camera* camera = root.AddComponent<Camera>();
    CameraUtils::SetCameraMode(*camera, false);
    // The ratio of far to near, 1500 here, limits how well the depth buffer tells distant surfaces
    // apart. A nearer near plane costs that precision quickly.
    camera->NearClipPlane = 2;
    camera->FarClipPlane = 3000;
    camera->BackgroundColor = BACKGROUND;

    PlatformMainCamera* mainCamera = root.AddComponent<PlatformMainCamera>();
    mainCamera->MainLight = AddMainLight(root);
    mainCamera->ShadowPlaneTemplate = {"Prefabs/ShadowPlane", BuildShadowPlane};
    mainCamera->EnableOutline = true;
    mainCamera->BloomIntensity = 0;
    mainCamera->SilhouetteColor = Color::FromHex(0x2B3A55);
    // Runs from 0 to 1 in both time and value, so a pulse spans the two outline colours in full.
    mainCamera->OutlineAnimationCurve = Curve::EaseInOut(0, 0, 1, 1);
    mainCamera->PulseSpeed = 1.2f;
    // The same width on every step, however large the model has grown.
    mainCamera->UseThicknessUnits = false;
    mainCamera->PixelThickness = 4;

    root.AddComponent<ODRController>();
    root.AddComponent<CameraPositioningBehaviour>()->LightTransform = mainCamera->MainLight->GetTransform();
    root.AddComponent<PlatformCameraDebugTools>();
    SceneObject::Create("GlobalShaderUniforms", root.GetTransform())->AddComponent<GlobalShaderUniforms>();
}

const RegisteredTemplate TEMPLATE{StepCamera::TEMPLATE_PATH, BuildStepCamera, TypeOf<PlatformMainCamera>()};

} // namespace

SceneObject* StepCamera::Create(Transform* parent) { return TEMPLATE.Instantiate(parent); }

} // namespace QudaPlatform
