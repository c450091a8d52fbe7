#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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
    /// Every number of its payload is out of the range of the integers that it stands for: 2^32, 2^63 and -2^63 by
    /// turns.
    OutOfRange,
    /// A history whose step list is padded with empty entries to a million, plain, well inside the largest frame.
    HugeHistory,
    /// The same packed with Brotli, into a few kilobytes.
    HugeHistoryPacked,
    /// A history padded to as many entries as a device takes in, each with all the members that an entry has, packed.
    LongestHistory,
    /// A session whose builders are padded to 15,000, each a builder of its own, inside the largest frame and the
    /// values that a device counts.
    Crowd,
    /// A session whose builders are padded to as many as a device takes in, each a builder of its own.
    FullestSession,
    /// Every id of its payload, of the session and of each builder, climbs out of any folder that it names: "../../"
    /// goes before it.
    Climbing,
    /// A session whose builders are padded to one more than a device takes in.
    PastTheCeiling,
    /// Its payload keeps none of its members.
    MissingFields,
};

/// The harm's name, as a log line and a command line write it: "out of range", "missing fields".
std::string_view HarmName(FrameHarm harm);
/// The harm of that name, with "-" for each space ("out-of-range"), or nothing.
std::optional<FrameHarm> HarmNamed(std::string_view name);

/// The frames that no message reads as, as a broken server or a proxy sends them: no JSON object (`null`, `42`, `[]`,
/// `"text"`, `not json {`), objects with no type (`{}`, `{"Message":{}}`), one of a type that no device knows, ones of
/// a known type without their payload or with one that does not fit, and one marked as packed whose packed payload is
/// nothing.
std::span<const std::string_view> JunkFrames();

/// The junk frame of that index, by turns.
std::string_view JunkFrame(std::size_t index);

/// The entries of the longest history that a device takes in.
std::size_t LongestHistoryEntries();

/// The message, a frame as the server writes it, garbled in that way.
std::string HostileFrame(FrameHarm harm, const std::string& message);

} // namespace QudaPlatform::Samples
