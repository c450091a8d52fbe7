#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/input/Accessibility.h"

namespace QudaPlatform {

using namespace Engine;

/// Lets the host's voice access name and activate buttons. Frames are screen pixels from the top left.
class IVoiceActivationBridge {
public:
    virtual ~IVoiceActivationBridge() = default;
    virtual void Register(int handle, const std::string& label, Rect screenFrame, Action<> onActivate) = 0;
    virtual void Unregister(int handle) = 0;
    virtual void UpdateFrame(int handle, Rect screenFrame) = 0;
};

class NoopVoiceActivationBridge final : public IVoiceActivationBridge {
public:
    void Register(int, const std::string&, Rect, Action<>) override {}
    void Unregister(int) override {}
    void UpdateFrame(int, Rect) override {}
};

/// The host app's end of voice access. A host without one leaves the callbacks empty.
struct VoiceAccessHost {
    /// Called before the first node. Any thread may call the listener with the handle of an activated node.
    Action<void (*)(int)> Install;
    Action<int, const std::string&, RectInt> RegisterNode;
    Action<int> UnregisterNode;
    Action<int, RectInt> UpdateFrame;
};

/// Passes the buttons on to the host, and its activations back to the main thread.
class AndroidVoiceActivationBridge final : public IVoiceActivationBridge {
public:
    static void SetHost(VoiceAccessHost host);
    /// Any thread may call it.
    static void OnActivated(int handle);

    void Register(int handle, const std::string& label, Rect screenFrame, Action<> onActivate) override;
    void Unregister(int handle) override;
    void UpdateFrame(int handle, Rect screenFrame) override;
};

/// The library's one accessibility hierarchy, which the screen reader reads while it has any nodes.
namespace AccessibilityFacade {

inline Event<> InteractionTriggered;

AccessibilityNode* RegisterNode(std::string label, AccessibilityRole role, Callback<Rect()> frameGetter,
                                Callback<bool()> onInvoked);
void UnregisterNode(const AccessibilityNode* node);
/// Refreshes the frames once, after the next frame's layout.
void NotifyAccessibilityUpdate();
void RefreshFrames();
inline void NotifyInteractionTriggered() { InteractionTriggered(); }
int NextVoiceHandle();
IVoiceActivationBridge& VoiceActivation();

} // namespace AccessibilityFacade

} // namespace QudaPlatform
