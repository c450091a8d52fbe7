#pragma once

#include "engine/async/Routine.h"
#include "engine/graphics/Camera.h"
#include "rendering/environment/ModelEnvironmentConfiguration.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

class PlatformMainCamera;

/// How far a tilted ground plane would cut through a model.
struct GroundPlaneIntersection {
    bool Intersects = false;
    float DeepestPenetration = 0;
    int BricksBelow = 0;
    int TotalBricks = 0;
};

/// The background settings of a camera, to put back later.
struct CameraConfigurationBackup {
    Color BackgroundColor;
    CameraClearFlags ClearFlags;
    TRPSpecialClearMode ClearMode;
    Ref<Texture> ClearTexture;
    Ref<Material> ClearMaterial;
    float TextureOverlayRatio;

    static CameraConfigurationBackup Of(const PlatformMainCamera& camera);
    void Restore(PlatformMainCamera& camera) const;
};

/// Stands a model in its scenery: a background, an environment around it and a ground plane under it.
class ModelEnvironmentManager final : public Component {
public:
    /// Cleans up first; without a camera or a configuration that is all.
    void SetEnvironment(PlatformMainCamera* camera,
                        std::optional<ModelEnvironmentConfiguration> environmentConfiguration, const ViewInfo* view,
                        bool animated = false);
    /// Removes the scenery, and gives the camera its background back.
    void Cleanup();

    void UpdateGroundPlaneHeight(const SceneBrickList& bricks);
    void SetGroundPlaneVisible(bool visible);
    bool IsGroundPlaneTilted() const;

    static GroundPlaneIntersection TestGroundPlaneIntersection(const ViewInfo* view);
    static GroundPlaneIntersection TestGroundPlaneIntersection(const ViewInfo& view, Vector3 planePosition,
                                                               Vector3 modelRotationAngle, float rotationX,
                                                               float rotationZ);
    /// The ground counters the model's tilt, except that a model on its side keeps a level one.
    static void GetGroundPlaneRotation(Vector3 modelRotationAngle, float& rotationX, float& rotationZ);

private:
    void OnDestroy() override { Cleanup(); }

    void ApplyCamera(bool fades);
    void ApplyBackground();
    void CreateEnvironment(const StepCameraData& cameraData);
    void CreateGroundPlane(const ViewInfo& view, bool fades);
    void PositionGroundPlaneUnderBricks(float x, float z, SceneBrickSpan bricks);
    static Routine FadeGroundPlaneAlpha(Ref<Material> material, Color targetColor);
    Routine FadeBackgroundToColor();

    std::optional<ModelEnvironmentConfiguration> _currentConfiguration;
    Handle<SceneObject> _currentEnvironment;
    Handle<SceneObject> _currentGroundPlane;
    Handle<PlatformMainCamera> _platformMainCamera;
    std::optional<CameraConfigurationBackup> _cameraBackup;
};

} // namespace QudaPlatform
