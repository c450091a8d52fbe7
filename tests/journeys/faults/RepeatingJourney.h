#pragma once

#include <cstddef>
#include <string>

#include "support/engine/Processes.h"
#include "support/host/Journey.h"

namespace Testing {

/// A journey that starts and leaves over and over, and compares what the library holds from one run to the next.
struct RepeatingJourney : Journey {
    /// The software rasteriser's threads keep memory of their own that comes and goes by megabytes from one run to the
    /// next; without them, what changes is the library's.
    const EnvironmentVariable Rasteriser{"LP_NUM_THREADS", "0"};

    /// The live counts once the last download has stopped and what only speeds up a start is let go.
    std::string SettledCounts();
    /// What the library holds: the host's record of every event and the service's log of every request are not its.
    std::size_t LibraryBytes();
};

} // namespace Testing
