/*
 * Holds one JSON tree of settings, read from the shipped file on first use and then changed only
 * in memory. Reads and overrides take the same lock, and readers get a value instead of a
 * reference into the tree. `Set` turns a dotted path into nested objects and hands them to
 * `Override`, so both kinds of change go through `Merge`.
 */
#include "engine/storage/Settings.h"

#include <mutex>

#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/Strings.h"

namespace Engine::Settings {
namespace {

std::mutex valuesLock;

// Call it with `valuesLock` held, since the reference leads into the shared tree.
JsonValue& Values() {
    static JsonValue values = JsonValue::Parse(Files::ReadText(AssetPath("settings.json")));
    return values;
}

// Laying {"a": {"y": 3}} over {"a": {"x": 1, "y": 2}} keeps x and changes y to 3. A list is
// replaced whole, and a null is stored, not taken as a deletion.
void Merge(JsonValue& target, const JsonValue& source) {
    for (const auto& [key, value] : source.Members()) {
        JsonValue* present = target.Find(key);
        if (present && present->IsObject() && value.IsObject())
            Merge(*present, value);
        else
            target.Set(key, value);
    }
}

} // namespace

JsonValue Get(std::string_view path) {
    const std::lock_guard lock(valuesLock);
    const JsonValue* value = &Values();
    for (const std::string& key : Strings::Split(path, '.')) value = &(*value)[key];
    return *value;
}

std::string GetString(std::string_view path, std::string fallback) {
    return Get(path).TryAs<std::string>().value_or(std::move(fallback));
}

std::vector<std::string> GetStrings(std::string_view path) {
    const JsonValue list = Get(path);
    std::vector<std::string> texts;
    for (const JsonValue& item : list.Items()) texts.push_back(item.AsString());
    return texts;
}

void Override(const JsonValue& values) {
    if (!values.IsObject()) throw JsonException("Settings must be given as a JSON object.");
    const std::lock_guard lock(valuesLock);
    Merge(Values(), values);
}

void Set(std::string_view path, JsonValue value) {
    const std::vector<std::string> keys = Strings::Split(path, '.');
    // Wraps from the last key outwards: "content.origin" first gives {origin: value}, then
    // {content: {origin: value}}. No lock is held here, because `Override` takes it and the mutex
    // is not recursive.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) value = JsonValue::Object({{*key, value}});
    Override(value);
}

} // namespace Engine::Settings
