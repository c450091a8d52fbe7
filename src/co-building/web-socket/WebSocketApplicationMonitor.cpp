/*
 * Passes the engine's pause and focus callbacks on to subscribers as events, from a component that
 * lives on its own scene object from Create until Dispose.
 */
#include "co-building/web-socket/WebSocketApplicationMonitor.h"

#include "co-building/web-socket/ConnectionLogCategories.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform::CoBuilding {

WebSocketApplicationMonitor* WebSocketApplicationMonitor::Create() {
    SceneObject* object = SceneObject::Create("WebSocketApplicationMonitor");
    // A scene load would otherwise take the object with it, and subscribers would hear no more.
    Scene::KeepAcrossLoads(object);
    return object->AddComponent<WebSocketApplicationMonitor>();
}

void WebSocketApplicationMonitor::Dispose() {
    // The whole object goes, not just the component, since Create made it for this alone.
    if (!IsDoomed()) GetSceneObject()->Destroy();
}

void WebSocketApplicationMonitor::OnCreate() {
    TavoLogger::LogDebug(LogCategories::Generic, "{0} Awake - Application monitor initialized", TAG);
}

void WebSocketApplicationMonitor::OnPause(bool paused) {
    TavoLogger::LogDebug(LogCategories::Generic, "{0} OnApplicationPause - pauseStatus={1}", TAG, paused);
    OnApplicationPauseEvent(paused);
}

void WebSocketApplicationMonitor::OnFocus(bool focused) {
    TavoLogger::LogDebug(LogCategories::Generic, "{0} OnApplicationFocus - hasFocus={1}", TAG, focused);
    OnApplicationFocusEvent(focused);
}

void WebSocketApplicationMonitor::OnDestroy() {
    // Lets go of subscribers that have not unsubscribed themselves by now.
    OnApplicationPauseEvent.Clear();
    OnApplicationFocusEvent.Clear();
}

} // namespace QudaPlatform::CoBuilding
