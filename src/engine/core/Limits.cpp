#include "engine/core/Limits.h"

#include <limits>

#include "engine/storage/Settings.h"

namespace Engine::Limits {

std::size_t LargestBundle() {
    // Whole mebibytes, so that the largest that passes still fits once multiplied out.
    constexpr std::size_t MOST_WHOLE_MEGABYTES = std::numeric_limits<std::size_t>::max() / MEBIBYTE;
    constexpr double MOST_MEGABYTES = double(MOST_WHOLE_MEGABYTES);
    const std::optional<double> megabytes = Settings::Get(LARGEST_BUNDLE_SETTING).TryAs<double>();
    if (!megabytes || !(*megabytes > 0 && *megabytes < MOST_MEGABYTES)) return LARGEST_BUNDLE_DEFAULT;
    return static_cast<std::size_t>(*megabytes * MEBIBYTE);
}

} // namespace Engine::Limits
