#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <optional>
#include <vector>

#include "support/engine/FreshStart.h"

#include "engine/async/Task.h"
#include "engine/async/Time.h"
#include "engine/async/Workers.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Display.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/pipeline/RenderPipeline.h"
#include "engine/math/Random.h"
#include "engine/net/HttpTransfer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "engine/storage/StringTables.h"
#include "engine/text/Guid.h"
#include "engine/tween/Tweens.h"

extern "C" {

[[gnu::visibility("default")]] const char* __asan_default_options() {
    return "malloc_context_size=12:quarantine_size_mb=64:handle_abort=1";
}

[[gnu::visibility("default")]] const char* __ubsan_default_options() { return "print_stacktrace=1"; }

[[gnu::visibility("default")]] const char* __lsan_default_options() { return "print_suppressions=0"; }

/// Drivers and font caches keep memory until the process ends.
[[gnu::visibility("default")]] const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libEGL_mesa\nleak:libLLVM\nleak:libfontconfig\n";
}
}

namespace {

std::vector<std::function<void()>>& LetGoHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

/// The locale of the shipped texts when the process started.
const std::string& StringTablesLocale() {
    static const std::string locale = Engine::StringTables::Shipped().SelectedLocale;
    return locale;
}

/// Gives the process its folders, which are empty until used.
void UseFolders(const std::filesystem::path& root) {
    Engine::Folders::SetRoot(root);
    Engine::Folders::SetStreaming(root / "streaming");
    Engine::Folders::SetDesktop(root / "desktop");
}

/// Starts each test of a process as it would start in a process of its own: with no wait or tween of an earlier test
/// left, the frame clock at its normal pace, the "C" locale and the texts' first one, folders and preferences of its
/// own, on the simulated phone held in landscape, in an empty scene with nothing kept across loads, under the default
/// ambient light, with the built-in pipeline, no resource kept, nothing drawn unasked and the system's sleep timeout,
/// and with what the layers' hooks let go of gone. What an earlier test left would otherwise be drawn, found, called
/// back or read in the next, and a resource that it changed would stay changed. Chance starts from the same seed in
/// every test and every run, so that a test whose draws come in the same order each time draws the same numbers: a
/// rare draw (one brick in a thousand bounces in, say) fails it always or never, and a failure comes back when the
/// test is run again. Where frames wait on downloads or other threads, as the journeys' do, how many draws come before
/// a given one can differ from run to run, and so can that draw.
class FreshStartForEachTest final : public testing::EmptyTestEventListener {
public:
    explicit FreshStartForEachTest(std::filesystem::path root) : _root(std::move(root)) {}

private:
    void OnTestStart(const testing::TestInfo&) override {
        if (_started++ > 0) Reset();
        Engine::Random::Seed(SEED);
        _waits.emplace();
    }

    void Reset() {
        _waits->CancelPending();
        Engine::Tweens::KillAll();
        Engine::Time::SetScale(1);
        std::locale::global(std::locale::classic());
        Engine::StringTables::Shipped().SelectedLocale = StringTablesLocale();
        for (const std::function<void()>& letGo : LetGoHooks()) letGo();
        const std::vector<Engine::Scene*> scenes = Engine::Scene::All();
        for (Engine::Scene* scene : scenes) {
            if (scene == scenes.front()) {
                for (Engine::SceneObject* root : scene->Roots()) root->DestroyImmediate();
                scene->MakeActive();
            } else {
                scene->Unload();
            }
        }
        for (Engine::SceneObject* root : Engine::Scene::Lasting()->Roots()) root->DestroyImmediate();
        Engine::AmbientLighting::Current() = {};
        Engine::RenderPipeline::SetAsset(nullptr);
        Engine::Display::SetDrawsEveryFrame(false);
        Engine::Device::Describe(Engine::Device::SimulatedPhone());
        Engine::Screen::SetAutoRotation({});
        Engine::Screen::SetOrientation(Engine::ScreenOrientation::AutoRotation);
        Engine::Device::Hold(Engine::ScreenOrientation::LandscapeLeft);
        Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
        Engine::Resources::ReleaseUnused();
        Engine::CollectObjects();
        UseFolders(_root / std::to_string(_started));
        Engine::Preferences::Reload();
    }

    static constexpr uint32_t SEED = 1;

    std::filesystem::path _root;
    int _started = 0;
    /// What the test that runs began to wait for.
    std::optional<Engine::TaskScope> _waits;
};

} // namespace

void Testing::OnFreshStart(std::function<void()> letGo) { LetGoHooks().push_back(std::move(letGo)); }

int main(int argumentCount, char** arguments) {
    testing::InitGoogleMock(&argumentCount, arguments);
    Engine::Time::Simulate();
    StringTablesLocale();

    const auto root = std::filesystem::temp_directory_path() / ("quda-test-" + Engine::Guid::NewGuid().ToString());
    UseFolders(root);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStartForEachTest(root));
    const int result = RUN_ALL_TESTS();
    // What the last test left under way would read and create files and folders as they are deleted.
    Engine::HttpTransfer::StopAll();
    Engine::StopWorkers();
    Engine::Files::DeleteDirectory(root);
    return result;
}
