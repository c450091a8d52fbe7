#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/text/Font.h"

namespace Engine {

/// A text shaped once, in em, so that it can be measured and broken into lines at any size without shaping again.
class TextLayout {
public:
    struct Glyph : FaceGlyph {
        const FontFace* Face = nullptr;
        /// 0xRRGGBBAA, where markup gave the glyph a colour of its own.
        std::optional<std::uint32_t> Tint;
        /// Into `Links()`, where markup put the glyph inside a link; -1 elsewhere.
        int Link = -1;
        bool IsSpace = false;
        /// Reaches to the next tab stop.
        bool IsTab = false;
        bool IsRightToLeft = false;
        bool MayBreakAfter = false;
        bool EndsParagraph = false;
        /// Shows nothing, or a hyphen where a line breaks after it.
        bool IsSoftHyphen = false;
    };

    /// Glyphs in the order in which they stand from left to right, without trailing spaces.
    struct Line {
        std::vector<Glyph> Glyphs;
        float Width = 0;
    };

    struct Lines {
        std::vector<Line> Items;
        float Width = 0;
        /// A word was too wide for a line of its own and had to be cut.
        bool CutsAWord = false;
    };

    TextLayout() = default;
    /// With `markup`, <b>, <color=#RRGGBB[AA]> and <link=ID> spans and <br> take effect; any other tag is shown as it
    /// stands.
    TextLayout(std::string_view text, const Font& font, FontWeight weight, bool markup);

    /// Breaks at line feeds, and between words wherever a line would get wider than `maxWidth`.
    Lines Break(float maxWidth) const;
    /// Breaks into as many lines as `Break` does, at the narrowest width that keeps them that many, so that the lines
    /// of a wrapped heading or short paragraph are about as wide as each other and none is left with one short word.
    Lines BreakEvenly(float maxWidth) const;
    /// Shortens the line until it and a closing "…" fit in `maxWidth`.
    void EndWithEllipsis(Line& line, float maxWidth) const;

    float Ascent() const { return _ascent; }
    float LineHeight() const { return _lineHeight; }
    /// The identifiers of the links, in the order in which they open.
    const std::vector<std::string>& Links() const { return _links; }

private:
    struct Hyphen {
        const FontFace* Face = nullptr;
        FaceGlyph Shaped;
    };

    std::size_t FindLineEnd(std::size_t start, float maxWidth, bool& cutsAWord) const;
    /// What a line that breaks at this soft hyphen ends with: a hyphen in the soft hyphen's own face.
    const FaceGlyph& HyphenFor(const Glyph& softHyphen) const;
    Line MakeLine(std::size_t start, std::size_t end) const;
    float TabAdvance(float lineWidth) const;

    std::vector<Glyph> _glyphs;
    std::vector<std::string> _links;
    const FontFace* _face = nullptr;
    /// A hyphen for each face that shapes a soft hyphen of the text.
    std::vector<Hyphen> _hyphens;
    float _tabWidth = 0;
    float _ascent = 0;
    float _lineHeight = 0;
};

} // namespace Engine
