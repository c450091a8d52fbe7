/*
 * Fetches per-product memory requirements and judges products against this device; the loader's
 * records go into a QudaCompatibility, which then answers without further requests.
 */
#include "content/device/QudaCompatibility.h"

#include "content/device/DeviceUtils.h"
#include "content/launch/LoadArgs.h"
#include "content/launch/QudaAppSettings.h"
#include "content/loading/BiLoadManager.h"
#include "engine/device/Device.h"

namespace QudaPlatform {

bool QudaCompatibility::IsSkuCompatible(std::string_view skuId) const {
    if (DeviceUtils::IsLowTierDevice()) return false;
    const auto record = std::ranges::find(_skuPerformanceConfig, skuId, &SkuPerformanceConfigModel::SkuId);
    // A product without a record has no memory requirement, so passing the tier test is enough.
    if (record == _skuPerformanceConfig.end()) return true;
    const float gigabytes = DeviceUtils::MemorySize() / 1024;
    // The comparison is strict: 4096 MB is exactly 4, which passes a minimum of 3 but not one of
    // 4.
    return gigabytes > static_cast<float>(record->GetMinRequiredMemoryInGb(Device::Facts().Platform));
}

Task<QudaCompatibility> QudaInterface::GetQudaCompatibility(LoadArgs loadArgs,
                                                            std::shared_ptr<const QudaAppSettings> appSettings) {
    const BiLoadManagerOptions options = LoadOptionsFor(loadArgs, *appSettings);
    co_return QudaCompatibility(co_await BiLoadManager::GetSkuPerformanceConfig(
        ConfigurationLoaderOptions(options), GlobalDataAccessorCacheOptions(options), loadArgs.QudaWexaService, {}));
}

} // namespace QudaPlatform
