#pragma once

#include "engine/core/Event.h"
#include "engine/json/JsonValue.h"
#include "services/theming/FranchiseData.h"

namespace QudaPlatform {

/// Makes themes from documents and from the built-in ones. A mode may derive from it to make richer themes.
class FranchiseFactory : public Object {
public:
    /// Null for the text "null".
    virtual Ref<FranchiseData> FromJson(std::string_view json) const;
    virtual Ref<FranchiseData> Default() const { return FromResources("Default"); }
    /// No name, or "none", means the default theme. Throws for a theme that the app does not ship.
    virtual Ref<FranchiseData> FromResources(const std::string& franchise) const;
};

using IFranchiseFactory = FranchiseFactory;

/// Holds an experience's current and default theme. While it is locked, neither changes.
class FranchiseManager final : public Object, public virtual IDisposable {
public:
    explicit FranchiseManager(Ref<FranchiseFactory> factory = nullptr, Ref<FranchiseData> franchiseData = nullptr);

    const Ref<FranchiseFactory> Factory;
    Event<FranchiseData*> FranchiseChanged;

    FranchiseData* CurrentFranchiseData() const { return _current; }
    FranchiseData* DefaultFranchiseData() const { return _default; }

    void SetFranchiseData(FranchiseData* franchiseData);
    void SetDefaultFranchiseData(FranchiseData* franchiseData);
    void RevertToDefaultFranchise() { SetFranchiseData(_default); }
    /// Makes the default theme with what the override sets laid over it current, as `ApplyFranchiseData` does, but
    /// makes it once for each override; without one, the default comes back.
    void SetOverride(const Ref<FranchiseData>& theme);
    void SetLockFranchiseData(bool locked) { _isLocked = locked; }

    /// Makes the default theme, with what this one sets laid over it, the current one. The result is of the current
    /// theme's kind, and keeps what that kind adds.
    void ApplyFranchiseData(const FranchiseData* franchiseData);
    void ApplyFranchiseData(const JsonValue& theme);

    void Dispose() override;

private:
    void Construct() override;
    Ref<FranchiseData> OverDefault(const JsonValue& theme) const;

    Ref<FranchiseData> _current;
    Ref<FranchiseData> _default;
    /// The last override, and the theme made from it over `_overriddenDefault`.
    Ref<FranchiseData> _override;
    Ref<FranchiseData> _overriddenDefault;
    Ref<FranchiseData> _overridden;
    bool _isLocked = false;
};

using IFranchiseManager = FranchiseManager;

} // namespace QudaPlatform
