#pragma once

#include <string>
#include <vector>

#include "instructions/model/Behavior.h"
#include "instructions/model/Identifier.h"

namespace Tavo::MekLib {

struct BuildingInstruction;

enum class NodeType { GraphNode, ChoiceNode, BINode };

/// What every node of the instruction graph has.
struct BaseNode {
    const NodeType Type;
    std::string PersistentId;
    OptionalText Name;
    BaseNode* Parent = nullptr;
    std::vector<Behavior> Behaviors;

    template <class T>
    bool Is() const {
        return Type == T::TYPE;
    }

    /// This node if it is a `T`, else null.
    template <class T>
    T* As() {
        return Is<T>() ? static_cast<T*>(this) : nullptr;
    }

    template <class T>
    const T* As() const {
        return Is<T>() ? static_cast<const T*>(this) : nullptr;
    }

protected:
    explicit BaseNode(NodeType type) : Type(type) {}
};

/// An edge: the predecessor is built first. The file may leave either end out.
struct Dependency {
    BaseNode* Predecessor = nullptr;
    BaseNode* Successor = nullptr;
};

/// A group of nodes with ordering constraints among them.
struct GraphNode : BaseNode {
    static constexpr auto TYPE = NodeType::GraphNode;
    GraphNode() : BaseNode(TYPE) {}

    std::vector<BaseNode*> Children;
    std::vector<Dependency> Dependencies;
};

/// A choice between its children.
struct ChoiceNode : BaseNode {
    static constexpr auto TYPE = NodeType::ChoiceNode;
    ChoiceNode() : BaseNode(TYPE) {}

    std::vector<BaseNode*> Children;
};

/// A leaf that stands for one building instruction.
struct BINode : BaseNode {
    static constexpr auto TYPE = NodeType::BINode;
    BINode() : BaseNode(TYPE) {}

    /// Null when the file names none.
    BuildingInstruction* BI = nullptr;
};

} // namespace Tavo::MekLib
