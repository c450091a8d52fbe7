#include "AgentRoot.h"
#include "Bench.h"
#include "co-building/launcher/LauncherPresentation.h"
#include "co-building/launcher/host-or-join/IHostOrJoinControl.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/async/FrameLoop.h"
#include "engine/graphics/Display.h"
#include "engine/graphics/Graphics.h"
#include "engine/scene/ObjectTemplate.h"
#include "services/theming/FranchiseManager.h"
#include "support/engine/Driver.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr int BUILDS = 15;
constexpr int FRAMES = 180;

/// The host-or-join screen, as the launcher makes it when the joining phase opens.
struct LauncherScreens {
    LauncherScreens() { Root->UseFactory<VarnelAgentFactory>(); }

    /// Behind the launcher's own view, when it is given, the screen sets the background as it does in the app.
    Ref<IHostOrJoinControl> Build(ILauncherPresentation* launcher = nullptr) {
        HostOrJoinControlCreateOptions options;
        options.FranchiseManager = Themes;
        options.LauncherBackgroundPresentation = launcher;
        options.Sku = "900107";
        return Root->Create<IHostOrJoinControl>(options);
    }

    Ref<Bench::AgentRoot> Root = Make<Bench::AgentRoot>();
    Ref<FranchiseManager> Themes = Make<FranchiseManager>(Make<VarnelFranchiseFactory>());
};

double BuildScreenMs() {
    LauncherScreens screens;
    screens.Build()->Dispose();
    FrameLoop::RunFrame(16ms);
    std::vector<double> times;
    for (int build = 0; build < Bench::Times(BUILDS); ++build) {
        const auto start = std::chrono::steady_clock::now();
        const Ref<IHostOrJoinControl> screen = screens.Build();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        screen->Dispose();
        FrameLoop::RunFrame(16ms);
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

/// Each frame drawn, with the launcher's falling bricks behind a shown host-or-join screen.
double FrameWithFallingBricksMs() {
    LauncherScreens screens;
    const Handle<RectTransform> canvas = Kit::RootCanvas().Build<RectTransform>();
    auto* launcher =
        ObjectTemplate::Get("Presentations/CoBuilding/Launcher").Instantiate<LauncherPresentation>(canvas.Get());
    launcher->EnableFallingBricksEffect(true);
    const Ref<IHostOrJoinControl> screen = screens.Build(launcher);
    screen->ShowImmediate({});
    Display::SetDrawsEveryFrame(true);
    // A single pass shows that the bricks fall and the frames are drawn, not how long they take.
    const int settling = Bench::IsOnce() ? 10 : 60;
    const int frames = Bench::IsOnce() ? 10 : FRAMES;
    for (int frame = 0; frame < settling; ++frame) FrameLoop::RunFrame(16ms);
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        FrameLoop::RunFrame(16ms);
        // Without a window nothing shows the frame, and GL would leave most of its drawing for later.
        Graphics::Finish();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Display::SetDrawsEveryFrame(false);
    screen->Dispose();
    canvas->GetSceneObject()->Destroy();
    FrameLoop::RunFrame(16ms);
    std::ranges::sort(times);
    return times[times.size() / 2];
}

const Bench::Figure BUILD_SCREEN{"build the launcher's host-or-join screen, ms", Bench::Goal::AtMost, 50,
                                 BuildScreenMs};
const Bench::Figure FALLING_BRICKS{"median frame of a launcher screen with its falling bricks, ms", Bench::Goal::AtMost,
                                   16, FrameWithFallingBricksMs};

} // namespace
} // namespace QudaPlatform::CoBuilding
