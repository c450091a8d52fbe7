/*
 * Copies the options of one experience into the narrower sets, and compares the sources of two
 * sets. Each constructor takes over the values as they are at that moment, so a later change of
 * the experience's options does not reach a set that was made before. The configuration and global
 * sets take the source settings whole, through their base; the product's set has no such base and
 * carries none.
 */
#include "content/loading/LoaderOptions.h"

namespace QudaPlatform {

// Leaves out `SaveToDisk`: two sets that differ only in that count as the same source.
bool LoaderOptionsBase::HasSameSource(const LoaderOptionsBase& other) const {
    return ServiceEnvironment == other.ServiceEnvironment && ConfigLoadMethod == other.ConfigLoadMethod &&
           ModelLoadMethod == other.ModelLoadMethod && ResourcesLoadMethod == other.ResourcesLoadMethod &&
           WebEnvironment == other.WebEnvironment;
}

void BiLoadManagerOptions::SetLocale(std::string locale) {
    // Has to run before the move below empties `locale`. "en-us" gives "en", and a string of fewer
    // than two characters is taken whole.
    Language = locale.substr(0, 2);
    Locale = std::move(locale);
}

ConfigurationLoaderOptions::ConfigurationLoaderOptions(const BiLoadManagerOptions& options)
    : LoaderOptionsBase(options),
      Locale(options.Locale),
      UseBrickRevisioning(options.UseBrickRevisioning),
      ConfigsFromResources(options.ConfigsFromResources) {}

GlobalDataAccessorCacheOptions::GlobalDataAccessorCacheOptions(const BiLoadManagerOptions& options)
    : LoaderOptionsBase(options),
      Locale(options.Locale),
      Language(options.Language),
      EnableConflictingElements(options.EnableConflictingElements),
      EnableNPS(options.EnableNPS) {}

SkuLoaderOptions::SkuLoaderOptions(const BiLoadManagerOptions& options, std::string skuId, std::string submodelVXID,
                                   std::string revision)
    : SkuId(std::move(skuId)),
      SubmodelVXID(std::move(submodelVXID)),
      Revision(std::move(revision)),
      Locale(options.Locale),
      EnableConflictingElements(options.EnableConflictingElements),
      DisableBags(options.DisableBags),
      StylingUrl(options.StylingUrl),
      AnimationsLoadingOverride(options.AnimationsLoadingOverride) {}

} // namespace QudaPlatform
