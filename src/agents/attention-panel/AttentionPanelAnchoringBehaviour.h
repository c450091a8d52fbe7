#pragma once

#include "agents/attention-panel/IAttentionPanelControl.h"

namespace QudaPlatform {

/// An agent has a place that the attention panel should follow.
struct AnchoringChangeEvent : EventArgument {
    AnchoringChangeEvent(Vector2 size, Vector2 anchorPosition) : Size(size), AnchorPosition(anchorPosition) {}

    Vector2 Size;
    Vector2 AnchorPosition;
};

/// Moves the attention panel to the place that another agent reports.
class AttentionPanelAnchoringBehaviour {
public:
    explicit AttentionPanelAnchoringBehaviour(IAttentionPanelControl* attentionPanelControl)
        : _attentionPanelControl(attentionPanelControl) {}

    void HandleAnchoring(const AnchoringChangeEvent& event) const {
        if (_attentionPanelControl) _attentionPanelControl->SetPosition(Vector3(event.AnchorPosition));
    }

private:
    Handle<IAttentionPanelControl> _attentionPanelControl;
};

using IAttentionPanelAnchoringBehaviour = AttentionPanelAnchoringBehaviour;

} // namespace QudaPlatform
