/*
 * Turns short sketches of building instructions into XML, and the XML into a building experience.
 * The small functions return pieces, which are elements, attributes or nameless runs of other
 * pieces; nothing is checked or printed until `Write`. That sorts the top-level pieces into their
 * sections, makes up the instructions and bricks that are referred to but not declared, and prints
 * the tree. A sketch therefore needs to spell out only what its test is about.
 */
#include "support/timeline-data/Sketch.h"

#include "instructions/BuildingExperienceFactory.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace Sketch {
namespace {

// Splits at any white space; an empty text gives no words, so the lists built on it come out
// empty.
std::vector<std::string> Words(std::string_view text) {
    std::istringstream stream{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// A piece without a name stands for its content alone. It lets a function that returns one piece
// hand back several elements, or none; `Flatten` dissolves it.
Piece Run(Pieces pieces) { return {.Content = std::move(pieces)}; }

// The id serves as both uuid and name. The content comes after them, so an attribute of the same
// name in it replaces the default when printed.
Piece Named(std::string element, const std::string& id, Pieces content) {
    return Element(std::move(element), {Attribute("uuid", id), Attribute("name", id), Run(std::move(content))});
}

// One element for each id: "a b" with the suffix ".part" gives references to a.part and b.part.
Piece References(const std::string& element, const std::string& attribute, std::string_view ids,
                 const std::string& suffix = {}) {
    Pieces references;
    for (const auto& id : Words(ids)) references.push_back(Element(element, {Attribute(attribute, id + suffix)}));
    return Run(std::move(references));
}

Piece BrickList(std::string element, std::string_view bricks) {
    return Element(std::move(element), {References("Brick", "brickRef", bricks)});
}

Piece Pairs(const std::string& element, const std::string& left, const std::string& right, std::string_view pairs) {
    Pieces elements;
    for (const auto& pair : Words(pairs)) {
        // "a>b" gives a on the left and b on the right. Without an arrow the whole word lands on
        // both sides, because `npos + 1` wraps round to 0.
        const auto arrow = pair.find('>');
        elements.push_back(
            Element(element, {Attribute(left, pair.substr(0, arrow)), Attribute(right, pair.substr(arrow + 1))}));
    }
    return Run(std::move(elements));
}

// Opens nameless runs, however deep they are nested, but leaves the content of named pieces alone.
// The pointers lead into `pieces`, which must outlive them and stay unchanged.
void Flatten(const Pieces& pieces, std::vector<const Piece*>& flat) {
    for (const auto& piece : pieces) {
        if (piece.Name.empty()) {
            Flatten(piece.Content, flat);
        } else {
            flat.push_back(&piece);
        }
    }
}

std::vector<const Piece*> Flatten(const Pieces& pieces) {
    std::vector<const Piece*> flat;
    Flatten(pieces, flat);
    return flat;
}

/// Takes the elements of the given names out of `content`.
Pieces Extract(Pieces& content, const std::set<std::string>& names) {
    Pieces taken;
    Pieces rest;
    // Copies the pieces, since the pointers lead into `content`; that is replaced only after the
    // loop. Just the top level is searched, so a Part inside a Step stays where it is. Both lists
    // keep their order.
    for (const auto* piece : Flatten(content)) (names.contains(piece->Name) ? taken : rest).push_back(*piece);
    content = std::move(rest);
    return taken;
}

// Goes through every level and keeps duplicates, in the order of the sketch.
void CollectValues(const Pieces& pieces, const std::set<std::string>& attributes, std::vector<std::string>& values) {
    for (const auto& piece : pieces) {
        if (piece.IsAttribute && attributes.contains(piece.Name)) values.push_back(piece.Value);
        CollectValues(piece.Content, attributes, values);
    }
}

/// The ids that `content` refers to by one of the attributes and that `declarations` lacks.
std::vector<std::string> Undeclared(const Pieces& content, const std::set<std::string>& attributes,
                                    const Pieces& declarations) {
    std::vector<std::string> declared;
    CollectValues(declarations, {"uuid"}, declared);
    std::set<std::string> known(declared.begin(), declared.end());
    std::vector<std::string> ids;
    CollectValues(content, attributes, ids);
    // Adding each id to the known ones as it is met drops repeats as well: with a declared,
    // references to a, b and b leave a single b. Empty ids are ignored.
    std::erase_if(ids, [&](const std::string& id) { return id.empty() || !known.insert(id).second; });
    return ids;
}

// The instruction "a" gets step a1, which adds brick aa, and step a2, which adds ab. Sketches rely
// on these names when a later instruction uses the bricks. An empty ending is a nameless piece and
// prints nothing.
Piece TwoStepInstruction(const std::string& id, Piece ending) {
    return Instruction(id, {Step(id + "1", {In(id + "a")}), Step(id + "2", {In(id + "b"), std::move(ending)})});
}

void Print(const Piece& element, std::string& xml) {
    // Attributes are gathered by name, so the last of a name wins and they print in alphabetical
    // order, wherever they stood among the children.
    std::map<std::string, std::string> attributes;
    std::string behaviors;
    std::string children;
    for (const auto* piece : Flatten(element.Content)) {
        if (piece->IsAttribute) {
            attributes[piece->Name] = piece->Value;
        } else if (piece->Name == "Behaviors") {
            // Behaviors given separately are merged into one element, which is printed ahead of
            // the other children.
            behaviors += "<" + piece->Value + "/>";
        } else {
            Print(*piece, children);
        }
    }
    xml += "<" + element.Name;
    for (const auto& [name, value] : attributes) xml += " " + name + "=\"" + value + "\"";
    xml += ">";
    if (!behaviors.empty()) xml += "<Behaviors>" + behaviors + "</Behaviors>";
    xml += children + "</" + element.Name + ">\n";
}

} // namespace

Piece Element(std::string name, Pieces content) { return {.Name = std::move(name), .Content = std::move(content)}; }

Piece Attribute(std::string name, std::string value) {
    return {.Name = std::move(name), .Value = std::move(value), .IsAttribute = true};
}

// The name of the behavior travels as the value, because the piece's own name marks it for
// `Extract` and `Print`.
Piece Behavior(std::string name) { return {.Name = "Behaviors", .Value = std::move(name)}; }

// The part and bone ids are derived from the brick's: brick a has a.part and a.bone. `Sticker`,
// `Override`, `Explode` and `Arrow` build their references from the same suffixes, so these must
// change together. Extra content comes last in its element and can replace a default such as the
// materials.
Piece Brick(const std::string& id, Pieces brickContent, Pieces partContent) {
    const auto design = Attribute("designID", "1000;A");
    return Element("Brick",
                   {Attribute("uuid", id), design, Attribute("itemNos", "700100"),
                    Element("Part", {Attribute("uuid", id + ".part"), design, Attribute("materials", "4:0"),
                                     Element("Bone", {Attribute("uuid", id + ".bone")}), Run(std::move(partContent))}),
                    Run(std::move(brickContent))});
}

// A sticker is a brick of its own whose part points at the part of the brick below. That reference
// doesn't make `Write` add the lower brick, which has to be declared or named by a brick reference
// elsewhere.
Piece Sticker(const std::string& id, const std::string& stuckToBrick) {
    return Brick(id, {},
                 {Attribute("partType", "Sticker"), Attribute("decoration", "900_1:face"),
                  Element("Sticker", {Attribute("stuckToPartRef", stuckToBrick + ".part")})});
}

Piece Bag(std::string_view bricks) { return BrickList("NumberedBag", bricks); }
Piece LooseBag(std::string_view bricks) { return BrickList("LooseBag", bricks); }

// Sorts mixed content into the sections of an instruction: behaviors go directly under it, part
// and bone overrides into the configuration, and ranges into their own list. Whatever is left goes
// into the steps, attributes included, so an attribute passed here lands on Steps and not on the
// instruction.
Piece Instruction(const std::string& id, Pieces content) {
    auto behaviors = Extract(content, {"Behaviors"});
    auto overrides = Extract(content, {"Part", "Bone"});
    auto ranges = Extract(content, {"VisibilityRange"});
    return Named("BuildingInstruction", id,
                 {Run(std::move(behaviors)), Element("Configuration", std::move(overrides)),
                  Element("Steps", {Attribute("name", id), Run(std::move(content))}),
                  Element("VisibilityRanges", std::move(ranges))});
}

// Everything in the graph sits in one outer group with the id "root", which a sketch should
// therefore not use for a group of its own.
Piece Graph(Pieces content) { return Element("BIGraph", {Group("root", std::move(content))}); }

Piece Step(const std::string& id, Pieces content) { return Named("Step", id, std::move(content)); }
Piece StartImage(const std::string& id, Pieces content) { return Named("StartImageView", id, std::move(content)); }

Piece Range(std::string state, std::string startStep, std::string endStep, std::string_view bricks) {
    return Element("VisibilityRange",
                   {Attribute("name", std::string(bricks)), Attribute("visibilityState", std::move(state)),
                    Attribute("startStepRef", std::move(startStep)), Attribute("endStepRef", std::move(endStep)),
                    References("Brick", "brickRef", bricks)});
}

// Refers to the part by its derived id. Like an arrow's bone reference, it doesn't bring the brick
// into being.
Piece Override(const std::string& brick) { return Element("Part", {Attribute("partRef", brick + ".part")}); }

Piece In(std::string_view bricks) { return References("In", "brickRef", bricks); }
Piece SubBuild(const std::string& id, Pieces content) { return Named("SubBuild", id, std::move(content)); }

// Pairs read original>actual, as in "a>x b>y". Bricks on both sides are made up by `Write` if they
// are not declared.
Piece Repeat(std::string masterSubBuild, std::string_view pairs) {
    return Element("MultiBuild", {Attribute("masterSubBuildRef", std::move(masterSubBuild)),
                                  Pairs("MultiBuildBrick", "originalBrickRef", "actualBrickRef", pairs)});
}

Piece ExtraView(const std::string& id, Pieces content) { return Named("ExtraView", id, std::move(content)); }
Piece RealSize(const std::string& id, Pieces content) { return Named("RealSizeView", id, std::move(content)); }
Piece EndOnHigh(const std::string& id, Pieces content) { return Named("EndOnHighView", id, std::move(content)); }

Piece Added(std::string_view bricks) { return BrickList("Added", bricks); }
Piece Removed(std::string_view bricks) { return BrickList("Removed", bricks); }
Piece Ghosted(std::string_view bricks) { return BrickList("Ghosted", bricks); }

Piece Explode(const std::string& id, std::string_view bricks, Pieces content) {
    return Named("Explode", id, {References("Part", "partRef", bricks, ".part"), Run(std::move(content))});
}

Piece Arrow(const std::string& brick) { return Element("Arrow", {Attribute("boneRef", brick + ".bone")}); }

// The node takes its instruction's id as its own, so `Edges` can name instructions directly.
Piece Node(const std::string& instruction, Pieces content) {
    return Named("BINode", instruction, {Attribute("buildingInstructionRef", instruction), Run(std::move(content))});
}

Piece Nodes(std::string_view instructions) {
    Pieces nodes;
    for (const auto& id : Words(instructions)) nodes.push_back(Node(id));
    return Run(std::move(nodes));
}

Piece Group(const std::string& id, Pieces content) { return Named("GraphNode", id, std::move(content)); }
Piece Choice(const std::string& id, Pieces content) { return Named("ChoiceNode", id, std::move(content)); }
// "a>b" makes a the predecessor of b. Groups and choices can be named as well as nodes.
Piece Edges(std::string_view pairs) { return Pairs("Dependency", "predecessorRef", "successorRef", pairs); }

// For "c" this gives steps c1 and c2, with bricks ca and cb, and the closing view c.done in the
// second step.
Piece FinishedInstructions(std::string_view ids) {
    Pieces instructions;
    for (const auto& id : Words(ids)) instructions.push_back(TwoStepInstruction(id, EndOnHigh(id + ".done")));
    return Run(std::move(instructions));
}

std::string Write(const Pieces& content) {
    // `Extract` empties what it takes from, so the work is done on a copy and the caller's sketch
    // can be written again.
    auto rest = content;
    auto bricks = Extract(rest, {"Brick"});
    auto instructions = Extract(rest, {"BuildingInstruction"});
    // Instructions come before bricks, because the ones made up here refer to bricks that may need
    // making up in turn. A graph of "a" alone thus yields instruction a and then bricks aa and ab.
    for (const auto& id : Undeclared(rest, {"buildingInstructionRef"}, instructions)) {
        instructions.push_back(TwoStepInstruction(id, {}));
    }
    // Put back into the rest so that the search for brick references below goes through the
    // instructions too.
    rest.push_back(Element("BuildingInstructions", std::move(instructions)));
    for (const auto& id : Undeclared(rest, {"brickRef", "originalBrickRef", "actualBrickRef"}, bricks)) {
        bricks.push_back(Brick(id));
    }
    // Taken out only now, so that bricks named nowhere but in a bag have been found as well.
    auto bags = Extract(rest, {"NumberedBag", "LooseBag"});

    std::string xml;
    Print(Element("ZEMORA",
                  {Attribute("versionMajor", "9"), Attribute("versionMinor", "0"), Element("Bricks", std::move(bricks)),
                   Element("Bags", std::move(bags)), Run(std::move(rest))}),
          xml);
    return xml;
}

// Goes through the XML text, so a sketch is read by the same factory as a text that a test passes
// to it.
std::shared_ptr<Tavo::MekLib::BuildingExperience> Read(const Pieces& content) {
    return Tavo::MekLib::BuildingExperienceFactory::Create(Write(content));
}

} // namespace Sketch
