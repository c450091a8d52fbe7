#pragma once

#include <optional>
#include <string>

#include "ui-kit/resources/MorvikResources.h"

namespace QudaPlatform {

/// How a configurable button looks and behaves. Times are in seconds.
struct ButtonOptions {
    Types::Appearance appearance = Types::Appearance::Elevated;
    Types::Size size = Types::Size::Medium;
    Types::ColorStyle style = Types::ColorStyle::Primary;
    std::string text;
    /// Below 1, the size decides.
    int overrideIconHeight = 0;
    Types::Icon icon = Types::Icon::None;
    Types::Spinner spinner = Types::Spinner::Default;
    /// For the appearances that are not elevated.
    bool shadow = false;
    bool colorizeIcon = true;
    bool iconOnLeft = false;
    /// Off, a button with only an icon is as wide as it is high.
    bool hasPadding = true;
    /// Off, the button keeps the width that it is given.
    bool fitMinWidth = true;
    /// One size larger on tablets.
    bool autoSizeWithBreakpoints = false;
    bool refreshOnResize = true;
    bool showProgress = false;
    /// Replaces the icon when it has a sprite.
    MorvikResources::SpriteData overwriteIconSpriteData;
    bool useOverwriteIconColor = false;
    Color overwriteIconColor = Color::White;
    /// Words that must be read in every state, as those that say why a button waits, take this colour in place of
    /// the state's and keep their full strength; the state still dims the face and the icon.
    bool useOverwriteTextColor = false;
    Color overwriteTextColor = Color::Black;
    MorvikResources::SpriteData overwriteSpinnerSpriteData;
    /// The sound of a click; a button without one clicks silently.
    std::string audioId;
    bool muteClickSound = false;
    float repeatInterval = 0.3f;
    float repeatIntervalMin = 0.05f;
    /// How much shorter each interval is than the one before.
    float repeatIntervalAcceleration = 0.05f;
    float repeatStartTime = 0.75f;
    float holdTime = 0.8f;

    Types::Size GetSize() const;
    std::optional<MorvikResources::SpriteData> GetIcon(MorvikResources* resources) const;
    std::optional<MorvikResources::SpriteData> GetSpinner(MorvikResources* resources) const;
    bool HasText() const { return !text.empty(); }
};

} // namespace QudaPlatform
