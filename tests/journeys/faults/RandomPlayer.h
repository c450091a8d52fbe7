#pragma once

#include "host/driver/Driver.h"

#include "engine/math/Random.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class SceneNode;
}

namespace Testing {

/// One thing that the player is about to do, named first so that a failure can tell it.
struct Input {
    std::string Name;
    std::function<void()> Make;
};

/// Plays as a small child does: taps whatever it sees and anywhere else, drags, pinches, hits keys, turns the phone,
/// puts it away, and now and then asks to leave. Everything it chooses comes from its seed. What it starts, and the way
/// on that a grown-up beside it would point out, are its kind's.
class RandomPlayer {
public:
    /// `wayOnWeight` is how often it takes the way on, against 30 for a tap on a button and 1 for an exit request.
    RandomPlayer(QudaHostApp::Driver& host, std::uint32_t seed, int wayOnWeight = 0);
    virtual ~RandomPlayer() = default;
    RandomPlayer(const RandomPlayer&) = delete;

    /// Chooses what comes next; once the experience has ended, that is a new start.
    Input Next();

    /// The host follows the library's wishes for the screen, as a phone does.
    void OnOrientationRequest(const std::string& request);

    struct Orientation {
        const char* Name;
        bool IsPortrait;
    };

protected:
    virtual Input Restart() = 0;
    /// A tap on any button, unless the kind knows better.
    virtual Input WayOn() { return TapButton(); }

    Input TapButton();
    Input TapAnywhere();
    Input Drag();
    Input Pinch();
    Input Key();
    Input Rotate();
    Input Pause();
    Input Wait();
    Input RequestExit();
    /// Where a finger touches the object, in the host's points from the top left: on what of it the screen shows, as
    /// the host would be told. None when the screen shows none of it.
    std::optional<QudaHostApp::Point> TouchPointOf(const Engine::SceneNode* object) const;

    QudaHostApp::Driver& Host;
    Engine::RandomGenerator Random;

private:
    QudaHostApp::Point AnyPoint();
    /// Touches that move together, a frame a step, and lift at once.
    void Slide(const std::vector<std::pair<QudaHostApp::Point, QudaHostApp::Point>>& ways, int frames);

    int _wayOnWeight;
    std::vector<Orientation> _allowed;
};

} // namespace Testing
