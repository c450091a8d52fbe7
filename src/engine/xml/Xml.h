#pragma once

#include "engine/core/Exception.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

/// The text is not well-formed XML, or nests too deeply.
struct XmlException : Exception {
    using Exception::Exception;
};

class XmlElementRange;
struct XmlTree;

/// Names are short, and a letter-by-letter comparison spares a look-up the call into the C library and the
/// registers that it must save for that call.
inline bool IsSameXmlName(std::string_view stored, std::string_view wanted) {
    if (stored.size() != wanted.size()) return false;
    for (std::size_t index = 0; index < wanted.size(); ++index) {
        if (stored[index] != wanted[index]) return false;
    }
    return true;
}

/// One attribute as a parsed document stores it.
class XmlAttribute {
public:
    XmlAttribute(const char* name, std::uint32_t nameSize, const char* value, std::uint32_t valueSize)
        : _name(name), _value(value), _nameSize(nameSize), _valueSize(valueSize) {}

    std::string_view Name() const { return {_name, _nameSize}; }
    std::string_view Value() const { return {_value, _valueSize}; }

private:
    // Pointers and sizes apart rather than two views, so that an attribute takes 24 bytes and not 32.
    const char* _name;
    const char* _value;
    std::uint32_t _nameSize;
    std::uint32_t _valueSize;
};

/// One node as a parsed document stores it. The nodes lie in the order of the text, so that a node's first child is
/// the node after it, and each child knows how far on its next sibling lies; the attributes of a node lie side by
/// side. Readers thus walk forward through memory rather than chase pointers. What only the rarer look-ups need lies
/// elsewhere, so that a node takes 32 bytes.
struct XmlNode {
    /// "#text", "#cdata-section" or "#comment" for those, the tag for an element.
    std::string_view Name() const { return {NameData, NameSize}; }
    const XmlNode* FirstChild() const { return ChildCount != 0 ? this + 1 : nullptr; }
    const XmlNode* NextSibling() const { return ToNextSibling != 0 ? this + ToNextSibling : nullptr; }

    const char* NameData = "";
    std::uint32_t NameSize : 31 = 0;
    std::uint32_t IsElement : 1 = 0;
    std::uint32_t Parent = 0;
    /// How many nodes further on the next sibling lies; 0 for the last child.
    std::uint32_t ToNextSibling = 0;
    std::uint32_t ChildCount = 0;
    std::uint32_t FirstAttribute = 0;
    std::uint32_t AttributeCount = 0;
};

/// A read-only view of one element, valid while its document lives. An absent element is false, and has no name,
/// attributes or children.
class XmlElement {
public:
    XmlElement() = default;

    explicit operator bool() const { return _node != nullptr; }
    bool operator==(const XmlElement&) const = default;

    std::string_view Name() const { return _node ? _node->Name() : std::string_view(); }
    std::optional<std::string_view> Attribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const { return Attribute(name).has_value(); }
    /// The attributes in the order of the text, walked in place: a reader that wants several of them looks at each
    /// once, rather than searching for every name.
    std::span<const XmlAttribute> Attributes() const;
    /// All text inside the element, that of its descendants included.
    std::string InnerText() const;
    std::string OuterXml() const;

    XmlElement Parent() const;
    /// The first child element of that name.
    XmlElement Child(std::string_view name) const;
    /// The child elements, or those of one name.
    XmlElementRange Children(std::string_view name = {}) const;
    /// Every child, with texts and comments among them as "#text", "#cdata-section" and "#comment".
    XmlElementRange ChildNodes() const;
    /// The elements at any depth below, or those of one name, in document order.
    std::vector<XmlElement> Descendants(std::string_view name = {}) const;
    /// The elements that an XPath expression such as "Bricks/Brick" selects, in document order.
    std::vector<XmlElement> Select(const std::string& path) const;
    XmlElement SelectFirst(const std::string& path) const;

private:
    friend class XmlDocument;
    friend class XmlElementRange;

    XmlElement(const XmlTree* tree, const XmlNode* node) : _tree(tree), _node(node) {}

    const XmlTree* _tree = nullptr;
    const XmlNode* _node = nullptr;
};

/// Children of one element, walked in place: it allocates nothing. It and its iterators live as long as the document,
/// and keep a view of the name that they look for, not a copy.
class XmlElementRange {
    enum class Filter { Nodes, Elements, Named };

public:
    class Iterator {
    public:
        using value_type = XmlElement;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;

        XmlElement operator*() const { return {_tree, _node}; }
        Iterator& operator++() {
            _node = _node->NextSibling();
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return _node == other._node; }

    private:
        friend class XmlElementRange;

        Iterator(const XmlElementRange& range, const XmlNode* node)
            : _tree(range._tree), _node(node), _filter(range._filter), _name(range._name) {
            Skip();
        }

        void Skip() {
            while (_node && !Matches(*_node)) _node = _node->NextSibling();
        }
        bool Matches(const XmlNode& node) const {
            if (_filter == Filter::Nodes) return true;
            return node.IsElement && (_filter == Filter::Elements || IsSameXmlName(node.Name(), _name));
        }

        const XmlTree* _tree = nullptr;
        const XmlNode* _node = nullptr;
        Filter _filter = Filter::Nodes;
        std::string_view _name;
    };

    XmlElementRange() = default;

    Iterator begin() const { return {*this, _first}; }
    Iterator end() const { return {*this, nullptr}; }
    bool empty() const { return begin() == end(); }
    /// Every node counts without being looked at; elements are counted by walking them.
    std::size_t size() const {
        if (_filter == Filter::Nodes) return _count;
        return static_cast<std::size_t>(std::distance(begin(), end()));
    }

private:
    friend class XmlElement;

    XmlElementRange(const XmlTree* tree, const XmlNode& parent, Filter filter, std::string_view name)
        : _tree(tree), _first(parent.FirstChild()), _count(parent.ChildCount), _filter(filter), _name(name) {}

    const XmlTree* _tree = nullptr;
    const XmlNode* _first = nullptr;
    std::uint32_t _count = 0;
    Filter _filter = Filter::Nodes;
    std::string_view _name;
};

/// A parsed XML text; copies share it. Entities that a document declares for itself are never expanded.
class XmlDocument {
public:
    /// Elements nest at most this deep, so that readers may recurse over them.
    static constexpr int MAXIMUM_DEPTH = 256;

    /// Reads UTF-8, or UTF-16 with a byte-order mark; throws `XmlException`.
    static XmlDocument Parse(std::string_view text);

    XmlElement Root() const;

private:
    friend struct XmlReaders;

    std::shared_ptr<const XmlTree> _tree;
};

} // namespace Engine
