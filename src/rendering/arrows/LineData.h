#pragma once

#include "engine/core/Describe.h"
#include "engine/math/Color.h"

namespace Tavo::MekLib {
class Part;
}

namespace QudaPlatform {

using namespace Engine;

enum class LineStyle { Solid, Dash, Dot, DashDot, DashDotDot };
DESCRIBE_ENUM(LineStyle, Solid, Dash, Dot, DashDot, DashDotDot)

/// The colour ids of the instructions' arrows.
enum class ArrowColor { Default, Red, Green, LightGreen, Yellow, LightBlue, White, Blue, Pink, Orange, Black };

/// A curved line in world space. Its tangents are control points, not directions.
struct LineData {
    /// A positive offset moves an end towards its control point.
    LineData(Vector3 start, Vector3 end, Vector3 startTangent, Vector3 endTangent, float startOffset, float endOffset,
             float size, Color color, LineStyle style, bool depthAware);
    virtual ~LineData() = default;

    Vector3 start;
    Vector3 end;
    Vector3 startTangent;
    Vector3 endTangent;
    /// The width.
    float size;
    Color color;
    LineStyle style;
    /// Bricks in front of it hide it.
    bool DepthAware;
    /// The curve is long enough for its offsets.
    bool isValidArrowData;
};

/// The line that leads from an exploded part to its place.
struct ArrowData final : LineData {
    static constexpr float LINE_WIDTH = 0.1f;

    ArrowData(Vector3 start, Vector3 end, Vector3 startTangent, Vector3 endTangent, float startOffset, float endOffset,
              bool startTip, bool endTip, Color32 color, Tavo::MekLib::Part* partReference, bool depthAware);
    ArrowData(Vector3 start, Vector3 end, Vector3 startTangent, Vector3 endTangent, float startOffset, float endOffset,
              bool startTip, bool endTip, ArrowColor arrowColor, Tavo::MekLib::Part* partReference, bool depthAware)
        : ArrowData(start, end, startTangent, endTangent, startOffset, endOffset, startTip, endTip,
                    ArrowColorToColor(arrowColor), partReference, depthAware) {}

    bool startTip;
    bool endTip;
    Tavo::MekLib::Part* Part;

    /// Red for an id that names no colour.
    static Color32 ArrowColorToColor(ArrowColor arrowColor);
};

} // namespace QudaPlatform
