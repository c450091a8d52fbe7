#pragma once

#include "engine/core/Event.h"
#include "framework/agents/Presentation.h"

namespace QudaPlatform {

/// Turns the utility's keyboard chords into requests: Space generates, Space with S held saves, with D held deletes.
class TokkelinUtilityPresentation final : public Presentation {
public:
    Event<> Generate;
    Event<> Delete;
    Event<> Save;

    void OnUpdate() override;
};

} // namespace QudaPlatform
