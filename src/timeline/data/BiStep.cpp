/*
 * Wraps the core records of steps in objects that also hold scene bricks, views and mounted
 * sub-builds. Constructing a `ZemoraStep` links it to its multi-builds, wraps its views and then
 * makes its sub-builds, which make steps in turn, so the tree grows from the top down. The
 * wrappers hold shared pointers that count the step's record as owner, so a view or sub-build
 * keeps that record alive. The brick sets stay empty until `SetupSceneBricks`, which should run
 * before the parts list is first read, because that list is cached.
 */
#include "timeline/data/BiStep.h"

#include "timeline/data/SubBuildInfo.h"

namespace QudaPlatform {

// Leaves `Master` alone; `ZemoraStep::Construct` sets it for the copies that it wraps.
MultiBuildInfo::MultiBuildInfo(std::shared_ptr<QudaPlatform::CoreMultiBuildInfo> coreMultiBuildInfo)
    : CoreMultiBuildInfo(std::move(coreMultiBuildInfo)) {}

MultiBuildInfo::MultiBuildInfo(const BrickList& bricks, int multiBuildIndex, int multiBuildCount)
    : MultiBuildInfo(std::make_shared<QudaPlatform::CoreMultiBuildInfo>(bricks, multiBuildIndex, multiBuildCount)) {}

MultiBuildInfo::MultiBuildInfo(const MekLib::MultiBuild& multiBuild, int multiBuildIndex, int multiBuildCount)
    : MultiBuildInfo(std::make_shared<QudaPlatform::CoreMultiBuildInfo>(multiBuild, multiBuildIndex, multiBuildCount)) {
}

int MultiBuildInfo::MultiBuildIndex() const { return CoreMultiBuildInfo->MultiBuildIndex; }

int MultiBuildInfo::MultiBuildCount() const { return CoreMultiBuildInfo->MultiBuildCount; }

const MultiBuildBrickMap& MultiBuildInfo::GetBrickMap() const { return CoreMultiBuildInfo->GetBrickMap(); }

// The base is initialised before the member, so it copies the pointer before the move empties it.
BiStep::BiStep(std::shared_ptr<QudaPlatform::CoreBiStep> coreBiStep)
    : TimelineStep(coreBiStep), CoreBiStep(std::move(coreBiStep)) {}

// The list is static because callers get a reference, which must outlive the call.
const SceneBrickList& BiStep::EopBricks() const {
    static const SceneBrickList none;
    return none;
}

// Real-size views are left out.
std::vector<ViewInfo*> BiStep::AllMainViews() const {
    std::vector<ViewInfo*> views{MainView};
    Append(views, ExtraViews);
    Append(views, EndOnHighViews);
    return views;
}

// A brick that is in two of the sets appears twice; callers that need each one once must collect
// them in a set.
SceneBrickList BiStep::IntroducedBricks() const {
    SceneBrickList bricks = ToVector(Bricks);
    Append(bricks, BricksInSubBuilds);
    Append(bricks, BricksInMultiBuilds);
    return bricks;
}

ISubBuildInfo* BiStep::FindParentMultiBuild() const {
    return ParentMultiBuilds.empty() ? nullptr : ParentMultiBuilds.front().Master.Get();
}

// Experience data takes precedence even when its answer is empty. Otherwise the values come from
// the innermost multi-build.
std::optional<MultiBuildStepData> BiStep::GetMultiBuildData() const {
    if (ExperienceData) return ExperienceData->GetMultiBuildData();
    ISubBuildInfo* parent = FindParentMultiBuild();
    if (!parent) return std::nullopt;
    return MultiBuildStepData{parent, parent->Multiplier(), parent->MultibuildIndex()};
}

int BiStep::GetFirstAncestorMultiBuildIndex() const {
    const ISubBuildInfo* parent = FindParentMultiBuild();
    return parent ? parent->MultibuildIndex() : -1;
}

// Does not touch the list that `ZemoraStep::EopBricks` has cached. After a second setup,
// `OverrideEopBricks` with nothing makes that list be built anew.
void BiStep::SetupSceneBricks(const SceneBricksByBrick& brickMap) {
    PopulateSceneBricks(CoreBiStep->Bricks, brickMap, Bricks);
    PopulateSceneBricks(CoreBiStep->BricksInSubBuilds, brickMap, BricksInSubBuilds);
    PopulateSceneBricks(CoreBiStep->BricksInMultiBuilds, brickMap, BricksInMultiBuilds);
    PopulateSceneBricks(CoreBiStep->ActualBricksInMultiBuilds, brickMap, ActualBricksInMultiBuilds);
    PopulateSceneBricks(CoreBiStep->ExtraBricks, brickMap, ExtraBricks);
    PopulateSceneBricks(CoreBiStep->DisabledBricks, brickMap, DisabledBricks);
}

// Clearing first makes a repeated call replace the old bricks. The reserved size is an upper
// limit, as bricks without a match are dropped.
void BiStep::PopulateSceneBricks(const BrickSet& bricks, const SceneBricksByBrick& bricksMap, SceneBrickSet& target) {
    target.clear();
    target.reserve(bricks.size());
    for (MekLib::Brick* brick : bricks)
        if (const auto* sceneBrick = Find(bricksMap, brick)) target.insert(*sceneBrick);
}

ZemoraStep::ZemoraStep(std::shared_ptr<QudaPlatform::CoreBiStep> coreBiStep, SubBuildInfo* parent)
    : QudaPlatform::BiStep(std::move(coreBiStep)) {
    // Must be set before `Construct`, which looks for the masters of the multi-builds from here
    // upwards.
    ParentSubBuild = parent;
}

ZemoraStep::ZemoraStep(ISubBuildInfo* parent, MekLib::Step* step)
    : ZemoraStep(CreateCoreBiStep(step, *Require(parent).CoreSubBuildInfo), parent) {}

// The upward links come before the sub-builds, since the steps made below climb through this one
// to find their own masters.
void ZemoraStep::Construct() {
    for (CoreMultiBuildInfo* core : CoreBiStep->ParentMultiBuilds) {
        MultiBuildInfo& multiBuild =
            ParentMultiBuilds.emplace_back(std::shared_ptr<CoreMultiBuildInfo>(CoreBiStep, core));
        // The wrapper is matched by its core record. For a step in a copy nested in another copy,
        // the inner master is found first and the outer one further up; null means that no
        // ancestor has that record.
        multiBuild.Master = FindSubBuildParentFromCoreMultiBuild(ParentSubBuild, core->Master);
    }
    CreateViews();
    CurrentView = MainView;
    for (CoreSubBuildInfo* core : CoreBiStep->SubBuilds)
        SubBuilds.push_back(Make<SubBuildInfo>(std::shared_ptr<CoreSubBuildInfo>(CoreBiStep, core), this));
}

void ZemoraStep::CreateViews() {
    // The pointer aims at the view but counts the step's record, so the view is never deleted on
    // its own.
    const auto wrap = [this](CoreViewInfo* core) -> Ref<ViewInfo> {
        return Make<BiViewInfo>(std::shared_ptr<CoreViewInfo>(CoreBiStep, core));
    };
    MainView = wrap(CoreBiStep->MainView);
    EndOnHighViews = Map(CoreBiStep->EndOnHighViews, wrap);
    RealSizeViews = Map(CoreBiStep->RealSizeViews, wrap);
    ExtraViews = Map(CoreBiStep->ExtraViews, wrap);
}

const SceneBrickList& ZemoraStep::EopBricks() const {
    // `std::exchange` sets the flag and returns its old value, so the list is built only on the
    // first call or after an override is taken back.
    if (!std::exchange(_hasEopBricks, true)) {
        _eopBricks = ToVector(Bricks);
        Append(_eopBricks, ExtraBricks);
    }
    return _eopBricks;
}

// Asking this can already fill the cache of `EopBricks`, so asking before the scene bricks are set
// up fixes an empty list. Mounted sub-builds count even when there are no bricks.
bool ZemoraStep::HasEopContent() const { return !DontShowEop() && (!EopBricks().empty() || !SubBuilds.empty()); }

// An empty list is still an override and shows no bricks; only an absent one clears the flag, so
// that the next read rebuilds the list.
void ZemoraStep::OverrideEopBricks(std::optional<SceneBrickList> bricks) {
    _hasEopBricks = bricks.has_value();
    _eopBricks = std::move(bricks).value_or(SceneBrickList());
}

std::shared_ptr<CoreBiStep> ZemoraStep::CreateCoreBiStep(MekLib::Step* step, CoreSubBuildInfo& parent,
                                                         const MultiBuildChain& parentMultiBuilds) {
    return parent.Records.Share(CoreSubBuildInfo::CreateCoreBiStep(step, parent, parentMultiBuilds));
}

// `start` itself is tested first, and a null `start` gives null.
SubBuildInfo* ZemoraStep::FindSubBuildParentFromCoreMultiBuild(SubBuildInfo* start, const CoreSubBuildInfo* target) {
    while (start && start->CoreSubBuildInfo.get() != target) start = start->ParentSubBuild();
    return start;
}

// The empty core record is needed because the flag accessors read through it without a check.
CustomBiStep::CustomBiStep(Ref<ViewInfo> view) : BiStep(std::make_shared<QudaPlatform::CoreBiStep>()) {
    MainView = view;
    CurrentView = std::move(view);
}

} // namespace QudaPlatform
