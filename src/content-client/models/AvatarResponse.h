/*
 * Holds a theme's avatars as plain values, each with its images and an optional name bubble
 * position and colours.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Describe.h"

namespace QudaApiClient::Models {

struct ColorReference {
    std::string Hex;
    std::string Hexa;

    DESCRIBE(ColorReference, Hex, Hexa)
};

struct Coordinates2D {
    float X = 0;
    float Y = 0;

    DESCRIBE(Coordinates2D, X, Y)
};

struct Avatar {
    std::string Name;
    std::optional<Models::ColorReference> AvatarBackgroundColor;
    // 0 is also the value of an avatar whose index was never set.
    std::int32_t AvatarIndex = 0;
    std::string ProfileImageUrl;
    std::string FullFigureImageUrl;
    // None means that no position was given, which differs from a bubble at the origin (0, 0).
    std::optional<Models::Coordinates2D> NameBubblePosition;
    std::optional<Models::ColorReference> NameBubbleColor;
    // Independent of `NameBubbleColor`: either may be none while the other is set.
    std::optional<Models::ColorReference> NameBubbleSelectedColor;

    DESCRIBE(Avatar, Name, AvatarBackgroundColor, AvatarIndex, ProfileImageUrl, FullFigureImageUrl, NameBubblePosition,
             NameBubbleColor, NameBubbleSelectedColor)
};

/// The avatars of a theme.
struct AvatarResponse {
    std::string ThemeId;
    std::vector<Models::Avatar> Avatars;

    DESCRIBE(AvatarResponse, ThemeId, Avatars)
};

} // namespace QudaApiClient::Models
