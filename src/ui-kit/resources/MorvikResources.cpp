/*
 * Hands out the painted sprites with their display widths, and turns size, appearance, colour
 * style and state into measures and panel styles. Sprite getters pass through `Keep`, which holds
 * a reference to each sprite in the shared instance until `Dispose`. The measures need no
 * instance: they are static and mostly pick from a row with one entry per size and a last one for
 * other values.
 */
#include "ui-kit/resources/MorvikResources.h"

#include "engine/core/Collections.h"
#include "engine/storage/Resources.h"
#include "ui-kit/components/LayoutHelpers.h"
#include "ui-kit/resources/Artwork.h"

namespace QudaPlatform {
namespace {

using Types::Size;
using SpriteData = MorvikResources::SpriteData;

constexpr float ICON_WIDTH = 20;
constexpr float KNOB_WIDTH = 28;
constexpr float SPARKLE_WIDTH = 36;

const Resource<MorvikResources> DEFAULT_RESOURCES("MorvikDefaultResources", Make<MorvikResources>);

Ref<MorvikResources> instance;

} // namespace

// The height follows from the turned sprite's proportions: at width 20, a sprite of 100 by 50
// gives 20 by 10, and after a quarter turn 20 by 40.
Vector2 SpriteData::FitSpriteDataInWidth(float width) const {
    if (!Sprite) return {};
    const Vector2 size = GetRotatedSpriteSize(*Sprite, Rotation);
    return {width, width * size.y / size.x};
}

Vector2 SpriteData::FitSpriteDataInHeight(float height) const {
    if (!Sprite) return {};
    const Vector2 size = GetRotatedSpriteSize(*Sprite, Rotation);
    return {height * size.x / size.y, height};
}

// The caller gets a plain pointer without a share in the ownership; after `Dispose`, the next call
// loads again.
MorvikResources* MorvikResources::Instance() {
    if (!instance) instance = DEFAULT_RESOURCES.Load();
    return instance;
}

void MorvikResources::Dispose() {
    // The sprites are released explicitly, since another reference to the object could keep it and
    // its list alive after `instance` is reset.
    if (instance) instance->_painted.clear();
    instance = nullptr;
}

// A null sprite, as `Artwork` returns for `None`, becomes an empty optional, so the getters need
// no check of their own. The search before adding keeps repeated requests from growing the list.
std::optional<SpriteData> MorvikResources::Keep(Ref<Sprite> sprite, float defaultWidth) {
    if (!sprite) return std::nullopt;
    if (!Contains(_painted, sprite)) _painted.push_back(sprite);
    // The sprite may be moved from only here, after the list has taken its own reference.
    return SpriteData{.Sprite = std::move(sprite), .DefaultWidth = defaultWidth};
}

std::optional<SpriteData> MorvikResources::GetIcon(Types::Icon icon) { return Keep(Artwork::Icon(icon), ICON_WIDTH); }

std::optional<SpriteData> MorvikResources::GetSpinner(Types::Spinner spinner) {
    return spinner == Types::Spinner::Default ? Keep(Artwork::Spinner(), ICON_WIDTH) : std::nullopt;
}

std::optional<SpriteData> MorvikResources::GetKnob(Types::Knob knob) {
    return Keep(Artwork::Knob(knob), knob == Types::Knob::Sparkle ? SPARKLE_WIDTH : KNOB_WIDTH);
}

// Dereferencing relies on the pointer's picture being non-null, since `Keep` would otherwise
// return an empty optional.
SpriteData MorvikResources::GetSpeechBubblePointer() { return *Keep(Artwork::SpeechBubblePointer(), ICON_WIDTH); }

float MorvikResources::GetButtonSize(Size size) { return BySize<float>(size, {48, 56, 72, 96, 56}); }
// The ratio is relative to `Large`, which gives 1; a button 96 high against 72 gives about 1.33.
float MorvikResources::GetSizeRatio(Size size) { return GetButtonSize(size) / GetButtonSize(Size::Large); }
float MorvikResources::GetIconButtonHeight(Size size) { return BySize<float>(size, {24, 32, 40, 48, 32}); }
float MorvikResources::GetContentHorizontalPadding(Size size) { return BySize<float>(size, {24, 32, 40, 48, 56}); }
float MorvikResources::GetContentVerticalPadding(Size size) { return BySize<float>(size, {8, 12, 16, 20, 56}); }
float MorvikResources::GetContentSpacing(Size size) { return BySize<float>(size, {8, 12, 16, 20, 56}); }
float MorvikResources::GetSpeechBubbleContentSpacing(Size size) { return BySize<float>(size, {4, 8, 12, 16, 56}); }

Vector2 MorvikResources::GetSpeechBubbleContentPadding(Size size) {
    return BySize<Vector2>(size, {{8, 8}, {12, 8}, {16, 8}, {20, 8}, {8, 12}});
}

const Typography::TextStyle& MorvikResources::GetTextStyleButtonFromSize(Size size) {
    using namespace Typography;
    // The row holds pointers because an array cannot hold references. The row itself is temporary,
    // but the styles it points to are not, so the returned reference stays valid.
    return *BySize(size, {&LabelSM, &LabelMD, &LabelLG, &LabelXL, &LabelLG});
}

const Typography::TextStyle& MorvikResources::GetTextStyleSpeechBubbleFromSize(Size size) {
    using namespace Typography;
    return *BySize(size, {&LabelXS, &LabelSM, &LabelMD, &LabelLG, &LabelSM});
}

// `Round` differs from the other appearances only in the third and fourth entries, where it has
// smaller multipliers.
float MorvikResources::GetBackgroundRoundnessMultiplier(Size size, Types::Appearance appearance) {
    if (appearance == Types::Appearance::Round) return BySize<float>(size, {1.25f, 1.1f, 0.75f, 0.6f, 1});
    return BySize<float>(size, {1.25f, 1.1f, 1, 0.9f, 1});
}

Morvik::Button::ColorConfiguration MorvikResources::GetButtonColorConfiguration(Types::Appearance appearance,
                                                                                Types::ColorStyle style) {
    return Morvik::Button::GetColorConfiguration(appearance, style);
}

const Morvik::Background::ColorConfiguration&
MorvikResources::GetSpeechBubbleColorConfiguration(Types::ColorStyle style) {
    return Morvik::Background::GetColorConfiguration(style);
}

StylizedPanelOptions MorvikResources::GetBackgroundStylizedPanelOptions(Types::Appearance appearance,
                                                                        Types::ColorStyle style,
                                                                        Types::ButtonState state, Size buttonSize,
                                                                        bool progress, bool shadow) {
    namespace Radius = Morvik::Border::Radius;
    using enum Types::Appearance;
    const Morvik::Button::State colors = GetButtonColorConfiguration(appearance, style).GetState(state);
    const Color color = progress ? colors.BackgroundProgress() : colors.Background;
    const float radius = BySize<float>(buttonSize, {Radius::Sm, Radius::Sm, Radius::Md, Radius::Lg, Radius::Sm});
    // Pressing shrinks the band below the button from 6 to 2, so it looks pushed down. The band
    // becomes padding only for elevated appearances.
    const float band = state == Types::ButtonState::Pressed ? 2 : 6;
    // `Elevated` casts a shadow whatever the flag says and `ElevatedNoShadow` never does; for the
    // rest `shadow` decides.
    const bool castsShadow = appearance == Elevated || (appearance != ElevatedNoShadow && shadow);
    return {.PrimaryColor = color,
            .SecondaryColor = BandColorOf(color, 1),
            .Rounding = appearance == Round ? GetButtonSize(buttonSize) : 2 * radius,
            .Padding = {0, 0, 0, IsElevated(appearance) ? band : 0},
            .ShadowSize = {0, 0, 0, castsShadow ? Morvik::Shadow::Size::Level3 : 0}};
}

StylizedPanelOptions MorvikResources::GetProgressBarBackgroundStyle(bool onWhite, bool fill, bool empty) {
    const auto style = [&](Color color, bool hasBand) {
        const float shadow = fill ? Morvik::Shadow::Size::Level1 : Morvik::Shadow::Size::Level3;
        // Without a band the secondary colour equals the primary one, so the panel looks flat.
        return StylizedPanelOptions{.PrimaryColor = color,
                                    .SecondaryColor = hasBand ? BandColorOf(color, 1) : color,
                                    .ShadowEnabled = fill && !onWhite,
                                    .ShadowSize = {0, 0, 0, onWhite ? 0 : shadow}};
    };
    // The order gives `fill` precedence over `empty`. The last line is for a bar with neither
    // flag: see-through on white, tonal with a band elsewhere.
    if (fill) return style(Colors::Action::Primary::Enabled, true);
    if (empty) return style(onWhite ? Colors::Layer::Strong : Colors::Layer::Default, false);
    return onWhite ? style(Colors::Transparent, false) : style(Colors::Action::TonalOnDark::Enabled, true);
}

Vector4 MorvikResources::GetProgressBarBackgroundStylePadding(bool onWhite, bool fill, bool empty) {
    if (fill || !empty) return {};
    // On white this insets 2 at the top and bottom, elsewhere 4 all round. Of the bar heights 8
    // and 20 that leaves 4 and 12.
    return onWhite ? Vector4(2, 0, 0, 2) : Vector4(4, 4, 4, 4);
}

StylizedPanelOptions MorvikResources::GetSpeechBubbleBackgroundStyle(Types::ColorStyle style) {
    const Color color = GetSpeechBubbleColorConfiguration(style).Background;
    return {.PrimaryColor = color, .SecondaryColor = color, .ShadowEnabled = false};
}

} // namespace QudaPlatform
