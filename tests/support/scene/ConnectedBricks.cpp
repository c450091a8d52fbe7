/*
 * Parses a connectivity description and hangs the result under a brick's first part, which the
 * brick must already have.
 */
#include "support/scene/ConnectedBricks.h"

#include "scene/SceneBrick.h"
#include "scene/connectivity/PartConnectivityCreator.h"

namespace Testing {

using namespace QudaPlatform;

Connectivity& GiveConnectivity(SceneBrick& brick, std::string_view primitive) {
    ScenePart& part = *brick.Parts.at(0);
    SceneObject* object = &Require(PartConnectivityCreator::CreateFromXML(brick.Id(), primitive));
    object->GetTransform()->SetParent(part.GetTransform(), false);
    auto& connectivity = *object->RequireComponent<Connectivity>();
    // The part and its connectivity refer to each other, so both links are set.
    connectivity.Part = &part;
    part.SetConnectivity(&connectivity);
    return connectivity;
}

} // namespace Testing
