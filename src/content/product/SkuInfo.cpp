/*
 * Holds a product's sub-models and passes loading, URL changes and disposal on to each of them in
 * list order. The dependency graph is separate: it is read from its asset when first asked for and
 * then kept. `IsModular` can change in `DeserializeAllData`, so read it after that call.
 */
#include "content/product/SkuInfo.h"

#include "content/assets/TextAsset.h"
#include "content/drafts/SkuDraft.h"
#include "engine/json/Json.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

SkuInfo::SkuInfo(std::string id, std::vector<Ref<SubModelInfo>> subModels, bool isFourPlus, bool isModular)
    : Id(std::move(id)), SubModels(std::move(subModels)), IsFourPlus(isFourPlus), IsModular(isModular) {}

// The draft supplies no `IsModular`; `DeserializeAllData` sets it from the first sub-model.
SkuInfo::SkuInfo(const SkuDraft& draft)
    : Id(draft.SkuId),
      SubModels(draft.SubModels),
      IsFourPlus(draft.IsYoungBuilder),
      Suitability(draft.Suitability),
      DependencyGraphAsset(draft.DependencyGraphAsset) {}

const DependencyGraph* SkuInfo::DependencyGraph() {
    // A failed read leaves the graph empty, so the next call tries and logs again. The pointer
    // returned refers to a member and must not outlive this object.
    if (!_dependencyGraph) DeserializeDependencyGraph();
    return _dependencyGraph ? &*_dependencyGraph : nullptr;
}

std::optional<QudaPlatform::DependencyGraph> SkuInfo::ReadDependencyGraph(std::string_view text) {
    return Json::Deserialize<std::optional<QudaPlatform::DependencyGraph>>(text, {.IgnoreNulls = true});
}

void SkuInfo::DeserializeDependencyGraph() {
    constexpr std::string_view category = QudaPlatformLogCategories::SubModelInfo;
    if (!DependencyGraphAsset || DependencyGraphAsset->IsFailed())
        return TavoLogger::LogDebug(category, "DependencyGraph [Failed]");
    try {
        // Read already, unless the asset was given its text.
        const auto reading = DependencyGraphAsset->Reading<std::optional<QudaPlatform::DependencyGraph>>();
        // Reuses a finished reading to avoid parsing the text twice; the fallback ignores nulls
        // just as `ReadDependencyGraph` does.
        _dependencyGraph = reading ? *reading
                                   : Json::Deserialize<decltype(_dependencyGraph)>(DependencyGraphAsset->JsonText,
                                                                                   {.IgnoreNulls = true});
        TavoLogger::LogDebug(category, "DependencyGraph [Successful], {0} bytes",
                             DependencyGraphAsset->JsonText.size());
    } catch (const std::exception& error) {
        // The error stops here, so a bad graph leaves callers with null and the rest of the
        // product usable.
        TavoLogger::LogWarning(category, "DependencyGraph JSON is invalid : {0}", DescribeException(error));
    }
}

// The first match wins; the pointer is null when no sub-model has the id.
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
    // Runs after the loop so that the first sub-model has its data. Without sub-models the earlier
    // value stays.
    if (!SubModels.empty()) IsModular = SubModels.front()->IsEoahEnabled();
}

void SkuInfo::ChangeURLSToStreamingAssets() {
    for (const Ref<SubModelInfo>& subModel : SubModels) subModel->ChangeURLSToStreamingAssets();
}

// The disposed sub-models stay in the list, and a graph already read is kept.
void SkuInfo::Dispose() {
    for (const Ref<SubModelInfo>& subModel : SubModels) subModel->Dispose();
}

} // namespace QudaPlatform
