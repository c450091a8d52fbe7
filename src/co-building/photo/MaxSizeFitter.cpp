/*
 * Limits a rectangle to a maximum size within its parent, one axis at a time or both together when
 * an aspect ratio is set. ApplyLayout picks the way, and each way then looks at the anchors: a
 * stretched axis is sized by moving its anchors inwards, a fixed one through its size delta. Each
 * property is announced with Drive before it is written.
 */
#include "co-building/photo/MaxSizeFitter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/RectTransform.h"

namespace QudaPlatform::CoBuilding {
namespace {

// The tolerance is a millionth of the larger value; the tiny floor lets two zeros count as equal,
// since the comparison is strict.
bool Near(float a, float b) {
    return std::abs(a - b) <
           std::max(0.000001f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::min() * 8);
}

bool IsStretched(const RectTransform& rect, int axis) { return !Near(rect.AnchorMin()[axis], rect.AnchorMax()[axis]); }

} // namespace

void MaxSizeFitter::ApplyLayout(Axis axis) {
    // With a ratio the horizontal pass sets both axes and the vertical pass does nothing.
    const bool aspect = !Near(aspectRatioFit, 0);
    if (axis == Axis::Horizontal) return aspect ? FitAspect() : FitAxis(axis, maxWidth);
    if (!aspect) FitAxis(axis, maxHeight);
}

void MaxSizeFitter::FitAxis(Axis axis, float maximum) {
    RectTransform* rect = GetRectTransform();
    RectTransform* parent = rect->ParentRect();
    const int i = axis == Axis::Horizontal ? 0 : 1;
    if (IsStretched(*rect, i)) {
        if (!parent) return;
        const float size = i == 0 ? parent->Width() : parent->Height();
        if (size <= 0) return;
        // A parent 2000 wide with padding 0.1 and a maximum of 1000 gives min(1800, 1000) = 1000,
        // an inset of 0.25 and anchors at 0.25 and 0.75.
        const float target = std::min(size * (1 - paddingPercentage), maximum);
        const float inset = (size - target) * 0.5f / size;
        Vector2 min = rect->AnchorMin(), max = rect->AnchorMax();
        min[i] = inset;
        max[i] = 1 - inset;
        Drive(rect, i == 0 ? DrivenProperties::AnchorMinX | DrivenProperties::AnchorMaxX
                           : DrivenProperties::AnchorMinY | DrivenProperties::AnchorMaxY);
        // A fixed axis is only ever shrunk, and padding plays no part in it.
        rect->SetAnchors(min, max);
    } else if (rect->SizeDelta()[i] > maximum) {
        Vector2 size = rect->SizeDelta();
        size[i] = maximum;
        Drive(rect, i == 0 ? DrivenProperties::SizeDeltaX : DrivenProperties::SizeDeltaY);
        rect->SetSizeDelta(size);
    }
}

void MaxSizeFitter::FitAspect() {
    RectTransform* rect = GetRectTransform();
    RectTransform* parent = rect->ParentRect();
    if (!parent || parent->Width() <= 0 || parent->Height() <= 0) return;
    const float width = parent->Width(), height = parent->Height(), ratio = aspectRatioFit;
    const float availableWidth = std::min(width * (1 - paddingPercentage), maxWidth);
    const float availableHeight = std::min(height * (1 - paddingPercentage), maxHeight);
    float targetWidth = availableWidth, targetHeight = availableWidth / ratio;
    // With 1000 by 500 available and a ratio of 1.5, the full width would need a height of 667, so
    // the height is held at 500 and the width becomes 750.
    if (availableWidth / ratio > availableHeight) {
        targetHeight = availableHeight;
        targetWidth = ratio * availableHeight;
    }
    const float insetX = (width - targetWidth) * 0.5f / width, insetY = (height - targetHeight) * 0.5f / height;
    const bool stretchedX = IsStretched(*rect, 0), stretchedY = IsStretched(*rect, 1);
    Vector2 min = rect->AnchorMin(), max = rect->AnchorMax();
    if (stretchedX && stretchedY) {
        Drive(rect, DrivenProperties::Anchors);
        rect->SetAnchors({insetX, insetY}, {1 - insetX, 1 - insetY});
    } else if (!stretchedX && !stretchedY) {
        Drive(rect, DrivenProperties::SizeDelta);
        rect->SetSizeDelta({targetWidth, targetHeight});
    } else if (stretchedX) {
        Drive(rect, DrivenProperties::AnchorMinX | DrivenProperties::AnchorMaxX | DrivenProperties::SizeDeltaY);
        rect->SetAnchors({insetX, min.y}, {1 - insetX, max.y});
        rect->SetSizeDelta({rect->SizeDelta().x, targetHeight});
    } else {
        Drive(rect, DrivenProperties::AnchorMinY | DrivenProperties::AnchorMaxY | DrivenProperties::SizeDeltaX);
        rect->SetAnchors({min.x, insetY}, {max.x, 1 - insetY});
        rect->SetSizeDelta({targetWidth, rect->SizeDelta().y});
    }
}

} // namespace QudaPlatform::CoBuilding
