/*
 * Holds the English texts for the findings about an instruction graph and declares the functions
 * that choose among them. The texts are compile-time constants, and the translator's tables put
 * them in the order of the enumerations, so their order here has no effect. The functions return
 * strings of their own, which a caller may keep or change. Two texts carry a placeholder for a
 * node's name, which is filled only by the overload that takes a finding together with a name.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "timeline-data/flow/BiFlowValidity.h"

namespace QudaPlatform {

// A forward declaration is enough, because the archetype is only taken by reference here.
class IBiFlowArchetype;

/// What the authors of an instruction graph are told.
namespace BiFlowErrorMessages {

// Shared by the base findings and the additional ones, so a new wording shows up in both.
inline constexpr std::string_view NoGraph = "No graph";
inline constexpr std::string_view NotEnoughBiNodes = "Not enough BI nodes";
// The base finding, which names no place; the longer texts below say which node lacks the view.
inline constexpr std::string_view MissingEOAHView = "Missing EOAH view";
inline constexpr std::string_view Disconnected = "Disconnected nodes";
// Serves all three kinds of finding, so the text alone does not tell which check has passed.
inline constexpr std::string_view Valid = "Valid";
inline constexpr std::string_view Invalid = "Invalid";
inline constexpr std::string_view MissingEoahViewInFinalNode =
    "We could not find an End-On-A-High view in your very last BI Node of your BI Flow";
inline constexpr std::string_view MissingEoahViewInFinalNodeForSpecificArchetypes =
    "We could not find an End-On-A-High view in one or more of the very last nodes inside your Choice Group. We need "
    "it to know how Home-Of-Your-Model should look like.";
inline constexpr std::string_view FinalNodeIsNotBiNode =
    "We need the very last thing in your BI Flow to be a regular BI Node";
inline constexpr std::string_view TooManyNodesInRoot =
    "We've found more things than we expected in your BI Flow. We need there to only be one Choice Group and "
    "everything else to be inside it.";
// The limit of 2 is plain text here and has to be kept in step with the rule by hand.
inline constexpr std::string_view ChoiceNodeDoesntHaveEnoughNodes =
    "We need at least 2 objects (either BI nodes or Requirement Groups) inside your Choice Group. We can't show you a "
    "choice with only 1 option.";
inline constexpr std::string_view ChoiceNodeHasMultiplePredecessors =
    "You cannot have two things pointing to a Choice Group. It has to be just one BI Node or else we don't know how "
    "the model looks like before making the choice.";
inline constexpr std::string_view ChoiceNodeHasPredecessorNotBiNode =
    "The parent of your Choice Group must be a regular BI Node and not a Requirement Group";
inline constexpr std::string_view ChoiceNodeHasSuccessors =
    "There cannot come anything after your Choice Group. Otherwise you will show a model that might not be the same as "
    "what's on the table";
inline constexpr std::string_view ChoiceNodePredecessorMissingEOAHView =
    "The BI Node just before your Choice Group doesn't have an End-On-A-High view. We need it to know how exactly you "
    "wish to show the base model just before the choice moment.";
inline constexpr std::string_view ParallelBricksWithoutChoice =
    "The BI has no choice nodes and the same bricks are used in parallel flows, this makes it impossible to determine "
    "a correct dependency across the BI graph and it cannot be supported in Varnel.";
inline constexpr std::string_view NestedAssemblySteps =
    "The BI has assembly steps that are not on the root level of the BI node. The assembly step is inside a subbuild. "
    "This makes it impossible to determine a correct dependency across the BI graph and can cause issues for Varnel.";
// The placeholder must match the translator's search text exactly, or it is shown to the reader as
// it stands. The apostrophe is a typographic one, so a search for the text with a plain one finds
// nothing.
inline constexpr std::string_view AssemblyNodeIsMissingTag =
    "Node {node name} isn’t tagged as an assembly node, but will be treated as an assembly node in Pellon. If it is an "
    "assembly node, please tag it as such in Halvekpro. If it is not supposed to be an assembly node, reach out to "
    "Pellon.";
// The reverse of the text above: here the tag is present and the rules disagree, there the tag is
// what is missing.
inline constexpr std::string_view AssemblyNodeIsNotFollowingAutomaticLogic =
    "Node {node name} is tagged as an Assembly node, but does not follow the automatic logic of assembly nodes in "
    "Pellon. Please check that it is intentional and be extra careful with Pellon QA.";

} // namespace BiFlowErrorMessages

/// The message for each finding; "Unknown" for a value that is none.
namespace BiFlowErrorTranslator {

std::string Translate(BaseGraphValidity baseGraphValidity);
std::string Translate(DerivedGraphValidity derivedGraphValidity);
/// Checks the archetype's rules afresh.
std::vector<std::string> Translate(const IBiFlowArchetype& archetype);
// The first part of the pair selects the text and the second is the node's name.
std::string Translate(const AdditionalFinding& validityTuple);

} // namespace BiFlowErrorTranslator

} // namespace QudaPlatform
