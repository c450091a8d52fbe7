#include "journeys/faults/Soak.h"
#include "support/host/Journey.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Collections.h"
#include "engine/storage/Folders.h"
#include "engine/text/Strings.h"

namespace Testing {
namespace {

using namespace std::chrono_literals;
using Engine::Contains;
using QudaHostApp::Driver;
using QudaHostApp::DriverOptions;

/// A way in which one answer goes wrong.
struct Harm {
    const char* Name;
    Fault Fault;
};

const Harm HARMS[] = {
    {"fails", {.Status = 500}},
    {"is cut off", {.Harm = Fault::Damage::Disconnect}},
    {"comes half, as if whole", {.Harm = Fault::Damage::Truncate}},
    {"comes damaged", {.Harm = Fault::Damage::Corrupt}},
    {"stalls", {.Delay = 2s}},
};

/// The long form stalls until the library gives up waiting, however long that takes.
const Harm STALLS_FOR_GOOD{"stalls for good", {.Hold = true}};

/// Where a start has ended up.
enum class Outcome { Product, Popup, Exit };

std::string_view NameOf(Outcome outcome) {
    constexpr std::string_view NAMES[] = {"the product", "a popup", "the exit events"};
    return NAMES[static_cast<int>(outcome)];
}

struct FailingService : Journey, testing::WithParamInterface<std::string> {
    /// Each case has a new data folder, so that every start is a cold one.
    DriverOptions Fresh() {
        DriverOptions options = Options;
        options.DataFolder = Engine::Folders::Data() / fmt::format("run-{}", ++_runs);
        options.OnEvent = [this](const BridgeEvent& event) {
            if (event.Name == "OnVexelLog" && event.Number == 3) Errors.push_back(event.Text);
            if (event.Name == "OnVexelLog" && event.Number == 2) Warnings.push_back(event.Text);
        };
        return options;
    }

    /// Starts, and runs until the loading screen has gone or the exit has come; says which.
    static Outcome StartAndAwaitEnd(Driver& host, const std::string& product) {
        const std::size_t since = host.Events().size();
        host.Start({product});
        const auto has = [&](std::string_view event) {
            return std::any_of(host.Events().begin() + static_cast<std::ptrdiff_t>(since), host.Events().end(),
                               [&](const BridgeEvent& sent) { return sent.Name == event; });
        };
        // A failure's popup stands over the loading screen.
        host.WaitUntil(
            [&] { return has("OnHideLoadingScreen") || has("OnLoadingError") || has("OnExperienceExitEnd"); },
            "the loading screen to go, or a popup");
        host.Wait(2);
        if (has("OnLoadingError")) return Outcome::Popup;
        if (!host.IsRunning()) return Outcome::Exit;
        return Outcome::Product;
    }

    /// Closes whatever is shown, and waits for the exit events.
    static void Leave(Driver& host, Outcome outcome) {
        if (outcome == Outcome::Popup) {
            host.Tap("PrimaryButton");
            host.WaitUntil([&] { return !host.IsRunning(); }, "the popup's exit");
        }
        host.Exit();
    }

    static std::string SettledCounts(Driver& host) {
        host.WaitUntil([] { return !Engine::FrameLoop::HasBackgroundWork(); }, "the last download");
        host.Wait(0.1);
        quda_trim_memory();
        host.Wait(0.1);
        return quda_live_counts();
    }

    /// The targets that a healthy cold start asks for, in order and once each.
    std::vector<std::string> ColdStartTargets(const std::string& product) {
        Driver host(Fresh());
        Service.ClearRequests();
        EXPECT_EQ(StartAndAwaitEnd(host, product), Outcome::Product);
        host.WaitUntil([] { return !Engine::FrameLoop::HasBackgroundWork(); }, "the last download");
        std::vector<std::string> targets;
        for (const std::string& target : Service.Targets())
            if (!Contains(targets, target)) targets.push_back(target);
        host.Exit();
        return targets;
    }

    /// One request goes wrong in a cold start; then the same app, with the service healthy, starts again.
    void ExpectRecovery(const std::string& product, const std::string& target, const Harm& harm) {
        SCOPED_TRACE(fmt::format("{} {}", target, harm.Name));
        Driver host(Fresh());
        const std::string atLoad = SettledCounts(host);
        Fault fault = harm.Fault;
        fault.Route = target;
        fault.Times = 1;
        Service.Inject(fault);

        const Outcome outcome = StartAndAwaitEnd(host, product);
        Service.ClearFaults();
        Leave(host, outcome);
        Outcomes[std::string(NameOf(outcome))]++;

        Errors.clear();
        const Outcome again = StartAndAwaitEnd(host, product);
        EXPECT_THAT(Errors, testing::IsEmpty());
        EXPECT_EQ(NameOf(again), NameOf(Outcome::Product));
        EXPECT_TRUE(host.Has("ChooseYourPathCardStack(Clone)"));
        Leave(host, again);
        EXPECT_EQ(SettledCounts(host), atLoad);
    }

    std::vector<std::string> Errors;
    std::vector<std::string> Warnings;
    std::map<std::string, int> Outcomes;

private:
    int _runs = 0;
};

TEST_P(FailingService, EveryRequestOfAColdStartMayGoWrongAndTheNextStartWorks) {
    const std::string product = GetParam();
    const char* everyHarmOn = std::getenv("QUDA_EVERY_HARM");
    const bool everyHarm = everyHarmOn && Contains(Engine::Strings::Split(everyHarmOn, ','), product);
    // Each costs the library's whole patience in real time, so only some requests, evenly spread, stall for good.
    const std::size_t stallsForGood = Soak::Count("QUDA_STALLS_FOR_GOOD", 0);
    const std::vector<std::string> targets = ColdStartTargets(product);
    ASSERT_GT(targets.size(), 3u);

    for (std::size_t index = 0; index < targets.size() && !HasFailure(); ++index) {
        // Briefly, each request meets one harm, and every harm comes round.
        for (std::size_t harm = 0; harm < std::size(HARMS); ++harm)
            if (everyHarm || harm == index % std::size(HARMS)) ExpectRecovery(product, targets[index], HARMS[harm]);
        if (stallsForGood && index % std::max<std::size_t>(1, targets.size() / stallsForGood) == 0)
            ExpectRecovery(product, targets[index], STALLS_FOR_GOOD);
    }
    std::string tally;
    for (const auto& [outcome, count] : Outcomes) tally += fmt::format(", {} in {}", count, outcome);
    fmt::print("{} requests of a cold start of {}{}\n", targets.size(), product, tally);
}

TEST_P(FailingService, AnExitAtAnyFrameOfAColdStartCompletesAndTheNextStartWorks) {
    const std::string product = GetParam();
    int loadingFrames = 0;
    {
        Driver host(Fresh());
        host.Start({product});
        for (; host.Events("OnHideLoadingScreen").empty(); ++loadingFrames) host.RunFrame();
        host.Exit();
    }
    const int step = std::max(1, loadingFrames / Soak::Count("QUDA_EXIT_POINTS", 10));
    fmt::print("A cold start of {} takes {} frames; an exit comes every {}\n", product, loadingFrames, step);
    for (int frames = 0; frames <= loadingFrames && !HasFailure(); frames += step) {
        SCOPED_TRACE(fmt::format("an exit after {} of {} frames", frames, loadingFrames));
        Driver host(Fresh());
        const std::string atLoad = SettledCounts(host);
        host.Start({product});
        for (int frame = 0; frame < frames; ++frame) host.RunFrame();
        host.Exit();
        EXPECT_EQ(host.Events("OnExperienceExitEnd").size(), 1u);
        EXPECT_EQ(SettledCounts(host), atLoad);
        const Outcome again = StartAndAwaitEnd(host, product);
        EXPECT_EQ(NameOf(again), NameOf(Outcome::Product));
        EXPECT_THAT(Errors, testing::IsEmpty());
        Leave(host, again);
    }
}

// The survey's two pictures are an extra: either one damaged, the product starts as ever, without the survey.
TEST_P(FailingService, ADamagedSurveyPictureLeavesOnlyTheSurveyOut) {
    for (const char* picture : {"SurveyAvailable", "SurveyTaken"}) {
        SCOPED_TRACE(picture);
        Driver host(Fresh());
        Service.Inject({.Route = picture, .Harm = Fault::Damage::Corrupt});
        Errors.clear();
        Warnings.clear();
        const Outcome outcome = StartAndAwaitEnd(host, GetParam());
        EXPECT_EQ(NameOf(outcome), NameOf(Outcome::Product));
        EXPECT_TRUE(host.Has("ChooseYourPathCardStack(Clone)"));
        EXPECT_THAT(Errors, testing::IsEmpty());
        EXPECT_THAT(Warnings, testing::Contains(testing::HasSubstr("The survey is not offered")));
        EXPECT_FALSE(Service.Requests(picture).empty());
        Service.ClearFaults();
        Leave(host, outcome);
    }
}

std::vector<std::string> ProductsUnderFaults() {
    const char* listed = std::getenv("QUDA_FAULT_PRODUCTS");
    return Engine::Strings::Split(listed && *listed ? listed : Sku::CAR, ',');
}

INSTANTIATE_TEST_SUITE_P(Products, FailingService, testing::ValuesIn(ProductsUnderFaults()));

} // namespace
} // namespace Testing
