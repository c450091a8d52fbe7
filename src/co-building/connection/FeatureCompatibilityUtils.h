#pragma once

namespace QudaPlatform::CoBuilding::FeatureCompatibilityUtils {

/// Whether a feature that depends on the configuration, the protocol or both may run: the client's and the server's
/// versions of what it depends on must be equal. The server's are those that the latest start-up recorded.
bool IsCompatible(bool dependOnConfig, bool dependOnProtocol);

} // namespace QudaPlatform::CoBuilding::FeatureCompatibilityUtils
