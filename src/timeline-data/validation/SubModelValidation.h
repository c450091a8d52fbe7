#pragma once

#include <memory>
#include <string>
#include <vector>

#include "timeline-data/ImageMode.h"
#include "timeline-data/ModelTypes.h"

namespace QudaPlatform {

class BiFlowHelper;

/// A verdict, with messages for the authors of the instructions.
struct ValidationResult {
    bool IsValid = false;
    std::vector<std::string> Messages{};
};

/// Checks that a sub-model has the shape that the home of your model (HoYM) and the path chooser (CYP) need.
namespace SubModelValidation {

ValidationResult IsValidForHoYM(const std::string& subModelName,
                                const std::shared_ptr<MekLib::BuildingExperience>& buildingExperience);
ValidationResult IsValidForCYP(const std::string& subModelName,
                               const std::shared_ptr<MekLib::BuildingExperience>& buildingExperience,
                               const InstructionPaths& pathsForBIs, ImageMode CYPImageMode, bool hasMultipleSubModels);

/// The findings of the base rules or, when those pass, of the archetype's rules.
ValidationResult GetBiFlowValidationErrors(const std::string& subModelName, const BiFlowHelper& biFlowHelper);
ValidationResult IsValidForHoYMBasedOnBiFlow(const BiFlowHelper& biFlowHelper);
ValidationResult IsValidHoYMWithoutBiFlow(const std::string& subModelName,
                                          const MekLib::BuildingExperience* buildingExperience);
ValidationResult HasDataForDynamicImageMode(const std::string& subModelName,
                                            const MekLib::BuildingExperience* buildingExperience,
                                            const InstructionPaths& pathsForBIs, bool hasMultipleSubModels);

/// Without a graph, the very first step carries the end-on-a-high view. Null when there is no such step or view.
MekLib::Step* GetNonBiFlowEOAHStep(const MekLib::BuildingExperience* buildingExperience);
MekLib::View* GetNonBiFlowEOAH(const MekLib::BuildingExperience* buildingExperience);
ValidationResult HasEOAHBasedOnNonBiFlowConvention(const std::string& subModelName,
                                                   const MekLib::BuildingExperience* buildingExperience);

} // namespace SubModelValidation

} // namespace QudaPlatform
