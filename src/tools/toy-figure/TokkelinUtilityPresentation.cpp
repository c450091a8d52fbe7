/*
 * Raises one request at most per frame, when Space goes down; S is tested before D, so holding
 * both saves.
 */
#include "tools/toy-figure/TokkelinUtilityPresentation.h"

#include "engine/input/Input.h"

namespace QudaPlatform {

void TokkelinUtilityPresentation::OnUpdate() {
    Presentation::OnUpdate();
    if (!Input::GetKeyDown(KeyCode::Space)) return;
    Event<>& request = Input::GetKey(KeyCode::S) ? Save : Input::GetKey(KeyCode::D) ? Delete : Generate;
    if (request.HasSubscribers()) request();
}

} // namespace QudaPlatform
