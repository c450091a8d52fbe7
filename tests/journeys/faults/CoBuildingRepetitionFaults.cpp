#include "journeys/faults/PartyServer.h"
#include "journeys/faults/RepeatingJourney.h"
#include "journeys/faults/Soak.h"
#include "support/co-building/Guest.h"

namespace Testing {
namespace {

using namespace QudaPlatform;

struct CoBuildingRepetition : RepeatingJourney {
    /// The server's end of a link that the device has closed goes once the server's thread has seen the close, which
    /// on a busy machine can take a while: the frames wait for it, however long it takes.
    std::string CountsOnceTheLinksHaveGone() {
        Host().WaitUntil([&] { return Party->OpenLinks() == 0; }, "the server's ends of the links to go");
        return SettledCounts();
    }

    /// Hosts a fresh party that a guest joins, starts it, goes from the hub into the first step, and leaves.
    void BuildTogetherALittle() {
        const std::size_t before = Host().Events().size();
        Start({.Product = Sku::CO_BUILDING, .Together = QudaHostApp::CoBuildingLaunch{.ResetSession = true}});
        Host().Tap("HostCardButton");
        Host().WaitForObject("ReadyButton");
        std::optional<std::string> code;
        Host().WaitUntil(
            [&] {
                for (std::size_t index = before; index < Host().Events().size() && !code; ++index)
                    code = QudaHostApp::PartyCodeIn(Host().Events()[index]);
                return code.has_value();
            },
            "the party code");
        {
            const Guest guest(Service.Origin(), Party->WebSocketUrl());
            guest.Manager->JoinSessionWithPin(*code);
            Host().WaitUntil([&] { return guest.Manager->Session() != nullptr; }, "the guest to join");
            Play("tap ReadyButton\ntap ConfirmButton\ntap AvatarEditorReadyButton\nwait 1\ntap StartButton");
            Play("wait-for OnHideLoadingScreen\ntap BuildButton");
            Host().WaitForObject("NextButton");
            Host().Exit();
        }
    }

    PartyServer Party{Service};
};

TEST_F(CoBuildingRepetition, FiftyPartiesLeaveNothingBehindAndTheMemoryStaysFlat) {
    const int runs = Soak::Count("QUDA_REPETITIONS", 3);
    constexpr int SETTLED_RUN = 5;
    const std::string atLoad = SettledCounts();
    std::size_t settledBytes = 0;
    for (int run = 1; run <= runs; ++run) {
        SCOPED_TRACE(run);
        BuildTogetherALittle();
        ASSERT_EQ(CountsOnceTheLinksHaveGone(), atLoad);
        if (run == std::min(SETTLED_RUN, runs)) settledBytes = LibraryBytes();
        if (run % 10 == 0) Soak::Progress(fmt::format("{} runs so far", run));
    }
    const std::size_t lastBytes = LibraryBytes();
    fmt::print("{} runs: {} bytes after run {}, {} after the last\n", runs, settledBytes, std::min(SETTLED_RUN, runs),
               lastBytes);
    EXPECT_LE(static_cast<double>(lastBytes), 1.05 * static_cast<double>(settledBytes));
    EXPECT_EQ(CountOf("OnExperienceExitEnd"), runs);
    EXPECT_THAT(Party.LedgerFaults(), testing::IsEmpty());
}

} // namespace
} // namespace Testing
