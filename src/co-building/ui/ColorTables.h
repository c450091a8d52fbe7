#pragma once

#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "ui-kit/button/ButtonOptions.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// The co-building screens' presets of the design system's button. They never change: take a copy and change that.
namespace ButtonVariants {
const ButtonOptions& DebugButton();
const ButtonOptions& TreeButton();
const ButtonOptions& TroubleshooterButton();
const ButtonOptions& TroubleshooterBackButton();
const ButtonOptions& BuildButton();
const ButtonOptions& WaitButton();
const ButtonOptions& HandoverNextButton();
const ButtonOptions& HandoverDoneButton();
} // namespace ButtonVariants

enum class CTAButtonColor { Green, Blue, RedInverted, White, Disabled };

struct CTAButtonColors {
    Color normalColor;
    Color textColor;
};

namespace ButtonColors {
/// Green for any value that is not one of the others.
CTAButtonColors GetColor(CTAButtonColor color);
} // namespace ButtonColors

/// One builder's colour, by the builder's index.
struct ColorData {
    int Id = 0;
    Color Color;
    std::string NameStringId;
    std::string ColorNameStringId;
};

/// The sixteen builder colours with their names.
class ColorDataManager {
public:
    ColorDataManager() { InitColorsStaticData(); }

    const std::vector<ColorData>& GetColorsData() const { return ColorsData; }
    /// None for an index without a colour.
    std::optional<ColorData> GetColorData(int builderIndex) const;
    bool HasColorForIndex(int builderIndex) const { return GetColorData(builderIndex).has_value(); }
    void InitColorsStaticData();

    std::vector<ColorData> ColorsData;
};

namespace ColorExtensionMethods {
/// Hexadecimal text with or without leading '#': six digits are RRGGBB and opaque, eight are AARRGGBB, alpha first,
/// unlike the design system's reader. Throws `FormatException` for anything else.
Color FromHtmlString(std::string_view htmlColor);
} // namespace ColorExtensionMethods

} // namespace QudaPlatform::CoBuilding
