/*
 * Judges expiry against the current UTC time at each call, and formats a code and its expiry as
 * text.
 */
#include "co-building/protocol/Pincode.h"

namespace QudaPlatform::CoBuilding::PinCodeExtensions {

using namespace Engine;

bool IsExpired(const Pincode& pincode) { return pincode.Ttl <= DateTime::UtcNow(); }

std::string PinToString(const Pincode& pincode) {
    return Format("Value: {0}\nTTL: {1}", pincode.Value, pincode.Ttl.ToString());
}

} // namespace QudaPlatform::CoBuilding::PinCodeExtensions
