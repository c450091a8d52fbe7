/*
 * Turns one step of the instructions into the entries of its parts overview. The step's bricks are
 * filtered first, then become either loose entries or, in a mini-build step, one joint entry.
 * Sub-builds and multi-builds are added from the step's own list, each pictured by the bricks that
 * its last step shares with the current view.
 */
#include "agents/parts-panel/BrickGroupExtractor.h"

#include "scene/SceneBrickExtensions.h"
#include "timeline/data/SubBuildInfo.h"

namespace QudaPlatform::BrickGroupExtractor {
namespace {

using Entry = ElementOverviewGroupEntry;
using GroupType = ElementOverviewGroupType;

// A linear search compares each brick with the first brick of each entry. Three alike bricks give
// one entry with a Count of 3, or three entries of 1 when counts are off. Entries keep the order
// in which their looks first appear.
ElementOverviewGroupEntries GetLooseBrickGroups(BiStep& step, const SceneBrickList& bricks, bool canShowBrickCount) {
    ElementOverviewGroupEntries entries;
    for (SceneBrick* brick : bricks) {
        const auto group = std::ranges::find_if(entries, [&](const auto& entry) {
            return canShowBrickCount && HaveSameLook(*entry->Bricks.front(), *brick);
        });
        if (group == entries.end())
            entries.push_back(std::make_shared<Entry>(&step, brick, 1));
        else
            ++(*group)->Count;
    }
    return entries;
}

/// The view that a step has just for the panel, if any; else the mounting step's own.
ViewInfo* SpecialViewOrMain(const BiStep& pictured, const BiStep& mounting) {
    return pictured.HasSpecialEop() && !pictured.ExtraViews.empty() ? pictured.ExtraViews.front() : mounting.MainView;
}

/// Adds nothing for a sub-build of which the step shows no brick.
void AddBuild(ElementOverviewGroupEntries& entries, BiStep& step, const SubBuildInfo& build, GroupType type) {
    const BiStep* lastStep = build.LastBiStep();
    if (!lastStep) return;

    const SharedSceneBrickList& active = step.CurrentView->ActiveBricks;
    SceneBrickSet unlisted(active.begin(), active.end());
    const SceneBrickList shown = Filter(lastStep->CurrentView->ActiveBricks, [&](const Handle<SceneBrick>& brick) {
        // Erasing each match lets a brick through once, even if the last step's view lists it
        // twice: with A, B and C active, a list of A, D, A gives just A.
        return unlisted.unordered_erase(brick) > 0;
    });
    if (shown.empty()) return;

    const auto& startImages = build.StartImageViewInfos;
    // The last start image wins; without one, the build's last step may offer a special view, and
    // the mounting step's main view comes last.
    ViewInfo* view = startImages.empty() ? SpecialViewOrMain(*lastStep, step) : startImages.back().Get();
    const int count = type == GroupType::MultiBuild ? build.Multiplier() : 1;
    entries.push_back(std::make_shared<Entry>(shown, count, type, view, &step));
}

/// What the copies of one multi-build have in common.
std::string MultiBuildKey(const SubBuildInfo& build) {
    // The text before the first underscore is the key, so "wheel_1" and "wheel_2" both give
    // "wheel". An underscore in the name counts before an id that has none: id "7" with name
    // "wheel_2" also gives "wheel".
    for (const std::string& text : {build.Id(), build.Name()}) {
        if (const size_t suffix = text.find('_'); suffix != std::string::npos) return text.substr(0, suffix);
    }
    return build.Id().empty() ? build.Name() : build.Id();
}

ElementOverviewGroupEntries GetSubBuildGroups(BiStep& step) {
    ElementOverviewGroupEntries entries;
    for (const SubBuildInfo* build : step.SubBuilds)
        if (!build->IsMultiBuild()) AddBuild(entries, step, *build, GroupType::SimpleBuild);
    return entries;
}

ElementOverviewGroupEntries GetMultiBuildGroups(BiStep& step) {
    ElementOverviewGroupEntries entries;
    OrderedSet<std::string> keys;
    for (const SubBuildInfo* build : step.SubBuilds) {
        // The first copy with a key stands for the rest, and its Multiplier gives the count.
        if (build->IsMultiBuild() && keys.insert(MultiBuildKey(*build)).second)
            AddBuild(entries, step, *build, GroupType::MultiBuild);
    }
    return entries;
}

// Null means that there is nothing to add: the step is no mini-build, or no brick is left after
// filtering.
std::shared_ptr<Entry> GetMiniBuildGroup(BiStep& step, const SceneBrickList& eopBricks) {
    if (!step.IsMiniBuild() || eopBricks.empty()) return nullptr;
    return std::make_shared<Entry>(eopBricks, 1, GroupType::MiniBuild, SpecialViewOrMain(step, step), &step);
}

ElementOverviewGroupEntries GetBuildBrickGroups(BiStep& step, const SceneBrickList& eopBricks) {
    ElementOverviewGroupEntries entries = GetSubBuildGroups(step);
    Append(entries, GetMultiBuildGroups(step));
    if (auto miniBuild = GetMiniBuildGroup(step, eopBricks)) entries.push_back(std::move(miniBuild));
    return entries;
}

} // namespace

ElementOverviewGroupEntries ExtractBrickGroups(BiStep* biStep, bool canShowBrickCount) {
    if (!biStep) return {};
    // Null bricks must go here, because the grouping below dereferences each brick unchecked.
    const SceneBrickList bricks = Filter(biStep->EopBricks(), [biStep](const Handle<SceneBrick>& brick) {
        return brick && !biStep->DisabledBricks.contains(brick);
    });

    ElementOverviewGroupEntries entries;
    // The bricks of a mini-build step come back as its single entry below; listing them here too
    // would show them twice.
    if (!biStep->IsMiniBuild()) entries = GetLooseBrickGroups(*biStep, bricks, canShowBrickCount);
    Append(entries, GetBuildBrickGroups(*biStep, bricks));
    return entries;
}

} // namespace QudaPlatform::BrickGroupExtractor
