#pragma once

#include <memory>
#include <vector>

#include "snapshots/choices/ChoiceData.h"

namespace QudaPlatform {

class SkuAssetAccessor;
class SubModelInfo;
struct TimelineSelectionFlags;

/// The choice that follows the path being built, and the one that led to it. Either may be null.
class IChoiceImplementation {
public:
    virtual ~IChoiceImplementation() = default;

    std::shared_ptr<IChoiceData> UpcomingChoices;
    std::shared_ptr<IChoiceData> PreviousChoices;
};

/// A choice between the paths of one sub-model, from its instruction graph.
class ChoiceNodeImplementation final : public IChoiceImplementation {};

/// A choice between sub-models, which follows the first one of the product's dependency graph.
class GravoV1ChoiceImplementation final : public IChoiceImplementation {
public:
    GravoV1ChoiceImplementation(const SkuAssetAccessor& skuAssetAccessor, const SubModelInfo* currentSelectedSubModel);
};

/// Both give null when the sub-model has no part in any choice.
namespace ChoiceFactory {

using Infos = std::vector<Ref<BuildingInstructionInfo>>;

std::shared_ptr<IChoiceImplementation> Create(const SkuAssetAccessor* skuAssetAccessor,
                                              SubModelInfo* currentSelectedSubModel,
                                              const TimelineSelectionFlags& flags,
                                              const OrderedMap<Ref<SubModelInfo>, Infos>& buildingInstructionInfos);
std::shared_ptr<IChoiceImplementation> CreateBiFlowChoiceImplementation(SubModelInfo* currentSelectedSubModel,
                                                                        const TimelineSelectionFlags& flags,
                                                                        const Infos& buildingInstructionInfos);

} // namespace ChoiceFactory

} // namespace QudaPlatform
