/*
 * Builds, updates, finds and totals progress records, kept as a tree of product, sub-models and
 * paths. Reports of a step or of time enter at `SkuProgressSettings`, which picks the sub-model by
 * id and revision, then the path by id or name, and changes that record in place. Percentages are
 * worked out from the records on each call and never stored. The records are held by shared
 * pointers, so a `CompoundPathProgressSettings` over some of them sees the same changes. Outside
 * that type, list entries are dereferenced unchecked, so the lists must hold no nulls;
 * `OnDeserialized` drops those that were read in.
 */
#include "single-user/progress/SkuProgressSettings.h"

#include "content/product/SubModelInfo.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/text/Strings.h"
#include "instructions/model/Step.h"
#include "timeline/data/TimelineStep.h"

namespace QudaPlatform {
namespace {

template <class Record, class Test>
std::shared_ptr<Record> FirstOrNull(const std::vector<std::shared_ptr<Record>>& records, Test test) {
    const auto found = std::ranges::find_if(records, [&](const auto& record) { return test(*record); });
    return found == records.end() ? nullptr : *found;
}

// Compares what the pointers point to, since `==` on the vectors would compare addresses. Order
// counts, and lists of different lengths are unequal.
template <class Record>
bool HaveEqualRecords(const std::vector<std::shared_ptr<Record>>& a, const std::vector<std::shared_ptr<Record>>& b) {
    return std::ranges::equal(a, b, [](const auto& first, const auto& second) { return *first == *second; });
}

// A whole of zero or less gives 0 instead of a division by zero, so an empty list reads as no
// progress.
float Fraction(double part, double whole) { return whole > 0 ? static_cast<float>(part / whole) : 0; }

int CountCompleted(const SubmodelProgressSettings& subModel) {
    return static_cast<int>(std::ranges::count_if(subModel.pathsProgressList, &PathProgressSettings::IsCompleted));
}

void WarnOfMissing(const MekLib::SubBuild* path) {
    Log::Warning(path ? "Path " + path->Name.value_or("") + " not found" : "Path not found");
}

/// The host's form leaves dates out, but the host hands that form back at the next start, and the date of each path
/// tells which part of a multi-build path was built last.
class DateAsText final : public Engine::JsonConverterFor<DateTime> {
public:
    JsonValue Write(const DateTime& value, Engine::JsonWriter&) const override { return value.ToUtc().ToString(); }
};

// Matches by name only, so the names in the dependency graph have to equal the sub-models' names
// exactly.
bool Unlocks(const BuildGraph& entry, const std::string& name) {
    return std::ranges::find(entry.Unlocks, name, &Unlock::Name) != entry.Unlocks.end();
}

} // namespace

std::vector<MekLib::SubBuild*> PathsOf(const SubModelInfo& subModel) {
    std::vector<MekLib::SubBuild*> paths;
    for (const auto& [instruction, itsPaths] : subModel.PathsForBIs) Append(paths, itsPaths);
    return paths;
}

PathProgress PathProgressSettings::For(const MekLib::SubBuild& path) {
    return std::make_shared<PathProgressSettings>(
        PathProgressSettings{.pathName = path.Name.value_or(""), .id = path.PersistentId});
}

// Measured against the last index, not the number of steps: index 5 of 11 steps gives 5 / 10 =
// 0.5. The 1.0 makes the subtraction a double one, which cannot overflow.
float PathProgressSettings::GetPathProgress() const { return started ? Fraction(savedStepIndex, totalSteps - 1.0) : 0; }

void PathProgressSettings::SetCurrentStep(const TimelineStep& step) {
    started = true;
    savedStepIndex = step.IndexInCurrentTimeline();
    savedStepName = step.Name();
    savedStepUuid = step.Id();
}

// This is the one place that moves `lastActivity`; saving a step does not. `GetLastActivity` and
// the compound progress therefore follow the reports of time.
void PathProgressSettings::SetTimeSpentInPath(float seconds) {
    timeSpentInPath += seconds;
    lastActivity = DateTime::UtcNow();
}

// `totalSteps` and `lastActivity` also survive, so a path that was just reset can still be the
// latest one.
void PathProgressSettings::ResetPathProgress() {
    savedStepIndex = 0;
    savedStepName.clear();
    savedStepUuid.clear();
    timeSpentInPath = 0;
    started = startedCompletedAnimation = finishedCompletedAnimation = false;
}

// Ids, times, dates and the saved step's name and uuid are left out, so two records that differ
// only in these are equal.
bool PathProgressSettings::operator==(const PathProgressSettings& other) const {
    const auto compared = [](const PathProgressSettings& path) {
        return std::tie(path.pathName, path.savedStepIndex, path.totalSteps, path.started, path.unlocked,
                        path.playedUnlockAnimation);
    };
    return compared(*this) == compared(other);
}

SubmodelProgress SubmodelProgressSettings::For(const SubModelInfo& subModel, const DependencyGraph* graph) {
    const auto record = std::make_shared<SubmodelProgressSettings>(subModel.Name, subModel.VxId, subModel.Revision);
    for (const MekLib::SubBuild* path : PathsOf(subModel))
        record->pathsProgressList.push_back(PathProgressSettings::For(*path));
    record->SetupDependencies(graph);
    return record;
}

// Without a graph, or when no entry concerns the sub-model, nothing changes. Say entry A unlocks
// B, and entry B unlocks C. A gets `unlocks` = [B] and is unlocked, as no entry unlocks it; B
// meets A's entry first and gets only `dependsOn` = A; C gets `dependsOn` = B. With B's entry
// listed first, B would get `unlocks` = [C] instead and stay as locked as it was.
void SubmodelProgressSettings::SetupDependencies(const DependencyGraph* graph) {
    if (!graph) return;
    const auto unlocksThis = [this](const BuildGraph& entry) { return Unlocks(entry, submodelName); };
    // The first entry that concerns it decides, so a sub-model in mid-chain gets only one of the two.
    for (const BuildGraph& entry : graph->BuildGraph) {
        if (entry.Name == submodelName) {
            // Or-ing keeps a sub-model that is already unlocked from being locked again when this
            // runs on an existing record.
            unlocked |= std::ranges::none_of(graph->BuildGraph, unlocksThis);
            unlocks = entry.Unlocks;
            return;
        }
        if (unlocksThis(entry)) {
            dependsOn = entry;
            return;
        }
    }
}

// The id goes first because it still matches after a path was renamed. Blank ids are passed over,
// or else the first record without an id would match every path without one. A path without a name
// is looked up as "", which is how `For` stores it.
PathProgress SubmodelProgressSettings::GetPath(const MekLib::SubBuild* path) const {
    if (!path) return nullptr;
    const auto hasItsId = [path](auto& record) {
        return !Strings::IsNullOrBlank(record.id) && record.id == path->PersistentId;
    };
    if (PathProgress byId = FirstOrNull(pathsProgressList, hasItsId)) return byId;
    return FirstOrNull(pathsProgressList, [path](auto& record) { return record.pathName == path->Name.value_or(""); });
}

// An empty identifier skips the ids but can still match a record whose name is empty.
PathProgress SubmodelProgressSettings::GetPath(std::string_view pathIdentifier) const {
    const auto hasThatId = [&](auto& record) { return !pathIdentifier.empty() && record.id == pathIdentifier; };
    if (PathProgress byId = FirstOrNull(pathsProgressList, hasThatId)) return byId;
    return FirstOrNull(pathsProgressList, [&](auto& record) { return record.pathName == pathIdentifier; });
}

// Paths that are not found stay in the result as null, so entry i belongs to path i.
std::vector<PathProgress> SubmodelProgressSettings::GetPaths(const std::vector<MekLib::SubBuild*>& paths) const {
    return Map(paths, [this](const MekLib::SubBuild* path) { return GetPath(path); });
}

// Empty pieces are dropped before the lookup: "a|+||+|b" gives two entries, not three. An unknown
// identifier still takes up an entry, as null.
std::vector<PathProgress> SubmodelProgressSettings::GetPaths(std::string_view combinedPathIdentifier) const {
    return Map(Strings::Split(combinedPathIdentifier, "|+|", Strings::EmptyPieces::Remove),
               [this](const std::string& identifier) { return GetPath(identifier); });
}

// `completedBefore` is only ever switched on here, so it outlasts a later reset. A sub-model
// without paths counts as completed, since 0 equals 0.
bool SubmodelProgressSettings::IsSubmodelCompleted() {
    const bool isCompleted = CountCompleted(*this) == Count(pathsProgressList);
    completedBefore |= isCompleted;
    return isCompleted;
}

// Goes by `trackedAsComplete`, not by the saved step. Paths of ten steps or fewer are ignored, so
// a sub-model made up of only such paths has none incomplete.
bool SubmodelProgressSettings::HasInCompletePaths() const {
    return std::ranges::any_of(pathsProgressList, [](const PathProgress& path) {
        return path->ShouldBeEvaluatedInModelCompletion() && !path->trackedAsComplete;
    });
}

// The mean of the paths' fractions, with a short path weighing as much as a long one: 0.5 and 1
// give 0.75.
float SubmodelProgressSettings::GetProgress() const {
    float sum = 0;
    for (const PathProgress& path : pathsProgressList) sum += path->GetPathProgress();
    return Fraction(sum, Count(pathsProgressList));
}

float SubmodelProgressSettings::GetPathProgress(const MekLib::SubBuild* path) const {
    if (const PathProgress record = GetPath(path)) return record->GetPathProgress();
    WarnOfMissing(path);
    return 0;
}

DateTime SubmodelProgressSettings::GetLastActivity() const {
    DateTime latest;
    for (const PathProgress& path : pathsProgressList) latest = std::max(latest, path->lastActivity);
    return latest;
}

float SubmodelProgressSettings::GetTimeSpentInSubModel() const {
    float seconds = 0;
    for (const PathProgress& path : pathsProgressList) seconds += path->timeSpentInPath;
    return seconds;
}

// The index and the total are set together because completion compares the two; a new index
// against an old total could make a path look finished too early or too late.
void SubmodelProgressSettings::SetCurrentStep(const MekLib::SubBuild* path, const TimelineStep& step, int totalSteps) {
    const PathProgress record = GetPath(path);
    if (!record) return WarnOfMissing(path);
    record->SetCurrentStep(step);
    record->totalSteps = totalSteps;
}

// `completedBefore` and `unlocked` are left as they are, so a sub-model that was once finished
// still says so.
void SubmodelProgressSettings::ResetSubmodelProgress() {
    playedCompletedAnimation = false;
    for (const PathProgress& path : pathsProgressList) path->ResetPathProgress();
}

bool SubmodelProgressSettings::operator==(const SubmodelProgressSettings& other) const {
    const auto compared = [](const SubmodelProgressSettings& record) {
        return std::tie(record.submodelName, record.submodelId, record.submodelRevision,
                        record.playedCompletedAnimation, record.completedBefore);
    };
    return compared(*this) == compared(other) && HaveEqualRecords(pathsProgressList, other.pathsProgressList);
}

SkuProgressSettings SkuProgressSettings::For(SkuInfo& sku) {
    SkuProgressSettings record{.skuId = sku.Id};
    for (const SubModelInfo* subModel : sku.SubModels)
        record.InitializeSubModelProgress(subModel, sku.DependencyGraph());
    return record;
}

SkuProgressSettings SkuProgressSettings::FromJson(std::string_view json) {
    return Json::Deserialize<SkuProgressSettings>(json);
}

std::string SkuProgressSettings::ToHostJson() const {
    JsonOptions options = JsonOptions::FieldSerializer();
    options.Converters.push_back(std::make_shared<DateAsText>());
    return Json::Serialize(*this, options);
}

// Call it once for each sub-model: it appends without looking for an existing record, and the
// lookups return the first match. The pointer returned shares the record in the list.
SubmodelProgress SkuProgressSettings::InitializeSubModelProgress(const SubModelInfo* subModel,
                                                                 const DependencyGraph* graph) {
    return subModel ? submodelsProgressList.emplace_back(SubmodelProgressSettings::For(*subModel, graph)) : nullptr;
}

// Both must match, so progress made in one revision is not found for another. A null sub-model
// matches nothing.
SubmodelProgress SkuProgressSettings::GetSubModel(const SubModelInfo* subModel) const {
    return FirstOrNull(submodelsProgressList, [subModel](auto& record) {
        return subModel && record.submodelId == subModel->VxId && record.submodelRevision == subModel->Revision;
    });
}

SubmodelProgress SkuProgressSettings::GetSubModel(std::string_view name) const {
    return FirstOrNull(submodelsProgressList, [name](auto& record) { return record.submodelName == name; });
}

// An unknown sub-model is passed over silently, while an unknown path in a known sub-model logs a
// warning.
void SkuProgressSettings::SetCurrentStep(const SubModelInfo* subModel, const MekLib::SubBuild* path,
                                         const TimelineStep& step, int totalSteps) {
    if (const SubmodelProgress record = GetSubModel(subModel)) record->SetCurrentStep(path, step, totalSteps);
}

void SkuProgressSettings::SetTimeSpentInPath(const SubModelInfo* subModel, const MekLib::SubBuild* path,
                                             float seconds) {
    const SubmodelProgress record = GetSubModel(subModel);
    if (const PathProgress pathRecord = record ? record->GetPath(path) : nullptr)
        pathRecord->SetTimeSpentInPath(seconds);
}

// The new value is built in full, with copies of both strings, before it replaces the old one. The
// sub-model list ends up empty, so lookups return null until `InitializeSubModelProgress` has
// filled it again. Records held elsewhere live on but are no longer part of this tree.
void SkuProgressSettings::InvalidateSavedData() { *this = {.skuId = skuId, .combinedRevision = combinedRevision}; }

namespace {

/// How many of the sub-model's paths are completed, and how many count.
std::pair<int, int> CompletedOf(const SubmodelProgressSettings& subModel, const std::vector<PathProgress>& leftOut) {
    int completed = 0, all = 0;
    for (const PathProgress& path : subModel.pathsProgressList) {
        // Entries are matched as pointers, so `leftOut` has to hold the very records of this tree,
        // such as `GetPaths` returns, and not equal copies.
        if (Contains(leftOut, path)) continue;
        completed += path->IsCompleted();
        ++all;
    }
    return {completed, all};
}

} // namespace

// With 1 of 2 paths completed in one sub-model and 3 of 4 in another, this gives 0.75, while
// `GetPathCompletionPercentage` gives 4 / 6, about 0.67.
float SkuProgressSettings::GetMaxSubModelCompletionPercentage(const std::vector<PathProgress>& leftOut) const {
    float furthest = 0;
    for (const SubmodelProgress& record : submodelsProgressList) {
        const auto [completed, all] = CompletedOf(*record, leftOut);
        furthest = std::max(furthest, Fraction(completed, all));
    }
    return furthest;
}

float SkuProgressSettings::GetPathCompletionPercentage(const std::vector<PathProgress>& leftOut) const {
    int completed = 0, all = 0;
    for (const SubmodelProgress& record : submodelsProgressList) {
        const auto [completedHere, allHere] = CompletedOf(*record, leftOut);
        completed += completedHere;
        all += allHere;
    }
    return Fraction(completed, all);
}

bool SkuProgressSettings::operator==(const SkuProgressSettings& other) const {
    const auto compared = [](const SkuProgressSettings& record) {
        return std::tie(record.skuId, record.combinedRevision, record.lastSubmodelEntered, record.lastSubmodelEnteredId,
                        record.lastSubmodelEnteredRevision, record.lastPathEntered, record.lastPathEnteredId,
                        record.npsCompleted, record.openedBagsList);
    };
    return compared(*this) == compared(other) && HaveEqualRecords(submodelsProgressList, other.submodelsProgressList);
}

// Take paths of 10, 11 and 20 steps, all started, with the second one active last and at index 5.
// Then `done` is 10 + 11 * 0.5 = 15.5, `total` is 41, and the result is about 0.38. If dates are
// equal, the first such path is the active one.
float CompoundPathProgressSettings::GetPathProgress() const {
    const auto paths = Filter(PathProgressSettings, [](const PathProgress& path) { return path != nullptr; });
    const auto active =
        std::ranges::max_element(paths, {}, [](const PathProgress& path) { return path->lastActivity; });
    // Steps are summed before dividing: fractions that add up to just under 1 would leave a finished path unfinished.
    double done = 0, total = 0;
    for (auto path = paths.begin(); path != paths.end(); ++path) {
        const auto& record = **path;
        total += record.totalSteps;
        // An earlier path counts in full only if it was started, whatever step it stopped at. Its
        // steps are in `total` either way.
        if (record.started && record.totalSteps > 0 && path <= active)
            done += record.totalSteps * (path < active ? 1.0 : record.GetPathProgress());
    }
    return Fraction(done, total);
}

// True from the first saved step on, even at index 0, where `GetPathProgress` may still be 0.
bool CompoundPathProgressSettings::HasProgress() const {
    return std::ranges::any_of(PathProgressSettings,
                               [](const PathProgress& path) { return path && path->started && path->totalSteps > 0; });
}

// The records are shared, so this also resets the paths in the sub-models they came from.
void CompoundPathProgressSettings::ResetPathProgress() {
    for (const PathProgress& path : PathProgressSettings)
        if (path) path->ResetPathProgress();
}

} // namespace QudaPlatform
