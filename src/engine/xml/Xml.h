#pragma once

#include "engine/core/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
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

/// The size of a name or value that the parser ended with a zero. `expected` is where that zero stands when the text
/// is written the common way; the index records it without reading the text, so that the text is first read where
/// it is used. Where the zero is elsewhere, the text is measured.
inline std::uint32_t XmlTextSize(const char* text, std::uint32_t expected) {
    return text[expected] == '\0' ? expected : static_cast<std::uint32_t>(std::strlen(text));
}

/// One attribute as a parsed document stores it.
class XmlAttribute {
public:
    /// The sizes are those for `XmlTextSize`.
    XmlAttribute(const char* name, std::uint32_t nameSize, const char* value, std::uint32_t valueSize)
        : _name(name), _value(value), _nameSize(nameSize), _valueSize(valueSize) {}

    std::string_view Name() const { return {_name, XmlTextSize(_name, _nameSize)}; }
    std::string_view Value() const { return {_value, XmlTextSize(_value, _valueSize)}; }

private:
    // Pointers and sizes apart rather than two views, so that an attribute takes 24 bytes and not 32.
    const char* _name;
    const char* _value;
    std::uint32_t _nameSize;
    std::uint32_t _valueSize;
};

/// One node as a parsed document stores it. The children of a node lie side by side, and so do its attributes,
/// so that readers walk arrays rather than chase pointers; what only the rarer look-ups need lies elsewhere, so that
/// a node takes 32 bytes.
struct XmlNode {
    /// "#text", "#cdata-section" or "#comment" for those, the tag for an element.
    std::string_view Name() const { return {NameData, XmlTextSize(NameData, NameSize)}; }

    const char* NameData = "";
    /// The size for `XmlTextSize`.
    std::uint32_t NameSize : 31 = 0;
    std::uint32_t IsElement : 1 = 0;
    std::uint32_t Parent = 0;
    std::uint32_t FirstChild = 0;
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
            ++_node;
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
            : _tree(range._tree), _node(node), _end(range._end), _filter(range._filter), _name(range._name) {
            Skip();
        }

        void Skip() {
            while (_node != _end && !Matches(*_node)) ++_node;
        }
        bool Matches(const XmlNode& node) const {
            if (_filter == Filter::Nodes) return true;
            return node.IsElement && (_filter == Filter::Elements || IsSameXmlName(node.Name(), _name));
        }

        const XmlTree* _tree = nullptr;
        const XmlNode* _node = nullptr;
        const XmlNode* _end = nullptr;
        Filter _filter = Filter::Nodes;
        std::string_view _name;
    };

    XmlElementRange() = default;

    Iterator begin() const { return {*this, _begin}; }
    Iterator end() const { return {*this, _end}; }
    bool empty() const { return begin() == end(); }
    /// Every node counts without being looked at; elements are counted by walking them.
    std::size_t size() const {
        if (_filter == Filter::Nodes) return static_cast<std::size_t>(_end - _begin);
        return static_cast<std::size_t>(std::distance(begin(), end()));
    }

private:
    friend class XmlElement;

    XmlElementRange(const XmlTree* tree, const XmlNode* begin, const XmlNode* end, Filter filter, std::string_view name)
        : _tree(tree), _begin(begin), _end(end), _filter(filter), _name(name) {}

    const XmlTree* _tree = nullptr;
    const XmlNode* _begin = nullptr;
    const XmlNode* _end = nullptr;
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
    std::shared_ptr<const XmlTree> _tree;
};

} // namespace Engine
