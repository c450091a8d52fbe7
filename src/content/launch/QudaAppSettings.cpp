/*
 * Merges a launch's arguments and the host's settings into the one options record that loading
 * works from. Load methods, environments and locale come from the launch; caching, feature and
 * styling switches come from the host.
 */
#include "content/launch/QudaAppSettings.h"

#include "content/launch/LoadArgs.h"
#include "content/loading/LoaderOptions.h"

namespace QudaPlatform {

BiLoadManagerOptions LoadOptionsFor(const LoadArgs& loadArgs, const QudaAppSettings& appSettings) {
    BiLoadManagerOptions options;
    options.ServiceEnvironment = loadArgs.ServiceEnvironment;
    options.ConfigLoadMethod = loadArgs.ConfigLoadMethod;
    options.ModelLoadMethod = loadArgs.ModelLoadMethod;
    options.ResourcesLoadMethod = loadArgs.ResourcesLoadMethod;
    options.WebEnvironment = loadArgs.WebEnvironment;
    // Goes through a setter, unlike its neighbours, and may be empty when the host named no
    // locale.
    options.SetLocale(loadArgs.Locale);
    // Of the cache preferences, this switch alone is carried over here.
    options.SaveToDisk = appSettings.CachePreferences.SaveToCache;
    options.UseBrickRevisioning = appSettings.UseBrickRevisioning;
    options.ConfigsFromResources = appSettings.ConfigsFromResources;
    options.EnableConflictingElements = appSettings.EnableConflictingElements;
    options.EnableNPS = appSettings.EnableNPS;
    options.VumoInfoEnabled = appSettings.VumoInfoEnabled;
    options.DisableBags = appSettings.DisableBags;
    options.StylingUrl = appSettings.StylingUrl;
    options.AnimationsLoadingOverride = appSettings.AnimationsLoadingOverride;
    return options;
}

} // namespace QudaPlatform
