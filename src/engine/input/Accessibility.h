#pragma once

#include "engine/core/Event.h"
#include "engine/math/Rect.h"

#include <string>
#include <vector>

namespace Engine {

enum class AccessibilityRole { None, Button, Image, StaticText, Header, Toggle, Slider };

enum class AccessibilityState { None, Disabled, Selected };

/// One thing on screen that a screen reader can name and activate.
class AccessibilityNode final : public Object {
public:
    std::string Label;
    AccessibilityRole Role = AccessibilityRole::None;
    AccessibilityState State = AccessibilityState::None;
    /// The screen reader passes over an inactive node.
    bool IsActive = true;
    /// In screen pixels from the top left, as of the last refresh.
    Rect Frame;
    /// Answers whether the activation was handled.
    Callback<bool()> Invoked;

    /// Also refreshes `Frame`.
    void SetFrameGetter(Callback<Rect()> getter);
    /// What the screen reader does when the user activates the node.
    bool Invoke() const { return IsActive && Invoked(); }
    const std::vector<Ref<AccessibilityNode>>& Children() const { return _children; }

private:
    friend class AccessibilityHierarchy;

    Callback<Rect()> _frameGetter;
    std::vector<Ref<AccessibilityNode>> _children;
};

/// A tree of nodes, in the order in which they are read out.
class AccessibilityHierarchy final : public Object {
public:
    AccessibilityNode* AddNode(std::string label, AccessibilityNode* parent = nullptr);
    /// Removes it with its children; a node of another hierarchy is left alone.
    void RemoveNode(const AccessibilityNode* node);
    bool ContainsNode(const AccessibilityNode* node) const;
    const std::vector<Ref<AccessibilityNode>>& RootNodes() const { return _roots; }
    /// Depth first.
    std::vector<AccessibilityNode*> AllNodes() const;
    void RefreshNodeFrames();

private:
    std::vector<Ref<AccessibilityNode>> _roots;
};

/// The device's screen reader, which the host switches.
namespace ScreenReader {

bool IsEnabled();
/// Switching it off also clears the active hierarchy.
void SetEnabled(bool enabled);
Event<bool>& StatusChanged();

/// What the screen reader reads from, or null.
AccessibilityHierarchy* ActiveHierarchy();
void SetActiveHierarchy(AccessibilityHierarchy* hierarchy);
/// The user activates a node: it is invoked and, if it accepts, its middle is tapped.
void Activate(const AccessibilityNode& node);

} // namespace ScreenReader

} // namespace Engine
