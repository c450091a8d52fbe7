/*
 * Breaks a text into lines, picks its font size and turns its glyphs into textured quads. A change
 * of words or format drops the typesetter, marks mesh and layout, and raises `Changed`; the next
 * query builds a new typesetter. Line widths and heights are in em until multiplied by the font
 * size, so one shaped text serves every size. Drawing and link hits both go through
 * `ArrangeGlyphs`, which keeps them in agreement.
 */
#include "engine/ui/Text.h"

#include "engine/graphics/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/TextLayout.h"

#include <cmath>
#include <optional>

namespace Engine {
namespace {

/// Text in the scene is rasterised at this size, since it may be seen from anywhere.
constexpr float SCENE_PIXELS_PER_EM = 96;
/// Auto-sizing chooses among this many sizes.
constexpr int SIZE_STEPS = 48;
// In interface units. It absorbs rounding when a text gets exactly the room it measured, which
// could otherwise shrink it or cut it off.
constexpr float FIT_TOLERANCE = 1e-2f;

// A tint holds red, green, blue and alpha from the highest byte down. Its alpha is multiplied by
// the text's, so tinted words fade along: 0x80 in a text at 0.5 gives about 0.25.
Color GlyphColor(const TextLayout::Glyph& glyph, Color textColor) {
    return glyph.Tint ? Color::FromHex(*glyph.Tint >> 8, (*glyph.Tint & 0xFF) / 255.0f * textColor.a) : textColor;
}

} // namespace

/// One text in one format: finds its size and its lines for any rectangle.
class Text::Typesetter {
public:
    // The text and format are fixed from here on, and so the cached measurements never need to be
    // cleared.
    Typesetter(std::string_view text, const Font& font, const TextFormat& format)
        : _layout(text, font, format.Weight, format.RichText), _format(format) {}

    Vector2 Measure(float maxWidth) const {
        // Layouts and height fitters ask on every pass, mostly at the widths that they asked at before: the one that
        // the text stands at and no limit at all. A balanced text breaks its lines a dozen times to be measured.
        std::optional<Measured>& measured = std::isfinite(maxWidth) ? _atWidth : _unwrapped;
        // Another finite width replaces the one remembered, but leaves the unlimited measurement
        // alone.
        if (!measured || measured->MaxWidth != maxWidth) {
            const float size = _format.AutoSize ? _format.FontSizeMax : _format.FontSize;
            const TextLayout::Lines lines = Break(maxWidth, size);
            measured = Measured{maxWidth, Vector2(lines.Width, HeightOf(lines)) * size};
        }
        return measured->Size;
    }

    // Step 0 is the largest size and step 48 the smallest: between 72 and 6 a step is 1.375, so
    // step 10 is 58.25. A minimum above the maximum counts as the maximum.
    float FontSizeFor(Vector2 room) const {
        if (!_format.AutoSize) return _format.FontSize;
        const auto sizeAt = [&](int step) {
            return Math::Lerp(_format.FontSizeMax, Math::Min(_format.FontSizeMin, _format.FontSizeMax),
                              1.0f * step / SIZE_STEPS);
        };
        if (Fits(room, sizeAt(0))) return sizeAt(0);
        const auto steps = std::views::iota(1, SIZE_STEPS + 1);
        // A binary search, which relies on smaller sizes fitting once a larger one does. The last
        // step is left out of it, so that the result can be read even if nothing fits: it is then
        // the smallest size.
        const auto fitting =
            std::partition_point(steps.begin(), steps.end() - 1, [&](int step) { return !Fits(room, sizeAt(step)); });
        return sizeAt(*fitting);
    }

    // Only the ellipsis mode removes lines. If three of five fit, the third ends in an ellipsis
    // even when it is short, to show that more follows; other lines get one only if they are too
    // wide.
    TextLayout::Lines LinesFor(Vector2 room, float size) const {
        TextLayout::Lines lines = Break(room.x, size);
        if (_format.Overflow != TextOverflow::Ellipsis || lines.Items.empty()) return lines;
        const std::size_t shown = std::min(lines.Items.size(), LinesThatFit(room.y, size));
        const bool dropsLines = shown < lines.Items.size();
        lines.Items.resize(shown);
        for (TextLayout::Line& line : lines.Items)
            if (line.Width * size > room.x + FIT_TOLERANCE || (dropsLines && &line == &lines.Items.back()))
                _layout.EndWithEllipsis(line, room.x / size);
        return lines;
    }

    const std::vector<std::string>& Links() const { return _layout.Links(); }

    // These three are in em.
    float Ascent() const { return _layout.Ascent(); }
    float LinePitch() const { return _layout.LineHeight() * _format.LineSpacing; }
    // The first line takes its full height and each further one a pitch. With a line height of 1.2
    // and a spacing of 1.5, three lines take 1.2 + 2 * 1.8 = 4.8 em.
    float HeightOf(const TextLayout::Lines& lines) const {
        return lines.Items.empty() ? 0 : _layout.LineHeight() + (lines.Items.size() - 1) * LinePitch();
    }

private:
    struct Measured {
        float MaxWidth;
        Vector2 Size;
    };

    TextLayout::Lines Break(float maxWidth, float size) const {
        ++CanvasStatistics::Current().TextBreaks;
        // The layout breaks in em, hence the division. Without wrapping, or with a width or size
        // that is not positive, there is no limit.
        const float width = _format.WordWrap && maxWidth > 0 && size > 0 ? maxWidth / size : Math::INFINITE;
        return _format.BalancesLines ? _layout.BreakEvenly(width) : _layout.Break(width);
    }

    /// The leading above the first line and below the last may hang over, so a line fits in one em.
    std::size_t LinesThatFit(float height, float size) const {
        // At size 20, height 70 and a pitch of 1.2, (3.5 - 1) / 1.2 gives two lines after the
        // first, so three. The result is never below one.
        return 1 + static_cast<std::size_t>(
                       Math::Max(0, Math::FloorToInt(((height + FIT_TOLERANCE) / size - 1) / LinePitch())));
    }

    bool Fits(Vector2 room, float size) const {
        const TextLayout::Lines lines = Break(room.x, size);
        // The height of a single line is tested on its own, because `LinesThatFit` grants one line
        // even where there is no room for it.
        return !lines.CutsAWord && lines.Width * size <= room.x + FIT_TOLERANCE && size <= room.y + FIT_TOLERANCE &&
               lines.Items.size() <= LinesThatFit(room.y, size);
    }

    TextLayout _layout;
    TextFormat _format;
    mutable std::optional<Measured> _atWidth;
    mutable std::optional<Measured> _unwrapped;
};

// Defined here because the `unique_ptr` needs the complete `Typesetter`, which the header only
// declares.
Text::Text() = default;
Text::~Text() = default;

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    OnContentChanged();
}

void Text::SetFormat(const TextFormat& format) {
    if (format == _format) return;
    _format = format;
    OnContentChanged();
}

// Sets all three values in one go, so that listeners hear of one change.
void Text::SetAutoSizeRange(float min, float max) {
    TextFormat format = _format;
    format.AutoSize = true;
    format.FontSizeMin = min;
    format.FontSizeMax = max;
    SetFormat(format);
}

// The typesetter goes first, so that a handler of `Changed` already measures the new text.
void Text::OnContentChanged() {
    _typesetter.reset();
    SetMeshDirty();
    Layout::MarkForRebuild(GetRectTransform());
    Changed();
}

// The reference holds until the next change of text or format.
Text::Typesetter& Text::GetTypesetter() const {
    if (!_typesetter) _typesetter = std::make_unique<Typesetter>(_text, GetFont(), _format);
    return *_typesetter;
}

// Not cached: with auto-sizing, each call may break the text several times.
float Text::RenderedFontSize() const { return GetTypesetter().FontSizeFor(GetRectTransform()->Size()); }

int Text::LineCount() const {
    return static_cast<int>(GetTypesetter().LinesFor(GetRectTransform()->Size(), RenderedFontSize()).Items.size());
}

Vector2 Text::PreferredSize(float maxWidth) const { return GetTypesetter().Measure(maxWidth); }

LayoutSize Text::Measure(Axis axis) const {
    return {.Preferred = axis == Axis::Horizontal ? PreferredWidth() : PreferredHeight()};
}

Texture* Text::MainTexture() const { return _atlas ? _atlas->GetTexture() : nullptr; }

// Without an atlas no mesh has been built yet, so none can be stale.
bool Text::IsMeshStale(float pixelsPerUnit) const {
    return _atlas && (pixelsPerUnit != _pixelsPerUnit || GlyphAtlas::Generation() != _atlasGeneration);
}

void Text::ArrangeGlyphs(const std::function<void(const TextLayout::Glyph&, Vector2, float)>& visit) const {
    const float size = RenderedFontSize();
    // Written this way round so that a size that is not a number stops here too.
    if (!(size > 0)) return;
    const Rect area = GetRectTransform()->GetRect();
    const Typesetter& typesetter = GetTypesetter();
    const TextLayout::Lines lines = typesetter.LinesFor(area.Size(), size);
    const Vector2 alignment = PointOf(_format.Alignment);

    // An alignment of 1 is the top. With 100 of height, 40 of text and 0.5, the text starts 30
    // below the upper edge. Text that is too tall makes the rest negative and hangs over on both
    // sides.
    const float top = area.YMax() - (area.height - typesetter.HeightOf(lines) * size) * (1 - alignment.y);
    float baseline = top - typesetter.Ascent() * size;
    for (const TextLayout::Line& line : lines.Items) {
        // Each line is aligned by its own width: one of 120 in 200, centred, starts 40 in.
        Vector2 pen(area.x + (area.width - line.Width * size) * alignment.x, baseline);
        for (const TextLayout::Glyph& glyph : line.Glyphs) {
            visit(glyph, pen, size);
            pen.x += glyph.Advance * size;
        }
        baseline -= typesetter.LinePitch() * size;
    }
}

void Text::PopulateMesh(UiMesh& mesh, float pixelsPerUnit) {
    if (!_atlas) _atlas = GlyphAtlas::Shared();
    // Noted before the early return, so that a text without a size does not count as stale again
    // and again.
    _atlasGeneration = GlyphAtlas::Generation();
    _pixelsPerUnit = pixelsPerUnit;
    const float size = RenderedFontSize();
    if (!(size > 0)) return;

    const float pixelsPerEm =
        Math::Clamp(pixelsPerUnit > 0 ? size * pixelsPerUnit : SCENE_PIXELS_PER_EM, 1.0f, GlyphAtlas::LARGEST_SIZE);
    // Follows the clamped value, so glyphs beyond the atlas's largest size are scaled up and keep
    // their place. Unclamped, size 16 at 2 pixels per unit gives 32 pixels per em and 0.5 units
    // per pixel.
    const float unitsPerPixel = size / pixelsPerEm;
    ArrangeGlyphs([&](const TextLayout::Glyph& glyph, Vector2 pen, float) {
        if (glyph.IsSpace) return;
        // The atlas places glyphs in pixels, so the origin is converted for it and its quad is
        // converted back.
        const Vector2 origin = (pen + Vector2(glyph.OffsetX, glyph.OffsetY) * size) / unitsPerPixel;
        const GlyphAtlas::Quad quad = _atlas->Place(*glyph.Face, glyph.Index, pixelsPerEm, origin);
        mesh.AddQuad({quad.Pixels.Min() * unitsPerPixel, quad.Pixels.Size() * unitsPerPixel}, quad.Uv,
                     GlyphColor(glyph, GetColor()));
    });
}

std::optional<std::string> Text::LinkAt(Vector2 screenPoint, const Camera* camera) const {
    const Typesetter& typesetter = GetTypesetter();
    if (typesetter.Links().empty()) return std::nullopt;
    const Canvas* canvas = GetCanvas();
    const std::optional<Vector2> point =
        GetRectTransform()->ScreenToLocalPoint(screenPoint, camera || !canvas ? camera : canvas->EventCamera());
    if (!point) return std::nullopt;

    // A glyph of a link takes the whole height of its line, so that the gaps between words and lines hit too.
    std::optional<std::string> found;
    ArrangeGlyphs([&](const TextLayout::Glyph& glyph, Vector2 pen, float size) {
        // The walk cannot be stopped early, so the remaining glyphs are passed over once a link is
        // found.
        if (found || glyph.Link < 0) return;
        const float above = typesetter.Ascent() * size;
        const Rect box = Rect::FromMinMax({pen.x, pen.y + above - typesetter.LinePitch() * size},
                                          {pen.x + glyph.Advance * size, pen.y + above});
        if (box.Contains(*point)) found = typesetter.Links()[glyph.Link];
    });
    return found;
}

// Goes through the setters, so that a typesetter built for the old content is dropped.
void Text::CopyFrom(const Component& original, const CopyMap& map) {
    Graphic::CopyFrom(original, map);
    SetText(static_cast<const Text&>(original)._text);
    SetFormat(static_cast<const Text&>(original)._format);
}

void SceneText::Construct() {
    Text::Construct();
    // A new canvas starts as an overlay, and so lays itself over the screen.
    RectTransform& rect = *GetRectTransform();
    // The tuple holds copies, which matters because `GetPlacement` returns a reference to what the
    // canvas is about to overwrite.
    const auto [placement, position, rotation, scale] =
        std::tuple(rect.GetPlacement(), rect.LocalPosition(), rect.LocalRotation(), rect.LocalScale());
    GetSceneObject()->GetOrAddComponent<Canvas>()->SetRenderMode(CanvasRenderMode::World);
    // The placement comes first, since it recalculates x and y; the position after it also brings
    // z back.
    rect.SetPlacement(placement);
    rect.SetLocalPositionAndRotation(position, rotation);
    rect.SetLocalScale(scale);
    // Starts from a fresh format, so every setting not named here takes its default.
    SetFormat({.FontSize = 1, .Alignment = Align::Center, .WordWrap = false});
    SetRaycastTarget(false);
}

} // namespace Engine
