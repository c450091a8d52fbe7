#include "engine/ui/text/TextLayout.h"

#include <linebreak.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <string>

namespace Engine {
namespace {

/// Absorbs rounding, so that a text given exactly its preferred width does not wrap.
constexpr float WIDTH_TOLERANCE = 1e-3f;

struct CharacterStyle {
    const FontFace* Face = nullptr;
    std::optional<std::uint32_t> Tint;
    bool IsRightToLeft = false;

    bool operator==(const CharacterStyle&) const = default;
};

struct StyledText {
    std::u32string Characters;
    std::vector<CharacterStyle> Styles;
};

/// The spans that are open at one place of a text with markup.
class Markup {
public:
    /// Applies the tag that `rest` starts with and gives its length; 0 when it starts with none.
    std::size_t Consume(std::string_view rest) {
        if (!rest.starts_with('<')) return 0;
        const std::string_view tag = rest.substr(0, rest.find('>') + 1);
        if (tag == "<b>") {
            ++_boldDepth;
        } else if (tag == "</b>") {
            _boldDepth = std::max(0, _boldDepth - 1);
        } else if (tag == "</color>") {
            if (!_tints.empty()) _tints.pop_back();
        } else if (const auto tint = ParseColorTag(tag)) {
            _tints.push_back(*tint);
        } else {
            return 0;
        }
        return tag.size();
    }

    bool IsBold() const { return _boldDepth > 0; }
    std::optional<std::uint32_t> Tint() const { return _tints.empty() ? std::nullopt : std::optional(_tints.back()); }

private:
    static std::optional<std::uint32_t> ParseColorTag(std::string_view tag) {
        constexpr std::string_view OPENING = "<color=#";
        if (!tag.starts_with(OPENING)) return std::nullopt;
        const std::string_view digits = tag.substr(OPENING.size(), tag.size() - OPENING.size() - 1);
        std::uint32_t value = 0;
        if (std::from_chars(digits.begin(), digits.end(), value, 16).ptr != digits.end()) return std::nullopt;
        if (digits.size() == 6) return value << 8 | 0xFF;
        return digits.size() == 8 ? std::optional(value) : std::nullopt;
    }

    int _boldDepth = 0;
    std::vector<std::uint32_t> _tints;
};

/// Right-to-left letters, and the spaces and punctuation between two of them, run from right to left.
void MarkRightToLeft(StyledText& text) {
    std::optional<std::size_t> openRun;
    for (std::size_t i = 0; i < text.Characters.size(); ++i) {
        const auto character = static_cast<UChar32>(text.Characters[i]);
        const UCharDirection direction = u_charDirection(character);
        if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC) {
            for (std::size_t k = openRun.value_or(i); k <= i; ++k) text.Styles[k].IsRightToLeft = true;
            openRun = i;
        } else if (direction == U_LEFT_TO_RIGHT || u_isdigit(character) || character == '\n') {
            openRun.reset();
        }
    }
}

StyledText Decode(std::string_view text, const Font& font, FontWeight weight, bool hasMarkup) {
    StyledText styled;
    Markup markup;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t tagLength = hasMarkup ? markup.Consume(text.substr(at)) : 0) {
            at += tagLength;
            continue;
        }
        UChar32 character = 0;
        U8_NEXT_OR_FFFD(reinterpret_cast<const std::uint8_t*>(text.data()), at, text.size(), character);
        if (character == '\t') character = ' ';
        if (character != '\n' && u_charType(character) == U_CONTROL_CHAR) continue;
        styled.Characters += static_cast<char32_t>(character);
        styled.Styles.push_back({&font.FaceFor(character, markup.IsBold() ? FontWeight::Bold : weight), markup.Tint()});
    }
    MarkRightToLeft(styled);
    return styled;
}

} // namespace

TextLayout::TextLayout(std::string_view text, const Font& font, FontWeight weight, bool markup)
    : _face(&font.Face(weight)), _ascent(_face->Ascent()), _lineHeight(_ascent + _face->Descent()) {
    const auto [characters, styles] = Decode(text, font, weight, markup);
    std::vector<char> breaks(characters.size());
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(characters.data()), characters.size(), nullptr,
                         breaks.data());

    for (std::size_t start = 0, end = 0; start < characters.size(); start = end) {
        const CharacterStyle& style = styles[start];
        while (end < characters.size() && styles[end] == style) ++end;
        for (const FaceGlyph& shaped : style.Face->Shape(characters, start, end, style.IsRightToLeft)) {
            const char32_t character = characters[shaped.Cluster];
            _glyphs.push_back({shaped, style.Face, style.Tint, u_isWhitespace(static_cast<UChar32>(character)) != 0,
                               style.IsRightToLeft, false, character == U'\n'});
        }
    }
    for (std::size_t i = 0; i + 1 < _glyphs.size(); ++i) {
        const std::uint32_t next = _glyphs[i + 1].Cluster;
        _glyphs[i].MayBreakAfter = next > _glyphs[i].Cluster && breaks[next - 1] == LINEBREAK_ALLOWBREAK;
    }
}

TextLayout::Lines TextLayout::Break(float maxWidth) const {
    Lines lines;
    for (std::size_t start = 0; start < _glyphs.size();) {
        const std::size_t end = FindLineEnd(start, maxWidth, lines.CutsAWord);
        lines.Items.push_back(MakeLine(start, end));
        lines.Width = std::max(lines.Width, lines.Items.back().Width);
        start = end;
    }
    return lines;
}

std::size_t TextLayout::FindLineEnd(std::size_t start, float maxWidth, bool& cutsAWord) const {
    std::optional<std::size_t> lastBreak;
    float width = 0;
    for (std::size_t i = start; i < _glyphs.size(); ++i) {
        const Glyph& glyph = _glyphs[i];
        if (glyph.EndsParagraph) return i + 1;
        width += glyph.Advance;
        if (!glyph.IsSpace && width > maxWidth + WIDTH_TOLERANCE) {
            if (lastBreak) return *lastBreak;
            if (i > start && glyph.Cluster != _glyphs[i - 1].Cluster) {
                cutsAWord = true;
                return i;
            }
        }
        if (glyph.MayBreakAfter) lastBreak = i + 1;
    }
    return _glyphs.size();
}

TextLayout::Line TextLayout::MakeLine(std::size_t start, std::size_t end) const {
    while (end > start && _glyphs[end - 1].IsSpace) --end;
    Line line{{_glyphs.begin() + start, _glyphs.begin() + end}};
    for (const Glyph& glyph : line.Glyphs) line.Width += glyph.Advance;
    for (auto run = line.Glyphs.begin(); run != line.Glyphs.end();) {
        run = std::ranges::find(run, line.Glyphs.end(), true, &Glyph::IsRightToLeft);
        const auto runEnd = std::ranges::find(run, line.Glyphs.end(), false, &Glyph::IsRightToLeft);
        std::reverse(run, runEnd);
        run = runEnd;
    }
    return line;
}

void TextLayout::EndWithEllipsis(Line& line, float maxWidth) const {
    const FaceGlyph ellipsis = _face->Shape(U"…", 0, 1, false).front();
    while (!line.Glyphs.empty() && (line.Width + ellipsis.Advance > maxWidth || line.Glyphs.back().IsSpace)) {
        line.Width -= line.Glyphs.back().Advance;
        line.Glyphs.pop_back();
    }
    line.Glyphs.push_back({ellipsis, _face, std::nullopt});
    line.Width += ellipsis.Advance;
}

} // namespace Engine
