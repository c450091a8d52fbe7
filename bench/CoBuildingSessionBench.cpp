#include "Bench.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "engine/text/Guid.h"
#include "host/driver/Driver.h"
#include "samples/co-building/CoBuildingServer.h"
#include "samples/co-building/ProductPlans.h"
#include "samples/products/Catalogue.h"
#include "samples/publishing/GeneratedContent.h"
#include "samples/service/ContentService.h"
#include "support/co-building/Guest.h"

namespace Bench {
namespace {

using namespace QudaPlatform;
using namespace QudaPlatform::CoBuilding;
using Clock = std::chrono::steady_clock;

constexpr double FRAME_SECONDS = 1.0 / 60;

/// From the moment the host's device hears that the build has started until the first frame after the building
/// phase's loading screen has gone: the session's sub-models, the history, the session manager and its 3D view. Time
/// is simulated, as in the other start-up figures, so the session start's fixed pause of one second costs its frames
/// and not its wall time; only the library's frames are timed.
double MillisecondsFromBuildStartedToTheFirstView() {
    const int runs = Times(3);
    Samples::ContentService content(std::make_shared<Samples::GeneratedContent>(Samples::Catalogue()));
    content.BecomeLibraryOrigin();
    const auto server = Make<Samples::CoBuildingServer>(std::make_shared<Samples::ProductPlans>(Samples::Catalogue()),
                                                        Samples::CoBuildingServerOptions{});
    content.AddRoutes([server = server.Get()](std::string_view path) { return server->AnswerRest(path); });
    content.Replace(std::string(Samples::WRITTEN_CO_BUILDING_URL), server->WebSocketUrl());
    const Engine::JsonValue services = Engine::Settings::Get("coBuilding.services");
    for (const Engine::JsonMember& service : services.Members()) {
        Engine::Settings::Set("coBuilding.services." + service.Key + ".rest", content.Origin());
        Engine::Settings::Set("coBuilding.services." + service.Key + ".webSocket", server->WebSocketUrl());
    }
    const auto folder = std::filesystem::temp_directory_path() / ("quda-bench-" + Guid::NewGuid().ToString());

    std::vector<double> times;
    {
        QudaHostApp::Driver host({.DataFolder = folder});
        for (int run = 0; run < runs; ++run) {
            host.Start({.Product = Samples::Sku::CO_BUILDING,
                        .Together = QudaHostApp::CoBuildingLaunch{.ResetSession = true}});
            host.Tap("HostCardButton");
            host.WaitForObject("ReadyButton");
            std::optional<std::string> code;
            host.WaitUntil(
                [&] {
                    for (const QudaHostApp::BridgeEvent& event : host.Events())
                        if (const auto found = QudaHostApp::PartyCodeIn(event)) code = found;
                    return code.has_value();
                },
                "the party code");
            const Testing::Guest guest(content.Origin(), server->WebSocketUrl());
            guest.Manager->JoinSessionWithPin(*code);
            host.WaitUntil([&] { return guest.Manager->Session() != nullptr; }, "the guest to join");
            host.Tap("ReadyButton");
            host.Tap("ConfirmButton");
            host.Tap("AvatarEditorReadyButton");
            host.Wait(1);
            host.Tap("StartButton");

            const std::size_t before = host.Events().size();
            const auto heard = [&](std::string_view name, std::string_view text = {}) {
                for (std::size_t index = before; index < host.Events().size(); ++index) {
                    const QudaHostApp::BridgeEvent& event = host.Events()[index];
                    if (event.Name == name && event.Text.find(text) != std::string::npos) return true;
                }
                return false;
            };
            host.WaitUntil([&] { return heard("OnVexelLog", R"("MessageType":"buildstarted")"); },
                           "the build to start");
            Clock::duration spent{};
            // Each frame waits for the work that the others owe it, so a loaded machine takes more of them; what the
            // library tells on the way is its progress.
            const bool hasCome =
                AwaitProgress([&] { return heard("OnHideLoadingScreen"); }, [&] { return host.Events().size(); },
                              [&] {
                                  const Clock::time_point start = Clock::now();
                                  quda_run_simulated_frame(FRAME_SECONDS);
                                  spent += Clock::now() - start;
                              });
            if (!hasCome)
                throw QudaHostApp::HostError(fmt::format(
                    "the building phase never came, and the library told nothing more for {} s", QUIET_LIMIT.count()));
            const Clock::time_point start = Clock::now();
            quda_run_simulated_frame(FRAME_SECONDS);
            spent += Clock::now() - start;
            times.push_back(std::chrono::duration<double, std::milli>(spent).count());
            host.Exit();
        }
    }
    Files::DeleteDirectory(folder);
    std::ranges::sort(times);
    return times[times.size() / 2];
}

const Figure FIRST_VIEW{"co-building: \"buildstarted\" to the building phase's first frame, 900107, ms", Goal::AtMost,
                        1000, MillisecondsFromBuildStartedToTheFirstView};

} // namespace
} // namespace Bench
