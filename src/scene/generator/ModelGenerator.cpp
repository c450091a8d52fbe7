/*
 * Turns brick-model files into trees of scene bricks and takes orders for them. CreateInstance
 * makes the service object and starts Initialize, which sets up the provider and, for web
 * resources, reads the service addresses. The outcome reaches OnBaseInit, and only success lets
 * PlaceModelOrder through. An order becomes a draft, is scheduled for download and is built by
 * BuildModel, whose result goes to the order's callback. SceneMap and the CompoundEntityTracker
 * are shared by all generators.
 */
#include "scene/generator/ModelGenerator.h"

#include "content/assets/BrickGeometryAsset.h"
#include "content/assets/BundleManifest.h"
#include "content/configuration/Configuration.h"
#include "content/entities/RequestOperator.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "framework/json/JsonParser.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "scene/CompoundEntityInstance.h"
#include "scene/SceneBrick.h"
#include "scene/generator/CompoundEntityTracker.h"

namespace QudaPlatform {

namespace {

constexpr auto LOG = DivavEVELogCategories::ModelGenerator;
constexpr int PRIORITY = 1;

// The generator goes on first because the service's OnCreate requires it on the same object.
void BuildTemplate(SceneObject& object) {
    object.AddComponent<ModelGenerator>();
    object.AddComponent<ModelGeneratorService>();
}

const RegisteredTemplate TEMPLATE{ModelGeneratorService::GENERATOR_PREFAB, BuildTemplate,
                                  TypeOf<ModelGeneratorService>()};

// Text that parses as a number is looked up by value only, never as a name.
std::optional<ServiceBackend> ParseBackend(const std::string& text) {
    const std::optional<int> number = Numbers::TryParse<int>(text);
    return number ? EnumFromNumber<ServiceBackend>(*number) : EnumFromName<ServiceBackend>(text, true);
}

/// False when a brick cannot be set up.
bool BuildBricks(const ModelDraft& modelDraft, Transform& root, bool buildCollisionVolumes) {
    for (const auto& [brick, draft] : modelDraft.BricksMap) {
        if (!draft) {
            TavoLogger::LogWarning(LOG, "Could not locate brick draft '{0}' for brick ID ->", brick->Design.Id);
            // A brick without a draft is left out, yet the model still counts as whole.
            continue;
        }
        // The child count is read before the brick is adopted, so numbering starts at 0: two
        // bricks of design 77 at the start become "77-0" and "77-1".
        SceneObject* object = SceneObject::Create(Format("{0}-{1}", brick->Design.Id, root.ChildCount()));
        Transform* transform = object->GetTransform();
        ModelGenerator::SceneMap[brick] = object;
        // Whatever happens, the brick goes with its root.
        const ScopeExit adopt([&] { transform->SetParent(&root); });
        if (!object->AddComponent<SceneBrick>()->Setup(draft, brick, true, false, buildCollisionVolumes)) return false;
        // Adoption waits for the end of the iteration, so the count is still 0 for the first
        // brick. The root takes that brick's pose before becoming its parent; moved afterwards, it
        // would drag the brick along.
        if (root.ChildCount() == 0) root.SetPositionAndRotation(transform->Position(), transform->Rotation());
    }
    return true;
}

} // namespace

void ModelGenerator::Initialize(const ModelGeneratorConfiguration& config, Action<bool> status) {
    const bool isProtected = config.ServiceEnvironment == ServiceBackend::PROTECTED;
    _provider = Make<ModelGeneratorAssetProvider>(config.BootstrapLoadMethod, config.ModelResourcesLoadMethod,
                                                  isProtected ? nullptr : std::make_shared<BundleManifest>(),
                                                  std::make_shared<BaseEndpoints>(config.ServiceEnvironment),
                                                  config.UseRevisions, config.WexaService);
    // These switches are static, so they hold for all brick geometry in the program, not just this
    // generator's.
    BrickGeometryAsset::OffsetDecorationSurfaces = false;
    BrickGeometryAsset::ScaleDownBricks = false;

    // With any other load method no addresses are read, and `status` is called before Initialize
    // returns.
    if (config.ModelResourcesLoadMethod == LoadMethod::WEB)
        LoadConfiguration(config.OfflineConfigPath.value_or(""), std::move(status));
    else
        status(true);
}

void ModelGenerator::LoadConfiguration(const std::string& configPath, Action<bool> status) {
    const Ref<JsonAsset> asset = _provider->ConfigurationAsset("en-us", "", configPath, LoadMethod::NONE);
    if (!asset) return status(false);
    const auto onLoaded = [this, status, document = Handle<JsonAsset>(asset)] {
        status(document->IsComplete() && ReadConfiguration(document->JsonText));
    };
    RequestOperator::Instance().ScheduleSingle(asset, Bind(this, onLoaded), PRIORITY);
}

// An unknown environment is logged and skipped without making the result false. An Exception does
// make it false, and addresses added before it stay with the provider.
bool ModelGenerator::ReadConfiguration(const std::string& json) {
    try {
        const auto container = JsonParser::Parser().DeserializeJson<ConfigurationContainer>(json);
        for (const ServiceForEnvironment& service : Require(Require(container.Configuration).QudaServices)) {
            if (const std::optional<ServiceBackend> backend = ParseBackend(service.Environment))
                _provider->Endpoints->AddService(*backend, service.Url);
            else
                Log::Error("ModelGenerator Unknown qudaservices environment type -> " + service.Environment);
        }
        return true;
    } catch (const Exception&) {
        Log::Exception(std::current_exception());
        return false;
    }
}

Ref<ModelDraft> ModelGenerator::MakeModel(LoadMethod loadMethod, const std::string& zemoraString,
                                          const std::string& zemoraUrl, const std::string& skuId,
                                          const std::string& vxId, bool interruptOnFail) const {
    // Given text wins: the address, the load method, both ids and interruptOnFail then have no
    // effect.
    if (!zemoraString.empty()) return Make<ModelDraft>(_provider, zemoraString, true);
    return Make<ModelDraft>(_provider, loadMethod, zemoraUrl, skuId, vxId, interruptOnFail);
}

void ModelGenerator::DownloadAndBuildModel(ModelDraft* modelDraft, FinishedModelHandler callback,
                                           bool buildCollisionVolumes) {
    // Cleared here and not in BuildModel, so calling BuildModel directly adds to the bricks
    // already mapped.
    SceneMap.clear();
    const auto onLoaded = [=](EntityStatus status, Entity* entity) {
        auto& draft = static_cast<ModelDraft&>(*entity);
        if (status != EntityStatus::Complete) {
            draft.CacheFailedAssets();
            return callback(nullptr, draft.ErrorCode);
        }
        const BuiltModel model = BuildModel(draft, buildCollisionVolumes, "Model", true);
        callback(model.Root, model.ErrorCode);
    };
    RequestOperator::Instance().ScheduleSingle(modelDraft, Bind(this, onLoaded), PRIORITY);
}

ModelGenerator::BuiltModel ModelGenerator::BuildModel(ModelDraft& modelDraft, bool buildCollisionVolumes,
                                                      const std::string& name, bool registerInstance) {
    CompoundEntityTracker& tracker = CompoundEntityTracker::Instance();
    SceneObject* root = SceneObject::Create(name);
    // Listed before the first brick is built, so that unloading another draft in the meantime
    // leaves shared bundles loaded.
    if (registerInstance) tracker.Register(&modelDraft);
    try {
        // Rebind has to follow this call, because its component collects the bricks that exist
        // when it is added.
        const bool isWhole = BuildBricks(modelDraft, *root->GetTransform(), buildCollisionVolumes);
        // A part-built model is bound too, so that destroying it releases its bundles.
        if (registerInstance) tracker.Rebind(&modelDraft, root, true);
        return {root, isWhole ? ModelErrorLoadCode::None : ModelErrorLoadCode::InconsistentData};
    } catch (const std::exception& error) {
        TavoLogger::LogWarning(LOG, "Exception caught in Base -> {0}", DescribeException(error));
        if (registerInstance) tracker.Remove(&modelDraft);
        // The bricks made so far are children of the root, even one whose setup threw, so they go
        // with it.
        root->Destroy();
        return {nullptr, ModelErrorLoadCode::Unknown};
    }
}

ModelGeneratorService* ModelGeneratorService::CreateInstance(ModelGeneratorConfiguration config,
                                                             Action<bool> initSuccess) {
    if (!config.OfflineConfigPath) config.OfflineConfigPath = "Base_ExampleConfig";
    auto* service = ObjectTemplate::Get(GENERATOR_PREFAB).Instantiate<ModelGeneratorService>();
    // Added before Initialize, which may report at once. OnBaseInit was added earlier, in
    // OnCreate, and sets the state that PlaceModelOrder checks.
    service->_onBaseInitialized += initSuccess;
    service->ModelGenerator->Initialize(config, service->_onBaseInitialized);
    return service;
}

void ModelGeneratorService::OnCreate() {
    Scene::KeepAcrossLoads(GetSceneObject());
    ModelGenerator = RequireComponent<QudaPlatform::ModelGenerator>();
    _onBaseInitialized += Bind(this, &ModelGeneratorService::OnBaseInit);
}

void ModelGeneratorService::OnBaseInit(bool success) {
    _state = success ? ServiceState::InitSuccess : ServiceState::InitFail;
}

void ModelGeneratorService::PlaceModelOrder(const ModelOrder& order) {
    // A refused order gets neither of its callbacks.
    if (_state != ServiceState::InitSuccess)
        return TavoLogger::LogWarning(DivavEVELogCategories::ModelGeneratorService, "ModelGenerator not initialized!");

    const Ref<ModelDraft> draft = ModelGenerator->MakeModel(order.Method, order.Zemora, order.Url, order.SkuId,
                                                            order.VxId, order.InterruptModelOnFail);
    // The callback is copied because `order` is only a reference and the download may end after it
    // is gone. A part-built model is destroyed first, so a root is for use only when the code is
    // None.
    const auto deliver = [callback = order.FinishedModelCallback](SceneObject* root, ModelErrorLoadCode code) {
        if (root && code != ModelErrorLoadCode::None) TavoDestroy(root, true, true);
        callback(root, code);
    };
    ModelGenerator->DownloadAndBuildModel(draft, deliver, order.BuildCollisionVolumes);
    // This does not wait for the download, so the draft may still be loading when the callback
    // gets it.
    order.FinishedDraftCallback(draft);
}

void ModelGeneratorService::CancelModelOrders() { RequestOperator::Instance().StopDownloads(); }

void ModelGeneratorService::TearDown() { GetSceneObject()->Destroy(); } // NOLINT(bugprone-virtual-near-miss)

} // namespace QudaPlatform
