/*
 * Packs glyph bitmaps into one texture and tells where to draw them and what to sample. `Place`
 * looks a glyph up by face, size and phase; if it is new, it is rasterised, given room in a row by
 * `Allocate` and copied in. When the texture is full it is emptied, which makes quads handed out
 * earlier stale. `Generation` changes then, so whoever keeps quads must compare it and place the
 * glyphs again.
 */
#include "engine/ui/text/GlyphAtlas.h"

namespace Engine {
namespace {

constexpr int FIRST_SIDE = 1024;
constexpr int LARGEST_SIDE = 4096;
/// Clear pixels around each glyph, so that filtering does not reach its neighbour.
constexpr int GAP = 2;
// Sizes are rounded to quarters of a pixel, so that 13.1 and 13.0 share a bitmap.
constexpr int SIZES_PER_PIXEL = 4;
/// Small glyphs are rasterised at several fractions of a pixel, which keeps them both sharp and evenly spaced.
constexpr int PHASES = 3;
constexpr float LARGEST_PHASED_SIZE = 40;

int generation = 0;

} // namespace

// Only a handle is kept here, so the caller must hold the result for the atlas to stay shared.
Ref<GlyphAtlas> GlyphAtlas::Shared() {
    static Handle<GlyphAtlas> shared;
    const Ref<GlyphAtlas> atlas = shared ? Ref<GlyphAtlas>(shared) : Make<GlyphAtlas>();
    shared = atlas;
    return atlas;
}

int GlyphAtlas::Generation() { return generation; }

void GlyphAtlas::Construct() {
    _texture = Make<Texture2D>(FIRST_SIDE, FIRST_SIDE, TextureFormat::Alpha8);
    _texture->SetWrapMode(TextureWrapMode::Clamp);
}

GlyphAtlas::Quad GlyphAtlas::Place(const FontFace& face, std::uint32_t glyph, float pixelsPerEm, Vector2 origin) {
    const int phases = pixelsPerEm <= LARGEST_PHASED_SIZE ? PHASES : 1;
    // With three phases, 10.4 snaps to 10.333, which is pixel 10 and phase 1. With one phase it
    // snaps to 10 and the phase is 0.
    const float snapped = Math::Round(origin.x * phases) / phases;
    // Rounding down, also below zero, keeps the phase from being negative.
    const Vector2 pixel(std::floor(snapped), Math::Round(origin.y));
    const int phase = Math::RoundToInt((snapped - pixel.x) * PHASES);
    const int size = Math::RoundToInt(pixelsPerEm * SIZES_PER_PIXEL);

    const std::tuple key(&face, glyph, size, phase);
    auto known = _quads.find(key);
    if (known == _quads.end()) {
        // `Add` may clear `_quads`, so it has to finish before the new entry goes in.
        const Quad added = Add(face.Rasterise(glyph, 1.0f * size / SIZES_PER_PIXEL, 1.0f * phase / PHASES));
        known = _quads.emplace(key, added).first;
    }
    const Quad& quad = known->second;
    // Stored quads are relative to the pen, so one entry serves any position.
    return {{pixel + quad.Pixels.Min(), quad.Pixels.Size()}, quad.Uv};
}

GlyphAtlas::Quad GlyphAtlas::Add(const GlyphBitmap& bitmap) {
    const Vector2Int margin{GAP, GAP};
    const Vector2Int size{bitmap.Width, bitmap.Height};
    // A glyph too large for the texture gets an empty quad. Past this test, `Allocate` finds room
    // even if it has to start afresh.
    if (size.x + 2 * GAP > _texture->Width() || size.y + 2 * GAP > _texture->Height()) return {};
    const Vector2Int corner = Allocate(size + margin * 2) + margin;
    // Taken after `Allocate`, which may resize the texture and with it the row length used below.
    const std::span<std::uint8_t> pixels = _texture->RawData();
    for (int row = 0; row < size.y; ++row)
        std::copy_n(bitmap.Coverage.begin() + row * size.x, size.x,
                    pixels.begin() + (corner.y + row) * _texture->Width() + corner.x);
    _texture->Apply();

    // The quad takes in one clear pixel all round, for its edge to fade into when it is turned or scaled.
    const Rect texels = Rect(corner.ToVector2(), size.ToVector2()).Expanded(1);
    // One side serves both axes because the texture is square.
    const float side = _texture->Width();
    return {Rect(Vector2(bitmap.Left, bitmap.Bottom), size.ToVector2()).Expanded(1),
            {texels.Min() / side, texels.Size() / side}};
}

Vector2Int GlyphAtlas::Allocate(Vector2Int size) {
    // Moves up by the tallest glyph of the finished row and resets that height for the next.
    if (_cursor.x + size.x > _texture->Width()) _cursor = {0, _cursor.y + std::exchange(_rowHeight, 0)};
    if (_cursor.y + size.y > _texture->Height()) StartAfresh();
    const Vector2Int corner = _cursor;
    _cursor.x += size.x;
    _rowHeight = Math::Max(_rowHeight, size.y);
    return corner;
}

void GlyphAtlas::StartAfresh() {
    // Doubles from 1024 to 2048 and 4096; after that it is only emptied.
    const int side = Math::Min(2 * _texture->Width(), LARGEST_SIDE);
    _texture->Reinitialize(side, side);
    _quads.clear();
    _cursor = {};
    _rowHeight = 0;
    ++generation;
}

} // namespace Engine
