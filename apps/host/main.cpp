/*
 * Turns the command line into one run of the library inside a host app and reports the outcome on
 * standard output and standard error. `main` has `Declare` bind options to an `Arguments`, and
 * `Run` then serves or addresses the content, composes the settings, opens a window unless
 * headless and creates the `Driver`. From there the run is an export, a tour alone or together, a
 * script, a short start check or free play in the window. The library's events pass through
 * `Report` on the way. Failures travel as exceptions up to `main`, which prints them and returns
 * 1.
 */
#include "engine/core/Limits.h"
#include "engine/json/JsonValue.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"
#include "engine/text/Guid.h"
#include "host/Window.h"
#include "host/driver/Script.h"
#include "host/driver/TogetherTour.h"
#include "host/driver/Tour.h"
#include "samples/publishing/GeneratedContent.h"
#include "samples/service/ContentService.h"

#include <CLI/CLI.hpp>

#include <algorithm>

/// In sanitizer builds: drivers, the window system and font caches keep memory until the process ends.
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions() {
    // One `leak:` pattern a line; LeakSanitizer drops a leak when a pattern matches part of a
    // module, function or source file name in its allocation stack. A new entry therefore needs
    // its own `\n`.
    return "leak:_dri.so\nleak:libEGL_mesa\nleak:libLLVM\nleak:libfontconfig\nleak:libSDL2\nleak:libX11\nleak:"
           "libdbus\n";
}
// Keeps the sanitizer from listing the suppressions that it matched at the end of each run.
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace QudaHostApp {
namespace {

using Engine::JsonValue;
namespace Samples = QudaPlatform::Samples;

// Compared for equality with an `OnVexelLog` event's `Number`, so entries of other severities are
// not printed as errors.
constexpr int ERROR_SEVERITY = 3;

// What the command line asks for. `Declare` hands CLI11 references to these fields, so the object
// must stay in place until parsing is done. An empty string, path or vector means that the option
// was not given, and `Run` branches on that.
struct Arguments {
    QudaHostApp::Launch Launch{.Product = Samples::Sku::CAR};
    bool BuildsTogether = false;
    // Kept apart from `Launch`, and copied into it by `Run` only with `--together`.
    CoBuildingLaunch Together;
    DriverOptions Options;
    std::string Device = "phone";
    std::string ContentUrl;
    std::string ScriptFile;
    std::filesystem::path TourFolder;
    std::string Export;
    std::string ExportOptions;
    // Held as text, so that a code with leading zeros, such as 001234, keeps all six digits.
    std::string PartyCode;
    int PartySize = 2;
    double Pace = 0;
    std::vector<std::pair<std::string, int>> HeldSteps;
    std::pair<std::string, std::string> StepHeldUntilLetGo;
    int ClosesAtStep = 0;
    bool SavesLast = false;
    bool Stays = false;
    bool IsHeadless = false;
    bool PrintsLimits = false;
    std::vector<int> WindowAt;
};

// The order of declarations matters: `excludes` with a name looks it up among the options declared
// so far and throws when it is not there, and `needs` takes the pointer of an option already
// added. The repeat policy below likewise reaches only options added after it, so it stands before
// the first.
void Declare(CLI::App& app, Arguments& arguments) {
    // A CLI11 check answers with an empty string for valid input and with the complaint otherwise;
    // the other lambda check below follows the same rule.
    const auto isUuid = [](const std::string& text) {
        return Engine::Guid::TryParse(text) ? "" : "not a UUID: " + text;
    };
    // Lets scripts/run put its own defaults in front of the user's options.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_flag("--limits", arguments.PrintsLimits,
                 "Print the library's waits and ceilings that a host's behaviour follows, as JSON, and exit");
    app.add_option("--product", arguments.Launch.Product, "The product number")->type_name("ID")->capture_default_str();
    app.add_flag("--continue", arguments.Launch.Continue,
                 "Go on where the user left off; on a tour together, in the party that the app had");
    app.add_flag("--previewer", arguments.Launch.Previewer, "Open the model previewer first");
    app.add_option("--device", arguments.Device, "The device to simulate")
        ->check(CLI::IsMember({"phone", "tablet"}))
        ->capture_default_str();
    app.add_option("--locale", arguments.Options.Locale, "The user's locale")->type_name("L")->capture_default_str();
    app.add_option("--user", arguments.Options.User, "Whose progress it is")->type_name("UUID")->check(isUuid);
    app.add_option("--data", arguments.Options.DataFolder, "Where progress and caches are kept")->type_name("DIR");
    app.add_option("--content", arguments.ContentUrl, "A content service, in place of the samples")->type_name("URL");
    app.add_flag("--headless", arguments.IsHeadless, "No window, no sound, simulated time");
    // Takes exactly two numbers, so `WindowAt` holds either none or a pair, which is what `Run`
    // tests for.
    app.add_option("--window-at", arguments.WindowAt, "Where the window's top left corner goes on the screen")
        ->type_name("X Y")
        ->expected(2)
        ->excludes("--headless");
    app.add_option("--script", arguments.ScriptFile, "Act it out, after the tour if there is one, then exit")
        ->type_name("")
        ->check(CLI::ExistingFile);
    // The pointer is kept because the options that only make sense on a tour name it in their
    // `needs`.
    CLI::Option* tour = app.add_option("--tour", arguments.TourFolder, "Build a product to its end, with screenshots")
                            ->type_name("DIR")
                            ->excludes("--previewer");
    app.add_option("--events", arguments.Options.EventsFile, "Write each event as a JSON line")->type_name("FILE");
    CLI::Option* exporting =
        app.add_option("--export", arguments.Export,
                       "Photograph every step of the product's first path with these exporter settings, made if new")
            ->type_name("NAME")
            ->excludes("--script", "--previewer", "--tour", "--continue");
    app.add_option("--export-options", arguments.ExportOptions,
                   "Option words of the export, such as \"exportforaudio\"")
        ->type_name("WORDS")
        ->needs(exporting);

    // The co-building options below hang on this flag: giving one of them without `--together` is
    // a parse error instead of being passed over in silence.
    CLI::Option* together =
        app.add_flag("--together", arguments.BuildsTogether, "Build together with others, through a co-building server")
            ->excludes("--previewer");
    app.add_option("--session", arguments.Together.SessionId, "Join this co-building session again")
        ->type_name("ID")
        ->needs(together);
    app.add_flag("--local-server", arguments.Together.UseLocalServer, "Build together with the simulated server")
        ->needs(together);
    app.add_option("--backend", arguments.Together.ServiceBackend, "The co-building configuration to use")
        ->check(CLI::IsMember({"production", "protected", "qa", "dev"}))
        ->capture_default_str()
        ->needs(together);
    app.add_flag("--reset-session", arguments.Together.ResetSession, "Forget the product's co-building session first")
        ->needs(together);
    app.add_option("--join", arguments.PartyCode, "On a tour together: join the party with this code, not host one")
        ->type_name("CODE")
        ->check([](const std::string& code) {
            return code.size() == 6 && std::ranges::all_of(code, ::isdigit) ? "" : "not six digits: " + code;
        })
        ->needs(together, tour);
    // The count includes the host, hence the lower bound of 2. Only `HostParty` takes it, so it
    // cannot be combined with `--join`.
    app.add_option("--party", arguments.PartySize, "On a tour together as its host: how many build, the host too")
        ->type_name("N")
        ->check(CLI::Range(2, 8))
        ->capture_default_str()
        ->needs(together, tour)
        ->excludes("--join");
    app.add_option("--pace", arguments.Pace, "On a tour together: the seconds that each step is looked at")
        ->type_name("S")
        ->check(CLI::Range(0.0, 60.0))
        ->needs(together, tour);
    // Overrides the take-last default, or a second `--hold-step` would replace the first. The
    // range check is tied to index 1, the number, and leaves the name at index 0 unchecked.
    app.add_option("--hold-step", arguments.HeldSteps,
                   "On a tour together: whenever the server deals the step of this name, stay on it until N "
                   "sub-builds of the party are finished, then build the rest of its sub-build without the pace; once "
                   "for each name")
        ->type_name("NAME N")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check(CLI::Range(1, 100).application_index(1))
        ->needs(together, tour);
    app.add_option("--hold-step-until", arguments.StepHeldUntilLetGo,
                   "On a tour together: whenever the server deals the step of this name, stay on it until the file "
                   "exists, then build it at once")
        ->type_name("NAME FILE")
        ->needs(together, tour);
    app.add_option("--close-at-step", arguments.ClosesAtStep,
                   "On a tour together: close the app as the builder's Nth step comes, before building it")
        ->type_name("N")
        ->check(CLI::Range(1, 1000))
        ->needs(together, tour);
    app.add_flag("--save-photo-last", arguments.SavesLast,
                 "On a tour together: save the group photo only once the other builders have left the party")
        ->needs(together, tour);
    // Excluding `--headless` is what guarantees a window: the staying loop at the end of `Run`
    // dereferences it without a test.
    app.add_flag("--stay", arguments.Stays,
                 "On a tour: stay on its last screen once it is done, until the window closes")
        ->needs(tour)
        ->excludes("--headless");
}

/// The caches are keyed by address, so another port is taken only when the usual one is busy.
std::unique_ptr<Samples::ContentService> ServeSamples() {
    // A `quda-samples` folder beside the asset folder takes the place of the generated content as
    // a whole; the two are not merged.
    const std::filesystem::path written = Engine::AssetPath().parent_path() / "quda-samples";
    std::shared_ptr<Samples::ContentSource> content = std::make_shared<Samples::GeneratedContent>();
    if (Engine::Files::DirectoryExists(written)) content = std::make_shared<Samples::FolderContent>(written);
    try {
        // Only an `IOException` leads to the second attempt without a fixed port. The caller must
        // therefore ask the service for its origin and not assume the default port.
        return std::make_unique<Samples::ContentService>(content, Samples::DEFAULT_PORT);
    } catch (const Engine::IOException&) {
        return std::make_unique<Samples::ContentService>(content);
    }
}

/// Every address of the samples follows the content service: `quda-samples serve` answers the co-building REST routes
/// beside the content, and its WebSocket on the next port.
std::string SettingsFor(const std::string& contentUrl) {
    // Keeps every key of the shipped origins and gives each the same address, so a new origin in
    // the settings is redirected without a change here.
    JsonValue origins = JsonValue::Object();
    const JsonValue shipped = Engine::Settings::Get("origins");
    for (const Engine::JsonMember& origin : shipped.Members()) origins.Set(origin.Key, contentUrl);
    JsonValue services = JsonValue::Object();
    // The text after the last colon counts as the port if it reads as a number. Without a port
    // that colon is the scheme's, what follows is no number, and `port` stays empty.
    const std::size_t colon = contentUrl.rfind(':');
    const std::optional<int> port =
        colon == std::string::npos ? std::nullopt : JsonValue(contentUrl.substr(colon + 1)).TryAs<int>();
    // Dropping the first four characters, `http`, and putting `ws` in front turns `http` into `ws`
    // and `https` into `wss`, as the `s` is kept. Port 8080 gives 8081 for the socket. This relies
    // on `contentUrl` beginning with `http`.
    const std::string socketUrl =
        port ? fmt::format("ws{}:{}{}", contentUrl.substr(4, colon - 4), *port + 1, Samples::CO_BUILDING_PATH) : "";
    const JsonValue shippedServices = Engine::Settings::Get("coBuilding.services");
    for (const Engine::JsonMember& service : shippedServices.Members()) {
        // Every configured service gets the same REST address, whichever `--backend` is chosen.
        // Without a port the `webSocket` key is left out, not set to an empty address.
        JsonValue entry = JsonValue::Object({{"rest", contentUrl}});
        if (port) entry.Set("webSocket", socketUrl);
        services.Set(service.Key, entry);
    }
    // The catalogue that the co-building start asks where the configuration names none.
    const std::string products = Engine::Settings::GetString("coBuilding.productsEndpoint");
    JsonValue coBuilding = JsonValue::Object({{"services", services}});
    // Only an endpoint under the samples' own origin is moved, with its path kept behind the new
    // address. Any other endpoint is left out of these settings.
    if (products.starts_with(Samples::WRITTEN_ORIGIN))
        coBuilding.Set("productsEndpoint", contentUrl + products.substr(Samples::WRITTEN_ORIGIN.size()));
    return JsonValue::Object({{"origins", origins}, {"coBuilding", coBuilding}}).ToString();
}

// Runs for each event as it arrives, during tours, scripts and exports alike. Errors go to
// standard error, so that standard output keeps the lines that a calling program may read.
void Report(const BridgeEvent& event) {
    if (event.Name == "OnVexelLog" && event.Number == ERROR_SEVERITY) fmt::print(stderr, "error: {}\n", event.Text);
    if (const auto code = PartyCodeIn(event)) {
        fmt::print("party code {}\n", *code);
        // Standard output into a pipe is buffered in blocks; without the flush, whoever waits for
        // the code to start the joining devices would not see it while the party waits for them.
        std::fflush(stdout);
    }
    if (event.Name == "OnLoadingError") {
        const JsonValue failure = JsonValue::Parse(event.Text);
        fmt::print(stderr, "loading failed: {} {}\n", failure["title"].AsString(), failure["description"].AsString());
    }
    if (event.Name == "OnVexelLog" && event.Text.starts_with("[TIMING] total")) fmt::print("export: {}\n", event.Text);
    if (event.Name == "OnOpenUrl") fmt::print("open {}\n", JsonValue::Parse(event.Text)["url"].AsString());
}

// Passes when no `OnExitQuda` event has come, so it only says something once the library had the
// chance to refuse the device.
void RequireSupport(const Driver& driver, const std::string& product) {
    for (const BridgeEvent& report : driver.Events("OnExitQuda")) {
        if (!JsonValue::Parse(report.Text)["isQudaSupported"].AsBool())
            throw HostError(fmt::format("product {} is not supported on this device", product));
    }
}

// Plays the whole product alone and numbers its pictures in the order taken. A failure to load or
// a tour that gets stuck throws a `HostError`, so the closing line is printed only after a
// complete build.
void RunTour(Driver& driver, const std::string& product, const std::filesystem::path& folder) {
    constexpr int STEPS_BETWEEN_PICTURES = 5;
    std::filesystem::create_directories(folder);
    int pictures = 0;
    const auto photograph = [&](const std::string& subject) {
        driver.Screenshot(folder / fmt::format("{:03}-{}.png", ++pictures, subject));
    };

    Tour tour(driver, product);
    tour.OnStep = [&](const PathState& path) {
        fmt::print("{}: step {} of {}\n", path.Name, path.Step, path.StepCount);
        std::fflush(stdout);
        // Photographs steps 1, 6, 11 and so on, and the last one: a path of 12 steps gives
        // pictures of 1, 6, 11 and 12.
        if (path.Step % STEPS_BETWEEN_PICTURES == 1 || path.IsComplete()) {
            std::string name = path.Name;
            // The path's name becomes part of a file name, so its spaces turn into hyphens; the
            // copy leaves the path itself as it was.
            std::ranges::replace(name, ' ', '-');
            photograph(fmt::format("{}-step-{}", name, path.Step));
        }
    };
    tour.OnScreen = photograph;
    // A product that fails to load says so over its loading screen.
    driver.WaitUntil([&] { return !driver.Events("OnHideLoadingScreen").empty() || LoadingFailure(driver, product); },
                     "the first screen");
    // The wait above ends on either outcome, so the failure has to be ruled out before the first
    // picture.
    if (const auto failure = LoadingFailure(driver, product)) throw HostError(*failure);
    driver.Wait(2);
    photograph("start");
    tour.BuildAll();
    driver.Wait(4);
    photograph("end");
    fmt::print("Built product {}. {} screenshots are in {}\n", product, pictures, folder.string());
}

/// The settings file of an export, which the library marks processed at the end of the run.
std::filesystem::path ExportSettings(const DriverOptions& options, const std::string& name) {
    // Refuses a name that leads out of the folder, an empty one, which would leave a bare `.json`,
    // and one with a slash, even where it would stay inside the folder.
    const auto file = Engine::Files::ResolveInside(options.StreamingFolder / "ScreenshotParameters", name + ".json");
    if (!file || name.empty() || name.find('/') != std::string::npos)
        throw HostError(fmt::format("'{}' cannot name exporter settings", name));
    return *file;
}

// The export's outcome is read from its settings file, which therefore has to exist before the
// exporter starts and is read again afterwards.
void RunExport(Driver& driver, const Arguments& arguments) {
    const std::filesystem::path settings = ExportSettings(arguments.Options, arguments.Export);
    // An existing file is left untouched, so `--product` is written only into new settings.
    if (!Engine::Files::Exists(settings))
        Engine::Files::WriteText(settings, JsonValue::Object({{"SKU", arguments.Launch.Product}}).ToString());
    driver.StartExporter(arguments.Export, arguments.ExportOptions);
    // A long product takes a while; the library ends the experience when the run is over.
    constexpr double EXPORT_LIMIT_SECONDS = 4 * 3600;
    driver.WaitUntil([&] { return !driver.IsRunning(); }, "the end of the export", EXPORT_LIMIT_SECONDS);
    // That the library stopped running does not tell success from failure; the `Processed` mark
    // does.
    if (!JsonValue::Parse(Engine::Files::ReadText(settings))["Processed"].AsBool())
        throw HostError(fmt::format("the export '{}' broke off; the error lines above say why", arguments.Export));
    fmt::print("Exported product {} into {}\n", arguments.Launch.Product,
               (arguments.Options.DataFolder / "Screenshoter").string());
}

/// One device's share of a session, from the launcher to the saved group photo.
void RunTogetherTour(Driver& driver, const Arguments& arguments) {
    const std::filesystem::path& folder = arguments.TourFolder;
    std::filesystem::create_directories(folder);
    int pictures = 0;
    TogetherTour tour(driver);
    tour.Pace = arguments.Pace;
    // Inserting into the map keeps the first entry of a name: `A 2` followed by `A 5` holds step
    // `A` until 2 sub-builds are finished.
    tour.HeldSteps.insert(arguments.HeldSteps.begin(), arguments.HeldSteps.end());
    tour.StepHeldUntilLetGo = arguments.StepHeldUntilLetGo.first;
    tour.LetGoBy = arguments.StepHeldUntilLetGo.second;
    tour.ClosesAtStep = arguments.ClosesAtStep;
    tour.SavesLast = arguments.SavesLast;
    // Set before the tour begins, since screens are already told of on the way into the party. The
    // name is printed and flushed before the picture is taken, so a reader of that line cannot yet
    // count on the files. The picture and its text share one number, as only the first name raises
    // the count.
    tour.OnScreen = [&](const std::string& screen) {
        fmt::print("{}\n", screen);
        std::fflush(stdout);
        driver.Screenshot(folder / fmt::format("{:03}-{}.png", ++pictures, screen));
        // Beside each picture, what a touch could reach as it was taken: which screen it shows.
        Engine::Files::WriteText(folder / fmt::format("{:03}-{}.txt", pictures, screen), quda_tappable_names());
    };
    // `--continue` wins over a party code, and without either this device hosts.
    if (arguments.Launch.Continue) {
        tour.Rejoin();
    } else if (arguments.PartyCode.empty()) {
        tour.HostParty(arguments.PartySize);
    } else {
        tour.JoinParty(arguments.PartyCode);
    }
    // Returns on early endings too. The branches below tell them apart, and each that ends the
    // tour returns before the group photo, which needs a finished model.
    tour.BuildToCelebration();
    fmt::print("Hand-overs received: {} came with their picture, {} without\n", tour.ReceivedHandoversWithPicture(),
               tour.ReceivedHandoversWithoutPicture());
    fmt::print(
        "Hand-over screens: {} with their builders in place ({} of them with the next from the row), {} astray\n",
        tour.HandoversWithBuildersInPlace(), tour.NextHandoversWithBuildersInPlace(),
        tour.HandoversWithBuildersAstray());
    if (tour.IsToldLinkLost())
        fmt::print("Told that the link is lost {:.1f} s after an action went unanswered\n",
                   tour.SecondsUntilLinkLostWords());
    fmt::print("Longest frame: {:.3f} s of the main thread's processor time\n", driver.LongestFrameProcessorSeconds());
    if (tour.IsHomeAfterFailedStart()) {
        fmt::print("Home after a failed start, {} to continue the party. {} screenshots are in {}\n",
                   tour.OffersToContinue() ? "offered" : "not offered", pictures, folder.string());
        return;
    }
    if (tour.HasClosed()) {
        fmt::print("Closed the app at step {} of product {} together. {} screenshots are in {}\n",
                   arguments.ClosesAtStep, arguments.Launch.Product, pictures, folder.string());
        return;
    }
    // Zero is a real answer here, told before any try to rejoin; only -1 means that it never
    // happened.
    if (tour.TriesBeforeUnreachable() >= 0)
        fmt::print("Told that the party cannot be reached after {} tries to rejoin\n", tour.TriesBeforeUnreachable());
    if (tour.IsToldPartyLost())
        fmt::print("Offered only to leave the party after {} tries to rejoin\n", tour.TriesBeforePartyLost());
    // Does not return by itself: the word that the party is over and the leaving are separate
    // events, and the check of `HasLeft` below ends the tour.
    if (tour.IsToldPartyOver()) {
        fmt::print("Told that the party is over after {} tries to rejoin, {:.1f} s after the link was lost, {} frames "
                   "after the refusal\n",
                   tour.TriesToRejoin(), tour.SecondsUntilPartyOver(), tour.FramesFromRefusalToPartyOver());
        std::string words = tour.PartyOverWords();
        // The popup's texts come one a line; joining them keeps the report to a single line.
        std::ranges::replace(words, '\n', ' ');
        fmt::print("The words that the party is over: {}\n", words);
        if (tour.HasLeft())
            fmt::print("Home {:.1f} s after the link was lost, {} frames after the refusal, with {} on the screen to "
                       "tap\n",
                       tour.SecondsUntilHome(), tour.FramesFromRefusalToHome(),
                       tour.LeftOnHome().empty() ? "nothing" : tour.LeftOnHome());
    }
    if (tour.HasLeft()) {
        fmt::print("Left the party of product {}. {} screenshots are in {}\n", arguments.Launch.Product, pictures,
                   folder.string());
        return;
    }
    tour.TakeGroupPhoto();
    fmt::print("Celebration figures: {} of {} seen whole, for {} builders; the least seen {:.0f} %\n",
               tour.FiguresSeen(), tour.Figures(), tour.CelebratingBuilders(), tour.LeastSeenFigure() * 100);
    fmt::print("Model menu: {} of {} cards seen whole and clear of the corners' buttons; the least seen {:.0f} %\n",
               tour.MenuCardsSeen(), tour.MenuCards(), tour.LeastSeenMenuCard() * 100);
    fmt::print("Built product {} together. {} screenshots are in {}\n", arguments.Launch.Product, pictures,
               folder.string());
}

/// What the roads of real hosts judge a device by, which they take from here rather than from the library's sources.
void PrintLimits() {
    namespace Limits = Engine::Limits;
    // The keys are what the readers of this JSON look up, so renaming one breaks them.
    const JsonValue limits = JsonValue::Object({
        {"coBuildingJoinTimeoutSeconds", Limits::CO_BUILDING_JOIN_TIMEOUT.count()},
        {"largestFilmBytes", Limits::LARGEST_FILM},
    });
    fmt::print("{}\n", limits.ToString());
}

// Takes its own copy because it fills in and rewrites options on the way. The order of the locals
// matters: samples and window are created before the driver and so are destroyed after it, which
// keeps the content service, the window pointer and the event callback valid for the driver's
// whole life.
void Run(Arguments arguments) {
    // Comes first, so that asking for the limits starts no server, window or library.
    if (arguments.PrintsLimits) return PrintLimits();
    if (arguments.BuildsTogether) {
        // The samples that the host serves itself come without a co-building server.
        if (arguments.ContentUrl.empty() && !arguments.Together.UseLocalServer)
            throw HostError("building together needs a co-building server: start `quda-samples serve` and give its "
                            "address with --content, or use --local-server");
        arguments.Launch.Together = arguments.Together;
    }
    std::optional<Script> script;
    if (!arguments.ScriptFile.empty()) {
        // The next product is built together through the server that the host has, or else the simulated one: the
        // samples that the host serves itself come without a server. Neither the session nor its reset carry over.
        const CoBuildingLaunch together{.UseLocalServer =
                                            arguments.ContentUrl.empty() || arguments.Together.UseLocalServer,
                                        .ServiceBackend = arguments.Together.ServiceBackend};
        // Read and built before the server, the window and the driver exist, so a script that
        // cannot be read ends the run at once.
        script.emplace(Engine::Files::ReadText(arguments.ScriptFile), together);
    }
    const auto samples = arguments.ContentUrl.empty() ? ServeSamples() : nullptr;

    // A reference, not a copy: `RunExport` later reads the folders set here through
    // `arguments.Options`.
    DriverOptions& options = arguments.Options;
    if (arguments.Device == "tablet") options.Device = quda_simulated_tablet();
    if (options.DataFolder.empty()) options.DataFolder = Engine::Folders::Data();
    // Made absolute before the export's streaming folder is derived from it, so both stay put
    // whatever the working directory is later.
    options.DataFolder = std::filesystem::absolute(options.DataFolder);
    // An export writes its settings back, which must not land among the library's shipped files.
    if (!arguments.Export.empty()) options.StreamingFolder = options.DataFolder / "streaming";
    // The samples are asked for their origin because they may have had to take another port.
    options.SettingsJson = SettingsFor(samples ? samples->Origin() : arguments.ContentUrl);
    std::optional<Point> windowAt;
    if (arguments.WindowAt.size() == 2)
        windowAt = Point{static_cast<float>(arguments.WindowAt[0]), static_cast<float>(arguments.WindowAt[1])};
    const auto window = arguments.IsHeadless ? nullptr : std::make_unique<Window>(options.Device, windowAt);
    options.Window = window.get();
    // Reports first, then passes the event on to the window, which is null when headless.
    options.OnEvent = [&window](const BridgeEvent& event) {
        Report(event);
        if (window) window->OnEvent(event);
    };

    Driver driver(options);
    // An export replaces `Start` with `StartExporter`, and returns without `Exit` because it
    // waited for the library to stop running.
    if (!arguments.Export.empty()) {
        RunExport(driver, arguments);
        return;
    }
    driver.Start(arguments.Launch);
    const std::string& product = arguments.Launch.Product;
    if (!arguments.TourFolder.empty()) {
        if (arguments.BuildsTogether) {
            RunTogetherTour(driver, arguments);
        } else {
            RunTour(driver, arguments.Launch.Product, arguments.TourFolder);
        }
        // From the screen on which the tour ended; whoever waits for its end while the window stays reads it.
        if (script) {
            // Plays on the same driver without a new start, so the script has to fit the screen
            // where the tour stopped.
            script->Run(driver);
            fmt::print("Played the script {} after the tour\n", arguments.ScriptFile);
        }
    } else if (script) {
        script->Run(driver);
    } else if (!window) {
        // A product that fails to load says so just after its loading screen goes.
        constexpr double SETTLING_SECONDS = 2;
        // Without a window, a script or a tour nobody could play, so this only checks that the
        // product opens: it waits for the first screen, lets a late failure show, and throws if
        // loading failed or the device is not supported.
        driver.WaitUntil(
            [&] { return !driver.Events("OnHideLoadingScreen").empty() || LoadingFailure(driver, product); },
            "the first screen");
        driver.Wait(SETTLING_SECONDS);
        if (const auto failure = LoadingFailure(driver, product)) throw HostError(*failure);
        RequireSupport(driver, product);
        fmt::print("Started product {} without a display, and left it: give --script or --tour to play it.\n", product);
    } else {
        while (!window->WasClosed() && driver.IsRunning()) driver.RunFrame();
        RequireSupport(driver, product);
    }
    // The tour's last lines may still sit in the buffer, so they are flushed before a loop that
    // lasts until the window closes or the library stops.
    if (arguments.Stays) {
        // Whoever waits for the tour's end reads it while the window stays.
        std::fflush(stdout);
        while (!window->WasClosed() && driver.IsRunning()) driver.RunFrame();
    }
    driver.Exit();
}

} // namespace
} // namespace QudaHostApp

// Returns 0 after a complete run or a request for help, and 1 after any failure, wrong options
// included.
int main(int argc, char** argv) {
    CLI::App app("Hosts the library as an app on a phone or a tablet would.", "quda-host");
    QudaHostApp::Arguments arguments;
    Declare(app, arguments);
    try {
        app.parse(argc, argv);
        Run(std::move(arguments));
    } catch (const CLI::Success& request) {
        // CLI11 throws the request for help as a `Success`, and `exit` prints the text and gives
        // the code 0. This handler has to stand first, because `Success` is also a
        // `std::exception` and would otherwise be reported as an error.
        return app.exit(request);
    } catch (const std::exception& error) {
        fmt::print(stderr, "quda-host: {}\n", error.what());
        return 1;
    }
}
