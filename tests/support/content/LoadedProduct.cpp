/*
 * Drives the real loaders against the sample service. Begin obtains the manager, configuration,
 * global data and product accessor in turn, and Load runs frames until that is done. The media and
 * brick methods work through Accessor, so they need a finished load first.
 */
#include "support/content/LoadedProduct.h"

#include "services/theming/FranchiseManager.h"
#include "support/engine/Frames.h"

namespace Testing {

using namespace QudaPlatform;

// The service outlives this body, since members are destroyed after it.
LoadedProduct::~LoadedProduct() {
    if (Manager) Manager->Dispose();
    // What is cached points at this service's port.
    BiLoadManager::Initialize();
}

void LoadedProduct::Load(const std::string& productNumber) { Await(Begin(productNumber)); }

// The number is taken by value because the coroutine may still need it after the caller's string
// is gone.
Task<Ref<SkuAssetAccessor>> LoadedProduct::Begin(std::string productNumber, CancellationToken token,
                                                 Progress<> progress) {
    // Made on first use, so Options can be changed until then; a later load reuses this manager.
    if (!Manager) Manager = Make<BiLoadManager>(Options, nullptr);
    Configuration = co_await Manager->GetConfigurationAccessor(token);
    GlobalData = co_await Manager->GetGlobalDataAccessor(token);
    const Ref<SkuLoader> loader = co_await Manager->GetSkuLoader(token, productNumber, Make<FranchiseFactory>());
    // Accessor is set only when the load succeeds; after a failure it keeps its earlier value.
    co_return Accessor = co_await loader->Load(progress);
}

void LoadedProduct::LoadMedia() const {
    Await(Accessor->DownloadChoiceMomentAssets({}));
    Await(Accessor->LoadEnrichmentAssets({}));
    Await(Accessor->LoadStoryData({}));
    Await(Accessor->SaveAllSubModelCovers({}));
    for (const SubModelInfo* subModel : Accessor->SkuInfo->SubModels)
        if (subModel->CYPImageMode == ImageMode::Static) Await(Accessor->SavePathCovers(subModel, {}));
    Await(Accessor->SaveAdditionalTextures({}));
}

Ref<SubBuildAssetsAccessor> LoadedProduct::LoadBricks(int subModel, int instruction) const {
    // An instruction index out of range throws here, before any loading starts.
    MekLib::SubBuild* root =
        SubModel(subModel)->BuildingExperience()->BuildingInstructions.at(instruction)->RootSubBuild;
    return Await(Accessor->GetSubBuildLoader(SubModel(subModel))->LoadSubBuild(root, {}));
}

std::vector<Ref<SubBuildAssetsAccessor>> LoadedProduct::LoadAllBricks(int subModel) const {
    std::vector<Ref<SubBuildAssetsAccessor>> accessors;
    for (int index = 0; index < Count(SubModel(subModel)->BuildingExperience()->BuildingInstructions); ++index)
        accessors.push_back(LoadBricks(subModel, index));
    return accessors;
}

std::vector<BrickInfo> LoadedProduct::LoadLooseBricks(int subModel) const {
    return Await(Accessor->GetLooseBricks(SubModel(subModel), {}));
}

} // namespace Testing
