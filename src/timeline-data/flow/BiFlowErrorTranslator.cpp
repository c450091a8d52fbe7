/*
 * Turns findings about an instruction graph into texts by using the enumeration value as an index
 * into a table. Each kind of finding has its own table, which the overloads choose by the type of
 * their argument.
 */
#include "timeline-data/flow/BiFlowErrorTranslator.h"

#include <array>
#include <span>

#include "engine/text/Strings.h"
#include "timeline-data/flow/Archetypes.h"

namespace QudaPlatform::BiFlowErrorTranslator {
namespace {

using namespace BiFlowErrorMessages;

// Each in the order of its enumeration.
constexpr std::array BASE_TEXTS{NoGraph, NotEnoughBiNodes, MissingEOAHView, Disconnected, Valid};
// Position is the only link to the enumeration, so a new value needs its text at the same index.
// `Valid` is first here, but last in the table above and second in the one below.
constexpr std::array DERIVED_TEXTS{Valid,
                                   Invalid,
                                   MissingEoahViewInFinalNode,
                                   MissingEoahViewInFinalNodeForSpecificArchetypes,
                                   FinalNodeIsNotBiNode,
                                   TooManyNodesInRoot,
                                   ChoiceNodeDoesntHaveEnoughNodes,
                                   ChoiceNodeHasMultiplePredecessors,
                                   ChoiceNodeHasPredecessorNotBiNode,
                                   ChoiceNodeHasSuccessors,
                                   ChoiceNodePredecessorMissingEOAHView};
constexpr std::array ADDITIONAL_TEXTS{ParallelBricksWithoutChoice,
                                      Valid,
                                      NoGraph,
                                      NestedAssemblySteps,
                                      AssemblyNodeIsMissingTag,
                                      AssemblyNodeIsNotFollowingAutomaticLogic};

template <class Enum>
std::string TextOf(Enum value, std::span<const std::string_view> texts) {
    // A negative value turns into a huge index and so counts as out of range too. With the 5 base
    // texts, index 4 gives "Valid" and index 5 gives "Unknown".
    const auto index = static_cast<std::size_t>(value);
    return std::string(index < texts.size() ? texts[index] : "Unknown");
}

} // namespace

std::string Translate(BaseGraphValidity baseGraphValidity) { return TextOf(baseGraphValidity, BASE_TEXTS); }

std::string Translate(DerivedGraphValidity derivedGraphValidity) { return TextOf(derivedGraphValidity, DERIVED_TEXTS); }

std::vector<std::string> Translate(const IBiFlowArchetype& archetype) {
    // An exception from the check, as for a graph with several choices, passes through to the
    // caller.
    return Map(archetype.CheckDerivedGraphValidity(), [](auto finding) { return Translate(finding); });
}

std::string Translate(const AdditionalFinding& validityTuple) {
    // A text without the placeholder comes out unchanged, whatever the name.
    return Strings::Replace(TextOf(validityTuple.first, ADDITIONAL_TEXTS), "{node name}", validityTuple.second);
}

} // namespace QudaPlatform::BiFlowErrorTranslator
