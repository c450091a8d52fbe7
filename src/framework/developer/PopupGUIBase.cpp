/*
 * Slides one named panel at a time into view over a dimmed background and runs the callbacks given
 * for it. ShowPopUpPanel fills `_activePopup`, which the action handlers and SlidePanel read and
 * HidePopUpPanelRoutine clears once the panel has slid back. While it is set, further requests are
 * turned down.
 */
#include "framework/developer/PopupGUIBase.h"

#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {
namespace {

/// Reports the fraction of `duration` that has passed, once a frame, and ends the frame after it has reached 1.
Routine Animate(float duration, Action<float> apply) {
    // With a duration of 0.5 and frames of 0.25, `apply` gets 0, 0.5 and 1. A duration of zero
    // goes straight to 1 without dividing.
    for (float elapsed = 0, fraction = 0; fraction < 1; elapsed += Time::Delta()) {
        fraction = duration > 0 ? Math::Clamp01(elapsed / duration) : 1;
        apply(fraction);
        co_await NextFrame();
    }
}

} // namespace

Ui::Node PopupGUIBase::Layer(std::vector<Ui::Node> panels) {
    panels.insert(panels.begin(), Ui::RawPicture("ScreenDim").Stretch().Tint(Color::Clear));
    return Ui::Node("Popups").Screen().PassTouches().Into(&PopupGUIBase::PopupsCanvasGroup).Children(std::move(panels));
}

Ui::Node PopupGUIBase::Panel(std::string name, Vector2 size, std::vector<Ui::Node> content) {
    content.push_back(Ui::Node("PanelTopBounds").Size(0).At(Align::Top));
    return Ui::Box(std::move(name), Color::White, 16)
        .Size(size.x, size.y)
        .At(Align::Top)
        .Pivot({0.5f, 0})
        .Into(&PopupGUIBase::AllPopupPanels)
        .Children(std::move(content));
}

// Runs at the first request, while the panels still wait at their starting place. The slid y is
// the marker's height above the panel's position: a panel at 1080 with its marker at 1480 slides
// to 400.
void PopupGUIBase::SetUpPanels() {
    for (SceneObject* object : AllPopupPanels) {
        Transform* panel = object->GetTransform();
        const Vector3 position = panel->Position();
        const float top = Require(panel->Find("PanelTopBounds")).Position().y;
        _panels[object->Name] = {panel, position, {position.x, top - position.y, 0}};
    }
}

Transform* PopupGUIBase::ShowPopUpPanel(const std::string& panelName, bool ignoreSleepTimer,
                                        Action<> interfaceLockHandler, Action<> first, Action<> second,
                                        Action<Object*> third) {
    if (_panels.empty()) SetUpPanels();
    PanelState* state = Find(_panels, panelName);
    if (!state) {
        TavoLogger::LogError(DivavEVELogCategories::PopupGUIBase, "Couldn't find popup panel with name -> '{0}'",
                             panelName);
        return nullptr;
    }
    // Shown at 10 with a sleep time of 5, a panel is refused up to and including 15. Ignoring the
    // timer does not get past an active popup, and a refusal still returns the panel.
    const bool isRested = ignoreSleepTimer || !state->LastShown || Time::Now() - *state->LastShown > PopupSleepTime;
    if (_activePopup || !isRested) {
        interfaceLockHandler();
        return state->Panel;
    }
    // Set before the routine starts, since SlidePanel finds the panel by this name.
    _activePopup = {panelName, first ? first : interfaceLockHandler, second, third};
    state->LastShown = Time::Now();
    StartRoutine(ShowPopUpPanelRoutine());
    return state->Panel;
}

bool PopupGUIBase::DiscardPopup() {
    if (!_activePopup || InputLocked) return false;
    FirstActionHandler(true);
    return true;
}

void PopupGUIBase::FirstActionHandler(bool closesPopup) {
    if (!InputLocked) Act(&SpawnedPopup::First, closesPopup);
}

void PopupGUIBase::SecondActionHandler(bool closesPopup) { Act(&SpawnedPopup::Second, closesPopup); }

void PopupGUIBase::ThirdActionHandler(Object* argument) {
    if (_activePopup) _activePopup->Third(argument);
}

void PopupGUIBase::Act(Action<> SpawnedPopup::* action, bool closesPopup) {
    if (!_activePopup) return;
    if (closesPopup)
        StartRoutine(HidePopUpPanelRoutine(*_activePopup.*action));
    else
        (*_activePopup.*action)();
}

Routine PopupGUIBase::ShowPopUpPanelRoutine() {
    StartRoutine(ScreenDim(true));
    co_await SlidePanel(true);
    PopupsCanvasGroup->SetBlocksRaycasts(true);
}

Routine PopupGUIBase::HidePopUpPanelRoutine(Action<> callback) {
    StartRoutine(ScreenDim(false));
    co_await SlidePanel(false);
    PopupsCanvasGroup->SetBlocksRaycasts(false);
    // Cleared after the slide, which needs the panel's name, and before the callback, which can
    // therefore show another popup.
    _activePopup.reset();
    callback();
}

Routine PopupGUIBase::ScreenDim(bool state) {
    const Handle<RawImage> dim = Require(PopupsCanvasGroup->GetTransform()->Find("ScreenDim")).GetComponent<RawImage>();
    dim->SetRaycastTarget(state);
    return Animate(DimDuration, [dim, state, alpha = TargetDimAlpha](float fraction) {
        // Closing runs the fade backwards: at a fraction of 0.25 and a target of 0.6 the alpha is
        // 0.45.
        dim->SetAlpha(alpha * (state ? fraction : 1 - fraction));
    });
}

Routine PopupGUIBase::SlidePanel(bool slideIn) {
    const PanelState state = _panels.at(Require(_activePopup).PanelName);
    const Vector3 start = slideIn ? state.SetUpPosition : state.SlidPosition;
    const Vector3 target = slideIn ? state.SlidPosition : state.SetUpPosition;
    return Animate(PanelTweenDuration, [panel = state.Panel, start, target, curve = TweenCurve](float fraction) {
        panel->SetPosition(Vector3::Lerp(start, target, curve.Evaluate(fraction)));
    });
}

} // namespace QudaPlatform
