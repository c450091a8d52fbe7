#include "Bench.h"
#include "SampleProduct.h"
#include "engine/async/FrameLoop.h"
#include "engine/core/Limits.h"
#include "engine/graphics/Display.h"
#include "engine/storage/Settings.h"
#include "host/driver/Driver.h"
#include "host/driver/Tour.h"
#include "samples/service/HostileDocuments.h"
#include "single-user/progress/SkuProgressController.h"

#include <cstdlib>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Bench {
namespace {

namespace Sku = Samples::Sku;

/// From the start command until the loading screen goes, with a warm cache. Simulated frames leave animations out.
double MillisecondsToFirstScreen(const std::string& product) {
    // The first run fills the cache.
    const int runs = 1 + Times(3);
    Samples::ContentService service(std::make_shared<Samples::GeneratedContent>());
    service.BecomeLibraryOrigin();
    const auto folder = std::filesystem::temp_directory_path() / ("quda-bench-" + Guid::NewGuid().ToString());

    std::vector<double> times;
    {
        QudaHostApp::Driver host({.DataFolder = folder});
        for (int run = 0; run < runs; ++run) {
            const auto begin = std::chrono::steady_clock::now();
            host.Start({product});
            host.WaitFor("OnHideLoadingScreen");
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
            host.Exit();
        }
        if (!host.Events("OnLoadingError").empty()) throw QudaHostApp::HostError("the product did not load");
    }
    Files::DeleteDirectory(folder);

    std::sort(times.begin() + 1, times.end());
    return times[runs / 2];
}

/// Has the service send a document of its own in place of one of the products'.
using Replacement = std::function<Samples::Hostile::Document(Samples::ContentSource& content)>;

/// The sample service in a process of its own, as the content service is for a host, so that the files which it
/// makes and keeps are not counted as the library's memory. Made while the process has no other thread.
class SampleServiceProcess {
public:
    /// Writes the product's instructions before it tells its address, as a content service has its files before
    /// anybody asks: written on request, the castle's take the sanitizers on a loaded machine longer to begin than the
    /// library lets an answer take, and the start fails.
    explicit SampleServiceProcess(std::string product, Replacement replacement = {})
        : _product(std::move(product)), _replacement(std::move(replacement)) {
        int origin[2];
        int stop[2];
        if (pipe(origin) != 0 || pipe(stop) != 0) throw QudaHostApp::HostError("no pipes for the sample service");
        std::fflush(stdout);
        _child = fork();
        if (_child == 0) {
            close(origin[0]);
            close(stop[1]);
            std::_Exit(Serve(origin[1], stop[0]));
        }
        close(origin[1]);
        close(stop[0]);
        _stop = stop[1];
        std::string address;
        char buffer[256];
        for (ssize_t count; (count = read(origin[0], buffer, sizeof buffer)) > 0;) address.append(buffer, count);
        close(origin[0]);
        if (address.empty()) {
            Stop();
            throw QudaHostApp::HostError("the sample service did not start");
        }
        const Engine::JsonValue origins = Engine::Settings::Get("origins");
        for (const Engine::JsonMember& entry : origins.Members())
            Engine::Settings::Set("origins." + entry.Key, address);
    }
    SampleServiceProcess(const SampleServiceProcess&) = delete;
    SampleServiceProcess& operator=(const SampleServiceProcess&) = delete;
    ~SampleServiceProcess() { Stop(); }

private:
    std::string _product;
    Replacement _replacement;
    pid_t _child = -1;
    int _stop = -1;

    /// Tells its address, then serves until the other end of `stop` closes.
    int Serve(int origin, int stop) const {
        try {
            const auto content = std::make_shared<Samples::GeneratedContent>();
            Samples::ContentService service(content);
            content->MakeInstructionsOf(_product);
            if (_replacement) {
                Samples::Hostile::Document document = _replacement(*content);
                service.Inject({.Route = std::move(document.Route), .Body = std::move(document.Body)});
            }
            const std::string& address = service.Origin();
            const bool told = write(origin, address.data(), address.size()) == static_cast<ssize_t>(address.size());
            close(origin);
            char byte;
            while (told && read(stop, &byte, 1) > 0) {
            }
            return told ? 0 : 1;
        } catch (const std::exception&) {
            return 1;
        }
    }

    void Stop() {
        if (_stop >= 0) close(std::exchange(_stop, -1));
        if (_child > 0) waitpid(std::exchange(_child, -1), nullptr, 0);
    }
};

/// Has the software rasteriser draw on the thread that asks for a picture, before the first picture of the process.
/// With threads of its own it keeps a picture's triangles for as long as they take to draw it, while the next picture
/// is being filled: the peak then tells how far behind the machine's load left them, by 30 to 70 MB for the castle
/// from one run to the next, and not what the host holds. A single pass judges no figure, and drawn on one thread under
/// the sanitizers the crowded steps take many minutes, so there the rasteriser keeps its threads.
void DrawOnTheCallingThread() {
    if (!IsOnce()) setenv("LP_NUM_THREADS", "0", 1);
}

/// The peak of this process: each row is measured in a process of its own, forked from one that measures nothing, so
/// what earlier rows reached does not count.
double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

/// The desktop host as a child uses it: the castle's path opened and its first steps built, each of them drawn as a
/// window would draw it. Only the library's process is measured. Drawn on one thread, each step takes seconds: a single
/// pass builds the first.
double PeakMegabytesOfTheHostWithTheCastle() {
    const int steps = Times(10);
    DrawOnTheCallingThread();
    const SampleServiceProcess service(Sku::CASTLE);
    const auto folder = std::filesystem::temp_directory_path() / ("quda-bench-" + Guid::NewGuid().ToString());
    {
        QudaHostApp::Driver host({.DataFolder = folder});
        host.Start({Sku::CASTLE});
        host.WaitFor("OnHideLoadingScreen");
        QudaHostApp::Tour tour(host, Sku::CASTLE);
        tour.OnStep = [&](const QudaHostApp::PathState&) { host.Screenshot(folder / "step.png"); };
        if (!tour.OpenCard({.SubModel = "Castle", .Name = "Castle"}))
            throw QudaHostApp::HostError("the castle's path did not open");
        tour.BuildToStep(steps);
        host.Exit();
    }
    Files::DeleteDirectory(folder);
    return PeakMegabytes();
}

/// The longest frame, in real time, and the process's peak memory while the desktop host opens the car from a service
/// whose instructions for it bring, in the first step, as many bricks as a step may: copies of one brick, placed as
/// asked; without a placement, the car's own instructions. Every frame is drawn, as a window would draw it, from the
/// card stack on to the third step (in a single pass, the second); frames are timed from the first step on.
struct StackedStep {
    double LongestFrameMs = 0;
    double PeakMegabytes = 0;
};

StackedStep BuildAStepOfCopies(std::optional<Samples::Hostile::Placement> placement) {
    const int steps = IsOnce() ? 2 : 3;
    Replacement copies;
    if (placement)
        copies = [placement = *placement](Samples::ContentSource& content) {
            return Samples::Hostile::InstructionsWithCopiesInOneStep(content, Sku::CAR, Limits::MOST_STEP_BRICKS,
                                                                     placement);
        };
    const SampleServiceProcess service(Sku::CAR, std::move(copies));
    StackedStep figures;
    // The first pictures of a process have the driver compile the shaders that they use, which holds a frame for
    // seconds whatever they show, so the steps are built once before they are timed; a single pass judges no figure.
    const std::vector<bool> passes = IsOnce() ? std::vector{true} : std::vector{false, true};
    for (const bool isTimed : passes) {
        const auto folder = std::filesystem::temp_directory_path() / ("quda-bench-" + Guid::NewGuid().ToString());
        {
            QudaHostApp::Driver host({.DataFolder = folder});
            host.Start({Sku::CAR});
            host.WaitFor("OnHideLoadingScreen");
            Display::SetDrawsEveryFrame(true);
            // From the first step on the screen: opening the path takes as long for the car's own steps.
            std::optional<std::chrono::steady_clock::time_point> last;
            std::chrono::steady_clock::duration longest{};
            const FrameHook watch(FrameStage::Update, [&] {
                if (!last) return;
                const auto now = std::chrono::steady_clock::now();
                longest = std::max(longest, now - *last);
                last = now;
            });
            QudaHostApp::Tour tour(host, Sku::CAR);
            tour.OnStep = [&](const QudaHostApp::PathState&) {
                if (!last) last = std::chrono::steady_clock::now();
            };
            if (!tour.OpenCard({.SubModel = "Car", .Name = "Car"}))
                throw QudaHostApp::HostError("the car's path did not open");
            tour.BuildToStep(steps);
            if (isTimed) figures.LongestFrameMs = std::chrono::duration<double, std::milli>(longest).count();
            Display::SetDrawsEveryFrame(false);
            host.Exit();
        }
        Files::DeleteDirectory(folder);
    }
    figures.PeakMegabytes = PeakMegabytes();
    return figures;
}

double MillisecondsToSaveProgress() {
    const SampleProduct castle(Sku::CASTLE);
    const auto store = Make<SkuProgressController>(castle.Product->SkuInfo, "user",
                                                   PersistenceFactory::CreatePlayerPrefsPersistence());
    store->SettingsSaved += [](const SkuProgressSettings& record) { record.ToHostJson(); };
    store->Load();
    SubModelInfo* model = castle.Product->SkuInfo->SubModels.front();
    return MedianMs([&] { store->SaveTimeSpentInPath(model, PathsOf(*model).front(), 1); });
}

const Figure LIGHTHOUSE{"start to first screen, 900102, ms", Goal::AtMost, 2000,
                        [] { return MillisecondsToFirstScreen(Sku::LIGHTHOUSE); }};
const Figure CASTLE{"start to first screen, 900106, ms", Goal::AtMost, 8000,
                    [] { return MillisecondsToFirstScreen(Sku::CASTLE); }};
const Figure MEMORY{"peak memory of the desktop host with 900106, MB", Goal::AtMost, 400,
                    PeakMegabytesOfTheHostWithTheCastle};
// The rows name the ceiling of a step's bricks.
static_assert(Limits::MOST_STEP_BRICKS == 500);
const Figure STACKED_FRAME{"longest frame while a step of 500 bricks in one place is built on, ms", Goal::AtMost, 1000,
                           [] { return BuildAStepOfCopies(Samples::Hostile::Placement::InPlace).LongestFrameMs; }};
// What the rows of crowded steps are measured against: 263 MB here.
const Figure CAR_MEMORY{"peak memory of the desktop host with the car's own first steps, MB", Goal::AtMost, 400, [] {
                            DrawOnTheCallingThread();
                            return BuildAStepOfCopies(std::nullopt).PeakMegabytes;
                        }};
// Drawn each, 5,000 copies took 2 GB.
const Figure STACKED_MEMORY{"peak memory of the desktop host with a step of 500 bricks in one place, MB", Goal::AtMost,
                            768, [] {
                                DrawOnTheCallingThread();
                                return BuildAStepOfCopies(Samples::Hostile::Placement::InPlace).PeakMegabytes;
                            }};
// Each covers the brick's pixels again: 5,000 of them held frames for seconds.
const Figure HAIR_FRAME{"longest frame while a step of 500 bricks a hair apart is built on, ms", Goal::AtMost, 1000,
                        [] { return BuildAStepOfCopies(Samples::Hostile::Placement::AHairApart).LongestFrameMs; }};
const Figure HAIR_MEMORY{"peak memory of the desktop host with a step of 500 bricks a hair apart, MB", Goal::AtMost,
                         768, [] {
                             DrawOnTheCallingThread();
                             return BuildAStepOfCopies(Samples::Hostile::Placement::AHairApart).PeakMegabytes;
                         }};
const Figure SIDE_BY_SIDE_FRAME{
    "longest frame while a step of 500 bricks side by side is built on, ms", Goal::AtMost, 1000,
    [] { return BuildAStepOfCopies(Samples::Hostile::Placement::SideBySide).LongestFrameMs; }};
const Figure SIDE_BY_SIDE_MEMORY{"peak memory of the desktop host with a step of 500 bricks side by side, MB",
                                 Goal::AtMost, 768, [] {
                                     DrawOnTheCallingThread();
                                     return BuildAStepOfCopies(Samples::Hostile::Placement::SideBySide).PeakMegabytes;
                                 }};
const Figure SAVE{"one progress save, 900106, ms", Goal::AtMost, 2, MillisecondsToSaveProgress};

} // namespace
} // namespace Bench
