#pragma once

#include "engine/graphics/renderers/Renderer.h"
#include "engine/math/Curve.h"

namespace Engine {

/// Whether u runs from 0 to 1 over the whole strip, or counts its length in scene units.
enum class LineTextureMode { Stretch, Tile };

/// What a line renderer draws.
struct LineShape {
    std::vector<Vector3> Points;
    /// Otherwise the points are in the object's space. Widths are always in world units.
    bool UseWorldSpace = true;
    /// Over the fraction of the length. The strip is cut at each key, so that steps such as arrow heads stay sharp.
    Curve WidthCurve = Curve::Constant(0, 1, 1);
    float WidthMultiplier = 1;
    Color StartColor = Color::White;
    Color EndColor = Color::White;
    LineTextureMode TextureMode = LineTextureMode::Stretch;
};

/// Draws a strip through points that always faces the camera; v runs across it.
class LineRenderer : public Renderer, public LineShape {
public:
    Mesh* CurrentMesh() override;
    Mesh* MeshFor(const Camera& camera) override;

private:
    bool IsInWorldSpace() const override { return true; }
    void CopyFrom(const Component& original, const CopyMap& map) override;
    std::vector<Vector3> WorldPoints() const;

    Ref<Mesh> _strip;
};

} // namespace Engine
