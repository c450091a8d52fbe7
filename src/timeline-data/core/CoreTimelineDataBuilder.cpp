/*
 * Builds the timeline in one pass from the constructor: first the tree of records, then the flat
 * list of steps, then what hangs on single steps, and last the brick lists of the views. Each
 * stage reads what an earlier one left in the shared timeline data, so the order of the calls
 * matters. Visibility ranges do not touch views directly: they mark bricks on the steps as
 * disabled or extra, and the later pass over the sub-builds turns those marks into active and
 * inactive lists.
 */
#include "timeline-data/core/CoreTimelineDataBuilder.h"

#include <algorithm>
#include <span>

#include "engine/core/Exception.h"
#include "timeline-data/core/VisibilityRangeInfo.h"
#include "timeline-data/queries/HashSetExtensions.h"
#include "timeline-data/queries/StepExtensions.h"
#include "timeline-data/side-data/ElementsData.h"
#include "timeline-data/side-data/MiscData.h"

namespace QudaPlatform {
namespace {

// An id match anywhere in the list wins over a name match, even one on an earlier step. Among
// equals the first in building order is taken.
CoreBiStep* FindStep(const std::vector<CoreBiStep*>& steps, std::string_view idOrName) {
    auto match = std::ranges::find_if(steps, [&](const auto* step) { return MatchesId(*step, idOrName); });
    if (match == steps.end()) {
        match = std::ranges::find_if(steps, [&](const auto* step) { return MatchesName(*step, idOrName); });
    }
    return match == steps.end() ? nullptr : *match;
}

/// Takes the bricks out from the start step up to, but not including, the end step. The test is on the chronological
/// index, so every copy of a repeated step is affected alike.
void ApplyVisibilityRange(const VisibilityRangeInfo& range, const std::vector<CoreBiStep*>& steps) {
    const auto* start = range.StartBiStepInCurrentTimeline;
    const auto* end = range.EndBiStepInCurrentTimeline;
    // A start that was found is itself one of the steps, so past this line the list is not empty
    // and its first and last elements can be read.
    if (!start) return;
    const int lastIndex = steps.back()->ChronologicalIndex;
    if (range.StartStep()->ChronologicalIndex > lastIndex) return;

    const int from = std::max(start->ChronologicalIndex, steps.front()->ChronologicalIndex);
    // The end is exclusive. With a start at 3, an end at 6 and a last index of 8, steps 3, 4 and 5
    // lose the bricks. Without an end, or with one beyond 8, this becomes 9, so that step 8 loses
    // them too.
    const int to = end && end->ChronologicalIndex <= lastIndex ? end->ChronologicalIndex : lastIndex + 1;
    const bool isPutBack = range.State() == MekLib::VisibilityRange::VisibilityState::Out;
    for (auto* step : steps) {
        if (from <= step->ChronologicalIndex && step->ChronologicalIndex < to) {
            UnionWithNonAlloc(step->DisabledBricks, range.Bricks);
        } else if (isPutBack && step->ChronologicalIndex == to) {
            // Only the steps at the end index itself get the bricks as extras; in the example
            // above, step 6. Later steps need no mark, since the bricks are no longer disabled
            // there.
            UnionWithNonAlloc(step->ExtraBricks, range.Bricks);
        }
    }
}

void ApplyVisibilityRanges(const MekLib::BuildingExperience& experience, const CoreSubBuildInfo& root) {
    // The ends of a range are looked up among the steps of this root alone, so a range that starts
    // under another root has no effect here.
    const auto steps = CoreTimelineDataUtils::GetAllSteps(root);
    for (const auto* instruction : experience.BuildingInstructions) {
        for (const auto& range : instruction->VisibilityRanges) {
            ApplyVisibilityRange({range, steps, BrickSet(range.Bricks.begin(), range.Bricks.end())}, steps);
        }
    }
}

/// The bricks so far without those that the step takes out, then those that it puts back.
BrickList CollectActiveBricks(const CoreBiStep& step, const BrickSet& accumulated) {
    BrickList active(accumulated.values_container().begin(), accumulated.values_container().end());
    if (!step.DisabledBricks.empty()) {
        std::erase_if(active, [&](auto* brick) { return step.DisabledBricks.contains(brick); });
    }
    for (auto* brick : step.ExtraBricks) {
        // A brick that is already active is not added again, but one that another range disables
        // at this step does come back. With a, b and c built, b disabled, and b and d extra, the
        // result is a, c, b, d.
        if (!accumulated.contains(brick) || step.DisabledBricks.contains(brick)) active.push_back(brick);
    }
    return active;
}

// Gives the main views of each step their lists. With five bricks, of which the steps introduce
// two, two and one, the second step has the first four active and the last one inactive. Steps
// without marks share slices of one list instead of copying it.
void SetBricksState(const CoreSubBuildInfo& subBuild) {
    // Both sets are filled in step order, so what is built so far is a head of the sub-build's order, and what is
    // still to come is its tail.
    const auto order = std::make_shared<const BrickList>(subBuild.GetAllIntroducedBricks().values_container().begin(),
                                                         subBuild.GetAllIntroducedBricks().values_container().end());
    BrickSet accumulated;
    accumulated.reserve(order->size());
    for (const auto* step : subBuild.Steps) {
        // Comes before the count is taken, so a step's own bricks are already active in its own
        // views.
        step->AddIntroducedBricksTo(accumulated);
        const std::size_t built = accumulated.size();
        const SharedBrickList active = step->DisabledBricks.empty() && step->ExtraBricks.empty()
                                           ? SharedBrickList(order, 0, built)
                                           : SharedBrickList(CollectActiveBricks(*step, accumulated));
        const SharedBrickList inactive(order, built, order->size() - built);
        for (auto* view : step->AllMainViews) view->SetBricksState(active, inactive);
    }
}

} // namespace

const std::vector<MekLib::Bag>& CoreTimelineBuilderConfiguration::Bags() const {
    return GetBags(Require(BuildingExperience));
}

CoreTimelineDataBuilder::CoreTimelineDataBuilder(const CoreTimelineBuilderConfiguration& configuration)
    : CoreTimelineData(std::make_shared<QudaPlatform::CoreTimelineData>()) {
    const auto& bags = configuration.Bags();
    auto& data = *CoreTimelineData;
    // The arena holds on to the model, because the records it will own point into it.
    data.Records = std::make_shared<TimelineArena>(configuration.BuildingExperience);
    data.BuildingExperience = configuration.BuildingExperience;
    data.IsFourPlus = configuration.IsFourPlus;
    data.DisableBags = configuration.DisableBags;
    // Pointers into the model's own bags, which stay valid because the timeline data also holds
    // the model.
    if (!data.DisableBags) data.Bags = Map(bags, [](const MekLib::Bag& bag) { return &bag; });
    if (const auto& elements = configuration.AdditionalBrickData) {
        data.LumoProximityBrickDataRoot = elements->LumoProximityBricks;
    }

    CreateTree(configuration.SubBuilds);
    // Needs the finished tree, and has to run before the next two calls, which go through the flat
    // list.
    SetupFlattenedStepList();
    SetupStepsMiscDataForSteps(configuration.MiscDataBuildingInstruction.get());
    // Before the visibility pass: a brick that is put back does not come out of a bag again.
    SetupStepsBagsAndLooseBricks(data.DisableBags ? BagIndex() : BagIndex(bags));
    ComputeBricksVisibility();
}

void CoreTimelineDataBuilder::CreateTree(const std::vector<MekLib::SubBuild*>& subBuilds) {
    auto& arena = *CoreTimelineData->Records;
    for (auto* subBuild : subBuilds) {
        CoreTimelineData->RootSubBuilds.push_back(arena.New<CoreSubBuildInfo>(arena, nullptr, &Require(subBuild), 0));
    }
}

void CoreTimelineDataBuilder::SetupFlattenedStepList() {
    for (const auto* root : CoreTimelineData->RootSubBuilds) {
        Append(CoreTimelineData->Steps, CoreTimelineDataUtils::GetAllSteps(*root));
    }
}

void CoreTimelineDataBuilder::SetupStepsMiscDataForSteps(
    const MiscDataBuildingInstruction* miscDataBuildingInstruction) {
    if (!miscDataBuildingInstruction) return;
    for (const auto& miscStep : miscDataBuildingInstruction->AllSteps()) {
        if (!miscStep->id) continue;
        // An entry that matches no step is dropped. If two entries lead to the same step, the
        // later one replaces the earlier.
        if (auto* target = FindStep(CoreTimelineData->Steps, *miscStep->id)) target->MiscData = miscStep;
    }
}

void CoreTimelineDataBuilder::SetupStepsBagsAndLooseBricks(const BagIndex& bags) {
    for (auto* step : CoreTimelineData->Steps) {
        // Where a step lists actual bricks for its copies, these replace its plain bricks and are
        // not added to them.
        const auto& bricks = step->ActualBricksInMultiBuilds.empty() ? step->Bricks : step->ActualBricksInMultiBuilds;
        for (const auto* brick : bricks) {
            const auto* bag = bags.BagOf(brick);
            // The set keeps a bag from being listed twice for a step, while the list keeps the
            // order of first use: bricks from bags 2, 1, 2 give 2, 1.
            if (bag && step->NumberedBags.insert(bag).second) step->Bags.push_back(static_cast<int>(bag->Number));
        }
    }
}

void CoreTimelineDataBuilder::ComputeBricksVisibility() {
    // All ranges of all roots are applied before any view is filled, since the lists are worked
    // out from the marks on the steps.
    for (const auto* root : CoreTimelineData->RootSubBuilds) {
        ApplyVisibilityRanges(*CoreTimelineData->BuildingExperience, *root);
    }
    // The roots must be included, or their own main views and start images would get no lists.
    for (auto* subBuild : CoreTimelineData->GetAllSubBuilds(true)) {
        SetBricksState(*subBuild);
        subBuild->ComputeStartImageVisibility();
    }
}

} // namespace QudaPlatform
