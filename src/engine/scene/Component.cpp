/*
 * Turns changes of the enabled flag, of the object's activity and of destruction into lifecycle
 * callbacks. The callers set a flag and leave it to SyncState to compare what should run with what
 * does, so a repeated call changes nothing. Teardown takes the same path before the component
 * leaves the scheduler and its owner.
 */
#include "engine/scene/Component.h"

#include "engine/async/Routine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentScheduler.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Component::Component() { _hookSlots.fill(-1); }

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    // Until OnCreate has run only the flag is kept, and SyncState reads it once the object is
    // active.
    if (std::exchange(_enabled, enabled) != enabled && _created) SyncState();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_ending && _sceneObject && _sceneObject->ActiveInHierarchy();
}

const std::string& Component::ObjectName() const { return GetSceneObject()->Name; }

std::string Component::ToString() const {
    return _sceneObject ? ObjectName() + " (" + GetType().FullName() + ")" : Object::ToString();
}

Routine Component::StartRoutine(Routine routine) {
    if (_ending || !GetSceneObject()->ActiveInHierarchy()) {
        Log::Error("A routine cannot start on " + ToString() + ", because the object is inactive.");
        return {};
    }
    if (!_routines) _routines = std::make_unique<RoutineSet>();
    return _routines->Start(std::move(routine));
}

void Component::StopRoutine(const Routine& routine) {
    if (routine) routine.Stop();
}

void Component::StopAllRoutines() {
    if (_routines) _routines->StopAll();
}

CancellationToken Component::DestroyCancellationToken() {
    if (!_destroyCancellation) {
        _destroyCancellation = std::make_unique<CancellationTokenSource>();
        // A source made after NotifyDestroy has gone by missed its Cancel, so it is cancelled
        // here.
        if (_toldOfDestruction || IsDestroyed()) _destroyCancellation->Cancel();
    }
    return _destroyCancellation->Token();
}

void Component::SyncState() {
    const auto isActive = [this] { return !_ending && _sceneObject && _sceneObject->ActiveInHierarchy(); };
    if (!isActive())
        StopAllRoutines();
    else if (!std::exchange(_created, true))
        Guarded([this] { OnCreate(); });

    // Activity is asked for again, because OnCreate may have deactivated the object or begun its
    // destruction.
    const bool shouldRun = _enabled && isActive();
    if (std::exchange(_running, shouldRun) == shouldRun) return;
    NoteChange();
    if (shouldRun) {
        // Comes before OnEnable: if that disables the component, the nested SyncState finds the
        // slots filled and can empty them.
        ComponentScheduler::Instance().Subscribe(*this);
        Guarded([this] { OnEnable(); });
    } else {
        ComponentScheduler::Instance().Unsubscribe(*this);
        Guarded([this] { OnDisable(); });
    }
}

void Component::NotifyDestroy() {
    // Set first, so that SyncState sees an inactive component, stops its routines and runs a due
    // OnDisable before OnDestroy.
    _ending = true;
    SyncState();
    if (_destroyCancellation) _destroyCancellation->Cancel();
    if (_created && !std::exchange(_toldOfDestruction, true)) Guarded([this] { OnDestroy(); });
}

void Component::Teardown() {
    NotifyDestroy();
    ComponentScheduler::Instance().Unregister(*this);
    // Reaches the transform through _sceneObject, so it must come before the exchange below clears
    // that.
    NoteChange();
    if (SceneObject* owner = std::exchange(_sceneObject, nullptr))
        std::erase_if(owner->_components, [this](const Ref<Component>& component) { return component.Get() == this; });
}

void Component::NoteChange() {
    if (_sceneObject && _sceneObject->_transform) _sceneObject->_transform->NoteChange();
}

} // namespace Engine
