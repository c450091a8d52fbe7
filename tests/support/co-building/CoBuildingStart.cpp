/*
 * Launches the real co-building experience against a loopback server and holds the test until its
 * first loading is done. The constructor points the settings at that server and fills in its
 * answers before the manager starts; the experience that is then made lands in the handle that
 * Loader reads, through the registration in Keeper.
 */
#include "support/co-building/CoBuildingStart.h"

#include "co-building/experience/VarnelExperience.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "content/launch/QudaAppSettings.h"
#include "engine/storage/Settings.h"

namespace Testing {

using namespace QudaPlatform;
using namespace QudaPlatform::CoBuilding;

CoBuildingStart::CoBuildingStart(const CoBuildingStartOptions& options) {
    Settings::Set("coBuilding.services.PRODUCTION.rest", Rest.Url());
    // The service's own document names another server; the built-in one takes the settings'.
    Content.Inject({.Route = "varnel_config", .Status = 500});
    Rest.Serve("/api/v1/Configuration", {.Body = R"({"currentProtocol": {"version": "5.0.0"}})"});
    if (!options.Metadata.empty())
        Rest.Serve("/api/v1/BuildingInstructions/metadata/" + options.Metadata,
                   {.Body = SampleMetadata(options.Metadata)});
    const auto settings = std::make_shared<QudaAppSettings>();
    settings->SetDefaultRenderPipelineAsset = options.SetDefaultRenderPipelineAsset;
    VarnelExperienceLoadArgs args;
    args.SkuId = options.Product;
    Manager = Engine::Make<VarnelManager>(args, settings, nullptr);
    // Hooked up before the start, so that a first loading that ends within the call itself is
    // noticed too.
    Manager->ExperienceFirstLoadingDoneEvent += [this] { _started = true; };
    Manager->StartExperienceAsync().Forget();
    // A failed expectation does not leave the constructor, so the test body still runs after it.
    EXPECT_TRUE(RunUntil([this] { return _started; }));
}

CoBuildingStart::~CoBuildingStart() { Manager->DestroyImmediate(); }

VarnelSkuDataLoader& CoBuildingStart::Loader() const { return *Experience->SkuDataLoader(); }

void CoBuildingStart::LoadAllSubModels() const {
    bool loaded = false;
    Loader().LoadAllSubModelData(nullptr, [&loaded] { loaded = true; }, {}).Forget();
    EXPECT_TRUE(RunUntil([&] { return loaded; }));
}

} // namespace Testing
