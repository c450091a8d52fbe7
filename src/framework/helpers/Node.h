#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Collections.h"
#include "engine/core/Exception.h"
#include "engine/text/Format.h"

namespace QudaPlatform {

using namespace Engine;

/// A node of an ordered tree, which owns its children. Make one with `std::make_shared`; nodes compare by identity.
template <class T>
class Node : public std::enable_shared_from_this<Node<T>> {
public:
    using Pointer = std::shared_ptr<Node>;
    using Nodes = std::vector<Pointer>;

    T Value;

    explicit Node(T value) : Value(std::move(value)) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Pointer Parent() const { return _parent.lock(); }
    bool IsRoot() const { return _parent.expired(); }
    Pointer Root() { return SelfAndAncestors().back(); }
    int Level() const { return Count(Ancestors()); }

    const Pointer& operator[](int index) const {
        if (index < 0 || index >= Count(_children)) throw ArgumentOutOfRangeException("There is no such child.");
        return _children[index];
    }
    auto begin() const { return _children.begin(); }
    auto end() const { return _children.end(); }

    /// -1 appends; any other index must be that of a child, before which the new one goes.
    Pointer Add(T value, int index = -1) { return Add(std::make_shared<Node>(std::move(value)), index); }
    Pointer Add(const Pointer& childNode, int index = -1) {
        RequireAddable(Require(childNode), index);
        childNode->_parent = this->shared_from_this();
        _children.insert(index == -1 ? _children.end() : _children.begin() + index, childNode);
        return childNode;
    }

    /// Each of these takes a value or a node, and gives the node.
    Pointer AddFirstChild(auto child) { return Add(std::move(child), _children.empty() ? -1 : 0); }
    Pointer AddFirstSibling(auto sibling) { return Require(Parent()).AddFirstChild(std::move(sibling)); }
    Pointer AddLastSibling(auto sibling) { return Require(Parent()).Add(std::move(sibling)); }
    /// The caller keeps the new root.
    [[nodiscard]] Pointer AddParent(T value) { return AddParent(std::make_shared<Node>(std::move(value))); }
    Pointer AddParent(const Pointer& parentNode) {
        if (!IsRoot()) throw ArgumentException(Format("This node [{0}] already has a parent", Value));
        Require(parentNode).Add(this->shared_from_this());
        return parentNode;
    }

    void Disconnect() {
        if (IsRoot())
            throw InvalidOperationException(
                Format("The root node [{0}] can not get disconnected from a parent.", Value));
        const Pointer self = this->shared_from_this();
        std::erase(Parent()->_children, self);
        _parent.reset();
    }

    const Nodes& Children() const { return _children; }
    Nodes SelfAndChildren() { return SelfAnd(_children); }
    Nodes Ancestors() const { return IsRoot() ? Nodes{} : Parent()->SelfAndAncestors(); }
    Nodes SelfAndAncestors() { return SelfAnd(Ancestors()); }
    /// Depth first, each node before its children.
    Nodes Descendants() const {
        Nodes nodes;
        for (const Pointer& child : _children) Engine::Append(nodes, child->SelfAndDescendants());
        return nodes;
    }
    Nodes SelfAndDescendants() { return SelfAnd(Descendants()); }
    Nodes SelfAndSiblings() { return IsRoot() ? SelfAnd({}) : Parent()->_children; }
    Nodes Siblings() { return WithoutSelf(SelfAndSiblings()); }
    Nodes All() { return Root()->SelfAndDescendants(); }
    Nodes GetNodesAtLevel(int level) {
        return Filter(All(), [level](const Pointer& node) { return node->Level() == level; });
    }
    Nodes SelfAndSameLevel() { return GetNodesAtLevel(Level()); }
    Nodes SameLevel() { return WithoutSelf(SelfAndSameLevel()); }

    std::string ToString() const { return ToText(Value); }

    template <class Id>
    static bool IsSameId(const Id& id, const std::optional<Id>& parentId) {
        return parentId == id;
    }

private:
    /// With these checks no node can come to lie under itself: whatever is above this one is its root or has a parent.
    void RequireAddable(const Node& child, int index) {
        if (index < -1) throw ArgumentException("The index can not be lower then -1");
        if (index >= Count(_children))
            throw ArgumentException(Format("The index ({0}) can not be higher then index of the last iten. Use the "
                                           "AddChild() method without an index to add at the end",
                                           index));
        if (!child.IsRoot())
            throw ArgumentException(
                Format("The child node with value [{0}] can not be added because it is not a root node.", child.Value));
        if (Root().get() == &child)
            throw ArgumentException(
                Format("The child node with value [{0}] is the rootnode of the parent.", child.Value));
    }

    Nodes SelfAnd(Nodes others) {
        others.insert(others.begin(), this->shared_from_this());
        return others;
    }
    Nodes WithoutSelf(Nodes nodes) {
        std::erase(nodes, this->shared_from_this());
        return nodes;
    }

    std::weak_ptr<Node> _parent;
    Nodes _children;
};

namespace NodeExtensions {

/// Takes a list of nodes, or a node for its children.
auto Values(const auto& nodes) {
    return Map(nodes, [](const auto& node) { return node->Value; });
}

} // namespace NodeExtensions

/// A link of a list that runs from a head to a tail, neither of which holds content. It owns no neighbour.
template <class T>
struct DoubleLinkedListNode {
    DoubleLinkedListNode* left;
    DoubleLinkedListNode* right;
    T data;

    /// Links itself in between the two.
    DoubleLinkedListNode(DoubleLinkedListNode* left, DoubleLinkedListNode* right, T data)
        : left(left), right(right), data(std::move(data)) {
        if (left) left->right = this;
        if (right) right->left = this;
    }
    DoubleLinkedListNode(const DoubleLinkedListNode&) = delete;
    DoubleLinkedListNode& operator=(const DoubleLinkedListNode&) = delete;
    ~DoubleLinkedListNode() {
        if (left && left->right == this) left->right = right;
        if (right && right->left == this) right->left = left;
    }

    /// Called on the head.
    std::vector<T> ToStandardList() const {
        std::vector<T> list;
        for (const auto* node = right; node && node->right; node = node->right) list.push_back(node->data);
        return list;
    }
};

} // namespace QudaPlatform
