#pragma once

#include <string>
#include <string_view>

namespace QudaPlatform {

/// Maps the addresses of media to the files that ship with the app.
namespace MekUrlSanitize {

/// An empty `sku` means the product being loaded. An address that already leads to shipped content is kept.
std::string ConvertToStreamingAssetsURL(std::string_view url, std::string_view sku = {});
std::string SanitizeUrlForFilename(std::string_view url);

} // namespace MekUrlSanitize

} // namespace QudaPlatform
