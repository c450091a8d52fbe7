#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/entities/Entity.h"
#include "engine/async/Task.h"
#include "engine/core/Collections.h"
#include "engine/text/Bytes.h"

namespace Engine {
class WebRequest;
struct HttpResponse;
} // namespace Engine

namespace QudaPlatform {

class ICacheManifest;

enum class HTTPMethod { GET, POST, DELETE };
DESCRIBE_ENUM(HTTPMethod, GET, POST, DELETE)

enum class ResponseRequest { NONE, XML, JSON, OCTETSTREAM };
DESCRIBE_ENUM(ResponseRequest, NONE, XML, JSON, OCTETSTREAM)

using TextMap = OrderedMap<std::string, std::string>;
using TextPair = std::pair<std::string, std::string>;

/// What to request for one asset.
struct AssetArgs {
    /// The product whose folder streaming addresses lead to.
    static inline std::string CurrentSkuId;

    std::string ID;
    /// The address before its queries.
    std::string FullUrl;
    /// In seconds; 0 takes the default.
    float Timeout = 0;
    std::string Revision;
    HTTPMethod OperationType = HTTPMethod::GET;
    ResponseRequest PreferredResponseType = ResponseRequest::NONE;
    /// The host sends the request; see `RESTHelper`.
    bool AddAuthentication = false;
    bool SuppressResponseCode = false;
    std::shared_ptr<ICacheManifest> Manifest;
    TextMap CustomHeaders;
    TextMap Queries;
    /// They follow `Queries`, and their keys may repeat.
    std::vector<TextPair> QueriesTuple;
    bool SaveToDisk = false;
    bool IgnoreCompression = false;
    /// False keeps the finished request for whoever wants the raw answer.
    bool DisposeOnFinish = true;
    /// A name from outside would lead out of its folder: the asset fails without touching the disk.
    bool HasUnsafePath = false;
};

/// Hears of content that is missing or wrong, for analytics.
class ITracking {
public:
    virtual ~ITracking() = default;
    virtual void RecordMissingAssetError(Type assetType, const AssetArgs& args) = 0;
    virtual void RecordWrongAssetError(Type assetType, const AssetArgs& args) = 0;
};

enum class ContentErrorType { MissingAsset, WrongAsset, Inconsistency };

/// Hears of content errors, for tools that check a product.
class IContentChecker {
public:
    virtual ~IContentChecker() = default;
    virtual void RecordError(ContentErrorType type, const std::string& message) = 0;
};

/// One resource fetched by address, through the disk cache and with retries; its kind turns the bytes into content.
class Asset : public Entity {
public:
    /// Set once any answer was a 403.
    static inline bool AuthRequired = false;
    static inline Handle<ITracking> Tracking;
    static inline Handle<IContentChecker> ContentChecker;
    /// `Limits::CONTENT_REQUEST_TIMEOUT` until the scheduler wakes.
    static float DefaultTimeoutInterval;
    /// The attempts that an asset has in its whole life, the first included.
    static inline int RetryCount = 3;

    AssetArgs Args;
    int RetryAttempts = 0;
    std::string DebugCallStack;
    Ref<Engine::WebRequest> WebRequest;
    /// Of the last finished attempt.
    int ResponseCode = 0;
    bool MarkedInvalid = false;
    /// The address with its queries, which is the key in the disk cache.
    std::string OriginalURL;
    bool HasCachedData = false;

    explicit Asset(AssetArgs args = {});

    float Progress() const override;
    Routine Process(EntityResultHandler resultCallback) override;
    void HandleFailedLoad() override;

    /// False leaves the provider's own choice.
    Asset* WithSaveToDisk(bool saveToCache);
    virtual bool IsCacheHandledByBundleCache() const { return false; }
    virtual std::string GetHumanifiedName() const { return "UnknownType"; }
    std::string AddQueries(std::string url) const;
    void DisposeRequest(bool abort);

protected:
    /// By default a plain request with the method of the arguments.
    virtual void CreateRequest(const std::string& url);
    /// Sends the request. A kind may add work that belongs on another thread.
    virtual Task<> Transfer();
    /// What the transfer gave; an empty answer without a request.
    virtual const HttpResponse& Response() const;
    /// Builds the content from the answer or the cached copy; false when that is unusable.
    virtual bool OnFinishedSuccessful() = 0;
    virtual Bytes GetPostData() = 0;

    virtual bool SupportsUpload() const { return false; }
    /// False for a kind that reads even its cached copy through a request.
    virtual bool CompletesFromCache() const { return true; }
    /// Before `OnFinishedSuccessful` builds the content from the cached copy: a kind may read the copy off the main
    /// thread here, as `Transfer` may read an answer. By default nothing.
    virtual Task<> ReadCachedCopy();
    /// Asked before an answer is stored, by a kind whose content is not read until later.
    virtual bool IsFitForCache() const { return true; }
    /// The largest answer that the kind takes in; a larger one fails as one that cannot be decoded does.
    virtual std::size_t LargestBody() const;

    /// Tells the two hooks, and gives false for `OnFinishedSuccessful` to return.
    bool ReportWrongAsset(const std::string& message) const;
    /// "Brick with ID: '1' in revision: 'A'".
    std::string DescribeBundle() const;

private:
    enum class Verdict { Success, Retry, RetryAfterPause, Failed };

    /// False when the host has taken the request over.
    bool ConstructOp();
    bool RelayThroughHost(const std::string& url);
    void BuildRequest(const std::string& url);
    Verdict JudgeResponse();
    Verdict JudgeErrorStatus();
    Verdict JudgeUnusableAnswer();
    void BuildContent();
    bool IsRequiredBundle() const;
    std::string FailureReport() const;
    void FailAsset(const EntityResultHandler& resultCallback);
};

} // namespace QudaPlatform
