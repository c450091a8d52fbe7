#pragma once

#include "framework/agents/HighRefreshRate.h"
#include "rendering/TRPCamera.h"
#include "services/settings/DebugSettingsController.h"

namespace QudaPlatform {

namespace Rendering {

/// A pose to notice movement by: world position and rotation, and local scale.
struct TransformStore {
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Scale;

    static TransformStore FromTransform(const Transform& transform);
    bool HasChanged(const Transform& transform) const;
};

} // namespace Rendering

/// On-demand rendering: has its camera show its last image again once nothing has changed for a while.
class ODRController final : public Component {
public:
    static constexpr int MaxGraceFrames = 30;

    /// Called in every frame; true means idle, when neither the scene nor the interface needs the full frame rate.
    Action<bool> OnOdrActive;
    /// True while the camera generates its frames.
    bool IsODRActive = false;
    Handle<QudaPlatform::HighRefreshRateManager> HighRefreshRateManager;
    Handle<TRPCamera> Camera;
    Handle<IOdrSettingProvider> OdrSettingProvider;

    bool IsODREnabled() const;
    void EnableHighRefreshRate3DRendering(bool needs3DHighRefreshRate);
    /// Lets go of the camera, which ends the decisions.
    void Cleanup() { Camera = nullptr; }

private:
    void OnUpdate() override;
    bool NeedsHighRefreshRate(HighRefreshRateType type) const;
    bool HasViewChanged();

    int _graceFrameCounter = 0;
    Vector2Int _lastResolution;
    std::optional<Rendering::TransformStore> _prevCamTransform;
    Matrix4x4 _prevCamProjectionMatrix;
};

} // namespace QudaPlatform
