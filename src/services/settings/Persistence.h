#pragma once

#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "services/settings/PlayerPrefsSerializer.h"

namespace QudaPlatform {

/// Stores small records by identifier, within an environment. No operation reports a failure to its caller.
class IPersistence : public Object {
public:
    /// The stored keys of all environments.
    virtual std::vector<std::string> GetKeys() const = 0;
    virtual std::string GetEnvironment() const = 0;
    virtual void SetEnvironment(const std::string& environmentIdentifier) = 0;

    /// Nothing when the record is absent or unreadable.
    template <class T>
    std::optional<T> Load(const std::string& identifier) {
        const std::optional<std::string> key = GetKey(identifier);
        return key ? PlayerPrefsSerializer::Load<T>(*key) : std::nullopt;
    }

    /// On a full disk the record is kept in memory, and written with the next flush that succeeds.
    template <class T>
    void Save(const std::string& identifier, const T& instance) {
        if (const std::optional<std::string> key = GetKey(identifier))
            Guarded([&] { PlayerPrefsSerializer::Save(*key, instance); });
    }

    virtual void Delete(const std::string& identifier) = 0;
    virtual void DeleteAll() = 0;
    virtual void DeleteEnvironment(const std::string& environmentIdentifier) = 0;
    virtual void DeleteAllEnvironmentsExcept(const std::string& except) = 0;
    void DeleteAllEnvironments() { DeleteAllEnvironmentsExcept({}); }
    /// The records of this environment whose identifier begins so.
    virtual void DeleteAllWith(const std::string& prefix) = 0;

protected:
    /// Registers the identifier and gives its preferences key; nothing when this store keeps nothing.
    virtual std::optional<std::string> GetKey(const std::string& identifier) = 0;
};

/// Keeps records in the preferences, with a list of their keys for deleting in bulk. The list is read anew for every
/// operation, because several stores share it.
class PlayerPrefsPersistence final : public IPersistence {
public:
    static void SetDefaultEnvironment(std::string defaultEnvironmentIdentifier);

    std::vector<std::string> GetKeys() const override;
    std::string GetEnvironment() const override { return _environment; }
    /// Empty selects the default.
    void SetEnvironment(const std::string& environmentIdentifier) override;

    void Delete(const std::string& identifier) override;
    void DeleteAll() override;
    void DeleteEnvironment(const std::string& environmentIdentifier) override;
    void DeleteAllEnvironmentsExcept(const std::string& except) override;
    void DeleteAllWith(const std::string& prefix) override;

private:
    struct StoredKey;

    void Construct() override;
    std::optional<std::string> GetKey(const std::string& identifier) override;
    static std::vector<StoredKey> LoadKeys();
    static void SaveKeys(const std::vector<StoredKey>& keys);
    static void DeleteWhere(const std::function<bool(const StoredKey&)>& matches);

    std::string _environment;
};

/// Stores nothing.
class NoPersistence final : public IPersistence {
public:
    std::vector<std::string> GetKeys() const override { return {}; }
    std::string GetEnvironment() const override { return {}; }
    void SetEnvironment(const std::string&) override {}
    void Delete(const std::string&) override {}
    void DeleteAll() override {}
    void DeleteEnvironment(const std::string&) override {}
    void DeleteAllEnvironmentsExcept(const std::string&) override {}
    void DeleteAllWith(const std::string&) override {}

private:
    std::optional<std::string> GetKey(const std::string&) override { return std::nullopt; }
};

namespace PersistenceFactory {
Ref<IPersistence> CreatePlayerPrefsPersistence();
Ref<IPersistence> CreateNoPersistence();
} // namespace PersistenceFactory

} // namespace QudaPlatform
