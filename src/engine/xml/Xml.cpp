#include "engine/xml/Xml.h"

#include "engine/text/Format.h"

#include <pugixml.hpp>

#include <sstream>

namespace Engine {
namespace {

/// Visits every node below the root without recursing, until the visitor answers false.
template <class Visitor>
bool Walk(pugi::xml_node root, Visitor visit) {
    struct Walker final : pugi::xml_tree_walker {
        explicit Walker(Visitor& visitor) : Visit(visitor) {}
        bool for_each(pugi::xml_node& node) override { return Visit(node, depth()); }
        Visitor& Visit;
    } walker(visit);
    return root.traverse(walker);
}

// Most names differ in their first letter, which spares measuring them.
bool IsNamed(const char* actual, std::string_view name) { return name.starts_with(*actual) && name == actual; }

bool IsElement(pugi::xml_node node, std::string_view name) {
    return node.type() == pugi::node_element && (name.empty() || IsNamed(node.name(), name));
}

} // namespace

std::string_view XmlElement::Name() const {
    const pugi::xml_node node(_node);
    switch (node.type()) {
    case pugi::node_pcdata: return "#text";
    case pugi::node_cdata: return "#cdata-section";
    case pugi::node_comment: return "#comment";
    default: return node.name();
    }
}

std::optional<std::string_view> XmlElement::Attribute(std::string_view name) const {
    for (auto attribute = pugi::xml_node(_node).first_attribute(); attribute; attribute = attribute.next_attribute()) {
        if (IsNamed(attribute.name(), name)) return attribute.value();
    }
    return std::nullopt;
}

std::vector<std::pair<std::string_view, std::string_view>> XmlElement::Attributes() const {
    std::vector<std::pair<std::string_view, std::string_view>> attributes;
    for (const auto attribute : pugi::xml_node(_node).attributes())
        attributes.emplace_back(attribute.name(), attribute.value());
    return attributes;
}

std::string XmlElement::InnerText() const {
    std::string text;
    Walk(pugi::xml_node(_node), [&](pugi::xml_node node, int) {
        if (node.type() != pugi::node_comment) text += node.value();
        return true;
    });
    return text;
}

std::string XmlElement::OuterXml() const {
    std::ostringstream text;
    pugi::xml_node(_node).print(text, "", pugi::format_raw);
    return text.str();
}

XmlElement XmlElement::Parent() const {
    const pugi::xml_node parent = pugi::xml_node(_node).parent();
    return IsElement(parent, {}) ? XmlElement(parent.internal_object()) : XmlElement();
}

XmlElement XmlElement::Child(std::string_view name) const {
    for (const pugi::xml_node child : pugi::xml_node(_node)) {
        if (IsElement(child, name)) return XmlElement(child.internal_object());
    }
    return {};
}

std::vector<XmlElement> XmlElement::Children(std::string_view name) const {
    std::vector<XmlElement> children;
    for (const pugi::xml_node child : pugi::xml_node(_node)) {
        if (IsElement(child, name)) children.push_back(XmlElement(child.internal_object()));
    }
    return children;
}

std::vector<XmlElement> XmlElement::ChildNodes() const {
    std::vector<XmlElement> nodes;
    for (const pugi::xml_node child : pugi::xml_node(_node)) nodes.push_back(XmlElement(child.internal_object()));
    return nodes;
}

std::vector<XmlElement> XmlElement::Descendants(std::string_view name) const {
    std::vector<XmlElement> descendants;
    Walk(pugi::xml_node(_node), [&](pugi::xml_node node, int) {
        if (IsElement(node, name)) descendants.push_back(XmlElement(node.internal_object()));
        return true;
    });
    return descendants;
}

std::vector<XmlElement> XmlElement::Select(const std::string& path) const {
    std::vector<XmlElement> elements;
    try {
        pugi::xpath_node_set matches = pugi::xml_node(_node).select_nodes(path.c_str());
        matches.sort();
        for (const pugi::xpath_node& match : matches) {
            if (IsElement(match.node(), {})) elements.push_back(XmlElement(match.node().internal_object()));
        }
    } catch (const pugi::xpath_exception& error) {
        throw XmlException(Format("The path '{0}' is not valid: {1}", path, error.what()));
    }
    return elements;
}

XmlElement XmlElement::SelectFirst(const std::string& path) const {
    const std::vector<XmlElement> elements = Select(path);
    return elements.empty() ? XmlElement() : elements.front();
}

XmlDocument XmlDocument::Parse(std::string_view text) {
    XmlDocument result;
    result._document = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result status =
        result._document->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments);
    if (!status) throw XmlException(Format("Invalid XML at offset {0}: {1}.", status.offset, status.description()));
    if (XmlElement(result._document->internal_object()).Children().size() != 1) {
        throw XmlException("Invalid XML: there are multiple root elements.");
    }
    if (!Walk(*result._document, [](pugi::xml_node, int depth) { return depth < MAXIMUM_DEPTH; })) {
        throw XmlException(Format("Invalid XML: elements nest more than {0} deep.", MAXIMUM_DEPTH));
    }
    return result;
}

XmlElement XmlDocument::Root() const {
    return _document ? XmlElement(_document->document_element().internal_object()) : XmlElement();
}

} // namespace Engine
