#pragma once

#include <optional>
#include <string>

#include "engine/core/Describe.h"
#include "engine/text/DateTime.h"

namespace QudaPlatform::CoBuilding {

/// The party code that other devices type to join a session.
struct Pincode {
    std::string Value;
    /// Absent while no session has been opened.
    std::optional<std::string> SessionId;
    std::string ProductNumber;
    /// When the code expires.
    Engine::DateTime Ttl;

    DESCRIBE(Pincode, Value, SessionId, ProductNumber, Ttl)
};

namespace PinCodeExtensions {

/// True once the expiry is at or before the current UTC time.
bool IsExpired(const Pincode& pincode);
/// "Value: ..." and "TTL: ..." on two lines.
std::string PinToString(const Pincode& pincode);

} // namespace PinCodeExtensions
} // namespace QudaPlatform::CoBuilding
