#pragma once

#include <string>
#include <string_view>

#include "engine/async/Task.h"

namespace QudaPlatform {

using namespace Engine;

namespace NetworkUtils {

/// In seconds.
inline constexpr float PROBE_TIMEOUT = 5;

/// The address that tells whether the content service can be reached.
std::string WebSiteEndPoint();

/// Never fails: any answer of the server means true, and a time-out or a cancellation false. It counts scaled time.
Task<bool> HasInternetConnection(float timeout, CancellationToken cancelToken,
                                 std::string webSiteEndPoint = WebSiteEndPoint(), bool useGet = false);
/// Blocks, and takes an error status for false.
bool HasInternetConnectionSync(float timeout, std::string webSiteEndPoint = WebSiteEndPoint(), bool useGet = false);

/// Makes a file name of an address.
std::string CleanUrl(std::string_view url);

} // namespace NetworkUtils

} // namespace QudaPlatform
