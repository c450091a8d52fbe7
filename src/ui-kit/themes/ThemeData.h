#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Describe.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"

namespace Engine {
class Texture2D;
}

namespace QudaPlatform {
using namespace Engine;

/// A colour in a dark and a light form, as hexadecimal text.
struct ColorPairData {
    std::string Dark;
    std::string Light;
    DESCRIBE(ColorPairData, Dark, Light)

    /// Both throw for a malformed or missing text.
    Color DarkColor() const;
    Color LightColor() const;
};

struct ColorSetData {
    std::optional<ColorPairData> Content;
    std::optional<ColorPairData> Layer;
    DESCRIBE(ColorSetData, Content, Layer)
};

struct ThemeColorsData {
    std::optional<ColorSetData> Bx;
    std::optional<ColorSetData> Identity;
    DESCRIBE(ThemeColorsData, Bx, Identity)
};

struct ImageData {
    std::string ImageUrl;
    std::string TabletChipPosition;
    DESCRIBE(ImageData, ImageUrl, TabletChipPosition)

    /// Null, with a log line, on any failure.
    Task<Ref<Texture2D>> LoadImageAsync(CancellationToken cancellation = {}) const;
};

/// A theme's brand colours and decorative pictures.
struct EnrichmentData {
    std::optional<ThemeColorsData> ThemeColors;
    std::optional<ImageData> Flourish;
    std::optional<ImageData> Character;
    std::string LogoImageUrl;
    std::string CombinedCardImageUrl;
    DESCRIBE(EnrichmentData, ThemeColors, Flourish, Character, LogoImageUrl, CombinedCardImageUrl)

    bool IsEmpty() const;
};

/// One product line of the theme catalogue.
struct ThemeData {
    std::string Title;
    std::string TrackingTitle;
    std::string PrimaryImage;
    std::string ThemeId;
    std::string CardImage;
    std::string LogoImage;
    bool IsRetired = false;
    std::optional<EnrichmentData> Enrichment;
    DESCRIBE(ThemeData, Title, TrackingTitle, PrimaryImage, ThemeId, CardImage, LogoImage, IsRetired, Enrichment)
};

using IColorPairData = const ColorPairData;
using IColorSetData = const ColorSetData;
using IThemeColorsData = const ThemeColorsData;
using IImageData = const ImageData;
using IEnrichmentData = const EnrichmentData;
using IThemeData = const ThemeData;

using ThemeList = std::vector<std::shared_ptr<IThemeData>>;

struct ThemeDataCollection {
    ThemeList Themes;

    /// The first with exactly that id, or null.
    std::shared_ptr<IThemeData> FindByThemeId(std::string_view themeId) const;
    ThemeList GetActiveThemes() const;
    int Count() const { return static_cast<int>(Themes.size()); }
};

/// Downloads the theme catalogue and answers look-ups in it.
class ThemeDataManager final : public Object, public virtual IDisposable {
public:
    /// Without an address it asks the app-products service.
    explicit ThemeDataManager(std::optional<std::string> url = std::nullopt);

    /// Nothing, with a log line, on any failure. A document without themes leaves the earlier ones in place.
    Task<std::optional<ThemeList>> LoadAllAsync(CancellationToken cancellation = {});
    std::shared_ptr<IThemeData> GetThemeById(std::string_view themeId) const;
    void ClearAll() { _themes.reset(); }
    void Dispose() override { ClearAll(); }

private:
    void ProcessJsonData(std::string_view json);

    std::string _url;
    std::optional<ThemeDataCollection> _themes;
};

} // namespace QudaPlatform
