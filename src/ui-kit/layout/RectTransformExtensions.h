#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace Engine {
class LinearLayoutGroup;
class RawImage;
class Texture;
class Toggle;
class ToggleGroup;
} // namespace Engine

namespace QudaPlatform {

using namespace Engine;

void SetFullParentAnchors(RectTransform* rect);
void SetAnchorBottomStretchHorizontal(RectTransform* rect, float anchoredY, float height,
                                      float horizontalSizeDelta = 0);
void SetAnchorCenterVerticalStretchHorizontal(RectTransform* rect, float height);
void SetAnchorLeftCenter(RectTransform* rect, Vector2 size, Vector2 anchoredPosition = {});
void SetAnchorLeftCenterPivotCenter(RectTransform* rect, Vector2 size);
void SetAnchorCenter(RectTransform* rect, Vector2 size, Vector2 anchoredPosition = {});
void SetFullStretchWithPadding(RectTransform* rect, float left, float right, float bottom, float top);
void SetStretchHorizontalCenterVerticalWithOutsets(RectTransform* rect, float height, float horizontalOutset);
void AlignAnchoredPositionAndSize(RectTransform* rect, const RectTransform* from);

/// These four take world corners for screen pixels, as they are on an overlay canvas.
bool IsWithinScreen(const RectTransform* rect);
bool HasSamePosition(const RectTransform* rect, const RectTransform* other);
Rect GetScreenCoordinates(const RectTransform* rect);
Vector2 GetScreenCenterPosition(const RectTransform* rect);

/// How far an edge lies inwards from its anchor.
inline float GetTop(const RectTransform* rect) { return -Require(rect).OffsetMax().y; }
inline float GetBottom(const RectTransform* rect) { return Require(rect).OffsetMin().y; }
inline float GetLeft(const RectTransform* rect) { return Require(rect).OffsetMin().x; }
inline float GetRight(const RectTransform* rect) { return -Require(rect).OffsetMax().x; }

/// The other children's heights, each with one spacing, and the padding.
float GetOccupiedHeight(const LinearLayoutGroup* group, const RectTransform* exceptRt = nullptr);
/// The width of the widest other child, and the padding.
float GetOccupiedWidth(const LinearLayoutGroup* group, const RectTransform* exceptRt = nullptr);

/// Gives the image the texture's shape, with its longer side as in `baseSize`.
void FitToAspect(RawImage* image, Vector2 baseSize, const Texture* texture);

namespace ToggleGroupExtensions {
std::vector<Toggle*> GetToggles(const ToggleGroup* group);
int Count(const ToggleGroup* group);
Toggle* Get(const ToggleGroup* group, int index);
/// Switches on every member whose object has that name.
void SetActive(const ToggleGroup* group, std::string_view toggleName);
} // namespace ToggleGroupExtensions

} // namespace QudaPlatform
