#pragma once

#include <optional>

#include "engine/graphics/Sprite.h"
#include "ui-kit/effects/StylizedPanelOptions.h"
#include "ui-kit/tokens/ColorConfigurations.h"
#include "ui-kit/tokens/Typography.h"

namespace QudaPlatform {

/// The sprites and font of the design system's components, and the measures that the tokens give them, in points.
class MorvikResources final : public Object {
public:
    /// A sprite with the way in which it is to be shown.
    struct SpriteData {
        Ref<Engine::Sprite> Sprite;
        /// In degrees.
        float Rotation = 0;
        float DefaultWidth = 20;
        /// In pixels of the sprite; negative values let a margin such as a shadow hang over.
        Vector4 OffsetsTopRightLeftBottom;

        /// The size of the turned sprite at that width or height; zero without a sprite.
        Vector2 FitSpriteDataInWidth(float width) const;
        Vector2 FitSpriteDataInHeight(float height) const;
        /// This record if it has a sprite.
        std::optional<SpriteData> Or(std::optional<SpriteData> fallback) const { return Sprite ? *this : fallback; }
    };

    /// Loaded on first use, and held until `Dispose`.
    static MorvikResources* Instance();
    static void Dispose();

    const Font* DefaultFont = &Font::Default();

    /// Each sprite is painted when it is first asked for.
    std::optional<SpriteData> GetIcon(Types::Icon icon);
    std::optional<SpriteData> GetSpinner(Types::Spinner spinner);
    std::optional<SpriteData> GetKnob(Types::Knob knob);
    SpriteData GetSpeechBubblePointer();

    /// The button's height.
    static float GetButtonSize(Types::Size size);
    static float GetSizeRatio(Types::Size size);
    static float GetIconButtonHeight(Types::Size size);
    static float GetContentHorizontalPadding(Types::Size size);
    static float GetContentVerticalPadding(Types::Size size);
    static float GetContentSpacing(Types::Size size);
    static float GetSpeechBubbleContentSpacing(Types::Size size);
    static Vector2 GetSpeechBubbleContentPadding(Types::Size size);
    static const Typography::TextStyle& GetTextStyleButtonFromSize(Types::Size size);
    static const Typography::TextStyle& GetTextStyleSpeechBubbleFromSize(Types::Size size);
    static float GetBackgroundRoundnessMultiplier(Types::Size size, Types::Appearance appearance);
    static float GetButtonBezel(Types::Appearance appearance) { return IsElevated(appearance) ? 4 : 0; }
    static float GetProgressBarHeight(bool onWhite) { return onWhite ? 8 : 20; }

    static Morvik::Button::ColorConfiguration GetButtonColorConfiguration(Types::Appearance appearance,
                                                                          Types::ColorStyle style);
    static const Morvik::Background::ColorConfiguration& GetSpeechBubbleColorConfiguration(Types::ColorStyle style);

    static StylizedPanelOptions GetBackgroundStylizedPanelOptions(Types::Appearance appearance, Types::ColorStyle style,
                                                                  Types::ButtonState state, Types::Size buttonSize,
                                                                  bool progress, bool shadow);
    static StylizedPanelOptions GetProgressBarBackgroundStyle(bool onWhite, bool fill, bool empty);
    /// Top, right, left, bottom.
    static Vector4 GetProgressBarBackgroundStylePadding(bool onWhite, bool fill, bool empty);
    static StylizedPanelOptions GetSpeechBubbleBackgroundStyle(Types::ColorStyle style);

private:
    std::optional<SpriteData> Keep(Ref<Sprite> sprite, float defaultWidth);

    std::vector<Ref<Sprite>> _painted;
};

/// The entry for a size from a row of five: `Small` to `XtraLarge`, then the one for any other value.
template <class T>
constexpr T BySize(Types::Size size, const T (&row)[5]) {
    return row[size >= Types::Size::Small && size <= Types::Size::XtraLarge ? static_cast<int>(size) : 4];
}

} // namespace QudaPlatform
