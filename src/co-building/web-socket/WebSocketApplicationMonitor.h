#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// Hears the app's pause and focus changes on a scene object of its own, which outlives scene loads.
class WebSocketApplicationMonitor final : public Component {
public:
    static constexpr auto TAG = "[WebSocketApplicationMonitor]";

    static WebSocketApplicationMonitor* Create();
    /// Destroys its scene object, unless that is gone already.
    void Dispose();

    Event<bool> OnApplicationPauseEvent;
    Event<bool> OnApplicationFocusEvent;

private:
    void OnCreate() override;
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;
    void OnDestroy() override;
};

} // namespace QudaPlatform::CoBuilding
