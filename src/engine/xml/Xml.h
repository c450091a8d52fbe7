#pragma once

#include "engine/core/Exception.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
} // namespace pugi

namespace Engine {

/// The text is not well-formed XML, or nests too deeply.
struct XmlException : Exception {
    using Exception::Exception;
};

/// A read-only view of one element, valid while its document lives. An absent element is false, and has no name,
/// attributes or children.
class XmlElement {
public:
    XmlElement() = default;

    explicit operator bool() const { return _node != nullptr; }
    bool operator==(const XmlElement&) const = default;

    std::string_view Name() const;
    std::optional<std::string_view> Attribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const { return Attribute(name).has_value(); }
    std::vector<std::pair<std::string_view, std::string_view>> Attributes() const;
    /// All text inside the element, that of its descendants included.
    std::string InnerText() const;
    std::string OuterXml() const;

    XmlElement Parent() const;
    /// The first child element of that name.
    XmlElement Child(std::string_view name) const;
    /// The child elements, or those of one name.
    std::vector<XmlElement> Children(std::string_view name = {}) const;
    /// Every child, with texts and comments among them as "#text", "#cdata-section" and "#comment".
    std::vector<XmlElement> ChildNodes() const;
    /// The elements at any depth below, or those of one name, in document order.
    std::vector<XmlElement> Descendants(std::string_view name = {}) const;
    /// The elements that an XPath expression such as "Bricks/Brick" selects, in document order.
    std::vector<XmlElement> Select(const std::string& path) const;
    XmlElement SelectFirst(const std::string& path) const;

private:
    friend class XmlDocument;

    explicit XmlElement(pugi::xml_node_struct* node) : _node(node) {}

    pugi::xml_node_struct* _node = nullptr;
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
    std::shared_ptr<pugi::xml_document> _document;
};

} // namespace Engine
