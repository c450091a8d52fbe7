#pragma once

#include "engine/core/Event.h"
#include "services/settings/Persistence.h"

namespace QudaPlatform {

/// Holds one record in memory, loads it with a fallback to defaults, and announces every save.
template <class T>
class SettingsController : public Object {
public:
    explicit SettingsController(
        Ref<IPersistence> persistence, Callback<T()> defaultSettings = [] { return T{}; })
        : _persistence(std::move(persistence)),
          _defaultSettings(std::move(defaultSettings)),
          _settings(_defaultSettings()) {}

    Event<const T&> SettingsSaved;

    virtual std::string PersistenceKey() const = 0;

    /// Changing it saves nothing.
    T& DataModel() { return _settings; }
    const T& DataModel() const { return _settings; }
    const T& GetCurrentSettings() const { return _settings; }

    /// False only when `T` is a pointer and even the default is null.
    bool Load() {
        std::optional<T> stored = _persistence->template Load<T>(PersistenceKey());
        _settings = stored ? std::move(*stored) : _defaultSettings();
        if constexpr (requires { _settings == nullptr; }) return _settings != nullptr;
        return true;
    }

    void Save() {
        _persistence->Save(PersistenceKey(), _settings);
        SettingsSaved(_settings);
    }

    /// The record in memory stays.
    void Delete() { _persistence->Delete(PersistenceKey()); }

    void Replace(T newValue) {
        _settings = std::move(newValue);
        Save();
    }

private:
    Ref<IPersistence> _persistence;
    Callback<T()> _defaultSettings;
    T _settings;
};

} // namespace QudaPlatform
