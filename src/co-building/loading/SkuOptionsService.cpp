/*
 * Stores the new value before raising the event, so a listener that calls `GetSkuData` already
 * sees it.
 */
#include "co-building/loading/SkuOptionsService.h"

namespace QudaPlatform::CoBuilding {

void SkuOptionsService::SetSkuData(std::string skuId, std::string subModelVxId, std::string revision) {
    const SkuData previous = std::exchange(_skuData, {std::move(skuId), std::move(subModelVxId), std::move(revision)});
    OnSkuDataChanged(previous, _skuData);
}

} // namespace QudaPlatform::CoBuilding
