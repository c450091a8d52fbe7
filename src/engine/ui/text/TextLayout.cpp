/*
 * Turns a string into glyphs measured in em once, then breaks those glyphs into lines at whatever
 * width is asked for, also in em. The constructor decodes UTF-8 and markup into characters with a
 * style each, shapes every run of equal style, and notes after which glyphs a line may break.
 * Break then alternates between FindLineEnd, which picks where a line stops, and MakeLine, which
 * copies that range, trims it and puts it in visual order. The stored glyphs stay as shaped, so
 * shown hyphens, tab widths and reversed runs exist only in the copies.
 */
#include "engine/ui/text/TextLayout.h"

#include "engine/math/Math.h"
#include "engine/text/Characters.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Engine {
namespace {

/// Absorbs rounding, so that a text given exactly its preferred width does not wrap.
constexpr float WIDTH_TOLERANCE = 1e-3f;
/// Tab stops lie this many spaces apart.
constexpr float TAB_SPACES = 4;
/// A word may be broken here, and then shows a hyphen at the end of its line.
constexpr char32_t SOFT_HYPHEN = U'\u00AD';
/// Ends a line that is cut short.
constexpr char32_t ELLIPSIS = U'…';

// Neighbouring characters are shaped together only while their styles compare equal, so a field
// added here also splits runs.
struct CharacterStyle {
    const FontFace* Face = nullptr;
    std::optional<std::uint32_t> Tint;
    int Link = -1;
    bool IsTab = false;
    bool IsRightToLeft = false;

    bool operator==(const CharacterStyle&) const = default;
};

// Characters and Styles run in parallel, one style for each character, and a style's Link indexes
// Links.
struct StyledText {
    std::u32string Characters;
    std::vector<CharacterStyle> Styles;
    std::vector<std::string> Links;
};

/// The spans that are open at one place of a text with markup.
class Markup {
public:
    static constexpr std::string_view LINE_BREAK = "<br>";

    explicit Markup(std::vector<std::string>& links) : _allLinks(links) {}

    /// Applies the tag that `rest` starts with and gives its length; 0 when it starts with none.
    std::size_t Consume(std::string_view rest) {
        if (!rest.starts_with('<')) return 0;
        const std::size_t close = rest.find('>');
        if (close == std::string_view::npos) return 0;
        const std::string_view tag = rest.substr(0, close + 1);
        if (tag == "<b>") {
            ++_boldDepth;
        } else if (tag == "</b>") {
            _boldDepth = std::max(0, _boldDepth - 1);
        } else if (tag == "</color>") {
            if (!_tints.empty()) _tints.pop_back();
        } else if (const auto tint = ParseColorTag(tag)) {
            _tints.push_back(*tint);
        } else if (tag == "</link>") {
            if (!_links.empty()) _links.pop_back();
        } else if (const auto link = ParseLinkTag(tag)) {
            _links.push_back(static_cast<int>(_allLinks.size()));
            _allLinks.emplace_back(*link);
        } else {
            // Decode then shows the bracket as text and tries again one character later, so a
            // known tag inside an unknown one still takes effect.
            return 0;
        }
        return tag.size();
    }

    bool IsBold() const { return _boldDepth > 0; }
    std::optional<std::uint32_t> Tint() const { return _tints.empty() ? std::nullopt : std::optional(_tints.back()); }
    int Link() const { return _links.empty() ? -1 : _links.back(); }

private:
    static std::optional<std::uint32_t> ParseColorTag(std::string_view tag) {
        constexpr std::string_view OPENING = "<color=#";
        if (!tag.starts_with(OPENING)) return std::nullopt;
        const std::string_view digits = tag.substr(OPENING.size(), tag.size() - OPENING.size() - 1);
        std::uint32_t value = 0;
        // Parsing must reach the end, which turns away any character that is not a hex digit. An
        // empty or overlong number gets through here and fails the length checks below.
        if (std::from_chars(digits.begin(), digits.end(), value, 16).ptr != digits.end()) return std::nullopt;
        // Six digits carry no alpha, so they are made opaque: FF8000 becomes 0xFF8000FF.
        if (digits.size() == 6) return value << 8 | 0xFF;
        return digits.size() == 8 ? std::optional(value) : std::nullopt;
    }

    /// `<link=ID>` or `<link="ID">`.
    static std::optional<std::string_view> ParseLinkTag(std::string_view tag) {
        constexpr std::string_view OPENING = "<link=";
        if (!tag.starts_with(OPENING)) return std::nullopt;
        std::string_view id = tag.substr(OPENING.size(), tag.size() - OPENING.size() - 1);
        if (id.size() >= 2 && id.front() == '"' && id.back() == '"') id = id.substr(1, id.size() - 2);
        return id;
    }

    std::vector<std::string>& _allLinks;
    int _boldDepth = 0;
    std::vector<std::uint32_t> _tints;
    std::vector<int> _links;
};

/// Right-to-left letters, and the spaces and punctuation between two of them, run from right to left.
void MarkRightToLeft(StyledText& text) {
    // The last right-to-left letter seen, while nothing has ended its run. The next such letter
    // marks everything from here up to itself, so a comma and space between two are marked, but
    // punctuation after the last one is not.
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
    Markup markup(styled.Links);
    for (std::size_t at = 0; at < text.size();) {
        UChar32 character = 0;
        if (hasMarkup && text.substr(at).starts_with(Markup::LINE_BREAK)) {
            character = '\n';
            at += Markup::LINE_BREAK.size();
        } else if (const std::size_t tagLength = hasMarkup ? markup.Consume(text.substr(at)) : 0) {
            at += tagLength;
            continue;
        } else {
            // Malformed bytes become U+FFFD, and the offset moves on by at least one byte, so the
            // loop ends.
            U8_NEXT_OR_FFFD(reinterpret_cast<const std::uint8_t*>(text.data()), at, text.size(), character);
        }
        // A tab is shaped as a space, and widened when lines are broken.
        const bool isTab = character == '\t';
        if (isTab) character = ' ';
        // A line feed is a control character too and has to be let through. A carriage return is
        // dropped, so CR LF becomes one line feed.
        if (character != '\n' && u_charType(character) == U_CONTROL_CHAR) continue;
        styled.Characters += static_cast<char32_t>(character);
        // Keeps the address of the font's face, which must therefore outlive the layout.
        styled.Styles.push_back({&font.FaceFor(character, markup.IsBold() ? FontWeight::Bold : weight), markup.Tint(),
                                 markup.Link(), isTab});
    }
    MarkRightToLeft(styled);
    return styled;
}

} // namespace

// The initialisers build on one another and rely on the header declaring _face before _ascent and
// _ascent before _lineHeight.
TextLayout::TextLayout(std::string_view text, const Font& font, FontWeight weight, bool markup)
    : _face(&font.Face(weight)), _ascent(_face->Ascent()), _lineHeight(_ascent + _face->Descent()) {
    auto [characters, styles, links] = Decode(text, font, weight, markup);
    _links = std::move(links);
    _tabWidth = TAB_SPACES * _face->Shape(U" ", 0, 1, false).front().Advance;
    const std::vector<bool> breaks = Characters::LineBreaksOf(characters);

    for (std::size_t start = 0, end = 0; start < characters.size(); start = end) {
        const CharacterStyle& style = styles[start];
        while (end < characters.size() && styles[end] == style) ++end;
        for (const FaceGlyph& shaped : style.Face->Shape(characters, start, end, style.IsRightToLeft)) {
            const char32_t character = characters[shaped.Cluster];
            _glyphs.push_back({shaped, style.Face, style.Tint, style.Link,
                               u_isWhitespace(static_cast<UChar32>(character)) != 0, style.IsTab, style.IsRightToLeft,
                               false, character == U'\n', character == SOFT_HYPHEN});
        }
    }
    for (std::size_t i = 0; i + 1 < _glyphs.size(); ++i) {
        const std::uint32_t next = _glyphs[i + 1].Cluster;
        // A ligature spans several characters, so the break is looked up at the last character
        // before the next glyph: if this glyph covers 3 and 4 and the next starts at 5, breaks[4]
        // decides. Within one cluster no break is allowed.
        _glyphs[i].MayBreakAfter = next > _glyphs[i].Cluster && breaks[next - 1];
    }
    // A soft hyphen in a bold span breaks with a bold hyphen.
    for (const Glyph& glyph : _glyphs) {
        if (glyph.IsSoftHyphen && std::ranges::find(_hyphens, glyph.Face, &Hyphen::Face) == _hyphens.end())
            _hyphens.push_back({glyph.Face, glyph.Face->Shape(U"-", 0, 1, false).front()});
    }
}

// Only for soft hyphens of this layout: the constructor stored a hyphen for each of their faces,
// so the result of the search is used without a check.
const FaceGlyph& TextLayout::HyphenFor(const Glyph& softHyphen) const {
    return std::ranges::find(_hyphens, softHyphen.Face, &Hyphen::Face)->Shaped;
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

TextLayout::Lines TextLayout::BreakEvenly(float maxWidth) const {
    Lines lines = Break(maxWidth);
    const std::size_t count = lines.Items.size();
    if (count < 2 || lines.CutsAWord || !std::isfinite(maxWidth)) return lines;
    // The line count only grows as the width shrinks, so the narrowest width that keeps it is found by halving.
    constexpr int STEPS = 12;
    float fits = lines.Width;
    // The lower end of the search: with two lines and a widest line of 10, it runs between 5 and
    // 10 and first tries 7.5.
    float tooNarrow = lines.Width / static_cast<float>(count);
    for (int step = 0; step < STEPS; ++step) {
        const float width = (fits + tooNarrow) / 2;
        const Lines tried = Break(width);
        if (tried.Items.size() == count && !tried.CutsAWord) {
            fits = width;
            lines = tried;
        } else {
            tooNarrow = width;
        }
    }
    return lines;
}

// Gives the index after the line's last glyph, with trailing spaces and the line feed still
// included. With glyphs 1 wide and a limit of 3, "ab cd" passes the limit at c, so the line ends
// after the space, at 3, and MakeLine trims it to "ab".
std::size_t TextLayout::FindLineEnd(std::size_t start, float maxWidth, bool& cutsAWord) const {
    std::optional<std::size_t> lastBreak;
    float width = 0;
    for (std::size_t i = start; i < _glyphs.size(); ++i) {
        const Glyph& glyph = _glyphs[i];
        if (glyph.EndsParagraph) return i + 1;
        width += glyph.IsTab ? TabAdvance(width) : glyph.Advance;
        if (!glyph.IsSpace && width > maxWidth + WIDTH_TOLERANCE) {
            if (lastBreak) return *lastBreak;
            // Without a break to go back to, the word is cut, but never before the line's first
            // glyph and never inside a cluster, which would part a letter from its accent.
            if (i > start && glyph.Cluster != _glyphs[i - 1].Cluster) {
                cutsAWord = true;
                return i;
            }
        }
        // A break at a soft hyphen must leave room for the hyphen that it shows.
        if (glyph.MayBreakAfter &&
            (!glyph.IsSoftHyphen || width + HyphenFor(glyph).Advance <= maxWidth + WIDTH_TOLERANCE))
            lastBreak = i + 1;
    }
    return _glyphs.size();
}

TextLayout::Line TextLayout::MakeLine(std::size_t start, std::size_t end) const {
    const bool endsAtSoftHyphen = end < _glyphs.size() && end > start && _glyphs[end - 1].IsSoftHyphen;
    while (end > start && _glyphs[end - 1].IsSpace) --end;
    Line line{{_glyphs.begin() + start, _glyphs.begin() + end}};
    if (endsAtSoftHyphen) {
        Glyph& shown = line.Glyphs.back();
        const FaceGlyph& hyphen = HyphenFor(shown);
        shown = {{hyphen.Index, shown.Cluster, hyphen.Advance, hyphen.OffsetX, hyphen.OffsetY},
                 shown.Face,
                 shown.Tint,
                 shown.Link};
    }
    for (Glyph& glyph : line.Glyphs) {
        // A tab's width depends on what stands before it, so this runs in reading order, before
        // any run is reversed.
        if (glyph.IsTab) glyph.Advance = TabAdvance(line.Width);
        line.Width += glyph.Advance;
    }
    for (auto run = line.Glyphs.begin(); run != line.Glyphs.end();) {
        run = std::ranges::find(run, line.Glyphs.end(), true, &Glyph::IsRightToLeft);
        const auto runEnd = std::ranges::find(run, line.Glyphs.end(), false, &Glyph::IsRightToLeft);
        std::reverse(run, runEnd);
        run = runEnd;
    }
    return line;
}

float TextLayout::TabAdvance(float lineWidth) const {
    if (!(_tabWidth > 0)) return 0;
    return (Math::FloorToInt(lineWidth / _tabWidth + WIDTH_TOLERANCE) + 1) * _tabWidth - lineWidth;
}

void TextLayout::EndWithEllipsis(Line& line, float maxWidth) const {
    // The "…" continues the span that it cuts: it is shaped in that span's face, so bold in a bold span, and takes
    // its colour and link. A face that has none, as an emoji's may, leaves it to the text's own face.
    Glyph ellipsis;
    // Runs again after each glyph removed, because the new last glyph may belong to another span.
    // It shapes only when the face changes; the first call finds no face yet.
    const auto followLast = [&] {
        const Glyph* last = line.Glyphs.empty() ? nullptr : &line.Glyphs.back();
        const FontFace* face = last && last->Face->Has(ELLIPSIS) ? last->Face : _face;
        if (face != ellipsis.Face)
            ellipsis = {face->Shape(std::u32string_view(&ELLIPSIS, 1), 0, 1, false).front(), face};
        ellipsis.Tint = last ? last->Tint : std::nullopt;
        ellipsis.Link = last ? last->Link : -1;
    };
    followLast();
    // Glyphs go from the right-hand end, spaces too, so that the ellipsis follows what is shown
    // directly. When nothing fits, the ellipsis stands alone, even if it is wider than maxWidth.
    while (!line.Glyphs.empty() && (line.Width + ellipsis.Advance > maxWidth || line.Glyphs.back().IsSpace)) {
        line.Width -= line.Glyphs.back().Advance;
        line.Glyphs.pop_back();
        followLast();
    }
    line.Width += ellipsis.Advance;
    line.Glyphs.push_back(ellipsis);
}

} // namespace Engine
