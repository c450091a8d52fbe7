#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/product/SubModelInfo.h"

namespace QudaPlatform {

class SkuDraft;

/// A sub-model, by name and id, that becomes available.
struct Unlock {
    std::string Name;
    std::string Id;
    DESCRIBE(Unlock, Name, Id)
};

/// A sub-model, by name and id, and those that building it unlocks.
struct BuildGraph {
    std::string Name;
    std::string Id;
    std::vector<Unlock> Unlocks;
    DESCRIBE(BuildGraph, Name, Id, Unlocks)
};

/// The order in which a product's sub-models may be built. The first entry is the one that ends in a choice.
struct DependencyGraph {
    std::string ProductNumber;
    std::vector<QudaPlatform::BuildGraph> BuildGraph;
    DESCRIBE(DependencyGraph, ProductNumber, BuildGraph)
};

/// One product with its buildable models.
class SkuInfo final : public Object, public virtual IDisposable {
public:
    explicit SkuInfo(std::string id = {}, std::vector<Ref<SubModelInfo>> subModels = {}, bool isFourPlus = false,
                     bool isModular = false);
    explicit SkuInfo(const SkuDraft& draft);

    std::string Id;
    std::vector<Ref<SubModelInfo>> SubModels;
    /// For young builders.
    bool IsFourPlus = false;
    int Suitability = 0;
    /// Whether the first sub-model ends on a high.
    bool IsModular = false;
    Ref<JsonAsset> DependencyGraphAsset;

    /// Parsed on first use; null when the file is missing or broken.
    const QudaPlatform::DependencyGraph* DependencyGraph();
    /// The reader of the dependency graph's asset, which reads a large document on the worker that checks it.
    static std::optional<QudaPlatform::DependencyGraph> ReadDependencyGraph(std::string_view text);
    /// The first with exactly that id, or null.
    SubModelInfo* FindSubModel(std::string_view vxId) const;

    void DeserializeAllData();
    void ChangeURLSToStreamingAssets();
    void Dispose() override;

private:
    void DeserializeDependencyGraph();

    std::optional<QudaPlatform::DependencyGraph> _dependencyGraph;
};

} // namespace QudaPlatform
