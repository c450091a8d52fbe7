#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/Mesh.h"
#include "engine/math/Rect.h"
#include "visualizer/stickers/CurveData.h"

namespace QudaPlatform {

/// A sticker's mesh, measured for peeling: a curve over it from corner to corner, and each vertex's place beside that.
class StickerShape {
public:
    struct ControlPoint {
        Vector3 pos;
        Vector3 norm;
    };

    /// In mesh units.
    Vector2 MeshSize;
    Rect UVRect;

    /// The curve starts at the corner nearer to `cameraPosition`. Nothing when the texture coordinates are too few or
    /// too close together to measure by.
    static std::optional<StickerShape> Measure(const MeshData& mesh, Vector3 cameraPosition, int controlPointsCount,
                                               float extraLength);

    /// Where the vertices are when that share of the curve is still rolled around a cylinder and lifted.
    void Peel(const std::vector<Vector3>& flat, float progress, float radius, float peelDegrees,
              std::vector<Vector3>& result) const;
    std::string DescribeControlPoints() const;

private:
    struct Tip {
        int Index = 0;
        Vector2 Uv;
        ControlPoint Point;
    };

    bool ComputeTips(const MeshData& mesh, Vector3 cameraPosition);
    void CreateControlPoints(const MeshData& mesh, int count);
    void CreateCurves(float extraLength);
    void ComputeMeshData(const MeshData& mesh, Vector2 scale);

    Tip _start;
    Tip _end;
    std::vector<ControlPoint> _controlPoints;
    CurveData _positions;
    CurveData _normalsOffset;
    /// For each vertex, how far it lies along the line between the tips, and across it.
    std::vector<Vector2> _vertexData;
};

} // namespace QudaPlatform
