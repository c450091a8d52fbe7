#pragma once

#include "engine/ui/UiComponent.h"

namespace Engine {

/// Fades, disables or lets touches through everything on and below its object.
class CanvasGroup final : public CanvasElement {
public:
    float Alpha() const { return _settings.Alpha; }
    /// Clamped to the range from 0 to 1. Invisible graphics still take touches.
    void SetAlpha(float alpha) { Change(_settings.Alpha, Math::Clamp01(alpha)); }
    bool Interactable() const { return _settings.Interactable; }
    void SetInteractable(bool interactable) { _settings.Interactable = interactable; }
    bool BlocksRaycasts() const { return _settings.BlocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _settings.BlocksRaycasts = blocks; }
    bool IgnoreParentGroups() const { return _settings.IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { Change(_settings.IgnoreParentGroups, ignore); }

    /// What the groups on and above an object make of it.
    static bool AllowsInteraction(const SceneNode& node);
    static bool AllowsRaycasts(const SceneNode& node);

protected:
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    struct Settings {
        float Alpha = 1;
        bool Interactable = true;
        bool BlocksRaycasts = true;
        bool IgnoreParentGroups = false;
    };

    static bool AllAllow(const SceneNode& node, bool Settings::* permission);

    Settings _settings;
};

} // namespace Engine
