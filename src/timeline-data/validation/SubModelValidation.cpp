/*
 * Judges whether a sub-model's instructions can be presented in HoYM or CYP, and collects the
 * reasons when they can't. Both entry points wrap the experience in a BiFlowHelper and look at
 * whether it has a graph. With a graph, its validity and its archetype count; without one, HoYM
 * falls back to a convention about the end-on-a-high views of the first step. For CYP, several
 * checks can apply to one sub-model, so their results are merged and an early failure does not
 * hide later ones.
 */
#include "timeline-data/validation/SubModelValidation.h"

#include "engine/core/Type.h"
#include "timeline-data/flow/BiFlowErrorTranslator.h"
#include "timeline-data/flow/BiFlowHelper.h"

namespace QudaPlatform::SubModelValidation {
namespace {

constexpr auto ARCHETYPE_MESSAGE =
    "This BIflow does not follow one of the patterns we expect. Please review how your nodes are connected. If you are "
    "experimenting with new ways of authoring instructions reach out in Pellon support to discuss.";

ValidationResult Valid() { return {.IsValid = true}; }
ValidationResult Invalid(std::string message) { return {.Messages = {std::move(message)}}; }

ValidationResult InvalidSubModel(const std::string& subModelName, const std::string& problem) {
    return Invalid("Submodel [" + subModelName + "] : " + problem);
}

// The verdict is invalid even when there are no texts, because IsValid keeps its default of false.
ValidationResult InvalidGraph(const std::string& subModelName, const std::vector<std::string>& texts) {
    return {.Messages = Map(texts, [&](const auto& text) { return "SubModel : [" + subModelName + "] : " + text; })};
}

// A failure sticks: once either side is invalid the result stays invalid. The messages of both are
// kept, in the order of the merges.
void Merge(ValidationResult& result, const ValidationResult& other) {
    result.IsValid = result.IsValid && other.IsValid;
    Append(result.Messages, other.Messages);
}

ValidationResult GetTranslatedBaseGraphValidationResult(const std::string& subModelName, const BiFlowHelper& flow) {
    const auto translate = [](auto finding) { return BiFlowErrorTranslator::Translate(finding); };
    return InvalidGraph(subModelName, Map(flow.BaseGraphValidityList, translate));
}

// Dereferences the archetype, so the caller must first have checked that there is one, as
// GetBiFlowValidationErrors does.
ValidationResult GetTranslatedDerivedGraphValidationResult(const std::string& subModelName, const BiFlowHelper& flow) {
    return InvalidGraph(subModelName, BiFlowErrorTranslator::Translate(*flow.Archetype));
}

std::string GetMissingEOAHMessage(const std::string& subModelName, const MekLib::BuildingExperience* experience) {
    const auto* step = GetNonBiFlowEOAHStep(experience);
    return "We could not find an End-On-A-High view on step " + (step ? step->Name.value_or("") : "") +
           " in Submodel: " + subModelName + ". We need it for setting up Home-of-your-model.";
}

} // namespace

ValidationResult IsValidForHoYM(const std::string& subModelName,
                                const std::shared_ptr<MekLib::BuildingExperience>& buildingExperience) {
    const BiFlowHelper flow(buildingExperience);
    if (!flow.HasBIGraph) return IsValidHoYMWithoutBiFlow(subModelName, buildingExperience.get());
    return flow.IsDerivedGraphValid() ? IsValidForHoYMBasedOnBiFlow(flow)
                                      : GetBiFlowValidationErrors(subModelName, flow);
}

ValidationResult IsValidForCYP(const std::string& subModelName,
                               const std::shared_ptr<MekLib::BuildingExperience>& buildingExperience,
                               const InstructionPaths& pathsForBIs, ImageMode CYPImageMode, bool hasMultipleSubModels) {
    auto result = Valid();
    const BiFlowHelper flow(buildingExperience);
    // The result is still the untouched valid one here, so assigning loses no messages; later
    // findings have to be merged.
    if (flow.HasBIGraph && !flow.IsDerivedGraphValid()) result = GetBiFlowValidationErrors(subModelName, flow);
    // A flow without an archetype skips this test. One with an unsupported archetype is reported
    // in addition to any graph errors from above, so a single flow can fail on both counts.
    if (flow.Archetype && !flow.ArchetypeAs<NonLinearProgressionArchetype>()) {
        const auto& archetype = TypeOf(*flow.Archetype).Name();
        Merge(result, InvalidSubModel(subModelName, "Archetype [" + archetype + "] is not supported for CYP"));
    }
    if (CYPImageMode == ImageMode::Dynamic) {
        Merge(result,
              HasDataForDynamicImageMode(subModelName, buildingExperience.get(), pathsForBIs, hasMultipleSubModels));
    }
    return result;
}

// Each branch returns an invalid result, so call this only after IsDerivedGraphValid has failed.
// The archetype's findings are used only when the base graph holds, and the general message is
// left for a flow that has no archetype.
ValidationResult GetBiFlowValidationErrors(const std::string& subModelName, const BiFlowHelper& biFlowHelper) {
    if (!biFlowHelper.IsBaseGraphValid()) return GetTranslatedBaseGraphValidationResult(subModelName, biFlowHelper);
    if (biFlowHelper.Archetype) return GetTranslatedDerivedGraphValidationResult(subModelName, biFlowHelper);
    return Invalid(ARCHETYPE_MESSAGE);
}

ValidationResult IsValidForHoYMBasedOnBiFlow(const BiFlowHelper& biFlowHelper) {
    // Tested before the accepted shapes so that the message names the cause instead of being the
    // general one.
    if (biFlowHelper.ArchetypeAs<MixedProgressionWithMultipleChoiceGroupArchetype>()) {
        return Invalid("Multiple Choice nodes are not currently supported");
    }
    // The shape alone decides: whether the finished model shows every path is for the authors to judge.
    const bool isPresentable = biFlowHelper.ArchetypeAs<StandardProgressionArchetype>() ||
                               biFlowHelper.ArchetypeAs<UpfrontChoiceArchetype>() ||
                               biFlowHelper.ArchetypeAs<MixedProgressionWithSingleChoiceGroupArchetype>();
    return isPresentable ? Valid() : Invalid(ARCHETYPE_MESSAGE);
}

ValidationResult IsValidHoYMWithoutBiFlow(const std::string& subModelName,
                                          const MekLib::BuildingExperience* buildingExperience) {
    // This also turns away a null experience and one with no instructions, so the check below has
    // exactly one instruction to look at.
    if (!buildingExperience || buildingExperience->BuildingInstructions.size() != 1) {
        return InvalidSubModel(subModelName, "Non BiFlow SubModel with multiple instructions is not supported.");
    }
    return HasEOAHBasedOnNonBiFlowConvention(subModelName, buildingExperience);
}

ValidationResult HasDataForDynamicImageMode(const std::string& subModelName,
                                            const MekLib::BuildingExperience* buildingExperience,
                                            const InstructionPaths& pathsForBIs, bool hasMultipleSubModels) {
    // The end-on-a-high view is demanded only when there are several sub-models; otherwise the
    // start images alone decide.
    auto result = hasMultipleSubModels ? HasEOAHBasedOnNonBiFlowConvention(subModelName, buildingExperience) : Valid();
    std::vector<MekLib::SubBuild*> paths;
    // Paths are pooled over all instructions before they are counted: two instructions with one
    // path each make two paths, so the exception below does not apply and both need
    // StartImageViews.
    for (const auto& [instruction, ownPaths] : pathsForBIs) Append(paths, ownPaths);
    // Such a sub-model has only its own card, which shows the end-on-a-high view.
    if (hasMultipleSubModels && paths.size() == 1) return result;

    for (const auto* path : paths) {
        if (!path->StartImageViews.empty()) continue;
        Merge(result, InvalidSubModel(subModelName,
                                      "Instruction [" + path->Name.value_or("") + "] is missing StartImageViews"));
    }
    return result;
}

MekLib::Step* GetNonBiFlowEOAHStep(const MekLib::BuildingExperience* buildingExperience) {
    if (!buildingExperience || buildingExperience->BuildingInstructions.empty()) return nullptr;
    const auto& steps = buildingExperience->BuildingInstructions.front()->RootSubBuild->Steps;
    return steps.empty() ? nullptr : steps.front();
}

MekLib::View* GetNonBiFlowEOAH(const MekLib::BuildingExperience* buildingExperience) {
    const auto* step = GetNonBiFlowEOAHStep(buildingExperience);
    // Of several end-on-a-high views the last one is taken. If that entry has a null View, the
    // result is null too, which the check below treats as a missing view.
    return step && !step->EndOnHighViews.empty() ? step->EndOnHighViews.back()->View : nullptr;
}

ValidationResult HasEOAHBasedOnNonBiFlowConvention(const std::string& subModelName,
                                                   const MekLib::BuildingExperience* buildingExperience) {
    if (GetNonBiFlowEOAH(buildingExperience)) return Valid();
    return Invalid(GetMissingEOAHMessage(subModelName, buildingExperience));
}

} // namespace QudaPlatform::SubModelValidation
