/*
 * Turns a placement of anchors, pivot, offset and size into a local position and a rectangle, and
 * keeps both in step with the parent. Setters write to `_placement` and end in `Recalculate`,
 * which reads the parent's rectangle, stores the results, and goes on to the children and the
 * listeners if the rectangle changed. A position set from outside takes the opposite way:
 * `OnLocalPositionSet` works the offset out from it. The screen queries cast a ray onto the
 * rectangle's plane and compare in local space, where the pivot is the origin.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/math/Ray.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/layout/Layout.h"

namespace Engine {
namespace {

// Inverse of `OffsetMin` and `OffsetMax`. Offsets of 10 and -30 with a pivot of 0.5 give a size
// delta of -40 and a position of 10 - 20 = -10.
RectTransform::Placement WithOffsets(RectTransform::Placement placement, Vector2 min, Vector2 max) {
    placement.SizeDelta = max - min;
    placement.AnchoredPosition = min + placement.SizeDelta * placement.Pivot;
    return placement;
}

} // namespace

void RectTransform::SetPlacement(const Placement& placement) {
    _placement = placement;
    Recalculate();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    _placement.AnchorMin = min;
    _placement.AnchorMax = max;
    Recalculate();
}

void RectTransform::SetPivot(Vector2 pivot) {
    _placement.Pivot = pivot;
    Recalculate();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    _placement.AnchoredPosition = position;
    Recalculate();
}

void RectTransform::SetSizeDelta(Vector2 size) {
    _placement.SizeDelta = size;
    Recalculate();
}

// The pivot is written directly, so that only `SetAnchors` recalculates and nobody sees the new
// pivot with the old anchors.
void RectTransform::SetAnchorsAndPivot(Vector2 point) {
    _placement.Pivot = point;
    SetAnchors(point, point);
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) { SetPlacement(WithOffsets(_placement, min, max)); }

// Right and top are negated because offsets grow to the right and upwards, while insets grow
// inwards.
void RectTransform::SetInsets(Insets insets) { SetOffsets({insets.Left, insets.Bottom}, {-insets.Right, -insets.Top}); }

void RectTransform::Stretch(Insets insets) {
    _placement.AnchorMin = Vector2::Zero;
    _placement.AnchorMax = Vector2::One;
    SetInsets(insets);
}

// The size is the anchors' span plus the size delta. Across a parent 400 wide, with anchors at 0
// and 1, a width of 300 needs a delta of -100.
void RectTransform::SetSize(Axis axis, float size) {
    On(axis, _placement.SizeDelta) = size - On(axis, AnchorArea().Size());
    Recalculate();
}

void RectTransform::SetSize(Vector2 size) { SetSizeDelta(size - AnchorArea().Size()); }

// Reads the parent's stored rectangle, so the parent must be up to date first. With a parent from
// -100 to 100 and anchors at 0.25 and 0.75, the area starts at -50 and is 100 wide.
Rect RectTransform::AnchorArea() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return {};
    return {parent->_rect.Min() + parent->Size() * AnchorMin(), parent->Size() * (AnchorMax() - AnchorMin())};
}

Vector2 RectTransform::AnchorPoint() const {
    const Rect area = AnchorArea();
    return area.Min() + area.Size() * Pivot();
}

// Keeps the local z, which no placement value describes.
void RectTransform::Recalculate() {
    const Vector3 position(AnchorPoint() + AnchoredPosition(), LocalPosition().z);
    if (!position.Equals(LocalPosition())) StoreLocalPosition(position);

    const Vector2 size = AnchorArea().Size() + SizeDelta();
    const Rect rect(-size * Pivot(), size);
    // Children depend on this rectangle and not on where it lies, so a mere move stops here.
    if (rect == _rect) return;
    _rect = rect;
    // Children come before the announcement, so that handlers find them already placed.
    for (RectTransform* child : ChildRects()) child->Recalculate();
    AnnounceRectChange();
}

void RectTransform::AnnounceRectChange() {
    if (IsDestroyed()) return;
    InvalidateCanvas();
    Layout::MarkForRebuild(this);
    // A handler may destroy or disable a component later in the list, so each is tested just
    // before its call.
    for (UiComponent* component : GetComponents<UiComponent>())
        if (!component->IsDestroyed() && component->IsActiveAndEnabled()) Guarded([=] { component->OnRectChanged(); });
    RectChanged();
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    return {TransformPoint({_rect.x, _rect.y, 0}), TransformPoint({_rect.x, _rect.YMax(), 0}),
            TransformPoint({_rect.XMax(), _rect.YMax(), 0}), TransformPoint({_rect.XMax(), _rect.y, 0})};
}

// All four corners count, since under a rotation any of them may be the outermost.
Rect RectTransform::BoundsIn(const Transform& space) const {
    Vector2 min = Vector2::PositiveInfinity;
    Vector2 max = Vector2::NegativeInfinity;
    for (const Vector3 corner : WorldCorners()) {
        const Vector2 point = space.InverseTransformPoint(corner).XY();
        min = Vector2::Min(min, point);
        max = Vector2::Max(max, point);
    }
    return Rect::FromMinMax(min, max);
}

std::optional<Vector3> RectTransform::ScreenToWorldPoint(Vector2 screenPoint, const Camera* camera) const {
    const Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray(Vector3(screenPoint), Vector3::Forward);
    const Plane plane(Forward(), Position());
    const float approach = Vector3::Dot(plane.Normal, ray.Direction);
    // A ray almost parallel to the plane has no usable meeting point, and the division below would
    // blow up.
    if (std::abs(approach) < VECTOR_EPSILON) return std::nullopt;
    const float distance = -plane.GetDistanceToPoint(ray.Origin) / approach;
    // An overlay has no viewer for anything to lie behind.
    if (camera && distance < 0) return std::nullopt;
    return ray.GetPoint(distance);
}

std::optional<Vector2> RectTransform::ScreenToLocalPoint(Vector2 screenPoint, const Camera* camera) const {
    const auto worldPoint = ScreenToWorldPoint(screenPoint, camera);
    return worldPoint ? std::optional(InverseTransformPoint(*worldPoint).XY()) : std::nullopt;
}

// The edges themselves count as inside. A scale of zero on x or y flattens the rectangle and
// cannot be inverted, so it contains nothing.
bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Camera* camera, Insets padding) const {
    const auto point = ScreenToLocalPoint(screenPoint, camera);
    if (!point || LossyScale().x == 0 || LossyScale().y == 0) return false;
    const Rect area = padding.Shrink(_rect);
    return point->x >= area.x && point->x <= area.XMax() && point->y >= area.y && point->y <= area.YMax();
}

Vector2 RectTransform::WorldToScreenPoint(Vector3 worldPoint, const Camera* camera) {
    return (camera ? camera->WorldToScreenPoint(worldPoint) : worldPoint).XY();
}

RectTransform* RectTransform::ParentRect() const { return dynamic_cast<RectTransform*>(Parent()); }

std::vector<RectTransform*> RectTransform::ChildRects() const {
    std::vector<RectTransform*> rects;
    for (int i = 0; i < ChildCount(); ++i)
        if (auto* rect = dynamic_cast<RectTransform*>(GetChild(i))) rects.push_back(rect);
    return rects;
}

// Goes on to the root, past plain transforms and past the nearest canvas, so that nested canvases
// are all told.
void RectTransform::InvalidateCanvas() const {
    for (const Transform* level = this; level; level = level->Parent())
        if (const auto* rect = dynamic_cast<const RectTransform*>(level); rect && rect->_canvas)
            rect->_canvas->Invalidate();
}

void RectTransform::Construct() {
    // Taking the place of a plain transform, it stays where that one was.
    OnLocalPositionSet();
}

void RectTransform::OnEnable() { OnActivityChanged(); }

void RectTransform::OnDisable() { OnActivityChanged(); }

void RectTransform::OnActivityChanged() {
    InvalidateCanvas();
    Layout::MarkForRebuild(this);
}

void RectTransform::OnChildrenChanged() { OnActivityChanged(); }

// Undoes the sum in `Recalculate`: with the anchor point at -100, a local x of 20 becomes an
// offset of 120. The rectangle stays as it is, so the children need nothing.
void RectTransform::OnLocalPositionSet() { _placement.AnchoredPosition = LocalPosition().XY() - AnchorPoint(); }

// To keep its pose, the placement is rewritten against the new parent first. `Size()` still gives
// the old size here, so this must precede `Recalculate`. Otherwise the placement stays and the
// rectangle adapts.
void RectTransform::OnReparented(bool keptWorldPose) {
    if (keptWorldPose) {
        OnLocalPositionSet();
        _placement.SizeDelta = Size() - AnchorArea().Size();
    }
    Recalculate();
}

DrivenProperties RectTransform::Driven() const {
    DrivenProperties driven = DrivenProperties::None;
    for (const auto& [driver, properties] : _drivers) {
        if (driver && driver->IsActiveAndEnabled()) driven |= properties;
    }
    return driven;
}

// The placement goes last, since it works out x, y and the rectangle anew from this object's own
// parent.
void RectTransform::CopyFrom(const Component& original, const CopyMap& map) {
    Transform::CopyFrom(original, map);
    SetPlacement(static_cast<const RectTransform&>(original)._placement);
}

RectTransform* RectOf(const SceneNode* node) {
    return &Require(dynamic_cast<RectTransform*>(Require(node).GetTransform()));
}

} // namespace Engine
