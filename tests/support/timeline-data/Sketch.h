#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tavo::MekLib {
struct BuildingExperience;
}

/// Writes small version 9 instructions files for tests:
///
///     const auto experience = Sketch::Read({
///         Instruction("cart", {Step("s1", {In("deck")}),
///                              Step("s2", {SubBuild("wheel", {Step("w1", {In("rim")})}),
///                                          Repeat("wheel", "rim>rim2"), EndOnHigh()})}),
///         Bag("deck rim rim2")});
///
/// Lists of ids are separated by blanks, and everything is named after its id. A brick that is mentioned but not
/// declared with `Brick` is a plain one of design 1000; the part and bone of brick "x" are "x.part" and "x.bone".
namespace Sketch {

/// An element of the file, an attribute of the enclosing element, or (without a name) just a run of other pieces.
struct Piece {
    std::string Name;
    std::string Value;
    std::vector<Piece> Content;
    bool IsAttribute = false;
};
using Pieces = std::vector<Piece>;

/// Any element or attribute that has no function below. A later attribute replaces an earlier one of the same name.
Piece Element(std::string name, Pieces content = {});
Piece Attribute(std::string name, std::string value);
Piece Behavior(std::string name);

// Content of the file.
Piece Brick(const std::string& id, Pieces brickContent = {}, Pieces partContent = {});
Piece Sticker(const std::string& id, const std::string& stuckToBrick);
Piece Bag(std::string_view bricks);
Piece LooseBag(std::string_view bricks);
/// The content is that of the root sub-build, plus behaviours, visibility ranges and overrides.
Piece Instruction(const std::string& id, Pieces content);
/// The root group. An instruction that a `Node` names and the file lacks has two steps with one brick each.
Piece Graph(Pieces content);

// Content of an instruction or sub-build.
Piece Step(const std::string& id, Pieces content = {});
Piece StartImage(const std::string& id, Pieces content = {});
/// `state` is "Out" or "Hidden"; an empty step id leaves that end open.
Piece Range(std::string state, std::string startStep, std::string endStep, std::string_view bricks);
/// Gives the instruction its own copy of the brick.
Piece Override(const std::string& brick);

// Content of a step.
Piece In(std::string_view bricks);
Piece SubBuild(const std::string& id, Pieces content);
/// One more copy of a sub-build, with its bricks as "master>copy" pairs.
Piece Repeat(std::string masterSubBuild, std::string_view pairs);
Piece ExtraView(const std::string& id, Pieces content = {});
Piece RealSize(const std::string& id, Pieces content = {});
Piece EndOnHigh(const std::string& id = {}, Pieces content = {});

// Content of a step or of any other view.
Piece Added(std::string_view bricks);
Piece Removed(std::string_view bricks);
Piece Ghosted(std::string_view bricks);
Piece Explode(const std::string& id, std::string_view bricks, Pieces content = {});
Piece Arrow(const std::string& brick);

// Content of the graph.
/// A node with the id of its instruction.
Piece Node(const std::string& instruction, Pieces content = {});
Piece Nodes(std::string_view instructions);
Piece Group(const std::string& id, Pieces content);
Piece Choice(const std::string& id, Pieces content);
/// Dependencies as "predecessor>successor" pairs; either end may be left out.
Piece Edges(std::string_view pairs);

/// Instructions of two steps ("x1" with brick "xa", "x2" with brick "xb" for id "x") that end on a high.
Piece FinishedInstructions(std::string_view ids);

std::string Write(const Pieces& content);
std::shared_ptr<Tavo::MekLib::BuildingExperience> Read(const Pieces& content);

} // namespace Sketch
