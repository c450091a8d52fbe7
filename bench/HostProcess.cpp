/*
 * Runs the desktop host against a sample service in a forked child and reports its longest frame
 * and peak memory. CrowdedStepRows registers two figures, and each calls BuildAStepOfCopies, which
 * starts the service, then drives a host through the car's first steps. Two pipes tie the
 * processes together: one brings the service's address to the parent, the other tells the child
 * when to end. The service has to be up before the host starts, because its constructor redirects
 * the library's origins.
 */
#include "HostProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Bench.h"
#include "engine/async/FrameLoop.h"
#include "engine/core/Limits.h"
#include "engine/graphics/Display.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "engine/text/Guid.h"
#include "host/driver/Driver.h"
#include "host/driver/Tour.h"
#include "samples/products/Catalogue.h"
#include "samples/publishing/GeneratedContent.h"
#include "samples/service/ContentService.h"

namespace Bench {

using namespace Engine;
namespace Sku = Samples::Sku;

SampleServiceProcess::SampleServiceProcess(std::string product, Replacement replacement)
    : _product(std::move(product)), _replacement(std::move(replacement)) {
    int origin[2];
    int stop[2];
    if (pipe(origin) != 0 || pipe(stop) != 0) throw QudaHostApp::HostError("no pipes for the sample service");
    // Text still in the buffer would be copied into the child by the fork and could be printed
    // twice.
    std::fflush(stdout);
    _child = fork();
    if (_child == 0) {
        close(origin[0]);
        // While the child held this write end itself, its read of the stop pipe would never reach
        // the end.
        close(stop[1]);
        // Leaves without running the exit handlers and static destructors that the child copied
        // from the parent.
        std::_Exit(Serve(origin[1], stop[0]));
    }
    // The loop below ends only when no write end is open, so the parent must give up its own
    // first.
    close(origin[1]);
    close(stop[0]);
    _stop = stop[1];
    std::string address;
    char buffer[256];
    for (ssize_t count; (count = read(origin[0], buffer, sizeof buffer)) > 0;) address.append(buffer, count);
    close(origin[0]);
    if (address.empty()) {
        // A constructor that throws gets no destructor call, so the child is reaped here.
        Stop();
        throw QudaHostApp::HostError("the sample service did not start");
    }
    const Engine::JsonValue origins = Engine::Settings::Get("origins");
    for (const Engine::JsonMember& entry : origins.Members()) Engine::Settings::Set("origins." + entry.Key, address);
}

int SampleServiceProcess::Serve(int origin, int stop) const {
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
        // Blocks until the last write end closes, which also happens when the parent dies, so the
        // child does not outlive it.
        while (told && read(stop, &byte, 1) > 0) {
        }
        return told ? 0 : 1;
    } catch (const std::exception&) {
        // The parent sees a failure before the address is written as an empty address.
        return 1;
    }
}

void SampleServiceProcess::Stop() {
    // Closing comes before waiting: the child ends only once the pipe closes, and waitpid would
    // otherwise block for good. The exchanged values make a second call do nothing.
    if (_stop >= 0) close(std::exchange(_stop, -1));
    if (_child > 0) waitpid(std::exchange(_child, -1), nullptr, 0);
}

void DrawOnTheCallingThread() {
    if (!IsOnce()) setenv("LP_NUM_THREADS", "0", 1);
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so 786,432 becomes 768 MB.
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

StackedStep BuildAStepOfCopies(std::optional<Samples::Hostile::Placement> placement) {
    const int steps = IsOnce() ? 2 : 3;
    // A single pass shows that the row runs, which a tenth of the copies does as well as all of them, in a tenth of
    // the time: drawn in software under the sanitizers, 500 took a group six minutes.
    const std::size_t bricks = IsOnce() ? Limits::MOST_STEP_BRICKS / 10 : Limits::MOST_STEP_BRICKS;
    Replacement copies;
    if (placement)
        copies = [placement = *placement, bricks](Samples::ContentSource& content) {
            return Samples::Hostile::InstructionsWithCopiesInOneStep(content, Sku::CAR, bricks, placement);
        };
    // Lives outside the loop, so one service answers both passes and outlasts their hosts.
    const SampleServiceProcess service(Sku::CAR, std::move(copies));
    StackedStep figures;
    // The first pictures of a process have the driver compile the shaders that they use, which holds a frame for
    // seconds whatever they show, so the steps are built once before they are timed; a single pass judges no figure.
    const std::vector<bool> passes = IsOnce() ? std::vector{true} : std::vector{false, true};
    for (const bool isTimed : passes) {
        // A new folder for each pass keeps the second from finding files that the first one
        // stored.
        const auto folder = std::filesystem::temp_directory_path() / ("quda-bench-" + Guid::NewGuid().ToString());
        {
            QudaHostApp::Driver host({.DataFolder = folder});
            host.Start({Sku::CAR});
            host.WaitFor("OnHideLoadingScreen");
            Display::SetDrawsEveryFrame(true);
            // From the first step on the screen: opening the path takes as long for the car's own steps.
            std::optional<std::chrono::steady_clock::time_point> last;
            std::chrono::steady_clock::duration longest{};
            // Measures from one update to the next: updates at 0, 16 and 56 ms give a longest
            // frame of 40 ms. Until the first step sets `last`, it records nothing.
            const FrameHook watch(FrameStage::Update, [&] {
                if (!last) return;
                const auto now = std::chrono::steady_clock::now();
                longest = std::max(longest, now - *last);
                last = now;
            });
            QudaHostApp::Tour tour(host, Sku::CAR);
            tour.OnStep = [&](const QudaHostApp::PathState&) {
                // Only the first step starts the clock; setting it again at later steps would cut
                // short the frame in which they arrive.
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
    // The peak covers the whole life of the process, the untimed pass included, but not the
    // service, which is a child.
    figures.PeakMegabytes = PeakMegabytes();
    return figures;
}

CrowdedStepRows::CrowdedStepRows(Samples::Hostile::Placement placement, std::string_view placed,
                                 std::source_location where)
    : Frame(
          fmt::format("longest frame while a step of 500 bricks {} is built on, ms", placed), Goal::AtMost, 1000,
          [placement] { return BuildAStepOfCopies(placement).LongestFrameMs; }, where),
      Memory(
          fmt::format("peak memory of the desktop host with a step of 500 bricks {}, MB", placed), Goal::AtMost, 768,
          [placement] {
              // Only the memory row does this, and before any host exists; the frame row leaves
              // the rasteriser its threads.
              DrawOnTheCallingThread();
              return BuildAStepOfCopies(placement).PeakMegabytes;
          },
          where) {}

} // namespace Bench
