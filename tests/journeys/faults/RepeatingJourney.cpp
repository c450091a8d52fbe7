/*
 * Measures what is still held between runs, as live counts once background work has ended and as
 * allocated bytes less the host's event record.
 */
#include "journeys/faults/RepeatingJourney.h"

#include "engine/async/FrameLoop.h"
#include "journeys/faults/Soak.h"

namespace Testing {

std::string RepeatingJourney::SettledCounts() {
    Host().WaitUntil([] { return !Engine::FrameLoop::HasBackgroundWork(); }, "the last download");
    Host().Wait(0.1);
    quda_trim_memory();
    Host().Wait(0.1);
    return quda_live_counts();
}

std::size_t RepeatingJourney::LibraryBytes() {
    Service.ClearRequests();
    std::size_t hostsRecord = Host().Events().capacity() * sizeof(BridgeEvent);
    // Text that fits a string's inline buffer allocates nothing, so only larger capacities count,
    // plus the terminator.
    for (const BridgeEvent& event : Host().Events())
        for (const std::string* text : {&event.Name, &event.Text, &event.SecondText})
            if (text->capacity() > std::string().capacity()) hostsRecord += text->capacity() + 1;
    return Soak::AllocatedBytes() - hostsRecord;
}

} // namespace Testing
