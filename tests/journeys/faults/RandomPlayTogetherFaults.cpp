#include "journeys/faults/PartyServer.h"
#include "journeys/faults/RandomPlayer.h"
#include "journeys/faults/Soak.h"
#include "support/engine/Frames.h"
#include "support/host/Journey.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Collections.h"
#include "engine/core/ScopeExit.h"
#include "engine/input/ScreenSearch.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/Strings.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Selectable.h"
#include "services/audio/AudioManager.h"
#include "services/audio/Sounds.h"
#include "ui-kit/button/MorvikButton.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cstdio>
#include <thread>

extern char** environ;

namespace Testing {
namespace {

namespace fs = std::filesystem;
namespace Files = Engine::Files;
using namespace std::chrono_literals;

/// What a process that plays one device of the party is told by the test that started it.
constexpr auto DEVICE_VARIABLE = "QUDA_PARTY_DEVICE";
constexpr auto FOLDER_VARIABLE = "QUDA_PARTY_FOLDER";
constexpr auto SETTINGS_VARIABLE = "QUDA_PARTY_SETTINGS";
constexpr auto CODE_FILE = "party-code";

/// How often a device takes the next step on the way to the celebration, against 30 for a tap on any button and 1 for
/// an exit: often enough that a party of three builds the model, celebrates and takes its photo within a few thousand
/// inputs each, seldom enough that everything else happens on the way.
constexpr int WAY_ON_WEIGHT = 120;

/// The buttons that lead on, the most wanted first: a popup's answer, then the road through the launcher, the build,
/// the celebration and the group photo. The first device rather hosts, the others rather join.
// clang-format off
const char* const HOSTS_ROAD[] = {
    "PrimaryButton", "ContinueCardButton", "HostCardButton", "ReadyButton", "ConfirmButton", "AvatarEditorReadyButton",
    "StartButton", "BuildButton", "CompletionButton", "NextButton", "PhotoMomentCard(Clone)/Button", "Done", "Save"};
const char* const GUESTS_ROAD[] = {
    "PrimaryButton", "ContinueCardButton", "JoinCardButton", "ReadyButton", "ConfirmButton", "AvatarEditorReadyButton",
    "BuildButton", "CompletionButton", "NextButton", "PhotoMomentCard(Clone)/Button", "Done", "Save"};
// clang-format on
/// Once the photo is saved, the party is done.
constexpr auto FINISHED_BUTTON = "FinishedButton";
/// The answers of the questions whose first answer would end the party or start it over, which a grown-up beside the
/// child would not give for it.
const std::string_view PARTING_ANSWERS[] = {"Leave", "Start over"};

/// Error lines that the library writes by its rules where a child's play leads, each with what must stand in it: a
/// party that everybody has left is gone from the server, and the questions about its progress, on the way and in the
/// exit report, are answered 404; a child who goes back or leaves cuts short the questions for the product's metadata
/// and for its numbers of builders: the request is then cancelled before it went out, aborted on its way, or its waiter
/// cancelled, and each tells it in its own words.
const std::pair<const char*, const char*> FORESEEN_ERRORS[] = {
    {"Error getting session data: ", "HTTP/1.1 404"},
    {"Error getting Progress for session ", "HTTP/1.1 404"},
    {"Error getting SKU metadata: ", "The operation was canceled."},
    {"Error getting SKU metadata: ", "Request aborted"},
    {"Error getting SKU metadata: ", "The request failed."},
    {"Error getting recommended and max builders", "The request failed."},
};

bool IsForeseen(const BridgeEvent& event) {
    return std::ranges::any_of(FORESEEN_ERRORS, [&](const auto& foreseen) {
        return event.Text.starts_with(foreseen.first) && event.Text.find(foreseen.second) != std::string::npos;
    });
}

/// A child of the party: as random as any, but a grown-up beside it points out the way on now and then, types the
/// party code that the host's screen shows, and starts the party again after it left.
class PartyPlayer final : public RandomPlayer {
public:
    PartyPlayer(QudaHostApp::Driver& host, std::uint32_t seed, int device, fs::path folder)
        : RandomPlayer(host, seed, WAY_ON_WEIGHT), _device(device), _folder(std::move(folder)) {}

private:
    Input Restart() override {
        // Now and then the party is forgotten, and the launcher offers to host or join once more; after its photo,
        // the party is over.
        const bool forgets = Random.Value() < 0.2f || HasSavedAPhoto();
        _photosBefore = Host.Events("OnSavePhotoToLibrary").size();
        return {fmt::format("start building together again{}", forgets ? ", forgetting the party" : ""),
                [this, forgets] {
                    Host.Start({.Product = Sku::CO_BUILDING,
                                .Together = QudaHostApp::CoBuildingLaunch{.ResetSession = forgets}});
                    Host.RunFrame();
                }};
    }

    /// Where none leads on, as in the lobby before the host starts, the grown-up says to wait.
    Input WayOn() override {
        if (Reachable("Key0")) return TypeTheCode();
        if (const auto stay = Reachable("SecondaryButton"); stay && IsPartingQuestion())
            return {"stay in the party", [this, at = *stay] { Host.Tap(at); }};
        if (const auto finish = Reachable(FINISHED_BUTTON); finish && HasSavedAPhoto())
            return {fmt::format("go on with {}", FINISHED_BUTTON), [this, at = *finish] { Host.Tap(at); }};
        const auto road = _device == 0 ? std::span<const char* const>(HOSTS_ROAD) : std::span(GUESTS_ROAD);
        for (const char* name : road) {
            if (const auto at = Reachable(name))
                return {fmt::format("go on with {}", name), [this, at = *at] { Host.Tap(at); }};
        }
        return Wait();
    }

    bool HasSavedAPhoto() const { return Host.Events("OnSavePhotoToLibrary").size() > _photosBefore; }

    /// Whether the popup's first answer would end the party or start it over.
    static bool IsPartingQuestion() {
        for (const Engine::SceneObject* object : Engine::ScreenSearch::FindActive("PrimaryButton")) {
            for (const Engine::Text* label : object->GetComponentsInChildren<Engine::Text>())
                if (Engine::Contains(PARTING_ANSWERS, std::string_view(label->GetText()))) return true;
        }
        return false;
    }

    /// Keys that go away half-way, under a finger that hit something else, end the typing.
    Input TypeTheCode() {
        const std::string code = Files::TryReadText(_folder / CODE_FILE).value_or("");
        if (code.empty()) return Wait();
        return {fmt::format("type the party code {}", code), [this, code] {
                    for (const char digit : code) {
                        const auto at = Reachable(fmt::format("Key{}", digit));
                        if (!at) return;
                        Host.Tap(*at);
                    }
                }};
    }

    /// Where a finger touches a button of that name that takes a touch now.
    std::optional<QudaHostApp::Point> Reachable(const std::string& name) const {
        using namespace Engine;
        for (const SceneObject* object : ScreenSearch::FindActive(name)) {
            const auto* button = object->GetComponent<QudaPlatform::MorvikButton>();
            const auto* selectable = object->GetComponent<Selectable>();
            if ((button && !button->IsEnabled()) || (selectable && !selectable->IsInteractable()) ||
                !ScreenSearch::IsTappable(object))
                continue;
            return TouchPointOf(object);
        }
        return std::nullopt;
    }

    int _device;
    fs::path _folder;
    std::size_t _photosBefore = 0;
};

/// One device of the party, in a process of its own: the test's own binary again, registered only there.
struct OneDevice : Journey {
    /// The library's last lines, which tell what the device was doing when things went wrong.
    std::string LastLines() {
        std::string text = "the library's last lines:\n";
        const std::vector<BridgeEvent> lines = Host().Events("OnVexelLog");
        for (std::size_t index = lines.size() > 40 ? lines.size() - 40 : 0; index < lines.size(); ++index)
            text += "  " + lines[index].Text.substr(0, 300) + "\n";
        return text;
    }

    static double Megabytes() { return static_cast<double>(Soak::AllocatedBytes()) / 1e6; }

    void TestBody() override {
        // A device goes with the test that started it, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int device = std::atoi(std::getenv(DEVICE_VARIABLE));
        const std::uint32_t seed = Soak::Seed();
        const int inputs = Soak::Count("QUDA_RANDOM_INPUTS", 100);
        Engine::Random::Seed(seed);
        Options.SettingsJson = std::getenv(SETTINGS_VARIABLE);
        Options.Device = device % 2 == 0 ? quda_simulated_phone() : quda_simulated_tablet();
        // Events come until the library is unloaded, after the test's own end.
        Options.OnEvent = [this, journeys = Options.OnEvent](const BridgeEvent& event) {
            const bool isError = event.Name == "OnVexelLog" && event.Number == 3;
            if (isError && IsForeseen(event)) return;
            journeys(event);
            if (isError) Trouble.push_back("an error line: " + event.Text);
            if (event.Name == "OnLoadingError") Trouble.push_back("a loading popup: " + event.Text);
            if (event.Name == "OnOrientationChangeRequested" && Player) Player->OnOrientationRequest(event.Text);
            if (const auto code = QudaHostApp::PartyCodeIn(event)) Files::WriteText(Folder / CODE_FILE, *code);
        };
        Player.emplace(Host(), seed, device, Folder);
        Soak::InputLog log(seed);
        std::optional<double> firstThousand;
        int played = 0;
        // Also when a failure ends the journey early.
        const Engine::ScopeExit figures([&] { PrintFigures(device, played, firstThousand); });

        try {
            for (int count = 0; count < inputs; ++count) {
                Input input = Player->Next();
                log.Begin(input.Name);
                input.Make();
                played = count + 1;
                ASSERT_THAT(Trouble, testing::IsEmpty()) << log.Describe() << LastLines();
                if ((count + 1) % 1000 == 0) {
                    if (!firstThousand) firstThousand = Megabytes();
                    Soak::Progress(
                        fmt::format("device {}: {} inputs so far, {:.0f} MB", device, count + 1, Megabytes()));
                }
            }
            log.Begin("request the exit at the end");
            if (Host().IsRunning()) Host().Exit();
        } catch (const QudaHostApp::HostError& error) {
            FAIL() << error.what() << "\n" << log.Describe() << LastLines();
        }
        ASSERT_THAT(Trouble, testing::IsEmpty()) << log.Describe() << LastLines();
        Player.reset();
    }

    void PrintFigures(int device, int played, std::optional<double> firstThousand) {
        const auto countOf = [this](std::string_view name, std::string_view text) {
            return std::ranges::count_if(Host().Events(), [&](const BridgeEvent& event) {
                return event.Name == name && event.Text.find(text) != std::string::npos;
            });
        };
        const std::string first = firstThousand ? fmt::format("{:.0f} MB after 1000 inputs, ", *firstThousand) : "";
        Soak::Progress(fmt::format("device {}: {} inputs, {} starts, {} exits, {} steps reported, {} celebrations, {} "
                                   "photos; {}{:.0f} MB at the end",
                                   device, played, CountOf("OnExperienceStart"), CountOf("OnExperienceExitEnd"),
                                   countOf("OnVexelLog", "\"action\":\"completestep\""),
                                   countOf("OnTrackingEvent", "DuZE Celebration Start"),
                                   CountOf("OnSavePhotoToLibrary"), first, Megabytes()));
    }

    const fs::path Folder = std::getenv(FOLDER_VARIABLE);
    std::optional<PartyPlayer> Player;
    std::vector<std::string> Trouble;
};

const bool IS_A_DEVICE = [] {
    if (!std::getenv(DEVICE_VARIABLE)) return false;
    testing::RegisterTest("RandomPlayTogether", "OneDevice", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> testing::Test* { return new OneDevice; });
    return true;
}();

/// A process that plays one device, and writes what it says into a file.
class DeviceProcess {
public:
    DeviceProcess(int device, const fs::path& folder, const std::string& settings, std::uint32_t seed, int inputs)
        : Output(folder / fmt::format("device-{}.txt", device)) {
        const std::string self = fs::read_symlink("/proc/self/exe");
        const std::string filter = "--gtest_filter=RandomPlayTogether.OneDevice";
        std::vector<std::string> variables;
        for (char** variable = environ; *variable; ++variable) {
            const std::string_view text = *variable;
            if (!text.starts_with("QUDA_SEED=") && !text.starts_with("QUDA_RANDOM_INPUTS="))
                variables.emplace_back(text);
        }
        Engine::Append(variables, std::vector<std::string>{fmt::format("{}={}", DEVICE_VARIABLE, device),
                                                           fmt::format("{}={}", FOLDER_VARIABLE, folder.string()),
                                                           fmt::format("{}={}", SETTINGS_VARIABLE, settings),
                                                           fmt::format("QUDA_SEED={}", seed),
                                                           fmt::format("QUDA_RANDOM_INPUTS={}", inputs)});
        std::vector<char*> environment;
        for (std::string& variable : variables) environment.push_back(variable.data());
        environment.push_back(nullptr);
        std::vector<char*> arguments{const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, Output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int failure = posix_spawn(&_pid, self.c_str(), &actions, nullptr, arguments.data(), environment.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failure != 0) throw std::runtime_error(fmt::format("cannot start a device: {}", failure));
    }
    DeviceProcess(const DeviceProcess&) = delete;

    ~DeviceProcess() {
        if (IsRunning()) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &_status, 0);
        }
    }

    bool IsRunning() {
        if (_pid != 0 && waitpid(_pid, &_status, WNOHANG) == _pid) _pid = 0;
        return _pid != 0;
    }
    /// Once it has ended.
    bool Succeeded() const { return WIFEXITED(_status) && WEXITSTATUS(_status) == 0; }
    /// What it said from its first failure on, or else last.
    std::string Story() const {
        const std::string text = Files::TryReadText(Output).value_or("");
        std::size_t from = std::min(text.find("Failure\n"), text.find("ERROR: AddressSanitizer"));
        if (from == std::string::npos) from = text.size() > 6000 ? text.size() - 6000 : 0;
        return text.substr(from, 12000);
    }

    /// The figures that it printed at its end.
    std::string Figures() const {
        const std::string text = Files::TryReadText(Output).value_or("");
        const std::size_t from = text.rfind("\ndevice ");
        return from == std::string::npos ? "" : text.substr(from + 1, text.find('\n', from + 1) - from - 1);
    }

    const fs::path Output;

private:
    pid_t _pid = 0;
    int _status = 0;
};

/// The exits of random play come at any moment, also while a sound plays: the lobby's, say, as another builder leaves.
/// Such a sound plays to its end after the exit, as every one-shot does, and its source goes with it.
struct SoundAfterTheExit : Journey {};

TEST_F(SoundAfterTheExit, PlaysToItsEndBeforeTheLiveObjectsAreCounted) {
    Host();
    {
        const auto audio = Engine::Make<QudaPlatform::AudioManager>();
        audio->PlaySfx(QudaPlatform::Synthesise("Farewell", {{.Length = 1.5f}}).Get());
    }
    Host().RunFrame();
    ASSERT_FALSE(Engine::FindComponents<Engine::AudioSource>().empty());
    Unload();
}

/// Two or three children build the harbour quay together, each on a device of its own against the one server here.
struct RandomPlayTogether : testing::TestWithParam<int> {
    SampleService Content;
    PartyServer Party{Content};
};

TEST_P(RandomPlayTogether, NoStepIsLostOrGivenTwiceAndEveryDeviceLetsTheChildLeave) {
    const int devices = GetParam();
    const std::uint32_t seed = Soak::Seed() + static_cast<std::uint32_t>(devices);
    const int inputs = Soak::Count("QUDA_PARTY_INPUTS", 100 * devices);
    const fs::path folder = Engine::Folders::Data() / "party";
    Files::CreateDirectory(folder);
    Soak::Progress(fmt::format("Seed {}", seed));

    std::vector<std::unique_ptr<DeviceProcess>> players;
    for (int device = 0; device < devices; ++device)
        players.push_back(std::make_unique<DeviceProcess>(
            device, folder, Party.SettingsJson(), seed + 1000 * static_cast<std::uint32_t>(device), inputs / devices));
    // The server lives on this process's frames, which keep to the real clock as the devices' links do.
    const auto began = std::chrono::steady_clock::now();
    std::size_t told = 0;
    while (std::ranges::any_of(players, [](const auto& player) { return player->IsRunning(); })) {
        RunFrames(1);
        std::this_thread::sleep_for(10ms);
        const std::vector<std::string> faults = Party.LedgerFaults();
        for (; told < faults.size(); ++told) Soak::Progress("The server's ledger: " + faults[told]);
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    for (int device = 0; device < devices; ++device)
        EXPECT_TRUE(players[device]->Succeeded())
            << "device " << device << ", seed " << seed << " (QUDA_SEED=" << Soak::Seed() << "):\n"
            << players[device]->Story();
    EXPECT_THAT(Party.LedgerFaults(), testing::IsEmpty()) << "seed " << seed;
    int steps = 0;
    int models = 0;
    for (const auto& ledger : Party->Ledgers()) {
        for (const auto& record : ledger.Records) {
            steps += record.What == QudaPlatform::Samples::StepRecord::Kind::Completed;
            models += record.What == QudaPlatform::Samples::StepRecord::Kind::Whole;
        }
    }
    int played = 0;
    for (const auto& player : players) {
        const std::string figures = player->Figures();
        Soak::Progress(figures);
        int device = 0;
        int count = 0;
        if (std::sscanf(figures.c_str(), "device %d: %d inputs", &device, &count) == 2) played += count;
    }
    fmt::print("{} of {} inputs played on {} devices in {:.0f} s: {} parties, {} steps built, {} models finished\n",
               played, inputs, devices, seconds, Party->Ledgers().size(), steps, models);
}

INSTANTIATE_TEST_SUITE_P(Devices, RandomPlayTogether, testing::Values(2, 3));

} // namespace
} // namespace Testing
