#pragma once

#include "rendering/pipeline/RenderPass.h"

namespace QudaPlatform {

/// Draws the main light's shadows into an atlas with one tile a cascade, and tells the shaders how to read it.
class ShadowPass final : public IRenderPass {
public:
    std::optional<TransientRenderPassData> AddUnsafeRenderPass(const RenderPassContext& frame) override;
    RenderPassType GetPassType() const override { return RenderPassType::Shadows; }
    bool IsEnabledAndSupported(const RenderPassContext& frame) override;
    std::string_view GetPassShaderKeywordToggle() const override { return "_TAVO_ENABLE_SHADOWS"; }

    /// `split` is the number of tiles along a side of the atlas.
    static Vector2Int GetTileOffset(int index, int split) { return {index % split, index / split}; }
    static void SetCascadeData(ShadowSampleData& data, int index, Vector4 cullingSphere, int tileSize);
    /// From the world to a tile's atlas coordinates, with depth from 0 to 1.
    static Matrix4x4 ConvertToAtlasMatrix(const Matrix4x4& projection, const Matrix4x4& view, Vector2 offset,
                                          float scale);
};

} // namespace QudaPlatform
