#include "framework/json/JsonParser.h"

#include "engine/core/Log.h"
#include "framework/json/JsonConverters.h"

namespace QudaPlatform {

void IJsonParser::DeserializeJson(std::string_view json, const JsonType& type, void* value) const {
    const JsonOptions options = Options(false);
    JsonReader(options).Read(JsonValue::Parse(json), value, type);
}

void LibraryJsonParser::Initialize() {
    const std::lock_guard lock(_lock);
    _settings = {.Indented = true,
                 .IgnoreNulls = true,
                 .TypeNames = true,
                 .WritableMembersOnly = true,
                 .Converters = {std::make_shared<ColorConverter>(), std::make_shared<NullableDateTimeConverter>(),
                                std::make_shared<QuaternionConverter>(), std::make_shared<VectorConverter>()}};
}

bool LibraryJsonParser::AddSetting(std::shared_ptr<const JsonConverter> converter, Type type) {
    if (!converter) {
        Log::Warning("Unable to add setting. Wrong object type: " + type.FullName());
        return false;
    }
    const std::lock_guard lock(_lock);
    _settings.Converters.push_back(std::move(converter));
    return true;
}

JsonOptions LibraryJsonParser::Options(bool ignoreReferenceLoops) const {
    const std::lock_guard lock(_lock);
    JsonOptions options = _settings;
    options.IgnoreLoops = ignoreReferenceLoops;
    return options;
}

JsonOptions VexelJsonParser::Options(bool) const {
    JsonOptions options = JsonOptions::FieldSerializer();
    options.Indented = true;
    return options;
}

IJsonParser& JsonParser::Parser() {
    static const std::unique_ptr<IJsonParser> parser = [] {
        auto created = std::make_unique<LibraryJsonParser>();
        created->Initialize();
        return created;
    }();
    return *parser;
}

} // namespace QudaPlatform
