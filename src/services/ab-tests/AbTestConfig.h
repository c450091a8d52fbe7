#pragma once

#include <string>
#include <vector>

#include "engine/core/Describe.h"

namespace QudaPlatform {

/// One A/B test as the configuration document lists it.
struct AbTestConfig {
    std::string Title;
    bool IsEnabled = false;
    /// The percentage of builders who are drawn into group A.
    int TestAChance = 0;
    std::vector<std::string> Locales;
    DESCRIBE(AbTestConfig, (Title, Key("title")), (IsEnabled, Key("isEnabled")), (TestAChance, Key("testAChance")),
             (Locales, Key("locales")))
    bool operator==(const AbTestConfig&) const = default;
};

struct AbTestFrameworkConfig {
    std::vector<AbTestConfig> AbTests;
    bool operator==(const AbTestFrameworkConfig&) const = default;
};

} // namespace QudaPlatform
