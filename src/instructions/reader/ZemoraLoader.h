#pragma once

#include <climits>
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
    /// Every minor version is accepted unless a range is given.
    constexpr explicit ZemoraLoader(int major, int firstMinor = INT_MIN, int lastMinor = INT_MAX)
        : _first{major, firstMinor}, _last{major, lastMinor} {}

    int Major() const { return _first.Major; }

    std::pair<std::shared_ptr<BuildingExperience>, ZemoraVersion>
    CreateBuildingExperience(Engine::XmlElement root) const;
    std::pair<std::shared_ptr<Model>, ZemoraVersion> CreateModel(Engine::XmlElement root) const;

private:
    ZemoraVersion RequireVersion(Engine::XmlElement root) const;

    ZemoraVersion _first;
    ZemoraVersion _last;
};

using ILoader = ZemoraLoader;

inline constexpr ILoader Zemora5Loader(5, 4, 14);
inline constexpr ILoader Zemora6Loader(6);
inline constexpr ILoader Zemora7Loader(7);
inline constexpr ILoader Zemora8Loader(8);
inline constexpr ILoader Zemora9Loader(9);

namespace LoaderFactory {

/// The reader for the root's major version; throws a `VersionException` when there is none.
ILoader Create(Engine::XmlElement root);

} // namespace LoaderFactory

} // namespace Internal::Loader

} // namespace Tavo::MekLib
