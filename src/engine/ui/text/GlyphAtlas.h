#pragma once

#include <map>
#include <tuple>

#include "engine/graphics/Texture.h"
#include "engine/ui/text/Font.h"

namespace Engine {

/// The one texture that all texts take their glyphs from. It lasts as long as any of them.
class GlyphAtlas final : public Object {
public:
    /// Larger text is magnified from this many pixels per em.
    static constexpr float LARGEST_SIZE = 256;

    struct Quad {
        Rect Pixels;
        Rect Uv;
    };

    static Ref<GlyphAtlas> Shared();
    /// Changes when a full atlas starts afresh, which outdates every quad given out before.
    static int Generation();

    /// The quad that shows a glyph whose pen stands at `origin`, on whole pixels.
    Quad Place(const FontFace& face, std::uint32_t glyph, float pixelsPerEm, Vector2 origin);
    Texture* GetTexture() const { return _texture; }

protected:
    void Construct() override;

private:
    Quad Add(const GlyphBitmap& bitmap);
    Vector2Int Allocate(Vector2Int size);
    void StartAfresh();

    Ref<Texture2D> _texture;
    /// By face, glyph, size and phase.
    std::map<std::tuple<const FontFace*, std::uint32_t, int, int>, Quad> _quads;
    Vector2Int _cursor;
    int _rowHeight = 0;
};

} // namespace Engine
