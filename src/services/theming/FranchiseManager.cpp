#include "services/theming/FranchiseManager.h"

#include "engine/json/Json.h"
#include "engine/storage/Resources.h"
#include "engine/text/Strings.h"

namespace QudaPlatform {
namespace {

/// The members that a theme really sets: null, zero and false say nothing.
JsonValue SetMembersOf(const FranchiseData& theme) {
    const JsonValue all = Json::ToValue(theme.Model, {.IgnoreNulls = true});
    JsonValue set = JsonValue::Object();
    for (const auto& [key, value] : all.Members())
        if (value != JsonValue(0) && value != JsonValue(false)) set.Add(key, value);
    return set;
}

} // namespace

Ref<FranchiseData> FranchiseFactory::FromJson(std::string_view json) const {
    const auto model = Json::Deserialize<std::optional<FranchiseDataModel>>(json);
    return model ? Make<FranchiseData>(*model) : nullptr;
}

Ref<FranchiseData> FranchiseFactory::FromResources(const std::string& franchise) const {
    const bool isDefault = franchise.empty() || Strings::EqualsIgnoreCase(franchise, "none");
    const std::string path = "FranchiseDataAssets/" + (isDefault ? "Default" : franchise);
    const std::optional<std::string> json = Resources::LoadText(path);
    if (!json) throw KeyNotFoundException("There is no built-in theme " + path);
    return Make<FranchiseData>(Json::Deserialize<FranchiseDataModel>(*json));
}

FranchiseManager::FranchiseManager(Ref<FranchiseFactory> factory, Ref<FranchiseData> franchiseData)
    : Factory(factory ? std::move(factory) : Make<FranchiseFactory>()), _current(std::move(franchiseData)) {}

void FranchiseManager::Construct() {
    if (!_current) _current = Factory->Default();
    _default = _current;
}

void FranchiseManager::SetFranchiseData(FranchiseData* franchiseData) {
    if (_isLocked || franchiseData == _current) return;
    _current = franchiseData;
    FranchiseChanged(franchiseData);
}

void FranchiseManager::SetDefaultFranchiseData(FranchiseData* franchiseData) {
    if (!_isLocked) _default = franchiseData;
}

void FranchiseManager::ApplyFranchiseData(const FranchiseData* franchiseData) {
    ApplyFranchiseData(SetMembersOf(Require(franchiseData)));
}

void FranchiseManager::ApplyFranchiseData(const JsonValue& theme) { SetFranchiseData(OverDefault(theme)); }

void FranchiseManager::SetOverride(const Ref<FranchiseData>& theme) {
    if (!theme) return RevertToDefaultFranchise();
    if (theme != _override || _default != _overriddenDefault) {
        _overridden = OverDefault(SetMembersOf(*theme));
        _override = theme;
        _overriddenDefault = _default;
    }
    SetFranchiseData(_overridden);
}

Ref<FranchiseData> FranchiseManager::OverDefault(const JsonValue& theme) const {
    JsonValue merged = SetMembersOf(*_default);
    for (const auto& [key, value] : theme.Members())
        if (!value.IsNull() && value != JsonValue("")) merged.Set(key, value);
    // A mode's richer kind of theme stays that kind.
    auto model = Json::FromValue<FranchiseDataModel>(merged);
    const FranchiseData* kind = _current ? _current.Get() : _default.Get();
    return kind ? kind->WithModel(std::move(model)) : Make<FranchiseData>(std::move(model));
}

void FranchiseManager::Dispose() {
    if (_current) _current->Dispose();
    if (_default) _default->Dispose();
    if (_overridden) _overridden->Dispose();
}

} // namespace QudaPlatform
