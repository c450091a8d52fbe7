#pragma once

#include <memory>
#include <utility>

#include "engine/xml/Xml.h"
#include "instructions/ZemoraVersion.h"

namespace Tavo::MekLib {

struct BuildingExperience;
struct Model;

namespace Internal::Loader {

/// Reads a document of one major version in the fixed order of its sections.
/// All versions share the section readers, which ask Features.h what a version has. No state outlives a read.
class ZemoraLoader {
public:
    explicit ZemoraLoader(int major) : _major(major) {}

    std::pair<std::shared_ptr<BuildingExperience>, ZemoraVersion>
    CreateBuildingExperience(Engine::XmlElement root) const;
    std::pair<std::shared_ptr<Model>, ZemoraVersion> CreateModel(Engine::XmlElement root) const;

private:
    ZemoraVersion RequireVersion(Engine::XmlElement root) const;

    int _major;
};

using ILoader = ZemoraLoader;

namespace LoaderFactory {

/// The reader for the root's major version; throws a `VersionException` when there is none.
ILoader Create(Engine::XmlElement root);

} // namespace LoaderFactory

} // namespace Internal::Loader

} // namespace Tavo::MekLib
