#pragma once

#include <string>
#include <vector>

#include "content/entities/Asset.h"
#include "content/entities/CompoundEntity.h"
#include "content/product/SubModelInfo.h"

namespace QudaPlatform {

class QudaAssetProvider;

/// One product: its recipe, then the instructions file and side files of each of its sub-models.
class SkuDraft : public CompoundEntity, public virtual IDisposable {
public:
    /// The filter holds instruction ids with their revisions; an empty one lets all through.
    SkuDraft(Ref<QudaAssetProvider> provider, std::string id, std::string locale, std::vector<TextPair> subModelFilter);

    const std::string SkuId;
    std::vector<TextPair> SubModelFilter;
    /// Replaces the styled theme of every instruction.
    std::string StylingUrl;

    std::vector<Ref<SubModelInfo>> SubModels;
    Ref<JsonAsset> DependencyGraphAsset;
    /// The lowest age that the product is meant for.
    int Suitability = 0;
    bool IsYoungBuilder = false;

    /// At most 0.9.
    float Progress() const override;
    void HandleFailedLoad() override;
    void Dispose() override;

protected:
    void PopulateBaseEntities() override;
    QudaAssetProvider& Provider() const;

private:
    void ReadRecipe() override;
    void PopulateDataEntities() override;
    void OnComplete() override;

    Ref<SubModelInfo> ReadInstruction(const SkuRecipe::Instruction& instruction) const;
    void RequestSideFiles(SubModelInfo& subModel) const;
    std::string FullUrl(const std::string& url) const;

    std::string _locale;
};

/// One sub-model of a product, as it was at a given revision.
class RevisionedSkuDraft final : public SkuDraft {
public:
    RevisionedSkuDraft(Ref<QudaAssetProvider> provider, std::string id, std::string subModelVxId, std::string revision,
                       std::string locale);

private:
    void PopulateBaseEntities() override;

    std::string _subModelVxId;
    std::string _revision;
};

} // namespace QudaPlatform
