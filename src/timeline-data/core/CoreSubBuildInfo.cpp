/*
 * Represents one copy of a sub-build, with its steps, its start images and the bricks it
 * introduces. Its constructor and that of CoreBiStep call each other down the tree, passing on the
 * chain of enclosing copies from which ids and names get their suffix. The set of introduced
 * bricks is gathered from the steps on first use and then cached, so it has to be reset when the
 * steps' bricks change.
 */
#include "timeline-data/core/CoreSubBuildInfo.h"

#include <ranges>

#include "timeline-data/queries/HashSetExtensions.h"
#include "timeline-data/queries/SubBuildExtensions.h"

namespace QudaPlatform {

CoreMultiBuildInfo::CoreMultiBuildInfo(const BrickList& bricks, int multiBuildIndex, int multiBuildCount)
    : MultiBuildIndex(multiBuildIndex), MultiBuildCount(multiBuildCount) {
    // Pairing each brick with itself lets the first copy go through the same lookup as the others.
    for (auto* brick : bricks) _brickMap.try_emplace(brick, brick);
}

CoreMultiBuildInfo::CoreMultiBuildInfo(const MekLib::MultiBuild& multiBuild, int multiBuildIndex, int multiBuildCount)
    : MultiBuildIndex(multiBuildIndex), MultiBuildCount(multiBuildCount), _brickMap(multiBuild.BrickMap) {}

CoreSubBuildInfo::CoreSubBuildInfo(TimelineArena& arena, CoreBiStep* parent, MekLib::SubBuild* subBuild,
                                   int multiBuildIndex, const MultiBuildChain& parentMultiBuilds)
    : Records(arena),
      SubBuild(subBuild),
      ParentStep(parent),
      ZemoraId(subBuild->PersistentId.value_or("")),
      Multiplier(subBuild->Multiplier()),
      MultibuildIndex(multiBuildIndex) {
    const auto suffix = CopySuffix(parentMultiBuilds);
    // ZemoraId stays as the file has it, while Id tells the copies apart.
    Id = ZemoraId + suffix;
    Name = subBuild->Name.value_or("") + suffix;
    for (const auto* startImage : subBuild->StartImageViews) {
        StartImageCoreViewInfos.push_back(arena.New<CoreViewInfo>(startImage->View, ViewType::StartImage));
    }
    for (auto* step : subBuild->Steps) Steps.push_back(CreateCoreBiStep(step, *this, parentMultiBuilds));
}

std::string CoreSubBuildInfo::CopySuffix(const MultiBuildChain& parentMultiBuilds) {
    std::string suffix;
    // Chains start with the innermost copy, and the suffix with the outermost: copy 2 inside copy
    // 1 gives "_M1_M2". A negative index adds nothing.
    for (const auto* copy : parentMultiBuilds | std::views::reverse) {
        if (copy->MultiBuildIndex >= 0) suffix += "_M" + std::to_string(copy->MultiBuildIndex);
    }
    return suffix;
}

CoreBiStep* CoreSubBuildInfo::CreateCoreBiStep(MekLib::Step* biStep, CoreSubBuildInfo& parentSubBuild,
                                               const MultiBuildChain& parentMultiBuilds) {
    auto& arena = parentSubBuild.Records;
    return arena.New<CoreBiStep>(arena, biStep, &parentSubBuild, CopySuffix(parentMultiBuilds), parentMultiBuilds);
}

std::vector<MekLib::Part*> CoreSubBuildInfo::Parts() const { return GetParts(SubBuild); }

std::string CoreSubBuildInfo::RootSubBuildName() const {
    std::string name;
    // Climbs from step to enclosing step and overwrites the name each time, so the outermost step
    // wins: a sub-build in "Wheel", itself within "Car" of the root, yields "Car". If that step
    // has no name, or the sub-build is a root, the first step's name is used instead.
    for (const auto* step = SubBuild->Parent; step && step->Parent; step = step->Parent->Parent) {
        name = step->Name.value_or("");
    }
    const auto* first = FirstBiStep();
    return name.empty() && first ? first->Name : name;
}

// Later changes to a step's brick sets stay unseen until ResetAllIntroducedBricks is called, which
// also alters the set behind references returned earlier.
const BrickSet& CoreSubBuildInfo::GetAllIntroducedBricks() const {
    if (!_allIntroducedBricks) _allIntroducedBricks = GetAllIntroducedBricksFromSteps(Steps);
    return *_allIntroducedBricks;
}

void CoreSubBuildInfo::ResetAllIntroducedBricks() { _allIntroducedBricks = GetAllIntroducedBricksFromSteps(Steps); }

BrickSet CoreSubBuildInfo::GetAllIntroducedBricksFromSteps(const std::vector<CoreBiStep*>& steps) {
    BrickSet bricks;
    for (const auto* step : steps) step->AddIntroducedBricksTo(bricks);
    return bricks;
}

BrickSet CoreSubBuildInfo::GetSceneBricksAlreadyIntroduced(const CoreBiStep& biStep,
                                                           BrickSet bricksAlreadyIntroducedInPreviousStepOfSubBuild) {
    // The set came in by value, so the caller's own set does not grow.
    biStep.AddIntroducedBricksTo(bricksAlreadyIntroducedInPreviousStepOfSubBuild);
    return bricksAlreadyIntroducedInPreviousStepOfSubBuild;
}

BrickSet
CoreSubBuildInfo::GetSceneBricksToBeIntroducedFromNowOn(const BrickSet& bricksAlreadyIntroducedInSubBuild) const {
    // Has to be a copy, since the subtraction would otherwise eat into the cache. If a, b and c
    // are introduced and a is already there, b and c remain.
    auto bricks = GetAllIntroducedBricks();
    ExceptWithNonAlloc(bricks, bricksAlreadyIntroducedInSubBuild);
    return bricks;
}

// Start images show the sub-build as its last step leaves it, so that step's main view must have
// its brick lists before this runs. Without steps the images keep the state they have.
void CoreSubBuildInfo::ComputeStartImageVisibility() {
    if (Steps.empty()) return;
    const auto& finished = *LastBiStep()->MainView;
    for (auto* view : StartImageCoreViewInfos) view->SetBricksState(finished.ActiveBricks, finished.InactiveBricks);
}

} // namespace QudaPlatform
