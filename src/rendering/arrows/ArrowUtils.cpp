/*
 * Measures and samples a cubic Hermite curve given by its two end points and the tangent vectors
 * there. Both functions are pure: the length is integrated numerically from the curve's
 * derivative, and the samples come straight from the Hermite basis.
 */
#include "rendering/arrows/ArrowUtils.h"

namespace QudaPlatform::ArrowUtils {
namespace {

/// Five-point Gauss-Legendre quadrature over -1 to 1: nodes and weights.
constexpr std::pair<float, float> QUADRATURE[] = {{0, 0.5688889f},
                                                  {-0.5384693f, 0.47862867f},
                                                  {0.5384693f, 0.47862867f},
                                                  {-0.90617985f, 0.23692688f},
                                                  {0.90617985f, 0.23692688f}};

} // namespace

float ComputeSplineLength(Vector3 start, Vector3 startTangent, Vector3 end, Vector3 endTangent) {
    // Coefficients of the derivative, startTangent + linear * t + quadratic * t², whose magnitude
    // is the speed that the quadrature sums.
    const Vector3 linear = 6 * (end - start) - 4 * startTangent - 2 * endTangent;
    const Vector3 quadratic = 6 * (start - end) + 3 * (startTangent + endTangent);
    float length = 0;
    for (const auto& [node, weight] : QUADRATURE) {
        // Maps a node from -1..1 to 0..1; that halves the interval, hence the halved sum at the
        // end.
        const float t = (node + 1) / 2;
        length += weight * (startTangent + t * (linear + t * quadratic)).Magnitude();
    }
    return length / 2;
}

std::vector<Vector3> SampleSpline(Vector3 start, Vector3 startTangent, Vector3 end, Vector3 endTangent, int count) {
    std::vector<Vector3> points;
    for (int index = 0; index < count; ++index) {
        // Needs a count of at least 2; 20 points give steps of 1/19.
        const float t = index / (count - 1.0f);
        const float t2 = t * t;
        const float t3 = t2 * t;
        points.push_back((2 * t3 - 3 * t2 + 1) * start + (t3 - 2 * t2 + t) * startTangent + (3 * t2 - 2 * t3) * end +
                         (t3 - t2) * endTangent);
    }
    return points;
}

} // namespace QudaPlatform::ArrowUtils
