#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/text/DateTime.h"
#include "timeline-data/side-data/StoryItemData.h"

namespace QudaPlatform {

/// The corners of the box that a custom camera frames.
struct CameraFitting {
    Engine::Vector3 Min;
    Engine::Vector3 Max;
    DESCRIBE(CameraFitting, Min, Max)
};

/// A hand-placed camera.
struct CustomCamera {
    std::string CameraGuid;
    std::optional<CameraFitting> Fitting;
    Engine::Vector3 CameraPosition;
    Engine::Quaternion CameraRotation{0, 0, 0, 0};
    DESCRIBE(CustomCamera, CameraGuid, Fitting, CameraPosition, CameraRotation)
};

/// The custom cameras of one step.
struct AdvancedCameraStep {
    /// The custom camera of one of the step's extra views.
    struct ExtraView {
        std::string ExtraViewGuid;
        std::string CustomCameraGuid;
        DESCRIBE(ExtraView, ExtraViewGuid, CustomCameraGuid)
    };

    std::string StepGuid;
    std::string CustomCameraGuid;
    std::vector<ExtraView> ExtraViews;
    DESCRIBE(AdvancedCameraStep, StepGuid, CustomCameraGuid, ExtraViews)
};

/// The hand-placed cameras of one path, and the steps that use them.
struct AdvancedCameraControls {
    std::vector<AdvancedCameraStep> Steps;
    std::vector<CustomCamera> CustomCameras;
    DESCRIBE(AdvancedCameraControls, Steps, CustomCameras)
};

/// The video that ends one path.
struct EOAHVideoConfiguration {
    std::string Url;
    std::string CoverImage;
    std::string TrackingName;
    DESCRIBE(EOAHVideoConfiguration, Url, CoverImage, TrackingName)
};

/// The story of one path.
struct StoryData {
    std::optional<EOAHVideoConfiguration> EndOnAHighVideo;
    std::optional<std::string> Name{std::in_place};
    /// The id of the path's sub-build.
    std::string Uuid;
    EnrichmentText Headline;
    EnrichmentText Subtitle;
    StoryItems Story;
    std::optional<QudaPlatform::AdvancedCameraControls> AdvancedCameraControls;
    DESCRIBE(StoryData, EndOnAHighVideo, Name, Uuid, Headline, Subtitle, Story, AdvancedCameraControls)
};

/// One option of a choice screen.
struct Choice {
    Choice() = default;
    /// Documents name an option either as a node of the graph or as a sub-model; the node's values come first.
    Choice(std::optional<std::string> imageUrl, std::optional<std::string> subModelImageUrl,
           std::optional<std::string> biNodeUuid, std::optional<std::string> subModelName);

    std::string Identifier;
    std::string ImageUrl;
    DESCRIBE(Choice, Identifier, ImageUrl)
};

/// The screen of one choice node.
struct StoryChoices {
    std::string ChoiceNodeUuid;
    std::string BackgroundImageUrl;
    std::vector<Choice> Choices;
    DESCRIBE(StoryChoices, ChoiceNodeUuid, BackgroundImageUrl, Choices)
};

/// The start-on-a-high or end-on-a-high moment of a sub-model.
struct EOAHPathConfiguration {
    bool Enabled = false;
    std::string VideoUrl;
    std::string MediaGuid;
    std::string VideoCoverImage;
    std::string TrackingName;
    DESCRIBE(EOAHPathConfiguration, Enabled, VideoUrl, MediaGuid, VideoCoverImage, TrackingName)
};

/// The switches and the intro video of a sub-model.
struct EnrichmentConfiguration {
    bool DisableQudaBagLogic = true;
    bool ImagesFillContainer = false;
    bool LockProgression = false;
    std::string IntroVideoURL;
    std::string IntroVideoCoverURL;
    std::string AmbientMusic;
    int OverrideNPSCompletion = 100;
    std::shared_ptr<FranchiseDataModel> ColorTheme;
    bool DisablePathCardCheckmark = true;
    DESCRIBE(EnrichmentConfiguration, DisableQudaBagLogic, ImagesFillContainer, LockProgression, IntroVideoURL,
             IntroVideoCoverURL, AmbientMusic, OverrideNPSCompletion, ColorTheme, DisablePathCardCheckmark)
};

/// What turns the plain steps of a sub-model into a story.
struct EnrichmentDataModel {
    /// Null for the text "null". Throws a `JsonException` for a broken document, but never for an unknown kind of item.
    static std::shared_ptr<EnrichmentDataModel> FromJson(std::string_view text);

    std::optional<std::string> ProductNumber;
    std::optional<std::string> BuildingInstructionId;
    std::optional<std::string> Revision;
    Engine::DateTime Updated;
    bool DisableBags = false;
    std::optional<EOAHPathConfiguration> EndOnAHigh;
    std::optional<EOAHPathConfiguration> StartOnAHigh;
    std::optional<EnrichmentConfiguration> Configuration;
    std::vector<StoryData> Paths;
    std::string StylingGuid;
    std::string StylingUrl;
    std::shared_ptr<FranchiseDataModel> FranchiseData;
    /// Played once, before the first path that the builder opens.
    StoryItems PrependStoryItems;
    /// Played once, after the path that is completed last.
    StoryItems AppendStoryItems;
    std::vector<QudaPlatform::StoryChoices> StoryChoices;
    DESCRIBE(EnrichmentDataModel, ProductNumber, BuildingInstructionId, Revision, Updated, DisableBags, EndOnAHigh,
             StartOnAHigh, Configuration, Paths, StylingGuid, StylingUrl, FranchiseData, PrependStoryItems,
             AppendStoryItems, StoryChoices)

    std::string ToString() const;
};

} // namespace QudaPlatform
