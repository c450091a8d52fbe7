/*
 * Draws one input at a time from a seeded generator and returns it as a name and a closure. The
 * random values are drawn while the input is chosen and captured by value, so the name can be
 * reported before the closure acts on the host. Next picks the kind by weight, or asks the derived
 * class for a restart when the host is not running. The closures hold the player's address, so it
 * must outlive the inputs it has given out. Orientation requests from the host narrow which turns
 * also resize the screen.
 */
#include "journeys/faults/RandomPlayer.h"

#include "engine/core/Collections.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>

#include <numeric>

namespace Testing {

using namespace Engine;
using QudaHostApp::Point;

namespace {

const char* const KEYS[] = {"Space",     "Return", "Escape",    "LeftArrow", "RightArrow", "UpArrow",
                            "DownArrow", "Tab",    "Backspace", "A",         "D",          "Alpha1"};

// The order counts: a request for a single orientation keeps the first entry that it matches.
constexpr RandomPlayer::Orientation ORIENTATIONS[] = {
    {"portrait", true}, {"portraitUpsideDown", true}, {"landscapeLeft", false}, {"landscapeRight", false}};

} // namespace

RandomPlayer::RandomPlayer(QudaHostApp::Driver& host, std::uint32_t seed, int wayOnWeight)
    : Host(host), Random(seed), _wayOnWeight(wayOnWeight) {}

Input RandomPlayer::Next() {
    // This comes before any draw for the kind, so a restart takes nothing from the weighted
    // choice.
    if (!Host.IsRunning()) return Restart();
    using Chooser = Input (RandomPlayer::*)();
    // The way on comes last, so that a seed plays as before where it has no weight.
    const std::pair<int, Chooser> kinds[] = {
        {30, &RandomPlayer::TapButton},  {10, &RandomPlayer::TapAnywhere},
        {14, &RandomPlayer::Drag},       {8, &RandomPlayer::Pinch},
        {10, &RandomPlayer::Key},        {3, &RandomPlayer::Rotate},
        {4, &RandomPlayer::Pause},       {18, &RandomPlayer::Wait},
        {1, &RandomPlayer::RequestExit}, {_wayOnWeight, &RandomPlayer::WayOn},
    };
    // Without a way on the weights add up to 98. A pick of 35 is past the 30 of TapButton, leaves
    // 5, and falls within the 10 of TapAnywhere.
    int pick = Random.Range(0, std::accumulate(std::begin(kinds), std::end(kinds), 0,
                                               [](int sum, const auto& kind) { return sum + kind.first; }));
    for (const auto& [weight, choose] : kinds) {
        if (pick < weight) return (this->*choose)();
        pick -= weight;
    }
    return Wait();
}

// Replaces the earlier wishes rather than adding to them. A request that names none of the four
// leaves the list empty, which Rotate takes as leave to follow every turn.
void RandomPlayer::OnOrientationRequest(const std::string& request) {
    _allowed.clear();
    for (const Orientation& orientation : ORIENTATIONS)
        if (request.find(orientation.Name) != std::string::npos) _allowed.push_back(orientation);
    // "portrait" is also found in "portraitUpsideDown".
    if (!request.starts_with("auto_modes:") && _allowed.size() > 1) _allowed.resize(1);
}

Point RandomPlayer::AnyPoint() {
    const Point size = Host.ScreenSize();
    // One less than the size keeps the point on the last pixel: a width of 1080 gives at most
    // 1079.
    return {Random.Range(0.0f, size.X - 1), Random.Range(0.0f, size.Y - 1)};
}

std::optional<Point> RandomPlayer::TouchPointOf(const SceneNode* object) const {
    const std::optional<Vector2> at = ScreenSearch::TouchPointOf(object);
    if (!at) return std::nullopt;
    // The search measures up from the bottom and the host down from the top: at a height of 800, a
    // y of 100 becomes 700.
    return Point{at->x, Host.ScreenSize().Y - at->y};
}

Input RandomPlayer::TapButton() {
    // Whatever a child's finger would reach, the design system's buttons as well as the controls, greyed out or not.
    std::vector<Point> buttons;
    // A button that the screen shows in part, as one that slides in with its panel, is touched on that part.
    for (const SceneObject* button : ScreenSearch::TappableButtons())
        if (const auto at = TouchPointOf(button)) buttons.push_back(*at);
    // Also keeps the draw below from being made over an empty range.
    if (buttons.empty()) return TapAnywhere();
    const Point at = buttons[Random.Range(0, Count(buttons))];
    return {fmt::format("tap a button at {:.0f} {:.0f}", at.X, at.Y), [this, at] { Host.Tap(at); }};
}

Input RandomPlayer::TapAnywhere() {
    const Point at = AnyPoint();
    return {fmt::format("tap {:.0f} {:.0f}", at.X, at.Y), [this, at] { Host.Tap(at); }};
}

Input RandomPlayer::Drag() {
    const int fingers = Random.Value() < 0.2f ? 2 : 1;
    std::vector<std::pair<Point, Point>> ways;
    for (int finger = 0; finger < fingers; ++finger) ways.emplace_back(AnyPoint(), AnyPoint());
    const int frames = Random.Range(1, 12);
    std::string name = fmt::format("drag in {} frames", frames);
    for (const auto& [from, to] : ways)
        name += fmt::format(", {:.0f} {:.0f} to {:.0f} {:.0f}", from.X, from.Y, to.X, to.Y);
    return {name, [this, ways, frames] { Slide(ways, frames); }};
}

Input RandomPlayer::Pinch() {
    const Point center = AnyPoint();
    const float from = Random.Range(20.0f, 400.0f);
    const float to = Random.Range(20.0f, 400.0f);
    const int frames = Random.Range(2, 12);
    // Each finger stands half the distance from the center, on its own side: 200 apart around an x
    // of 500 gives 400 and 600.
    const auto finger = [&](float distance, float side) { return Point{center.X + side * distance / 2, center.Y}; };
    const std::vector<std::pair<Point, Point>> ways{{finger(from, -1), finger(to, -1)},
                                                    {finger(from, 1), finger(to, 1)}};
    return {
        fmt::format("pinch at {:.0f} {:.0f} from {:.0f} to {:.0f} in {} frames", center.X, center.Y, from, to, frames),
        [this, ways, frames] { Slide(ways, frames); }};
}

Input RandomPlayer::Key() {
    const char* key = KEYS[Random.Range(0, Count(KEYS))];
    return {fmt::format("key {}", key), [this, key] { Host.Key(key); }};
}

Input RandomPlayer::Rotate() {
    const Orientation turned = ORIENTATIONS[Random.Range(0, Count(ORIENTATIONS))];
    // Settled when the turn is chosen, so that the name and the closure agree even if a new
    // request arrives in between.
    const bool follows = _allowed.empty() || Contains(Map(_allowed, &Orientation::Name), turned.Name);
    return {fmt::format("turn the device to {}{}", turned.Name, follows ? "" : ", which the screen does not follow"),
            [this, turned, follows] {
                Host.Send("OnSetCurrentOrientation", turned.Name);
                const Point size = Host.ScreenSize();
                // The sides are swapped only when the shape changes; from portrait to
                // portraitUpsideDown the size stays as it is.
                if (follows && turned.IsPortrait != (size.Y > size.X))
                    quda_resize(static_cast<int>(size.Y), static_cast<int>(size.X));
                Host.RunFrame();
            }};
}

Input RandomPlayer::Pause() {
    const double seconds = Random.Range(0.0f, 5.0f);
    const bool onlyFocus = Random.Value() < 0.3f;
    return {fmt::format("{} for {:.2f} s", onlyFocus ? "lose focus" : "put the app away", seconds),
            [this, seconds, onlyFocus] {
                onlyFocus ? quda_set_focused(false) : quda_set_paused(true);
                Host.Wait(seconds);
                // Undoes the same state that was set above, so that the next input finds the app
                // in front again.
                onlyFocus ? quda_set_focused(true) : quda_set_paused(false);
                Host.RunFrame();
            }};
}

Input RandomPlayer::Wait() {
    // About four waits in five last at most half a second, the others up to four.
    const double seconds = Random.Value() < 0.8f ? Random.Range(0.0f, 0.5f) : Random.Range(0.5f, 4.0f);
    return {fmt::format("wait {:.2f} s", seconds), [this, seconds] { Host.Wait(seconds); }};
}

Input RandomPlayer::RequestExit() {
    return {"request the exit", [this] {
                Host.Send("OnRequestExperienceExit");
                // Waiting here means that the following call of Next finds the host stopped and
                // restarts.
                Host.WaitUntil([this] { return !Host.IsRunning(); }, "the exit to complete");
            }};
}

// Takes two frames more than asked, for the touch down and the lift. With 4 frames the moves are
// at 0.25, 0.5, 0.75 and 1. A finger's number is its place in the list, the same in every phase.
void RandomPlayer::Slide(const std::vector<std::pair<Point, Point>>& ways, int frames) {
    const auto touchAll = [&](QudaTouchPhase phase, float progress) {
        int finger = 0;
        for (const auto& [from, to] : ways)
            quda_touch(phase, finger++, std::lerp(from.X, to.X, progress), std::lerp(from.Y, to.Y, progress));
        Host.RunFrame();
    };
    touchAll(QUDA_TOUCH_DOWN, 0);
    for (int frame = 1; frame <= frames; ++frame) touchAll(QUDA_TOUCH_MOVE, static_cast<float>(frame) / frames);
    touchAll(QUDA_TOUCH_UP, 1);
}

} // namespace Testing
