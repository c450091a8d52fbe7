/*
 * Draws a list of cameras, either through the pipeline that the installed asset makes or through a
 * built-in path. Both start from `RenderCameras`, which refuses nested calls and publishes the
 * environment as shader globals. The built-in path then culls each camera, publishes its main
 * light, clears, and draws the sky, the opaque and the transparent renderers. The asset, its
 * pipeline and the events live in one `Installation` for the whole program.
 */
#include "engine/graphics/pipeline/RenderPipeline.h"

#include "engine/async/Time.h"
#include "engine/core/ScopeExit.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/pipeline/Culling.h"

namespace Engine {
namespace {

struct Installation {
    Ref<RenderPipelineAsset> Asset;
    Ref<RenderPipeline> Pipeline;
    bool IsRendering = false;
    Event<> RenderingStarted;
    Event<> RenderingEnded;
    Event<Camera*> CameraStarted;
    Event<Camera*> CameraEnded;
};

// Made on first use and never destroyed, so that code which runs while the program exits can still
// reach it.
Installation& Installed() {
    static auto& installation = *new Installation;
    return installation;
}

void PublishEnvironment() {
    const AmbientLighting& ambient = AmbientLighting::Current();
    PropertyStore& globals = Shader::Globals();
    globals.SetColor("_AmbientSky", ambient.SkyColor);
    globals.SetColor("_AmbientEquator", ambient.EquatorColor);
    globals.SetColor("_AmbientGround", ambient.GroundColor);
    globals.SetFloat("_AmbientIntensity", ambient.Intensity);
    globals.SetFloat("_ReflectionIntensity", ambient.ReflectionIntensity);
    globals.SetFloat("_Time", static_cast<float>(Time::Now()));
}

// Lights count in the order of the cull. Without a directional one, black is published, or the
// light of the camera drawn before would stay in the globals.
void PublishFirstDirectionalLight(const std::vector<Light*>& lights) {
    for (const Light* light : lights)
        if (light->Kind == LightType::Directional)
            return RenderPipeline::PublishMainLight(-light->GetTransform()->Forward(), light->FinalColor());
    RenderPipeline::PublishMainLight({}, Color::Black);
}

void RenderBuiltIn(Camera& camera) {
    Installed().CameraStarted(&camera);
    if (!CanCull(camera)) return;
    const CullingResults visible = Cull(camera, camera.CullingMask);
    PublishFirstDirectionalLight(visible.Lights);

    Graphics::SetRenderTarget({&camera.Target()});
    Graphics::SetViewport(camera.PixelRect());
    Graphics::SetupCamera(camera);
    if (camera.ClearFlags != CameraClearFlags::Nothing) Graphics::ClearDepth();
    if (camera.ClearFlags == CameraClearFlags::SolidColor) Graphics::ClearColor(camera.BackgroundColor);
    // The sky comes straight after the depth clear, while all depths are still the farthest, so it
    // needs no colour clear beneath it.
    if (camera.ClearFlags == CameraClearFlags::Skybox) RenderPipeline::DrawSkybox(camera);
    RendererList(visible, {Shader::DEFAULT_PASS, DrawSorting::Opaque, RenderQueueRange::Opaque}).Draw();
    RendererList(visible, {Shader::DEFAULT_PASS, DrawSorting::Transparent, RenderQueueRange::Transparent}).Draw();
    Installed().CameraEnded(&camera);
}

} // namespace

RenderPipelineAsset* RenderPipeline::Asset() { return Installed().Asset; }

void RenderPipeline::SetAsset(Ref<RenderPipelineAsset> asset) {
    Installation& installed = Installed();
    // Setting the same asset again keeps the running pipeline and the pool.
    if (asset.Get() == installed.Asset.Get()) return;
    if (installed.Pipeline) installed.Pipeline->DestroyImmediate();
    installed.Pipeline = nullptr;
    installed.Asset = std::move(asset);
    RenderTexture::ClearTemporaries();
}

RenderPipeline* RenderPipeline::Current() {
    Installation& installed = Installed();
    // An asset that returns null is asked again on the next call, and meanwhile the built-in path
    // draws.
    if (!installed.Pipeline && installed.Asset) installed.Pipeline = installed.Asset->CreatePipeline();
    return installed.Pipeline;
}

void RenderPipeline::RenderCameras(const std::vector<Camera*>& cameras) {
    Installation& installed = Installed();
    if (std::exchange(installed.IsRendering, true))
        throw InvalidOperationException("A camera cannot be drawn while another is");
    // Made only after the check, so a refused nested call leaves the flag of the outer one set.
    const ScopeExit done([&] { installed.IsRendering = false; });
    const Graphics::StateScope scope;
    PublishEnvironment();
    // An asset's pipeline raises the four events itself; the lines below do so for the built-in
    // path.
    if (RenderPipeline* pipeline = Current()) return pipeline->Render(cameras);

    installed.RenderingStarted();
    for (Camera* camera : cameras) RenderBuiltIn(*camera);
    installed.RenderingEnded();
}

Event<>& RenderPipeline::RenderingStarted() { return Installed().RenderingStarted; }
Event<>& RenderPipeline::RenderingEnded() { return Installed().RenderingEnded; }
Event<Camera*>& RenderPipeline::CameraStarted() { return Installed().CameraStarted; }
Event<Camera*>& RenderPipeline::CameraEnded() { return Installed().CameraEnded; }

void RenderPipeline::PublishMainLight(Vector3 direction, Color color) {
    Shader::Globals().SetVector("_MainLightDirection", Vector4(direction));
    Shader::Globals().SetVector("_MainLightColor", color.ToVector4());
}

void RenderPipeline::DrawSkybox(const Camera& camera) {
    static const Ref<Material>& ambientSky = MakePermanent<Material>("Hidden/Skybox");
    const Ref<Material>& custom = AmbientLighting::Current().Skybox;
    // An orthographic view would show one point of the sky, so the sky always has a lens.
    const float fieldOfView = camera.Orthographic ? CameraSettings().FieldOfView : camera.FieldOfView;
    // The projection below is for the sky alone, and what the caller draws next needs the camera's
    // own again.
    const Graphics::StateScope scope;
    Graphics::SetViewProjection(camera.WorldToCameraMatrix(),
                                Matrix4x4::Perspective(fieldOfView, camera.Aspect(), 0.01f, 10));
    // The cube moves with the camera, so the sky shows no parallax. A custom material that has
    // been destroyed counts as none.
    Graphics::DrawMesh(*Primitives::SharedMesh(PrimitiveType::Cube), 0,
                       Matrix4x4::Translate(camera.GetTransform()->Position()),
                       custom.IsAlive() ? *custom : *ambientSky);
}

} // namespace Engine
