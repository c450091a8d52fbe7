/*
 * Keeps trees of labelled nodes and the one screen reader state that says which tree is read.
 * Searches and refreshes flatten the tree depth first and then walk the list. Activating a node
 * asks its own callback first and then goes through the input queue, so the tap reaches handlers
 * as an ordinary pointer press in later frames.
 */
#include "engine/input/Accessibility.h"

#include "engine/device/Screen.h"
#include "engine/input/Input.h"

#include "engine/core/Collections.h"

namespace Engine {
namespace {

bool isReaderEnabled = false;
Handle<AccessibilityHierarchy> activeHierarchy;

void Collect(const std::vector<Ref<AccessibilityNode>>& nodes, std::vector<AccessibilityNode*>& all) {
    for (const auto& node : nodes) {
        // A parent goes in before its children: roots A (with B and C) and D give A, B, C, D.
        all.push_back(node);
        Collect(node->Children(), all);
    }
}

} // namespace

void AccessibilityNode::SetFrameGetter(Callback<Rect()> getter) {
    _frameGetter = std::move(getter);
    if (_frameGetter) Frame = _frameGetter();
}

AccessibilityNode* AccessibilityHierarchy::AddNode(std::string label, AccessibilityNode* parent) {
    if (parent && !ContainsNode(parent)) throw ArgumentException("The parent is not in this hierarchy.");
    const auto node = Make<AccessibilityNode>();
    node->Label = std::move(label);
    (parent ? parent->_children : _roots).push_back(node);
    return node;
}

void AccessibilityHierarchy::RemoveNode(const AccessibilityNode* node) {
    if (RemoveFirst(_roots, node)) return;
    for (AccessibilityNode* parent : AllNodes()) {
        // Stop here: the removal may destroy nodes that the list of raw pointers still names.
        if (RemoveFirst(parent->_children, node)) return;
    }
}

bool AccessibilityHierarchy::ContainsNode(const AccessibilityNode* node) const { return Contains(AllNodes(), node); }

std::vector<AccessibilityNode*> AccessibilityHierarchy::AllNodes() const {
    std::vector<AccessibilityNode*> all;
    Collect(_roots, all);
    return all;
}

void AccessibilityHierarchy::RefreshNodeFrames() {
    for (AccessibilityNode* node : AllNodes()) {
        if (node->_frameGetter) node->Frame = node->_frameGetter();
    }
}

bool ScreenReader::IsEnabled() { return isReaderEnabled; }

void ScreenReader::SetEnabled(bool enabled) {
    if (enabled == isReaderEnabled) return;
    isReaderEnabled = enabled;
    // Cleared before the event, so that subscribers already find no active hierarchy.
    if (!enabled) activeHierarchy = nullptr;
    StatusChanged()(enabled);
}

Event<bool>& ScreenReader::StatusChanged() {
    static Event<bool> statusChanged;
    return statusChanged;
}

AccessibilityHierarchy* ScreenReader::ActiveHierarchy() { return activeHierarchy; }

void ScreenReader::SetActiveHierarchy(AccessibilityHierarchy* hierarchy) { activeHierarchy = hierarchy; }

void ScreenReader::Activate(const AccessibilityNode& node) {
    if (!node.Invoke()) return;
    // Frames count y from the top and pointers from the bottom: on a screen 1000 high, a middle at
    // y 200 is tapped at 800.
    const Vector2 middle(node.Frame.Center().x, Screen::Height() - node.Frame.Center().y);
    InputInjection::PointerDown(0, middle);
    // Queued together with the press, but the input state holds it back a frame, so that the press
    // is seen.
    InputInjection::PointerUp(0, middle);
}

} // namespace Engine
