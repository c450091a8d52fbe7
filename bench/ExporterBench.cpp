#include "Bench.h"
#include "SampleProduct.h"
#include "engine/device/ProcessMemory.h"
#include "engine/json/JsonValue.h"
#include "host/driver/Driver.h"

#include <algorithm>

namespace Bench {
namespace {

namespace Sku = Samples::Sku;

/// What an export of the castle's one long path logs of its first steps, and what the process holds meanwhile.
struct ExportRun {
    std::vector<double> StepMilliseconds;
    /// Resident memory after each logged step.
    std::vector<double> Megabytes;
};

/// The parts panel and the step with its background, drawn off screen for each step, as the audio preset does.
ExportRun ExportTheCastle(std::size_t steps) {
    Samples::ContentService service(std::make_shared<Samples::GeneratedContent>());
    service.BecomeLibraryOrigin();
    const auto folder = std::filesystem::temp_directory_path() / ("quda-bench-" + Guid::NewGuid().ToString());
    const auto streaming = folder / "streaming";
    Files::WriteText(streaming / "ScreenshotParameters" / "castle.json",
                     JsonValue::Object({{"SKU", Sku::CASTLE}}).ToString());

    ExportRun run;
    const auto onEvent = [&](const QudaHostApp::BridgeEvent& event) {
        static constexpr std::string_view STEP = "[TIMING] step=";
        static constexpr std::string_view ELAPSED = " elapsed_ms=";
        if (event.Name != "OnVexelLog" || !event.Text.starts_with(STEP)) return;
        const std::size_t at = event.Text.find(ELAPSED) + ELAPSED.size();
        run.StepMilliseconds.push_back(std::stod(event.Text.substr(at, event.Text.find(' ', at) - at)));
        run.Megabytes.push_back(static_cast<double>(ResidentMemoryBytes().value_or(0)) / 1'048'576);
    };
    {
        QudaHostApp::Driver host({.DataFolder = folder, .StreamingFolder = streaming, .OnEvent = onEvent});
        host.StartExporter("castle", "includeeop includestepswithbackground");
        host.WaitUntil([&] { return run.StepMilliseconds.size() >= steps || !host.IsRunning(); }, "the steps", 3600);
        host.Exit();
    }
    Files::DeleteDirectory(folder);
    if (run.StepMilliseconds.size() < steps) throw QudaHostApp::HostError("the export ended early");
    return run;
}

double MedianMillisecondsPerStep() {
    ExportRun run = ExportTheCastle(IsOnce() ? 1 : 250);
    std::ranges::sort(run.StepMilliseconds);
    return run.StepMilliseconds[run.StepMilliseconds.size() / 2];
}

/// From the 50th step, when the caches are warm, to the 250th; in a single pass, from the first to the second.
double MegabytesGainedOver200Steps() {
    const std::size_t warm = IsOnce() ? 1 : 50;
    const std::size_t last = IsOnce() ? 2 : 250;
    const ExportRun run = ExportTheCastle(last);
    return run.Megabytes[last - 1] - run.Megabytes[warm - 1];
}

const Figure STEP{"exporter, one parts panel or step picture, 900106, ms", Goal::AtMost, 100,
                  MedianMillisecondsPerStep};
const Figure MEMORY{"exporter, memory gained over 200 steps, 900106, MB", Goal::AtMost, 32,
                    MegabytesGainedOver200Steps};

} // namespace
} // namespace Bench
