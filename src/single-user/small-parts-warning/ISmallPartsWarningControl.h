#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Collections.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform {

/// The beginning of the keys under which each product's last warning is stored.
inline constexpr auto SMALL_PARTS_WARNING_SETTINGS_KEY = "SmallPartsWarningSettingsController";

struct SmallPartsWarningCreateOptions {
    OrderedSet<std::int64_t> BrickDesignIds;
    /// The lowest age that the product is for.
    int Suitability = 0;
    std::string Language;
    std::string SkuId;
};

/// The choking-hazard notice that North America asks for on products for young children.
class ISmallPartsWarningControl : public virtual IControl {
public:
    /// For ten seconds, if a warning applies and has not been shown for this product in the last thirty days.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void ResetWarningTime() = 0;
};

} // namespace QudaPlatform
