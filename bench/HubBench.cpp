#include "Bench.h"
#include "SampleProduct.h"
#include "host/driver/Driver.h"
#include "samples/model/Builder.h"

namespace Bench {
namespace {

using namespace Samples;

/// Not in the catalogue: only this benchmark serves it.
const std::string WALLS = "900991";
constexpr int PATHS = 8;
constexpr int COURSES = 25;
constexpr int BRICKS_A_COURSE = 10;
constexpr std::array COLOURS{Red, Yellow, Blue, Green, White, Orange, LightGrey, Azure};

/// Eight walls side by side, each a path of 250 bricks, so that the hub has eight hotspots over 2,000 bricks.
Product WallsProduct() {
    Model model("Walls", SeedOf(WALLS));
    for (int path = 0; path < PATHS; ++path) {
        AddPath(model, "Wall " + std::to_string(path + 1), [path](Builder& b) {
            for (int course = 0; course < COURSES; ++course) {
                for (int brick = 0; brick < BRICKS_A_COURSE; ++brick) {
                    if (brick % 5 == 0) b.Step();
                    // Every other course is offset by a stud, as a mason would lay it.
                    b.Put(COLOURS[path], Brick(2, 1), {path * 24 + 2 * brick + course % 2, 3 * course, 0});
                }
            }
        });
    }
    return ProductOf(WALLS, "Eight Walls", {std::move(model)});
}

/// From the tap on the details overlay's back button until the overview's hotspots are back: the new context, the
/// framing of the model and of each path, and the placement of the hotspots. Time is simulated and nothing is shown;
/// only the library's frames are timed, not the host's looking for the hotspots between them.
double MillisecondsToReturnToTheOverview() {
    using Clock = std::chrono::steady_clock;
    const int runs = Times(7);
    constexpr double FRAME_SECONDS = 1.0 / 60;
    Samples::ContentService service(std::make_shared<Samples::GeneratedContent>(
        std::vector<CatalogueEntry>{{WALLS, WallsProduct, HomeScreen::Hub, Purpose::Benchmarks}}));
    service.BecomeLibraryOrigin();
    const auto folder = std::filesystem::temp_directory_path() / ("quda-bench-" + Guid::NewGuid().ToString());

    std::vector<double> times;
    {
        QudaHostApp::Driver host({.DataFolder = folder});
        host.Start({WALLS});
        host.WaitForObject("Hotspot Wall 1");
        for (int run = 0; run <= runs; ++run) {
            host.Tap("Hotspot Wall " + std::to_string(run % PATHS + 1));
            const QudaHostApp::Point back = host.WaitForObject("DetailsBackButton");
            host.Wait(1);
            const Clock::time_point tapped = Clock::now();
            host.Tap(back);
            Clock::duration spent = Clock::now() - tapped;
            for (int frame = 0; !host.Has("Hotspot Wall 1"); ++frame) {
                if (frame > 600) throw QudaHostApp::HostError("the hotspots did not come back");
                const Clock::time_point start = Clock::now();
                quda_run_simulated_frame(FRAME_SECONDS);
                spent += Clock::now() - start;
            }
            times.push_back(std::chrono::duration<double, std::milli>(spent).count());
        }
        host.Exit();
    }
    Files::DeleteDirectory(folder);

    // The first return warms up.
    std::sort(times.begin() + 1, times.end());
    return times[1 + runs / 2];
}

const Figure RETURN{"return to the hub's overview of 2,000 bricks, ms", Goal::AtMost, 100,
                    MillisecondsToReturnToTheOverview};

} // namespace
} // namespace Bench
