#include "content/product/SkuInfo.h"

#include "content/assets/TextAsset.h"
#include "content/drafts/SkuDraft.h"
#include "engine/json/Json.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

SkuInfo::SkuInfo(std::string id, std::vector<Ref<SubModelInfo>> subModels, bool isFourPlus, bool isModular)
    : Id(std::move(id)), SubModels(std::move(subModels)), IsFourPlus(isFourPlus), IsModular(isModular) {}

SkuInfo::SkuInfo(const SkuDraft& draft)
    : Id(draft.SkuId),
      SubModels(draft.SubModels),
      IsFourPlus(draft.IsYoungBuilder),
      Suitability(draft.Suitability),
      DependencyGraphAsset(draft.DependencyGraphAsset) {}

const DependencyGraph* SkuInfo::DependencyGraph() {
    if (!_dependencyGraph) DeserializeDependencyGraph();
    return _dependencyGraph ? &*_dependencyGraph : nullptr;
}

void SkuInfo::DeserializeDependencyGraph() {
    constexpr std::string_view category = QudaPlatformLogCategories::SubModelInfo;
    if (!DependencyGraphAsset || DependencyGraphAsset->IsFailed())
        return TavoLogger::LogDebug(category, "MiscData [Failed] - VXID: , Json: {}");
    try {
        _dependencyGraph =
            Json::Deserialize<decltype(_dependencyGraph)>(DependencyGraphAsset->JsonText, {.IgnoreNulls = true});
        TavoLogger::LogDebug(category, "MiscData [Successful] - VXID: , Json: {}");
    } catch (const std::exception& error) {
        TavoLogger::LogWarning(category, "MiscData JSON is invalid : {0}", DescribeException(error));
    }
}

SubModelInfo* SkuInfo::FindSubModel(std::string_view vxId) const {
    for (const Ref<SubModelInfo>& subModel : SubModels)
        if (subModel->VxId == vxId) return subModel;
    return nullptr;
}

void SkuInfo::DeserializeAllData() {
    for (const Ref<SubModelInfo>& subModel : SubModels) {
        subModel->DeserializeAllData();
        subModel->HandleFullPortfolioEnrichments();
    }
    if (!SubModels.empty()) IsModular = SubModels.front()->IsEoahEnabled();
}

void SkuInfo::ChangeURLSToStreamingAssets() {
    for (const Ref<SubModelInfo>& subModel : SubModels) subModel->ChangeURLSToStreamingAssets();
}

void SkuInfo::Dispose() {
    for (const Ref<SubModelInfo>& subModel : SubModels) subModel->Dispose();
}

} // namespace QudaPlatform
