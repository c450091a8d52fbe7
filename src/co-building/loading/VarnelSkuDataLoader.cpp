#include "co-building/loading/VarnelSkuDataLoader.h"

#include "co-building/loading/VarnelLoadUtils.h"
#include "co-building/ui/VarnelFranchiseFactory.h"
#include "content/assets/TextAsset.h"
#include "content/launch/QudaAppSettings.h"
#include "content/loading/SkuLoader.h"
#include "content/product/SkuInfo.h"
#include "content/product/SubModelInfo.h"
#include "engine/core/Exception.h"
#include "engine/text/Strings.h"
#include "services/theming/FranchiseManager.h"

namespace QudaPlatform::CoBuilding {

VarnelSkuDataLoader::VarnelSkuDataLoader(VarnelSkuDataLoaderParts parts) : _parts(std::move(parts)) {}

void VarnelSkuDataLoader::Construct() {
    _parts.SkuOptionsService->OnSkuDataChanged += Bind(this, &VarnelSkuDataLoader::OnSkuDataChanged);
    SelectFranchise();
}

SkuInfo* VarnelSkuDataLoader::GetSkuInfo() const { return _skuAssetAccessor ? _skuAssetAccessor->SkuInfo : nullptr; }

std::optional<std::vector<Ref<SubModelInfo>>> VarnelSkuDataLoader::GetAllSubModels() const {
    if (const SkuInfo* sku = GetSkuInfo()) return sku->SubModels;
    return std::nullopt;
}

IApiClient* VarnelSkuDataLoader::GetApiClient() const { return _parts.LoadUtils->GetApiClient(); }

void VarnelSkuDataLoader::CancelLoad() { _cancellationTokenSource.Cancel(); }

Task<> VarnelSkuDataLoader::LoadSkuInfo(Ref<SubscribableProgress<float>> progress, Action<> onComplete,
                                        FailureCallback onLoadFailed) {
    if (_skuAssetAccessor) {
        if (onComplete) onComplete();
        co_return;
    }
    // A cancel while nothing ran must not fail the next load at once.
    if (_cancellationTokenSource.Token().IsCancellationRequested())
        _cancellationTokenSource = CancellationTokenSource();
    _isLoadingSkuInfo = true;
    AssetArgs::CurrentSkuId = GetCurrentSkuData().SkuId;
    const Progress<> report = progress ? progress->Reporter() : Progress<>();
    const std::exception_ptr failure = co_await LoadProduct(report, _cancellationTokenSource.Token()).Settled();
    _isLoadingSkuInfo = false;
    if (failure) {
        // Nothing half-loaded may pass for the product at the next call.
        CleanUpCurrentSkuData();
        if (ExceptionAs<OperationCanceledException>(failure)) _cancellationTokenSource = CancellationTokenSource();
        if (onLoadFailed) onLoadFailed(failure);
        co_return;
    }
    SkuInfoLoaded();
    if (onComplete) onComplete();
}

Task<> VarnelSkuDataLoader::LoadProduct(Progress<> progress, CancellationToken token) {
    CleanUpCurrentSkuData();
    SkuLoaderOptions options;
    options.SkuId = GetCurrentSkuData().SkuId;
    options.Locale = _parts.LoadArgs.Locale;
    options.EnableConflictingElements = _parts.AppSettings->EnableConflictingElements;
    options.DisableBags = _parts.AppSettings->DisableBags;
    _skuLoader = Make<SkuLoader>(options, _parts.GlobalData, _parts.FranchiseManager->Factory, token);
    const Ref<SkuAssetAccessor> accessor = co_await _skuLoader->Load(token, progress);
    _skuAssetAccessor = accessor;
    _validSubModels = accessor->SkuInfo->SubModels;
    SelectFranchise();
}

void VarnelSkuDataLoader::SelectFranchise() {
    const auto* factory = dynamic_cast<const VarnelFranchiseFactory*>(_parts.FranchiseManager->Factory.Get());
    if (!factory)
        throw InvalidOperationException(
            "VarnelSkuDataLoader requires IFranchiseManager.Factory to be an IVarnelFranchiseFactory.");

    const SkuInfo* sku = GetSkuInfo();
    const JsonAsset* styledTheme =
        sku && !sku->SubModels.empty() ? sku->SubModels.front()->StyledThemeAsset.Get() : nullptr;
    const std::string& franchise = _parts.LoadArgs.FranchiseOverride;
    const bool hasOverride = !franchise.empty() && !Strings::EqualsIgnoreCase(franchise, "none");

    Ref<VarnelFranchiseData> theme;
    if (hasOverride)
        theme = factory->FromResourcesVarnel(franchise);
    else if (styledTheme && styledTheme->Status == EntityStatus::Complete)
        theme = factory->FromJson(styledTheme->JsonText, std::nullopt);
    else
        theme = factory->DefaultVarnel();
    _parts.FranchiseManager->SetFranchiseData(theme);
    _parts.FranchiseManager->SetDefaultFranchiseData(theme);
}

void VarnelSkuDataLoader::OnSkuDataChanged(const SkuData& previous, const SkuData& next) {
    if (previous.SkuId != next.SkuId) CleanUpCurrentSkuData();
}

void VarnelSkuDataLoader::CleanUpCurrentSkuData() {
    _validSubModels.clear();
    if (SkuInfo* sku = GetSkuInfo()) sku->Dispose();
    _skuAssetAccessor = nullptr;
    if (const Ref<SkuLoader> loader = std::exchange(_skuLoader, nullptr)) loader->Dispose();
}

void VarnelSkuDataLoader::Dispose() {
    _cancellationTokenSource.Cancel();
    CleanUpCurrentSkuData();
}

} // namespace QudaPlatform::CoBuilding
