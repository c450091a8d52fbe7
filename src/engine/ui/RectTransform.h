#pragma once

#include <array>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Flags.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Alignment.h"

namespace Engine {

class Camera;
class Canvas;
class LayoutController;

/// Values of a rectangle that a layout component sets, so that nothing else should.
enum class DrivenProperties : std::uint16_t {
    None = 0,
    AnchorMinX = 1 << 0,
    AnchorMinY = 1 << 1,
    AnchorMaxX = 1 << 2,
    AnchorMaxY = 1 << 3,
    AnchoredPositionX = 1 << 4,
    AnchoredPositionY = 1 << 5,
    SizeDeltaX = 1 << 6,
    SizeDeltaY = 1 << 7,
    PivotX = 1 << 8,
    PivotY = 1 << 9,
    Rotation = 1 << 10,
    Scale = 1 << 11,
    AnchorMin = AnchorMinX | AnchorMinY,
    AnchorMax = AnchorMaxX | AnchorMaxY,
    Anchors = AnchorMin | AnchorMax,
    AnchoredPosition = AnchoredPositionX | AnchoredPositionY,
    SizeDelta = SizeDeltaX | SizeDeltaY,
    Pivot = PivotX | PivotY,
};
QUDA_FLAGS(DrivenProperties);

/// A transform with a rectangle that is anchored in its parent's. Every change takes effect at once, also on the
/// children. It starts 100 by 100, centred.
class RectTransform : public Transform {
public:
    /// What places the rectangle. Anchors are fractions of the parent, the pivot a fraction of the rectangle itself.
    struct Placement {
        Vector2 AnchorMin = Vector2::Half;
        Vector2 AnchorMax = Vector2::Half;
        Vector2 Pivot = Vector2::Half;
        /// From the anchors to the pivot.
        Vector2 AnchoredPosition;
        /// How much larger than the span of the anchors.
        Vector2 SizeDelta{100, 100};
    };

    /// Raised after the size or the pivot has changed.
    Event<> RectChanged;

    const Placement& GetPlacement() const { return _placement; }
    void SetPlacement(const Placement& placement);

    Vector2 AnchorMin() const { return _placement.AnchorMin; }
    Vector2 AnchorMax() const { return _placement.AnchorMax; }
    Vector2 Pivot() const { return _placement.Pivot; }
    Vector2 AnchoredPosition() const { return _placement.AnchoredPosition; }
    Vector2 SizeDelta() const { return _placement.SizeDelta; }
    /// Each of these keeps the other four values, and so may move the edges.
    void SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, AnchorMax()); }
    void SetAnchorMax(Vector2 anchor) { SetAnchors(AnchorMin(), anchor); }
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 pivot);
    void SetAnchoredPosition(Vector2 position);
    void SetSizeDelta(Vector2 size);
    void SetAnchorsAndPivot(Vector2 point);

    /// From the lower left anchor to that corner, and from the upper right anchor to that corner.
    Vector2 OffsetMin() const { return AnchoredPosition() - SizeDelta() * Pivot(); }
    Vector2 OffsetMax() const { return AnchoredPosition() + SizeDelta() * (Vector2::One - Pivot()); }
    void SetOffsetMin(Vector2 offset) { SetOffsets(offset, OffsetMax()); }
    void SetOffsetMax(Vector2 offset) { SetOffsets(OffsetMin(), offset); }
    void SetOffsets(Vector2 min, Vector2 max);
    /// Moves the edges inwards from the anchors.
    void SetInsets(Insets insets);
    /// Anchors it over the whole parent.
    void Stretch(Insets insets = {});

    /// In its own space, whose origin is the pivot.
    const Rect& GetRect() const { return _rect; }
    Vector2 Size() const { return _rect.Size(); }
    float Width() const { return _rect.width; }
    float Height() const { return _rect.height; }
    /// These give the rectangle that size whatever its anchors are.
    void SetSize(Axis axis, float size);
    void SetSize(Vector2 size);
    void SetWidth(float width) { SetSize(Axis::Horizontal, width); }
    void SetHeight(float height) { SetSize(Axis::Vertical, height); }

    /// Lower left, upper left, upper right, lower right. On an overlay canvas they are screen pixels.
    std::array<Vector3, 4> WorldCorners() const;
    /// The box around the corners, in the space of another transform.
    Rect BoundsIn(const Transform& space) const;

    /// Where a screen point meets the rectangle's plane. The camera is the canvas's: none for an overlay.
    std::optional<Vector3> ScreenToWorldPoint(Vector2 screenPoint, const Camera* camera = nullptr) const;
    std::optional<Vector2> ScreenToLocalPoint(Vector2 screenPoint, const Camera* camera = nullptr) const;
    bool ContainsScreenPoint(Vector2 screenPoint, const Camera* camera = nullptr, Insets padding = {}) const;
    static Vector2 WorldToScreenPoint(Vector3 worldPoint, const Camera* camera = nullptr);

    /// Null when the parent is no rectangle.
    RectTransform* ParentRect() const;
    /// The children that are rectangles.
    std::vector<RectTransform*> ChildRects() const;

    /// What the enabled layout components that drive the rectangle set, all together.
    DrivenProperties Driven() const;

    /// Has the canvases above it collect their graphics again before they are next drawn or hit.
    void InvalidateCanvas() const;

protected:
    void Construct() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnChildrenChanged() override;
    void OnLocalPositionSet() override;
    void OnReparented(bool keptWorldPose) override;
    void OnWorldPoseOutdated() override { InvalidateCanvas(); }
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    friend class Canvas;
    friend class LayoutController;

    /// The span of the anchors in the parent's space.
    Rect AnchorArea() const;
    Vector2 AnchorPoint() const;
    void Recalculate();
    void AnnounceRectChange();
    void OnActivityChanged();

    Placement _placement;
    Rect _rect{-50, -50, 100, 100};
    Handle<Canvas> _canvas;
    std::vector<std::pair<Handle<const LayoutController>, DrivenProperties>> _drivers;
};

/// The rectangle of an object, or of a component's object. Throws when it has a plain transform.
RectTransform* RectOf(const SceneNode* node);

} // namespace Engine
