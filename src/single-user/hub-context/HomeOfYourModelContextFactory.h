#pragma once

#include <optional>

#include "single-user/hub-context/HomeOfYourModelContext.h"
#include "single-user/vocabulary/ModelSelectionEntryInfo.h"

namespace QudaPlatform {

class CoverImageHandler;
class TRPCamera;

/// Turns the loaded product into what the hub shows. Nothing is cached: each call reads the progress as it stands.
class HomeOfYourModelContextFactory final : public Object {
public:
    struct Options {
        BuildingInstructionInfoMap SubModelToBuildingInstructionInfos;
        Ref<IProgressLockImplementation> ProgressLockImplementation;
        Ref<QudaPlatform::SkuProgressController> SkuProgressController;
        /// Asked only when covers are needed.
        Callback<TRPCamera*()> CameraAccessor;
        /// The first context of a product with a story choice shows the base model instead.
        bool IsForceOpeningBaseModel = false;
        /// Gives assembly paths hotspots of their own.
        bool KeepAssemblyNodesSeparate = false;
    };

    explicit HomeOfYourModelContextFactory(Options options) : _options(std::move(options)) {}

    /// Throws for a graph whose shape the hub cannot show.
    std::shared_ptr<HomeOfYourModelContext> CreateHomeOfYourModelContextFromSelection(const SelectableModel& selected);
    /// The models to choose from before there is anything to show; none when there is no choice.
    std::optional<std::vector<ModelSelectionEntryInfo>> TryGetModelSelectionData() const;

private:
    class Builder;

    HomeOfYourModelContext CreateContext(const SelectableModel& selected);
    HomeOfYourModelContext CreateGraphNodeContext(MekLib::GraphNode* graph);
    /// Throws when no loaded sub-model's graph holds the node.
    SubModelInfo* SubModelOf(MekLib::BaseNode* node) const;

    Ref<CoverImageHandler> MakeCoverImageHandler() const;
    std::vector<ModelSelectionEntryInfo> CreateModelSelectionBasedOnSubModels() const;
    /// The identifiers of the sub-models that the locking scheme wants built before this one.
    std::vector<std::string> OpenersOf(SubModelInfo* subModel) const;
    std::vector<ModelSelectionEntryInfo> CreateModelSelectionBasedOnChoice(SubModelInfo* subModel,
                                                                           const MekLib::ChoiceNode& choice) const;

    Options _options;
};

} // namespace QudaPlatform
