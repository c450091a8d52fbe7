/*
 * Keeps a toggle's state, checkmark and event in step, and settles with its group which one is on.
 * `Set` asks the group first and then calls `Store`, which changes the state without asking.
 * Toggles enter the group's list through `SetGroup`, and the group reaches only those that are
 * enabled.
 */
#include "engine/ui/widgets/Toggle.h"

#include "engine/core/Collections.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> toggles;
    for (const auto& member : _members) {
        if (member && member->IsActiveAndEnabled()) toggles.push_back(member);
    }
    return toggles;
}

Toggle* ToggleGroup::ActiveToggle() const {
    const auto on = Filter(Toggles(), &Toggle::IsOn);
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // `Store` passes by `AllowSwitchOff`, so this leaves none on even where a tap could not.
    for (Toggle* toggle : Toggles()) toggle->Store(false, notify);
}

void ToggleGroup::CopyFrom(const Component& original, const CopyMap&) {
    AllowSwitchOff = static_cast<const ToggleGroup&>(original).AllowSwitchOff;
}

void Toggle::SetCheckmark(SceneObject* checkmark) {
    _checkmark = checkmark;
    if (_checkmark) _checkmark->SetActive(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group) RemoveFirst(_group->_members, this);
    _group = group;
    if (!_group) return;
    std::erase_if(_group->_members, [](const auto& member) { return !member; });
    _group->_members.emplace_back(this);
    if (_isOn && IsActiveAndEnabled()) SwitchOthersOff(true);
}

void Toggle::OnPointerClick(PointerEventData& event) {
    if (Accepts(event)) SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    // While disabled it was out of the group's reach, so another may have come on since; the one
    // coming back wins.
    if (_isOn) SwitchOthersOff(true);
}

void Toggle::CopyFrom(const Component& original, const CopyMap& map) {
    Selectable::CopyFrom(original, map);
    const auto& source = static_cast<const Toggle&>(original);
    _isOn = source._isOn;
    _checkmark = map(source._checkmark);
    // Joins the mapped group here, since the group's own copy does not take over members.
    SetGroup(map(source._group));
}

void Toggle::Set(bool isOn, bool notify) {
    if (isOn == _isOn) return;
    if (_group && IsActiveAndEnabled()) {
        if (!isOn && !_group->AllowSwitchOff) return;
        // The others go off first, so their handlers find this toggle still off rather than two on
        // at once.
        if (isOn) SwitchOthersOff(notify);
    }
    Store(isOn, notify);
}

void Toggle::Store(bool isOn, bool notify) {
    // The state changes before the event, so handlers read the new one.
    if (std::exchange(_isOn, isOn) == isOn) return;
    if (_checkmark) _checkmark->SetActive(isOn);
    if (notify) OnValueChanged(isOn);
}

void Toggle::SwitchOthersOff(bool notify) {
    if (!_group) return;
    for (Toggle* other : _group->Toggles()) {
        if (other != this) other->Store(false, notify);
    }
}

} // namespace Engine
