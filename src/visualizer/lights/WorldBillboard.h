#pragma once

#include <optional>

#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace QudaPlatform {
using namespace Engine;

enum class BillboardFollowMode { RectTransform, WorldTransform };

/// An image in the scene that keeps facing a camera, at a world position or behind an element of the interface.
class WorldBillboard final : public Component {
public:
    Handle<Canvas> worldCanvas;
    Handle<Image> uiImageComponent;
    /// How many pixels one of its units covers when it is set up at a world position.
    std::optional<float> PixelSizeOverride;

    Material* BillboardRenderer() const { return uiImageComponent->GetMaterial(); }

    void Setup(Vector3 viewCameraPosition, Vector3 worldPosition, int order, Camera* viewCamera);
    void Setup(Vector3 viewCameraPosition, RectTransform* followTarget, int order, Camera* viewCamera);
    void MatchPosition(Vector3 viewCameraPosition, Vector3 worldPosition, int order);
    /// Without a target the billboard destroys itself.
    void MatchPosition(Vector3 viewCameraPosition, RectTransform* followTarget, int order);
    void SetupInitialPositionAndRotation(Vector3 viewCameraPosition, Vector3 worldPosition, int order);

private:
    void OnUpdate() override;
    void Attach(Camera* viewCamera);

    Handle<Camera> _viewCamera;
    Handle<RectTransform> _followTarget;
    Vector3 _followPosition;
    int _order = 0;
    BillboardFollowMode _followMode = BillboardFollowMode::WorldTransform;
};

} // namespace QudaPlatform
