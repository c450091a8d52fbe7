#pragma once

#include "engine/graphics/Texture.h"

namespace Engine {

/// A rectangle of a texture, with what it takes to show it in the interface or the scene.
class Sprite : public GraphicsAsset {
public:
    Ref<Engine::Texture> Texture;
    /// In pixels of the texture.
    Engine::Rect Rect;
    /// As a fraction of the rectangle.
    Vector2 Pivot;
    float PixelsPerUnit;
    /// The left, bottom, right and top margins that slicing does not stretch, in pixels.
    Vector4 Border;

    /// Without a rectangle it takes the whole texture.
    explicit Sprite(Ref<Engine::Texture> texture, std::optional<Engine::Rect> rect = {}, Vector2 pivot = Vector2::Half,
                    float pixelsPerUnit = 100, Vector4 border = {})
        : Texture(std::move(texture)),
          Rect(rect ? *rect : Engine::Rect({}, Require(Texture).Size().ToVector2())),
          Pivot(pivot),
          PixelsPerUnit(pixelsPerUnit),
          Border(border) {}

    /// The pivot in pixels from the rectangle's bottom left corner.
    Vector2 PixelPivot() const { return Pivot * Rect.Size(); }

    /// The rectangle in texture coordinates.
    Engine::Rect UvRect() const {
        const Vector2 size = Require(Texture).Size().ToVector2();
        return {Rect.Position() / size, Rect.Size() / size};
    }

    /// The rectangle in scene units, around the pivot.
    Engine::Rect LocalRect() const {
        const Vector2 size = Rect.Size() / PixelsPerUnit;
        return {-Pivot * size, size};
    }
};

} // namespace Engine
