#pragma once

#include <string>
#include <string_view>

#include "engine/core/Collections.h"

namespace QudaPlatform {

using namespace Engine;

namespace AssetAccessorUtils {

/// Asks the image service for a size: sets the "width" and "height" queries.
std::string FixImageResolutionsInUrlParams(std::string_view url, int width, int height);
/// The values of a repeated name are joined with commas. Nothing is percent-decoded.
OrderedMap<std::string, std::string> DecodeQueryParameters(std::string_view query);

} // namespace AssetAccessorUtils

} // namespace QudaPlatform
