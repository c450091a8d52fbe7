#pragma once

#include "engine/graphics/Camera.h"
#include "engine/math/Bounds.h"
#include "framework/agents/Presentation.h"
#include "timeline/data/BiStep.h"
#include "ui-kit/Kit.h"
#include <array>

namespace QudaPlatform {

/// A billboard that follows some bricks on the screen, on the side of them that faces its middle.
class ClickIconPresentation : public Presentation {
public:
    static Ui::Node Template();

    void SetupCamera(Camera* camera) { _camera = camera; }
    void ShowClickIcon(const std::vector<ClickConnection>& clickConnections);
    void HideClickIcon();

    /// Clear of the outermost vertex on the side that was chosen. This is the placement of every frame.
    void PositionBillboardV3();
    /// Rougher placements, always on the left: by vertices without their parts' poses, and by the bricks' box.
    void PositionBillboardV2();
    void PositionBillboardV1();
    std::array<Vector3, 8> GetScreenPositionsOfBounds(const Bounds& bounds) const;

    /// Marks screen points with small copies of the billboard, unless some are marked already.
    void AddDebugPoints(const std::vector<Vector3>& screenVertices);
    /// Called once a frame, it clears them every five seconds.
    void UpdateDebugPoints();
    void ClearDebugPoints();

private:
    static Ui::Node Billboard();

    void OnLateUpdate() override;
    Bounds ElementBounds() const;
    std::vector<Vector3> CollectVertices(bool withPartPoses) const;
    void PlaceBeside(const std::vector<Vector3>& vertices, bool onRightSide);
    void PlaceAt(float screenX);

    Handle<RectTransform> _clickIcon;
    Handle<Camera> _camera;
    SceneBrickList _clickElements;
    bool _placeIconOnRightSide = false;
    /// In the world; the bricks stand still while the icon shows.
    std::optional<std::vector<Vector3>> _allVertices;
    std::vector<Handle<SceneObject>> _debugPoints;
    float _elapsedTime = 0;
};

} // namespace QudaPlatform
