#include "journeys/faults/Soak.h"
#include "samples/service/HostileDocuments.h"
#include "support/engine/Processes.h"
#include "support/host/Journey.h"

#include "host/driver/Tour.h"

#include "engine/async/FrameLoop.h"
#include "engine/async/MainThreadReads.h"
#include "engine/core/Collections.h"
#include "engine/core/Limits.h"
#include "engine/core/ScopeExit.h"
#include "engine/graphics/Graphics.h"
#include "engine/json/JsonValue.h"
#include "engine/net/Http.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/Strings.h"
#include "engine/text/Uri.h"
#include <fmt/ranges.h>

#include <cstdlib>
#include <unistd.h>

namespace Testing {
namespace {

using namespace std::chrono_literals;
using Engine::Contains;
using QudaHostApp::Driver;
using QudaHostApp::DriverOptions;

namespace Hostile = QudaPlatform::Samples::Hostile;
using Clock = std::chrono::steady_clock;

/// What the frames read on the main thread while it lives: the most in one frame, counted in bytes of JSON and XML,
/// the most processor time that the main thread spent on one, and how many frames it saw. A document read on the main
/// thread holds the frame in which it is read, however fast the machine; one read on a worker adds nothing here.
class FrameWatch {
public:
    std::uint64_t MostRead() const { return _most; }
    double MostWork() const { return _mostWork; }
    int Frames() const { return _frames; }

private:
    std::uint64_t _last = Engine::FrameLoop::BytesReadOnMainThread();
    std::uint64_t _most = 0;
    double _lastWork = ThreadProcessorSeconds();
    double _mostWork = 0;
    int _frames = 0;
    Engine::FrameHook _hook{Engine::FrameStage::Update, [this] {
                                const std::uint64_t read = Engine::FrameLoop::BytesReadOnMainThread();
                                _most = std::max(_most, read - std::exchange(_last, read));
                                const double work = ThreadProcessorSeconds();
                                _mostWork = std::max(_mostWork, work - std::exchange(_lastWork, work));
                                ++_frames;
                            }};
};

/// What a frame of a start may read on the main thread: the product's own small documents, and far less than any
/// document that the service sends to be long to read. Quiet or loaded, a healthy start of the car reads at most
/// some tens of kilobytes in one frame there.
constexpr std::uint64_t MOST_READ_IN_A_FRAME = 1 << 20;
/// What all the frames of a start may read there: its own documents once, at most some tens of kilobytes in some tens
/// of frames however long the start takes, and far less than a document read again frame after frame.
constexpr std::uint64_t MOST_READ_IN_A_START = 256 << 10;
/// The processor time that the main thread may spend on one frame of a start, loaded or not: a loaded machine takes
/// the processor from the thread, which is not counted, rather than making its work dearer. Under the sanitizers the
/// heaviest frame of a healthy start of the car takes some hundreds of milliseconds of it and the workshop's up to a
/// second; the documents that the service sends to be long to read are seconds of work there once read.
constexpr double MOST_WORK_IN_A_FRAME = 3;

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

/// The targets of a product's recipe and of its bundle manifest.
constexpr const char* RECIPE = "buildinginstructions?ProductNumber";
constexpr const char* MANIFEST = "specificmanifest";
constexpr const char* RECIPE_OF_THE_CAR = "/api/v1/buildinginstructions?ProductNumber=900101";
/// The targets of a sub-model's story, and of the global documents that are read when a product starts.
constexpr const char* STORY = "/buildinginstructions/enrichment";
constexpr const char* PERFORMANCE = "sku_performance";
constexpr const char* ELEMENTS = "/conflictingelements";
constexpr const char* MATERIALS = "/SpecialMaterials";
/// The target of a product's dependency graph.
constexpr const char* GRAPH = "/dependencygraph";
/// The target of the app's configuration.
constexpr const char* CONFIGURATION = "/go/313/2/";

/// The long form stalls until the library gives up waiting, however long that takes.
const Harm STALLS_FOR_GOOD{"stalls for good", {.Hold = true}};

/// Where a start has ended up.
enum class Outcome { Product, Popup, Exit };

std::string_view NameOf(Outcome outcome) {
    constexpr std::string_view NAMES[] = {"the product", "a popup", "the exit events"};
    return NAMES[static_cast<int>(outcome)];
}

/// Cold starts, each in a data folder of its own, and their ends.
struct ColdStarts : Journey {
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
        // A failure's popup stands over the loading screen. What the product asks for once its loading screen has
        // gone may still fail it, or tell of what it leaves out: the start has ended once nothing is under way.
        host.WaitUntil(
            [&] {
                return has("OnLoadingError") || has("OnExperienceExitEnd") ||
                       (has("OnHideLoadingScreen") && !Engine::FrameLoop::HasBackgroundWork());
            },
            "the loading screen to go and the downloads after it to end, or a popup");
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

/// Cold starts of each product that the environment names, against a service that fails now and then.
struct FailingService : ColdStarts, testing::WithParamInterface<std::string> {};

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

/// The global documents without which nothing of a product starts.
constexpr const char* STARTING_DOCUMENTS[] = {MATERIALS, CONFIGURATION};

// Such a document failing, once or on every request, ends the start in its popup over the loading screen, with the
// line that names what failed, and the next start on a healthy service opens the product.
TEST_P(FailingService, ADocumentThatEveryStartNeedsFailsItWithItsPopup) {
    for (const char* target : STARTING_DOCUMENTS)
        for (const std::optional<int> times : {std::optional(1), std::optional<int>()}) {
            SCOPED_TRACE(fmt::format("{} fails {}", target, times ? "once" : "on every request"));
            Driver host(Fresh());
            Service.Inject({.Route = target, .Status = 500, .Times = times});
            Warnings.clear();
            const Outcome outcome = StartAndAwaitEnd(host, GetParam());
            Service.ClearFaults();
            ASSERT_EQ(NameOf(outcome), NameOf(Outcome::Popup));
            const std::vector<BridgeEvent> popups = host.Events("OnLoadingError");
            EXPECT_EQ(Engine::JsonValue::Parse(popups.back().Text)["id"], "SkuFailedPopup");
            EXPECT_TRUE(host.Has("PrimaryButton")) << "the popup is not on screen";
            EXPECT_TRUE(host.Has("LoadingScreen(Clone)")) << "the popup stands over the loading screen";
            EXPECT_THAT(Warnings, testing::Contains(testing::HasSubstr("Start experience failed")));
            Leave(host, outcome);

            Errors.clear();
            const Outcome again = StartAndAwaitEnd(host, GetParam());
            EXPECT_EQ(NameOf(again), NameOf(Outcome::Product));
            EXPECT_THAT(Errors, testing::IsEmpty());
            Leave(host, again);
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
    // Read on a worker as they come, and refused there before a brick is made.
    {"instructions with 100,000 bricks in one step",
     [](SampleService& service, const std::string& product) {
         return Hostile::InstructionsWithBricksInOneStep(service.Content(), product, 100'000);
     }},
};

// The service sends a document that counts far more than any product: the start fails with its popup, as for a
// damaged document, for the count that it names, while the loading screen keeps drawing: the document is read on a
// worker, and no frame of the start or of leaving it reads more than the product's own small documents. Neither the
// reading nor the unloading holds much more memory than a start does.
TEST_P(FailingService, ADocumentThatCountsPastItsCeilingFailsTheStartWithItsPopup) {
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

        const Clock::time_point leaving = Clock::now();
        Leave(host, outcome);
        const Clock::duration left = Clock::now() - leaving;
        EXPECT_GT(watch.Frames(), 10);
        EXPECT_LT(watch.MostRead(), MOST_READ_IN_A_FRAME) << "a frame read the document on the main thread";
        EXPECT_LT(watch.MostWork(), MOST_WORK_IN_A_FRAME) << "a frame worked on the document on the main thread";
        EXPECT_LT(PeakMemory() - memoryBefore, MOST_MEMORY_GAINED);
        fmt::print("{}: the popup after {:.1f} s, the exit after {:.1f} s more, {} KiB read in one frame on the main "
                   "thread at most and {:.0f} ms of its processor time, {} MiB of peak memory gained\n",
                   overcount.Name, std::chrono::duration<double>(starting).count(),
                   std::chrono::duration<double>(left).count(), watch.MostRead() >> 10, watch.MostWork() * 1000,
                   (PeakMemory() - memoryBefore) / Engine::Limits::MEBIBYTE);
        Service.ClearFaults();
    }
}

/// What a hostile service sends in place of one kind of answer, and how much of it the library may take in.
struct Excess {
    std::string Name;
    /// Text of the targets that it befalls; every such request meets it.
    std::string Route;
    Fault Harm;
    /// What may be under way at once: the ceiling of the kind of answer, or of all answers together where many come.
    std::size_t Ceiling = 0;
    /// The start ends in the popup. Otherwise the product opens without what failed.
    bool EndsInPopup = true;
    std::string Product = Sku::CAR;
    /// Made as the case runs, a document too large to make for every case, from the service's own where it needs
    /// that: the body of the harm.
    std::string (*Body)(SampleService& service) = nullptr;
    /// Where the harm is a document that is read, how the plain failure of the same answer ends, if otherwise: a
    /// manifest that is read opens the product, and one that fails ends the start.
    std::optional<bool> FailureEndsInPopup;
};

void PrintTo(const Excess& excess, std::ostream* out) { *out << excess.Name; }

constexpr std::size_t GIGABYTE = std::size_t{1} << 30;
/// What a start that fails early may hold beyond the ceiling, though the same start with a plain failure holds less:
/// what the service builds for its answers, and the buffers of the network.
constexpr std::size_t HELD_BY_A_START = std::size_t{128} << 20;

/// Misc data of the current layout for instructions and a path that no product has, with 100,000 steps in 4.5 MB: under
/// the ceiling of a document, and so read, but many seconds of work for the main thread under the sanitizers.
std::string MiscDataOfManySteps(SampleService&) {
    constexpr int STEPS = 100'000;
    std::string steps;
    for (int step = 0; step < STEPS; ++step)
        steps += fmt::format(R"({}{{"id":"step-{:06}","shouldIgnoreStep":false}})", step == 0 ? "" : ",", step);
    return fmt::format(R"({{"version":"2","id":"none","shouldAnimateBricks":true,"buildingInstructions":)"
                       R"([{{"id":"none","paths":[{{"id":"none","steps":[{}]}}]}}]}})",
                       steps);
}

/// A story of a path that no product has, whose hand-placed cameras name 100,000 steps in 7 MB: under the ceiling of a
/// document, and so read, but seconds of work for the main thread under the sanitizers.
std::string StoryOfManyCameraSteps(SampleService&) {
    constexpr int STEPS = 100'000;
    std::string steps;
    for (int step = 0; step < STEPS; ++step)
        steps += fmt::format(R"({}{{"StepGuid":"step-{:06}","CustomCameraGuid":"none","ExtraViews":[]}})",
                             step == 0 ? "" : ",", step);
    return fmt::format(R"({{"Updated":"2026-01-01T00:00:00Z","Paths":[{{"Uuid":"none","Name":"none",)"
                       R"("AdvancedCameraControls":{{"Steps":[{}],"CustomCameras":[]}}}}]}})",
                       steps);
}

/// A bundle manifest of 50,000 parts that no product has, in 5 MB: under the ceiling of a document, and so read, but
/// seconds of work for the main thread under the sanitizers.
std::string ManifestOfManyParts(SampleService&) {
    constexpr int PARTS = 50'000;
    std::string parts;
    for (int part = 0; part < PARTS; ++part)
        parts += fmt::format(
            R"({}{{"Id":"part-{:06}","Revision":"1","Platform":{{"Name":"desktop","Checksum":"{:032x}"}}}})",
            part == 0 ? "" : ",", part, part);
    return fmt::format(R"({{"generated":"2026-01-01T00:00:00Z","Bricks":[{}],"Decorations":[],"StickerSheets":[]}})",
                       parts);
}

/// The global documents, each with many entries for products and parts that no product has, in some megabytes: under
/// the ceiling of a document, and so read, but seconds of work for the main thread under the sanitizers. The
/// performance table, of 100,000:
std::string ManyProducts(SampleService&) {
    constexpr int PRODUCTS = 100'000;
    std::string products;
    for (int product = 0; product < PRODUCTS; ++product)
        products += fmt::format(R"({}{{"SkuId":"{}","Platforms":[]}})", product == 0 ? "" : ",", 700'000 + product);
    return fmt::format("[{}]", products);
}

/// The element data, of 50,000:
std::string ManyLookAlikes(SampleService&) {
    constexpr int ELEMENTS = 50'000;
    std::string conflicts;
    for (int element = 0; element < ELEMENTS; ++element)
        conflicts += fmt::format(R"({}{{"Id":"{}","Bricks":[{{"Id":"{}"}}]}})", element == 0 ? "" : ",",
                                 700'000 + element, 800'000 + element);
    return fmt::format(R"({{"ConflictingElements":{{"Configurations":[{{"Id":"none","Conflicts":[{}]}}]}},)"
                       R"("AlignmentElements":{{"Axels":[],"Beams":[],"Panels":[]}}}})",
                       conflicts);
}

/// The special materials, of 100,000:
std::string ManySpecialParts(SampleService&) {
    constexpr int PARTS = 100'000;
    std::string parts;
    for (int part = 0; part < PARTS; ++part)
        parts += fmt::format(R"({}{{"brickId":{},"parts":[]}})", part == 0 ? "" : ",", 700'000 + part);
    return fmt::format(R"({{"bricks":[{}]}})", parts);
}

/// The service's own configuration, which names 100,000 more services that the library does not know, in 8 MB.
std::string ManyServices(SampleService& service) {
    constexpr int SERVICES = 100'000;
    const std::optional<Engine::Bytes> own = service.Content().Read(QudaPlatform::Samples::Paths::CONFIGURATION);
    Engine::JsonValue document = Engine::JsonValue::Parse(Engine::Strings::Replace(
        std::string(Engine::AsText(own.value())), QudaPlatform::Samples::WRITTEN_ORIGIN, service.Origin()));
    Engine::JsonValue configuration = document["configuration"];
    Engine::JsonValue assets = configuration["assets"];
    for (int index = 0; index < SERVICES; ++index)
        assets.Add(Engine::JsonValue::Object(
            {{"name", fmt::format("unused_{:06}", index)}, {"url", service.Url("/files/unused.json")}}));
    configuration.Set("assets", std::move(assets));
    document.Set("configuration", std::move(configuration));
    return document.ToString();
}

/// The service's own dependency graph of the product, which goes on with 100,000 sub-models that it does not have, in
/// 6 MB.
std::string GraphOfManySubModels(SampleService& service) {
    constexpr int SUB_MODELS = 100'000;
    const std::optional<Engine::Bytes> own =
        service.Content().Read(QudaPlatform::Samples::Paths::DependencyGraph(Sku::ANIMALS));
    Engine::JsonValue graph = Engine::JsonValue::Parse(Engine::AsText(own.value()));
    Engine::JsonValue entries = graph["BuildGraph"];
    for (int index = 0; index < SUB_MODELS; ++index)
        entries.Add(Engine::JsonValue::Object({{"Name", fmt::format("Unused {:06}", index)},
                                               {"Id", fmt::format("unused-{:06}", index)},
                                               {"Unlocks", Engine::JsonValue::Array()}}));
    graph.Set("BuildGraph", std::move(entries));
    return graph.ToString();
}

std::vector<Excess> Excesses() {
    using Engine::Limits::LARGEST_DOCUMENT;
    using Engine::Limits::LARGEST_REST_ANSWER;
    using enum Fault::Damage;
    const std::size_t bundle = Engine::Limits::LARGEST_BUNDLE_DEFAULT;
    // Twenty bundles arrive at once.
    const std::size_t underWay = Engine::Limits::LARGEST_BODIES_UNDER_WAY;
    const std::size_t headers = Engine::Limits::LARGEST_HEADERS;
    return {
        {"ABundleOfTwoGigabytes", "/bricks/", {.Harm = Padded, .Size = 2 * GIGABYTE}, bundle},
        {"ABundleWithoutEnd", "/bricks/", {.Harm = Endless}, underWay},
        {"ARecipeWithoutEnd", RECIPE, {.Harm = Endless}, LARGEST_DOCUMENT},
        {"AManifestThatUnpacksToAGigabyte", MANIFEST, {.Harm = Bomb, .Size = GIGABYTE}, LARGEST_DOCUMENT},
        {"ARecipeOf300Megabytes", RECIPE, {.Harm = Padded, .Size = 300 << 20}, LARGEST_DOCUMENT},
        {"AManifestOf300Megabytes", MANIFEST, {.Harm = Padded, .Size = 300 << 20}, LARGEST_DOCUMENT},
        {"ARecipeWithAMillionHeaderLines", RECIPE, {.Harm = ManyHeaders, .Size = 1'000'000}, headers},
        {"ARecipeAByteASecond", RECIPE, {.Harm = Trickle}, 0},
        {"ABundleAByteASecond", "/bricks/", {.Harm = Trickle}, underWay},
        {"AMiscAnswerOf300Megabytes", "/api/v1/Misc", {.Harm = Padded, .Size = 300 << 20}, LARGEST_DOCUMENT, false},
        {"AMiscAnswerOfManySteps", "/api/v1/Misc", {}, LARGEST_DOCUMENT, false, Sku::CAR, &MiscDataOfManySteps},
        {"AStoryOfManyCameraSteps", STORY, {}, LARGEST_DOCUMENT, false, Sku::CAR, &StoryOfManyCameraSteps},
        {"AManifestOfManyParts", MANIFEST, {}, LARGEST_DOCUMENT, false, Sku::CAR, &ManifestOfManyParts, true},
        {"APerformanceTableOfManyProducts", PERFORMANCE, {}, LARGEST_DOCUMENT, false, Sku::CAR, &ManyProducts},
        {"ElementDataOfManyLookAlikes", ELEMENTS, {}, LARGEST_DOCUMENT, false, Sku::CAR, &ManyLookAlikes},
        // Kept for the starts after it. Failing plainly, either document fails the start with its popup.
        {"SpecialMaterialsOfManyParts", MATERIALS, {}, LARGEST_DOCUMENT, false, Sku::CAR, &ManySpecialParts, true},
        {"AConfigurationOfManyServices", CONFIGURATION, {}, LARGEST_DOCUMENT, false, Sku::CAR, &ManyServices, true},
        {"AGraphOfManySubModels", GRAPH, {}, LARGEST_DOCUMENT, false, Sku::ANIMALS, &GraphOfManySubModels, true},
        {"MusicWithoutEnd", "Music.mp3", {.Harm = Endless}, Engine::Limits::LARGEST_SOUND, true, Sku::WORKSHOP},
        {"AFilmWithoutEnd", ".mp4", {.Harm = Endless}, Engine::Limits::LARGEST_FILM, false, Sku::WORKSHOP},
    };
}

/// What one start took.
struct StartFigures {
    /// Of the memory that the process has allocated: the most that it held beyond what it held at the start.
    std::size_t Gained = 0;
    /// The most that one frame read on the main thread, in bytes of JSON and XML.
    std::uint64_t MostRead = 0;
    /// All that the frames read there, and how many of them read anything.
    std::uint64_t Read = 0;
    int FramesThatRead = 0;
    /// The most processor time that the main thread spent on one frame.
    double MostWork = 0;
    /// Measured, and told, but never judged: on a loaded machine a frame takes as long as the machine lets it. Its
    /// processor time above is what the frame costs.
    Engine::Seconds LongestFrame{0};
    Engine::Seconds Duration{0};
    bool ShowedPopup = false;
};

/// A cold start against a service that sends too much, or too slowly.
struct BoundedService : ColdStarts, testing::WithParamInterface<Excess> {
    /// Runs frames until the popup, or until the loading screen has gone and the requests of the route have ended,
    /// counting what each reads on the main thread and the processor time that it takes there. The first start of a
    /// data folder asks for the route whatever it shows first.
    StartFigures PlayStart(Driver& host, const std::string& product, const std::string& route, bool isFirst) {
        Service.ClearRequests();
        const std::size_t since = host.Events().size();
        const auto has = [&](std::string_view event) {
            return std::any_of(host.Events().begin() + static_cast<std::ptrdiff_t>(since), host.Events().end(),
                               [&](const BridgeEvent& sent) { return sent.Name == event; });
        };
        // The start film plays once a data folder, so a later start may never ask for the route. Once the loading
        // screen has gone, only the library's own doing could still ask for it: the start has ended when that has had
        // its time on the library's clock, counted in the frames that began with nothing under way, which a slow
        // machine does not shorten.
        double quiet = 0;
        const auto hasEnded = [&] {
            if (has("OnLoadingError")) return true;
            if (!has("OnHideLoadingScreen")) return false;
            const bool isAsked = Service.CountOf(route) > 0 || (!isFirst && quiet > QUIET_AFTER_LOADING);
            return isAsked && Service.OpenRequests() == 0;
        };
        StartFigures figures;
        const std::size_t atStart = Soak::AllocatedBytes();
        std::size_t peak = atStart;
        host.Start({product});
        const auto start = std::chrono::steady_clock::now();
        while (!hasEnded() && host.IsRunning()) {
            if (std::chrono::steady_clock::now() - start > PATIENCE) {
                ADD_FAILURE() << "the start has not ended in " << PATIENCE.count() << " s";
                break;
            }
            const auto before = std::chrono::steady_clock::now();
            const std::uint64_t readBefore = Engine::FrameLoop::BytesReadOnMainThread();
            const double workBefore = ThreadProcessorSeconds();
            const bool isQuiet =
                has("OnHideLoadingScreen") && !Engine::FrameLoop::HasBackgroundWork() && Service.OpenRequests() == 0;
            const double clock = host.Seconds();
            host.RunFrame();
            if (isQuiet) quiet += host.Seconds() - clock;
            figures.MostWork = std::max(figures.MostWork, ThreadProcessorSeconds() - workBefore);
            const std::uint64_t read = Engine::FrameLoop::BytesReadOnMainThread() - readBefore;
            figures.MostRead = std::max(figures.MostRead, read);
            figures.Read += read;
            figures.FramesThatRead += read > 0;
            figures.LongestFrame =
                std::max<Engine::Seconds>(figures.LongestFrame, std::chrono::steady_clock::now() - before);
            peak = std::max(peak, Soak::AllocatedBytes());
        }
        figures.Duration = std::chrono::steady_clock::now() - start;
        figures.Gained = peak - atStart;
        figures.ShowedPopup = has("OnLoadingError");
        return figures;
    }

    /// Only stops a start that hangs. Three attempts that each give up on a stalled answer after 10 s of the
    /// network's clock take half a minute whatever the machine's load, where the time-out of a whole content request,
    /// 40 s doubled at each retry, would take 280 s: this lies between, with room for the frames of a loaded machine.
    static constexpr auto PATIENCE = 200s;
    /// How long of the library's clock, with nothing under way, a later start that has not asked for the route is
    /// given after its loading screen to ask.
    static constexpr double QUIET_AFTER_LOADING = 5;
};

// The same answer failing plainly, with a status, tells what the library holds anyway on the way that the failure
// takes. A healthy start then shows that nothing of what was refused was kept, and that what was read and kept is not
// read again on the main thread. The product is opened once before all three, so that what the first drawing of a
// process sets up, the GL driver's shaders, falls in none of them.
TEST_P(BoundedService, TakesInNoMoreThanItsCeilingKeepsDrawingAndShowsThePopup) {
    const Excess& excess = GetParam();
    {
        // In a data folder of its own, since its downloads would be found in the cache.
        Driver first(Fresh());
        const Outcome opened = StartAndAwaitEnd(first, excess.Product);
        ASSERT_EQ(NameOf(opened), NameOf(Outcome::Product));
        Leave(first, opened);
    }
    Driver host(Fresh());
    SettledCounts(host);
    bool isFirst = true;
    const auto play = [&](std::optional<Fault> fault) {
        if (fault) {
            fault->Route = excess.Route;
            Service.Inject(*fault);
        }
        const StartFigures figures = PlayStart(host, excess.Product, excess.Route, isFirst);
        isFirst = false;
        Service.ClearFaults();
        // Until the popup stands, or the loading screen has gone from over the product.
        const auto shown = [&] {
            return figures.ShowedPopup ? host.Has("PrimaryButton") : !host.Has("LoadingScreen(Clone)");
        };
        host.WaitUntil(shown, figures.ShowedPopup ? "the popup" : "the product without its loading screen", 30);
        if (const char* folder = std::getenv("QUDA_PICTURES"); folder && fault)
            host.Screenshot(std::filesystem::path(folder) / (excess.Name + (fault->Status ? "-plain" : "") + ".png"));
        Leave(host, figures.ShowedPopup ? Outcome::Popup : Outcome::Product);
        SettledCounts(host);
        return figures;
    };
    Fault harm = excess.Harm;
    if (excess.Body) harm.Body = excess.Body(Service);
    const StartFigures harmed = play(harm);
    const StartFigures plain = play(Fault{.Status = 500});
    Errors.clear();
    const StartFigures healthy = play(std::nullopt);

    fmt::print(
        "{}: the start ended after {:.1f} s, held {} MB more at its peak, read {} KiB in one frame on the main "
        "thread at most, and its longest frame took {:.0f} ms; with a plain failure {} MB, {} KiB and {:.0f} ms, "
        "and healthy {} MB, {} KiB and {:.0f} ms\n",
        excess.Name, harmed.Duration.count(), harmed.Gained >> 20, harmed.MostRead >> 10,
        harmed.LongestFrame.count() * 1000, plain.Gained >> 20, plain.MostRead >> 10, plain.LongestFrame.count() * 1000,
        healthy.Gained >> 20, healthy.MostRead >> 10, healthy.LongestFrame.count() * 1000);
    EXPECT_EQ(harmed.ShowedPopup, excess.EndsInPopup);
    EXPECT_EQ(plain.ShowedPopup, excess.FailureEndsInPopup.value_or(excess.EndsInPopup));
    EXPECT_FALSE(healthy.ShowedPopup);
    EXPECT_THAT(Errors, testing::IsEmpty());
    const std::size_t heldAnyway = std::max({plain.Gained, healthy.Gained, HELD_BY_A_START});
    // As a body grows, its old room and its new one are held together for a moment: two thirds of its ceiling more.
    EXPECT_LT(harmed.Gained, excess.Ceiling * 5 / 3 + heldAnyway);
    // What was sent is read on a worker, or refused before it is read: no frame reads more on the main thread than the
    // product's own documents. A document that was read and kept is not read there by the healthy start either.
    EXPECT_LT(harmed.MostRead, MOST_READ_IN_A_FRAME) << "a frame of the harmed start read it on the main thread";
    EXPECT_LT(plain.MostRead, MOST_READ_IN_A_FRAME);
    EXPECT_LT(healthy.MostRead, MOST_READ_IN_A_FRAME) << "a frame of the healthy start read what was kept";
    // Nor does any frame work on it there once it has been read, nor does a start read a document again and again.
    for (const auto& [name, start] : {std::pair("harmed", &harmed), {"plain", &plain}, {"healthy", &healthy}}) {
        fmt::print("{}, {}: {} KiB read on the main thread in {} frames, and {:.0f} ms of its processor time in one "
                   "frame at most\n",
                   excess.Name, name, start->Read >> 10, start->FramesThatRead, start->MostWork * 1000);
        EXPECT_LT(start->MostWork, MOST_WORK_IN_A_FRAME)
            << "a frame of the " << name << " start worked on the main thread";
        EXPECT_LT(start->Read, MOST_READ_IN_A_START)
            << "the " << name << " start read on the main thread again and again";
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, BoundedService, testing::ValuesIn(Excesses()),
                         [](const auto& info) { return info.param.Name; });

// Were the file read, the product would open from it.
TEST_F(ColdStarts, AnInstructionsAddressOfAFileOutsideTheLibrarysFoldersIsNotRead) {
    const Engine::HttpResponse recipe = Engine::SendBlocking({Service.Url(RECIPE_OF_THE_CAR)});
    ASSERT_TRUE(recipe.IsSuccess()) << recipe.Error;
    Engine::JsonValue altered = Engine::JsonValue::Parse(recipe.Text());
    const std::filesystem::path outside =
        std::filesystem::temp_directory_path() / fmt::format("quda-outside-{}", getpid());
    std::filesystem::create_directories(outside);
    const Engine::ScopeExit removal([&] { std::filesystem::remove_all(outside); });
    Engine::JsonValue moved = Engine::JsonValue::Array();
    for (Engine::JsonValue instructions : altered["BuildingInstructions"].Items()) {
        const std::string address = instructions["Url"].AsString();
        const std::filesystem::path file = outside / Engine::Uri::Parse(address).Segments().back();
        Engine::Files::WriteBytes(file, Engine::SendBlocking({address}).Body);
        instructions.Set("Url", Engine::Uri::Parse(file.string()).AbsoluteUri());
        moved.Add(std::move(instructions));
    }
    ASSERT_GT(moved.Size(), 0u);
    altered.Set("BuildingInstructions", std::move(moved));
    Driver host(Fresh());
    for (const auto& folder : {Engine::Folders::Data(), Engine::Folders::Persistent(), Engine::Folders::Streaming()})
        ASSERT_FALSE(outside.string().starts_with(folder.string())) << folder;
    Service.Inject({.Route = RECIPE, .Body = altered.ToString()});

    EXPECT_EQ(NameOf(StartAndAwaitEnd(host, Sku::CAR)), NameOf(Outcome::Popup));
    Service.ClearFaults();
    Leave(host, Outcome::Popup);
}

/// The most that the copies of a crowded step may hold over the car itself. It is judged with the software rasteriser
/// drawing on the calling thread: its own threads hold the triangles that they have been handed until they have drawn
/// them, longer the busier the machine is, and a GPU holds none of them.
constexpr std::size_t MOST_MEMORY_GAINED = 64 * Engine::Limits::MEBIBYTE;

/// Before the first host starts, for as long as it lives.
struct RasteriseOnTheCallingThread : EnvironmentVariable {
    RasteriseOnTheCallingThread() : EnvironmentVariable("LP_NUM_THREADS", "0") {}
};

/// What the pictures of a car's first steps cost: the meshes that they drew, one for each step, and the growth of the
/// peak memory of the process over them.
struct StepsDrawn {
    std::vector<int64_t> Meshes;
    std::size_t MemoryGained = 0;
};

StepsDrawn DrawFirstSteps(Driver& host, int steps) {
    StepsDrawn drawn;
    const std::size_t memoryBefore = PeakMemory();
    QudaHostApp::Tour tour(host, Sku::CAR);
    tour.OnStep = [&](const QudaHostApp::PathState& path) {
        if (static_cast<int>(drawn.Meshes.size()) >= path.Step) return;
        const int64_t before = Engine::Graphics::DrawnMeshCount();
        host.Screenshot(Engine::Folders::Data() / fmt::format("step-{}.png", path.Step));
        drawn.Meshes.push_back(Engine::Graphics::DrawnMeshCount() - before);
    };
    EXPECT_TRUE(tour.OpenCard({.SubModel = "Car", .Name = "Car"}));
    tour.BuildToStep(steps);
    drawn.MemoryGained = PeakMemory() - memoryBefore;
    return drawn;
}

// A step that brings as many bricks as a step may, all in one place, opens and is built on: the copies draw nothing
// that the brick that they stand in does not draw already, and the device holds at most 64 MiB more than for the car
// itself. Drawn, each copy covered every pixel of the brick again, and the driver kept every triangle of them until
// the picture was done: 2 GB and seconds a picture.
TEST_F(ColdStarts, AStepOfAsManyBricksAsItMayBringInOnePlaceOpensAndIsBuiltOn) {
    constexpr int STEPS = 3;
    const RasteriseOnTheCallingThread rasteriser;
    StepsDrawn healthy;
    {
        Driver host(Fresh());
        ASSERT_EQ(NameOf(StartAndAwaitEnd(host, Sku::CAR)), NameOf(Outcome::Product));
        healthy = DrawFirstSteps(host, STEPS);
        host.Exit();
    }
    const Hostile::Document document =
        Hostile::InstructionsWithCopiesInOneStep(Service.Content(), Sku::CAR, Engine::Limits::MOST_STEP_BRICKS);
    Service.Inject({.Route = document.Route, .Body = document.Body});
    Driver host(Fresh());
    Errors.clear();
    ASSERT_EQ(NameOf(StartAndAwaitEnd(host, Sku::CAR)), NameOf(Outcome::Product));
    const StepsDrawn stacked = DrawFirstSteps(host, STEPS);
    host.Exit();
    Service.ClearFaults();

    EXPECT_THAT(Errors, testing::IsEmpty());
    // The parts panel's entries differ, and the brick's three renderers may stand apart in batches of their own.
    constexpr int64_t MOST_MESHES_MORE = 12;
    ASSERT_EQ(stacked.Meshes.size(), healthy.Meshes.size());
    for (std::size_t step = 0; step < stacked.Meshes.size(); ++step)
        EXPECT_LE(stacked.Meshes[step], healthy.Meshes[step] + MOST_MESHES_MORE)
            << "the meshes drawn at step " << step + 1;
    EXPECT_LT(stacked.MemoryGained, MOST_MEMORY_GAINED);
    fmt::print("{} bricks in one place: {} meshes drawn in the pictures of {} steps, {} for the car; {} MiB of peak "
               "memory gained\n",
               Engine::Limits::MOST_STEP_BRICKS, fmt::join(stacked.Meshes, ", "), STEPS,
               fmt::join(healthy.Meshes, ", "), stacked.MemoryGained / Engine::Limits::MEBIBYTE);
}

/// Cold starts of the car from a service whose first step of it brings as many bricks as a step may: copies of one
/// brick.
struct CrowdedSteps : ColdStarts {
    const RasteriseOnTheCallingThread Rasteriser;

    /// Opens the car with the copies placed so, and builds its first steps; the device holds at most 64 MiB more for
    /// them than for the car itself, built first.
    void ExpectTheCarToOpenWithinItsMemory(Hostile::Placement placement) {
        constexpr int STEPS = 3;
        {
            Driver healthy(Fresh());
            ASSERT_EQ(NameOf(StartAndAwaitEnd(healthy, Sku::CAR)), NameOf(Outcome::Product));
            DrawFirstSteps(healthy, STEPS);
            healthy.Exit();
        }
        const Hostile::Document document = Hostile::InstructionsWithCopiesInOneStep(
            Service.Content(), Sku::CAR, Engine::Limits::MOST_STEP_BRICKS, placement);
        Service.Inject({.Route = document.Route, .Body = document.Body});
        Driver host(Fresh());
        Errors.clear();
        ASSERT_EQ(NameOf(StartAndAwaitEnd(host, Sku::CAR)), NameOf(Outcome::Product));
        const StepsDrawn drawn = DrawFirstSteps(host, STEPS);
        host.Exit();
        Service.ClearFaults();

        EXPECT_THAT(Errors, testing::IsEmpty());
        ASSERT_EQ(drawn.Meshes.size(), std::size_t{STEPS});
        EXPECT_LT(drawn.MemoryGained, MOST_MEMORY_GAINED);
        fmt::print("{} bricks: {} meshes drawn in the pictures of {} steps; {} MiB of peak memory gained\n",
                   Engine::Limits::MOST_STEP_BRICKS, fmt::join(drawn.Meshes, ", "), STEPS,
                   drawn.MemoryGained / Engine::Limits::MEBIBYTE);
    }
};

// Each copy a hair from the one before covers the brick's pixels again, as many times as there are copies, and the
// driver kept every triangle where it covered a pixel until the picture was done: 1.6 GB for 5,000 of them.
TEST_F(CrowdedSteps, CopiesOfABrickEachAHairFromTheLastOpenAndAreBuiltOn) {
    ExpectTheCarToOpenWithinItsMemory(Hostile::Placement::AHairApart);
}

// Bricks side by side, each in a place of its own, as a real step would place them, each outlined on its own.
TEST_F(CrowdedSteps, CopiesOfABrickSideBySideOpenAndAreBuiltOn) {
    ExpectTheCarToOpenWithinItsMemory(Hostile::Placement::SideBySide);
}

std::vector<std::string> ProductsUnderFaults() {
    const char* listed = std::getenv("QUDA_FAULT_PRODUCTS");
    return Engine::Strings::Split(listed && *listed ? listed : Sku::CAR, ',');
}

INSTANTIATE_TEST_SUITE_P(Products, FailingService, testing::ValuesIn(ProductsUnderFaults()));

} // namespace
} // namespace Testing
