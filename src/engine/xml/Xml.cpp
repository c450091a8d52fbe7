#include "engine/xml/Xml.h"

#include "engine/text/Format.h"

#include <pugixml.hpp>

#include <cstring>
#include <sstream>

namespace Engine {

/// The document and its nodes: the document itself first, and the children of each node together, in the order of
/// the text.
struct XmlTree {
    /// The parser works in this copy of the text, and ends each name and value in it with a zero.
    std::unique_ptr<char[]> Text;
    std::size_t TextSize = 0;
    pugi::xml_document Document;
    std::vector<XmlNode> Nodes;
    /// The parser's node for each of `Nodes`.
    std::vector<pugi::xml_node> Sources;
    std::vector<XmlAttribute> Attributes;

    const XmlNode* ChildrenOf(const XmlNode& node) const { return Nodes.data() + node.FirstChild; }
    /// Whether the parser left `letter` in `Text`, rather than in a converted copy of its own.
    bool HoldsText(const char* letter) const {
        const auto address = [](const char* at) { return reinterpret_cast<std::uintptr_t>(at); };
        return address(letter) >= address(Text.get()) && address(letter) < address(Text.get() + TextSize);
    }
    pugi::xml_node SourceOf(const XmlNode& node) const { return Sources[&node - Nodes.data()]; }
};

namespace {

std::string_view NameOf(pugi::xml_node node, pugi::xml_node_type type) {
    switch (type) {
    case pugi::node_pcdata: return "#text";
    case pugi::node_cdata: return "#cdata-section";
    case pugi::node_comment: return "#comment";
    default: return node.name();
    }
}

/// Where the zeros that end the names and values lie, which the parser does not record. Where it worked in the
/// text itself, an attribute written `name="value"` has its name's zero over the "=", two letters before the value,
/// and a value followed by ` next=` its zero on its closing quote, two letters before the next name; an element's
/// name, a blank before its first attribute. The letters between are blanks, "=" and quotes, so that a zero found
/// there is the end. Other texts (a last value, an element without attributes, blanks around the "=", entities
/// that shortened a value) are measured where they are read, and a text that the parser converted into a buffer of
/// its own is measured here.
class ZeroEnds {
public:
    ZeroEnds(const XmlTree& tree, pugi::xml_node root) : _inText(tree.HoldsText(root.name())) {}

    /// Where the zero that ends `text` should stand, with `next` the start of what follows it.
    std::uint32_t Expected(const char* text, const char* next) const {
        if (!_inText) return static_cast<std::uint32_t>(std::strlen(text));
        return next - text >= 2 ? static_cast<std::uint32_t>(next - text - 2) : 0;
    }
    /// Where it stands for a text that nothing follows.
    std::uint32_t Unknown(const char* text) const {
        return _inText ? 0 : static_cast<std::uint32_t>(std::strlen(text));
    }

private:
    bool _inText = false;
};

/// Stores every node below the document once, and fails once a node lies `MAXIMUM_DEPTH` below the root's level.
/// The nodes are visited in the order of the text, which is the order in which the parser laid them and their texts
/// out in memory, so that the walk streams through it rather than crossing the whole document once for each level.
/// The text itself is not read here.
void Index(XmlTree& tree, pugi::xml_node root) {
    const ZeroEnds ends(tree, root);
    // Guesses from the length of the text, which spare a large document most of the copies of growing; what is
    // never filled is never touched.
    tree.Nodes.reserve(tree.TextSize / 64 + 1);
    tree.Sources.reserve(tree.TextSize / 64 + 1);
    tree.Attributes.reserve(tree.TextSize / 32);
    tree.Nodes.push_back({});
    tree.Sources.push_back(tree.Document);
    struct Visit {
        std::uint32_t Index;
        int Depth;
    };
    std::vector<Visit> pending{{0, -1}};
    while (!pending.empty()) {
        const auto [index, depth] = pending.back();
        pending.pop_back();
        // The accessors rather than pugixml's ranges, which cost several calls an entry.
        const pugi::xml_node source = tree.Sources[index];
        const auto firstAttribute = static_cast<std::uint32_t>(tree.Attributes.size());
        if (const pugi::xml_attribute first = source.first_attribute()) {
            const char* name = first.name();
            const char* value = first.value();
            XmlNode& node = tree.Nodes[index];
            node.NameSize = ends.Expected(node.NameData, name + 1) & 0x7fff'ffff;
            for (pugi::xml_attribute next = first.next_attribute(); next; next = next.next_attribute()) {
                const char* nextName = next.name();
                tree.Attributes.emplace_back(name, ends.Expected(name, value), value, ends.Expected(value, nextName));
                name = nextName;
                value = next.value();
            }
            tree.Attributes.emplace_back(name, ends.Expected(name, value), value, ends.Unknown(value));
        } else if (XmlNode& node = tree.Nodes[index]; node.IsElement) {
            node.NameSize = ends.Unknown(node.NameData) & 0x7fff'ffff;
        }
        const auto firstChild = static_cast<std::uint32_t>(tree.Nodes.size());
        for (pugi::xml_node child = source.first_child();; child = child.next_sibling()) {
            const pugi::xml_node_type type = child.type();
            if (type == pugi::node_null) break;
            if (depth + 1 >= XmlDocument::MAXIMUM_DEPTH)
                throw XmlException(
                    Format("Invalid XML: elements nest more than {0} deep.", XmlDocument::MAXIMUM_DEPTH));
            XmlNode& added = tree.Nodes.emplace_back();
            added.Parent = index;
            if (type == pugi::node_element) {
                // Its size is known once its attributes are.
                added.NameData = child.name();
                added.IsElement = 1;
            } else {
                const std::string_view name = NameOf(child, type);
                added.NameData = name.data();
                added.NameSize = name.size();
            }
            tree.Sources.push_back(child);
        }
        XmlNode& node = tree.Nodes[index];
        node.FirstAttribute = firstAttribute;
        node.AttributeCount = static_cast<std::uint32_t>(tree.Attributes.size()) - firstAttribute;
        node.FirstChild = firstChild;
        node.ChildCount = static_cast<std::uint32_t>(tree.Nodes.size()) - firstChild;
        // The elements side by side, each before those of the next; the first is visited first. Texts and comments
        // have nothing more to index.
        for (std::uint32_t child = node.FirstChild + node.ChildCount; child-- > node.FirstChild;) {
            if (tree.Nodes[child].IsElement) pending.push_back({child, depth + 1});
        }
    }
}

/// Visits the node and those below it in document order, until the visitor answers false.
template <class Visitor>
bool VisitInOrder(const XmlTree& tree, const XmlNode& node, Visitor& visit) {
    if (!visit(node)) return false;
    const XmlNode* children = tree.ChildrenOf(node);
    for (std::uint32_t index = 0; index < node.ChildCount; ++index) {
        if (!VisitInOrder(tree, children[index], visit)) return false;
    }
    return true;
}

} // namespace

std::optional<std::string_view> XmlElement::Attribute(std::string_view name) const {
    for (const XmlAttribute& attribute : Attributes()) {
        if (IsSameXmlName(attribute.Name(), name)) return attribute.Value();
    }
    return std::nullopt;
}

std::span<const XmlAttribute> XmlElement::Attributes() const {
    if (!_node) return {};
    return {_tree->Attributes.data() + _node->FirstAttribute, _node->AttributeCount};
}

std::string XmlElement::InnerText() const {
    std::string text;
    if (!_node) return text;
    auto append = [&](const XmlNode& node) {
        if (!node.IsElement && node.Name() != "#comment") text += _tree->SourceOf(node).value();
        return true;
    };
    const XmlNode* children = _tree->ChildrenOf(*_node);
    for (std::uint32_t index = 0; index < _node->ChildCount; ++index) VisitInOrder(*_tree, children[index], append);
    return text;
}

std::string XmlElement::OuterXml() const {
    std::ostringstream text;
    (_node ? _tree->SourceOf(*_node) : pugi::xml_node()).print(text, "", pugi::format_raw);
    return text.str();
}

XmlElement XmlElement::Parent() const {
    if (!_node) return {};
    const XmlNode& parent = _tree->Nodes[_node->Parent];
    return parent.IsElement ? XmlElement(_tree, &parent) : XmlElement();
}

XmlElement XmlElement::Child(std::string_view name) const {
    for (const XmlElement child : Children(name)) return child;
    return {};
}

XmlElementRange XmlElement::Children(std::string_view name) const {
    if (!_node) return {};
    const XmlNode* first = _tree->ChildrenOf(*_node);
    using enum XmlElementRange::Filter;
    return {_tree, first, first + _node->ChildCount, name.empty() ? Elements : Named, name};
}

XmlElementRange XmlElement::ChildNodes() const {
    if (!_node) return {};
    const XmlNode* first = _tree->ChildrenOf(*_node);
    return {_tree, first, first + _node->ChildCount, XmlElementRange::Filter::Nodes, {}};
}

std::vector<XmlElement> XmlElement::Descendants(std::string_view name) const {
    std::vector<XmlElement> descendants;
    if (!_node) return descendants;
    auto collect = [&](const XmlNode& node) {
        if (node.IsElement && (name.empty() || IsSameXmlName(node.Name(), name)))
            descendants.push_back(XmlElement(_tree, &node));
        return true;
    };
    const XmlNode* children = _tree->ChildrenOf(*_node);
    for (std::uint32_t index = 0; index < _node->ChildCount; ++index) VisitInOrder(*_tree, children[index], collect);
    return descendants;
}

std::vector<XmlElement> XmlElement::Select(const std::string& path) const {
    std::vector<XmlElement> elements;
    if (!_node) return elements;
    try {
        pugi::xpath_node_set matches = _tree->SourceOf(*_node).select_nodes(path.c_str());
        matches.sort();
        // Both lists are in document order, so one walk over the document pairs them up.
        auto next = matches.begin();
        auto pair = [&](const XmlNode& node) {
            while (next != matches.end() && !next->node()) ++next;
            if (next == matches.end()) return false;
            if (next->node() != _tree->SourceOf(node)) return true;
            if (node.IsElement) elements.push_back(XmlElement(_tree, &node));
            ++next;
            return true;
        };
        VisitInOrder(*_tree, _tree->Nodes.front(), pair);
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
    constexpr unsigned OPTIONS = pugi::parse_default | pugi::parse_comments;
    auto tree = std::make_shared<XmlTree>();
    // The copy that the parser would make itself, ending in a zero as that one does, but one whose bounds are known.
    // The parser takes the last letter that it is given for the end of the text: without the zero, a text ending in
    // ">" would be read up to a zero inside it, and a cut-off text's fault be told at another place.
    tree->TextSize = text.size() + 1;
    tree->Text = std::make_unique_for_overwrite<char[]>(tree->TextSize);
    if (!text.empty()) std::memcpy(tree->Text.get(), text.data(), text.size());
    tree->Text[text.size()] = '\0';
    pugi::xml_parse_result status = tree->Document.load_buffer_inplace(tree->Text.get(), tree->TextSize, OPTIONS);
    // A text in another encoding is converted into a buffer of the parser's own, and there the zero would be read as
    // a letter: such a text, and a faulty one for the place of its fault, is read again as it was given.
    if (!status || !tree->HoldsText(tree->Document.document_element().name()))
        status = tree->Document.load_buffer(text.data(), text.size(), OPTIONS);
    if (!status) throw XmlException(Format("Invalid XML at offset {0}: {1}.", status.offset, status.description()));
    int roots = 0;
    pugi::xml_node root;
    for (const pugi::xml_node node : tree->Document) {
        if (node.type() != pugi::node_element) continue;
        root = node;
        ++roots;
    }
    if (roots != 1) throw XmlException("Invalid XML: there are multiple root elements.");
    Index(*tree, root);
    XmlDocument result;
    result._tree = std::move(tree);
    return result;
}

XmlElement XmlDocument::Root() const {
    if (!_tree) return {};
    for (const XmlElement root : XmlElement(_tree.get(), &_tree->Nodes.front()).Children()) return root;
    return {};
}

} // namespace Engine
