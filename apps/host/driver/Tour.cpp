#include "host/driver/Tour.h"

#include "engine/json/JsonValue.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <array>

namespace QudaHostApp {
namespace {

using Engine::JsonValue;

constexpr auto CARD_STACK = "ChooseYourPathCardStack(Clone)";
constexpr double PAUSE_SECONDS = 0.5;
/// Longer than any celebration between two steps.
constexpr int MOST_PRESSES_ON_A_STEP = 120;
constexpr int MOST_SWIPES = 12;

JsonValue RecordOf(const Driver& driver, const std::string& product) {
    return JsonValue::Parse(driver.StoredProgress(product).value_or("{}"));
}

/// A path's button in the hub, and the faces that it shows by the path's state: each face is the button itself.
std::string HotspotOf(const PathState& path) { return "Hotspot " + path.Name; }
constexpr std::array OPEN_HOTSPOT_FACES = {"Enabled", "InProgress", "Assembly"};
constexpr auto LOCKED_HOTSPOT_FACE = "Locked";
constexpr std::array HOTSPOT_FACES = {"Enabled", "InProgress", "Assembly", "Locked", "Completed"};
constexpr auto BUILD_BUTTON = "BuildButton";
constexpr auto DETAILS_BACK_BUTTON = "DetailsBackButton";
constexpr auto MODEL_SELECTION_ENTRY = "ModelSelectionEntry";
/// The closing moment's card that leads to the model selection.
constexpr auto MODEL_MENU_CARD = "ModelMenuCard";
/// The closing moment shows once the model is built, with a way back to the app; or, opened by its handle, with a way
/// back to the hub.
constexpr auto CLOSING_MOMENT_HOME = "ClosingMomentHome";
constexpr auto CLOSING_MOMENT_CLOSE = "ClosingMomentClose";
constexpr auto CLOSING_MOMENT_HANDLE = "ModelMenuHandle";

/// The popup that the library shows for a product that the content service does not know.
constexpr auto UNKNOWN_PRODUCT_POPUP = "SkuDoesNotExistPopup";

} // namespace

std::optional<std::string> LoadingFailure(const Driver& driver, const std::string& product) {
    const std::vector<BridgeEvent> failures = driver.Events("OnLoadingError");
    if (failures.empty()) return std::nullopt;
    const JsonValue failure = JsonValue::Parse(failures.back().Text);
    if (failure["id"] == UNKNOWN_PRODUCT_POPUP) return fmt::format("product {} does not exist", product);
    return fmt::format("product {} did not load: {} {}", product, failure["title"].AsString(),
                       failure["description"].AsString());
}

std::vector<PathState> Tour::Paths() const {
    const JsonValue record = RecordOf(_driver, _product);
    std::vector<PathState> paths;
    for (const JsonValue& subModel : record["submodelsProgressList"].Items()) {
        for (const JsonValue& path : subModel["pathsProgressList"].Items()) {
            paths.push_back({.SubModel = subModel["submodelName"].AsString(),
                             .Name = path["pathName"].AsString(),
                             .Step = path["started"].AsBool() ? path["savedStepIndex"].AsInt() + 1 : 0,
                             .StepCount = path["totalSteps"].AsInt()});
        }
    }
    return paths;
}

PathState Tour::CurrentPath() const {
    const JsonValue record = RecordOf(_driver, _product);
    for (const PathState& path : Paths())
        if (record["lastSubmodelEntered"] == path.SubModel && record["lastPathEntered"] == path.Name) return path;
    return {};
}

bool Tour::IsInStepView() const { return _driver.Has("TimelineView(Clone)"); }

bool Tour::TapCard(const std::string& name) {
    if (!_driver.Has(name)) return false;

    const Point size = _driver.ScreenSize();
    const Point left{size.X * 0.35f, size.Y / 2};
    const Point right{size.X * 0.65f, size.Y / 2};
    for (int swipe = 0; swipe < 3 * MOST_SWIPES && !IsInReach(name); ++swipe) {
        swipe < MOST_SWIPES ? _driver.Drag(right, left) : _driver.Drag(left, right);
        _driver.Wait(PAUSE_SECONDS);
    }
    _driver.Tap(name);
    _driver.Wait(2 * PAUSE_SECONDS);
    return true;
}

std::string Tour::TappableNow() const {
    std::vector<std::string> names = TappableNames();
    // A hotspot's faces are named by the state that they show: the path that each belongs to says more.
    for (const PathState& path : Paths()) {
        for (const char* face : HOTSPOT_FACES) {
            const std::string name = fmt::format("{}/{}", HotspotOf(path), face);
            if (!IsInReach(name)) continue;
            std::erase(names, face);
            names.push_back(name);
        }
    }
    return names.empty() ? "nothing" : fmt::format("{}", fmt::join(names, ", "));
}

bool Tour::IsInHub() const {
    // Under a film or a celebration the hotspots are there, but out of reach.
    return std::ranges::any_of(Paths(), [&](const PathState& path) { return IsInReach(HotspotOf(path)); });
}

bool Tour::IsHome() const {
    return _driver.Has(CARD_STACK) || IsInHub() || IsInReach(MODEL_SELECTION_ENTRY) || IsInReach(BUILD_BUTTON);
}

void Tour::Show(const std::string& screen) const {
    if (OnScreen) OnScreen(screen);
}

bool Tour::IsAtClosingMoment() const { return IsInReach(CLOSING_MOMENT_HOME) || IsInReach(CLOSING_MOMENT_CLOSE); }

void Tour::PressOnHome() {
    BuildUntil([&] {
        if (const auto failure = LoadingFailure(_driver, _product)) throw HostError(*failure);
        return IsHome() || IsAtClosingMoment();
    });
}

bool Tour::OpenCard(const PathState& path) {
    constexpr double CELEBRATION_SECONDS = 4;
    _driver.WaitUntil(
        [&] {
            if (const auto failure = LoadingFailure(_driver, _product)) throw HostError(*failure);
            return _driver.Has(CARD_STACK);
        },
        "the card stack");
    _driver.Wait(CELEBRATION_SECONDS);

    TapCard("SubModelCard " + path.SubModel);
    if (!IsInStepView()) TapCard("PathCard " + path.Name);
    return IsInStepView();
}

void Tour::LookIntoLockedPath() {
    if (std::exchange(_hasLookedIntoLocked, true)) return;
    _driver.Tap(LOCKED_HOTSPOT_FACE);
    _driver.WaitForObject(DETAILS_BACK_BUTTON);
    Show("locked-path");
    _driver.Tap(DETAILS_BACK_BUTTON);
    PressOnHome();
}

bool Tour::OpenHotspot(const PathState& path) {
    // A child taps a locked path too, once, to see what it shows, and goes back.
    if (IsInReach(LOCKED_HOTSPOT_FACE)) LookIntoLockedPath();
    const std::string hotspot = HotspotOf(path);
    if (!_driver.Has(hotspot)) return false;
    // The hotspots spring up one after another: a tap lands once this one stands still.
    _driver.WaitForObject(hotspot);
    const auto face = std::ranges::find_if(
        OPEN_HOTSPOT_FACES, [&](const char* face) { return IsInReach(fmt::format("{}/{}", hotspot, face)); });
    if (face == OPEN_HOTSPOT_FACES.end()) return false;
    Show("hub");
    _driver.Tap(fmt::format("{}/{}", hotspot, *face));
    _driver.WaitForObject(BUILD_BUTTON);
    Show("path");
    _driver.Tap(BUILD_BUTTON);
    BuildUntil([&] { return IsInStepView(); });
    return true;
}

bool Tour::ChooseModel() {
    // The entries bear no names of their own; they stand in a row in the order of the record, in the middle of the
    // screen.
    const std::vector<PathState> paths = Paths();
    std::vector<std::string> models;
    for (const PathState& path : paths)
        if (std::ranges::find(models, path.SubModel) == models.end()) models.push_back(path.SubModel);
    const auto unbuilt = std::ranges::find_if(paths, [](const PathState& path) { return !path.IsComplete(); });
    if (unbuilt == paths.end()) return false;
    const auto index = static_cast<float>(std::ranges::find(models, unbuilt->SubModel) - models.begin());
    const Point first = _driver.WaitForObject(MODEL_SELECTION_ENTRY);
    Show("models");
    const float spacing =
        models.size() > 1 ? (_driver.ScreenSize().X - 2 * first.X) / static_cast<float>(models.size() - 1) : 0;
    _driver.Tap(Point{first.X + index * spacing, first.Y});
    _driver.Wait(2 * PAUSE_SECONDS);
    return true;
}

bool Tour::Open(const PathState& path) {
    PressOnHome();
    _hasHub = _hasHub || !_driver.Has(CARD_STACK);
    // The closing moment of one model leads to the others.
    if (IsAtClosingMoment()) {
        if (path.SubModel == CurrentPath().SubModel || !IsInReach(MODEL_MENU_CARD)) return false;
        _driver.Tap(MODEL_MENU_CARD);
        PressOnHome();
    }
    if (IsInReach(MODEL_SELECTION_ENTRY)) {
        if (!ChooseModel()) return false;
        PressOnHome();
    }
    // A hub of a single path opens on that path.
    if (IsInReach(BUILD_BUTTON)) {
        Show("path");
        _driver.Tap(BUILD_BUTTON);
        BuildUntil([&] { return IsInStepView(); });
        return true;
    }
    return _driver.Has(CARD_STACK) ? OpenCard(path) : OpenHotspot(path);
}

void Tour::PressOn() {
    for (const char* name : {"CloseButton", "Choice", "CompletionButton", "Collect", "NextButton", "BagNextButton"}) {
        if (Point place; quda_find_object(name, &place.X, &place.Y)) return _driver.Tap(place);
    }
}

void Tour::BuildUntil(const std::function<bool()>& condition) {
    PathState reached = CurrentPath();
    for (int presses = 0; !condition(); ++presses) {
        if (presses > MOST_PRESSES_ON_A_STEP) {
            const std::string where = reached.Name.empty()
                                          ? "before any path"
                                          : fmt::format("on step {} of '{}'", reached.Step, reached.Name);
            throw HostError(fmt::format("stuck {}; what can be tapped now: {}", where, TappableNow()));
        }
        PressOn();
        _driver.Wait(PAUSE_SECONDS);

        if (const PathState now = CurrentPath(); now != reached) {
            reached = now;
            presses = 0;
            if (OnStep && now.Step > 0 && IsInStepView()) OnStep(now);
        }
    }
}

void Tour::BuildToStep(int step) {
    BuildUntil([&] { return CurrentPath().Step >= step; });
}

void Tour::BuildToEnd() {
    BuildUntil([&] { return !IsInStepView(); });
}

void Tour::BuildAll() {
    // A product may open on a film or a choice of story before its cards, its hub or its first step.
    BuildUntil([&] {
        if (const auto failure = LoadingFailure(_driver, _product)) throw HostError(*failure);
        return IsHome() || IsInStepView();
    });
    BuildToEnd();
    // Finishing one path may unlock another that came before it in the record.
    for (bool hasBuilt = true; std::exchange(hasBuilt, false);) {
        for (std::size_t index = 0; index < Paths().size(); ++index) {
            const std::vector<PathState> before = Paths();
            if (before[index].IsComplete() || !Open(before[index])) continue;
            BuildToEnd();
            // The hub may open on a path of its own choosing.
            hasBuilt = hasBuilt || Paths() != before;
        }
    }
    // The hub ends on its closing moment, which leaves out the paths of a story that was not chosen; it may come a
    // while after the last path, or wait behind its handle.
    if (_hasHub) {
        BuildUntil([&] {
            if (IsInReach(CLOSING_MOMENT_HANDLE) && !IsAtClosingMoment()) _driver.Tap(CLOSING_MOMENT_HANDLE);
            return IsAtClosingMoment();
        });
        return;
    }
    const std::vector<PathState> paths = Paths();
    if (const auto unbuilt = std::ranges::find_if(paths, [](const PathState& path) { return !path.IsComplete(); });
        unbuilt != paths.end())
        throw HostError(fmt::format("cannot get into '{}' of {}; what can be tapped now: {}", unbuilt->Name,
                                    unbuilt->SubModel, TappableNow()));
}

} // namespace QudaHostApp
