#pragma once

#include <optional>

#include "engine/core/Callback.h"
#include "services/settings/ElementOverviewState.h"
#include "services/tracking/TrackingContext.h"

namespace Tavo::MekLib {
class Brick;
}

// Contexts describe the situation in which an event happens.
namespace QudaPlatform {

class IPerformanceMonitor;

struct BrickTrackingContext {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/brick_context/jsonschema/1-0-0";
    std::int64_t ElementId = 0;
    int ColorId = -1;
    DESCRIBE(BrickTrackingContext, (ElementId, Key("element_id")), (ColorId, Key("color_id")))

    /// The colour is -1 unless all its surfaces share one.
    static BrickTrackingContext CreateFromBrick(const Tavo::MekLib::Brick& brick);
};

/// Reads the device whenever it is sent.
struct DeviceContext {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-device-context/jsonschema/1-0-0";
    /// The name of the quality tier in force.
    Callback<std::string()> GraphicsTier;
    JsonValue TrackingData() const;
};

struct HelpFeatureTrackingContext {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-helpfeature-context/jsonschema/1-0-0";
    std::string Name;
    JsonValue TrackingData() const;
};

struct PerformanceTrackingContext {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-performance-context/jsonschema/1-0-0";
    Ref<IPerformanceMonitor> Monitor;
    JsonValue TrackingData() const;
};

/// Puts the builder's group in an experiment on every later event.
struct AbGroupTrackingContext {
    static constexpr auto Identifier = "iglu:com.tavo/ab_test/jsonschema/1-0-0";
    std::string Segment;
    std::string Type;
    std::string Name;
    std::string Variant;
    JsonValue TrackingData() const;
};

struct ExperienceContext {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-experience-context/jsonschema/1-0-0";
    TrackedText Name;
    TrackedText Version;
    DESCRIBE(ExperienceContext, (Name, Key("name")), (Version, Key("version")))
};

struct ProductTrackingContext {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-product-context/jsonschema/1-0-0";
    TrackedText Sku;
    TrackedText SubModel;
    TrackedText Revision;
    DESCRIBE(ProductTrackingContext, (Sku, Key("product_number")), (SubModel, Key("submodel")),
             (Revision, Key("revision")))
};

struct ScreenContext {
    static constexpr auto Identifier = "iglu:com.snowplowanalytics.mobile/screen/jsonschema/1-0-0";
    TrackedText Id;
    TrackedText Name;
    DESCRIBE(ScreenContext, (Id, Key("id")), (Name, Key("name")))
};

struct SettingChangedContext {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-setting-changed/jsonschema/1-0-0";
    TrackedText Name;
    TrackedText NewValue;
    TrackedText OldValue;
    DESCRIBE(SettingChangedContext, (Name, Key("name")), (NewValue, Key("new_value")), (OldValue, Key("old_value")))
};

struct TimelineTrackingContext {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-timeline-context/jsonschema/1-0-0";
    TrackedText TimelineName;
    int StartStepIndex = 0;
    int Steps = 0;
    int MediaSteps = 0;
    DESCRIBE(TimelineTrackingContext, (TimelineName, Key("timeline_name")), (StartStepIndex, Key("start_step_index")),
             (Steps, Key("steps")), (MediaSteps, Key("media_steps")))
};

struct TutorialResultContext {
    enum class Result { Success, Skip, DismissedByGesture };

    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-onboarding-context/jsonschema/1-0-0";
    Result TutorialResult = Result::Skip;
    TrackedText TutorialName;
    float Duration = 0;
    int RepeatedShow = 0;
    DESCRIBE(TutorialResultContext, (TutorialResult, Key("result")), (TutorialName, Key("name")),
             (Duration, Key("duration")), (RepeatedShow, Key("repeated_show")))
};
DESCRIBE_ENUM(TutorialResultContext::Result, Success, Skip, DismissedByGesture)

/// The current step. It has itself brought up to date whenever it is sent.
struct StepTrackingContext {
    struct MultiBuildTrackingState {
        TrackedText MasterSubBuildId;
        int StepCount = 0;
        int Index = 0;
        int Total = 0;
        DESCRIBE(MultiBuildTrackingState, (MasterSubBuildId, Key("master_sub_build_id")),
                 (StepCount, Key("sub_build_step_count")), (Index, Key("index")), (Total, Key("total")))
    };

    Action<StepTrackingContext&> Update;

    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-step-context/jsonschema/2-0-4";
    TrackedText StepType;
    TrackedText Name;
    TrackedText Uuid;
    int Index = 0;
    int ChronologicalIndex = 0;
    bool HasCustomizations = false;
    bool HasAlignmentValidation = false;
    bool HasRightVsWrong = false;
    bool HasAlignmentElements = false;
    bool HasConflictingElements = false;
    bool HasSpecialElements = false;
    bool HasTokkelAnimation = false;
    bool HasAnimatedBuilding = false;
    bool IsSubbuildMounting = false;
    ElementOverviewState ElementOverviewCurrentState{};
    ElementOverviewState ElementOverviewPreferredState{};
    std::optional<std::vector<MultiBuildTrackingState>> MultiBuildState;
    DESCRIBE(StepTrackingContext, (StepType, Key("step_type")), (Name, Key("name")), (Uuid, Key("uuid")),
             (Index, Key("index")), (ChronologicalIndex, Key("chronological_index")),
             (HasCustomizations, Key("has_customizations")), (HasAlignmentValidation, Key("has_alignment_validation")),
             (HasRightVsWrong, Key("has_right_vs_wrong")), (HasAlignmentElements, Key("has_alignment_elements")),
             (HasConflictingElements, Key("has_conflicting_elements")),
             (HasSpecialElements, Key("has_special_elements")), (HasTokkelAnimation, Key("has_tokkel_animation")),
             (HasAnimatedBuilding, Key("has_brick_animation")), (IsSubbuildMounting, Key("is_subbuild_mounting")),
             (ElementOverviewCurrentState, Key("element_overview_current_state")),
             (ElementOverviewPreferredState, Key("element_overview_preferred_state")),
             (MultiBuildState, Key("multi_build_state")))

    JsonValue TrackingData();
    void Dispose() { Update = nullptr; }
};

} // namespace QudaPlatform
