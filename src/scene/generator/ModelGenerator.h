#pragma once

#include <optional>
#include <string>

#include "content/device/TavoApplication.h"
#include "content/drafts/ModelDraft.h"
#include "content/providers/AssetProvider.h"

namespace QudaPlatform {

struct ModelGeneratorConfiguration {
    /// For the configuration document.
    LoadMethod BootstrapLoadMethod = LoadMethod::WEB;
    LoadMethod ModelResourcesLoadMethod = LoadMethod::WEB;
    ServiceBackend ServiceEnvironment = ServiceBackend::PRODUCTION;
    bool UseRevisions = true;
    std::optional<std::string> OfflineConfigPath;
    Ref<IQudaWexaService> WexaService;
};

using FinishedModelHandler = Action<SceneObject*, ModelErrorLoadCode>;

/// Builds a whole model as scene bricks straight from a brick-model file, without a product or instructions.
class ModelGenerator final : public TavoApplication {
public:
    struct BuiltModel {
        SceneObject* Root;
        ModelErrorLoadCode ErrorCode;
    };

    /// The object of each brick of the last model built.
    static inline OrderedMap<const MekLib::Brick*, Handle<SceneObject>> SceneMap;

    std::string AppName() const override { return "DivavEVE"; }

    void Initialize(const ModelGeneratorConfiguration& config, Action<bool> status);
    /// Fetches the file from the address unless its text is given.
    Ref<ModelDraft> MakeModel(LoadMethod loadMethod, const std::string& zemoraString, const std::string& zemoraUrl,
                              const std::string& skuId, const std::string& vxId, bool interruptOnFail) const;
    void DownloadAndBuildModel(ModelDraft* modelDraft, FinishedModelHandler callback, bool buildCollisionVolumes);
    /// After `InconsistentData` the root holds what was built so far.
    static BuiltModel BuildModel(ModelDraft& modelDraft, bool buildCollisionVolumes, const std::string& name,
                                 bool registerInstance);

private:
    void LoadConfiguration(const std::string& configPath, Action<bool> status);
    bool ReadConfiguration(const std::string& json);
};

/// Takes orders for models. It lives, with its generator, on an object that survives scene loads.
class ModelGeneratorService final : public Component {
public:
    static constexpr const char* GENERATOR_PREFAB = "DivavEVE/TavoModelGenerator";

    struct ModelOrder {
        std::string Url;
        LoadMethod Method = LoadMethod::NONE;
        FinishedModelHandler FinishedModelCallback;
        Action<ModelDraft*> FinishedDraftCallback;
        /// Stickers need both ids.
        std::string SkuId;
        std::string VxId;
        bool InterruptModelOnFail = true;
        bool BuildCollisionVolumes = false;
        /// The file's text, in place of `Url`.
        std::string Zemora;
        std::string SubBuild;
    };

    Handle<QudaPlatform::ModelGenerator> ModelGenerator;

    static ModelGeneratorService* CreateInstance(ModelGeneratorConfiguration config, Action<bool> initSuccess);

    /// Refused until the initialisation has succeeded.
    void PlaceModelOrder(const ModelOrder& order);
    /// Stops every download, not only those of orders.
    void CancelModelOrders();
    /// Destroys the service's object; not the component's own teardown, which its destruction runs.
    void TearDown(); // NOLINT(bugprone-virtual-near-miss)

private:
    enum class ServiceState { Awake, InitSuccess, InitFail };

    void OnCreate() override;
    void OnBaseInit(bool success);

    ServiceState _state = ServiceState::Awake;
    Event<bool> _onBaseInitialized;
};

} // namespace QudaPlatform
