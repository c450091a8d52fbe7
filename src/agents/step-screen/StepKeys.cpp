#include "agents/step-screen/StepKeys.h"

#include "engine/ui/RectTransform.h"
#include "ui-kit/button/Click.h"
#include "visualizer/navigation/IStepNavigationControl.h"

namespace QudaPlatform::StepKeys {

void AskForNext(const IStepNavigationControl& navigation) {
    const RectTransform* next = navigation.GetNextButtonRectTransform();
    if (!next) return;
    Keys::AskForButton(ON, next);
    // The last step shows the tick in the place of the arrow; only one of them can be reached.
    if (const Transform* tick = next->Parent()->FindDescendant("CompletionButton")) Keys::AskForButton(ON, tick);
}

void AskForPrevious(const IStepNavigationControl& navigation) {
    Keys::AskForButton(BACK, navigation.GetPreviousButtonRectTransform());
}

} // namespace QudaPlatform::StepKeys
