/*
 * Carries news from the previewer, the path chooser, the hub and the model selection as event
 * arguments that are told apart by their type. An event without fields says everything by its type
 * alone. Those with "Tracking" in their name hold data for analytics: VanillaExperienceTracking
 * tests an event against these types and turns a match into a custom event. Pointers in the events
 * are plain ones and do not keep their targets alive.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/product/SubModelInfo.h"
#include "engine/core/Describe.h"
#include "framework/agents/EventArgument.h"
#include "single-user/vocabulary/ModelSelectionEntryInfo.h"

// What the screens around the step view tell the single-user experience.

namespace Tavo::MekLib {
struct SubBuild;
}

namespace QudaPlatform {

class TimelineStep;

// The names of the values reach analytics as text through EnumName, so renaming one changes the
// reports. A new value has to be added to the description below too.
enum class ProgressType { NoProgress, InProgress, CompletedProgress };
DESCRIBE_ENUM(ProgressType, NoProgress, InProgress, CompletedProgress)

// The previewer.

struct StartBuildingEventArgument : EventArgument {};

// The path chooser.

struct ChooseYourPathMusicPlaybackBeginEventArgument : EventArgument {};
struct ExitChooseYourPathEventArgument : EventArgument {};
/// A path card's reset toggle was turned on or off.
struct PathCardResetToggledEventArgument : EventArgument {};

struct CardClickedEventArgument : EventArgument {
    // The type is written with its namespace because the field has the same name.
    QudaPlatform::SubModelInfo* SubModelInfo = nullptr;
    /// Null on a sub-model's card.
    Tavo::MekLib::SubBuild* SubBuild = nullptr;
    std::string PathName;
    int CardIndex = 0;
    // Unset is different from an empty id, so test for a value before reading it.
    std::optional<std::string> PathId;
};

struct ModularCardClickedEventArgument : EventArgument {
    QudaPlatform::SubModelInfo* SubModelInfo = nullptr;
    std::string PathName;
    int CardIndex = 0;
};

struct ChooseYourPathTrackingEventArgument : EventArgument {
    ChooseYourPathTrackingEventArgument(std::string subModelName, float timeSpent, ProgressType status)
        : SubModelName(std::move(subModelName)), TimeSpent(timeSpent), ProgressStatus(status) {}

    /// Empty for the time among the sub-models' cards.
    std::string SubModelName;
    float TimeSpent;
    ProgressType ProgressStatus;
};

// The hub.

struct ExitHomeOfYourModelEventArgument : EventArgument {};
struct SwitchToBaseModelEventArgument : EventArgument {};
struct BackFromForcedBaseModelEventArgument : EventArgument {};

// Hands over the whole list of paths with an index into it: 1 means the second entry. The default
// 0 fits only a list that is not empty.
struct HomeOfYourModelPathSelectedEventArgument : EventArgument {
    SubModelInfo* SubModel = nullptr;
    /// The place of the path to open among `PathSubBuilds`.
    int PathIndex = 0;
    std::vector<Tavo::MekLib::SubBuild*> PathSubBuilds;
    /// Null opens the first step.
    TimelineStep* Step = nullptr;
    std::string SubBuildId;
};

/// Bricks of a path are not in the finished model.
struct MissingBricksInEOAHEventArgument : EventArgument {
    explicit MissingBricksInEOAHEventArgument(std::string message) : Message(std::move(message)) {}

    std::string Message;
};

// A default result means that nothing was chosen: the flag is false and the entry unset. The type
// does not tie the two together, so check the entry itself before reading it.
struct ModelSelectionResult {
    bool ModelSelected = false;
    // A copy of the entry, callbacks included, and not a reference into a list.
    std::optional<ModelSelectionEntryInfo> SelectedInfo;
};

struct ModelSelectionEventArgument : EventArgument {
    explicit ModelSelectionEventArgument(ModelSelectionResult result) : Result(std::move(result)) {}

    ModelSelectionResult Result;
};

// VanillaExperienceTracking reports this only when the sub-model's name is not empty; the same
// holds for the other hub events below.
struct HomeOfYourModelTrackingMainViewEventArgument : EventArgument {
    HomeOfYourModelTrackingMainViewEventArgument(std::string subModelName, float timeSpent, ProgressType status)
        : SubModelName(std::move(subModelName)), TimeSpent(timeSpent), SubModelProgressStatus(status) {}

    std::string SubModelName;
    float TimeSpent;
    ProgressType SubModelProgressStatus;
};

// The constructor takes the path's name before the sub-model's. Both are strings, so swapped
// arguments would still compile.
struct HomeOfYourModelTrackingDetailViewEventArgument : EventArgument {
    HomeOfYourModelTrackingDetailViewEventArgument(std::string pathName, std::string subModelName, float timeSpent,
                                                   ProgressType status)
        : PathName(std::move(pathName)),
          SubModelName(std::move(subModelName)),
          TimeSpent(timeSpent),
          PathProgressStatus(status) {}

    std::string PathName;
    std::string SubModelName;
    float TimeSpent;
    ProgressType PathProgressStatus;
};

// Holds no time, as it marks the moment a path is entered. The path's name comes first here too.
struct HomeOfYourModelTrackingPathViewEventArgument : EventArgument {
    HomeOfYourModelTrackingPathViewEventArgument(std::string pathName, std::string subModelName)
        : PathName(std::move(pathName)), SubModelName(std::move(subModelName)) {}

    std::string PathName;
    std::string SubModelName;
};

struct HomeOfYourModelTrackingClosingMomentEventArgument : EventArgument {
    HomeOfYourModelTrackingClosingMomentEventArgument(std::string subModelName, bool opened)
        : SubModelName(std::move(subModelName)), Opened(opened) {}

    std::string SubModelName;
    bool Opened;
};

// Both states use this one type, and `Opened` is sent on as a field of the report.
struct HomeOfYourModelTrackingElementsListEventArgument : EventArgument {
    HomeOfYourModelTrackingElementsListEventArgument(std::string subModelName, bool opened)
        : SubModelName(std::move(subModelName)), Opened(opened) {}

    std::string SubModelName;
    bool Opened;
};

} // namespace QudaPlatform
