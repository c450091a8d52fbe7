/*
 * Fits root canvases to the screen or a camera's view, has them laid out and batched, then draws
 * the overlays and finds the graphics under a point. The list of enabled canvases is the shared
 * state, and Roots filters it for each pass. ForceUpdateCanvases runs from the frame hooks, when a
 * camera starts, and before overlays are drawn or a ray is cast, so Fit must cope with being
 * called several times a frame.
 */
#include "engine/ui/Canvas.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Collections.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Display.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/pipeline/RenderPipeline.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/rendering/CanvasContent.h"

namespace Engine {
namespace {

/// In the order in which they were enabled.
std::vector<Handle<Canvas>> enabledCanvases;

// The screen may have turned since the last frame, and a snapshot may be taken in the middle of one.
const FrameHook START_HOOK(FrameStage::Input, Canvas::ForceUpdateCanvases);
const FrameHook LAYOUT_HOOK(FrameStage::Layout, Canvas::ForceUpdateCanvases);
// The constant exists for its initializer, which subscribes both handlers during static
// initialization.
[[maybe_unused]] const bool IS_HOOKED = [] {
    RenderPipeline::CameraStarted() += Canvas::ForceUpdateCanvases;
    Display::DrawOverlay() += Canvas::DrawOverlays;
    return true;
}();

} // namespace

Canvas* UiComponent::GetCanvas() const { return GetComponentInParent<Canvas>(true); }

CanvasStatistics& CanvasStatistics::Current() {
    static CanvasStatistics statistics;
    return statistics;
}

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

void Canvas::Construct() {
    UiComponent::Construct();
    // RootCanvas starts from this pointer, and getters such as RenderMode go through RootCanvas,
    // so it has to be set before they are used.
    GetRectTransform()->_canvas = this;
    _content = Make<CanvasContent>(this);
}

void Canvas::OnEnable() {
    enabledCanvases.push_back(this);
    OnSettingChanged();
}

void Canvas::OnDisable() {
    RemoveFirst(enabledCanvases, this);
    SyncSceneRenderer(false);
    GetRectTransform()->InvalidateCanvas();
}

void Canvas::OnSettingChanged() {
    GetRectTransform()->InvalidateCanvas();
    if (IsActiveAndEnabled()) Fit();
}

void Canvas::CopyFrom(const Component& original, const CopyMap& map) {
    _settings = static_cast<const Canvas&>(original)._settings;
    _settings.WorldCamera = map(_settings.WorldCamera);
}

void Canvas::SetWorldCamera(Camera* camera) { Change(_settings.WorldCamera, camera); }

Canvas* Canvas::RootCanvas() const {
    Canvas* root = GetRectTransform()->_canvas;
    // The walk does not stop at the first canvas found, so the outermost wins. An ancestor counts
    // even while disabled, and the canvases inside it are then not roots either.
    for (const Transform* level = GetTransform()->Parent(); level; level = level->Parent())
        if (const auto* rect = dynamic_cast<const RectTransform*>(level); rect && rect->_canvas) root = rect->_canvas;
    return root;
}

bool Canvas::IsOverlay() const {
    return RenderMode() == CanvasRenderMode::Overlay || (RenderMode() == CanvasRenderMode::Camera && !WorldCamera());
}

Camera* Canvas::EventCamera() const {
    if (IsOverlay()) return nullptr;
    // A canvas in Camera mode has its own camera by this point, so the main camera stands in only
    // for one in World mode.
    return WorldCamera() ? WorldCamera() : Camera::Main();
}

Vector2 Canvas::PixelSize() const {
    const Camera* camera = EventCamera();
    return (camera ? camera->PixelSize() : Vector2Int{Screen::Width(), Screen::Height()}).ToVector2();
}

void Canvas::Invalidate() { _content->Invalidate(); }

void Canvas::SyncSceneRenderer(bool isInScene) {
    if (isInScene && !_sceneRenderer) _sceneRenderer = GetSceneObject()->AddComponent<CanvasRenderer>(_content);
    if (!_sceneRenderer) return;
    // Once made, the renderer is kept and only switched off when the canvas leaves the scene or
    // becomes an overlay.
    _sceneRenderer->SetEnabled(isInScene);
    _sceneRenderer.As<Renderer>()->SortingOrder = SortingOrder();
}

void Canvas::Fit() {
    SyncSceneRenderer(IsRootCanvas() && !IsOverlay());
    if (!IsRootCanvas() || RenderMode() == CanvasRenderMode::World) return;
    const Vector2 pixels = PixelSize();
    // This must come before ScaleFactor is read below. It writes the setting directly, as
    // OnSettingChanged calls Fit and a change notice from here would lead back into it.
    if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        _settings.ScaleFactor = scaler->ScaleFactorFor(pixels);

    Vector3 position(pixels / 2);
    Quaternion rotation;
    float scale = ScaleFactor();
    if (const Camera* camera = EventCamera()) {
        // The distance between the view's bottom and top at the plane, divided by its pixels, is
        // the world size of a pixel. For 10 world units over 1000 pixels and a scale factor of 2,
        // the scale is 0.02; the rectangle is 500 units high, which fills the 10 again.
        const auto heightAt = [&](float y) { return camera->ViewportToWorldPoint({0.5f, y, PlaneDistance()}); };
        position = heightAt(0.5f);
        rotation = camera->GetTransform()->Rotation();
        scale *= Vector3::Distance(heightAt(0), heightAt(1)) / Math::Max(pixels.y, 1.0f);
    }

    RectTransform* rect = GetRectTransform();
    // The parent's scale is divided out, so that the canvas ends up at the wanted size in the
    // world.
    const Vector3 localScale =
        Vector3::InverseScale(Vector3::One * scale, rect->Parent() ? rect->Parent()->LossyScale() : Vector3::One);
    if (!localScale.Equals(rect->LocalScale())) rect->SetLocalScale(localScale);
    rect->SetPlacement({Vector2::Zero, Vector2::Zero, Vector2::Half, rect->AnchoredPosition(), pixels / ScaleFactor()});
    if (position != rect->Position() || rotation != rect->Rotation()) rect->SetPositionAndRotation(position, rotation);
}

std::vector<Canvas*> Canvas::Roots() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : enabledCanvases)
        if (canvas && canvas->IsRootCanvas()) roots.push_back(canvas);
    return roots;
}

void Canvas::ForceUpdateCanvases() {
    // Fitting comes first because layout depends on the sizes that it sets, and batching comes
    // last because it needs the finished layout. The roots are gathered again after layout rather
    // than reused.
    for (Canvas* root : Roots())
        if (!root->IsDestroyed()) root->Fit();
    Layout::RebuildPending();
    // Cameras cull by their renderers' materials, which a canvas in the scene knows only once it is batched.
    for (Canvas* root : Roots())
        if (auto* renderer = root->_sceneRenderer.As<CanvasRenderer>(); renderer && renderer->Enabled())
            renderer->CurrentMesh();
}

void Canvas::DrawOverlays() {
    struct Draw {
        Canvas* Root;
        int SubMesh;
        const CanvasContent::Batch* Batch;
    };

    ForceUpdateCanvases();
    const std::vector<Canvas*> overlays = Filter(Roots(), &Canvas::IsOverlay);
    // One canvas's glyphs may crowd another's out of the atlas, so all are built before any is drawn.
    for (Canvas* root : overlays) root->_content->Batches();
    std::vector<Draw> draws;
    for (Canvas* root : overlays) {
        const auto& batches = root->_content->Batches();
        for (int i = 0; i < Count(batches); ++i) draws.push_back({root, i, &batches[i]});
    }
    // Batches are sorted across canvases, so one with a high order rises above other canvases.
    // Equal orders keep the order of enabling, then that within the canvas.
    std::ranges::stable_sort(draws, {}, [](const Draw& draw) { return draw.Batch->SortingOrder; });
    for (const auto& [root, subMesh, batch] : draws) {
        if (!batch->Material.IsAlive()) continue;
        Graphics::DrawMesh(root->_content->GetMesh(), subMesh, root->GetTransform()->LocalToWorldMatrix(),
                           *batch->Material, 0, &batch->Values);
    }
}

std::vector<GraphicHit> Canvas::Raycast(Vector2 screenPoint) {
    ForceUpdateCanvases();
    std::vector<GraphicHit> hits;
    for (Canvas* root : Roots()) root->_content->Raycast(screenPoint, hits);
    // Sorted from bottom to top and then reversed: overlays come first, then higher sorting
    // orders, then nearer hits. Among equals the reversal puts the hit added last in front.
    std::ranges::stable_sort(
        hits, {}, [](const GraphicHit& hit) { return std::tuple(!hit.EventCamera, hit.SortingOrder, -hit.Distance); });
    std::ranges::reverse(hits);
    return hits;
}

} // namespace Engine
