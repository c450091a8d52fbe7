/*
 * Plays each of four products with a long run of random inputs and fails at the first error line,
 * loading popup or host error. ProductPlayer adds to RandomPlayer how a product is started again.
 * The test asks it for one input at a time, logs the input, makes it and then looks at what the
 * event handler has collected. A final exit must pass the same check.
 */
#include "journeys/faults/RandomPlayer.h"
#include "journeys/faults/Soak.h"
#include "support/host/Journey.h"

#include "engine/math/Random.h"

namespace Testing {
namespace {

using namespace Engine;

/// Starts its product again, most often to go on where it left off.
class ProductPlayer final : public RandomPlayer {
public:
    ProductPlayer(QudaHostApp::Driver& host, std::string product, std::uint32_t seed)
        : RandomPlayer(host, seed), _product(std::move(product)) {}

private:
    Input Restart() override {
        // Drawn while the input is chosen, not when it is made, so the name in the log tells what
        // the start will really do.
        const bool continues = Random.Value() < 0.7f;
        return {fmt::format("start {} again{}", _product, continues ? " and continue" : ""), [this, continues] {
                    Host.Start({.Product = _product, .Continue = continues});
                    Host.RunFrame();
                }};
    }

    std::string _product;
};

struct RandomPlay : Journey, testing::WithParamInterface<std::string> {};

TEST_P(RandomPlay, NeverFailsAndAlwaysLetsTheChildLeave) {
    const std::string product = GetParam();
    // Each product plays its own game, which the one seed still decides.
    const std::uint32_t seed = Soak::Seed() + static_cast<std::uint32_t>(std::stoi(product));
    const int inputs = Soak::Count("QUDA_RANDOM_INPUTS", 150);
    Random::Seed(seed);

    // Empty until the host is there to build it with; the handler below checks for that before it
    // passes on an orientation request.
    std::optional<ProductPlayer> player;
    std::vector<std::string> trouble;
    // The capture copies the handler set so far before the assignment replaces it, and calling it
    // first keeps the journey's own handling of events going.
    Options.OnEvent = [&, journeys = Options.OnEvent](const BridgeEvent& event) {
        journeys(event);
        if (event.Name == "OnVexelLog" && event.Number == 3) trouble.push_back("an error line: " + event.Text);
        if (event.Name == "OnLoadingError") trouble.push_back("a loading popup: " + event.Text);
        if (event.Name == "OnOrientationChangeRequested" && player) player->OnOrientationRequest(event.Text);
    };
    player.emplace(Host(), product, seed);
    Soak::InputLog log(seed);

    try {
        for (int count = 0; count < inputs; ++count) {
            Input input = player->Next();
            // Logged before it is made, so that an input which throws is already in the
            // description of the failure.
            log.Begin(input.Name);
            input.Make();
            ASSERT_THAT(trouble, testing::IsEmpty()) << log.Describe();
            if ((count + 1) % 1000 == 0) Soak::Progress(fmt::format("{} inputs so far", count + 1));
        }
        log.Begin("request the exit at the end");
        Host().Exit();
    } catch (const QudaHostApp::HostError& error) {
        FAIL() << error.what() << "\n" << log.Describe();
    }
    // The exit can cause trouble of its own, after the last check in the loop.
    ASSERT_THAT(trouble, testing::IsEmpty()) << log.Describe();
    fmt::print("{} inputs: {} starts, {} exits, {} saves of progress\n", inputs, CountOf("OnExperienceStart"),
               CountOf("OnExperienceExitEnd"), CountOf("OnSkuProgressUpdated"));
}

INSTANTIATE_TEST_SUITE_P(Products, RandomPlay,
                         testing::Values(Sku::LIGHTHOUSE, Sku::WORKSHOP, Sku::ANIMALS, Sku::ANIMALS_IN_HUB));

} // namespace
} // namespace Testing
