#pragma once

#include "host/driver/Driver.h"

namespace QudaHostApp {

/// How far one path has come, as the progress record says.
struct PathState {
    std::string SubModel;
    std::string Name;
    /// Counted from 1; 0 before the path is begun.
    int Step = 0;
    int StepCount = 0;

    bool IsComplete() const { return Step > 0 && Step >= StepCount; }
    bool operator==(const PathState&) const = default;
};

/// What keeps the product from opening, once the library has said so: that it does not exist, or why it did not load.
std::optional<std::string> LoadingFailure(const Driver& driver, const std::string& product);

/// Builds a running product as a child would: by touches alone, knowing no more than the host does.
class Tour {
public:
    Tour(Driver& driver, std::string product) : _driver(driver), _product(std::move(product)) {}

    /// Hears of each step once it stands on the screen.
    std::function<void(const PathState&)> OnStep;
    /// Hears of each screen that it is about to tap on its way to a path: "models", "hub", "path" or "locked-path".
    std::function<void(const std::string&)> OnScreen;

    std::vector<PathState> Paths() const;
    /// The path that was entered last.
    PathState CurrentPath() const;
    bool IsInStepView() const;

    /// Whether the hub shows the paths.
    bool IsInHub() const;
    /// From the card stack or the hub, as the product has it, once either is there. False when that opens nothing: the
    /// path is locked, or done.
    bool Open(const PathState& path);
    /// Swipes the card stack to the path's card, or to its model's, and taps it. False when that opens nothing.
    bool OpenCard(const PathState& path);
    /// Presses on through films, bags, parts previews, badges and steps, and takes the first option of a choice.
    void BuildUntil(const std::function<bool()>& condition);
    void BuildToStep(int step);
    /// Until the step view closes.
    void BuildToEnd();
    /// Every path, as the card stack or the hub lets it into them one after another; throws a `HostError` when some
    /// path stays out of reach.
    void BuildAll();

private:
    /// Throws a `HostError` that says why, when the product fails to load instead.
    /// Through a film or a celebration, to the card stack or the hub.
    void PressOnHome();
    bool IsHome() const;
    bool IsAtClosingMoment() const;
    /// The names of what a tap would reach, for a message; a hotspot's face with its path.
    std::string TappableNow() const;
    void Show(const std::string& screen) const;
    /// Taps the first model in the model selection that has a path left to build. False when none has.
    bool ChooseModel();
    /// Taps the path's hotspot in the hub, then the build button, and presses on to its first step.
    bool OpenHotspot(const PathState& path);
    void LookIntoLockedPath();
    bool TapCard(const std::string& name);
    void PressOn();

    Driver& _driver;
    std::string _product;
    bool _hasLookedIntoLocked = false;
    bool _hasHub = false;
};

} // namespace QudaHostApp
