#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "co-building/experience/SkuOptionsService.h"
#include "co-building/manager/VarnelExperienceLoadArgs.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "framework/async/TaskExtensions.h"

namespace QudaPlatform {
class ConfigurationAccessor;
class FranchiseManager;
class GlobalDataAccessor;
class SkuAssetAccessor;
class SkuInfo;
class SkuLoader;
class SubModelInfo;
struct QudaAppSettings;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class IApiClient;
class VarnelConfiguration;
class VarnelLoadUtils;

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

/// Loads the product that the options service names, and chooses its co-building theme. A new product id there
/// drops what was loaded. Every load runs under one cancellation source, which a handled cancellation renews.
///
/// The product is loaded in its plain form, as the content service offers it.
class VarnelSkuDataLoader final : public Object, public virtual IDisposable {
public:
    using FailureCallback = Action<std::exception_ptr>;

    explicit VarnelSkuDataLoader(VarnelSkuDataLoaderParts parts);

    /// Raised when a load completes.
    Event<> SkuInfoLoaded;

    /// Completes at once while a product is loaded. Each failure, and a cancellation, goes to `onLoadFailed` after
    /// the half-loaded product has been dropped; the task then completes. It fails only when a callback throws.
    Task<> LoadSkuInfo(Ref<SubscribableProgress<float>> progress, Action<> onComplete, FailureCallback onLoadFailed);
    void CancelLoad();

    const Ref<GlobalDataAccessor>& GetGlobalDataAccessor() const { return _parts.GlobalData; }
    const Ref<QudaPlatform::ConfigurationAccessor>& GetConfigurationAccessor() const {
        return _parts.ConfigurationAccessor;
    }
    FranchiseManager* GetFranchiseManager() const { return _parts.FranchiseManager; }
    SkuAssetAccessor* GetSkuAssetAccessor() const { return _skuAssetAccessor; }
    /// Null while no product is loaded.
    SkuInfo* GetSkuInfo() const;
    const std::vector<Ref<SubModelInfo>>& GetValidSubModels() const { return _validSubModels; }
    /// None while no product is loaded.
    std::optional<std::vector<Ref<SubModelInfo>>> GetAllSubModels() const;
    SkuData GetCurrentSkuData() const { return _parts.SkuOptionsService->GetSkuData(); }
    bool IsLoading() const { return _isLoadingSkuInfo; }
    IApiClient* GetApiClient() const;

    void Dispose() override;

private:
    void Construct() override;
    Task<> LoadProduct(Progress<> progress, CancellationToken token);
    void SelectFranchise();
    void OnSkuDataChanged(const SkuData& previous, const SkuData& next);
    void CleanUpCurrentSkuData();

    VarnelSkuDataLoaderParts _parts;
    CancellationTokenSource _cancellationTokenSource;
    std::vector<Ref<SubModelInfo>> _validSubModels;
    Ref<SkuLoader> _skuLoader;
    Ref<SkuAssetAccessor> _skuAssetAccessor;
    bool _isLoadingSkuInfo = false;
};

using IVarnelSkuDataLoader = VarnelSkuDataLoader;

} // namespace QudaPlatform::CoBuilding
