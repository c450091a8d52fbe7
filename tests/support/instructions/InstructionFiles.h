#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "instructions/BuildingExperienceFactory.h"
#include "instructions/model/BuildingExperience.h"

namespace Testing {

/// One small cart (a chassis, a wheel built twice and a flag, in two bags) in the forms of the given version.
std::string CartFile(Tavo::MekLib::ZemoraVersion version);

/// The root element around some sections.
std::string InstructionsDocument(Tavo::MekLib::ZemoraVersion version, std::string_view sections);

/// A file whose one instruction holds `steps` (its "Steps" element), with the camera 1 and the bricks 1, 2 and 3. Brick
/// N has the part 1N, which has the bone 2N, at (0, 0, 5). In `steps` and `moreSections`, "id=" stands for the
/// version's "refID=" or "uuid=".
std::string FileWithSteps(Tavo::MekLib::ZemoraVersion version, std::string_view steps,
                          std::string_view moreSections = {});

/// A file with just the given "Brick" elements, for `ModelFactory`.
std::string FileWithBricks(Tavo::MekLib::ZemoraVersion version, std::string_view bricks);

} // namespace Testing
