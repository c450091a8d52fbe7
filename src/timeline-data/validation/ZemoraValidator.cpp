/*
 * Runs a fixed set of checks over a building experience and turns their findings into messages.
 * The checks share no state and can be called alone with a reference; Validate deals with null and
 * joins their results. Most of them gather the steps or bricks of all instructions and hand them
 * to Report together with a test for the fault.
 */
#include "timeline-data/validation/ZemoraValidator.h"

#include <algorithm>

#include "engine/text/Format.h"
#include "engine/text/Strings.h"
#include "timeline-data/queries/StepExtensions.h"

namespace QudaPlatform::ZemoraValidator {
namespace {

std::vector<MekLib::Step*> GetAllSteps(const MekLib::BuildingExperience& experience) {
    std::vector<MekLib::Step*> steps;
    for (const auto* instruction : experience.BuildingInstructions) Append(steps, instruction->ChronologicalSteps);
    return steps;
}

// The lists of the steps are joined without removing repeats, so a faulty brick that is listed for
// two steps is reported twice.
BrickList GetAllBricks(const MekLib::BuildingExperience& experience) {
    BrickList bricks;
    for (const auto* step : GetAllSteps(experience)) Append(bricks, GetBricksFromInBricks(*step));
    return bricks;
}

std::vector<MekLib::View*> GetAllStepViews(const MekLib::Step& step) {
    std::vector views{step.View};
    for (const auto* extra : step.ExtraViews) views.push_back(extra->View);
    for (const auto* endOnHigh : step.EndOnHighViews) views.push_back(endOnHigh->View);
    for (const auto* realSize : step.RealSizeViews) views.push_back(realSize->View);
    return views;
}

OptionalText DetailsOf(const MekLib::Step& step) { return step.Name; }

OptionalText DetailsOf(const MekLib::Brick& brick) {
    return Format("Id: {0} Revision: {1}", brick.Design.Id, brick.Design.Revision);
}

// The element type of the list picks the DetailsOf overload: a step gives its name, a brick its id
// and revision. There is one message for each faulty entry, in list order.
template <class Message, class Subject, class Test>
Messages Report(const std::vector<Subject*>& subjects, Test isFaulty) {
    Messages messages;
    for (const auto* subject : subjects) {
        if (isFaulty(*subject)) messages.push_back(std::make_shared<Message>(DetailsOf(*subject)));
    }
    return messages;
}

bool HasExplosionWithoutArrows(const MekLib::Step& step) {
    for (const auto* view : GetAllStepViews(step)) {
        // all_of holds for an empty list, so a view without explosions passes. One explosion
        // without arrows in any view is enough to report the step, and it is reported once.
        if (!std::ranges::all_of(view->Explosions, [](const auto* explode) { return HasArrows(*explode); }))
            return true;
    }
    return false;
}

} // namespace

Messages Validate(const MekLib::BuildingExperience* buildingExperience) {
    if (!buildingExperience) return {std::make_shared<BuildingExperienceIsNullMessage>()};

    Messages messages;
    // The order of this list is the order of the messages. Its entries need one common signature
    // to fit in it.
    for (const auto check :
         {CheckEoahView, CheckVisibilityRanges, CheckAssetsInNonFinalRevisions, CheckStepsWithInBricksAndSubbuilds,
          CheckAssetsWithInvalidSAP, CheckStepsWithExplosionsWithoutArrows}) {
        Append(messages, check(*buildingExperience));
    }
    return messages;
}

Messages CheckEoahView(const MekLib::BuildingExperience& buildingExperience) {
    // One such view in any step of any instruction is enough; an experience without steps gets the
    // message.
    for (const auto* step : GetAllSteps(buildingExperience)) {
        if (!step->EndOnHighViews.empty()) return {};
    }
    return {std::make_shared<NoEoahViewMessage>()};
}

Messages CheckVisibilityRanges(const MekLib::BuildingExperience& buildingExperience) {
    // Counts over all instructions together: a name used once in each of two instructions reaches
    // 2 and is reported. A name used three times still gives one message.
    OrderedMap<OptionalText, int> uses;
    for (const auto* instruction : buildingExperience.BuildingInstructions) {
        for (const auto& range : instruction->VisibilityRanges) ++uses[range.Name];
    }
    Messages messages;
    for (const auto& [name, count] : uses) {
        if (count > 1) messages.push_back(std::make_shared<DuplicateVisibilityRangeNamesMessage>(name));
    }
    return messages;
}

Messages CheckAssetsInNonFinalRevisions(const MekLib::BuildingExperience& buildingExperience) {
    return Report<AssetsInNonFinalRevisionsMessage>(GetAllBricks(buildingExperience), [](const auto& brick) {
        // A missing or empty revision is reported, and so is one with a dot: "2.1" is, "2" is not.
        // The first test also guards the dereference in the second.
        return Strings::IsNullOrEmpty(brick.Design.Revision) || Strings::Contains(*brick.Design.Revision, ".");
    });
}

Messages CheckStepsWithInBricksAndSubbuilds(const MekLib::BuildingExperience& buildingExperience) {
    return Report<StepWithInBricksAndSubbuildsMessage>(
        GetAllSteps(buildingExperience), [](const auto& step) { return HasInBricks(step) && HasSubBuilds(step); });
}

Messages CheckAssetsWithInvalidSAP(const MekLib::BuildingExperience& buildingExperience) {
    return Report<ElementWithoutSAPMessage>(GetAllBricks(buildingExperience),
                                            [](const auto& brick) { return Strings::IsNullOrEmpty(brick.ItemNos); });
}

Messages CheckStepsWithExplosionsWithoutArrows(const MekLib::BuildingExperience& buildingExperience) {
    return Report<StepsWithExplosionsWithoutArrowsMessage>(GetAllSteps(buildingExperience), HasExplosionWithoutArrows);
}

} // namespace QudaPlatform::ZemoraValidator
