#include "host/driver/Tour.h"

#include "engine/json/JsonValue.h"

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

bool IsInReach(const std::string& name) { return quda_find_object(name.c_str(), nullptr, nullptr); }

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

void Tour::WaitForCardStack(bool orStepView) {
    _driver.WaitUntil(
        [&] {
            if (const auto failure = LoadingFailure(_driver, _product)) throw HostError(*failure);
            return _driver.Has(CARD_STACK) || (orStepView && IsInStepView());
        },
        "the card stack");
}

bool Tour::OpenCard(const PathState& path) {
    constexpr double CELEBRATION_SECONDS = 4;
    WaitForCardStack(false);
    _driver.Wait(CELEBRATION_SECONDS);

    TapCard("SubModelCard " + path.SubModel);
    if (!IsInStepView()) TapCard("PathCard " + path.Name);
    return IsInStepView();
}

void Tour::PressOn() {
    for (const char* name : {"CloseButton", "Choice", "CompletionButton", "Collect", "NextButton"}) {
        if (Point place; quda_find_object(name, &place.X, &place.Y)) return _driver.Tap(place);
    }
}

void Tour::BuildUntil(const std::function<bool()>& condition) {
    PathState reached = CurrentPath();
    for (int presses = 0; !condition(); ++presses) {
        if (presses > MOST_PRESSES_ON_A_STEP)
            throw HostError(fmt::format("stuck on step {} of '{}'", reached.Step, reached.Name));
        PressOn();
        _driver.Wait(PAUSE_SECONDS);

        if (const PathState now = CurrentPath(); now != reached) {
            reached = now;
            presses = 0;
            if (OnStep && IsInStepView()) OnStep(now);
        }
    }
}

void Tour::BuildToStep(int step) {
    BuildUntil([&] { return CurrentPath().Step >= step; });
}

void Tour::BuildToEnd() {
    BuildUntil([&] { return !IsInStepView(); });
}

void Tour::BuildAllCards() {
    WaitForCardStack(true);
    BuildToEnd();
    // Finishing one path may unlock another that came before it in the record.
    for (bool hasBuilt = true; std::exchange(hasBuilt, false);) {
        for (std::size_t index = 0; index < Paths().size(); ++index) {
            const PathState path = Paths()[index];
            if (path.IsComplete() || !OpenCard(path)) continue;
            BuildToEnd();
            hasBuilt = hasBuilt || Paths()[index].IsComplete();
        }
    }
}

} // namespace QudaHostApp
