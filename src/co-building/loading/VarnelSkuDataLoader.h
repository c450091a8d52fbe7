#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "co-building/loading/ISkuImageGenerator.h"
#include "co-building/loading/SkuOptionsService.h"
#include "co-building/manager/ApiClient.h"
#include "co-building/manager/VarnelExperienceLoadArgs.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/math/Vector.h"
#include "framework/async/TaskExtensions.h"

namespace QudaPlatform {
class ConfigurationAccessor;
class FranchiseManager;
class GlobalDataAccessor;
class SkuAssetAccessor;
class SkuInfo;
class SkuLoader;
class SubBuildAssetsAccessor;
class SubModelInfo;
class TextureAsset;
class TimelineContext;
struct QudaAppSettings;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class IApiClient;
class VarnelConfiguration;
class VarnelLoadUtils;

/// One sub-model of the loaded product: what the server says of it and, once loaded, its sub-builds and timeline.
struct SubModelData {
    SubModelMetadataResponse SubModelMetadataResponse;
    Ref<QudaPlatform::SubModelInfo> SubModelInfo;
    /// One for each building instruction, in the instructions' order.
    std::vector<Ref<SubBuildAssetsAccessor>> SubBuildAssetsAccessors;
    /// Null until the sub-model's data is loaded.
    Ref<QudaPlatform::TimelineContext> TimelineContext;
};

/// This device cannot build the product; the experience shows its device popup for it.
class DeviceNotCompatibleException : public Exception {
public:
    DeviceNotCompatibleException() : Exception("") {}

    std::string PopUpId;
};

/// What the loader works with, as the experience hands it over.
struct VarnelSkuDataLoaderParts {
    VarnelExperienceLoadArgs LoadArgs;
    std::shared_ptr<QudaAppSettings> AppSettings;
    Ref<GlobalDataAccessor> GlobalData;
    Ref<QudaPlatform::ConfigurationAccessor> ConfigurationAccessor;
    Ref<VarnelLoadUtils> LoadUtils;
    Ref<SkuOptionsService> SkuOptionsService;
    /// May be null.
    Ref<VarnelConfiguration> Configuration;
    Ref<FranchiseManager> FranchiseManager;
};

/// Loads the product that the options service names against the server's revisions of its sub-models, keeps the
/// sub-models that the server offers and chooses the co-building theme. A new product id there drops what was loaded.
/// Every load runs under one cancellation source, which a handled cancellation renews.
class VarnelSkuDataLoader final : public Object, public virtual IDisposable {
public:
    using FailureCallback = Action<std::exception_ptr>;

    explicit VarnelSkuDataLoader(VarnelSkuDataLoaderParts parts);

    /// Raised when a load completes.
    Event<> SkuInfoLoaded;

    /// Completes at once while a product is loaded. When a sub-model's revision on the server differs from the
    /// content service's, the product is loaded again at exactly the server's revisions. Each failure, and a
    /// cancellation, goes to `onLoadFailed` after the half-loaded product has been dropped; the task then completes.
    /// It fails only when a callback throws.
    Task<> LoadSkuInfo(Ref<SubscribableProgress<float>> progress, Action<> onComplete, FailureCallback onLoadFailed);
    /// Loads the sub-builds and a timeline context of every sub-model of the loaded product; completes at once when
    /// that was done for this product. A failure drops every record, as the product's clean-up does.
    Task<> LoadAllSubModelData(Ref<SubscribableProgress<float>> progress, Action<> onComplete,
                               FailureCallback onLoadFailed);
    /// Stops every load that runs.
    void CancelLoad();

    const Ref<GlobalDataAccessor>& GetGlobalDataAccessor() const { return _parts.GlobalData; }
    const Ref<QudaPlatform::ConfigurationAccessor>& GetConfigurationAccessor() const {
        return _parts.ConfigurationAccessor;
    }
    FranchiseManager* GetFranchiseManager() const { return _parts.FranchiseManager; }
    SkuAssetAccessor* GetSkuAssetAccessor() const { return _skuAssetAccessor; }
    /// Null while no product is loaded.
    SkuInfo* GetSkuInfo() const;
    /// In the server's order.
    const std::vector<Ref<SubModelInfo>>& GetValidSubModels() const { return _validSubModels; }
    /// None while no product is loaded.
    std::optional<std::vector<Ref<SubModelInfo>>> GetAllSubModels() const;
    /// Null when the loaded product has no such sub-model.
    SubModelInfo* GetSubModelInfo(const std::string& subModelVxId) const;
    SkuData GetCurrentSkuData() const { return _parts.SkuOptionsService->GetSkuData(); }
    bool IsLoading() const { return _isLoadingSkuInfo || _isLoadingSubModels; }
    IApiClient* GetApiClient() const;
    /// Null until a box image has loaded.
    TextureAsset* GetBoxImage() const { return _boxImage; }
    /// Renders the covers that the sub-model chooser lacks; null while the loader has none.
    ISkuImageGenerator* GetSkuImageGenerator() const { return _skuImageGenerator; }
    /// The server's description of the loaded product; none when it gave none.
    const std::optional<SkuMetadataResponse>& GetSkuMetadata() const { return _skuMetadataResponse; }

    std::shared_ptr<SubModelData> GetSubModelData(const std::string& subModelVxId) const;
    std::shared_ptr<SubModelData> GetCurrentSubModelData() const;
    /// Null while that sub-model's data is not loaded.
    TimelineContext* GetTimelineContext(const std::string& vxId) const;
    const std::vector<std::shared_ptr<SubModelData>>& GetAllSubModelData() const { return _subModelData; }

    /// One pair of sub-model id and revision for every sub-model, or none when the server's revisions are the
    /// content service's. Without metadata, every sub-model keeps its own revision.
    static std::optional<std::vector<std::pair<std::string, std::string>>>
    ComputeSubModelsFilterRevisions(const SkuInfo& skuInfo, const SkuMetadataResponse* metadata);

    void Dispose() override;

private:
    void Construct() override;
    Task<bool> IsDeviceCompatible();
    Task<> LoadProduct(Progress<> productProgress, Progress<> coverProgress);
    Task<Ref<SkuAssetAccessor>> LoadWithFilter(std::vector<std::pair<std::string, std::string>> filter,
                                               Progress<> progress);
    /// The whole product, or with a filter only those sub-model revisions.
    Ref<SkuLoader> GenerateSkuLoader(std::vector<std::pair<std::string, std::string>> filter) const;
    Task<> LoadBoxImage(CancellationToken token);
    void ComputeValidSubModels();
    void UpdateSubModelRecords();
    std::shared_ptr<SubModelData> FindOrAddRecord(const Ref<SubModelInfo>& subModel);
    bool HasOverride() const;
    void SelectFranchise();
    Task<> LoadSubModels(Progress<> progress);
    Task<> LoadTimelineContext(std::shared_ptr<SubModelData> subModelData, Vector4 cameraProcessorPadding);
    void OnSkuDataChanged(const SkuData& previous, const SkuData& next);
    void OnOperationCancelledException();
    void CleanUpCurrentSkuData();
    void CleanupCurrentSubModelData();
    void UnloadSubModelDataTimelineData();

    VarnelSkuDataLoaderParts _parts;
    CancellationTokenSource _cancellationTokenSource;
    std::vector<Ref<SubModelInfo>> _validSubModels;
    Ref<SkuLoader> _skuLoader;
    Ref<SkuAssetAccessor> _skuAssetAccessor;
    std::vector<std::shared_ptr<SubModelData>> _subModelData;
    std::optional<SkuMetadataResponse> _skuMetadataResponse;
    Ref<TextureAsset> _boxImage;
    Ref<ISkuImageGenerator> _skuImageGenerator;
    bool _isLoadingSubModels = false;
    bool _isLoadingSkuInfo = false;
    bool _fromStreamingAssets = false;
};

using IVarnelSkuDataLoader = VarnelSkuDataLoader;

} // namespace QudaPlatform::CoBuilding
