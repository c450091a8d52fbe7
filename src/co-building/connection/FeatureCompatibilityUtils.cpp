/*
 * Lets a feature run only on equal client and server versions; a dependency whose flag is false is
 * not compared, so with both flags false the answer is true.
 */
#include "co-building/connection/FeatureCompatibilityUtils.h"

#include "co-building/manager/VarnelManager.h"

namespace QudaPlatform::CoBuilding::FeatureCompatibilityUtils {

bool IsCompatible(bool dependOnConfig, bool dependOnProtocol) {
    return (!dependOnConfig ||
            VarnelManager::CurrentClientConfigVersion == VarnelManager::CurrentServerConfigVersion()) &&
           (!dependOnProtocol ||
            VarnelManager::CurrentClientProtocolVersion == VarnelManager::CurrentServerProtocolVersion());
}

} // namespace QudaPlatform::CoBuilding::FeatureCompatibilityUtils
