#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/product/SkuInfo.h"
#include "engine/text/DateTime.h"

// What is remembered about one user building one product. The members are named as they are stored and as the host
// receives them. Screens share the nested records and change them in place; only the store's `Save` writes them.
namespace QudaPlatform {

class TimelineStep;

struct PathProgressSettings {
    std::string pathName;
    int savedStepIndex = 0;
    std::string savedStepName;
    std::string savedStepUuid;
    int totalSteps = 1;
    /// Whether a step has been saved since the last reset.
    bool started = false;
    bool unlocked = false;
    bool playedUnlockAnimation = false;
    float timeSpentInPath = 0;
    DateTime lastActivity = DateTime::UnixEpoch();
    bool startedCompletedAnimation = false;
    bool finishedCompletedAnimation = false;
    bool trackedAsComplete = false;
    std::optional<std::string> id;
    /// Of the instructions that the progress was made in.
    std::string checksum;
    DESCRIBE(PathProgressSettings, pathName, savedStepIndex, savedStepName, savedStepUuid, totalSteps, started,
             unlocked, playedUnlockAnimation, timeSpentInPath, lastActivity, startedCompletedAnimation,
             finishedCompletedAnimation, trackedAsComplete, id, checksum)

    static std::shared_ptr<PathProgressSettings> For(const MekLib::SubBuild& path);

    bool IsStepProgressValid() const { return started; }
    bool IsCompleted() const { return started && savedStepIndex >= std::int64_t{totalSteps} - 1; }
    /// From 0 to 1.
    float GetPathProgress() const;
    bool ShouldBeEvaluatedInModelCompletion() const { return totalSteps > 10; }
    /// Within the last two steps.
    bool ShouldBeTrackedAsCompleted() const { return started && std::int64_t{totalSteps} - savedStepIndex < 3; }

    void SetCurrentStep(const TimelineStep& step);
    /// Adds to the time.
    void SetTimeSpentInPath(float seconds);
    /// What is unlocked or has been reported stays so.
    void ResetPathProgress();

    bool operator==(const PathProgressSettings& other) const;
};

using PathProgress = std::shared_ptr<PathProgressSettings>;

struct SubmodelProgressSettings {
    std::string submodelName;
    std::string submodelId;
    std::string submodelRevision;
    bool playedCompletedAnimation = false;
    std::vector<PathProgress> pathsProgressList;
    bool completedBefore = false;
    bool unlocked = false;
    bool startedCompletedAnimation = false;
    bool finishedCompletedAnimation = false;
    bool wasChosen = false;
    std::optional<std::vector<Unlock>> unlocks;
    std::optional<BuildGraph> dependsOn;
    /// The paths that show the opening and the closing story items.
    std::optional<std::string> prependStoryItemsAsignee;
    std::optional<std::string> appendStoryItemsAsignee;
    bool hasPlayedSoahVideo = false;
    DESCRIBE(SubmodelProgressSettings, submodelName, submodelId, submodelRevision, playedCompletedAnimation,
             pathsProgressList, completedBefore, unlocked, startedCompletedAnimation, finishedCompletedAnimation,
             wasChosen, (unlocks, NotInFields()), (dependsOn, NotInFields()), prependStoryItemsAsignee,
             appendStoryItemsAsignee, hasPlayedSoahVideo)

    static std::shared_ptr<SubmodelProgressSettings> For(const SubModelInfo& subModel, const DependencyGraph* graph);
    void OnDeserialized() { std::erase(pathsProgressList, nullptr); }
    void SetupDependencies(const DependencyGraph* graph);

    /// By id, else by name; null when neither matches. The lists hold such nulls too.
    PathProgress GetPath(const MekLib::SubBuild* path) const;
    PathProgress GetPath(std::string_view pathIdentifier) const;
    std::vector<PathProgress> GetPaths(const std::vector<MekLib::SubBuild*>& paths) const;
    /// The identifiers are separated by "|+|".
    std::vector<PathProgress> GetPaths(std::string_view combinedPathIdentifier) const;

    /// Also notes `completedBefore`.
    bool IsSubmodelCompleted();
    bool HasInCompletePaths() const;
    float GetProgress() const;
    float GetPathProgress(const MekLib::SubBuild* path) const;
    DateTime GetLastActivity() const;
    float GetTimeSpentInSubModel() const;

    void SetCurrentStep(const MekLib::SubBuild* path, const TimelineStep& step, int totalSteps);
    void ResetSubmodelProgress();

    bool operator==(const SubmodelProgressSettings& other) const;
};

using SubmodelProgress = std::shared_ptr<SubmodelProgressSettings>;

/// The story choices that have been made, at most one for each choice node.
struct ChoiceProgressSettings {
    struct Choice {
        std::string Identifier;
        std::string ChosenOption;
        DESCRIBE(Choice, Identifier, ChosenOption)
    };

    std::vector<Choice> Choices;
    DESCRIBE(ChoiceProgressSettings, Choices)
};

struct SkuProgressSettings {
    std::string skuId;
    std::string combinedRevision;
    std::vector<SubmodelProgress> submodelsProgressList;
    std::vector<int> openedBagsList;
    bool npsCompleted = false;
    std::string lastSubmodelEntered;
    std::string lastSubmodelEnteredId;
    std::string lastSubmodelEnteredRevision;
    std::string lastPathEntered;
    std::string lastPathEnteredId;
    ChoiceProgressSettings choiceProgressSettings;
    DESCRIBE(SkuProgressSettings, skuId, combinedRevision, submodelsProgressList, openedBagsList, npsCompleted,
             lastSubmodelEntered, lastSubmodelEnteredId, lastSubmodelEnteredRevision, lastPathEntered,
             lastPathEnteredId, choiceProgressSettings)

    static SkuProgressSettings For(SkuInfo& sku);
    /// Reads the stored form, which is also what the host hands back. Throws `JsonException`.
    static SkuProgressSettings FromJson(std::string_view json);
    /// What the host is sent after a save: without the dependency graph.
    std::string ToHostJson() const;
    void OnDeserialized() { std::erase(submodelsProgressList, nullptr); }

    SubmodelProgress InitializeSubModelProgress(const SubModelInfo* subModel, const DependencyGraph* graph);
    /// By id and revision.
    SubmodelProgress GetSubModel(const SubModelInfo* subModel) const;
    SubmodelProgress GetSubModel(std::string_view name) const;

    void SetCurrentStep(const SubModelInfo* subModel, const MekLib::SubBuild* path, const TimelineStep& step,
                        int totalSteps);
    void SetTimeSpentInPath(const SubModelInfo* subModel, const MekLib::SubBuild* path, float seconds);
    void InvalidateSavedData();

    /// The share of completed paths: in the sub-model that has come furthest, and in the whole product. The paths in
    /// `leftOut` count neither way.
    float GetMaxSubModelCompletionPercentage(const std::vector<PathProgress>& leftOut = {}) const;
    float GetPathCompletionPercentage(const std::vector<PathProgress>& leftOut = {}) const;

    bool operator==(const SkuProgressSettings& other) const;
};

/// The products in which a user has progress.
struct SkuProgressList {
    std::vector<std::string> SkuProgressKeys;
    DESCRIBE(SkuProgressList, SkuProgressKeys)
};

/// Several paths that one card or hotspot shows as one. It is never stored, and passes over null entries.
struct CompoundPathProgressSettings {
    explicit CompoundPathProgressSettings(std::vector<PathProgress> paths = {})
        : PathProgressSettings(std::move(paths)) {}
    explicit CompoundPathProgressSettings(PathProgress path) : PathProgressSettings{std::move(path)} {}

    std::vector<PathProgress> PathProgressSettings;

    /// The paths before the one that was last built in count as done, and those after it as not begun.
    float GetPathProgress() const;
    bool IsCompleted() const { return GetPathProgress() >= 1; }
    bool HasProgress() const;
    void ResetPathProgress();
};

/// The path sub-builds of all the sub-model's instructions, in order.
std::vector<MekLib::SubBuild*> PathsOf(const SubModelInfo& subModel);

} // namespace QudaPlatform
