/*
 * Carries the enrichment of a building instruction: one optional configuration, with switches,
 * intro media and a colour theme, beside a list of paths whose story entries may hold
 * augmentations. Optional members mark what may be missing, while plain flags and numbers start at
 * false or 0 and can't show that they were never set. Headlines and button texts are small records
 * of their own, so a missing text differs from an empty one. The records only hold values; no rule
 * between fields is enforced here.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/text/Guid.h"

namespace QudaApiClient::Models {

struct ColorThemeResponse {
    std::string PrimaryColor;
    std::string SecondaryColor;
    std::string PathCompleteColor;
    std::string ProgressBarColor;
    // Written with `EOP` here but with `Eop` in the outline fields; the spelling in `DESCRIBE` has
    // to match each member exactly.
    std::string EOPBackgroundColor;
    std::string BackgroundTextureName;
    std::string LoadingBarEmptyColor;
    std::string LoadingBarFullColor;
    std::string LoadingBackgroundColor;
    std::string EopOutlineColor;
    // The one field here that is not text: 0 is the starting value, so an unset thickness and a
    // thickness of 0 look alike.
    double EopOutlineThickness = 0;
    std::string ButtonOutlineColor;
    std::string SliderHandleBottomColor;
    std::string SliderHandleTopColor;
    std::string AssemblyPathBackgroundColor;
    std::string AssemblyPathOutlineColor;
    std::string SideBarColor;
    std::string CypBackgroundColor;
    std::string CypBackgroundImage;

    DESCRIBE(ColorThemeResponse, PrimaryColor, SecondaryColor, PathCompleteColor, ProgressBarColor, EOPBackgroundColor,
             BackgroundTextureName, LoadingBarEmptyColor, LoadingBarFullColor, LoadingBackgroundColor, EopOutlineColor,
             EopOutlineThickness, ButtonOutlineColor, SliderHandleBottomColor, SliderHandleTopColor,
             AssemblyPathBackgroundColor, AssemblyPathOutlineColor, SideBarColor, CypBackgroundColor,
             CypBackgroundImage)
};

struct ConfigurationResponse {
    bool DisableQudaBagLogic = false;
    bool ImagesFillContainer = false;
    bool LockProgression = false;
    std::string IntroVideoURL;
    std::string IntroVideoCoverURL;
    std::string AmbientMusic;
    std::int64_t OverrideNPSCompletion = 0;
    // None leaves the whole theme out; a present theme may still have empty colours, so check each
    // one before parsing it.
    std::optional<Models::ColorThemeResponse> ColorTheme;
    bool DisablePathCardCheckmark = false;
    bool UseStepUuidFromSubbuild = false;

    DESCRIBE(ConfigurationResponse, DisableQudaBagLogic, ImagesFillContainer, LockProgression, IntroVideoURL,
             IntroVideoCoverURL, AmbientMusic, OverrideNPSCompletion, ColorTheme, DisablePathCardCheckmark,
             UseStepUuidFromSubbuild)
};

struct ButtonTextResponse {
    std::string Text;

    DESCRIBE(ButtonTextResponse, Text)
};

struct BackgroundImageReferenceResponse {
    std::string Url;

    DESCRIBE(BackgroundImageReferenceResponse, Url)
};

struct TriggerButtonResponse {
    std::optional<Models::ButtonTextResponse> Headline;
    std::optional<Models::BackgroundImageReferenceResponse> BackgroundImageReference;

    DESCRIBE(TriggerButtonResponse, Headline, BackgroundImageReference)
};

struct AugmentationResponse {
    // Nothing here ties `Type` to the members that are set, so read each optional only after
    // testing it.
    std::string Type;
    std::optional<Models::ButtonTextResponse> Text;
    std::optional<Models::ButtonTextResponse> Subtitle;
    std::optional<Models::ButtonTextResponse> ContinueButtonText;
    std::optional<Models::ButtonTextResponse> LegalSubtitle;
    std::optional<Models::TriggerButtonResponse> LeftTriggerButton;
    std::optional<Models::TriggerButtonResponse> CenterTriggerButton;
    std::optional<Models::TriggerButtonResponse> RightTriggerButton;
    std::optional<Models::TriggerButtonResponse> BrickSeperatorButton;

    DESCRIBE(AugmentationResponse, Type, Text, Subtitle, ContinueButtonText, LegalSubtitle, LeftTriggerButton,
             CenterTriggerButton, RightTriggerButton, BrickSeperatorButton)
};

struct StoryResponse {
    std::string Type;
    std::string Url;
    std::string Cover;
    // None differs from bag 0, so `value_or(0)` would merge an entry without a bag into that bag.
    std::optional<std::int64_t> BagNumber;
    // Three states: none, false and true. Testing the optional itself asks only whether a value
    // was given, so a given false still passes `if (IsTransparent)`.
    std::optional<bool> IsTransparent;
    // A parsed guid, while `PathResponse::Uuid` is text, so the two can't be compared without a
    // conversion.
    std::optional<Engine::Guid> StartStepUuid;
    std::optional<Engine::Guid> EndStepUuid;
    std::vector<Models::AugmentationResponse> Augmentations;
    std::optional<bool> ShouldLoop;
    std::string TrackingName;
    std::string Caption;

    DESCRIBE(StoryResponse, Type, Url, Cover, BagNumber, IsTransparent, StartStepUuid, EndStepUuid, Augmentations,
             ShouldLoop, TrackingName, Caption)
};

struct PathResponse {
    std::string Name;
    std::string Uuid;
    std::optional<Models::ButtonTextResponse> Headline;
    std::optional<Models::ButtonTextResponse> Subtitle;
    std::vector<Models::StoryResponse> Story;

    DESCRIBE(PathResponse, Name, Uuid, Headline, Subtitle, Story)
};

/// The enrichment of a building instruction: its configuration and its story paths.
struct MissionsResponse {
    std::optional<Models::ConfigurationResponse> Configuration;
    std::vector<Models::PathResponse> Paths;

    DESCRIBE(MissionsResponse, Configuration, Paths)
};

} // namespace QudaApiClient::Models
