#include "ui-kit/button/Click.h"

#include "engine/ui/widgets/Selectable.h"
#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform {

void Click(SceneObject* object) {
    if (const auto* configurable = Require(object).GetComponent<ConfigurableButton>()) return configurable->OnClick();
    if (const auto* plain = object->GetComponent<Button>()) plain->OnClick();
}

} // namespace QudaPlatform
