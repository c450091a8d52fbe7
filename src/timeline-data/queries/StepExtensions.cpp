/*
 * Reads facts off single steps and explosions, and decides whether a timeline step answers to a
 * name or id. Bricks and exploded parts are gathered by recursion through mounted sub-builds and
 * nested explosions into flat lists. Matching first chooses which text counts, that of the
 * instructions step or the timeline step's own, and then compares exactly. Nothing here changes
 * the model, and the returned pointers belong to it.
 */
#include "timeline-data/queries/StepExtensions.h"

#include <algorithm>

#include "engine/text/Strings.h"
#include "timeline-data/core/CoreBiStep.h"
#include "timeline-data/queries/BrickExtensions.h"

namespace QudaPlatform {
namespace {

// Tests an explosion's own parts before descending, and stops at the first hit. An explosion
// without parts or children gives false.
template <class Test>
bool AnyExplodedPart(const MekLib::Explode& explode, Test test) {
    return std::ranges::any_of(explode.ExplodedParts, test) ||
           std::ranges::any_of(explode.Explosions, [&](const auto* child) { return AnyExplodedPart(*child, test); });
}

/// The instructions step that a plain name or id is compared with, or null when the timeline's own text decides.
const MekLib::Step* StepForPlainText(const CoreTimelineStep& timelineStep, std::string_view text) {
    const auto* biStep = timelineStep.As<CoreBiStep>();
    // A text in the unique format must be compared with the timeline step's own, because the
    // copies of a step share one instructions step and could not be told apart by it.
    if (!biStep || !biStep->BiStep || IsUniqueFormat(text)) return nullptr;
    // A missing id sends name comparisons, too, to the timeline step's own text.
    return Strings::IsNullOrEmpty(biStep->BiStep->PersistentId()) ? nullptr : biStep->BiStep;
}

/// An entry that is no step of the file may have no id or name at all, and then answers to none.
bool MatchesOwnText(const CoreTimelineStep& timelineStep, std::string_view own, std::string_view text) {
    // The texts are equal from here on. Two empty ones count as a match only when an instructions
    // step stands behind the entry.
    if (own != text) return false;
    const auto* biStep = timelineStep.As<CoreBiStep>();
    return !text.empty() || (biStep && biStep->BiStep);
}

} // namespace

// The pointers lead into the explosions' own part lists, so they hold only while those lists stay
// unchanged. The output is appended to, not cleared.
void ExplodeExtension::GetExplodedParts(const MekLib::Explode& explode,
                                        std::vector<const MekLib::ExplodedPart*>& explodedParts) {
    for (const auto& part : explode.ExplodedParts) explodedParts.push_back(&part);
    for (const auto* child : explode.Explosions) GetExplodedParts(*child, explodedParts);
}

bool ExplodeExtension::HasArrows(const MekLib::Explode& explode) {
    return AnyExplodedPart(explode, [](const MekLib::ExplodedPart& part) { return !part.Arrows.empty(); });
}

bool ExplodeExtension::HasVariants(const MekLib::Explode& explode) {
    return AnyExplodedPart(explode, [](const MekLib::ExplodedPart& part) { return GetVariant(part).has_value(); });
}

bool StepExtensions::HasBehaviour(const MekLib::Step& step, std::string_view behaviourName) {
    return MekLib::HasBehavior(step.Behaviors, behaviourName);
}

bool StepExtensions::StepHasSticker(const MekLib::Step& step) {
    // The null test must come first, since the brick is dereferenced for the sticker test.
    return std::ranges::any_of(step.InBricks, [](const auto& in) { return in.Brick && IsStickerBrick(*in.Brick); });
}

bool StepExtensions::HasInBricks(const MekLib::Step& step) {
    return std::ranges::any_of(step.InBricks, [](const auto& in) { return in.Brick != nullptr; });
}

bool StepExtensions::HasArrows(const MekLib::Step& step) {
    return std::ranges::any_of(step.Explosions(),
                               [](const auto* explode) { return ExplodeExtension::HasArrows(*explode); });
}

// Recurses together with `GetBricksFromSubbuilds`, so bricks at any depth are included. A step
// with in-brick A, a mounted sub-build holding B and a multi-build holding C gives A, B, C.
BrickList StepExtensions::GetBricks(const MekLib::Step& step) {
    auto bricks = GetBricksFromInBricks(step);
    Append(bricks, GetBricksFromSubbuilds(step));
    Append(bricks, GetBricksFromMultibuilds(step));
    return bricks;
}

BrickList StepExtensions::GetBricksFromInBricks(const MekLib::Step& step) {
    BrickList bricks;
    for (const auto& in : step.InBricks) {
        if (in.Brick) bricks.push_back(in.Brick);
    }
    return bricks;
}

BrickList StepExtensions::GetBricksFromSubbuilds(const MekLib::Step& step) {
    BrickList bricks;
    for (const auto* subBuild : step.SubBuilds) {
        for (const auto* inner : subBuild->Steps) Append(bricks, GetBricks(*inner));
    }
    return bricks;
}

BrickList StepExtensions::GetBricksFromMultibuilds(const MekLib::Step& step) {
    BrickList bricks;
    for (const auto* multiBuild : step.MultiBuilds) Append(bricks, multiBuild->Bricks);
    return bricks;
}

std::vector<MekLib::Part*> StepExtensions::GetExplodedPartsList(const MekLib::Step& step) {
    return GetExplodedPartsList(step.Explosions());
}

std::vector<MekLib::Part*> StepExtensions::GetExplodedPartsList(const std::vector<MekLib::Explode*>& explosions) {
    std::vector<const MekLib::ExplodedPart*> explodedParts;
    for (const auto* explode : explosions) GetExplodedParts(*explode, explodedParts);
    // A part that several explosions move is kept once, at the place where it is first met.
    OrderedSet<MekLib::Part*> parts;
    for (const auto* exploded : explodedParts) parts.insert(exploded->Part);
    return parts.values_container();
}

int StepExtensions::GetDepth(const MekLib::Step& step) {
    int depth = 0;
    // Parents alternate: a step's is its sub-build, a sub-build's is the step that mounts it. Each
    // turn climbs one such pair, so a step two mounts below the root gives 2. A step without a
    // parent gives 0.
    for (const auto* subBuild = step.Parent; subBuild && subBuild->Parent; subBuild = subBuild->Parent->Parent) ++depth;
    return depth;
}

bool StepExtensions::IsUniqueFormat(std::string_view input) {
    constexpr std::string_view MARKER = "_M";
    // Only the last marker counts: "arm_M1_M12" is tested on "12", and "arm_M1_Mx" fails on "x".
    const auto marker = input.rfind(MARKER);
    return marker != std::string_view::npos && Strings::IsDigits(input.substr(marker + MARKER.size()));
}

// If two copies come from a step named "arm" that has an id, "arm" matches both through that step.
// "arm_M2" is compared with each copy's own `Name` and matches only the one that carries it.
bool StepExtensions::MatchesName(const CoreTimelineStep& timelineStep, std::string_view name) {
    const auto* step = StepForPlainText(timelineStep, name);
    return step ? step->Name == name : MatchesOwnText(timelineStep, timelineStep.Name, name);
}

bool StepExtensions::MatchesId(const CoreTimelineStep& timelineStep, std::string_view id) {
    const auto* step = StepForPlainText(timelineStep, id);
    return step ? step->PersistentId() == id : MatchesOwnText(timelineStep, timelineStep.Id, id);
}

} // namespace QudaPlatform
