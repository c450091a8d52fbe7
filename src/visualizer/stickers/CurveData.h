#pragma once

#include <array>
#include <vector>

#include "engine/math/Vector.h"

namespace QudaPlatform {
using namespace Engine;

/// One cubic piece of a curve, for t from 0 to 1, with a table of its arc length.
class SegmentData {
public:
    static constexpr int nPoints = 100;

    float length = 0;

    /// All run from `p0` to `p1`; `t0` and `t1` are the tangents there.
    void SetCubic(Vector3 p0, Vector3 p1, Vector3 t0, Vector3 t1);
    void SetQuad0(Vector3 p0, Vector3 p1, Vector3 t1) { Set({}, p0 - p1 + t1, 2 * (p1 - p0) - t1, p0); }
    void SetQuad1(Vector3 p0, Vector3 p1, Vector3 t0) { Set({}, p1 - p0 - t0, t0, p0); }
    void SetLinear(Vector3 p0, Vector3 p1) { Set({}, {}, p1 - p0, p0); }

    Vector3 Evaluate(float t) const { return ((_a * t + _b) * t + _c) * t + _d; }
    Vector3 EvalTangent(float t) const { return (3 * t * _a + 2 * _b) * t + _c; }
    /// The t at that distance from the start.
    float LenghtToRatio(float distance) const;
    Vector3 EvaluateByLength(float distance) const { return Evaluate(LenghtToRatio(distance)); }
    Vector3 EvaluateTangentByLength(float distance) const { return EvalTangent(LenghtToRatio(distance)); }

private:
    void Set(Vector3 a, Vector3 b, Vector3 c, Vector3 d);
    void ComputeLength();

    Vector3 _a;
    Vector3 _b;
    Vector3 _c;
    Vector3 _d;
    std::array<float, nPoints + 2> _lengths{};
};

/// A smooth curve through points, addressed by the distance along it.
struct CurveData {
    struct Coords {
        int Segment = 0;
        float Ratio = 0;
    };

    std::vector<SegmentData> segments;
    float length = 0;

    /// Needs three points at least. It goes straight on for `extension` beyond the last.
    static CurveData ComputeCurve(const std::vector<Vector3>& points, float extension);

    Coords GetCoords(float distance) const;
    Vector3 Evaluate(Coords coords) const { return segments.at(coords.Segment).Evaluate(coords.Ratio); }
    Vector3 Evaluate(float distance) const { return Evaluate(GetCoords(distance)); }
    Vector3 EvaluateRel(float share) const { return Evaluate(share * length); }
    Vector3 EvaluateTangent(float distance) const;
};

} // namespace QudaPlatform
