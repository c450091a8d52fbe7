/*
 * Turns each question to the REST API into a JSON request, and its outcome into a typed answer or
 * an ApiError. The getters choose the address and whether the request is authorized; Request then
 * hands an asset to the request handler and decodes its text once it completes. Product metadata
 * can also come from the app's own files through the same path. Endpoints must be set before a
 * request to the server, while the files need none.
 */
#include "co-building/manager/ApiClient.h"

#include "co-building/configuration/VarnelConfiguration.h"
#include "co-building/configuration/VarnelEndpoints.h"
#include "content/assets/TextAsset.h"
#include "content/entities/RequestOperator.h"
#include "engine/json/Json.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr int PRIORITY = 1;
constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// The ranges are plain ASCII, so no locale changes the result; a slash, a percent sign and an
// underscore all fail.
bool IsSegmentCharacter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == ':' || character == '-' || character == '.';
}

/// What the failed asset says: the reader's complaint about an answer that is no such document, else the request's.
ApiError ErrorOf(const JsonAsset& asset) {
    // Checked before the request's own error, so an answer that arrived but could not be read
    // counts as damaged.
    if (const auto* unreadable = ExceptionAs<JsonException>(asset.Failure))
        return {.Message = unreadable->what(), .IsDamaged = true};
    if (asset.WebRequest && !asset.WebRequest->Response().Error.empty()) {
        const HttpResponse& response = asset.WebRequest->Response();
        // Without an answer the status stays 0, so IsNotFound cannot take a lost connection for a
        // missing record, while a 404 keeps its number and counts as one.
        const bool unanswered = response.Result == HttpResult::ConnectionError;
        return {.Message = response.Error,
                .IsUnanswered = unanswered,
                .Status = unanswered ? 0 : response.StatusCode,
                .IsDamaged = response.Result == HttpResult::DataProcessingError};
    }
    return {asset.Failure ? MessageOf(asset.Failure) : "The request failed."};
}

} // namespace

void RequestOperatorWrapper::ScheduleSingle(Ref<Entity> entity, EntityResultHandler callback, int priority) {
    RequestOperator::Instance().ScheduleSingle(entity.Get(), std::move(callback), priority);
}

ApiClient::ApiClient(Ref<IRequestHandler> requestHandler)
    : _requestHandler(requestHandler ? std::move(requestHandler) : Make<RequestOperatorWrapper>()) {}

std::string ApiClient::EscapePathSegment(std::string_view id) {
    // An id of ".." becomes "%2E%2E", while "1.2" keeps its dot; an empty id stays empty.
    const bool onlyDots = !id.empty() && id.find_first_not_of('.') == std::string_view::npos;
    std::string escaped;
    for (const char character : id) {
        // Each other byte becomes two hex digits: a slash, 0x2F, gives 2 and 15, so "%2F". Where
        // char is signed, a byte above 127 would give a negative index without the cast.
        if (IsSegmentCharacter(character) && !(onlyDots && character == '.'))
            escaped += character;
        else
            escaped += {'%', HEX_DIGITS[static_cast<unsigned char>(character) >> 4],
                        HEX_DIGITS[static_cast<unsigned char>(character) & 15]};
    }
    return escaped;
}

const VarnelEndpoints& ApiClient::Endpoints() const {
    if (!_endpoints) throw InvalidOperationException("The API client has no endpoints.");
    return *_endpoints;
}

void ApiClient::GetSessionData(const std::string& sessionId, Action<const SessionResponse&> onSuccess,
                               ErrorCallback onError) {
    Request(Endpoints().GetRestAPIEndPoint_Sessions() + "/" + EscapePathSegment(sessionId), true, std::move(onSuccess),
            std::move(onError));
}

void ApiClient::GetSkuMetadata(const std::string& productId, Action<const SkuMetadataResponse&> onSuccess,
                               ErrorCallback onError, bool fromStreamingAssets) {
    if (!fromStreamingAssets) {
        return Request(Endpoints().GetRestAPIEndPoint_SkuMetadata() + "/" + EscapePathSegment(productId), true,
                       std::move(onSuccess), std::move(onError));
    }
    // The id names a folder and a file, and must not lead out of them. The app's own files are its word on the
    // products that it ships: an id of none, or a product without its file, is no product to build.
    if (!Files::IsPlainName(productId))
        return onError({.Message = "'" + productId + "' is no product id.", .IsNotShipped = true});
    const std::filesystem::path file =
        Folders::Streaming() / "Skus" / productId / ("VnMetadata." + productId + ".json");
    // ErrorOf never sets IsNotShipped, so a missing file has to be recognised here. Like the
    // refusal above, this calls onError before the method returns.
    if (!Files::Exists(file)) return onError({.Message = "The app ships no " + file.string(), .IsNotShipped = true});
    Request(file.string(), true, std::move(onSuccess), std::move(onError));
}

void ApiClient::GetServerProtocolVersion(Action<const Protocol&> onSuccess, ErrorCallback onError) {
    Request(Endpoints().GetRestAPIEndPoint_Configuration(), false, std::move(onSuccess), std::move(onError));
}

template <class Response>
void ApiClient::Request(std::string url, bool authorized, Action<const Response&> onSuccess, ErrorCallback onError) {
    AssetArgs args{.FullUrl = std::move(url), .PreferredResponseType = ResponseRequest::JSON, .DisposeOnFinish = false};
    // Both headers depend on the token: while it is empty, the API key is not sent either.
    if (authorized && !_bearerToken.empty()) {
        args.CustomHeaders["Authorization"] = "Bearer " + _bearerToken;
        args.CustomHeaders["x-api-key"] = Settings::GetString("coBuilding.restApiKey");
    }
    const auto asset = Make<JsonAsset>(std::move(args));
    asset->Optional = authorized;
    // The callback holds a reference to the asset, which keeps its text and failure readable until
    // the outcome is passed on.
    _requestHandler->ScheduleSingle(
        asset,
        [asset, onSuccess, onError](EntityStatus status, Entity*) {
            if (status != EntityStatus::Complete) return onError(ErrorOf(*asset));
            // Declared outside the try so that onSuccess runs after it: a JsonException from the
            // caller's own callback is then not reported as a damaged answer.
            std::optional<Response> response;
            try {
                response = Json::Deserialize<Response>(asset->JsonText, VarnelJsonOptions());
            } catch (const JsonException& unreadable) {
                return onError({.Message = unreadable.what(), .IsDamaged = true});
            }
            onSuccess(*response);
        },
        PRIORITY);
}

} // namespace QudaPlatform::CoBuilding
