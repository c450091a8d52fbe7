/*
 * Keeps a billboard beside the bricks that have to be clicked together. Showing it flattens the
 * connections into one list of bricks and picks a side once. After that, each late update finds
 * the outermost vertex on that side and moves the icon next to it. The world vertices are gathered
 * on the first such update and kept until the icon is shown again or hidden. The camera has to be
 * set before the icon is shown, because choosing the side already projects through it.
 */
#include "agents/click-icon/ClickIconPresentation.h"

#include "content/quality/QualityManager.h"
#include "engine/async/Time.h"
#include "engine/graphics/renderers/Renderer.h"
#include "scene/BoundsUtils.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<ClickIconPresentation> TEMPLATE{"Presentations/ClickIcon"};

constexpr float MARGIN_PIXELS = 50;
constexpr float DEBUG_POINT_SECONDS = 5;

// The dark star goes down first and the yellow one over it. Since they are grown by 3.5 and by 1,
// a dark rim of 2.5 stays visible around the yellow.
SpriteBuilder PaintBurst() {
    const Vector2 center{48, 48};
    return SpriteBuilder(96, 96)
        .Fill(Shape::Star(center, 12, 44, 33).Grown(3.5f), Colors::Text::Default)
        .Fill(Shape::Star(center, 12, 44, 33).Grown(1), Colors::Yellow400)
        .Glyph("hearing", {26, 26, 44, 44}, Colors::Text::Default);
}

} // namespace

// Used both for the icon itself and, at a tenth of the scale, for the debug points.
Ui::Node ClickIconPresentation::Billboard() {
    return Ui::Picture("ClickBillboard", Sprites::Shared("ClickBurst", PaintBurst)).Size(Kit::ByDevice(72, 96));
}

Ui::Node ClickIconPresentation::Template() {
    return Ui::Node().Screen().Children({Billboard().Inactive().Into(&ClickIconPresentation::_clickIcon)});
}

void ClickIconPresentation::ShowClickIcon(const std::vector<ClickConnection>& clickConnections) {
    _clickElements.clear();
    // Vertices cached for earlier bricks would put the icon beside the wrong ones, so they are
    // dropped together with the list.
    _allVertices.reset();
    for (const auto& [first, second] : clickConnections) _clickElements.insert(_clickElements.end(), {first, second});
    // Needs the list filled above. Bricks centred in the left half get the icon on their right:
    // with a base width of 1000, a centre at 300 gives right and one at 700 gives left. The side
    // is not chosen again while the icon shows, so it cannot flip from frame to frame.
    _placeIconOnRightSide =
        _camera->WorldToScreenPoint(ElementBounds().Center).x < QualityManager::GetBaseScreenSize().x / 2.0f;
    _clickIcon->GetSceneObject()->SetActive(true);
}

void ClickIconPresentation::HideClickIcon() {
    _clickIcon->GetSceneObject()->SetActive(false);
    // An empty list is also what stops OnLateUpdate from placing the icon.
    _clickElements.clear();
    _allVertices.reset();
    ClearDebugPoints();
}

void ClickIconPresentation::OnLateUpdate() {
    if (!_clickElements.empty() && _clickElements.front() && _camera) PositionBillboardV3();
}

Bounds ClickIconPresentation::ElementBounds() const {
    return BoundsUtils::GetBounds(_clickElements, BoundsUtils::BoundType::MeshBounds);
}

// With part poses, each mesh is transformed by its own part's transform. Without them the brick's
// transform is applied to every mesh, which ignores how parts are moved or turned within the
// brick.
std::vector<Vector3> ClickIconPresentation::CollectVertices(bool withPartPoses) const {
    std::vector<Vector3> vertices;
    for (const SceneBrick* element : _clickElements) {
        for (const MeshFilter* filter : element->GetComponentsInChildren<MeshFilter>(true)) {
            if (!filter->SharedMesh) continue;
            const Transform* space = withPartPoses ? filter->GetTransform() : element->GetTransform();
            for (const Vector3 vertex : filter->SharedMesh->Vertices())
                vertices.push_back(space->TransformPoint(vertex));
        }
    }
    return vertices;
}

void ClickIconPresentation::PositionBillboardV3() {
    // The optional tells "not gathered yet" from "gathered, but empty", so bricks without meshes
    // are not searched again in every frame.
    if (!_allVertices) _allVertices = CollectVertices(true);
    PlaceBeside(*_allVertices, _placeIconOnRightSide);
}

void ClickIconPresentation::PositionBillboardV2() { PlaceBeside(CollectVertices(false), false); }

void ClickIconPresentation::PositionBillboardV1() {
    const Vector3 leftmost = std::ranges::min(GetScreenPositionsOfBounds(ElementBounds()), {}, &Vector3::x);
    PlaceAt(leftmost.x - _clickIcon->Width() / 2);
}

void ClickIconPresentation::PlaceBeside(const std::vector<Vector3>& vertices, bool onRightSide) {
    if (vertices.empty()) return;
    // One matrix for all: there are thousands of vertices, in every frame.
    const Matrix4x4 worldToClip = _camera->ProjectionMatrix() * _camera->WorldToCameraMatrix();
    // The sign lets one maximum serve both sides. For x values of -0.2 and 0.5, the left side
    // compares 0.2 with -0.5 and picks the vertex at -0.2.
    const float side = onRightSide ? 1 : -1;
    const Vector3 outermost =
        std::ranges::max(vertices, {}, [&](Vector3 vertex) { return side * worldToClip.MultiplyPoint(vertex).x; });
    // The width is in canvas units and the margin in pixels, so only the width is scaled. A width
    // of 96 at a scale factor of 2 gives 96 + 50 = 146 pixels from the vertex to the icon's
    // centre.
    const float offset = _clickIcon->Width() * RequireComponent<Canvas>()->ScaleFactor() / 2 + MARGIN_PIXELS;
    PlaceAt(_camera->WorldToScreenPoint(outermost).x + side * offset);
}

void ClickIconPresentation::PlaceAt(float screenX) {
    const Vector3 position{screenX, _camera->WorldToScreenPoint(ElementBounds().Center).y, 0};
    // Differences of a hundredth of a pixel or less are ignored, so a still view does not move the
    // icon anew in every frame.
    if (Vector3::Distance(position, _clickIcon->Position()) > 0.01f) _clickIcon->SetPosition(position);
}

std::array<Vector3, 8> ClickIconPresentation::GetScreenPositionsOfBounds(const Bounds& bounds) const {
    std::array<Vector3, 8> corners = bounds.Corners();
    for (Vector3& corner : corners) corner = _camera->WorldToScreenPoint(corner);
    return corners;
}

void ClickIconPresentation::AddDebugPoints(const std::vector<Vector3>& screenVertices) {
    if (!_debugPoints.empty()) return;
    for (const Vector3 point : screenVertices) {
        _debugPoints.push_back(Billboard().Scale(0.1f).Build(GetTransform()));
        _debugPoints.back()->GetTransform()->SetPosition(Vector3(point.XY()));
    }
}

void ClickIconPresentation::UpdateDebugPoints() {
    // The time runs whether or not points exist, and adding points does not restart it: points
    // added after four seconds are gone one second later.
    _elapsedTime += Time::Delta();
    if (_elapsedTime < DEBUG_POINT_SECONDS) return;
    ClearDebugPoints();
    _elapsedTime = 0;
}

void ClickIconPresentation::ClearDebugPoints() {
    // The list is emptied before the points are destroyed, which also lets AddDebugPoints accept a
    // new set.
    for (SceneObject* point : std::exchange(_debugPoints, {})) point->Destroy();
}

} // namespace QudaPlatform
