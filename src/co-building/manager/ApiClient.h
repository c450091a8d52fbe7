#pragma once

#include <string>
#include <vector>

#include "content/entities/Entity.h"
#include "engine/core/Exception.h"

namespace QudaPlatform::CoBuilding {

class VarnelEndpoints;

/// A request to the co-building backend that failed.
struct BackEndException : Exception {
    using Exception::Exception;
};

struct ProtocolVersion {
    int MajorVersion = 0;
    std::string Version;
    /// The configured address is used instead.
    std::string WebSocketUri;

    DESCRIBE(ProtocolVersion, (MajorVersion, Key("majorVersion")), (Version, Key("version")),
             (WebSocketUri, Key("webSocketUri")))
};

/// The server's answer about the protocol it speaks.
struct Protocol {
    std::optional<ProtocolVersion> CurrentProtocol;

    DESCRIBE(Protocol, (CurrentProtocol, Key("currentProtocol")))
};

/// One session as the server keeps it.
struct SessionResponse {
    std::string Id;
    std::string ProductNumber;
    std::string SubModelId;
    std::string Revision;
    int MaxBuilders = 0;
    int MinSubBuildSize = 0;
    std::string State;
    int Progress = 0;
    float ProgressDecimals = 0;
    std::string StartTime;
    std::string LastGraphUpdateTime;
    std::string AlgorithmVersion;

    DESCRIBE(SessionResponse, (Id, Key("id")), (ProductNumber, Key("productNumber")), (SubModelId, Key("subModelId")),
             (Revision, Key("revision")), (MaxBuilders, Key("maxBuilders")), (MinSubBuildSize, Key("minSubBuildSize")),
             (State, Key("state")), (Progress, Key("progress")), (ProgressDecimals, Key("progressDecimals")),
             (StartTime, Key("startTime")), (LastGraphUpdateTime, Key("lastGraphUpdateTime")),
             (AlgorithmVersion, Key("algorithmVersion")))
};

struct SubModelMetadataResponse {
    std::string Id;
    std::string Revision;
    int MaxBuilders = 0;
    int MinSubBuildSize = 0;
    int RecommendedBuilders = 0;

    DESCRIBE(SubModelMetadataResponse, (Id, Key("id")), (Revision, Key("revision")), (MaxBuilders, Key("maxBuilders")),
             (MinSubBuildSize, Key("minSubBuildSize")), (RecommendedBuilders, Key("recommendedBuilders")))
};

/// What the server knows of building a product together.
struct SkuMetadataResponse {
    std::vector<SubModelMetadataResponse> SubModels;
    std::string ProductNumber;
    bool Supported = false;

    DESCRIBE(SkuMetadataResponse, (SubModels, Key("subModels")), (ProductNumber, Key("productNumber")),
             (Supported, Key("supported")))
};

/// Why a request to the REST API failed.
struct ApiError {
    std::string Message;
    /// No answer came at all: the server could not be reached, or the request was cut off or timed out.
    bool IsUnanswered = false;
    /// The HTTP status of an answer that refused the request; 0 where none came.
    int Status = 0;

    /// An answer came that cannot be taken in: larger than its ceiling, or not the document that was asked for.
    bool IsDamaged = false;
    /// The app's own files hold no such record, as of a product that it does not ship.
    bool IsNotShipped = false;

    /// The server answered that it holds no such record, as of a session that has ended, or the app's own files hold
    /// none.
    bool IsNotFound() const { return Status == 404 || Status == 410 || IsNotShipped; }
};

using ErrorCallback = Action<const ApiError&>;

/// The co-building backend's REST API. Each request ends in exactly one of its two callbacks, on the main thread.
class IApiClient {
public:
    virtual ~IApiClient() = default;

    virtual void GetSessionData(const std::string& sessionId, Action<const SessionResponse&> onSuccess,
                                ErrorCallback onError) = 0;
    /// From the app's own files instead of the server when asked.
    virtual void GetSkuMetadata(const std::string& productId, Action<const SkuMetadataResponse&> onSuccess,
                                ErrorCallback onError, bool fromStreamingAssets = false) = 0;
    virtual void GetServerProtocolVersion(Action<const Protocol&> onSuccess, ErrorCallback onError) = 0;
    virtual void SetVarnelEndpoints(Ref<VarnelEndpoints> endpoints) = 0;
};

/// Schedules an entity with the content scheduler, or with whatever a test puts in its place.
class IRequestHandler {
public:
    virtual ~IRequestHandler() = default;
    virtual void ScheduleSingle(Ref<Entity> entity, EntityResultHandler callback, int priority) = 0;
};

class RequestOperatorWrapper final : public Object, public virtual IRequestHandler {
public:
    void ScheduleSingle(Ref<Entity> entity, EntityResultHandler callback, int priority) override;
};

/// Asks the co-building server over HTTP, with the key that identifies this app.
class ApiClient final : public Object, public virtual IApiClient {
public:
    /// Without a handler the content scheduler serves.
    explicit ApiClient(Ref<IRequestHandler> requestHandler = nullptr);

    void GetSessionData(const std::string& sessionId, Action<const SessionResponse&> onSuccess,
                        ErrorCallback onError) override;
    void GetSkuMetadata(const std::string& productId, Action<const SkuMetadataResponse&> onSuccess,
                        ErrorCallback onError, bool fromStreamingAssets = false) override;
    void GetServerProtocolVersion(Action<const Protocol&> onSuccess, ErrorCallback onError) override;
    void SetVarnelEndpoints(Ref<VarnelEndpoints> endpoints) override { _endpoints = std::move(endpoints); }

    /// An id as one segment of a path: what is not a letter, a digit, ":", "-" or "." is escaped, and so are the dots
    /// of an id made of dots only, so that no id leads to another route.
    static std::string EscapePathSegment(std::string_view id);

private:
    template <class Response>
    void Request(std::string url, bool authorized, Action<const Response&> onSuccess, ErrorCallback onError);
    const VarnelEndpoints& Endpoints() const;

    /// Empty in this app, so that no authorization is sent.
    std::string _bearerToken;
    Ref<IRequestHandler> _requestHandler;
    Ref<VarnelEndpoints> _endpoints;
};

} // namespace QudaPlatform::CoBuilding
