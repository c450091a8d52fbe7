#pragma once

#include <memory>
#include <string_view>

#include "instructions/ZemoraVersion.h"

namespace Tavo::MekLib {

struct BuildingExperience;
struct Model;

// A failed read is logged at `Fatal` and throws a `VersionException` or a `FormatException`, nothing else.

/// Reads the text of an instructions file whole and completes what it leaves implicit.
namespace BuildingExperienceFactory {

enum class Options {
    None = 0,
    /// Turns each multi-build into a copy of its master, mounted right after it.
    DuplicateMultibuildMaster = 1,
};

/// `version` is written on success only.
std::shared_ptr<BuildingExperience> Create(std::string_view xml, ZemoraVersion& version,
                                           Options options = Options::None);
std::shared_ptr<BuildingExperience> Create(std::string_view xml, Options options = Options::None);

} // namespace BuildingExperienceFactory

/// Reads only the bricks, configurations, bags and metadata of a file.
namespace ModelFactory {

std::shared_ptr<Model> Create(std::string_view xml);

} // namespace ModelFactory

} // namespace Tavo::MekLib
