#pragma once

#include <memory>
#include <optional>
#include <string>

#include "content/drafts/SubBuildDraft.h"
#include "content/loading/Loader.h"
#include "content/product/SubModelInfo.h"
#include "timeline-data/queries/BuildingExperienceExtensions.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"

namespace QudaPlatform {

class ConflictingElementsModel;
class GlobalDataAccessor;
class QudaAssetProvider;

/// The loaded bricks of one sub-build, with what else its timeline is built from. Its draft keeps the model alive.
class SubBuildAssetsAccessor final : public Object, public virtual IAssetAccessor {
public:
    SubBuildAssetsAccessor(Ref<QudaPlatform::SubBuildDraft> draft, BrickBagMap bagMapping)
        : SubBuildDraft(std::move(draft)), BagMapping(std::move(bagMapping)) {}

    const Ref<QudaPlatform::SubBuildDraft> SubBuildDraft;
    /// For every key of the draft's `BricksMap`.
    BrickBagMap BagMapping;
    ZemoraVersion BiZemoraVersion;
    std::optional<StoryChoices> Choices;
    bool DisableBags = false;

    bool IsOldVersion() const { return ZemoraVersionExtensions::IsOldVersion(BiZemoraVersion); }
    bool HasPreferredFitting() const { return ZemoraVersionExtensions::HasPreferredFitting(BiZemoraVersion); }
    int GetStepCount() const { return GetStepCount(*SubBuildDraft->SubBuild); }
    /// With the steps of every copy of everything that is mounted in it.
    static int GetStepCount(const MekLib::SubBuild& subBuild);
};

/// Loads the bricks of a sub-model's sub-builds, each sub-build once. Progress stays at or below 0.9 until the final 1.
class SubBuildLoader final : public Object, public virtual ISubscribableLoader<SubBuildAssetsAccessor> {
public:
    using LoadTask = Task<Ref<SubBuildAssetsAccessor>>;

    /// The path name that stands for the root sub-build.
    static constexpr std::string_view MODULAR_PATH_NAME = "modularPath";

    SubBuildLoader(Ref<SubModelInfo> subModel, std::string skuId, bool enableConflictingElements,
                   std::optional<bool> disableBags, const GlobalDataAccessor* globalDataAccessor);

    LoadTask Load(CancellationToken token, Progress<> progress) override { return LoadRootSubBuild(token, progress); }
    /// That of the first building instruction.
    LoadTask LoadRootSubBuild(CancellationToken token, Progress<> progress = {});
    /// Fails with a `PlatformLoadingException` for null. `draftProgress` gets the draft before its download starts.
    LoadTask LoadSubBuild(MekLib::SubBuild* subBuild, CancellationToken token, Progress<> progress = {},
                          Progress<SubBuildDraft*> draftProgress = {});
    /// By the name of a path.
    LoadTask LoadSubBuild(std::string_view name, CancellationToken token, Progress<> progress = {});

    /// The enrichment may be null.
    bool DisableBags(const EnrichmentDataModel* enrichment) const;
    /// For each brick of the path, the look-alikes that lie in the same bag.
    BrickList GetConflictingBricksForPath(const MekLib::SubBuild* path) const;

private:
    MekLib::SubBuild* FindPath(std::string_view name) const;
    Ref<SubBuildDraft> MakeDraft(MekLib::SubBuild* subBuild) const;
    LoadTask LoadAnew(MekLib::SubBuild* subBuild, CancellationToken token, Progress<> progress,
                      Progress<SubBuildDraft*> draftProgress);

    Ref<SubModelInfo> _subModel;
    std::string _skuId;
    bool _enableConflictingElements;
    std::optional<bool> _disableBags;
    Ref<QudaAssetProvider> _provider;
    std::shared_ptr<ConflictingElementsModel> _conflictingElementsModel;
    OrderedMap<MekLib::SubBuild*, LoadTask> _accessorCache;
};

} // namespace QudaPlatform
