// The passes that tell each step which of its elements need a building aid.

#include "content/drafts/SubBuildDraft.h"
#include "engine/text/Format.h"
#include "scene/SceneBrick.h"
#include "timeline-data/queries/BrickExtensions.h"
#include "timeline-data/side-data/ElementsData.h"
#include "timeline/building/TimelineDataBuilder.h"

namespace QudaPlatform {

namespace {

/// The bricks that the builder picks up in this step.
SceneBrickList PlacedBricks(const ZemoraStep& step) {
    // The bricks of multi-builds follow the step's own, so a pass that keeps the first match
    // prefers the step's own brick.
    SceneBrickList bricks = ToVector(step.Bricks);
    Append(bricks, step.BricksInMultiBuilds);
    return bricks;
}

// An element matches a brick by design id, or else by its parts: every listed part id must occur
// in the brick. A list of 10 and 20 fits a brick with parts 10, 20 and 30, but not one with part
// 10 alone.
bool Describes(const SpecialElementModel& element, const SceneBrick& brick) {
    if (brick.Id() == element.DesignId) return true;
    // Without this test an empty list would fit every brick, since all_of holds for an empty
    // range.
    if (!element.PartsIds || element.PartsIds->empty()) return false;

    const auto partIds =
        Map(brick.Brick->Parts, [](const MekLib::Part* part) { return std::to_string(part->Design.Id); });
    return std::ranges::all_of(*element.PartsIds, [&](const std::string& id) { return Contains(partIds, id); });
}

} // namespace

// Filled on the first call from the flattened step list and then kept, so the steps and their
// bricks must be final by then. Steps are walked in order and overwrite earlier entries: a brick
// placed in steps 2 and 7 gets 7.
int TimelineDataBuilder::GetStepIndexForSceneBrick(const SceneBrick* sceneBrick) {
    if (_sceneBrickToStepIndex.empty()) {
        for (int index = 0; index < Count(TimelineData->Steps); ++index)
            for (const SceneBrick* placed : PlacedBricks(*TimelineData->Steps[index]))
                _sceneBrickToStepIndex[placed] = index;
    }
    return ValueOr(_sceneBrickToStepIndex, sceneBrick, -1);
}

std::vector<std::string> TimelineDataBuilder::DesignIdsInScene() const {
    return Map(_designIdToSceneBricks, [](const auto& entry) { return entry.first; });
}

const SceneBrickList& TimelineDataBuilder::SceneBricksOfDesign(const std::string& designId) const {
    // The result is a reference, so an unknown design needs a list that outlives the call.
    static const SceneBrickList none;
    const SceneBrickList* bricks = Find(_designIdToSceneBricks, designId);
    return bricks ? *bricks : none;
}

// Warns of a brick that is easily mistaken for another from the same bag which is only needed
// later. Unlike the other passes here, it looks at the step's own bricks only, not at those in
// multi-builds.
void TimelineDataBuilder::SetupBrickConflicts() {
    const ElementsData* elements = _configuration.AdditionalBrickData.get();
    if (!elements || !elements->ConflictingElements) return;
    const auto lookAlikes = elements->ConflictingElements->GetConflictingBricks(DesignIdsInScene());

    for (ZemoraStep* step : TimelineData->Steps) {
        const auto ownDesigns = Map(step->Bricks, [](const Handle<SceneBrick>& brick) { return brick->Id(); });
        for (const SceneBrick* brick : step->Bricks) {
            for (const ConflictingBrick& design : ValueOr(lookAlikes, brick->Id())) {
                // If the step places the look-alike design itself, no conflict is recorded for it.
                if (Contains(ownDesigns, design.Id)) continue;
                const SceneBrick* other = FindLaterLookAlike(*step, *brick, design.Id);
                if (!other) continue;

                // The subscript creates the entry, so it comes after the search: a design without
                // conflicts gets no key.
                std::vector<BrickInfo>& conflicts = step->BrickConflicts[brick->Id()];
                // Two bricks of one design in a step find the same look-alike; the second is
                // dropped here.
                if (std::ranges::none_of(conflicts, [&](const BrickInfo& info) { return design.IsBrick(*info.Brick); }))
                    conflicts.push_back(BrickInfoOf(other->Brick));
            }
        }
    }
}

const SceneBrick* TimelineDataBuilder::FindLaterLookAlike(const ZemoraStep& step, const SceneBrick& brick,
                                                          const std::string& designId) {
    // A match shares the bag, is placed in a chronologically later step and has a similar colour.
    // The first match in registration order is returned.
    for (const SceneBrick* other : SceneBricksOfDesign(designId)) {
        if (other->Bag != brick.Bag) continue;
        const int index = GetStepIndexForSceneBrick(other);
        // The test for -1 must come first, as it guards the access to Steps. With the current step
        // at chronological index 4, a look-alike at 4 is passed over and one at 5 goes on to the
        // colour test.
        if (index < 0 || TimelineData->Steps[index]->BiStep()->ChronologicalIndex <= step.BiStep()->ChronologicalIndex)
            continue;
        if (HasSimilarColorWith(*brick.Brick, *other->Brick)) return other;
    }
    return nullptr;
}

BrickInfo TimelineDataBuilder::BrickInfoOf(MekLib::Brick* brick) const {
    for (const SubBuildDraft* subBuildDraft : _configuration.SubBuildDrafts)
        if (const auto* draft = Find(subBuildDraft->BricksMap, brick)) return {brick, *draft};
    // Every brick with a conflict must come from one of the configured drafts; the first draft
    // that maps it supplies the info.
    throw KeyNotFoundException(Format("Unable to find brick {0} - {1} in Mapping", brick->Design.ToString(),
                                      brick->PersistentId.value_or("")));
}

void TimelineDataBuilder::SetupAlignmentConflicts() {
    const ElementsData* elements = _configuration.AdditionalBrickData.get();
    if (!elements || !elements->AlignmentElements) return;
    const auto sameKinds = elements->AlignmentElements->GetConflictingBricks(DesignIdsInScene());

    for (int index = 0; index < Count(TimelineData->Steps); ++index) {
        ZemoraStep& step = *TimelineData->Steps[index];
        for (const SceneBrick* brick : PlacedBricks(step)) {
            const auto entry =
                std::ranges::find(sameKinds, brick->Id(), [](const auto& kind) { return kind.first->DesignId; });
            // One entry for each element is enough, however many of its bricks the step places.
            if (entry == sameKinds.end() || Contains(step.AlignmentConflicts, entry->first)) continue;

            const auto comesLater = [&](const auto& other) {
                return HasLaterBrickInSameBag(index, *brick, other->DesignId);
            };
            if (std::ranges::any_of(entry->second, comesLater)) step.AlignmentConflicts.push_back(entry->first);
        }
    }
}

bool TimelineDataBuilder::HasLaterBrickInSameBag(int stepIndex, const SceneBrick& brick, const std::string& designId) {
    // Goes by position in the step list, not by chronological index. For step 3, a brick placed in
    // step 5 counts, one in step 3 does not, and an unplaced one, at -1, never does.
    return std::ranges::any_of(SceneBricksOfDesign(designId), [&](const SceneBrick* other) {
        return other->Bag == brick.Bag && GetStepIndexForSceneBrick(other) > stepIndex;
    });
}

void TimelineDataBuilder::SetupSpecialElements() {
    const ElementsData* elements = _configuration.AdditionalBrickData.get();
    if (!elements || !elements->SpecialElements) return;

    for (const ZemoraStep* step : TimelineData->Steps) {
        // Starts afresh for each step, so a design is tested once in a step but again in the next
        // one.
        std::unordered_set<std::int64_t> seenDesigns;
        for (const SceneBrick* brick : PlacedBricks(*step)) {
            if (!seenDesigns.insert(brick->Brick->Design.Id).second) continue;
            // The search goes on after a match, but try_emplace keeps the first element stored
            // under a brick's id.
            for (const auto& element : elements->SpecialElements->SpecialElementsList)
                if (Describes(*element, *brick)) step->SpecialElements().try_emplace(brick->Id(), element);
        }
    }
}

} // namespace QudaPlatform
