#pragma once

#include "single-user/progress/ProgressLock.h"
#include "single-user/progress/SkuProgressController.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"

namespace QudaPlatform {

class QudaAssetProvider;

/// One path of a product.
struct PathLocation {
    Ref<SubModelInfo> SubModel;
    MekLib::SubBuild* Path = nullptr;

    /// Whether both were found.
    explicit operator bool() const { return SubModel && Path; }
};

/// Finds the path to open, and what belongs around it. A look-up that fails gives null.
namespace PathLookup {

SubModelInfo* SubModelNamed(const SkuInfo& sku, std::string_view name);
/// The first with an instruction graph, else the first.
SubModelInfo* GetSubModel(const SkuInfo& sku);
/// By the ids, and failing that by the names.
PathLocation FindLastEntered(const SkuInfo& sku, const LastEntered& lastEntered);
/// The sub-model whose paths the mode shows behind a resumed path, when there is a choice of both.
SubModelInfo* GetInitialSubmodel(const SkuInfo& sku, const LastEntered& lastEntered);
/// In dependency order; the very first path when all are locked.
MekLib::SubBuild* GetFirstUnlockedPath(SubModelInfo& subModel, const IProgressLockImplementation& locks);

/// Where a story choice leads. It names a node of the current sub-model's graph, or without a graph a sub-model.
PathLocation GetChoicePathArgs(const SkuInfo& sku, SubModelInfo& current, const std::string& choiceIdentifier);

/// The way back from a chosen path to the one before the choice.
struct WayBack {
    PathLocation Target;
    /// Null for a choice between sub-models.
    const MekLib::ChoiceNode* Choice = nullptr;
};
WayBack FindWayBackFromChoice(SkuInfo& sku, SubModelInfo& current, const std::string& timelineIdentifier);

/// Whether the path comes before its graph's choice while another such path is still incomplete.
bool MustChoiceWait(const PathLocation& location, const SkuProgressController& progress);

const StoryData* FindStory(const EnrichmentDataModel* enrichment, const MekLib::SubBuild* path);
/// The opening story belongs to the first path that is entered. Both of these note the claim in the record.
StoryItems GetPrependStoryItems(const EnrichmentDataModel* enrichment, SubmodelProgressSettings* progress,
                                const std::string& pathName);
/// The closing story belongs to the path that is left when all others are complete.
StoryItems GetAppendStoryItems(const EnrichmentDataModel* enrichment, SubmodelProgressSettings* progress,
                               const std::string& pathName);

/// Whether authors may edit the path's fly-in animations: on the protected back end, for an instruction whose misc
/// data has paths, in a sub-model with fly-in data.
bool CanEditBrickAnimations(const QudaAssetProvider* provider, SubModelInfo& subModel,
                            const MekLib::BuildingInstruction* instruction);

} // namespace PathLookup

} // namespace QudaPlatform
