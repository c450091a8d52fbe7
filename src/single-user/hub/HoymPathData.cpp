/*
 * Works out which bricks and which step belong to a path on the hub, from its steps, its
 * predecessors and its saved progress. Bricks are gathered step by step and then filtered against
 * the bricks active in the hub's model, so results keep that model's order. The saved position is
 * resolved from the latest record by id, then by name, and at last falls back to the first or last
 * step. The small functions at the end derive sub-build, bags, progress and name from the same
 * node.
 */
#include "single-user/hub/HoymPathData.h"

#include "engine/graphics/Camera.h"
#include "engine/text/Strings.h"
#include "instructions/model/Step.h"
#include "scene/SceneBrick.h"
#include "scene/SceneBrickExtensions.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/services/LumoProximityBrickService.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace QudaPlatform {

std::vector<Vector2> HoymPathData::GetCanvasSpacePositionsOfBricks(const Camera& camera, Vector2 canvasSize) const {
    return Map(AdditionalBrickData, [&](const auto& entry) {
        return Vector2::Scale(camera.WorldToViewportPoint(entry.second.BrickBounds.Center).XY(), canvasSize);
    });
}

namespace Hoym {
namespace {

using BricksById = std::unordered_set<const SceneBrick*, SceneBrickEqualityComparer, SceneBrickEqualityComparer>;

/// Ends the saved name of a step that showed the overview of a multi-build.
constexpr std::string_view MULTI_BUILD_OVERVIEW = "_MBO";

// Membership goes by the comparer, not by address, so different objects can count as the same
// brick. The result keeps the order of the first list.
SceneBrickList Select(SceneBrickSpan bricks, const auto& others, bool isAmongOthers) {
    const BricksById known(others.begin(), others.end());
    return Filter(bricks, [&](const SceneBrick* brick) { return known.contains(brick) == isAmongOthers; });
}

/// The step that mounts the further copy of a multi-build in which this step lies, or null.
const ZemoraStep* FindMountOfCopy(const ZemoraStep& step) {
    // Walks outwards from the innermost sub-build, so with nested multi-builds the nearest copy
    // decides. Index 0 is not a further copy and is passed by.
    for (const SubBuildInfo* subBuild = step.ParentSubBuild; subBuild; subBuild = subBuild->ParentSubBuild())
        if (subBuild->MultibuildIndex() >= 1) return subBuild->ParentStep;
    return nullptr;
}

/// A copy's steps show the master's bricks; the finished model has the copies, which are told by their element.
SceneBrickList GetCopiesShownIn(const ZemoraStep& step, const ZemoraStep& mount) {
    // Optional values, so that bricks without an element number match copies that have none
    // either.
    std::unordered_set<std::optional<std::string>> elements;
    for (const SceneBrick* brick : step.CurrentView->ActiveBricks) elements.insert(brick->Brick->ItemNos);
    const SceneBrickSet& siblings = mount.ParentSubBuild->GetSceneBricks();
    // The element alone could also match copies from outside the mounting step's own sub-build,
    // hence the second test.
    return Filter(mount.BricksInMultiBuilds, [&](const Handle<SceneBrick>& copy) {
        return elements.contains(copy->Brick->ItemNos) && siblings.contains(copy);
    });
}

PathProgress FindLatestRecord(const CompoundPathProgressSettings& progress) {
    // Records may be null, and the members read below need real ones. The choice falls from the
    // started record with the latest activity, to the last one with at least 0.001 progress, to
    // the first there is.
    const auto records = Filter(progress.PathProgressSettings, [](const PathProgress& record) { return !!record; });
    const auto started = Filter(records, &PathProgressSettings::started);
    if (!started.empty()) return std::ranges::max(started, {}, &PathProgressSettings::lastActivity);
    const auto begun = Filter(records, [](const PathProgress& record) { return record->GetPathProgress() >= 0.001f; });
    if (!begun.empty()) return begun.back();
    return records.empty() ? nullptr : records.front();
}

/// Of the steps that pass the test, the one nearest to that index; null for none.
ZemoraStep* FindNearest(const ZemoraSteps& steps, std::int64_t index, const auto& test) {
    // A tie goes to the earlier step: for index 5 and matches at 3 and 7 it is 3. The index may
    // lie outside the list; 20 would give 7.
    int nearest = -1;
    for (int candidate = 0; candidate < Count(steps); ++candidate)
        if (test(*steps[candidate]) && (nearest < 0 || std::abs(candidate - index) < std::abs(nearest - index)))
            nearest = candidate;
    return nearest < 0 ? nullptr : steps[nearest].Get();
}

} // namespace

SceneBrickList Among(SceneBrickSpan bricks, SceneBrickSpan others) { return Select(bricks, others, true); }

SceneBrickList Except(SceneBrickSpan bricks, SceneBrickSpan others) { return Select(bricks, others, false); }

SceneBrickList GetBricksToHighlightInDetailsView(const Node& path, int savedStepIndex,
                                                 SceneBrickSpan bricksActiveInEOAH) {
    // The last step to include. A saved index of 0 stands for the whole path: with 10 steps, 0
    // gives 9, 4 gives 4 and anything larger gives 9. A path without steps gives -1, and the loop
    // does not run.
    const int last = std::min(savedStepIndex == 0 ? Count(path.Steps) : savedStepIndex, Count(path.Steps) - 1);
    // Steps repeat most of each other's bricks, so these are gathered by address before any id is hashed.
    std::unordered_set<const SceneBrick*> placed;
    const auto add = [&](const auto& bricks) {
        for (const SceneBrick* brick : bricks) placed.insert(brick);
    };
    for (int index = 0; index <= last; ++index) {
        const ZemoraStep& step = *path.Steps[index];
        if (const ZemoraStep* mount = FindMountOfCopy(step))
            add(GetCopiesShownIn(step, *mount));
        else
            add(step.CurrentView->ActiveBricks);
        // Added for both kinds of step, because the copies that a step mounts are not taken from
        // its view.
        add(step.BricksInMultiBuilds);
    }
    return Select(bricksActiveInEOAH, placed, true);
}

SceneBrickList GetPathBricks(const Node& path, SceneBrickSpan bricksActiveInEOAH,
                             const ILumoProximityBrickService* lumoBricks) {
    SceneBrickList inherited;
    for (const Node* predecessor : path.Predecessors)
        if (predecessor) Append(inherited, predecessor->SceneBricks);

    // The largest index is cut down to the last step, so this covers the whole path.
    SceneBrickList all = GetBricksToHighlightInDetailsView(path, std::numeric_limits<int>::max(), bricksActiveInEOAH);
    SceneBrickList own = Except(all, inherited);
    // A path that adds nothing to its predecessors keeps the inherited bricks, rather than having
    // none to show.
    if (own.empty()) return all;
    // A light brick moves from one model to the next, and belongs to each.
    for (SceneBrick* brick : all)
        if (lumoBricks && lumoBricks->IsLumoLightBrick(brick->Id())) own.emplace_back(brick);
    // A light brick may be in the list twice by now. Filtering the active bricks by it, and not
    // the other way round, adds no duplicates and restores their order.
    return Among(bricksActiveInEOAH, own);
}

ZemoraStep* GetCurrentStepInfo(const CompoundPathProgressSettings& progress, const Node& path) {
    const PathProgress record = FindLatestRecord(progress);
    if (record) {
        const auto hasSavedId = [&](const ZemoraStep& step) { return step.Id() == record->savedStepUuid; };
        // Should several steps carry the saved id, the one nearest to the saved index is taken.
        if (ZemoraStep* step = FindNearest(path.Steps, record->savedStepIndex, hasSavedId)) return step;
    }
    if (record && record->savedStepName.ends_with(MULTI_BUILD_OVERVIEW)) {
        // The overview is no step of its own, so the name without its ending leads back to the
        // step: "Lift_MBO" looks for "Lift". If nothing remains of the name, no step matches.
        const std::string name = Strings::Replace(record->savedStepName, MULTI_BUILD_OVERVIEW, "");
        const auto hasName = [&](const ZemoraStep& step) { return !name.empty() && step.Name() == name; };
        if (ZemoraStep* step = FindNearest(path.Steps, record->savedStepIndex, hasName)) return step;
    }
    // A path that was never begun has one step in all, as far as its record knows.
    const bool isAtEnd = !record || (record->started && record->savedStepIndex == std::int64_t{record->totalSteps} - 1);
    // The count is one past the last index and is cut down to the last step by the overload below.
    return GetCurrentStepInfo(isAtEnd ? Count(path.Steps) : 0, path);
}

ZemoraStep* GetCurrentStepInfo(int stepIndex, const Node& path) {
    const int index = std::min(stepIndex, Count(path.Steps) - 1);
    // Reached for a path without steps, where the limit is -1, and for a negative index. Too large
    // an index is cut down instead.
    if (index < 0) throw ArgumentOutOfRangeException("The path has no such step.");
    return path.Steps[index];
}

MekLib::SubBuild* GetActiveSubBuild(int currentStepIndex, const std::vector<MekLib::SubBuild*>& pathSubBuilds) {
    if (pathSubBuilds.empty()) throw ArgumentException("The path has no sub-build.");
    // The index runs on through the sub-builds in order. With 5 and 3 steps, index 4 lies in the
    // first and 5 in the second; 8 is past the end and gives the last. Sub-builds without steps
    // are passed over for an index of 0 or more.
    int end = 0;
    for (MekLib::SubBuild* subBuild : pathSubBuilds) {
        end += Count(Require(subBuild).ChronologicalSteps);
        if (currentStepIndex < end) return subBuild;
    }
    return pathSubBuilds.back();
}

std::vector<std::pair<int, int>> GetStepBagData(const Node& path) {
    std::vector<std::pair<int, int>> firstUses;
    std::unordered_set<int> seen;
    for (int index = 0; index < Count(path.Steps); ++index) {
        const std::vector<int>& bags = path.Steps[index]->Bags();
        // Pairs of step index and bag number, for the first step that leads with that bag. Leading
        // bags 1, 1, 2, 1, 3 give (0, 1), (2, 2) and (4, 3); further bags of a step are not looked
        // at.
        if (!bags.empty() && seen.insert(bags.front()).second) firstUses.emplace_back(index, bags.front());
    }
    return firstUses;
}

ProgressType ProgressOf(const Node& path) {
    const float progress = path.PathProgressSettings.GetPathProgress();
    // The limits leave room for rounding at both ends. They are much finer than the 0.001 in
    // FindLatestRecord, so a progress of 0.0005 is in progress here but not begun there.
    if (progress < 0.000001f) return ProgressType::NoProgress;
    return progress > 0.9999999f ? ProgressType::CompletedProgress : ProgressType::InProgress;
}

std::string NameOf(const MekLib::SubBuild* path) { return path ? path->Name.value_or("") : ""; }

// A path goes by the name of its first sub-build; without one, or when that is null or nameless,
// the name is empty.
std::string NameOf(const Node& path) { return path.PathSubBuilds.empty() ? "" : NameOf(path.PathSubBuilds.front()); }

} // namespace Hoym
} // namespace QudaPlatform
