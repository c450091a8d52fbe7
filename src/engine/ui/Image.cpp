/*
 * Turns sprites and textures into quads and fans. `Image` picks a builder by its type: one quad,
 * up to nine slices, a grid of tiles, or a part cut out by the fill amount. Positions and texture
 * coordinates are cut by the same fractions, so a fill uncovers the picture instead of squeezing
 * it. `RawImage` draws one quad, or, given content areas, only the merged cells that
 * `ContentCells` finds, clipped to the part of the texture on show.
 */
#include "engine/ui/Image.h"

#include "engine/core/Collections.h"

#include "engine/ui/Canvas.h"

namespace Engine {
namespace {

// Bounds the mesh of a tiny sprite on a large area to roughly 128 * 128 = 16384 quads.
constexpr int MAX_TILES_PER_AXIS = 128;

/// The part of `whole` that `fraction` is of the unit square.
Rect PartOf(Rect whole, Rect fraction) {
    // The fraction from 0.75 to 1 of a rectangle that starts at 10 and is 200 wide starts at 160
    // and is 50 wide.
    return {whole.Min() + whole.Size() * fraction.Min(), whole.Size() * fraction.Size()};
}

/// The four lines that cut a rectangle into nine, by borders at the left, bottom, right and top.
std::array<Vector2, 4> SliceLines(Rect area, Vector2 lowBorder, Vector2 highBorder) {
    return {area.Min(), area.Min() + lowBorder, area.Max() - highBorder, area.Max()};
}

void ResizeTo(RectTransform& rect, Vector2 size) {
    // With both anchors at one point, the size delta is the size itself.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(size);
}

} // namespace

void Image::SetSprite(Sprite* sprite) {
    if (sprite == GetSprite()) return;
    // Must be read before the change, since `NativeSize` looks at the current sprite. Sprites of
    // equal size then swap without a layout rebuild.
    const Vector2 formerSize = NativeSize();
    Change(_settings.Sprite, sprite);
    if (NativeSize() != formerSize) Layout::MarkForRebuild(GetRectTransform());
}

void Image::SetImageType(ImageType type) {
    Change(_settings.Type, type);
    // `Measure` depends on the type, so the preferred size may differ now.
    Layout::MarkForRebuild(GetRectTransform());
}

void Image::SetFill(FillMethod method, FillOrigin origin, bool clockwise) {
    Change(_settings.Method, method);
    Change(_settings.Origin, origin);
    Change(_settings.Clockwise, clockwise);
    SetImageType(ImageType::Filled);
}

Vector2 Image::NativeSize() const {
    const Sprite* sprite = GetSprite();
    return sprite ? sprite->Rect.Size() * Canvas::REFERENCE_PIXELS_PER_UNIT / sprite->PixelsPerUnit : Vector2::Zero;
}

void Image::SetNativeSize() {
    if (GetSprite()) ResizeTo(*GetRectTransform(), NativeSize());
}

Texture* Image::MainTexture() const { return GetSprite() ? GetSprite()->Texture.Get() : nullptr; }

MaskSource Image::SoftMaskSource() const {
    const Rect area = GetRectTransform()->GetRect();
    // An empty sprite has a native size of zero, by which `FitAspect` would divide.
    if (!MainTexture() || GetSprite()->Rect.IsEmpty()) return {nullptr, area};
    return {MainTexture(), PreserveAspect() ? FitAspect(area) : area, GetSprite()->UvRect()};
}

LayoutSize Image::Measure(Axis axis) const {
    const bool fitsAnySize = !GetSprite() || GetImageType() == ImageType::Sliced || GetImageType() == ImageType::Tiled;
    return fitsAnySize ? LayoutSize{} : LayoutSize{.Preferred = On(axis, NativeSize())};
}

void Image::PopulateMesh(UiMesh& mesh, float) {
    const Rect area = GetRectTransform()->GetRect();
    if (area.IsEmpty()) return;
    const bool hasSprite = MainTexture() && !GetSprite()->Rect.IsEmpty();
    const Rect uv = hasSprite ? GetSprite()->UvRect() : Rect::Unit;
    if (hasSprite && GetImageType() == ImageType::Sliced) return AddSlices(mesh, area, uv);
    if (hasSprite && GetImageType() == ImageType::Tiled) return AddTiles(mesh, area, uv);

    const Rect shown = hasSprite && PreserveAspect() ? FitAspect(area) : area;
    // The amount is clamped when set, so comparing with exactly 1 and 0 is enough. The fill
    // builders below only see amounts between them.
    if (GetImageType() != ImageType::Filled || FillAmount() == 1) return mesh.AddQuad(shown, uv, GetColor());
    if (FillAmount() == 0) return;
    if (_settings.Method == FillMethod::Radial) return AddRadialFill(mesh, shown, uv);
    AddLinearFill(mesh, shown, uv);
}

Rect Image::FitAspect(Rect area) const {
    // An area of 200 by 100 and a native size of 50 by 50 give room for 4 and 2 times the size.
    // The smaller wins, for 100 by 100, and the pivot shares out the 100 units left over: 0.5
    // centres the image.
    const Vector2 room = area.Size() / NativeSize();
    const Vector2 size = NativeSize() * Math::Min(room.x, room.y);
    return {area.Min() + (area.Size() - size) * GetRectTransform()->Pivot(), size};
}

void Image::AddSlices(UiMesh& mesh, Rect area, Rect uv) const {
    const Sprite& sprite = *GetSprite();
    const Vector2 low = Vector2(sprite.Border.x, sprite.Border.y) / sprite.Rect.Size();
    const Vector2 high = Vector2(sprite.Border.z, sprite.Border.w) / sprite.Rect.Size();
    Vector2 size = NativeSize() / PixelsPerUnitMultiplier();
    // Borders that do not fit shrink on both axes alike, which keeps round corners round.
    const Vector2 crowding = (low + high) * size / area.Size();
    // Two borders of 25 on an area 25 wide crowd it by 2, so both become 12.5 and the middle
    // column vanishes. The height of the borders halves too.
    size /= Math::Max(1.0f, crowding.x, crowding.y);

    const auto lines = SliceLines(area, low * size, high * size);
    const auto uvLines = SliceLines(uv, low * uv.Size(), high * uv.Size());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const auto cell = [&](const std::array<Vector2, 4>& at) {
                return Rect::FromMinMax(at[column].x, at[row].y, at[column + 1].x, at[row + 1].y);
            };
            // Without borders the outer cells are empty and a single quad remains.
            if (!cell(lines).IsEmpty()) mesh.AddQuad(cell(lines), cell(uvLines), GetColor());
        }
    }
}

void Image::AddTiles(UiMesh& mesh, Rect area, Rect uv) const {
    // Tiles grow where the limit would be passed: an area 1280 wide with tiles of 5 gets tiles of
    // 10.
    const Vector2 tile = Vector2::Max(NativeSize() / PixelsPerUnitMultiplier(), area.Size() / MAX_TILES_PER_AXIS);
    const Vector2Int count = Vector2Int::Ceil(area.Size() / tile);
    for (int row = 0; row < count.y; ++row) {
        for (int column = 0; column < count.x; ++column) {
            const Vector2 corner = area.Min() + tile * Vector2(column, row);
            // The last tile is cut off, not squeezed: 250 units with tiles of 100 end in a tile 50
            // wide that shows half the sprite's width.
            const Vector2 size = Vector2::Min(tile, area.Max() - corner);
            mesh.AddQuad({corner, size}, {uv.Min(), uv.Size() * size / tile}, GetColor());
        }
    }
}

void Image::AddLinearFill(UiMesh& mesh, Rect area, Rect uv) const {
    const float amount = FillAmount();
    const Rect part = _settings.Method == FillMethod::Horizontal
                          ? Rect(_settings.Origin == FillOrigin::Right ? 1 - amount : 0, 0, amount, 1)
                          : Rect(0, _settings.Origin == FillOrigin::Top ? 1 - amount : 0, 1, amount);
    mesh.AddQuad(PartOf(area, part), PartOf(uv, part), GetColor());
}

void Image::AddRadialFill(UiMesh& mesh, Rect area, Rect uv) const {
    const auto vertexAt = [&](Vector2 point) {
        return UiVertex{area.Min() + area.Size() * point, uv.Min() + uv.Size() * point, GetColor()};
    };
    const auto edgeAt = [&](float swept) {
        // Relies on the order of `FillOrigin`: bottom gives -90 degrees, right 0, top 90 and left
        // 180.
        const float degrees = 90 * (static_cast<int>(_settings.Origin) - 1) + (_settings.Clockwise ? -swept : swept);
        const Vector2 direction(std::cos(degrees * Math::DEG_TO_RAD), std::sin(degrees * Math::DEG_TO_RAD));
        // Dividing by twice the larger component pushes the point out to the edge of the unit
        // square. At 45 degrees both become 0.5, which is the corner (1, 1).
        return vertexAt(Vector2::Half + direction / (2 * Math::Max(std::abs(direction.x), std::abs(direction.y))));
    };
    const float sweep = 360 * FillAmount();
    std::vector<UiVertex> corners{vertexAt(Vector2::Half), edgeAt(0)};
    // A fill starts at the middle of an edge, so corners come at 45, 135, 225 and 315 degrees.
    // Half a turn passes two of them. The strict comparison avoids a duplicate when the sweep ends
    // right on a corner.
    for (int corner = 45; corner < sweep; corner += 90) corners.push_back(edgeAt(corner));
    corners.push_back(edgeAt(sweep));
    // Past half a turn the shape is no longer convex, but the centre, which comes first, still
    // sees all of it.
    mesh.AddFan(corners);
}

void Image::CopyFrom(const Component& original, const CopyMap& map) {
    Graphic::CopyFrom(original, map);
    _settings = static_cast<const Image&>(original)._settings;
}

void RawImage::SetNativeSize() {
    if (_texture) ResizeTo(*GetRectTransform(), _texture->Size().ToVector2() * _uvRect.Size());
}

void RawImage::PopulateMesh(UiMesh& mesh, float) {
    const Rect area = GetRectTransform()->GetRect();
    // `place` divides by the size of the shown part, so it must not be zero.
    if (area.IsEmpty() || _uvRect.width == 0 || _uvRect.height == 0) return;
    // No list draws the whole quad, whereas an empty list draws nothing.
    if (!_contentAreas || !_texture) return mesh.AddQuad(area, _uvRect, GetColor());
    const auto place = [&](Vector2 uv) { return area.Min() + (uv - _uvRect.Min()) / _uvRect.Size() * area.Size(); };
    for (const Rect cell : ContentCells()) {
        const Rect uv = Rect::Intersection(cell, _uvRect);
        if (!uv.IsEmpty()) mesh.AddQuad(Rect::FromMinMax(place(uv.Min()), place(uv.Max())), uv, GetColor());
    }
}

std::vector<Rect> RawImage::ContentCells() const {
    // Coarse enough to keep the mesh small, fine enough to leave most of the empty space out.
    constexpr int CELL = 32;
    const Vector2Int pixels = _texture->Size();
    // Rounded up, so 100 pixels take 4 cells, the last only partly filled.
    const int columns = (pixels.x + CELL - 1) / CELL, rows = (pixels.y + CELL - 1) / CELL;
    std::vector<bool> isUsed(static_cast<size_t>(columns) * rows);
    for (const Rect area : *_contentAreas) {
        // Filtering reads a texel beyond the edge.
        const Vector2 min = area.Min() * pixels.ToVector2() - Vector2::One;
        const Vector2 max = area.Max() * pixels.ToVector2() + Vector2::One;
        // Areas wholly outside must go before the clamping below, which would otherwise mark cells
        // at the border for them.
        if (area.IsEmpty() || max.x <= 0 || max.y <= 0 || min.x >= pixels.x || min.y >= pixels.y) continue;
        // Both ends are inclusive. Pixels 40 to 60 widen to 39 to 61 and mark cell 1 alone; 32 to
        // 64 widen to 31 to 65 and mark cells 0 to 2.
        const int left = Math::Max(Math::FloorToInt(min.x) / CELL, 0),
                  right = Math::Min(Math::CeilToInt(max.x) / CELL, columns - 1);
        const int bottom = Math::Max(Math::FloorToInt(min.y) / CELL, 0),
                  top = Math::Min(Math::CeilToInt(max.y) / CELL, rows - 1);
        for (int row = bottom; row <= top; ++row)
            for (int column = left; column <= right; ++column)
                isUsed[static_cast<size_t>(row) * columns + column] = true;
    }
    // Runs of cells along each row, stacked where the rows above repeat them.
    std::vector<RectInt> runs;
    std::vector<RectInt> open;
    // The extra round after the last row finds no runs, which moves everything still open into
    // `runs`.
    for (int row = 0; row <= rows; ++row) {
        std::vector<RectInt> current;
        for (int column = 0; row < rows && column < columns;) {
            if (!isUsed[static_cast<size_t>(row) * columns + column]) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < columns && isUsed[static_cast<size_t>(row) * columns + column]) ++column;
            current.push_back({start, row, column - start, 1});
        }
        for (RectInt& run : current)
            if (auto above =
                    std::ranges::find_if(open, [&](const RectInt& o) { return o.x == run.x && o.width == run.width; });
                above != open.end()) {
                // Takes over the run above if it has the same start and width: cells 2 to 4 in
                // rows 0 and 1 become one rectangle of height 2. What stays in `open` has ended
                // and is final.
                run = {run.x, above->y, run.width, above->height + 1};
                open.erase(above);
            }
        runs.insert(runs.end(), open.begin(), open.end());
        open = std::move(current);
    }
    const Vector2 scale = Vector2::One * static_cast<float>(CELL) / pixels.ToVector2();
    return Map(runs, [&](const RectInt& run) {
        const Vector2 min = Vector2(static_cast<float>(run.x), static_cast<float>(run.y)) * scale;
        // The last cell can reach past the texture: 4 cells on 100 pixels end at 1.28, which is
        // cut to 1.
        const Vector2 max =
            Vector2::Min(Vector2(static_cast<float>(run.x + run.width), static_cast<float>(run.y + run.height)) * scale,
                         Vector2::One);
        return Rect::FromMinMax(min, max);
    });
}

void RawImage::CopyFrom(const Component& original, const CopyMap& map) {
    Graphic::CopyFrom(original, map);
    _texture = static_cast<const RawImage&>(original)._texture;
    _uvRect = static_cast<const RawImage&>(original)._uvRect;
    _contentAreas = static_cast<const RawImage&>(original)._contentAreas;
}

} // namespace Engine
