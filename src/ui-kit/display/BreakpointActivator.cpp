/*
 * Switches its own object on or off by the current layout, once on creation and again whenever the
 * breakpoint changes.
 */
#include "ui-kit/display/BreakpointActivator.h"

#include "engine/scene/SceneObject.h"
#include "ui-kit/display/InterfaceEvents.h"

namespace QudaPlatform {

void BreakpointActivator::OnCreate() {
    InterfaceEvents::BreakpointChanged += Bind(this, &BreakpointActivator::Evaluate);
    Evaluate();
}

void BreakpointActivator::Evaluate() {
    // With both lists empty the object is hidden. With only Phone excluded, a tablet shows it and
    // a phone does not.
    const bool wanted = BreakpointUtility::IsLayout(Include) || !Exclude.empty();
    GetSceneObject()->SetActive(wanted && !BreakpointUtility::IsLayout(Exclude));
}

void BreakpointActivator::CopyFrom(const Component& original, const CopyMap&) {
    Include = static_cast<const BreakpointActivator&>(original).Include;
    Exclude = static_cast<const BreakpointActivator&>(original).Exclude;
}

} // namespace QudaPlatform
