/*
 * Connects accessible controls to the platform's screen reader and to voice access. Screen reader
 * nodes live in one shared hierarchy, created with the first node and dropped with the last. Voice
 * activations arrive by handle, are posted to the frame loop and looked up there. Requests to
 * refresh frames are gathered and carried out once, before a later frame renders.
 */
#include "ui-kit/accessibility/AccessibilityFacade.h"

#include <atomic>
#include <map>

#include "engine/async/FrameLoop.h"
#include "engine/async/Time.h"
#include "engine/core/Collections.h"

namespace QudaPlatform {
namespace {

struct VoiceState {
    VoiceAccessHost Host;
    bool IsInstalled = false;
    /// Only the main thread touches it: activations are looked up after they have been posted there.
    std::map<int, Action<>> OnActivateByHandle;
};

VoiceState& Voice() {
    static VoiceState state;
    return state;
}

RectInt Rounded(Rect frame) {
    using Math::RoundToInt;
    return {RoundToInt(frame.x), RoundToInt(frame.y), RoundToInt(frame.width), RoundToInt(frame.height)};
}

/// Null while there are no nodes, so that nothing of it outlives an experience.
Ref<AccessibilityHierarchy>& Hierarchy() {
    static Ref<AccessibilityHierarchy> hierarchy;
    return hierarchy;
}

// Runs after each registration and on each status change, so a reader switched on later still
// receives the existing hierarchy.
void ApplyActiveHierarchy() {
    if (Hierarchy() && ScreenReader::IsEnabled()) ScreenReader::SetActiveHierarchy(Hierarchy());
}

// The frame from which a refresh is due, or empty when none is pending.
std::optional<int> refreshFrame;

const FrameHook REFRESH(FrameStage::BeforeRender, [] {
    if (!refreshFrame || Time::FrameCount() < *refreshFrame) return;
    // Cleared before the refresh, so a request made during it is scheduled anew.
    refreshFrame.reset();
    AccessibilityFacade::RefreshFrames();
});

} // namespace

// Installation belongs to a host, so a new one is installed at the next registration.
void AndroidVoiceActivationBridge::SetHost(VoiceAccessHost host) {
    Voice().Host = std::move(host);
    Voice().IsInstalled = false;
}

void AndroidVoiceActivationBridge::OnActivated(int handle) {
    // The handle may be unregistered before the posted call runs. The lookup then falls back to a
    // default action instead of a stale callback.
    FrameLoop::Post([handle] { ValueOr(Voice().OnActivateByHandle, handle)(); });
}

void AndroidVoiceActivationBridge::Register(int handle, const std::string& label, Rect screenFrame,
                                            Action<> onActivate) {
    VoiceState& voice = Voice();
    if (!voice.IsInstalled) voice.Host.Install(&OnActivated);
    voice.IsInstalled = true;
    // Stored before the host learns of the node, so an activation finds its callback.
    voice.OnActivateByHandle[handle] = std::move(onActivate);
    voice.Host.RegisterNode(handle, label, Rounded(screenFrame));
}

void AndroidVoiceActivationBridge::Unregister(int handle) {
    Voice().OnActivateByHandle.erase(handle);
    Voice().Host.UnregisterNode(handle);
}

void AndroidVoiceActivationBridge::UpdateFrame(int handle, Rect screenFrame) {
    Voice().Host.UpdateFrame(handle, Rounded(screenFrame));
}

namespace AccessibilityFacade {

AccessibilityNode* RegisterNode(std::string label, AccessibilityRole role, Callback<Rect()> frameGetter,
                                Callback<bool()> onInvoked) {
    // The status subscription is made once per hierarchy, and UnregisterNode removes it along with
    // the last node.
    if (!Hierarchy()) {
        Hierarchy() = Make<AccessibilityHierarchy>();
        ScreenReader::StatusChanged() += &ApplyActiveHierarchy;
    }
    AccessibilityNode* node = Hierarchy()->AddNode(std::move(label));
    node->Role = role;
    node->SetFrameGetter(std::move(frameGetter));
    node->Invoked = std::move(onInvoked);
    ApplyActiveHierarchy();
    return node;
}

// Accepts null, which a caller may pass when it holds no node. The pointer must not be used
// afterwards.
void UnregisterNode(const AccessibilityNode* node) {
    if (!node || !Hierarchy()) return;
    Hierarchy()->RemoveNode(node);
    if (!Hierarchy()->RootNodes().empty()) return;
    // A hierarchy that someone else has made active is left in place. The comparison needs ours,
    // so it comes before the reset.
    if (ScreenReader::ActiveHierarchy() == Hierarchy()) ScreenReader::SetActiveHierarchy(nullptr);
    ScreenReader::StatusChanged() -= &ApplyActiveHierarchy;
    Hierarchy() = nullptr;
}

void NotifyAccessibilityUpdate() {
    // A pending request is kept rather than postponed: ten calls during frame 100 lead to one
    // refresh in frame 101.
    if (!refreshFrame) refreshFrame = Time::FrameCount() + 1;
}

void RefreshFrames() {
    if (Hierarchy()) Hierarchy()->RefreshNodeFrames();
}

int NextVoiceHandle() {
    static std::atomic<int> lastHandle;
    // Counts up from zero, so the first handle is 1 and concurrent callers get different ones.
    return ++lastHandle;
}

IVoiceActivationBridge& VoiceActivation() {
    static AndroidVoiceActivationBridge bridge;
    return bridge;
}

} // namespace AccessibilityFacade

} // namespace QudaPlatform
