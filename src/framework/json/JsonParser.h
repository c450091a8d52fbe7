#pragma once

#include <memory>
#include <mutex>

#include "engine/core/Type.h"
#include "engine/json/MathJson.h"

namespace QudaPlatform {

using namespace Engine;

/// Writes and reads described records with fixed settings. Failures are `JsonException`s.
class IJsonParser {
public:
    virtual ~IJsonParser() = default;

    virtual void Initialize() = 0;
    /// Says whether the setting was accepted.
    template <class Setting>
    bool AddSerializationSetting(std::shared_ptr<Setting> setting) {
        if constexpr (std::is_polymorphic_v<Setting>)
            return AddSetting(std::dynamic_pointer_cast<const JsonConverter>(setting), TypeOf(Require(setting)));
        else
            return AddSetting(nullptr, TypeOf<Setting>());
    }

    template <class T>
    std::string SerializeToJson(const T& value, bool ignoreReferenceLoops = false) const {
        return Json::Serialize(value, Options(ignoreReferenceLoops));
    }

    template <class T>
    T DeserializeJson(std::string_view json) const {
        return Json::Deserialize<T>(json, Options(false));
    }

    /// Fills `value`, which is of a type chosen at run time.
    void DeserializeJson(std::string_view json, const JsonType& type, void* value) const;

protected:
    /// `converter` is null when the setting is something else.
    virtual bool AddSetting(std::shared_ptr<const JsonConverter> converter, Type type) = 0;
    /// The settings for one call, which no other call shares.
    virtual JsonOptions Options(bool ignoreReferenceLoops) const = 0;
};

/// The content layer's dialect: indented, without nulls or getters, with type names where the declared type differs.
class LibraryJsonParser final : public IJsonParser {
public:
    void Initialize() override;

private:
    bool AddSetting(std::shared_ptr<const JsonConverter> converter, Type type) override;
    JsonOptions Options(bool ignoreReferenceLoops) const override;

    mutable std::mutex _lock;
    JsonOptions _settings;
};

/// The engine's field dialect, indented. It has no settings.
class VexelJsonParser final : public IJsonParser {
public:
    void Initialize() override {}

private:
    bool AddSetting(std::shared_ptr<const JsonConverter>, Type) override { return true; }
    JsonOptions Options(bool ignoreReferenceLoops) const override;
};

namespace JsonParser {

/// The one shared parser: `JsonParser::Parser().DeserializeJson<PartInfo>(text)`.
IJsonParser& Parser();

} // namespace JsonParser
} // namespace QudaPlatform
