#pragma once

#include <compare>

#include "engine/core/Exception.h"

namespace Tavo::MekLib {

/// The format version of an instructions file.
struct ZemoraVersion {
    int Major = 0;
    int Minor = 0;

    auto operator<=>(const ZemoraVersion&) const = default;
};

/// The file is of a version that no reader accepts.
class VersionException : public Engine::Exception {
public:
    VersionException(int major, int minor);
};

} // namespace Tavo::MekLib
