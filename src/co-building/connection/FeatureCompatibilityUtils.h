#pragma once

#include <string>

namespace QudaPlatform::CoBuilding {

/// The configuration and protocol versions of this client and of the server it talks to. The start-up records the
/// server's as it learns them.
struct ProtocolVersions {
    static inline std::string CurrentClientConfigVersion;
    static inline std::string CurrentServerConfigVersion;
    static inline std::string CurrentClientProtocolVersion;
    static inline std::string CurrentServerProtocolVersion;
};

namespace FeatureCompatibilityUtils {

/// Whether a feature that depends on the configuration, the protocol or both may run: the versions it depends on
/// must be equal on both sides.
inline bool IsCompatible(bool dependOnConfig, bool dependOnProtocol) {
    using Versions = ProtocolVersions;
    return (!dependOnConfig || Versions::CurrentClientConfigVersion == Versions::CurrentServerConfigVersion) &&
           (!dependOnProtocol || Versions::CurrentClientProtocolVersion == Versions::CurrentServerProtocolVersion);
}

} // namespace FeatureCompatibilityUtils
} // namespace QudaPlatform::CoBuilding
