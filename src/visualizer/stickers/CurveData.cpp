/*
 * Builds a smooth curve through given points from polynomial pieces and finds places on it by
 * distance travelled instead of by t. ComputeCurve fills the pieces, and each tabulates its own
 * arc length as soon as its coefficients are set. GetCoords then turns a distance into a piece and
 * a t, from which points and tangents are evaluated.
 */
#include "visualizer/stickers/CurveData.h"

#include <algorithm>

#include "engine/core/Collections.h"

namespace QudaPlatform {
namespace {

constexpr int INTERVALS = SegmentData::nPoints + 1;

} // namespace

void SegmentData::SetCubic(Vector3 p0, Vector3 p1, Vector3 t0, Vector3 t1) {
    Set(2 * (p0 - p1) + t0 + t1, 3 * (p1 - p0) - t1 - 2 * t0, t0, p0);
}

void SegmentData::Set(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    _a = a;
    _b = b;
    _c = c;
    _d = d;
    ComputeLength();
}

// Adds up straight chords between 102 samples. Entry 0 stays 0 and no later entry is smaller than
// the one before, as the search in LenghtToRatio needs.
void SegmentData::ComputeLength() {
    Vector3 previous = Evaluate(0);
    for (int sample = 1; sample <= INTERVALS; ++sample) {
        const Vector3 point = Evaluate(static_cast<float>(sample) / INTERVALS);
        _lengths[sample] = _lengths[sample - 1] + Vector3::Distance(std::exchange(previous, point), point);
    }
    length = _lengths.back();
}

float SegmentData::LenghtToRatio(float distance) const {
    // Finds the first entry beyond the distance, so the entries on either side differ and
    // InverseLerp has a real span. Halfway between entries 50 and 51 gives 50.5 / 101 = 0.5.
    const auto after = std::ranges::upper_bound(_lengths, distance);
    if (after == _lengths.begin()) return 0;
    if (after == _lengths.end()) return 1;
    const auto before = std::prev(after);
    return (static_cast<float>(before - _lengths.begin()) + Math::InverseLerp(*before, *after, distance)) / INTERVALS;
}

CurveData CurveData::ComputeCurve(const std::vector<Vector3>& points, float extension) {
    const int last = Count(points) - 1;
    const auto chord = [&](int from) { return Vector3::Distance(points.at(from), points.at(from + 1)); };
    // At an inner point, scaled for one of the two segments that meet there.
    const auto tangent = [&](int point, int segment) {
        // With chords of 1 and 3 the two segments get 1/4 and 3/4 of the same vector: one
        // direction, so no kink at the point.
        return (points.at(point + 1) - points.at(point - 1)) * (chord(segment) / (chord(point - 1) + chord(point)));
    };

    CurveData curve;
    curve.segments.resize(points.size());
    curve.segments.at(0).SetQuad0(points.at(0), points.at(1), tangent(1, 0));
    for (int index = 1; index < last - 1; ++index)
        curve.segments[index].SetCubic(points[index], points[index + 1], tangent(index, index),
                                       tangent(index + 1, index));
    SegmentData& closing = curve.segments[last - 1];
    closing.SetQuad1(points[last - 1], points[last], tangent(last - 1, last - 1));
    curve.segments[last].SetLinear(points[last], points[last] + closing.EvalTangent(1).Normalized() * extension);

    for (const SegmentData& segment : curve.segments) curve.length += segment.length;
    return curve;
}

CurveData::Coords CurveData::GetCoords(float distance) const {
    distance = Math::Clamp(distance, 0.0f, length);
    for (int index = 0; index < Count(segments); ++index) {
        const SegmentData& segment = segments[index];
        if (distance <= segment.length) return {index, segment.LenghtToRatio(distance)};
        distance -= segment.length;
    }
    // Catches what rounding in the subtractions leaves over at the far end.
    return {Count(segments) - 1, 1};
}

Vector3 CurveData::EvaluateTangent(float distance) const {
    const Coords coords = GetCoords(distance);
    return segments.at(coords.Segment).EvalTangent(coords.Ratio);
}

} // namespace QudaPlatform
