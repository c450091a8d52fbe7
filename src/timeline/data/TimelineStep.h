#pragma once

#include <optional>
#include <string>

#include "timeline-data/core/CoreBiStep.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

class FranchiseData;

/// Which copy of a repeated sub-build a step belongs to.
struct MultiBuildStepData {
    Handle<ISubBuildInfo> MultiBuildParent;
    int Multiplier = 0;
    int MultiBuildIndex = 0;
};

/// What a mode attaches to a step.
class IExperienceData {
public:
    virtual ~IExperienceData() = default;

    virtual ISubBuildInfo* FindParentMultiBuild() const = 0;
    virtual std::optional<MultiBuildStepData> GetMultiBuildData() const = 0;
};

/// One entry of a played timeline. Accessors that give a reference lead into the core record, to read or to assign.
class TimelineStep : public Object {
public:
    const std::shared_ptr<QudaPlatform::CoreTimelineStep> CoreTimelineStep;
    /// Replaces the product's theme on this step.
    Ref<FranchiseData> StyledThemeOverride;
    std::shared_ptr<IExperienceData> ExperienceData;

    const std::string& Id() const { return CoreTimelineStep->Id; }
    const std::string& Name() const { return CoreTimelineStep->Name; }
    int& IndexInCurrentTimeline() const { return CoreTimelineStep->IndexInCurrentTimeline; }
    bool& IsLastInCurrentTimeline() const { return CoreTimelineStep->IsLastInCurrentTimeline; }

    virtual ISubBuildInfo* FindParentMultiBuild() const;
    virtual std::optional<MultiBuildStepData> GetMultiBuildData() const;

    /// This step if it is a `T`, else null.
    template <class T>
    T* As() {
        return dynamic_cast<T*>(this);
    }
    template <class T>
    const T* As() const {
        return dynamic_cast<const T*>(this);
    }

protected:
    explicit TimelineStep(std::shared_ptr<QudaPlatform::CoreTimelineStep> coreStep);
};

/// A step that shows no bricks.
class NonBiStep : public TimelineStep {
protected:
    using TimelineStep::TimelineStep;
};

/// An image, a video or a bag opening of the story.
class MediaStep final : public NonBiStep {
public:
    MediaStep(std::string name, std::shared_ptr<StoryItemData> storyItem);
    /// A core step without an id is given a new one.
    MediaStep(std::shared_ptr<StoryItemData> storyItem, std::shared_ptr<QudaPlatform::CoreTimelineStep> coreStep);

    const std::shared_ptr<StoryItemData> StoryItem;
};

inline namespace StepInfoExtensions {

bool IsCustomStep(const TimelineStep* step);
/// A plain id or name matches every copy of a step, one with a copy suffix only that copy.
bool MatchesId(const TimelineStep& step, std::string_view id);
bool MatchesName(const TimelineStep& step, std::string_view name);

} // namespace StepInfoExtensions

namespace TrackingUtility {
/// The step's kind as analytics names it. Throws an `ArgumentOutOfRangeException` for null.
std::string GetStepType(const TimelineStep* currentStep);
} // namespace TrackingUtility

} // namespace QudaPlatform
