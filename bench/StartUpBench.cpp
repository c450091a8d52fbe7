#include "Bench.h"
#include "HostProcess.h"
#include "SampleProduct.h"
#include "host/driver/Driver.h"
#include "host/driver/Tour.h"
#include "single-user/progress/SkuProgressController.h"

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
// What the rows of crowded steps are measured against: 263 MB here.
const Figure CAR_MEMORY{"peak memory of the desktop host with the car's own first steps, MB", Goal::AtMost, 400, [] {
                            DrawOnTheCallingThread();
                            return BuildAStepOfCopies(std::nullopt).PeakMegabytes;
                        }};
const Figure SAVE{"one progress save, 900106, ms", Goal::AtMost, 2, MillisecondsToSaveProgress};

} // namespace
} // namespace Bench
