#pragma once

#include <string>
#include <vector>

#include "co-building/manager/ApiClient.h"

namespace Testing {

/// A REST API client that keeps the requests for the session and for the product's description, for a test to answer
/// when it likes; the protocol version is never asked for.
struct HeldApiClient final : Engine::Object, QudaPlatform::CoBuilding::IApiClient {
    template <class Response>
    struct Request {
        /// The session's id, or the product's.
        std::string Id;
        bool FromStreamingAssets = false;
        Engine::Action<const Response&> OnSuccess;
        QudaPlatform::CoBuilding::ErrorCallback OnError;
    };

    void GetSessionData(const std::string& sessionId,
                        Engine::Action<const QudaPlatform::CoBuilding::SessionResponse&> onSuccess,
                        QudaPlatform::CoBuilding::ErrorCallback onError) override {
        Sessions.push_back({sessionId, false, std::move(onSuccess), std::move(onError)});
    }
    void GetSkuMetadata(const std::string& productId,
                        Engine::Action<const QudaPlatform::CoBuilding::SkuMetadataResponse&> onSuccess,
                        QudaPlatform::CoBuilding::ErrorCallback onError, bool fromStreamingAssets) override {
        Descriptions.push_back({productId, fromStreamingAssets, std::move(onSuccess), std::move(onError)});
    }
    void GetServerProtocolVersion(Engine::Action<const QudaPlatform::CoBuilding::Protocol&>,
                                  QudaPlatform::CoBuilding::ErrorCallback onError) override {
        onError({"not asked"});
    }
    void SetVarnelEndpoints(Engine::Ref<QudaPlatform::CoBuilding::VarnelEndpoints>) override {}

    std::vector<Request<QudaPlatform::CoBuilding::SessionResponse>> Sessions;
    std::vector<Request<QudaPlatform::CoBuilding::SkuMetadataResponse>> Descriptions;
};

} // namespace Testing
