#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class BundleCache;
}

namespace QudaPlatform {

using namespace Engine;

class AppPreferencesSO;
class AssetProvider;

/// "major.minor[.build[.revision]]".
struct VersionNumber {
    std::vector<int> Parts;

    /// Throws `FormatException` or `OverflowException`.
    static VersionNumber Parse(std::string_view text);
    std::string ToString() const;
    auto operator<=>(const VersionNumber&) const = default;
};

/// The base of a component that stands for a whole application.
class TavoApplication : public Component {
public:
    static inline bool StandaloneMode = false;

    BundleCache* AppCache = nullptr;
    /// Set when the component is created.
    std::optional<VersionNumber> AppVersion;
    Ref<AppPreferencesSO> AppPreferences;

    virtual std::string AppName() const = 0;
    virtual AssetProvider* Provider() const { return _provider; }

    /// The platform that content is asked for.
    static std::string PlatformTag();
    static std::string PlatformTag(const std::vector<std::string>& commandLine);
    /// In MB: 512, 1024 or 2048.
    static int MemorySize();
    /// Blocks for up to five seconds.
    static bool HasInternetConnection();

protected:
    void OnCreate() override;

    Ref<AssetProvider> _provider;

private:
    std::string VersionText() const;
};

} // namespace QudaPlatform
