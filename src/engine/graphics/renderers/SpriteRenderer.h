#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/graphics/renderers/Renderer.h"

namespace Engine {

/// Draws a sprite in its object's xy plane. It starts with a shared "Unlit/Transparent" material.
class SpriteRenderer : public Renderer {
public:
    Ref<Engine::Sprite> Sprite;
    Engine::Color Color = Engine::Color::White;
    bool FlipX = false;
    bool FlipY = false;

    Mesh* CurrentMesh() override;

protected:
    void Construct() override;

private:
    void CopyFrom(const Component& original, const CopyMap& map) override;

    Ref<Mesh> _quad;
    /// The area, texture area and colour that the quad was built for.
    std::optional<std::tuple<Rect, Rect, Color32>> _built;
};

} // namespace Engine
