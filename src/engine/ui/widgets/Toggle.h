#pragma once

#include "engine/ui/widgets/Selectable.h"

namespace Engine {

class Toggle;

/// Keeps at most one of its toggles on.
class ToggleGroup final : public Component {
public:
    /// Whether the toggle that is on may be switched off, leaving none.
    bool AllowSwitchOff = false;

    /// The enabled members, in the order of joining.
    std::vector<Toggle*> Toggles() const;
    /// The one that is on, or null.
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;

    void CopyFrom(const Component& original, const CopyMap& map) override;

    std::vector<Handle<Toggle>> _members;
};

/// Switches between on and off when it is tapped.
class Toggle : public Selectable, public virtual IPointerClickHandler {
public:
    Event<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool isOn) { Set(isOn, true); }
    void SetIsOnWithoutNotify(bool isOn) { Set(isOn, false); }

    /// An object that is active only while the toggle is on.
    void SetCheckmark(SceneObject* checkmark);
    ToggleGroup* Group() const { return _group; }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& event) override;

protected:
    void OnEnable() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    friend class ToggleGroup;

    void Set(bool isOn, bool notify);
    /// Without asking the group.
    void Store(bool isOn, bool notify);
    void SwitchOthersOff(bool notify);

    Handle<ToggleGroup> _group;
    Handle<SceneObject> _checkmark;
    bool _isOn = false;
};

} // namespace Engine
