#pragma once

#include <vector>

#include "engine/input/GraphicRaycaster.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

class CanvasContent;
class Graphic;

enum class CanvasRenderMode {
    /// Over everything else; its world space is the screen, in pixels.
    Overlay,
    /// Fills a camera's view at `PlaneDistance` from it; an overlay while it has no camera.
    Camera,
    /// Stands in the scene wherever its transform puts it.
    World,
};

/// A graphic under a screen point.
struct GraphicHit {
    Graphic* Target = nullptr;
    /// Null on an overlay.
    Camera* EventCamera = nullptr;
    /// From the camera; 0 on an overlay.
    float Distance = 0;
    int SortingOrder = 0;
};

/// Draws the graphics on and below its object, in hierarchy order. A canvas inside another one takes its mode, camera
/// and scale from the outermost, and is there to have a sorting order or a ray caster of its own.
class Canvas final : public UiComponent {
public:
    /// A sprite with this many pixels per unit shows one pixel per interface unit.
    static constexpr float REFERENCE_PIXELS_PER_UNIT = 100;

    Canvas();
    ~Canvas() override;

    CanvasRenderMode RenderMode() const { return RootCanvas()->_settings.Mode; }
    void SetRenderMode(CanvasRenderMode mode) { Change(_settings.Mode, mode); }
    Camera* WorldCamera() const { return RootCanvas()->_settings.WorldCamera; }
    void SetWorldCamera(Camera* camera);
    float PlaneDistance() const { return RootCanvas()->_settings.PlaneDistance; }
    void SetPlaneDistance(float distance) { Change(_settings.PlaneDistance, distance); }
    /// Pixels per interface unit; a `CanvasScaler` sets it.
    float ScaleFactor() const { return RootCanvas()->_settings.ScaleFactor; }
    void SetScaleFactor(float factor) { Change(_settings.ScaleFactor, factor); }

    /// Whether a nested canvas is drawn by its own sorting order, clear of the masks above it.
    bool OverrideSorting() const { return _settings.OverrideSorting; }
    void SetOverrideSorting(bool overrideSorting) { Change(_settings.OverrideSorting, overrideSorting); }
    /// Higher orders are drawn on top.
    int SortingOrder() const { return _settings.SortingOrder; }
    void SetSortingOrder(int order) { Change(_settings.SortingOrder, order); }

    bool IsRootCanvas() const { return RootCanvas() == this; }
    Canvas* RootCanvas() const;
    bool IsOverlay() const;
    /// The camera through which screen points reach it; null for an overlay.
    Camera* EventCamera() const;
    /// The size of the screen, or of its camera's view.
    Vector2 PixelSize() const;

    /// Does now what otherwise waits for the end of the frame: fits all canvases, lays them out, and batches those in
    /// the scene, so that their materials are known when cameras cull.
    static void ForceUpdateCanvases();
    /// The graphics that take touches at a screen point, the topmost first. Their canvas needs a ray caster.
    static std::vector<GraphicHit> Raycast(Vector2 screenPoint);
    /// Into the active target, under matrices that count in pixels; the display calls it.
    static void DrawOverlays();

protected:
    void Construct() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override { OnSettingChanged(); }
    void OnSettingChanged() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    friend class RectTransform;

    struct Settings {
        CanvasRenderMode Mode = CanvasRenderMode::Overlay;
        Handle<Camera> WorldCamera;
        float PlaneDistance = 100;
        float ScaleFactor = 1;
        bool OverrideSorting = false;
        int SortingOrder = 0;
    };

    static std::vector<Canvas*> Roots();

    void Invalidate();
    void SyncSceneRenderer(bool isInScene);
    /// Makes a root canvas cover the screen or its camera's view.
    void Fit();

    Settings _settings;
    /// Empty unless this is a root canvas.
    Ref<CanvasContent> _content;
    Handle<Component> _sceneRenderer;
};

/// How much work the interface has done so far.
struct CanvasStatistics {
    int LayoutRebuilds = 0;
    int MeshRebuilds = 0;
    int BatchRebuilds = 0;
    /// Each time that a text was broken into lines, to be measured or drawn.
    int TextBreaks = 0;

    static CanvasStatistics& Current();
    int Total() const { return LayoutRebuilds + MeshRebuilds + BatchRebuilds; }
};

} // namespace Engine
