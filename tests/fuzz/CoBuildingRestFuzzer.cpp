// An answer of the co-building server's REST API, read as the client reads each of its three kinds, and what the
// launcher and the start-up chain then take from it.

#include "co-building/configuration/VarnelConfiguration.h"
#include "co-building/loading/VarnelLoadUtils.h"
#include "co-building/manager/ApiClient.h"
#include "co-building/manager/VarnelManager.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace QudaPlatform::CoBuilding;

template <class Response>
std::optional<Response> TryRead(std::string_view json) {
    try {
        return Engine::Json::Deserialize<Response>(json, VarnelJsonOptions());
    } catch (const Engine::JsonException&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json = Fuzzing::AsText(data, size);
    if (const auto session = TryRead<SessionResponse>(json)) Engine::Json::Serialize(*session, VarnelJsonOptions());
    if (const auto metadata = TryRead<SkuMetadataResponse>(json)) {
        SkuMetadataResponseExtensions::GetSubModelMetadataOrReturnDefault(&*metadata, "C0FFEE");
        if (!metadata->SubModels.empty())
            SkuMetadataResponseExtensions::GetSubModelMetadataOrReturnDefault(&*metadata, metadata->SubModels[0].Id);
    }
    if (const auto protocol = TryRead<Protocol>(json); protocol && protocol->CurrentProtocol)
        VarnelVersion::TryParse(protocol->CurrentProtocol->Version);
    return 0;
}
