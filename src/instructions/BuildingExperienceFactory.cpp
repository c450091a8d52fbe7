/*
 * Turns the text of an instructions file into a building experience or a bare model. Both go
 * through `ReadDocument`, which parses the text, checks the root tag, hands the root to a callback
 * and is the one place where failures are logged and translated. The callback picks a loader by
 * the root; an experience is then completed by `DerivedDataGenerator`, while a model is returned
 * as loaded.
 */
#include "instructions/BuildingExperienceFactory.h"

#include <fmt/format.h>

#include "engine/xml/Xml.h"
#include "framework/logging/MekLibLog.h"
#include "instructions/reader/DerivedDataGenerator.h"
#include "instructions/reader/GenericParser.h"
#include "instructions/reader/ZemoraLoader.h"

namespace Tavo::MekLib {
namespace {

namespace LoaderFactory = Internal::Loader::LoaderFactory;

bool IsPassedOnUnchanged(const std::exception& error) {
    // Ruled out first, so that an XML error is wrapped even where it would also match a type
    // below.
    if (dynamic_cast<const Engine::XmlException*>(&error)) return false;
    return dynamic_cast<const VersionException*>(&error) || dynamic_cast<const Engine::FormatException*>(&error);
}

/// Hands the document's root to `read`, and narrows whatever goes wrong to the two errors that callers know.
template <class Read>
auto ReadDocument(std::string_view xml, std::string_view subject, Read read) {
    constexpr std::string_view ROOT_NAME = "ZEMORA";
    try {
        const auto document = Engine::XmlDocument::Parse(xml);
        if (document.Root().Name() != ROOT_NAME) Internal::XmlExtensions::ThrowRequiredTagNotFound(ROOT_NAME);
        return read(document.Root());
    } catch (const std::exception& error) {
        Log::Fatal(fmt::format("Failed to load {}: {}", subject, Engine::DescribeException(error)));
        // The bare `throw` keeps the exact type of the error. Anything else becomes a
        // `FormatException` with the same message and the caught error as its cause.
        if (IsPassedOnUnchanged(error)) throw;
        throw Engine::FormatException(error.what(), std::current_exception());
    }
}

} // namespace

VersionException::VersionException(int major, int minor)
    : Exception(fmt::format("Unsupported ZEMORA version {}.{}", major, minor)) {}

std::shared_ptr<BuildingExperience> BuildingExperienceFactory::Create(std::string_view xml, ZemoraVersion& version,
                                                                      Options options) {
    return ReadDocument(xml, "building experience", [&](Engine::XmlElement root) {
        const auto [experience, fileVersion] = LoaderFactory::Create(root).CreateBuildingExperience(root);
        Internal::DerivedDataGenerator::Finish(*experience, fileVersion, options);
        // Assigned after `Finish`, so that a failure there leaves the caller's value untouched.
        version = fileVersion;
        return experience;
    });
}

std::shared_ptr<BuildingExperience> BuildingExperienceFactory::Create(std::string_view xml, Options options) {
    ZemoraVersion version;
    return Create(xml, version, options);
}

std::shared_ptr<Model> ModelFactory::Create(std::string_view xml) {
    return ReadDocument(xml, "model",
                        [](Engine::XmlElement root) { return LoaderFactory::Create(root).CreateModel(root).first; });
}

} // namespace Tavo::MekLib
