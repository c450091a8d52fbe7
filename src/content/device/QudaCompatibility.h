#pragma once

#include "content/loading/GlobalDataLoader.h"

namespace QudaPlatform {

struct LoadArgs;
struct QudaAppSettings;

/// Says which products this device can build.
class QudaCompatibility {
public:
    explicit QudaCompatibility(std::vector<SkuPerformanceConfigModel> skuPerformanceConfig)
        : _skuPerformanceConfig(std::move(skuPerformanceConfig)) {}

    bool IsSkuCompatible(std::string_view skuId) const;

private:
    std::vector<SkuPerformanceConfigModel> _skuPerformanceConfig;
};

namespace QudaInterface {
/// Fails when the content service's records cannot be had.
Task<QudaCompatibility> GetQudaCompatibility(LoadArgs loadArgs, std::shared_ptr<const QudaAppSettings> appSettings);
} // namespace QudaInterface

} // namespace QudaPlatform
