#pragma once

#include <string>
#include <vector>

#include "content/loading/BiLoadManager.h"
#include "content/loading/SkuLoader.h"
#include "content/loading/SubBuildLoader.h"
#include "support/samples/SampleService.h"

namespace Testing {

/// A sample product, loaded over loopback through the real loaders.
///
///     LoadedProduct car(Sku::CAR);
///     const auto bricks = car.LoadBricks();   // bricks->SubBuildDraft->BricksMap
///
/// To publish a product or inject a fault first, make one without a number, use `Service`, and then call `Load`.
class LoadedProduct {
public:
    /// The samples' own pictures and films come as the build made them: made as they are asked for, a film under the
    /// sanitizers on a busy machine begins later than the library lets a slow answer take, and the film fails.
    LoadedProduct() { Service.TakeMadeMedia(); }
    explicit LoadedProduct(const std::string& productNumber) : LoadedProduct() { Load(productNumber); }
    ~LoadedProduct();

    /// Throws what the loaders throw.
    void Load(const std::string& productNumber);
    /// Begins a load without running any frame.
    Engine::Task<Engine::Ref<QudaPlatform::SkuAssetAccessor>>
    Begin(std::string productNumber, Engine::CancellationToken token = {}, Engine::Progress<> progress = {});
    /// Fetches the pictures, themes and music, as a starting experience does.
    void LoadMedia() const;

    QudaPlatform::SubModelInfo* SubModel(int index = 0) const { return Accessor->SkuInfo->SubModels.at(index); }
    /// The bricks of one building instruction.
    Engine::Ref<QudaPlatform::SubBuildAssetsAccessor> LoadBricks(int subModel = 0, int instruction = 0) const;
    /// Those of each building instruction, in order.
    std::vector<Engine::Ref<QudaPlatform::SubBuildAssetsAccessor>> LoadAllBricks(int subModel = 0) const;
    std::vector<QudaPlatform::BrickInfo> LoadLooseBricks(int subModel = 0) const;

    SampleService Service;
    /// Read by the first load.
    QudaPlatform::BiLoadManagerOptions Options;
    Engine::Ref<QudaPlatform::BiLoadManager> Manager;
    Engine::Ref<QudaPlatform::ConfigurationAccessor> Configuration;
    Engine::Ref<QudaPlatform::GlobalDataAccessor> GlobalData;
    Engine::Ref<QudaPlatform::SkuAssetAccessor> Accessor;
};

} // namespace Testing
