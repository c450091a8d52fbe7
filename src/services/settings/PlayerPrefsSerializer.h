#pragma once

#include <optional>
#include <string>

#include "engine/json/Json.h"
#include "engine/storage/Preferences.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

/// Keeps records as JSON in the preferences. A key whose text cannot be read is deleted.
namespace PlayerPrefsSerializer {

/// Overwrites the members that the stored text mentions; false when there is none, or a bad one.
template <class T>
bool PopulateObject(const std::string& key, T& object) {
    const std::optional<std::string> text = Engine::Preferences::Find(key);
    if (!text) return false;
    try {
        Json::Populate(*text, object);
        return true;
    } catch (const Exception& error) {
        Engine::Preferences::DeleteKey(key);
        TavoLogger::LogWarning(DivavEVELogCategories::PlayerPrefsSerializer, "PlayerPrefsXmlSerializer exception '{0}'",
                               DescribeException(error));
        return false;
    }
}

template <class T>
std::optional<T> Load(const std::string& key) {
    std::optional<T> object;
    return PopulateObject(key, object) ? object : std::nullopt;
}

template <class T>
void Save(const std::string& key, const T& object) {
    Engine::Preferences::SetString(key, Json::Serialize(object));
    Engine::Preferences::Flush();
}

} // namespace PlayerPrefsSerializer

} // namespace QudaPlatform
