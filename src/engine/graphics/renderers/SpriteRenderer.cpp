/*
 * Draws a sprite as a textured quad whose vertices are rebuilt, when the mesh is asked for, only
 * if its area, UVs or colour have changed.
 */
#include "engine/graphics/renderers/SpriteRenderer.h"

namespace Engine {

void SpriteRenderer::Construct() {
    static const auto& material = MakePermanent<Material>("Unlit/Transparent");
    Renderer::Construct();
    CastShadows = false;
    SetSharedMaterial(material);
    _quad = Make<Mesh>();
}

Mesh* SpriteRenderer::CurrentMesh() {
    static const PropertyId MAIN_TEX = "_MainTex";
    if (!Sprite.IsAlive() || !Sprite->Texture.IsAlive()) return nullptr;
    // Set on every call because `wanted` leaves the texture out: another texture with equal rects
    // reuses the quad.
    PropertyBlock.SetTexture(MAIN_TEX, Sprite->Texture);

    // Mirrors about the local origin, not the sprite's centre: x from -1 with width 3 becomes 1
    // with width -3, spanning 1 to -2.
    const Vector2 flip(FlipX ? -1 : 1, FlipY ? -1 : 1);
    const Rect area(Sprite->LocalRect().Position() * flip, Sprite->LocalRect().Size() * flip);
    const std::tuple wanted(area, Sprite->UvRect(), Color32(Color));
    if (std::exchange(_built, wanted) == wanted) return _quad;

    MeshData& data = _quad->Edit();
    data.Clear();
    for (const Vector2 corner : {Vector2::Zero, Vector2::Up, Vector2::One, Vector2::Right}) {
        const Vector2 uv = Sprite->UvRect().NormalizedToPoint(corner);
        data.Vertices.emplace_back(area.Position() + area.Size() * corner);
        data.Normals.push_back(-Vector3::Forward);
        data.Colors.emplace_back(Color);
        data.Uvs[0].emplace_back(uv.x, uv.y, 0, 0);
    }
    data.AddQuad(0);
    return _quad;
}

// `_quad` and `_built` are not copied, so the two renderers never edit one mesh.
void SpriteRenderer::CopyFrom(const Component& original, const CopyMap& map) {
    Renderer::CopyFrom(original, map);
    const auto& source = static_cast<const SpriteRenderer&>(original);
    Sprite = source.Sprite;
    Color = source.Color;
    FlipX = source.FlipX;
    FlipY = source.FlipY;
}

} // namespace Engine
