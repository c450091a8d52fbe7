#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "timeline-data/side-data/FranchiseDataModel.h"
#include "timeline-data/side-data/StoryItemAugmentationData.h"

namespace QudaPlatform {

namespace StoryItemType {
inline constexpr std::string_view Video = "Video";
inline constexpr std::string_view Image = "Image";
inline constexpr std::string_view BagOpening = "BagOpening";
inline constexpr std::string_view StepRange = "StepRange";
} // namespace StoryItemType

/// Where a media item belongs, seen from the step that it is linked to.
namespace StoryLinkType {
inline constexpr std::string_view Before = "Before";
inline constexpr std::string_view After = "After";
inline constexpr std::string_view Undefined = "Undefined";
} // namespace StoryLinkType

/// One item of a path's story.
struct StoryItemData {
    virtual ~StoryItemData() = default;

    /// An augmentation of an unknown kind, or with nothing in it, is a null entry.
    std::vector<std::shared_ptr<StoryItemAugmentationData>> Augmentations;
    std::shared_ptr<FranchiseDataModel> FranchiseData;
    std::string StylingUrl;

    /// One of `StoryItemType`.
    virtual std::string_view Type() const = 0;
    /// Empty when the item has none.
    virtual std::string GetTrackingId() const = 0;
    std::string ToString() const;

    DESCRIBE(StoryItemData, Type, Augmentations, FranchiseData, StylingUrl)

    /// This item if it is a `T`, else null.
    template <class T>
    T* As() {
        return dynamic_cast<T*>(this);
    }

    template <class T>
    const T* As() const {
        return dynamic_cast<const T*>(this);
    }
};

/// An item of an unknown kind is a null entry.
using StoryItems = std::vector<std::shared_ptr<StoryItemData>>;

/// A video; the player decides the switches that are unset.
struct VideoMediaData final : StoryItemData {
    std::optional<std::string> LinkType{StoryLinkType::Undefined};
    std::string Url;
    std::string Cover;
    bool ShouldLoop = false;
    std::string TrackingName;
    std::optional<bool> ShowCloseButton;
    std::optional<bool> VideoCanBePaused;
    std::optional<bool> ShowFullscreenButton;
    std::optional<bool> ShowMuteButton;
    std::optional<bool> ShowSubtitleButton;
    std::optional<bool> AspectFill;
    std::optional<bool> Windowed;
    bool IsInstructionalVideo = false;
    DESCRIBE_DERIVED(VideoMediaData, StoryItemData, LinkType, Url, Cover, ShouldLoop, TrackingName, ShowCloseButton,
                     VideoCanBePaused, ShowFullscreenButton, ShowMuteButton, ShowSubtitleButton, AspectFill, Windowed,
                     IsInstructionalVideo)

    std::string_view Type() const override { return StoryItemType::Video; }
    std::string GetTrackingId() const override { return "Video-" + TrackingName; }
};

/// A still picture.
struct ImageMediaData final : StoryItemData {
    std::optional<std::string> LinkType{StoryLinkType::Undefined};
    std::string Cover;
    std::string TrackingName;
    DESCRIBE_DERIVED(ImageMediaData, StoryItemData, LinkType, Cover, TrackingName)

    std::string_view Type() const override { return StoryItemType::Image; }
    /// Without a tracking name: part of the cover's path, as it was when first asked.
    std::string GetTrackingId() const override;

private:
    mutable std::optional<std::string> _trackingId;
};

/// The moment at which a bag is opened.
struct BagOpeningData final : StoryItemData {
    std::string BagNumber;
    bool IsTransparent = true;
    DESCRIBE_DERIVED(BagOpeningData, StoryItemData, BagNumber, IsTransparent)

    std::string_view Type() const override { return StoryItemType::BagOpening; }
    std::string GetTrackingId() const override { return "BagOpening-" + BagNumber; }
};

/// A run of building steps; each end is given by its id or, without one, by its position in `Steps` counted from 1.
struct StepRangesData final : StoryItemData {
    /// One step of the story's instructions.
    struct StepData {
        std::string Name;
        std::string Uuid;
        DESCRIBE(StepData, Name, Uuid)
    };

    static constexpr std::string_view TrackingPrefix = "StepRanges";

    int StartStep = -1;
    std::string StartStepUuid;
    int EndStep = -1;
    std::string EndStepUuid;
    std::vector<StepData> Steps;
    DESCRIBE_DERIVED(StepRangesData, StoryItemData, StartStep, StartStepUuid, EndStep, EndStepUuid, Steps)

    std::string_view Type() const override { return StoryItemType::StepRange; }
    std::string GetTrackingId() const override;

    /// Nothing when there is no id and the position lies outside `Steps`.
    std::optional<std::string> GetStartStepUuid() const { return Resolve(StartStepUuid, StartStep); }
    std::optional<std::string> GetEndStepUuid() const { return Resolve(EndStepUuid, EndStep); }

private:
    std::optional<std::string> Resolve(const std::string& uuid, int position) const;
};

} // namespace QudaPlatform
