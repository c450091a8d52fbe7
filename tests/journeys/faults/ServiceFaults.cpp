#include "journeys/faults/Soak.h"
#include "samples/service/HostileDocuments.h"
#include "support/host/Journey.h"

#include <sys/resource.h>

#include "engine/async/FrameLoop.h"
#include "engine/core/Collections.h"
#include "engine/core/Limits.h"
#include "engine/storage/Folders.h"
#include "engine/text/Strings.h"

namespace Testing {
namespace {

using namespace std::chrono_literals;
using Engine::Contains;
using QudaHostApp::Driver;
using QudaHostApp::DriverOptions;

namespace Hostile = QudaPlatform::Samples::Hostile;
using Clock = std::chrono::steady_clock;

/// The most memory that the process has held so far.
std::size_t PeakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) * Engine::Limits::KIBIBYTE;
}

/// The longest time between two frames while it lives, in real time, and how many frames it saw.
class FrameWatch {
public:
    Clock::duration Longest() const { return _longest; }
    int Frames() const { return _frames; }

private:
    std::optional<Clock::time_point> _last;
    Clock::duration _longest{};
    int _frames = 0;
    Engine::FrameHook _hook{Engine::FrameStage::Update, [this] {
                                const Clock::time_point now = Clock::now();
                                if (_last) _longest = std::max(_longest, now - *_last);
                                _last = now;
                                ++_frames;
                            }};
};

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

/// A document that counts more than the library reads.
struct Overcount {
    const char* Name;
    Hostile::Document (*Make)(SampleService& service, const std::string& product);
};

const Overcount OVERCOUNTS[] = {
    // A document of 10 MB, which is read on a worker before its paths can be counted.
    {"a recipe of 100,000 paths",
     [](SampleService& service, const std::string& product) {
         return Hostile::RecipeWithPaths(service.Content(), product, 100'000, service.Origin());
     }},
    {"instructions with 100,000 bricks in one step",
     [](SampleService& service, const std::string& product) {
         return Hostile::InstructionsWithBricksInOneStep(service.Content(), product, 100'000);
     }},
};

// The service sends a document that counts far more than any product: the start fails at once with its popup, as for
// a damaged document, while the loading screen keeps drawing, and leaving it takes no longer than any other exit.
// Neither the reading nor the unloading holds much more memory than a start does.
TEST_P(FailingService, ADocumentThatCountsPastItsCeilingFailsTheStartWithItsPopup) {
    constexpr auto LONGEST_FRAME = 1s;
    constexpr std::size_t MOST_MEMORY_GAINED = 256 * Engine::Limits::MEBIBYTE;
    for (const Overcount& overcount : OVERCOUNTS) {
        SCOPED_TRACE(overcount.Name);
        Driver host(Fresh());
        const Hostile::Document document = overcount.Make(Service, GetParam());
        Service.Inject({.Route = document.Route, .Body = document.Body});
        Errors.clear();
        Warnings.clear();
        const std::size_t memoryBefore = PeakMemory();
        const FrameWatch watch;

        const Clock::time_point start = Clock::now();
        const Outcome outcome = StartAndAwaitEnd(host, GetParam());
        const Clock::duration starting = Clock::now() - start;
        EXPECT_EQ(NameOf(outcome), NameOf(Outcome::Popup));
        const std::vector<BridgeEvent> popups = host.Events("OnLoadingError");
        EXPECT_TRUE(!popups.empty() && Engine::JsonValue::Parse(popups.back().Text)["id"] == "SkuFailedPopup");
        EXPECT_TRUE(host.Has("LoadingScreen(Clone)")) << "the popup stands over the loading screen";
        EXPECT_THAT(Warnings, testing::Contains(testing::HasSubstr("more than the")));
        EXPECT_LT(starting, 30s);

        const Clock::time_point leaving = Clock::now();
        Leave(host, outcome);
        const Clock::duration left = Clock::now() - leaving;
        EXPECT_LT(left, 10s) << "the unloading";
        EXPECT_GT(watch.Frames(), 10);
        EXPECT_LT(watch.Longest(), LONGEST_FRAME);
        EXPECT_LT(PeakMemory() - memoryBefore, MOST_MEMORY_GAINED);
        fmt::print("{}: the popup after {:.1f} s, the exit after {:.1f} s more, the longest frame {:.2f} s, {} MiB of "
                   "peak memory gained\n",
                   overcount.Name, std::chrono::duration<double>(starting).count(),
                   std::chrono::duration<double>(left).count(), std::chrono::duration<double>(watch.Longest()).count(),
                   (PeakMemory() - memoryBefore) / Engine::Limits::MEBIBYTE);
        Service.ClearFaults();
    }
}

std::vector<std::string> ProductsUnderFaults() {
    const char* listed = std::getenv("QUDA_FAULT_PRODUCTS");
    return Engine::Strings::Split(listed && *listed ? listed : Sku::CAR, ',');
}

INSTANTIATE_TEST_SUITE_P(Products, FailingService, testing::ValuesIn(ProductsUnderFaults()));

} // namespace
} // namespace Testing
