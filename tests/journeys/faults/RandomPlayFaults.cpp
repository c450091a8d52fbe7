#include "journeys/faults/Soak.h"
#include "support/host/Journey.h"

#include "engine/core/Collections.h"
#include "engine/input/ScreenSearch.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/widgets/Selectable.h"

#include <numeric>

namespace Testing {
namespace {

using namespace Engine;
using QudaHostApp::Point;

const char* const KEYS[] = {"Space",     "Return", "Escape",    "LeftArrow", "RightArrow", "UpArrow",
                            "DownArrow", "Tab",    "Backspace", "A",         "D",          "Alpha1"};

struct Orientation {
    const char* Name;
    bool IsPortrait;
};

constexpr Orientation ORIENTATIONS[] = {
    {"portrait", true}, {"portraitUpsideDown", true}, {"landscapeLeft", false}, {"landscapeRight", false}};

/// One thing that the player is about to do, named first so that a failure can tell it.
struct Input {
    std::string Name;
    std::function<void()> Make;
};

/// Plays as a small child does: taps whatever it sees and anywhere else, drags, pinches, hits keys, turns the phone,
/// puts it away, and now and then asks to leave. Everything it chooses comes from its seed.
class RandomPlayer {
public:
    RandomPlayer(QudaHostApp::Driver& host, std::string product, std::uint32_t seed)
        : _host(host), _product(std::move(product)), _random(seed) {}

    /// Chooses what comes next; once the experience has ended, that is a new start of the product.
    Input Next() {
        if (!_host.IsRunning()) return Restart();
        using Chooser = Input (RandomPlayer::*)();
        static constexpr std::pair<int, Chooser> KINDS[] = {
            {30, &RandomPlayer::TapButton}, {10, &RandomPlayer::TapAnywhere}, {14, &RandomPlayer::Drag},
            {8, &RandomPlayer::Pinch},      {10, &RandomPlayer::Key},         {3, &RandomPlayer::Rotate},
            {4, &RandomPlayer::Pause},      {18, &RandomPlayer::Wait},        {1, &RandomPlayer::RequestExit},
        };
        int pick = _random.Range(0, std::accumulate(std::begin(KINDS), std::end(KINDS), 0,
                                                    [](int sum, const auto& kind) { return sum + kind.first; }));
        for (const auto& [weight, choose] : KINDS) {
            if (pick < weight) return (this->*choose)();
            pick -= weight;
        }
        return Wait();
    }

    /// The host follows the library's wishes for the screen, as a phone does.
    void OnOrientationRequest(const std::string& request) {
        _allowed.clear();
        for (const Orientation& orientation : ORIENTATIONS)
            if (request.find(orientation.Name) != std::string::npos) _allowed.push_back(orientation);
        // "portrait" is also found in "portraitUpsideDown".
        if (!request.starts_with("auto_modes:") && _allowed.size() > 1) _allowed.resize(1);
    }

private:
    Point AnyPoint() {
        const Point size = _host.ScreenSize();
        return {_random.Range(0.0f, size.X - 1), _random.Range(0.0f, size.Y - 1)};
    }

    Input TapButton() {
        std::vector<Point> buttons;
        for (const Selectable* button : FindComponents<Selectable>()) {
            if (button->IsInteractable() && ScreenSearch::IsTappable(button)) {
                const Vector2 center = ScreenSearch::CenterOf(button);
                buttons.push_back({center.x, _host.ScreenSize().Y - center.y});
            }
        }
        if (buttons.empty()) return TapAnywhere();
        const Point at = buttons[_random.Range(0, Count(buttons))];
        return {fmt::format("tap a button at {:.0f} {:.0f}", at.X, at.Y), [this, at] { _host.Tap(at); }};
    }

    Input TapAnywhere() {
        const Point at = AnyPoint();
        return {fmt::format("tap {:.0f} {:.0f}", at.X, at.Y), [this, at] { _host.Tap(at); }};
    }

    Input Drag() {
        const int fingers = _random.Value() < 0.2f ? 2 : 1;
        std::vector<std::pair<Point, Point>> ways;
        for (int finger = 0; finger < fingers; ++finger) ways.emplace_back(AnyPoint(), AnyPoint());
        const int frames = _random.Range(1, 12);
        std::string name = fmt::format("drag in {} frames", frames);
        for (const auto& [from, to] : ways)
            name += fmt::format(", {:.0f} {:.0f} to {:.0f} {:.0f}", from.X, from.Y, to.X, to.Y);
        return {name, [this, ways, frames] { Slide(ways, frames); }};
    }

    Input Pinch() {
        const Point center = AnyPoint();
        const float from = _random.Range(20.0f, 400.0f);
        const float to = _random.Range(20.0f, 400.0f);
        const int frames = _random.Range(2, 12);
        const auto finger = [&](float distance, float side) { return Point{center.X + side * distance / 2, center.Y}; };
        const std::vector<std::pair<Point, Point>> ways{{finger(from, -1), finger(to, -1)},
                                                        {finger(from, 1), finger(to, 1)}};
        return {fmt::format("pinch at {:.0f} {:.0f} from {:.0f} to {:.0f} in {} frames", center.X, center.Y, from, to,
                            frames),
                [this, ways, frames] { Slide(ways, frames); }};
    }

    Input Key() {
        const char* key = KEYS[_random.Range(0, Count(KEYS))];
        return {fmt::format("key {}", key), [this, key] { _host.Key(key); }};
    }

    Input Rotate() {
        const Orientation turned = ORIENTATIONS[_random.Range(0, Count(ORIENTATIONS))];
        const bool follows = _allowed.empty() || Contains(Map(_allowed, &Orientation::Name), turned.Name);
        return {
            fmt::format("turn the device to {}{}", turned.Name, follows ? "" : ", which the screen does not follow"),
            [this, turned, follows] {
                _host.Send("OnSetCurrentOrientation", turned.Name);
                const Point size = _host.ScreenSize();
                if (follows && turned.IsPortrait != (size.Y > size.X))
                    quda_resize(static_cast<int>(size.Y), static_cast<int>(size.X));
                _host.RunFrame();
            }};
    }

    Input Pause() {
        const double seconds = _random.Range(0.0f, 5.0f);
        const bool onlyFocus = _random.Value() < 0.3f;
        return {fmt::format("{} for {:.2f} s", onlyFocus ? "lose focus" : "put the app away", seconds),
                [this, seconds, onlyFocus] {
                    onlyFocus ? quda_set_focused(false) : quda_set_paused(true);
                    _host.Wait(seconds);
                    onlyFocus ? quda_set_focused(true) : quda_set_paused(false);
                    _host.RunFrame();
                }};
    }

    Input Wait() {
        const double seconds = _random.Value() < 0.8f ? _random.Range(0.0f, 0.5f) : _random.Range(0.5f, 4.0f);
        return {fmt::format("wait {:.2f} s", seconds), [this, seconds] { _host.Wait(seconds); }};
    }

    Input RequestExit() {
        return {"request the exit", [this] {
                    _host.Send("OnRequestExperienceExit");
                    _host.WaitUntil([this] { return !_host.IsRunning(); }, "the exit to complete");
                }};
    }

    Input Restart() {
        const bool continues = _random.Value() < 0.7f;
        return {fmt::format("start {} again{}", _product, continues ? " and continue" : ""), [this, continues] {
                    _host.Start({.Product = _product, .Continue = continues});
                    _host.RunFrame();
                }};
    }

    /// Touches that move together, a frame a step, and lift at once.
    void Slide(const std::vector<std::pair<Point, Point>>& ways, int frames) {
        const auto touchAll = [&](QudaTouchPhase phase, float progress) {
            int finger = 0;
            for (const auto& [from, to] : ways)
                quda_touch(phase, finger++, std::lerp(from.X, to.X, progress), std::lerp(from.Y, to.Y, progress));
            _host.RunFrame();
        };
        touchAll(QUDA_TOUCH_DOWN, 0);
        for (int frame = 1; frame <= frames; ++frame) touchAll(QUDA_TOUCH_MOVE, static_cast<float>(frame) / frames);
        touchAll(QUDA_TOUCH_UP, 1);
    }

    QudaHostApp::Driver& _host;
    std::string _product;
    RandomGenerator _random;
    std::vector<Orientation> _allowed;
};

struct RandomPlay : Journey, testing::WithParamInterface<std::string> {};

TEST_P(RandomPlay, NeverFailsAndAlwaysLetsTheChildLeave) {
    const std::string product = GetParam();
    // Each product plays its own game, which the one seed still decides.
    const std::uint32_t seed = Soak::Seed() + static_cast<std::uint32_t>(std::stoi(product));
    const int inputs = Soak::Count("QUDA_RANDOM_INPUTS", 150);
    Random::Seed(seed);

    std::optional<RandomPlayer> player;
    std::vector<std::string> trouble;
    Options.OnEvent = [&, journeys = Options.OnEvent](const BridgeEvent& event) {
        journeys(event);
        if (event.Name == "OnVexelLog" && event.Number == 3) trouble.push_back("an error line: " + event.Text);
        if (event.Name == "OnLoadingError") trouble.push_back("a loading popup: " + event.Text);
        if (event.Name == "OnOrientationChangeRequested" && player) player->OnOrientationRequest(event.Text);
    };
    player.emplace(Host(), product, seed);
    Soak::InputLog log(seed);

    try {
        for (int count = 0; count < inputs; ++count) {
            Input input = player->Next();
            log.Begin(input.Name);
            input.Make();
            ASSERT_THAT(trouble, testing::IsEmpty()) << log.Describe();
            if ((count + 1) % 1000 == 0) Soak::Progress(fmt::format("{} inputs so far", count + 1));
        }
        log.Begin("request the exit at the end");
        Host().Exit();
    } catch (const QudaHostApp::HostError& error) {
        FAIL() << error.what() << "\n" << log.Describe();
    }
    ASSERT_THAT(trouble, testing::IsEmpty()) << log.Describe();
    fmt::print("{} inputs: {} starts, {} exits, {} saves of progress\n", inputs, CountOf("OnExperienceStart"),
               CountOf("OnExperienceExitEnd"), CountOf("OnSkuProgressUpdated"));
}

INSTANTIATE_TEST_SUITE_P(Products, RandomPlay,
                         testing::Values(Sku::LIGHTHOUSE, Sku::WORKSHOP, Sku::ANIMALS, Sku::ANIMALS_IN_HUB));

} // namespace
} // namespace Testing
