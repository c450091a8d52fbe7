/*
 * Loads the bricks of one sub-build at a time and hands them out as a SubBuildAssetsAccessor. A
 * path name is first resolved to a sub-build, and the cache is then asked for a load that can be
 * shared; otherwise LoadAnew builds a draft, downloads it and wraps it together with bag mapping,
 * version and story choices. With conflicting elements enabled, the draft also receives the
 * look-alikes of the path's bricks, which LookAlikes derives from the configuration. The cache
 * holds tasks rather than accessors, so callers that arrive during a download wait for the same
 * one.
 */
#include "content/loading/SubBuildLoader.h"

#include "content/loading/GlobalDataLoader.h"
#include "content/loading/LoadHelpers.h"
#include "content/loading/PlatformLoadingException.h"
#include "content/providers/QudaAssetProvider.h"
#include "engine/core/ScopeExit.h"
#include "engine/storage/Resources.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "timeline-data/queries/SubBuildExtensions.h"
#include "timeline-data/side-data/ElementsData.h"

namespace QudaPlatform {

namespace {

using DesignId = std::int64_t;

/// Which designs are easily mistaken for which.
class LookAlikes {
public:
    // A conflict with Id 10 and bricks 20 and 30 gives _byDesign[10] = {20, 30} and adds 20 and 30
    // to _all. Design 10 itself enters _all only if a conflict lists it among its bricks.
    explicit LookAlikes(const ConflictingElementsConfiguration& configuration) {
        for (const Conflict& conflict : configuration.Conflicts) {
            std::vector<DesignId>& designs = _byDesign[Numbers::Parse<DesignId>(conflict.Id)];
            // The entry made just above stays, with an empty list, so a conflict without bricks
            // simply has no look-alikes.
            if (!conflict.Bricks) continue;
            for (const ConflictingBrick& brick : *conflict.Bricks)
                _all.insert(designs.emplace_back(Numbers::Parse<DesignId>(brick.Id)));
        }
    }

    std::vector<DesignId> Of(const MekLib::Brick& brick) const { return ValueOr(_byDesign, brick.Design.Id); }

    /// The bricks of the sub-build that look like some other design.
    BrickList In(const MekLib::SubBuild* subBuild) const {
        return Filter(GetBricks(subBuild), [&](const MekLib::Brick* brick) { return _all.contains(brick->Design.Id); });
    }

private:
    OrderedMap<DesignId, std::vector<DesignId>> _byDesign;
    OrderedSet<DesignId> _all;
};

/// A finished load whose draft nobody has unloaded since: a dropped timeline unloads the drafts of its sub-builds, and
/// its accessors then hold no bricks.
bool IsStillLoaded(const SubBuildLoader::LoadTask& load) {
    // The status is checked first because only a succeeded task has a result to read.
    if (load.Status() != TaskStatus::Succeeded) return false;
    const Ref<SubBuildAssetsAccessor> accessor = load.Result();
    return accessor && accessor->SubBuildDraft && !accessor->SubBuildDraft->IsInit();
}

// Returns a task that has already failed instead of throwing, so a caller meets an unknown path in
// the same place as a failed download: when it awaits the task.
SubBuildLoader::LoadTask MissingSubBuild() {
    TavoLogger::LogWarning(QudaPlatformLogCategories::Loaders, "Problem loading steps for path");
    const TaskCompletionSource<Ref<SubBuildAssetsAccessor>> failed;
    failed.TrySetException(std::make_exception_ptr(PlatformLoadingException::SkuLoadFailedException()));
    return failed.GetTask();
}

} // namespace

// Recursive, so multipliers of nested sub-builds multiply. With 5 steps of its own, one of which
// mounts a 3-step sub-build with multiplier 2, a sub-build counts 5 + 3 * 2 = 11.
int SubBuildAssetsAccessor::GetStepCount(const MekLib::SubBuild& subBuild) {
    int count = Count(subBuild.Steps);
    for (const MekLib::Step* step : subBuild.Steps)
        for (const MekLib::SubBuild* mounted : step->SubBuilds) count += GetStepCount(*mounted) * mounted->Multiplier();
    return count;
}

SubBuildLoader::SubBuildLoader(Ref<SubModelInfo> subModel, std::string skuId, bool enableConflictingElements,
                               std::optional<bool> disableBags, const GlobalDataAccessor* globalDataAccessor)
    : _subModel(std::move(subModel)),
      _skuId(std::move(skuId)),
      _enableConflictingElements(enableConflictingElements),
      _disableBags(disableBags),
      _provider(Require(globalDataAccessor).QudaAssetProvider) {
    if (const auto& elements = globalDataAccessor->AdditionalBrickData)
        _conflictingElementsModel = elements->ConflictingElements;
}

SubBuildLoader::LoadTask SubBuildLoader::LoadRootSubBuild(CancellationToken token, Progress<> progress) {
    return LoadSubBuild(MODULAR_PATH_NAME, token, progress);
}

SubBuildLoader::LoadTask SubBuildLoader::LoadSubBuild(std::string_view name, CancellationToken token,
                                                      Progress<> progress) {
    return LoadSubBuild(FindPath(name), token, progress);
}

SubBuildLoader::LoadTask SubBuildLoader::LoadSubBuild(MekLib::SubBuild* subBuild, CancellationToken token,
                                                      Progress<> progress, Progress<SubBuildDraft*> draftProgress) {
    if (!subBuild) return MissingSubBuild();
    const LoadTask* cached = Find(_accessorCache, subBuild);
    // A pending or still loaded entry is shared, and the token and both progress callbacks of this
    // call then go unused. A failed, cancelled or since unloaded entry falls through and is
    // replaced by a new load.
    if (cached && (cached->Status() == TaskStatus::Pending || IsStillLoaded(*cached))) return *cached;

    const LoadTask load = LoadAnew(subBuild, token, progress, draftProgress);
    return _accessorCache[subBuild] = load;
}

// Null means that the name was not found; LoadSubBuild turns that into a failed task.
MekLib::SubBuild* SubBuildLoader::FindPath(std::string_view name) const {
    const MekLib::BuildingInstruction* first = _subModel->FirstBuildingInstruction();
    if (!first) return nullptr;
    if (name == MODULAR_PATH_NAME) return first->RootSubBuild;
    // Without a graph, paths are sub-builds within the first instruction. With one, each path is a
    // building instruction of its own, known by the name of its root.
    if (!_subModel->HasBIGraph()) return GetTopLevelSubBuild(first->RootSubBuild, name);

    for (const MekLib::BuildingInstruction* instruction : _subModel->BuildingExperience()->BuildingInstructions)
        if (instruction->RootSubBuild->Name == name) return instruction->RootSubBuild;
    return nullptr;
}

Ref<SubBuildDraft> SubBuildLoader::MakeDraft(MekLib::SubBuild* subBuild) const {
    const auto model = _subModel->BuildingExperience();
    const auto draft = Make<SubBuildDraft>(_provider, subBuild, model, _skuId, _subModel->VxId, _subModel->Revision);
    for (const MekLib::Bag& bag : GetBags(Require(model))) draft->AddBag(bag);
    // The look-alikes join the same draft, so one download covers them along with the path's own
    // bricks.
    if (_enableConflictingElements) draft->AddConflictingBricks(GetConflictingBricksForPath(subBuild));
    return draft;
}

SubBuildLoader::LoadTask SubBuildLoader::LoadAnew(MekLib::SubBuild* subBuild, CancellationToken token,
                                                  Progress<> progress, Progress<SubBuildDraft*> draftProgress) {
    // Both are held in locals across the co_await, which keeps them alive until the accessor is
    // filled in.
    const auto enrichment = _subModel->EnrichmentData();
    const auto model = _subModel->BuildingExperience();
    const Ref<SubBuildDraft> draft = MakeDraft(subBuild);
    draftProgress(draft);
    {
        // Runs on leaving the block, so also when the download throws or is cancelled, and before
        // the final progress is reported.
        const ScopeExit release(&Resources::ReleaseUnused);
        co_await LoadWithProgress(draft, Seconds::zero(), token, progress);
    }
    progress(1);

    const BrickList bricks = Map(draft->BricksMap, [](const auto& entry) { return entry.first; });
    const auto accessor = Make<SubBuildAssetsAccessor>(draft, GetBrickBagMapping(*model, bricks));
    accessor->BiZemoraVersion = _subModel->ZemoraVersion();
    if (enrichment && !enrichment->StoryChoices.empty()) accessor->Choices = enrichment->StoryChoices.front();
    accessor->DisableBags = DisableBags(enrichment.get());
    co_return accessor;
}

bool SubBuildLoader::DisableBags(const EnrichmentDataModel* enrichment) const {
    // An explicit setting wins even when it is false: false with an enrichment that disables bags
    // gives false. The enrichment counts only when nothing was set, and a null one means that bags
    // stay enabled.
    return _disableBags.value_or(enrichment && enrichment->DisableBags);
}

BrickList SubBuildLoader::GetConflictingBricksForPath(const MekLib::SubBuild* path) const {
    // Only the first configuration is used; without any, no brick has a look-alike.
    if (!_conflictingElementsModel || _conflictingElementsModel->Configurations.empty()) return {};
    const LookAlikes lookAlikes(_conflictingElementsModel->Configurations.front());
    const auto model = _subModel->BuildingExperience();
    const BagIndex bags(GetBags(Require(model)));

    // Covers all building instructions, not just the path, since a look-alike may be built in
    // elsewhere. try_emplace keeps the first brick for each pair of design and bag, so one brick
    // stands for all its equals in that bag.
    std::map<std::pair<DesignId, const MekLib::Bag*>, MekLib::Brick*> firstInBag;
    for (const MekLib::BuildingInstruction* instruction : model->BuildingInstructions)
        for (MekLib::Brick* brick : lookAlikes.In(instruction->RootSubBuild))
            firstInBag.try_emplace({brick->Design.Id, bags.BagOf(brick)}, brick);

    // A set, because several bricks of the path can lead to the same look-alike. If design 20
    // lists 30 and the path has two bricks of design 20 in one bag, the first 30 of that bag is
    // found twice and returned once.
    BrickSet found;
    for (const MekLib::Brick* brick : lookAlikes.In(path))
        for (const DesignId design : lookAlikes.Of(*brick))
            if (MekLib::Brick* other = ValueOr(firstInBag, std::pair(design, bags.BagOf(brick)))) found.insert(other);
    return ToVector(found);
}

} // namespace QudaPlatform
