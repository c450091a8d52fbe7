/*
 * Builds line and arrow records: checks the curve's length against the offsets, then stores the
 * ends and control points already shifted. The renderers therefore take the stored points as they
 * are and apply no offsets themselves.
 */
#include "rendering/arrows/LineData.h"

#include "rendering/arrows/ArrowUtils.h"

namespace QudaPlatform {

LineData::LineData(Vector3 start, Vector3 end, Vector3 startTangent, Vector3 endTangent, float startOffset,
                   float endOffset, float size, Color color, LineStyle style, bool depthAware)
    : size(size), color(color), style(style), DepthAware(depthAware) {
    // The parameters hide the members of the same name, so this measures the unshifted curve.
    // Subtracting the ends turns control points into the vectors that the spline functions expect.
    const float length = ArrowUtils::ComputeSplineLength(start, startTangent - start, end, endTangent - end);
    // A length of 2 with offsets 0.5 and 1 passes; an end offset of 3 fails. The points are filled
    // in either way.
    isValidArrowData = length - endOffset + startOffset > 0 && length >= endOffset && length + startOffset >= 0;

    // Each control point moves along with its end, which leaves the tangent vectors unchanged.
    const Vector3 startShift = (startTangent - start).Normalized() * startOffset;
    const Vector3 endShift = (endTangent - end).Normalized() * endOffset;
    this->start = start + startShift;
    this->startTangent = startTangent + startShift;
    this->end = end + endShift;
    this->endTangent = endTangent + endShift;
}

ArrowData::ArrowData(Vector3 start, Vector3 end, Vector3 startTangent, Vector3 endTangent, float startOffset,
                     float endOffset, bool startTip, bool endTip, Color32 color, Tavo::MekLib::Part* partReference,
                     bool depthAware)
    : LineData(start, end, startTangent, endTangent, startOffset, endOffset, LINE_WIDTH, color, LineStyle::Solid,
               depthAware),
      startTip(startTip),
      endTip(endTip),
      Part(partReference) {}

Color32 ArrowData::ArrowColorToColor(ArrowColor arrowColor) {
    switch (arrowColor) {
    case ArrowColor::Green: return {36, 148, 70};
    case ArrowColor::LightGreen: return {161, 192, 73};
    case ArrowColor::Yellow: return {241, 202, 0};
    case ArrowColor::LightBlue: return {0, 157, 224};
    case ArrowColor::White: return {255, 255, 255};
    case ArrowColor::Blue: return {19, 98, 170};
    case ArrowColor::Pink: return {196, 0, 121};
    case ArrowColor::Orange: return {213, 123, 22};
    case ArrowColor::Black: return {30, 30, 28};
    // Default and Red have no case of their own and end here.
    default: return {194, 0, 18};
    }
}

} // namespace QudaPlatform
