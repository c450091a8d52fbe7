/*
 * Loads one resource as a coroutine: it builds a request, takes the copy on disk or sends the
 * request, judges the answer and lets the derived kind turn the bytes into content. `Status`
 * steers the loop: while it holds `Progress` another round follows, and a cache hit, a failure or
 * finished content ends it. Afterwards a failure goes through `FailAsset`, and a success is
 * reported under the asset lock of its ID.
 */
#include "content/entities/Asset.h"

#include <cmath>

#include "cache/DataDiskCache.h"
#include "content/assets/BundleAsset.h"
#include "content/assets/TextAsset.h"
#include "content/entities/RESTHelper.h"
#include "content/entities/RequestOperator.h"
#include "engine/async/Wait.h"
#include "engine/core/Limits.h"
#include "engine/net/WebRequest.h"
#include "engine/text/Strings.h"
#include "engine/text/Uri.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

namespace {

constexpr auto LOG = DivavEVELogCategories::Asset;
constexpr auto NOT_FOUND_RETRY_PAUSE = 100ms;

// Values without a number count on from the one before: `Created` is 201, `Accepted` 202 and
// `NotFound` 404.
enum HttpStatus {
    NoStatus = 0,
    Ok = 200,
    Created,
    Accepted,
    NoContent = 204,
    FirstError = 400,
    Forbidden = 403,
    NotFound
};

DataAccessMethod AccessMethod() { return DataDiskCache::CachePreferences().DataAccessMethod; }

// `OCTETSTREAM` needs its own case because the media type has a hyphen that the enum name lacks;
// `JSON` simply becomes "application/json".
std::string AcceptValue(ResponseRequest type) {
    return "application/" + (type == ResponseRequest::OCTETSTREAM ? "octet-stream" : Strings::ToLower(EnumName(type)));
}

// The order matters beyond the request, because the queries become part of the address that is the
// key in the disk cache.
std::vector<TextPair> AllQueries(const AssetArgs& args) {
    std::vector<TextPair> queries = ToVector(args.Queries);
    Append(queries, args.QueriesTuple);
    return queries;
}

} // namespace

float Asset::DefaultTimeoutInterval = static_cast<float>(Limits::CONTENT_REQUEST_TIMEOUT.count());

// `MarkedInvalid` takes its value from `args` before the body moves them away.
Asset::Asset(AssetArgs args) : MarkedInvalid(args.HasUnsafePath) {
    Args = std::move(args);
    if (Args.Timeout == 0) Args.Timeout = DefaultTimeoutInterval;
}

Asset* Asset::WithSaveToDisk(bool saveToCache) {
    if (saveToCache && !Args.FullUrl.empty()) Args.SaveToDisk = true;
    return this;
}

// Completion is tested first, since an asset served from disk has no request and a downloaded one
// may have dropped it.
float Asset::Progress() const {
    if (IsComplete()) return 1;
    if (Status != EntityStatus::Progress || !WebRequest) return 0;
    return Args.OperationType == HTTPMethod::GET ? WebRequest->DownloadProgress() : WebRequest->UploadProgress();
}

void Asset::HandleFailedLoad() { TavoLogger::LogWarning(LOG, "Couldn't download asset"); }

Routine Asset::Process(EntityResultHandler resultCallback) {
    const Handle<RequestOperator> scheduler = RequestOperator::Instance();
    // An unsafe path starts out failed, so the loop is skipped and only the failure report
    // remains.
    Status = MarkedInvalid ? EntityStatus::FailedData : EntityStatus::Progress;
    try {
        // One round for each attempt.
        while (IsInProgress()) {
            if (!ConstructOp()) co_return;
            // `IsFailed` does not cover `MissingCacheData`; left as it is, the status would pass
            // both branches after the loop and nobody would be called back.
            if (Status == EntityStatus::MissingCacheData) Status = EntityStatus::FailedData;
            // `Complete` only means here that a copy is on disk. `BuildContent` has the last word,
            // and sets `FailedData` when the copy is unusable.
            if (IsComplete()) {
                co_await ReadCachedCopy();
                BuildContent();
            }
            if (!IsInProgress()) break;

            co_await Transfer();
            // The budget for finishing counts from the scheduler's update, which comes before this stage.
            co_await NextStage(FrameStage::Waits);
            const Verdict verdict = JudgeResponse();
            if (verdict == Verdict::RetryAfterPause) co_await Delay(NOT_FOUND_RETRY_PAUSE);
            // Both retry verdicts leave `Progress` set, so this starts another attempt. `Failed`
            // has already replaced it, so the same statement ends the loop.
            if (verdict != Verdict::Success) continue;

            while (scheduler->ShouldThrottleCompleted()) co_await NextFrame();
            BuildContent();
        }
        while (IsComplete() && scheduler->GetAssetLock(Args.ID) > 0) co_await NextFrame();
    } catch (const OperationCanceledException&) {
        // The experience is ending, and has cancelled the wait.
        if (!IsComplete()) co_return scheduler->StopSingleAsset(this);
    } catch (...) {
        Failure = std::current_exception();
        Status = EntityStatus::FailedData;
    }

    // Stays open until the routine ends, so actions deferred by the callbacks run after the asset
    // lock is released. An asset cancelled while it waited for that lock, with its content already
    // built, also gets here and reports `Complete`.
    const EntityCallbackScope scope;
    if (IsFailed()) FailAsset(resultCallback);
    if (!IsComplete()) co_return;
    // While the callbacks run, another asset with this ID that has finished finds the count above
    // zero and waits in its own `Process`.
    scheduler->IncAssetLock(Args.ID);
    Report(Status, resultCallback);
    if (scheduler) scheduler->DecAssetLock(Args.ID);
}

// With `x` = 1, `y` empty and `z` = 2, the address `a` becomes `a?x=1&z=2`: an empty value drops
// its whole query, and the first one added brings the question mark unless the address has one.
std::string Asset::AddQueries(std::string url) const {
    std::erase_if(url, [](char character) { return character == '\n' || character == '\r'; });
    const auto add = [&url](const std::string& key, const std::string& value) {
        if (value.empty()) return;
        url += Strings::Contains(url, "?") ? '&' : '?';
        url += key + '=' + Uri::Escape(value, "%&#+");
    };
    if (Args.SuppressResponseCode) add("suppressResponseCodes", "true");
    for (const auto& [key, value] : AllQueries(Args)) add(key, value);
    return url;
}

// Runs anew for each attempt and tells its decision through `Status`: still `Progress` means the
// network, `Complete` the copy on disk, anything else a failure. A timeout changed by the last
// verdict takes effect here.
bool Asset::ConstructOp() {
    // Drops the request of the previous attempt, so that `Response()` is empty if this round ends
    // without a new one.
    WebRequest = nullptr;
    std::optional<Uri> address = Uri::TryParse(Args.FullUrl);
    if (!address) {
        TavoLogger::LogWarning(LOG, "Could not construct URI for URL '{0}' Callstack: {1}", Args.FullUrl,
                               DebugCallStack);
        Status = EntityStatus::FailedData;
        return true;
    }
    const std::string url = AddQueries(Strings::TrimEnd(address->AbsoluteUri(), "/"));
    // Leaves before the cache is looked at, so relayed requests are neither served from disk nor
    // given a cache key. A refused relay has set `FailedData`, and the true returned then lets
    // `Process` report it.
    if (Args.AddAuthentication) return !RelayThroughHost(url);

    OriginalURL = url;
    HasCachedData = DataDiskCache::Instance().Exists(OriginalURL);
    const bool isCacheOnly = AccessMethod() == DataAccessMethod::CacheOnly;
    // A bundle is only told whether to keep to its own cache; its status stays `Progress`, so it
    // still gets a request. The cast throws for a kind that claims the bundle cache without being
    // a `BundleAsset`, and `Process` turns that into a failure.
    if (IsCacheHandledByBundleCache())
        dynamic_cast<BundleAsset&>(*this).TryLoadLatestFromCache = isCacheOnly;
    else if (isCacheOnly && !HasCachedData)
        Status = EntityStatus::MissingCacheData;
    else if (HasCachedData && CompletesFromCache())
        Status = EntityStatus::Complete;

    if (IsInProgress()) BuildRequest(url);
    return true;
}

bool Asset::RelayThroughHost(const std::string& url) {
    auto* text = dynamic_cast<TextAsset*>(this);
    if (text) {
        RESTHelper::WrapSendRESTRequest(url, text->Text(), text);
    } else {
        TavoLogger::LogError(LOG, "We don't support authenticated upload/download of non-text assets");
        Status = EntityStatus::FailedData;
    }
    return text != nullptr;
}

void Asset::BuildRequest(const std::string& url) {
    CreateRequest(url);
    HttpRequest& request = WebRequest->Request;
    request.Headers.Set("Accept", AcceptValue(Args.PreferredResponseType));
    for (const auto& [name, value] : Args.CustomHeaders)
        if (!value.empty()) request.Headers.Set(name, value);
    // Whole seconds only: 7.5 becomes 7.
    request.Timeout = Seconds(std::trunc(Args.Timeout));
    request.LargestBody = LargestBody();

    if (Args.OperationType != HTTPMethod::POST) return;
    if (SupportsUpload())
        request.Body = GetPostData();
    else
        TavoLogger::LogError(LOG, "We don't support upload of '{0}' types", GetType().FullName());
}

std::size_t Asset::LargestBody() const { return Limits::LARGEST_BODY; }

void Asset::CreateRequest(const std::string& url) {
    WebRequest = Make<Engine::WebRequest>(HttpRequest{.Url = url, .Method = EnumName(Args.OperationType)});
}

Task<> Asset::Transfer() { return WebRequest->Send(); }

Task<> Asset::ReadCachedCopy() { co_return; }

// The static empty answer lets callers read its fields without asking for a request first, and
// outlives the returned reference.
const HttpResponse& Asset::Response() const {
    static const HttpResponse none;
    return WebRequest ? WebRequest->Response() : none;
}

// 204 is not among the expected codes, so it counts as an unusable answer even when the transfer
// itself succeeded. 0 is let through, and then `IsSuccess` alone decides.
Asset::Verdict Asset::JudgeResponse() {
    ResponseCode = Response().StatusCode;
    if (Response().Result == HttpResult::ProtocolError || ResponseCode >= FirstError) return JudgeErrorStatus();
    const bool isExpected = Contains(std::array{NoStatus, Ok, Created, Accepted}, ResponseCode);
    return isExpected && Response().IsSuccess() ? Verdict::Success : JudgeUnusableAnswer();
}

Asset::Verdict Asset::JudgeErrorStatus() {
    // Only a 404 uses up an attempt here. With a `RetryCount` of 3, the first and second give 1
    // and 2 and are retried; the third gives 3 and fails.
    if (ResponseCode == NotFound && ++RetryAttempts < RetryCount) {
        TavoLogger::LogWarning(LOG, "Retry attempt: {0} for {1} DebugCallStack: {2}", RetryAttempts, Args.FullUrl,
                               DebugCallStack);
        return Verdict::RetryAfterPause;
    }
    Status = EntityStatus::FailedNetwork;
    if (ResponseCode == Forbidden) AuthRequired = true;
    if (IsRequiredBundle())
        TavoLogger::LogPopupAndWarningMessage(LOG, "{0} could not be downloaded. Check connection {1}",
                                              DescribeBundle(), DebugCallStack);
    return Verdict::Failed;
}

Asset::Verdict Asset::JudgeUnusableAnswer() {
    // Shares its counter with the 404 retries, but goes on without a pause and with twice the
    // time: a timeout of 10 seconds becomes 20 for the second attempt and 40 for the third.
    if (++RetryAttempts < RetryCount) {
        TavoLogger::LogWarning(LOG, "Retry attempt: {0} for {1}", RetryAttempts, Args.FullUrl);
        Args.Timeout *= 2;
        return Verdict::Retry;
    }
    Status = EntityStatus::FailedData;
    if (IsRequiredBundle()) {
        const std::string message = DescribeBundle() + " could not be found on service.";
        if (Tracking) Tracking->RecordMissingAssetError(GetType(), Args);
        if (ContentChecker) ContentChecker->RecordError(ContentErrorType::MissingAsset, message);
        TavoLogger::LogPopupAndWarningMessage(LOG, message);
    }
    return Verdict::Failed;
}

void Asset::BuildContent() {
    const bool isUsable = OnFinishedSuccessful();
    // Somebody who heard of the content may have stopped the asset, which has then been reported.
    if (IsCancelled()) return;

    // Set only after the check for cancellation; otherwise a stopped asset would become `Complete`
    // and be reported a second time.
    Status = isUsable ? EntityStatus::Complete : EntityStatus::FailedData;
    if (!isUsable) {
        // A damaged copy would otherwise fail every later load too.
        if (HasCachedData) DataDiskCache::Instance().Delete(DataDiskCache::SanitizeCacheKey(OriginalURL));
        // The request is kept for now, because `FailAsset` still reads the answer for its report
        // and disposes of it afterwards.
        return;
    }
    const bool mayStore = !IsCacheHandledByBundleCache() && AccessMethod() != DataAccessMethod::DownloadOnly;
    // Has to come before `DisposeRequest`, which may drop the body. `HasCachedData` keeps content
    // that is already on disk from being written again.
    if (Args.SaveToDisk && mayStore && !HasCachedData && IsFitForCache())
        DataDiskCache::Instance().SaveRawData(OriginalURL, Response().Body);
    DisposeRequest(false);
}

bool Asset::ReportWrongAsset(const std::string& message) const {
    if (Tracking) Tracking->RecordWrongAssetError(GetType(), Args);
    if (ContentChecker) ContentChecker->RecordError(ContentErrorType::WrongAsset, message);
    return false;
}

bool Asset::IsRequiredBundle() const { return !Args.ID.empty() && !Optional && dynamic_cast<const BundleAsset*>(this); }

std::string Asset::DescribeBundle() const {
    return Format("{0} with ID: '{1}' in revision: '{2}'", GetHumanifiedName(), Args.ID, Args.Revision);
}

std::string Asset::FailureReport() const {
    // The arguments are evaluated even without a request, so each must be valid by itself; the
    // lambda only chooses the text.
    const auto ofRequest = [this](const auto& value) { return WebRequest ? ToText(value) : "Not applicable"; };
    std::string report = Format("Asset Failed: URL-> {0}\nOptional: {1}\nParameters:\nCallstack:{2}\n", Args.FullUrl,
                                Optional, DebugCallStack);
    for (const auto& [key, value] : AllQueries(Args))
        if (!key.empty() && !value.empty()) report += Format("\t{0} : {1}\n", key, value);
    return report + Format("Type-> {0}\nWebRequestError-> {1}\nHTTPCode-> {2}\ntimeout-> {3}\n", GetType().FullName(),
                           ofRequest(Response().Error), ofRequest(Response().StatusCode),
                           ofRequest(WebRequest ? WebRequest->Request.Timeout.count() : 0));
}

void Asset::FailAsset(const EntityResultHandler& resultCallback) {
    if (!MarkedInvalid) {
        if (Optional)
            TavoLogger::LogInfo(LOG, FailureReport());
        else if (Response().StatusCode == NoContent && dynamic_cast<JsonAsset*>(this))
            TavoLogger::LogPopupAndWarningMessage(LOG, "There is no such BI on the selected environment");
        else
            TavoLogger::LogPopupAndWarningMessage(LOG, FailureReport());
    }
    // The callbacks come before the disposal, so they can still read the failed answer.
    Report(Status, resultCallback);
    DisposeRequest(false);
}

// Aborting and dropping are separate: with `DisposeOnFinish` false, an aborted request is still
// kept. Once it is dropped, further calls do nothing.
void Asset::DisposeRequest(bool abort) {
    if (!WebRequest) return;
    if (abort) WebRequest->Abort();
    if (Args.DisposeOnFinish) WebRequest = nullptr;
}

} // namespace QudaPlatform
