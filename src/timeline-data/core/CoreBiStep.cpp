/*
 * Turns a step of the instructions into a timeline step for one copy of its sub-build.
 * Construction is recursive: a step creates its sub-builds, whose constructors create their own
 * steps, until the whole tree below stands in the arena. The chain of enclosing copies travels
 * down with it, supplying the id suffixes and the brick pairs that translate a master's bricks
 * into those of the copy.
 */
#include "timeline-data/core/CoreBiStep.h"

#include <algorithm>

#include "timeline-data/core/CoreSubBuildInfo.h"
#include "timeline-data/queries/HashSetExtensions.h"
#include "timeline-data/queries/StepExtensions.h"
#include "timeline-data/queries/SubBuildExtensions.h"

namespace QudaPlatform {

CoreBiStep::CoreBiStep(TimelineArena& arena, MekLib::Step* biStep, CoreSubBuildInfo* parentSubBuild,
                       std::string_view suffix, MultiBuildChain parentMultiBuilds)
    : BiStep(biStep),
      ParentSubBuild(parentSubBuild),
      ParentMultiBuilds(std::move(parentMultiBuilds)),
      ChronologicalIndex(biStep->ChronologicalIndex) {
    Name = biStep->Name.value_or("").append(suffix);
    // The suffix keeps the ids of repeated copies apart: "s1" inside copy 2 of a sub-build becomes
    // "s1_M2". A step without an id is left with the suffix alone.
    Id = biStep->PersistentId().value_or("").append(suffix);
    // Has to precede CreateViews, which chooses the main view by HasAlignmentValidation.
    ReadFlags();
    UnionWithNonAlloc(Bricks, GetBricksFromInBricks(*biStep));
    UnionWithNonAlloc(BricksInSubBuilds, GetBricksFromSubbuilds(*biStep));
    UnionWithNonAlloc(BricksInMultiBuilds, GetBricksFromMultibuilds(*biStep));
    // Translates `Bricks`, so that set must be filled by now.
    UnionWithNonAlloc(ActualBricksInMultiBuilds, GetMultiBuildActualBricks());
    CreateViews(arena);
    // Hands out `this` before the constructor has finished; the sub-builds only store the pointer
    // while they are being built.
    CreateSubBuilds(arena, biStep->SubBuilds);
}

void CoreBiStep::ReadFlags() {
    const auto& step = *BiStep;
    HasClickIcon = HasBehaviour(step, "click");
    HasTryOutFunction = HasBehaviour(step, "TryOutFunction");
    HasCallout = HasBehaviour(step, "callout");
    DontShowEop = DontShowEopStep(step);
    HasSpecialEop = SpecialEopStep(step) && !step.ExtraViews.empty();
    IsMiniBuild = MinibuildEopStep(step);
    SkipCameraTransition = StepExtensions::SkipCameraTransition(step);
    SkipSubBuildTransition = StepExtensions::SkipSubBuildTransition(step);
    SkipAllTransition = StepExtensions::SkipAllTransition(step);
    HasDontShootInEye = step.DontShootInEye();
    // A comparison needs two pictures, so a marked step with a single extra view does not count.
    HasRightVsWrong = step.RightVsWrong() && step.ExtraViews.size() >= 2;
    HasCustomization = step.Customization() && !step.ExtraViews.empty();
    HasAlignmentValidation = !step.RealSizeViews.empty();
    HasSticker = StepHasSticker(step);
}

void CoreBiStep::CreateViews(TimelineArena& arena) {
    const auto createViews = [&](const auto& wrappers, ViewType type) {
        return Map(wrappers, [&](const auto* wrapper) { return arena.New<CoreViewInfo>(wrapper->View, type); });
    };
    EndOnHighViews = createViews(BiStep->EndOnHighViews, ViewType::EndOnHigh);
    RealSizeViews = createViews(BiStep->RealSizeViews, ViewType::RealSize);
    ExtraViews = createViews(BiStep->ExtraViews, ViewType::Extra);
    // With a real-size view present, the step's own view gets no CoreViewInfo at all. Further
    // real-size views stay out of AllMainViews: two real-size views and one extra view give a list
    // of two.
    MainView = HasAlignmentValidation ? RealSizeViews.front() : arena.New<CoreViewInfo>(BiStep->View, ViewType::Main);

    AllMainViews = {MainView};
    Append(AllMainViews, ExtraViews);
    Append(AllMainViews, EndOnHighViews);
}

void CoreBiStep::CreateSubBuilds(TimelineArena& arena, const std::vector<MekLib::SubBuild*>& subBuilds) {
    for (auto* subBuild : subBuilds) {
        // A multiplier of 1 or less gives one sub-build with the chain unchanged, so its suffix
        // does not grow.
        if (subBuild->Multiplier() > 1) {
            CreateCopies(arena, subBuild);
        } else {
            SubBuilds.push_back(arena.New<CoreSubBuildInfo>(arena, this, subBuild, 0, ParentMultiBuilds));
        }
    }
}

// Each repetition gets a full CoreSubBuildInfo built from the same master, and differs by its
// index and brick pairs. With a multiplier of 3, index 0 pairs the master's bricks with
// themselves, while 1 and 2 take MultiBuilds[0] and [1]; the master must therefore list at least
// multiplier - 1 repetitions.
void CoreBiStep::CreateCopies(TimelineArena& arena, MekLib::SubBuild* master) {
    const int count = master->Multiplier();
    for (int index = 0; index < count; ++index) {
        // The master's list, not this step's: a repetition may be declared elsewhere, or belong to a sibling.
        auto* copy = index == 0 ? arena.New<CoreMultiBuildInfo>(GetBricks(master), index, count)
                                : arena.New<CoreMultiBuildInfo>(*master->MultiBuilds[index - 1], index, count);
        // The new copy goes in front because a chain runs from the innermost copy outwards;
        // CopySuffix relies on that order.
        MultiBuildChain chain{copy};
        Append(chain, ParentMultiBuilds);
        copy->Master = arena.New<CoreSubBuildInfo>(arena, this, master, index, chain);
        SubBuilds.push_back(copy->Master);
    }
}

BrickList CoreBiStep::EopBricks() const {
    auto bricks = Bricks.values_container();
    Append(bricks, ExtraBricks);
    return bricks;
}

void CoreBiStep::AddIntroducedBricksTo(BrickSet& bricks) const {
    UnionWithNonAlloc(bricks, Bricks);
    UnionWithNonAlloc(bricks, BricksInSubBuilds);
    UnionWithNonAlloc(bricks, BricksInMultiBuilds);
}

bool CoreBiStep::ArePartsExploded(const std::vector<MekLib::Part*>& parts) const {
    // The null check serves entries such as CoreCustomBiStep, which have no step of the
    // instructions behind them.
    return BiStep && std::ranges::find_first_of(parts, GetExplodedPartsList(*BiStep)) != parts.end();
}

// Pools the pairs of all enclosing copies and looks up each brick in the pool. Outside any copy
// the pool is empty and so is the result; bricks without a pair are left out, so the result can be
// shorter than `Bricks`.
BrickList CoreBiStep::GetMultiBuildActualBricks() const {
    MultiBuildBrickMap mapping;
    for (const auto* copy : ParentMultiBuilds) mapping.insert(copy->GetBrickMap().begin(), copy->GetBrickMap().end());

    BrickList actualBricks;
    for (auto* brick : Bricks) {
        if (auto* actual = GetMultiBuildActualBrick(mapping, brick)) actualBricks.push_back(actual);
    }
    return actualBricks;
}

MekLib::Brick* CoreBiStep::GetMultiBuildActualBrick(const MultiBuildBrickMap& mapping, MekLib::Brick* masterBrick) {
    // Pairs run from copy to master, hence the search by value. A brick paired with itself counts
    // here, so the first copy yields the master's brick and not null.
    const auto first = std::ranges::find_if(mapping, [&](const auto& pair) { return pair.second == masterBrick; });
    if (first == mapping.end()) return nullptr;

    // The pairs come from the file and may form a loop.
    BrickList visited{masterBrick, first->first};
    while (true) {
        auto* current = visited.back();
        // Self-pairs are passed over now, since they would end the walk before an enclosing copy's
        // pair is reached. With the pairs b to a and c to b, the brick a leads to b and then to c,
        // which is returned.
        const auto next = std::ranges::find_if(
            mapping, [&](const auto& pair) { return pair.second == current && pair.first != current; });
        if (next == mapping.end() || Contains(visited, next->first)) return current;
        visited.push_back(next->first);
    }
}

CoreCustomBiStep::CoreCustomBiStep(CoreViewInfo* view, CoreSubBuildInfo* parentSubBuild, CoreBiStep* sourceBiStep,
                                   CoreViewInfo* sourceView)
    : SourceBiStep(sourceBiStep), SourceView(sourceView) {
    MainView = view;
    ParentSubBuild = parentSubBuild;
}

CoreMediaStep::CoreMediaStep(std::string name, std::shared_ptr<StoryItemData> storyItem)
    : StoryItem(std::move(storyItem)) {
    // Copies the name before the next line moves it away.
    Id = name;
    Name = std::move(name);
}

} // namespace QudaPlatform
