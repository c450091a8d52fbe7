#include "ui-kit/button/Click.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/async/FrameLoop.h"
#include "engine/core/Collections.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvents.h"
#include "engine/input/ScreenSearch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/widgets/Selectable.h"
#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform {

void Click(SceneObject* object) {
    if (const auto* configurable = Require(object).GetComponent<ConfigurableButton>()) return configurable->OnClick();
    if (const auto* plain = object->GetComponent<Button>()) plain->OnClick();
}

bool PressAsTouch(const SceneNode* button) {
    if (!button || !button->GetSceneObject()->ActiveInHierarchy() || !ScreenSearch::IsUncovered(button)) return false;
    auto* handler = button->GetComponent<IPointerClickHandler>();
    if (!handler) return false;
    PointerEventData press{.Position = ScreenSearch::CenterOf(button)};
    handler->OnPointerClick(press);
    return true;
}

namespace Keys {
namespace {

struct Request {
    std::vector<KeyCode> Keys;
    Handle<const SceneNode> StandIn;
    bool HasStandIn = false;
    Action<> Answer;
};

/// What a ray at the stand-in's middle meets first, as the screen orders it: higher is nearer the user. Nothing when
/// something covers it there. A key needs no finger: a stand-in beside the screen, as the close button of a top panel
/// slid away for a bag, still stands for its key.
using Height = std::tuple<bool, int, float>;

std::optional<Height> HeightOf(const SceneNode* standIn) {
    if (!standIn || !standIn->GetSceneObject()->ActiveInHierarchy() || !ScreenSearch::IsUncovered(standIn))
        return std::nullopt;
    const std::vector<GraphicHit> hits = Canvas::Raycast(ScreenSearch::CenterOf(standIn));
    if (hits.empty()) return std::nullopt;
    const GraphicHit& top = hits.front();
    return Height{top.EventCamera == nullptr, top.SortingOrder, -top.Distance};
}

/// The requests of the frame, in the order in which they came.
std::vector<Request> requests;

void Answer() {
    std::vector<Request> asked = std::exchange(requests, {});
    std::vector<KeyCode> pressed;
    for (const Request& request : asked)
        for (const KeyCode key : request.Keys)
            if (Input::GetKeyDown(key) && !Contains(pressed, key)) pressed.push_back(key);

    std::vector<bool> answered(asked.size(), false);
    for (const KeyCode key : pressed) {
        std::optional<std::size_t> chosen;
        std::optional<Height> chosenHeight;
        std::optional<std::size_t> withoutStandIn;
        for (std::size_t at = 0; at < asked.size(); ++at) {
            const Request& request = asked[at];
            if (answered[at] || !Contains(request.Keys, key)) continue;
            if (!request.HasStandIn) {
                if (!withoutStandIn) withoutStandIn = at;
                continue;
            }
            const std::optional<Height> height = HeightOf(request.StandIn.Get());
            if (height && (!chosenHeight || *height > *chosenHeight)) {
                chosen = at;
                chosenHeight = height;
            }
        }
        if (!chosen) chosen = withoutStandIn;
        if (!chosen) continue;
        // One press, one answer: whoever heard it does not hear the other keys of the same frame.
        for (std::size_t at = 0; at < asked.size(); ++at)
            if (Contains(asked[at].Keys, key)) answered[at] = true;
        asked[*chosen].Answer();
    }
}

const FrameHook ANSWER_HOOK(FrameStage::LateTweens, &Answer);

} // namespace

void Ask(std::span<const KeyCode> keys, const SceneNode* standIn, Action<> answer) {
    if (!std::ranges::any_of(keys, Input::GetKeyDown)) return;
    requests.push_back({.Keys = {keys.begin(), keys.end()},
                        .StandIn = standIn,
                        .HasStandIn = standIn != nullptr,
                        .Answer = std::move(answer)});
}

void AskForButton(std::span<const KeyCode> keys, const SceneNode* button) {
    if (!button) return;
    const Handle<const SceneNode> pressed = button;
    Ask(keys, button, [pressed] { PressAsTouch(pressed.Get()); });
}

} // namespace Keys

void ClickOnBackKey(const SceneNode* button) { Keys::AskForButton(Keys::BACK, button); }

void TakeBackKey(const SceneNode* standIn, Action<> answer) { Keys::Ask(Keys::BACK, standIn, std::move(answer)); }

} // namespace QudaPlatform
