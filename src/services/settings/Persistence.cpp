/*
 * Stores each record under its environment and identifier joined, and keeps one list of the keys
 * beside the records. Load and Save pass through GetKey, which adds a missing key to the list
 * before the value is touched, and every deletion filters that list through DeleteWhere. A new
 * store takes the default environment and drops listed keys that have no value.
 */
#include "services/settings/Persistence.h"

#include "engine/core/Collections.h"
#include "engine/text/Strings.h"

namespace QudaPlatform {
namespace {

// A record's key has an underscore after its environment, so none can collide with this bare name.
constexpr auto KEYS = "Keys";

std::string& DefaultEnvironment() {
    static std::string environment = "Default";
    return environment;
}

} // namespace

struct PlayerPrefsPersistence::StoredKey {
    std::string Environment;
    std::string Identifier;
    DESCRIBE(StoredKey, Environment, Identifier)

    std::string ToString() const { return Environment + "_" + Identifier; }
    bool operator==(const StoredKey&) const = default;
};

// Stores that already exist keep their environment; the new default reaches those constructed
// later or given an empty name.
void PlayerPrefsPersistence::SetDefaultEnvironment(std::string defaultEnvironmentIdentifier) {
    DefaultEnvironment() = std::move(defaultEnvironmentIdentifier);
}

void PlayerPrefsPersistence::Construct() {
    _environment = DefaultEnvironment();
    // Reading registers a key too, so the list gathers keys that never got a value.
    std::vector<StoredKey> keys = LoadKeys();
    // erase_if returns the number removed, so the list is written back only when something was
    // dropped.
    if (std::erase_if(keys, [](const StoredKey& key) { return !Preferences::HasKey(key.ToString()); })) SaveKeys(keys);
}

std::vector<PlayerPrefsPersistence::StoredKey> PlayerPrefsPersistence::LoadKeys() {
    return PlayerPrefsSerializer::Load<std::vector<StoredKey>>(KEYS).value_or(std::vector<StoredKey>{});
}

void PlayerPrefsPersistence::SaveKeys(const std::vector<StoredKey>& keys) {
    Guarded([&] { PlayerPrefsSerializer::Save(KEYS, keys); });
}

std::vector<std::string> PlayerPrefsPersistence::GetKeys() const { return Map(LoadKeys(), &StoredKey::ToString); }

void PlayerPrefsPersistence::SetEnvironment(const std::string& environmentIdentifier) {
    // Trimming keeps the joint to one underscore: "qa_" becomes "qa", and its keys begin with
    // "qa_".
    _environment = environmentIdentifier.empty() ? DefaultEnvironment() : Strings::TrimEnd(environmentIdentifier, "_");
}

std::optional<std::string> PlayerPrefsPersistence::GetKey(const std::string& identifier) {
    const StoredKey key{_environment, identifier};
    if (std::vector<StoredKey> keys = LoadKeys(); !Contains(keys, key)) {
        keys.push_back(key);
        SaveKeys(keys);
    }
    return key.ToString();
}

void PlayerPrefsPersistence::DeleteWhere(const std::function<bool(const StoredKey&)>& matches) {
    std::vector<StoredKey> kept;
    for (const StoredKey& key : LoadKeys()) {
        if (matches(key))
            Preferences::DeleteKey(key.ToString());
        else
            kept.push_back(key);
    }
    // Saving the list also flushes the preferences, so this one write carries the deletions above
    // with it.
    SaveKeys(kept);
}

void PlayerPrefsPersistence::Delete(const std::string& identifier) {
    const StoredKey doomed{_environment, identifier};
    // Deleted directly as well, since a value may exist while the list lacks its key.
    Preferences::DeleteKey(doomed.ToString());
    DeleteWhere([&](const StoredKey& key) { return key == doomed; });
}

void PlayerPrefsPersistence::DeleteAll() {
    DeleteWhere([](const StoredKey&) { return true; });
}

void PlayerPrefsPersistence::DeleteEnvironment(const std::string& environmentIdentifier) {
    DeleteWhere([&](const StoredKey& key) { return key.Environment == environmentIdentifier; });
}

void PlayerPrefsPersistence::DeleteAllEnvironmentsExcept(const std::string& except) {
    DeleteWhere([&](const StoredKey& key) { return key.Environment != except; });
}

// An empty prefix matches every identifier, which clears the current environment and leaves the
// others.
void PlayerPrefsPersistence::DeleteAllWith(const std::string& prefix) {
    DeleteWhere(
        [&](const StoredKey& key) { return key.Environment == _environment && key.Identifier.starts_with(prefix); });
}

Ref<IPersistence> PersistenceFactory::CreatePlayerPrefsPersistence() { return Make<PlayerPrefsPersistence>(); }
Ref<IPersistence> PersistenceFactory::CreateNoPersistence() { return Make<NoPersistence>(); }

} // namespace QudaPlatform
