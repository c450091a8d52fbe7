/*
 * Finds installed fonts through Fontconfig, shapes text with HarfBuzz and rasterises glyphs with
 * FreeType. A `Font` is a family name with a memory of which face serves which weight and
 * character; the faces belong to one catalogue, which opens a file and face index once. Both keep
 * their entries in maps that are never erased from, so references and pointers to faces stay valid
 * as more are added. Shaping results are in em and independent of size, while rasterising takes
 * the size in pixels.
 */
#include "engine/ui/text/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <hb.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/core/Exception.h"

namespace Engine {
namespace {

// Also the code of the null character, which `FaceFor` never looks up elsewhere because it is
// below the space.
constexpr char32_t ANY_CHARACTER = 0;
/// The rasteriser counts in 64ths of a pixel.
constexpr float SUBPIXELS = 64;

// A unique pointer that frees a C library's object with the given function, and skips null.
template <class T, auto Release>
using Owned = std::unique_ptr<T, decltype([](T* resource) { Release(resource); })>;

/// Finds installed font files and opens each of them once.
class FontCatalogue {
public:
    static FontCatalogue& Instance() {
        static FontCatalogue catalogue;
        return catalogue;
    }

    // Gives the closest installed face, which may be of another family. The required character is
    // a strong wish rather than a promise, so the result can still lack it.
    const FontFace& Match(const std::string& family, FontWeight weight, char32_t requiredCharacter) {
        const Owned<FcPattern, FcPatternDestroy> wanted(FcPatternCreate());
        FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        // Fontconfig has a weight scale of its own, on which 400 becomes 80 and 700 becomes 200.
        FcPatternAddInteger(wanted.get(), FC_WEIGHT, FcWeightFromOpenType(static_cast<int>(weight)));
        // `Rasterise` refuses embedded bitmaps, so the face needs outlines.
        FcPatternAddBool(wanted.get(), FC_OUTLINE, FcTrue);
        if (requiredCharacter != ANY_CHARACTER) {
            const Owned<FcCharSet, FcCharSetDestroy> characters(FcCharSetCreate());
            FcCharSetAddChar(characters.get(), requiredCharacter);
            FcPatternAddCharSet(wanted.get(), FC_CHARSET, characters.get());
        }
        // Both substitutions must come before the match: the first applies the system's configured
        // aliases, the second fills in what is still unset.
        FcConfigSubstitute(_config.get(), wanted.get(), FcMatchPattern);
        FcDefaultSubstitute(wanted.get());

        FcResult result{};
        const Owned<FcPattern, FcPatternDestroy> found(FcFontMatch(_config.get(), wanted.get(), &result));
        FcChar8* path = nullptr;
        if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &path) != FcResultMatch) {
            throw InvalidOperationException("No font is installed that could stand for " + family);
        }
        // Stays 0 if the pattern names no index; collections hold several faces in one file.
        int index = 0;
        FcPatternGetInteger(found.get(), FC_INDEX, 0, &index);
        // `path` points into `found`, so the text is copied before that is released.
        const std::string file = reinterpret_cast<const char*>(path);
        // Opens the file only if the pair is new. If opening throws, nothing is stored.
        return _faces.try_emplace({file, index}, file, index).first->second;
    }

private:
    Owned<FcConfig, FcConfigDestroy> _config{FcInitLoadConfigAndFonts()};
    std::map<std::pair<std::string, int>, FontFace> _faces;
};

} // namespace

// Members are destroyed in reverse order, so the face goes before the FreeType library that owns
// it. Keep `Rasteriser` declared first.
struct FontFace::Libraries {
    Owned<FT_LibraryRec_, FT_Done_FreeType> Rasteriser;
    Owned<FT_FaceRec_, FT_Done_Face> Face;
    Owned<hb_font_t, hb_font_destroy> Shaper;

    // For a font with 2048 units per em, 1024 gives 0.5.
    float ToEm(long fontUnits) const { return static_cast<float>(fontUnits) / Face->units_per_EM; }
};

FontFace::FontFace(const std::string& path, int faceIndex) : _libraries(std::make_unique<Libraries>()) {
    FT_Library rasteriser = nullptr;
    FT_Init_FreeType(&rasteriser);
    _libraries->Rasteriser.reset(rasteriser);
    FT_Face face = nullptr;
    if (FT_New_Face(rasteriser, path.c_str(), faceIndex, &face) != 0) {
        throw InvalidOperationException("Cannot read the font " + path);
    }
    _libraries->Face.reset(face);

    // HarfBuzz reads the file separately. The blob and the face are reference-counted, so the font
    // keeps them after these two owners let go. Its scale is left at the default, font units,
    // which `ToEm` expects.
    const Owned<hb_blob_t, hb_blob_destroy> file(hb_blob_create_from_file(path.c_str()));
    const Owned<hb_face_t, hb_face_destroy> tables(hb_face_create(file.get(), faceIndex));
    _libraries->Shaper.reset(hb_font_create(tables.get()));
}

// Defined here because `Libraries` is an incomplete type in the header.
FontFace::~FontFace() = default;

// Glyph 0 stands for a missing character.
bool FontFace::Has(char32_t character) const { return FT_Get_Char_Index(_libraries->Face.get(), character) != 0; }

float FontFace::Ascent() const { return _libraries->ToEm(_libraries->Face->ascender); }

// FreeType gives the descender as negative below the baseline.
float FontFace::Descent() const { return _libraries->ToEm(-_libraries->Face->descender); }

std::vector<FaceGlyph> FontFace::Shape(std::u32string_view text, std::size_t start, std::size_t end,
                                       bool rightToLeft) const {
    const Owned<hb_buffer_t, hb_buffer_destroy> buffer(hb_buffer_create());
    // HarfBuzz gets the whole text with the run marked in it, so letters join correctly across the
    // run's ends and clusters are indices into the whole text.
    hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const std::uint32_t*>(text.data()),
                        static_cast<int>(text.size()), static_cast<unsigned>(start), static_cast<int>(end - start));
    hb_buffer_set_direction(buffer.get(), rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Fills in only what is unset, here script and language; the direction set above is kept.
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(_libraries->Shaper.get(), buffer.get(), nullptr, 0);
    // HarfBuzz returns a right-to-left run from left to right, so reversing it restores the
    // reading order.
    if (rightToLeft) hb_buffer_reverse(buffer.get());

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    std::vector<FaceGlyph> glyphs;
    glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, `codepoint` holds a glyph index and no longer a character.
        glyphs.push_back({infos[i].codepoint, infos[i].cluster, _libraries->ToEm(positions[i].x_advance),
                          _libraries->ToEm(positions[i].x_offset), _libraries->ToEm(positions[i].y_offset)});
    }
    return glyphs;
}

GlyphBitmap FontFace::Rasterise(std::uint32_t glyph, float pixelsPerEm, float shift) const {
    FT_Face face = _libraries->Face.get();
    FT_Vector offset{std::lround(shift * SUBPIXELS), 0};
    // The transform and size stay on the shared face, so they are set again for each glyph. Below,
    // a resolution of 0 means 72 dots per inch, at which a point is a pixel.
    FT_Set_Transform(face, nullptr, &offset);
    // Unhinted outlines keep their proportions, so one shaping serves every size.
    if (FT_Set_Char_Size(face, 0, std::lround(pixelsPerEm * SUBPIXELS), 0, 0) != 0 ||
        FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        // A glyph that cannot be loaded becomes an empty bitmap rather than an error.
        return {};
    }
    const FT_Bitmap& source = face->glyph->bitmap;
    const int width = static_cast<int>(source.width);
    const int height = static_cast<int>(source.rows);
    // FreeType measures up to the top row: a top of 10 with a height of 12 puts the bottom at -2.
    GlyphBitmap bitmap{width, height, face->glyph->bitmap_left, face->glyph->bitmap_top - height, {}};
    bitmap.Coverage.resize(source.width * source.rows);
    for (int row = 0; row < height; ++row) {
        // Rows are turned over, since FreeType stores the top one first, and copied singly because
        // its pitch may include padding.
        std::copy_n(source.buffer + (height - 1 - row) * source.pitch, width, bitmap.Coverage.begin() + row * width);
    }
    return bitmap;
}

const Font& Font::Named(const std::string& family) {
    static std::map<std::string, Font> fonts;
    // The constructor is private, so the font is made here rather than by the map. This opens no
    // file; that waits until a face is needed.
    return fonts.try_emplace(family, Font(family)).first->second;
}

const Font& Font::Default() { return Named("Inter"); }

const Font& Font::Icons() { return Named("Material Icons"); }

const FontFace& Font::Face(FontWeight weight) const { return Match(weight, ANY_CHARACTER); }

const FontFace& Font::FaceFor(char32_t character, FontWeight weight) const {
    const FontFace& own = Face(weight);
    // Control characters have no picture worth searching other fonts for.
    return character < U' ' || own.Has(character) ? own : Match(weight, character);
}

const FontFace& Font::Match(FontWeight weight, char32_t requiredCharacter) const {
    // A new slot starts as null and stays so if the search throws, so a later call searches again.
    const FontFace*& face = _matches[{weight, requiredCharacter}];
    if (!face) face = &FontCatalogue::Instance().Match(_family, weight, requiredCharacter);
    return *face;
}

} // namespace Engine
