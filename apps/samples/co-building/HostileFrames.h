#pragma once

#include <string>

namespace QudaPlatform::Samples {

/// The ways in which the server can garble one message on purpose, for tests of a device that must shrug them off.
enum class FrameHarm {
    /// Bytes all through it are changed, so that it no longer reads as JSON.
    Damage,
    /// Only its first half goes out, as if it were all.
    Truncate,
    /// It is padded beyond the largest frame that a device reads.
    Oversize,
    /// Every value of its payload has the wrong JSON type.
    Mistype,
    /// Its payload is packed with Brotli and unpacks to two gigabytes.
    BrotliBomb,
    /// Its payload is an array nested far deeper than any reader allows.
    DeepNesting,
    /// It goes out under a type that no device knows.
    UnknownType,
};

/// The message, a frame as the server writes it, garbled in that way.
std::string HostileFrame(FrameHarm harm, const std::string& message);

} // namespace QudaPlatform::Samples
