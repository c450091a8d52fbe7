#include "ui-kit/button/Click.h"

#include "engine/async/Time.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvents.h"
#include "engine/input/ScreenSearch.h"
#include "engine/ui/widgets/Selectable.h"
#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform {

void Click(SceneObject* object) {
    if (const auto* configurable = Require(object).GetComponent<ConfigurableButton>()) return configurable->OnClick();
    if (const auto* plain = object->GetComponent<Button>()) plain->OnClick();
}

namespace {

/// One press goes back once, though the screen that it leaves may show the next back button in the same frame.
int answeredInFrame = -1;

bool IsBackKeyUnanswered() { return Input::GetKeyDown(KeyCode::Escape) && answeredInFrame != Time::FrameCount(); }

} // namespace

bool ClickOnBackKey(SceneObject* object) {
    if (!object || !IsBackKeyUnanswered()) return false;
    if (!object->ActiveInHierarchy() || !ScreenSearch::IsTappable(object)) return false;
    auto* button = object->GetComponent<IPointerClickHandler>();
    if (!button) return false;
    answeredInFrame = Time::FrameCount();
    PointerEventData press{.Position = ScreenSearch::CenterOf(object)};
    button->OnPointerClick(press);
    return true;
}

bool TakeBackKey(const SceneObject* object) {
    if (!IsBackKeyUnanswered()) return false;
    if (object && (!object->ActiveInHierarchy() || !ScreenSearch::IsTappable(object))) return false;
    answeredInFrame = Time::FrameCount();
    return true;
}

} // namespace QudaPlatform
