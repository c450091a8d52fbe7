/*
 * Carries the styling of a product's theme: colours as text, texture names, and fuller texture
 * records with an address and a wrap mode. The colour fields largely repeat those of
 * `ColorThemeResponse`, but the types are unrelated, so a change to one does not reach the other.
 * Texture names and texture records are separate members, and a consumer has to choose between
 * them when both are present.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/text/DateTime.h"
#include "engine/text/Guid.h"

namespace QudaApiClient::Models {

/// How a texture repeats; written by its name, read by its name or its number.
enum class TextureWrapMode { RepeatU = 0, RepeatV = 1, RepeatUV = 2, Clamp = 3 };

// An enumerator added above has to be added here too, or the description will not know it.
DESCRIBE_ENUM(TextureWrapMode, RepeatU, RepeatV, RepeatUV, Clamp)

struct TextureResponse {
    std::string ImageUrl;
    // `RepeatU` is the zero value, so a texture with no stated mode can't be told from one that
    // asks for it.
    Models::TextureWrapMode WrapMode = Models::TextureWrapMode::RepeatU;

    // The inner parentheses keep the member and its option together as one macro argument.
    DESCRIBE(TextureResponse, ImageUrl, (WrapMode, EnumAsName()))
};

/// The colours, textures and music of a product's theme.
struct ThemeStylingResponse {
    std::string PrimaryColor;
    std::string SecondaryColor;
    std::string PathCompleteColor;
    std::string ProgressBarColor;
    std::string EOPBackgroundColor;
    std::string BackgroundTextureName;
    std::string LoadingBarEmptyColor;
    std::string LoadingBarFullColor;
    std::string LoadingBackgroundColor;
    std::string EopOutlineColor;
    double EopOutlineThickness = 0;
    std::string ButtonOutlineColor;
    std::string SliderHandleBottomColor;
    std::string SliderHandleTopColor;
    std::string AssemblyPathBackgroundColor;
    std::string AssemblyPathOutlineColor;
    std::string CypBackgroundColor;
    std::string CypBackgroundImageName;
    std::string SideBarColor;
    std::string BxLight;
    std::string BxDark;
    // None means no theme id, which is distinct from a guid of zeros.
    std::optional<Engine::Guid> ThemeId;
    std::string ThemeName;
    std::string AmbientMusic;
    Engine::DateTime Updated;
    std::string Mode;
    std::string ProgressBarTextureName;
    std::string SliderHandleTextureName;
    // Starts at 0, not 1: a size of 40 times an unset multiplier gives 0, so an unset value has to
    // be told apart before scaling.
    double SliderHandleSizeMultiplier = 0;
    std::optional<Models::TextureResponse> BackgroundTexture;
    std::optional<Models::TextureResponse> ProgressBarTexture;
    std::optional<Models::TextureResponse> CypBackgroundTexture;
    std::optional<Models::TextureResponse> SliderHandleTexture;
    std::optional<Models::TextureResponse> HoymBackgroundTexture;

    DESCRIBE(ThemeStylingResponse, PrimaryColor, SecondaryColor, PathCompleteColor, ProgressBarColor,
             EOPBackgroundColor, BackgroundTextureName, LoadingBarEmptyColor, LoadingBarFullColor,
             LoadingBackgroundColor, EopOutlineColor, EopOutlineThickness, ButtonOutlineColor, SliderHandleBottomColor,
             SliderHandleTopColor, AssemblyPathBackgroundColor, AssemblyPathOutlineColor, CypBackgroundColor,
             CypBackgroundImageName, SideBarColor, BxLight, BxDark, ThemeId, ThemeName, AmbientMusic, Updated, Mode,
             ProgressBarTextureName, SliderHandleTextureName, SliderHandleSizeMultiplier, BackgroundTexture,
             ProgressBarTexture, CypBackgroundTexture, SliderHandleTexture, HoymBackgroundTexture)
};

} // namespace QudaApiClient::Models
