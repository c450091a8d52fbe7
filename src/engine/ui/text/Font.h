#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class FontWeight { Regular = 400, Bold = 700 };

/// The coverage of one glyph, rows from the bottom up; `Left` and `Bottom` are pixels from the pen position.
struct GlyphBitmap {
    int Width = 0;
    int Height = 0;
    int Left = 0;
    int Bottom = 0;
    std::vector<std::uint8_t> Coverage;
};

/// One glyph as the shaper gives it, measured in em; `Cluster` is the index of its first character.
struct FaceGlyph {
    std::uint32_t Index = 0;
    std::uint32_t Cluster = 0;
    float Advance = 0;
    float OffsetX = 0;
    float OffsetY = 0;
};

/// One font file, which shapes runs of characters and rasterises their glyphs.
class FontFace {
public:
    FontFace(const std::string& path, int faceIndex);
    ~FontFace();

    bool Has(char32_t character) const;
    /// The glyphs of `text[start, end)` in reading order, also for a right-to-left run.
    std::vector<FaceGlyph> Shape(std::u32string_view text, std::size_t start, std::size_t end, bool rightToLeft) const;
    /// `shift` moves the glyph right by a fraction of a pixel.
    GlyphBitmap Rasterise(std::uint32_t glyph, float pixelsPerEm, float shift = 0) const;

    /// Distances from the baseline in em; both are positive.
    float Ascent() const;
    float Descent() const;

private:
    struct Libraries;
    std::unique_ptr<Libraries> _libraries;
};

/// An installed font family, completed by whatever other faces the system has for the characters that it lacks.
class Font {
public:
    /// Fonts live as long as the process, so references to them stay good.
    static const Font& Named(const std::string& family);
    static const Font& Default();
    static const Font& Icons();

    const std::string& Family() const { return _family; }
    const FontFace& Face(FontWeight weight = FontWeight::Regular) const;
    const FontFace& FaceFor(char32_t character, FontWeight weight) const;

private:
    explicit Font(std::string family) : _family(std::move(family)) {}

    const FontFace& Match(FontWeight weight, char32_t requiredCharacter) const;

    std::string _family;
    mutable std::map<std::pair<FontWeight, char32_t>, const FontFace*> _matches;
};

} // namespace Engine
