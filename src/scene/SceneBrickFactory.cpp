/*
 * Makes a new object with a brick component, hangs it under the parent and has the component build
 * itself from the draft.
 */
#include "scene/SceneBrickFactory.h"

namespace QudaPlatform {

SceneBrick* SceneBrickFactory::CreateBrick(BrickDraft* draft, MekLib::Brick* brick, Transform* parent, std::string name,
                                           const MekLib::Bag* bag, bool useFirstPart, bool useDefaultGeometry,
                                           bool buildCollisionVolumes) {
    SceneObject* object = SceneObject::Create(std::move(name));
    SceneBrick* sceneBrick = object->AddComponent<SceneBrick>();
    // The bag and the parent are set before `Setup`, so both are already in place while the parts
    // are built.
    sceneBrick->Bag = bag;
    object->GetTransform()->SetParent(parent);
    return sceneBrick->Setup(draft, brick, useFirstPart, useDefaultGeometry, buildCollisionVolumes) ? sceneBrick
                                                                                                    : nullptr;
}

} // namespace QudaPlatform
