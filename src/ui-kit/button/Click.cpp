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

bool ClickOnBackKey(SceneObject* object) {
    // One press goes back once, though the screen that it leaves may show the next back button in the same frame.
    static int clickedInFrame = -1;
    if (!object || !Input::GetKeyDown(KeyCode::Escape) || clickedInFrame == Time::FrameCount()) return false;
    if (!object->ActiveInHierarchy() || !ScreenSearch::IsTappable(object)) return false;
    auto* button = object->GetComponent<IPointerClickHandler>();
    if (!button) return false;
    clickedInFrame = Time::FrameCount();
    PointerEventData press{.Position = ScreenSearch::CenterOf(object)};
    button->OnPointerClick(press);
    return true;
}

} // namespace QudaPlatform
