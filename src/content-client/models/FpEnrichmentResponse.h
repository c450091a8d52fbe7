/*
 * Describes a building instruction's enrichment as a tree: the response holds paths, and a path
 * holds its story entries and optional camera controls. Camera data is split in two, a list of
 * custom cameras and a list of steps that name a camera by its guid, so a consumer has to join
 * them itself. Steps, cameras and paths are identified by plain text, which nothing here parses or
 * checks. Every nested record is declared before the one that holds it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/text/DateTime.h"

namespace QudaApiClient::Models {

struct EndOnAHighResponse {
    // A record can be present and still switched off, so a filled optional alone does not mean
    // that the feature is on.
    bool Enabled = false;
    std::string VideoCoverImage;
    std::string VideoUrl;
    std::string TrackingName;

    DESCRIBE(EndOnAHighResponse, Enabled, VideoCoverImage, VideoUrl, TrackingName)
};

struct FpChoiceResponse {
    std::string SubModelName;
    std::string SubModelImageUrl;

    DESCRIBE(FpChoiceResponse, SubModelName, SubModelImageUrl)
};

struct FpStoryChoiceResponse {
    std::string BackgroundImageUrl;
    std::vector<Models::FpChoiceResponse> Choices;

    DESCRIBE(FpStoryChoiceResponse, BackgroundImageUrl, Choices)
};

struct VideoResponse {
    std::string CoverImage;
    std::string Url;
    std::string TrackingName;

    DESCRIBE(VideoResponse, CoverImage, Url, TrackingName)
};

struct FpStoryResponse {
    std::string Type;
    std::string Url;
    std::string Cover;
    // Text here, while `StoryResponse` keeps the same field as an optional guid; an empty string
    // is the only sign of a missing step.
    std::string StartStepUuid;
    std::string EndStepUuid;
    std::string StartStepName;
    std::string EndStepName;
    std::string TrackingName;
    std::string Caption;
    std::string StylingUrl;
    std::string LinkType;

    DESCRIBE(FpStoryResponse, Type, Url, Cover, StartStepUuid, EndStepUuid, StartStepName, EndStepName, TrackingName,
             Caption, StylingUrl, LinkType)
};

struct CoordinatesResponse {
    double X = 0;
    double Y = 0;
    double Z = 0;

    DESCRIBE(CoordinatesResponse, X, Y, Z)
};

struct FittingResponse {
    // Each bound may be missing on its own, so test both before taking a size such as Max - Min.
    std::optional<Models::CoordinatesResponse> Min;
    std::optional<Models::CoordinatesResponse> Max;

    DESCRIBE(FittingResponse, Min, Max)
};

struct CameraPositionResponse {
    double X = 0;
    double Y = 0;
    double Z = 0;

    DESCRIBE(CameraPositionResponse, X, Y, Z)
};

struct CameraRotationResponse {
    // All four start at 0; only the optional in `FpCustomCameraResponse` tells a missing rotation
    // from one of zeros.
    double W = 0;
    double X = 0;
    double Y = 0;
    double Z = 0;

    DESCRIBE(CameraRotationResponse, W, X, Y, Z)
};

struct FpCustomCameraResponse {
    std::string CameraGuid;
    std::optional<Models::FittingResponse> Fitting;
    std::optional<Models::CameraPositionResponse> CameraPosition;
    std::optional<Models::CameraRotationResponse> CameraRotation;

    DESCRIBE(FpCustomCameraResponse, CameraGuid, Fitting, CameraPosition, CameraRotation)
};

struct ExtraViewResponse {
    std::string CustomCameraGuid;
    std::string ExtraViewGuid;

    DESCRIBE(ExtraViewResponse, CustomCameraGuid, ExtraViewGuid)
};

struct FpStepCameraControlResponse {
    std::string StepGuid;
    // Refers to a `CameraGuid` in `CustomCameras`; a lookup has to cope with a guid that matches
    // no camera, such as an empty one.
    std::string CustomCameraGuid;
    std::vector<Models::ExtraViewResponse> ExtraViews;

    DESCRIBE(FpStepCameraControlResponse, StepGuid, CustomCameraGuid, ExtraViews)
};

struct FpAdvancedCameraControlsResponse {
    std::vector<Models::FpCustomCameraResponse> CustomCameras;
    std::vector<Models::FpStepCameraControlResponse> Steps;

    DESCRIBE(FpAdvancedCameraControlsResponse, CustomCameras, Steps)
};

struct FpPathResponse {
    std::string Name;
    std::string Uuid;
    // Has no `Enabled` flag, unlike the response's own `EndOnAHigh`: here presence alone is the
    // signal.
    std::optional<Models::VideoResponse> EndOnAHighVideo;
    std::vector<Models::FpStoryResponse> Story;
    std::optional<Models::FpAdvancedCameraControlsResponse> AdvancedCameraControls;

    DESCRIBE(FpPathResponse, Name, Uuid, EndOnAHighVideo, Story, AdvancedCameraControls)
};

/// The full-portfolio enrichment of a building instruction, with its camera controls.
struct FpEnrichmentResponse {
    std::string ProductNumber;
    std::string BuildingInstructionId;
    std::string Revision;
    std::string Title;
    Engine::DateTime Updated;
    bool DisableBags = false;
    std::optional<Models::EndOnAHighResponse> EndOnAHigh;
    std::optional<Models::FpStoryChoiceResponse> StoryChoices;
    std::vector<Models::FpPathResponse> Paths;

    DESCRIBE(FpEnrichmentResponse, ProductNumber, BuildingInstructionId, Revision, Title, Updated, DisableBags,
             EndOnAHigh, StoryChoices, Paths)
};

} // namespace QudaApiClient::Models
