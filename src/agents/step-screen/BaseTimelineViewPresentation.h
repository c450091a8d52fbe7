#pragma once

#include "engine/ui/ViewBuilder.h"
#include "framework/agents/Presentation.h"

namespace QudaPlatform {

/// An empty screen: all that a step screen shows belongs to its child agents.
class BaseTimelineViewPresentation : public Presentation {
public:
    static Ui::Node Template() { return Ui::Node().Screen(); }
};
using IBaseTimelineViewPresentation = BaseTimelineViewPresentation;

} // namespace QudaPlatform
