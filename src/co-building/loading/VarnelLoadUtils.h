#pragma once

#include <optional>
#include <string>
#include <vector>

#include "co-building/manager/ApiClient.h"
#include "engine/async/Task.h"
#include "engine/core/Collections.h"

namespace QudaPlatform {
class SubModelInfo;
}

namespace QudaPlatform::CoBuilding {

/// The video that closes a sub-model, and its cover picture.
struct SubModelEndVideo {
    std::string CoverUrl;
    std::string Url;

    bool operator==(const SubModelEndVideo&) const = default;
};

/// Puts the co-building REST client to work for loading a product.
class VarnelLoadUtils final : public Object {
public:
    /// How long the server may take to describe a product.
    static constexpr Seconds METADATA_TIME{10};

    explicit VarnelLoadUtils(Ref<IApiClient> apiClient) : _apiClient(std::move(apiClient)) {}

    void SetVarnelRequester(Ref<IApiClient> apiClient) { _apiClient = std::move(apiClient); }
    const Ref<IApiClient>& GetApiClient() const { return _apiClient; }

    /// The assembly video when the sub-model names one, else the video that ends its story; none without either.
    static std::optional<SubModelEndVideo> GetSubModelEndVideo(SubModelInfo& subModelInfo);

    /// Those of the sub-models that the server lists, in the server's order; none when it does not describe the
    /// product, in time and readably.
    Task<std::vector<Ref<SubModelInfo>>> ComputeValidSubModelInfos(std::string skuId,
                                                                   std::vector<Ref<SubModelInfo>> skuInfoSubModels,
                                                                   CancellationToken cancellationToken);

    /// The server's description of the product, or the app's own file of it; none when the server answers that it
    /// holds no such product (404 or 410), or the app ships no file of it, which is logged. Any other failure, an
    /// answer that cannot be taken in (too large or unreadable) and no answer within `METADATA_TIME`, when a late
    /// answer is dropped, end it with the loading failure "SkuFailedPopup"; cancelling ends it with the cancellation.
    Task<std::optional<SkuMetadataResponse>> GetSkuMetaData(std::string skuId, CancellationToken cancellationToken,
                                                            bool fromStreamingAssets = false);

private:
    Ref<IApiClient> _apiClient;
};

using IVarnelLoadUtils = VarnelLoadUtils;

namespace SkuMetadataResponseExtensions {

/// The first record of that sub-model, ignoring case; a default one, with a warning, when the server has none.
/// The default is not added to the response.
SubModelMetadataResponse GetSubModelMetadataOrReturnDefault(const SkuMetadataResponse* response,
                                                            const std::string& subModelVxId);

} // namespace SkuMetadataResponseExtensions

namespace QueryStringParser {

/// Each name with its values, in the order in which they came.
using QueryValues = OrderedMap<std::string, std::vector<std::string>>;

/// Splits at every "&" and then at "=", decoding both parts. Leading "?" go; an empty segment is an empty name with
/// an empty value, and a name without "=" has the empty value.
QueryValues ParseQueryString(std::string_view query);

/// "+" is a space, and "%" with two hexadecimal digits one character of that code. Each escape stands alone: two
/// escaped bytes of one UTF-8 character stay two characters.
std::string UrlDecode(std::string_view value);

} // namespace QueryStringParser

} // namespace QudaPlatform::CoBuilding
