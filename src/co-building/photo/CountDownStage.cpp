/*
 * Scales the first child by this rectangle's height over HEIGHT and undoes that scale on its
 * children.
 */
#include "co-building/photo/CountDownStage.h"

#include "engine/scene/Transform.h"

namespace QudaPlatform::CoBuilding {

void CountDownStage::Apply() {
    Transform* self = GetTransform();
    const float height = GetRectTransform()->Height();
    if (self->ChildCount() == 0 || height <= 0) return;
    Transform* stage = self->GetChild(0);
    const float scale = height / HEIGHT;
    stage->SetLocalScale(Vector3::One * scale);
    // At a height of 600 the stage gets 0.5 and its children 2.
    for (int i = 0; i < stage->ChildCount(); ++i) stage->GetChild(i)->SetLocalScale(Vector3::One / scale);
}

} // namespace QudaPlatform::CoBuilding
