#pragma once

#include <string>
#include <utility>

#include "engine/core/Describe.h"

namespace QudaPlatform {

/// The rules that every graph must meet.
enum class BaseGraphValidity {
    noGraph,
    notEnoughBiNodes,
    missingEOAHView,
    disconnected,
    valid,
};
DESCRIBE_ENUM(BaseGraphValidity, noGraph, notEnoughBiNodes, missingEOAHView, disconnected, valid)

/// The rules of a graph's archetype.
enum class DerivedGraphValidity {
    valid,
    invalid,
    missingEoahViewInFinalNode,
    missingEoahViewInFinalNodeForSpecificArchetypes,
    finalNodeIsNotBiNode,
    tooManyNodesInRoot,
    choiceNodeDoesntHaveEnoughNodes,
    choiceNodeHasMultiplePredecessors,
    choiceNodeHasPredecessorNotBiNode,
    choiceNodeHasSuccessors,
    choiceNodePredecessorMissingEOAHView,
};
DESCRIBE_ENUM(DerivedGraphValidity, valid, invalid, missingEoahViewInFinalNode,
              missingEoahViewInFinalNodeForSpecificArchetypes, finalNodeIsNotBiNode, tooManyNodesInRoot,
              choiceNodeDoesntHaveEnoughNodes, choiceNodeHasMultiplePredecessors, choiceNodeHasPredecessorNotBiNode,
              choiceNodeHasSuccessors, choiceNodePredecessorMissingEOAHView)

/// What keeps a graph from being co-built, or its assembly nodes from being recognised.
enum class AdditionalValidity {
    parallelBricksWithoutChoice,
    valid,
    noGraph,
    nestedAssemblySteps,
    assemblyNodeIsMissingTag,
    assemblyNodeIsNotFollowingAutomaticLogic,
};
DESCRIBE_ENUM(AdditionalValidity, parallelBricksWithoutChoice, valid, noGraph, nestedAssemblySteps,
              assemblyNodeIsMissingTag, assemblyNodeIsNotFollowingAutomaticLogic)

/// A finding, and the name of the node that it is about (or the empty text).
using AdditionalFinding = std::pair<AdditionalValidity, std::string>;

} // namespace QudaPlatform
