#pragma once

#include "engine/core/Event.h"
#include "engine/gizmos/Gizmos.h"
#include "engine/scene/Component.h"

namespace QudaPlatform {

/// Lets code that is no component draw gizmos: what subscribes is called at every gizmo pass, what asks for the
/// next pass only once.
class GizmoDrawer final : public Engine::Component, public Engine::IGizmoDrawer {
public:
    /// Makes the drawer's object when there is none yet.
    static void EnsureInit();
    static void Subscribe(const Engine::Action<>& callback);
    static void OnNext(const Engine::Action<>& callback);

    void OnDrawGizmos() override;

protected:
    void OnDestroy() override;
};

} // namespace QudaPlatform
