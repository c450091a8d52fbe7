#pragma once

#include <string>

#include "co-building/manager/VarnelManager.h"
#include "support/co-building/ExperienceKeeper.h"
#include "support/engine/Frames.h"
#include "support/engine/LoopbackServer.h"
#include "support/samples/SampleService.h"

namespace QudaPlatform::CoBuilding {
class VarnelSkuDataLoader;
}

namespace Testing {

struct CoBuildingStartOptions {
    /// The product of the launch; empty launches without one.
    std::string Product;
    /// The product whose metadata the server answers; empty answers none.
    std::string Metadata;
    /// As the launch's app settings have it.
    bool SetDefaultRenderPipelineAsset = false;
};

/// A co-building launch with the real experience, over the sample content and a loopback server that answers the
/// configuration, run until its first loading is done. Its loader has loaded nothing yet:
///
///     struct SubModelTest : testing::Test, CoBuildingStart {
///         SubModelTest() : CoBuildingStart({.Product = Sku::CO_BUILDING, .Metadata = Sku::CO_BUILDING}) {
///             LoadAllSubModels();
///         }
///     };
struct CoBuildingStart {
    explicit CoBuildingStart(const CoBuildingStartOptions& options);
    ~CoBuildingStart();
    CoBuildingStart(const CoBuildingStart&) = delete;

    QudaPlatform::CoBuilding::VarnelSkuDataLoader& Loader() const;
    /// Loads every sub-model of the product, as a session start does.
    void LoadAllSubModels() const;

    const QudaPlatform::CoBuilding::VarnelExperienceFactory::Registration Keeper = KeepExperienceIn(Experience);
    SampleService Content;
    LoopbackServer Rest;
    LogCapture Log;
    Engine::Ref<QudaPlatform::CoBuilding::VarnelManager> Manager;
    Engine::Handle<QudaPlatform::CoBuilding::VarnelExperience> Experience;

private:
    bool _started = false;
};

} // namespace Testing
