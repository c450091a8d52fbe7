/*
 * Plain data for a theme: one record of names, sizes, textures and colours, with a small nested
 * record for textures given by URL. The `DESCRIBE` lists connect the members to their document
 * names. Most members are optional, so code that lays one theme over another can tell "not given"
 * from "given but empty".
 */
#pragma once

#include <optional>
#include <string>

#include "engine/core/Describe.h"

namespace QudaPlatform {

/// A theme's image on the content service.
struct HostedTexture {
    // Absence is possible on two levels: the theme may lack the whole texture, or have the texture
    // but lack its URL.
    std::optional<std::string> ImageUrl;
    /// The name of a texture wrap mode.
    std::optional<std::string> WrapMode;
    DESCRIBE(HostedTexture, ImageUrl, WrapMode)
};

/// A theme as documents write it; what is absent comes from the theme that it is laid over.
struct FranchiseDataModel {
    std::optional<std::string> BackgroundTextureName;
    std::optional<std::string> CypBackgroundImageName;
    std::optional<std::string> ThemeId;
    std::optional<std::string> ThemeName;
    std::optional<std::string> AmbientMusic;
    // These two numbers and `HasMusic` are not optional, so a document that leaves them out gives
    // the same record as one that writes 0 or false.
    float SliderHandleSizeMultiplier = 0;
    float EopOutlineThickness = 0;
    // Nothing here ties this flag to `AmbientMusic`; either can be set without the other.
    bool HasMusic = false;
    std::optional<std::string> SliderHandleTextureName;
    std::optional<std::string> ProgressBarTextureName;
    // These stand beside the texture names above as separate members. A theme may carry both
    // forms, and this record sets no precedence between them.
    std::optional<HostedTexture> BackgroundTexture;
    std::optional<HostedTexture> ProgressBarTexture;
    std::optional<HostedTexture> SliderHandleTexture;
    std::optional<HostedTexture> CypBackgroundTexture;
    std::optional<HostedTexture> HoymBackgroundTexture;

    // Colours stay as the text that the document holds; nothing here parses or checks them, so a
    // malformed one shows up only where it is used.
    std::optional<std::string> PrimaryColorHex;
    std::optional<std::string> SecondaryColorHex;
    std::optional<std::string> ProgressBarColorHex;
    std::optional<std::string> LoadingBarEmptyColorHex;
    std::optional<std::string> LoadingBarFullColorHex;
    std::optional<std::string> LoadingBackgroundColorHex;
    std::optional<std::string> EopOutlineColorHex;
    std::optional<std::string> ButtonOutlineColorHex;
    std::optional<std::string> SliderHandleBottomColorHex;
    std::optional<std::string> SliderHandleTopColorHex;
    std::optional<std::string> SideBarColorHex;
    std::optional<std::string> PathCompleteColorHex;
    std::optional<std::string> AssemblyPathBackgroundColorHex;
    std::optional<std::string> AssemblyPathOutlineColorHex;
    std::optional<std::string> CypBackgroundColorHex;
    std::optional<std::string> EopBackgroundColorHex;
    std::optional<std::string> BxLightHex;
    std::optional<std::string> BxDarkHex;

    // Colour members are listed with an explicit key because the document names lack the "Hex"
    // ending: `PrimaryColorHex` is stored under "PrimaryColor". A new colour needs both the member
    // and its keyed entry here, and changing a key changes the document format. The other members
    // use their own names as keys.
    DESCRIBE(FranchiseDataModel, BackgroundTextureName, CypBackgroundImageName, ThemeId, ThemeName, AmbientMusic,
             SliderHandleSizeMultiplier, EopOutlineThickness, HasMusic, SliderHandleTextureName, ProgressBarTextureName,
             BackgroundTexture, ProgressBarTexture, SliderHandleTexture, CypBackgroundTexture, HoymBackgroundTexture,
             (PrimaryColorHex, Key("PrimaryColor")), (SecondaryColorHex, Key("SecondaryColor")),
             (ProgressBarColorHex, Key("ProgressBarColor")), (LoadingBarEmptyColorHex, Key("LoadingBarEmptyColor")),
             (LoadingBarFullColorHex, Key("LoadingBarFullColor")),
             (LoadingBackgroundColorHex, Key("LoadingBackgroundColor")), (EopOutlineColorHex, Key("EopOutlineColor")),
             (ButtonOutlineColorHex, Key("ButtonOutlineColor")),
             (SliderHandleBottomColorHex, Key("SliderHandleBottomColor")),
             (SliderHandleTopColorHex, Key("SliderHandleTopColor")), (SideBarColorHex, Key("SideBarColor")),
             (PathCompleteColorHex, Key("PathCompleteColor")),
             (AssemblyPathBackgroundColorHex, Key("AssemblyPathBackgroundColor")),
             (AssemblyPathOutlineColorHex, Key("AssemblyPathOutlineColor")),
             (CypBackgroundColorHex, Key("CypBackgroundColor")), (EopBackgroundColorHex, Key("EopBackgroundColor")),
             (BxLightHex, Key("BxLight")), (BxDarkHex, Key("BxDark")))
};

} // namespace QudaPlatform
