#pragma once

#include <string>
#include <vector>

#include "instructions/model/BuildingExperience.h"

/// Checksums of 32 hexadecimal digits that tell whether instructions have changed since progress was made in them.
/// They are stored: a change to any of these resets every user's paths.
namespace QudaPlatform::ProgressUtils {

std::string GetViewHash(const Tavo::MekLib::View* view);
std::string GetStepHash(const Tavo::MekLib::Step& step);
std::string GetPathChecksum(const Tavo::MekLib::SubBuild& path, const std::string& dependencyChecksum);
std::string GetCombinedHash(const std::vector<std::string>& texts);
std::string GetDepedencyChecksum(const std::vector<Tavo::MekLib::Dependency>& dependencies);

} // namespace QudaPlatform::ProgressUtils
