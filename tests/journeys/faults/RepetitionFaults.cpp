#include "journeys/faults/Soak.h"
#include "support/host/Journey.h"

#include "engine/async/FrameLoop.h"
#include "engine/storage/Files.h"

namespace Testing {
namespace {

struct Repetition : Journey {
    Repetition() {
        // The software rasteriser's threads keep memory of their own that comes and goes by megabytes from one run to
        // the next; without them, what changes is the library's.
        setenv("LP_NUM_THREADS", "0", 1);
    }

    /// Once the last download has stopped and what only speeds up a start is let go.
    std::string SettledCounts() {
        Host().WaitUntil([] { return !Engine::FrameLoop::HasBackgroundWork(); }, "the last download");
        Host().Wait(0.1);
        quda_trim_memory();
        Host().Wait(0.1);
        return quda_live_counts();
    }

    /// What the library holds: the host's record of every event and the service's log of every request are not its.
    std::size_t LibraryBytes() {
        Service.ClearRequests();
        std::size_t hostsRecord = Host().Events().capacity() * sizeof(BridgeEvent);
        for (const BridgeEvent& event : Host().Events())
            for (const std::string* text : {&event.Name, &event.Text, &event.SecondText})
                if (text->capacity() > std::string().capacity()) hostsRecord += text->capacity() + 1;
        return Soak::AllocatedBytes() - hostsRecord;
    }

    /// Into the path, a step on, and out again, from the first step each time.
    void BuildALittle() {
        Engine::Files::Delete(Options.DataFolder / "progress" / "00000000-0000-0000-0000-000000000000" /
                              (Sku::CAR + ".json"));
        Start(Sku::CAR);
        Play("tap PathCard Car\ntap NextButton\nwait-for OnSkuProgressUpdated");
        Host().Exit();
    }
};

TEST_F(Repetition, FiftyRunsLeaveNothingBehindAndTheMemoryStaysFlat) {
    const int runs = Soak::Count("QUDA_REPETITIONS", 50);
    constexpr int SETTLED_RUN = 5;
    const std::string atLoad = SettledCounts();
    std::size_t settledBytes = 0;
    for (int run = 1; run <= runs; ++run) {
        SCOPED_TRACE(run);
        BuildALittle();
        ASSERT_EQ(SettledCounts(), atLoad);
        if (run == SETTLED_RUN) settledBytes = LibraryBytes();
    }
    const std::size_t lastBytes = LibraryBytes();
    fmt::print("{} runs: {} bytes after run {}, {} after the last\n", runs, settledBytes, SETTLED_RUN, lastBytes);
    EXPECT_LE(static_cast<double>(lastBytes), 1.05 * static_cast<double>(settledBytes));
    EXPECT_EQ(CountOf("OnExperienceExitEnd"), runs);
}

} // namespace
} // namespace Testing
