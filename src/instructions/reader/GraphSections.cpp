/*
 * Turns the BIGraph element into a tree of nodes. ReadGraphNodes and ReadNodeOfItsKind call each
 * other once per level: the latter creates and registers a node and descends, the former then
 * fills in what the kinds share. The building instructions that leaves refer to have to be in the
 * same LoadMap already, since an unknown id throws.
 */
#include "instructions/reader/Sections.h"

namespace Tavo::MekLib::Internal::Loader {

using namespace GenericParser;

namespace {

std::vector<BaseNode*> ReadGraphNodes(LoadMap& loaded, XmlElement containingNode, BaseNode* parent);

std::vector<Dependency> ReadDependencies(const LoadMap& loaded, XmlElement graphNode) {
    std::vector<Dependency> dependencies;
    for (const XmlElement node : graphNode.Children("Dependency"))
        dependencies.push_back({.Predecessor = loaded.GetNode(ReadUuidReference(node, "predecessorRef")),
                                .Successor = loaded.GetNode(ReadUuidReference(node, "successorRef"))});
    return dependencies;
}

/// Null for an element that is no node.
BaseNode* ReadNodeOfItsKind(LoadMap& loaded, XmlElement element) {
    const std::string_view uuid = ReadUuidReference(element, "uuid");
    if (element.Name() == "GraphNode") {
        auto* group = loaded.AddNode<GraphNode>(uuid);
        group->Children = ReadGraphNodes(loaded, element, group);
        // Has to follow the children: a dependency names nodes by uuid, and GetNode throws for one
        // that is not registered yet.
        group->Dependencies = ReadDependencies(loaded, element);
        return group;
    }
    if (element.Name() == "ChoiceNode") {
        auto* choice = loaded.AddNode<ChoiceNode>(uuid);
        choice->Children = ReadGraphNodes(loaded, element, choice);
        return choice;
    }
    if (element.Name() == "BINode") {
        auto* leaf = loaded.AddNode<BINode>(uuid);
        leaf->BI = loaded.GetBuildingInstruction(ReadUuidReference(element, "buildingInstructionRef"));
        return leaf;
    }
    return nullptr;
}

std::vector<BaseNode*> ReadGraphNodes(LoadMap& loaded, XmlElement containingNode, BaseNode* parent) {
    std::vector<BaseNode*> nodes;
    for (const XmlElement element : containingNode.Children()) {
        BaseNode* node = ReadNodeOfItsKind(loaded, element);
        // An element of another name is skipped with all it contains, so it does not count towards
        // the single root that ReadGraph asks for.
        if (!node) continue;
        node->Parent = parent;
        node->Name = ReadString(element, "name");
        node->Behaviors = ReadBehaviors(element);
        nodes.push_back(node);
    }
    return nodes;
}

} // namespace

GraphNode* ReadGraph(const ReadContext& context, XmlElement root) {
    const XmlElement graph = root.Child("BIGraph");
    // A document without a graph gives null, while a graph without nodes throws below.
    if (!graph) return nullptr;
    const std::vector<BaseNode*> nodes = ReadGraphNodes(context.Loaded, graph, nullptr);
    if (nodes.size() != 1) throw Engine::FormatException("A BI Graph must have a single root node");
    if (!nodes.front()->Is<GraphNode>()) throw Engine::FormatException("The root of a BI Graph must be a GraphNode");
    return nodes.front()->As<GraphNode>();
}

} // namespace Tavo::MekLib::Internal::Loader
