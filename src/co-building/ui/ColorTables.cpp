/*
 * Supplies the fixed looks of the co-building screens: button presets, call-to-action colours and
 * the builders' colours. The presets are layered: a helper fills in the options that several
 * buttons share, and an accessor adjusts them, keeps the result in a local static and returns a
 * reference to it. The builder table is filled when a ColorDataManager is constructed, by parsing
 * hexadecimal texts, and is afterwards searched by id.
 */
#include "co-building/ui/ColorTables.h"

#include <charconv>

#include "engine/core/Exception.h"
#include "engine/graphics/Sprite.h"
#include "engine/storage/Resources.h"
#include "engine/ui/sprites/SpriteBuilder.h"

namespace QudaPlatform::CoBuilding {
namespace {

using Types::Icon;

Ref<Sprite> PaintGlyph(std::string_view glyph) { return SpriteBuilder(32, 32, 3).Glyph(glyph, {0, 0, 32, 32}).Build(); }

const Resource<Sprite> BUG_ICON("Icons/icon-bug@3x", [] { return PaintGlyph("bug_report"); });
const Resource<Sprite> TREE_ICON("Icons/icon-tree@3x", [] { return PaintGlyph("account_tree"); });

/// A small dark button with only an icon, for the developers' and the troubleshooter's corners.
ButtonOptions TonalIconButton(Icon icon) {
    ButtonOptions options;
    options.appearance = Types::Appearance::Filled;
    options.style = Types::ColorStyle::TonalOnDark;
    options.size = Types::Size::Medium;
    options.icon = icon;
    options.colorizeIcon = true;
    options.iconOnLeft = true;
    options.fitMinWidth = true;
    options.autoSizeWithBreakpoints = true;
    options.refreshOnResize = true;
    options.hasPadding = false;
    options.showProgress = false;
    options.text = "";
    return options;
}

// The named icon is None because the picture comes from the overwrite sprite instead.
ButtonOptions SpriteIconButton(const Resource<Sprite>& sprite) {
    ButtonOptions options = TonalIconButton(Icon::None);
    options.overwriteIconSpriteData.Sprite = sprite.Load();
    return options;
}

// Sets neither size, text nor progress, which stay at the defaults of ButtonOptions; LargeElevated
// adds them on top.
ButtonOptions ElevatedPrimary(Icon icon) {
    ButtonOptions options;
    options.appearance = Types::Appearance::Elevated;
    options.style = Types::ColorStyle::Primary;
    options.icon = icon;
    options.hasPadding = true;
    options.fitMinWidth = true;
    options.autoSizeWithBreakpoints = true;
    options.refreshOnResize = true;
    return options;
}

ButtonOptions LargeElevated(Icon icon, bool colorizeIcon) {
    ButtonOptions options = ElevatedPrimary(icon);
    options.size = Types::Size::Large;
    options.iconOnLeft = true;
    options.showProgress = true;
    options.colorizeIcon = colorizeIcon;
    options.text = "";
    return options;
}

} // namespace

namespace ButtonVariants {

// A local static is built on the first call, so the icon is loaded then and not during static
// initialisation. Later calls return the same object, which is why callers must copy it before
// changing anything.
const ButtonOptions& DebugButton() {
    static const ButtonOptions preset = SpriteIconButton(BUG_ICON);
    return preset;
}
const ButtonOptions& TreeButton() {
    static const ButtonOptions preset = SpriteIconButton(TREE_ICON);
    return preset;
}
const ButtonOptions& TroubleshooterButton() {
    static const ButtonOptions preset = TonalIconButton(Icon::Wrench);
    return preset;
}
const ButtonOptions& TroubleshooterBackButton() {
    static const ButtonOptions preset = TonalIconButton(Icon::ArrowRight);
    return preset;
}
const ButtonOptions& BuildButton() {
    static const ButtonOptions preset = LargeElevated(Icon::HappyBrick, false);
    return preset;
}
const ButtonOptions& WaitButton() {
    // The button waits disabled, and its words say why: drawn in the disabled state's pale text on its pale face, a
    // child could not read them.
    static const ButtonOptions preset = [] {
        ButtonOptions options = LargeElevated(Icon::Hourglass, true);
        options.useOverwriteTextColor = true;
        options.overwriteTextColor = Colors::Text::On::Primary::Enabled;
        return options;
    }();
    return preset;
}
const ButtonOptions& HandoverNextButton() {
    static const ButtonOptions preset = ElevatedPrimary(Icon::None);
    return preset;
}
const ButtonOptions& HandoverDoneButton() {
    // The lambda is called at once, so the options can be changed while they are a local copy and
    // the preset itself can still be const.
    static const ButtonOptions preset = [] {
        ButtonOptions options = ElevatedPrimary(Icon::Checkmark);
        options.colorizeIcon = true;
        return options;
    }();
    return preset;
}

} // namespace ButtonVariants

// Each pair is the face colour followed by the text colour, so RedInverted has its red in second
// place. Green has no case of its own and is served by the default.
CTAButtonColors ButtonColors::GetColor(CTAButtonColor color) {
    using enum CTAButtonColor;
    switch (color) {
    case Blue: return {Color(0.01f, 0.33f, 0.73f, 1), Color::White};
    case RedInverted: return {Color::White, Color(0.87f, 0.1f, 0.13f, 1)};
    case White: return {Color::White, Color::White};
    case Disabled: return {Color(0.45f, 0.45f, 0.45f, 1), Color::White};
    default: return {Color(0, 0.69f, 0.3f, 1), Color::White};
    }
}

void ColorDataManager::InitColorsStaticData() {
    static constexpr std::pair<const char*, const char*> COLOURS[] = {
        {"Yellow", "#FFD400"},  {"Red", "#DD1A22"},     {"Blue", "#006CB7"},    {"Green", "#00AF4D"},
        {"Orange", "#F47D20"},  {"Purple", "#4C2F92"},  {"Pink", "#CC3789"},    {"Gold", "#DD9827"},
        {"Aqua", "#00A3DA"},    {"Maroon", "#9D1C20"},  {"Violet", "#9E76B4"},  {"Magenta", "#FF00FF"},
        {"Magenta", "#FF00FF"}, {"Magenta", "#FF00FF"}, {"Magenta", "#FF00FF"}, {"Magenta", "#FF00FF"},
    };
    // Ids are taken from the current size of the list, so it has to be emptied first; a second
    // call would otherwise number on from 16. Yellow gets 0, Violet 10, and Magenta fills 11 to
    // 15.
    ColorsData.clear();
    for (const auto& [name, hex] : COLOURS)
        ColorsData.push_back(
            {static_cast<int>(ColorsData.size()), ColorExtensionMethods::FromHtmlString(hex), name, name});
}

// Compares ids instead of indexing the list, so a negative or too large index simply finds
// nothing. The caller gets a copy.
std::optional<ColorData> ColorDataManager::GetColorData(int builderIndex) const {
    const auto found = std::ranges::find(ColorsData, builderIndex, &ColorData::Id);
    if (found == ColorsData.end()) return std::nullopt;
    return *found;
}

// "#FFD400" is read as the pairs FF, D4 and 00, giving red 1, green about 0.83, blue 0 and alpha
// 1. "#80FF0000" has its alpha in the first pair, about 0.5, and is otherwise pure red.
Color ColorExtensionMethods::FromHtmlString(std::string_view htmlColor) {
    while (htmlColor.starts_with('#')) htmlColor.remove_prefix(1);
    const auto byte = [&](std::size_t at) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(htmlColor.data() + at, htmlColor.data() + at + 2, value, 16);
        // Without the check on the end, a pair such as "1G" would pass as 1, because from_chars
        // stops at the first character that is no digit and reports no error.
        if (error != std::errc() || end != htmlColor.data() + at + 2)
            throw FormatException("Not a colour: " + std::string(htmlColor));
        return static_cast<float>(value) / 255;
    };
    // The length is checked before any pair is read, since byte() takes two characters without
    // looking at where the text ends.
    if (htmlColor.size() == 6) return Color(byte(0), byte(2), byte(4), 1);
    if (htmlColor.size() == 8) return Color(byte(2), byte(4), byte(6), byte(0));
    throw FormatException("Not a colour: " + std::string(htmlColor));
}

} // namespace QudaPlatform::CoBuilding
