#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// The product, sub-model and revision that the experience works on.
struct SkuData {
    SkuData() = default;
    SkuData(std::string skuId, std::string subModelVxId, std::string revision)
        : SkuId(std::move(skuId)), Revision(std::move(revision)), SubModelVxId(std::move(subModelVxId)) {}

    std::string SkuId;
    /// The current sub-model's, as the server's session names it.
    std::string Revision;
    std::string SubModelVxId;

    bool operator==(const SkuData&) const = default;
};

/// Holds the current `SkuData` and tells its listeners whenever it is set, changed or not: they compare for
/// themselves.
class SkuOptionsService final : public Object {
public:
    SkuOptionsService(std::string skuId, std::string subModelVxId, std::string revision)
        : _skuData(std::move(skuId), std::move(subModelVxId), std::move(revision)) {}

    /// The previous value, then the new one.
    Event<const SkuData&, const SkuData&> OnSkuDataChanged;

    SkuData GetSkuData() const { return _skuData; }
    void SetSkuData(std::string skuId, std::string subModelVxId, std::string revision);

private:
    SkuData _skuData;
};

using ISkuOptionsService = SkuOptionsService;

} // namespace QudaPlatform::CoBuilding
