#pragma once

#include "engine/graphics/RenderTexture.h"
#include "engine/math/Ray.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// Everything about a camera but its pose.
struct CameraSettings {
    /// Vertical, in degrees.
    float FieldOfView = 60;
    bool Orthographic = false;
    /// Half the height of an orthographic view.
    float OrthographicSize = 5;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000;
    /// The part of the target that is drawn, from 0 to 1.
    Rect Viewport = Rect::Unit;
    LayerMask CullingMask = Layers::EVERYTHING;
    CameraClearFlags ClearFlags = CameraClearFlags::SolidColor;
    Color BackgroundColor = {0.19f, 0.3f, 0.47f, 0};
    /// Cameras are drawn from the lowest depth to the highest.
    float Depth = 0;
    /// Null for the screen.
    Ref<RenderTexture> TargetTexture;
    /// While these are set, the viewport's shape and the lens values above no longer decide.
    std::optional<float> AspectOverride;
    std::optional<Matrix4x4> ProjectionOverride;
};

/// A view of the scene along its object's +z. Its sums need no GL, and work on an inactive object too.
class Camera : public Component, public CameraSettings {
public:
    /// The active and enabled cameras in drawing order.
    static std::vector<Camera*> AllEnabled();
    /// The first of them whose object is tagged "MainCamera", or null.
    static Camera* Main();

    float Aspect() const;
    void SetAspect(float aspect) { AspectOverride = aspect; }
    void ResetAspect() { AspectOverride.reset(); }
    Matrix4x4 ProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& projection) { ProjectionOverride = projection; }
    void ResetProjectionMatrix() { ProjectionOverride.reset(); }
    /// The view matrix: it ignores scale, and view space looks along -z.
    Matrix4x4 WorldToCameraMatrix() const;

    /// The target texture unless there is none or it was destroyed.
    RenderTexture* LiveTargetTexture() const { return TargetTexture.IsAlive() ? TargetTexture.Get() : nullptr; }
    /// The target texture, or the screen's.
    RenderTexture& Target() const;
    /// The viewport in pixels of the target, cut to its edges.
    RectInt PixelRect() const;
    Vector2Int PixelSize() const;
    int PixelWidth() const { return PixelRect().width; }
    int PixelHeight() const { return PixelRect().height; }

    /// In screen and viewport points, z is the distance in front of the camera in world units.
    Vector3 WorldToViewportPoint(Vector3 point) const;
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    Vector3 ViewportToScreenPoint(Vector3 point) const;
    Vector3 ScreenToViewportPoint(Vector3 point) const;
    Vector3 WorldToScreenPoint(Vector3 point) const { return ViewportToScreenPoint(WorldToViewportPoint(point)); }
    Vector3 ScreenToWorldPoint(Vector3 point) const { return ViewportToWorldPoint(ScreenToViewportPoint(point)); }
    /// The rays start on the near plane.
    Ray ViewportPointToRay(Vector2 point) const;
    Ray ScreenPointToRay(Vector2 point) const { return ViewportPointToRay(ScreenToViewportPoint(Vector3(point)).XY()); }

    /// Takes over all settings and the world pose.
    void CopySettingsFrom(const Camera& source);
    /// Draws this camera now through the current pipeline, whether or not it is enabled.
    void Render();

private:
    void OnEnable() override;
    void OnDisable() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;
};

} // namespace Engine
