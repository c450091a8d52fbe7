/*
 * Repeats a short visit to the car in one process, and checks the live counts after each run and
 * the memory at the end.
 */
#include "journeys/faults/RepeatingJourney.h"
#include "journeys/faults/Soak.h"

#include "engine/storage/Files.h"

namespace Testing {
namespace {

struct Repetition : RepeatingJourney {
    /// Into the path, a step on, and out again, from the first step each time.
    void BuildALittle() {
        // Must come before the start, so that no progress saved by an earlier run is there.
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
    // Taken before the first start, so each run must give back all that it counted up.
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
    // Five per cent of growth is allowed: 100 MB after the settled run permits 105 MB at the end.
    EXPECT_LE(static_cast<double>(lastBytes), 1.05 * static_cast<double>(settledBytes));
    EXPECT_EQ(CountOf("OnExperienceExitEnd"), runs);
}

} // namespace
} // namespace Testing
