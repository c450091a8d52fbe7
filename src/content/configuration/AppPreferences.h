#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/xml/Xml.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

/// The switches of an application that embeds the model kit.
struct AppConfig {
    bool ForceOfflineSkuAssets = false;
    bool InterruptProgressOnFail = true;
    bool UseBrickRevisioning = true;
    bool StandaloneMode = true;
    bool HasChoosePath = true;
    int OverrideMemorySize = 0;
    TavoLogger::LogCategory LogTarget = TavoLogger::LogCategory::Info;
};

/// The settings that an application object may be given.
class AppPreferencesSO : public Object {
public:
    virtual std::string AppVersion() const = 0;
};

class DivavEVEPreferencesSO final : public AppPreferencesSO {
public:
    explicit DivavEVEPreferencesSO(std::string appVersion) : _appVersion(std::move(appVersion)) {}

    std::string AppVersion() const override { return _appVersion; }

private:
    std::string _appVersion;
};

/// Where a component wants to run among the others.
struct ScriptExecutionOrder {
    int Order = 0;
};

// The engine's key-value store has the same name.
namespace DivavEVE {

/// An XML document of settings, asked by XPath from its root element.
class Preferences {
public:
    /// Throws `XmlException`.
    explicit Preferences(std::string_view xml) : _document(XmlDocument::Parse(xml)) {}

    std::string GetPrefAsString(const std::string& path) const;
    /// Both warn and give 0 for what is no number.
    int GetPrefAsInt(const std::string& path) const;
    float GetPrefAsFloat(const std::string& path) const;
    /// Zero unless the text has exactly three pieces.
    Vector3 GetPrefAsVector3(const std::string& path) const;
    std::optional<std::vector<std::string>> GetPrefAsStringArr(const std::string& path) const;

private:
    XmlDocument _document;
};

} // namespace DivavEVE

} // namespace QudaPlatform
