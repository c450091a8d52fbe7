#pragma once

#include "support/timeline-data/Sketch.h"

/// One sound file for each shape of instruction graph.
namespace Sketch::GraphShapes {

inline Pieces Linear() { return {FinishedInstructions("c"), Graph({Nodes("a b c"), Edges("a>b b>c")})}; }

/// Two parts in any order, then an instruction that only puts them together.
inline Pieces NonLinear() {
    return {Instruction("join", {Step("join1", {In("aa ab ba bb"), EndOnHigh("join.done")})}),
            Graph({Nodes("a b"), Node("join", {Behavior("assembly")}), Edges("a>join b>join")})};
}

inline Pieces MixedWithoutChoice() {
    return {FinishedInstructions("d"), Graph({Nodes("a b c d"), Edges("a>b a>c b>d c>d")})};
}

inline Pieces ChoiceAfterBase() {
    return {
        FinishedInstructions("base car boat"),
        Graph({Node("base"), Choice("choice", {Node("car"), Group("sea", {Nodes("hull boat"), Edges("hull>boat")})}),
               Edges("base>choice")})};
}

inline Pieces UpfrontChoice() {
    return {FinishedInstructions("car boat"), Graph({Choice("choice", {Nodes("car boat")})})};
}

/// Sound by the base rules, but not supported.
inline Pieces TwoChoices() {
    return {FinishedInstructions("a b c d"),
            Graph({Choice("first", {Nodes("a b")}), Choice("second", {Nodes("c d")}), Edges("first>second")})};
}

} // namespace Sketch::GraphShapes
