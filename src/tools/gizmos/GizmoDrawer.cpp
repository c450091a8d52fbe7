/*
 * Keeps two lists of callbacks outside any object and one drawer component that calls them in its
 * gizmo pass; registering a callback creates the drawer if needed, and the lists outlive it.
 */
#include "tools/gizmos/GizmoDrawer.h"

#include "engine/scene/SceneObject.h"

namespace QudaPlatform {

using namespace Engine;

namespace {

Event<> action;
Event<> onNext;
Handle<GizmoDrawer> instance;

} // namespace

void GizmoDrawer::EnsureInit() {
    if (!instance) instance = SceneObject::Create("GizmoDrawer")->AddComponent<GizmoDrawer>();
}

void GizmoDrawer::Subscribe(const Action<>& callback) {
    EnsureInit();
    action += callback;
}

void GizmoDrawer::OnNext(const Action<>& callback) {
    EnsureInit();
    onNext += callback;
}

void GizmoDrawer::OnDrawGizmos() {
    action();
    // What the callbacks ask for the next pass waits for it.
    const Event<> once = onNext;
    onNext.Clear();
    once();
}

void GizmoDrawer::OnDestroy() {
    // A drawer that is not the current one leaves the handle alone.
    if (instance.Get() == this) instance = nullptr;
}

} // namespace QudaPlatform
