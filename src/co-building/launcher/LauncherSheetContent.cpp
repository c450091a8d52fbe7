/*
 * Stores the heights a sheet content asks for, and makes the content transparent on creation.
 */
#include "co-building/launcher/LauncherSheetContent.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace QudaPlatform::CoBuilding {

void LauncherSheetContent::SetPreferredHeight(float height) {
    _preferredHeight = height;
    if (RectTransform* rect = Rect()) rect->SetSizeDelta({rect->SizeDelta().x, height});
}

RectTransform* LauncherSheetContent::Rect() const { return GetSceneObject()->GetComponent<RectTransform>(); }

void LauncherSheetContent::OnCreate() {
    _canvasGroup = GetSceneObject()->GetComponent<CanvasGroup>();
    // The group is optional; a content without one is shown without a fade of its own.
    if (_canvasGroup) _canvasGroup->SetAlpha(0);
}

} // namespace QudaPlatform::CoBuilding
