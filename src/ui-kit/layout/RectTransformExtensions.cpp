/*
 * Places rectangles by setting anchors, pivot, position and size in one placement, and measures
 * them against the screen, a layout group or a texture. The padded stretch builds on the plain
 * full anchors, and the centred stretch without outsets on the one that takes them. The two corner
 * tests share one rounding step, so float noise does not decide their exact comparisons.
 */
#include "ui-kit/layout/RectTransformExtensions.h"

#include "engine/core/Collections.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/layout/LayoutGroups.h"
#include "engine/ui/widgets/Toggle.h"
#include "framework/helpers/MathHelpers.h"

namespace QudaPlatform {
namespace {

constexpr Vector2 LEFT_CENTER{0, 0.5f};

std::vector<Vector3> RoundedCorners(const RectTransform* rect) {
    return Map(Require(rect).WorldCorners(), [](Vector3 corner) { return Vector3Extensions::Round(corner, 3); });
}

} // namespace

// A zero size delta over full anchors gives the parent's size, but the anchored position is kept,
// so a rectangle that was shifted stays shifted.
void SetFullParentAnchors(RectTransform* rect) {
    Require(rect).SetPlacement({Vector2::Zero, Vector2::One, Vector2::Half, rect->AnchoredPosition(), Vector2::Zero});
}

// The pivot is on the bottom edge, so `anchoredY` is the gap below the rectangle.
// `horizontalSizeDelta` adds to the parent's width: -20 makes it 20 narrower than the parent.
void SetAnchorBottomStretchHorizontal(RectTransform* rect, float anchoredY, float height, float horizontalSizeDelta) {
    Require(rect).SetPlacement({{0, 0}, {1, 0}, {0.5f, 0}, {0, anchoredY}, {horizontalSizeDelta, height}});
}

void SetAnchorCenterVerticalStretchHorizontal(RectTransform* rect, float height) {
    SetStretchHorizontalCenterVerticalWithOutsets(rect, height, 0);
}

void SetAnchorLeftCenter(RectTransform* rect, Vector2 size, Vector2 anchoredPosition) {
    Require(rect).SetPlacement({LEFT_CENTER, LEFT_CENTER, LEFT_CENTER, anchoredPosition, size});
}

void SetAnchorLeftCenterPivotCenter(RectTransform* rect, Vector2 size) {
    Require(rect).SetPlacement({.AnchorMin = LEFT_CENTER, .AnchorMax = LEFT_CENTER, .SizeDelta = size});
}

void SetAnchorCenter(RectTransform* rect, Vector2 size, Vector2 anchoredPosition) {
    Require(rect).SetPlacement({.AnchoredPosition = anchoredPosition, .SizeDelta = size});
}

void SetFullStretchWithPadding(RectTransform* rect, float left, float right, float bottom, float top) {
    SetFullParentAnchors(rect);
    // Offsets grow rightwards and upwards, so the right and top paddings are negated to point
    // inwards.
    rect->SetOffsets({left, bottom}, {-right, -top});
}

void SetStretchHorizontalCenterVerticalWithOutsets(RectTransform* rect, float height, float horizontalOutset) {
    // The outset counts on both sides: 8 makes the rectangle 16 wider than its parent.
    Require(rect).SetPlacement(
        {.AnchorMin = LEFT_CENTER, .AnchorMax = {1, 0.5f}, .SizeDelta = {2 * horizontalOutset, height}});
}

// Anchors and pivot are not copied, so the two are sure to coincide only when those and the
// parents already match.
void AlignAnchoredPositionAndSize(RectTransform* rect, const RectTransform* from) {
    Require(rect).SetAnchoredPosition(Require(from).AnchoredPosition());
    rect->SetSize(from->Size());
}

bool IsWithinScreen(const RectTransform* rect) {
    // The screen's edges count as inside, and a single corner off the plane z = 0 fails the test.
    return std::ranges::all_of(RoundedCorners(rect), [](Vector3 corner) {
        return corner.x >= 0 && corner.x <= Screen::Width() && corner.y >= 0 && corner.y <= Screen::Height() &&
               corner.z == 0;
    });
}

// All corners take part, so a different size counts as a different position too.
bool HasSamePosition(const RectTransform* rect, const RectTransform* other) {
    return RoundedCorners(rect) == RoundedCorners(other);
}

Rect GetScreenCoordinates(const RectTransform* rect) {
    const auto corners = Require(rect).WorldCorners();
    return {corners[0].XY(), (corners[2] - corners[0]).XY()};
}

Vector2 GetScreenCenterPosition(const RectTransform* rect) { return GetScreenCoordinates(rect).Center(); }

// One spacing per counted child also covers the gap beside the excluded one: total padding 20,
// spacing 8 and heights 30 and 40 give 106.
float GetOccupiedHeight(const LinearLayoutGroup* group, const RectTransform* exceptRt) {
    float height = Require(group).Padding().Total().y;
    for (const RectTransform* child : group->LayoutChildren())
        if (child != exceptRt) height += child->Height() + group->Spacing();
    return height;
}

float GetOccupiedWidth(const LinearLayoutGroup* group, const RectTransform* exceptRt) {
    float width = 0;
    for (const RectTransform* child : Require(group).LayoutChildren())
        if (child != exceptRt) width = std::max(width, child->Width());
    return width + group->Padding().Total().x;
}

void FitToAspect(RawImage* image, Vector2 baseSize, const Texture* texture) {
    if (texture && texture->Width() > 0 && texture->Height() > 0) {
        const float aspect = static_cast<float>(texture->Width()) / texture->Height();
        // With a base of 200 by 150, aspect 2 gives 200 by 100 and aspect 0.5 gives 75 by 150.
        baseSize = aspect > 1 ? Vector2(baseSize.x, baseSize.x / aspect) : Vector2(baseSize.y * aspect, baseSize.y);
    }
    RectOf(image)->SetSizeDelta(baseSize);
}

namespace ToggleGroupExtensions {

std::vector<Toggle*> GetToggles(const ToggleGroup* group) { return Require(group).Toggles(); }
int Count(const ToggleGroup* group) { return Engine::Count(GetToggles(group)); }

Toggle* Get(const ToggleGroup* group, int index) {
    if (index < 0 || index >= Count(group)) throw ArgumentOutOfRangeException("index");
    return GetToggles(group)[index];
}

void SetActive(const ToggleGroup* group, std::string_view toggleName) {
    // The list is a copy, so a handler that changes the group's members does not disturb the loop.
    for (Toggle* toggle : GetToggles(group))
        if (toggle->ObjectName() == toggleName) toggle->SetIsOn(true);
}

} // namespace ToggleGroupExtensions

} // namespace QudaPlatform
