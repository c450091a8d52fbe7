#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/TextLayout.h"

namespace Engine {

class GlyphAtlas;

enum class TextOverflow {
    /// What does not fit is drawn beyond the rectangle.
    Overflow,
    /// It is cut off, and ends in "…".
    Ellipsis,
};

/// How a text is set. Sizes are in interface units.
struct TextFormat {
    float FontSize = 16;
    FontWeight Weight = FontWeight::Regular;
    Align Alignment = Align::TopLeft;
    bool WordWrap = true;
    TextOverflow Overflow = TextOverflow::Overflow;
    /// Takes the largest size between the two limits at which the text fits its rectangle.
    bool AutoSize = false;
    float FontSizeMin = 6;
    float FontSizeMax = 72;
    /// A multiple of the font's own line height.
    float LineSpacing = 1;
    /// Wrapped lines of about even width, for headings and short paragraphs (see `TextLayout::BreakEvenly`).
    bool BalancesLines = false;
    /// Reads <b>, <color=#RRGGBB[AA]>, <link=ID> and <br> tags. Leave it off for anything that a user typed.
    bool RichText = false;
    /// Null for the default font.
    const Engine::Font* Font = nullptr;

    bool operator==(const TextFormat&) const = default;
};

/// Shaped, wrapped and aligned UTF-8 text, rasterised for the pixels that it covers. It can be measured at any time.
class Text : public Graphic, public virtual ILayoutElement {
public:
    Text();
    ~Text() override;

    /// Once its words or how they are set have changed, so that what is fitted to them can follow in the same frame.
    Event<> Changed;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);

    const TextFormat& GetFormat() const { return _format; }
    void SetFormat(const TextFormat& format);
    const Font& GetFont() const { return _format.Font ? *_format.Font : Font::Default(); }
    void SetFont(const Font& font) { Set(&TextFormat::Font, &font); }
    float FontSize() const { return _format.FontSize; }
    void SetFontSize(float size) { Set(&TextFormat::FontSize, size); }
    FontWeight Weight() const { return _format.Weight; }
    void SetWeight(FontWeight weight) { Set(&TextFormat::Weight, weight); }
    void SetAlignment(Align alignment) { Set(&TextFormat::Alignment, alignment); }
    void SetWordWrap(bool wrap) { Set(&TextFormat::WordWrap, wrap); }
    void SetOverflow(TextOverflow overflow) { Set(&TextFormat::Overflow, overflow); }
    void SetLineSpacing(float spacing) { Set(&TextFormat::LineSpacing, spacing); }
    void SetBalancesLines(bool balances) { Set(&TextFormat::BalancesLines, balances); }
    void SetRichText(bool isRich) { Set(&TextFormat::RichText, isRich); }
    void SetAutoSize(bool autoSize) { Set(&TextFormat::AutoSize, autoSize); }
    /// Also switches auto-sizing on.
    void SetAutoSizeRange(float min, float max);

    /// The size that it is drawn in, which auto-sizing may have chosen.
    float RenderedFontSize() const;
    int LineCount() const;
    /// The room that it needs when wrapped at that width; auto-sized text is measured at its largest.
    Vector2 PreferredSize(float maxWidth = Math::INFINITE) const;
    float PreferredWidth() const { return PreferredSize().x; }
    /// At its present width.
    float PreferredHeight() const { return PreferredSize(GetRectTransform()->Width()).y; }

    /// The identifier of the rich text link under a screen point, if any. Without a camera, the canvas's own is used.
    std::optional<std::string> LinkAt(Vector2 screenPoint, const Camera* camera = nullptr) const;

    LayoutSize Measure(Axis axis) const override;
    Texture* MainTexture() const override;
    const char* DefaultShader() const override { return "UI/Text"; }
    bool IsPixelAligned() const override { return true; }

protected:
    void PopulateMesh(UiMesh& mesh, float pixelsPerUnit) override;
    bool IsMeshStale(float pixelsPerUnit) const override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    class Typesetter;

    template <class T>
    void Set(T TextFormat::* setting, std::type_identity_t<T> value) {
        TextFormat format = _format;
        format.*setting = value;
        SetFormat(format);
    }

    Typesetter& GetTypesetter() const;
    /// Calls `visit` with each glyph as it is drawn, its pen position on the baseline and the font size.
    void ArrangeGlyphs(const std::function<void(const TextLayout::Glyph&, Vector2, float)>& visit) const;
    void OnContentChanged();

    std::string _text;
    TextFormat _format;
    mutable std::unique_ptr<Typesetter> _typesetter;
    Ref<GlyphAtlas> _atlas;
    /// What the mesh was built for.
    int _atlasGeneration = 0;
    float _pixelsPerUnit = 0;
};

/// Text that stands in the scene on its own, centred on its object and on one line. Its sizes are in scene units.
class SceneText final : public Text {
protected:
    void Construct() override;
};

} // namespace Engine
