/*
 * Fetches a bundle from the cache or the network, lets the derived kind read it, and then lets go
 * of it. `CreateRequest` opens a fresh `Fetch`, `Transfer` fills it, and `OnFinishedSuccessful`
 * moves the bundle out of it and calls `ReadContent`. An asset made with a bundle skips the first
 * two steps and is read in `Construct`.
 */
#include "content/assets/BundleAsset.h"

#include "cache/DataDiskCache.h"
#include "content/assets/BundleManifest.h"
#include "engine/bundles/Bundle.h"
#include "engine/bundles/BundleCache.h"
#include "engine/core/Limits.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/Files.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

namespace {

constexpr auto LOG = DivavEVELogCategories::BundleAsset;

} // namespace

// The state of one attempt. `Transfer` shares ownership of it, so an outdated attempt writes into
// its own state and not into that of its successor.
struct BundleAsset::Fetch {
    /// Without one, the cache is passed by.
    std::optional<CachedBundle> Entry;
    Ref<Engine::Bundle> Received;
    bool IsFromCache = false;
};

BundleAsset::BundleAsset(AssetArgs args, Ref<Engine::Bundle> bundle)
    : Asset(std::move(args)), Bundle(std::move(bundle)) {}

void BundleAsset::Construct() {
    Asset::Construct();
    // The identifier and revision name the bundle's folder of the cache.
    if (IsCacheHandledByBundleCache() && !Engine::Files::IsPlainName(CacheName())) MarkedInvalid = true;
    // Reading calls virtual methods of the derived kind, which the base constructor could not
    // reach.
    if (!Bundle) return;
    if (OnFinishedSuccessful())
        Status = EntityStatus::Complete;
    else
        MarkedInvalid = true;
}

std::size_t BundleAsset::LargestBody() const { return Limits::LargestBundle(); }

std::string BundleAsset::CacheName() const {
    // The type's name keeps kinds with equal ids apart. Id 3001 without a revision ends in
    // "_3001_latest".
    return Format("{0}_{1}_{2}", GetType().Name(), Args.ID, Args.Revision.empty() ? "latest" : Args.Revision);
}

void BundleAsset::CreateRequest(const std::string& url) {
    DataDiskCache::Instance().Ensure();
    Asset::CreateRequest(url);
    _fetch = std::make_shared<Fetch>();
    if (TryLoadLatestFromCache)
        _fetch->Entry = {CacheName(), BundleHash()};
    else if (Args.Manifest)
        _fetch->Entry = Args.Manifest->GetCacheEntry(*this);
}

Task<> BundleAsset::Transfer() {
    // Both members may be replaced while this waits, so it works on its own references.
    const std::shared_ptr<Fetch> fetch = _fetch;
    const Ref<Engine::WebRequest> request = WebRequest;
    if (fetch->Entry) {
        fetch->Received = co_await Engine::Bundle::FromCache(*fetch->Entry);
        fetch->IsFromCache = fetch->Received != nullptr;
        // The attempt may have been replaced or stopped while the cache was read, and then nothing
        // must be sent.
        const bool wasStopped = request != WebRequest || !IsInProgress();
        if (fetch->IsFromCache || wasStopped) co_return;
    }

    co_await request->Send();
    if (!request->Response().IsSuccess()) co_return;
    try {
        fetch->Received = co_await Engine::Bundle::FromDownload(request->Response().Body, fetch->Entry);
    } catch (const BundleException&) {
        // Reported when the bundle is asked for.
    }
}

// A cache hit sends no request, so a fixed success answers in place of the missing response.
const HttpResponse& BundleAsset::Response() const {
    static const HttpResponse fromCache{.Result = HttpResult::Success};
    return _fetch && _fetch->IsFromCache ? fromCache : Asset::Response();
}

bool BundleAsset::ReadBundle() {
    // Without a fetch, the bundle given to the constructor is used as it is.
    if (_fetch) Bundle = std::exchange(_fetch->Received, nullptr);
    if (Bundle) return true;

    const std::string message =
        Format("Can't unpack '{0}' asset bundle for with ID '{1}'", GetType().FullName(), Args.ID);
    if (_fetch) ReportWrongAsset(message);
    TavoLogger::LogWarning(LOG, message);
    return false;
}

bool BundleAsset::OnFinishedSuccessful() {
    if (!ReadBundle()) return false;

    bool isUsable = false;
    try {
        isUsable = ReadContent();
    } catch (const std::exception&) {
        ReportCorrupted();
    }
    Unload();
    // Unusable content leaves the cache, or the next load would read the same bundle back. This
    // comes after `Unload`, when the asset no longer holds the bundle.
    const auto cache = !isUsable && _fetch && _fetch->Entry ? BundleCache::CurrentForWriting() : nullptr;
    if (cache) cache->Remove(*_fetch->Entry);
    return isUsable;
}

void BundleAsset::Unload() {
    if (Bundle) std::exchange(Bundle, nullptr)->Unload();
}

Bytes BundleAsset::GetPostData() {
    TavoLogger::LogError(LOG, "Cannot upload asset bundles");
    return {};
}

// The constant false lets a reader report and fail in one `return` statement.
bool BundleAsset::Reject(std::string_view category, const std::string& message) const {
    ReportWrongAsset(message);
    TavoLogger::LogPopupAndWarningMessage(category, message);
    return false;
}

void BundleAsset::RejectAsCorrupted(std::string_view category) const {
    Reject(category, DescribeBundle() + " is corrupted and could not be decompressed. Notify pipeline team.");
}

} // namespace QudaPlatform
