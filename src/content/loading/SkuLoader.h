#pragma once

#include <chrono>
#include <vector>

#include "content/loading/LoaderOptions.h"
#include "content/loading/SkuAssetAccessor.h"

namespace QudaPlatform {

class SkuDraft;

/// Loads one product: its recipe, and then every file that the recipe names.
class SkuLoader final : public Object,
                        public virtual ISubscribableLoader<SkuAssetAccessor>,
                        public virtual IDisposable {
public:
    static constexpr std::chrono::milliseconds SKU_PROGRESS_POLLING_RATE_MILLISECONDS{100};

    SkuLoader(SkuLoaderOptions options, Ref<GlobalDataAccessor> globalDataAccessor,
              Ref<FranchiseFactory> franchiseFactory, CancellationToken token);

    /// Fails with a `RequestOperatorException` for what could not be fetched, and with a `VersionException` or a
    /// `FormatException` for what could not be read. Progress stays at or below 0.9 until the final 1.
    Task<Ref<SkuAssetAccessor>> Load(CancellationToken token, Progress<> progress) override;
    /// With the constructor's token.
    Task<Ref<SkuAssetAccessor>> Load(Progress<> progress = {}) { return Load(_cancellationToken, progress); }

    void SetDisableBags(bool disableBags) { _options.DisableBags = disableBags; }
    /// Disposes every product that it has loaded.
    void Dispose() override;

private:
    Ref<SkuDraft> MakeDraft() const;
    Ref<SkuInfo> ReadProduct(const SkuDraft& draft);

    SkuLoaderOptions _options;
    Ref<GlobalDataAccessor> _globalDataAccessor;
    Ref<FranchiseFactory> _franchiseFactory;
    CancellationToken _cancellationToken;
    Ref<SkuDraft> _currentSkuDraft;
    std::vector<Ref<SkuInfo>> _loadedSkuInfos;
};

} // namespace QudaPlatform
