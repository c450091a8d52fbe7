#include "engine/xml/Xml.h"

#include "engine/async/MainThreadReads.h"
#include "engine/text/Format.h"
#include "engine/xml/XmlReaders.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace Engine {

namespace {

constexpr unsigned LIBRARY_OPTIONS = pugi::parse_default | pugi::parse_comments;

} // namespace

/// The document and its nodes: the document itself first, then every node in the order of the text.
struct XmlTree {
    /// A copy of the text that ends in a zero. The library parses in it and ends each name and value there with a
    /// zero; the own reading leaves it as it was given, so that the library may still parse it.
    std::unique_ptr<char[]> Text;
    std::size_t TextSize = 0;
    /// The values that the own reading had to change (entities, line ends and tabs), side by side. Each is no longer
    /// than it is in the text, so that they all fit in the text's size and none moves once written.
    std::unique_ptr<char[]> Changed;
    std::size_t ChangedSize = 0;
    std::vector<XmlNode> Nodes;
    std::vector<XmlAttribute> Attributes;
    /// Whether the own reading read the text, rather than the library.
    bool IsOwnReading = false;
    struct RawText {
        std::size_t Node;
        /// As the text holds them: where the library gives a text, it has replaced its entities and line ends.
        std::string_view Text;
    };
    /// The letters of each text and CDATA section that the own reading read, in the order of `Nodes`.
    std::vector<RawText> Texts;

    /// The library's node for each of `Nodes`. Made with the nodes where the library read the text, and otherwise
    /// at the first look-up that needs them (the written form, paths), which the common reading never makes.
    const std::vector<pugi::xml_node>& Sources() const;
    pugi::xml_node SourceOf(const XmlNode& node) const { return Sources()[&node - Nodes.data()]; }
    /// The node after `node` and all that lies below it.
    const XmlNode* End(const XmlNode& node) const {
        for (const XmlNode* at = &node; at != Nodes.data(); at = &Nodes[at->Parent]) {
            if (const XmlNode* next = at->NextSibling()) return next;
        }
        return Nodes.data() + Nodes.size();
    }
    /// Whether the library left `letter` in `Text`, rather than in a converted copy of its own.
    bool HoldsText(const char* letter) const {
        const auto address = [](const char* at) { return reinterpret_cast<std::uintptr_t>(at); };
        return address(letter) >= address(Text.get()) && address(letter) < address(Text.get() + TextSize);
    }

    mutable pugi::xml_document Document;
    mutable std::vector<pugi::xml_node> LibraryNodes;
    mutable std::once_flag LibraryNodesMade;
};

namespace {

/// The classes of the letters that the own reading tells apart.
enum Letter : std::uint8_t {
    BLANK = 1,
    NAME_START = 2,
    NAME = 4,
    /// What ends a run of plain letters in an attribute's value: quotes, "&", line ends, tabs and the zero.
    VALUE_STOP = 8,
};

constexpr std::array<std::uint8_t, 256> LETTERS = [] {
    std::array<std::uint8_t, 256> letters{};
    for (const char blank : {' ', '\t', '\n', '\r'}) letters[static_cast<unsigned char>(blank)] |= BLANK;
    for (int letter = 'a'; letter <= 'z'; ++letter) letters[letter] |= NAME_START | NAME;
    for (int letter = 'A'; letter <= 'Z'; ++letter) letters[letter] |= NAME_START | NAME;
    for (const char letter : {'_', ':'}) letters[static_cast<unsigned char>(letter)] |= NAME_START | NAME;
    for (int letter = '0'; letter <= '9'; ++letter) letters[letter] |= NAME;
    for (const char letter : {'-', '.'}) letters[static_cast<unsigned char>(letter)] |= NAME;
    for (const char stop : {'"', '\'', '&', '\t', '\n', '\r', '\0'})
        letters[static_cast<unsigned char>(stop)] |= VALUE_STOP;
    return letters;
}();

// What ends a run of plain letters in a value lies below "(", which `SkipPlainWords` relies on.
static_assert([] {
    for (int letter = '('; letter < 256; ++letter) {
        if ((LETTERS[letter] & VALUE_STOP) != 0) return false;
    }
    return true;
}());

bool Is(char letter, Letter kind) { return (LETTERS[static_cast<unsigned char>(letter)] & kind) != 0; }

/// Whether `text` goes on with `word`; it stops at the text's zero, which no word holds.
bool Follows(const char* text, std::string_view word) {
    for (std::size_t index = 0; index < word.size(); ++index) {
        if (text[index] != word[index]) return false;
    }
    return true;
}

/// The first `end` at or after `text`, or null where the text's zero comes first.
const char* Find(const char* text, std::string_view end) {
    for (;; ++text) {
        if (*text == '\0') return nullptr;
        if (Follows(text, end)) return text;
    }
}

/// Writes the letters of the entity at `at` to `out` and steps over it: the five named entities and numbered
/// characters written plainly. The library reads others in ways of its own, which are left to it (false).
bool ReadEntity(const char*& at, char*& out) {
    static constexpr std::pair<std::string_view, char> NAMED[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
    for (const auto& [entity, letter] : NAMED) {
        if (!Follows(at, entity)) continue;
        at += entity.size();
        *out++ = letter;
        return true;
    }
    if (at[1] != '#') return false;
    const bool isHex = at[2] == 'x';
    const char* digit = at + (isHex ? 3 : 2);
    std::uint32_t code = 0;
    int digits = 0;
    for (;; ++digit, ++digits) {
        const char letter = *digit;
        std::uint32_t value = 0;
        if (letter >= '0' && letter <= '9') {
            value = letter - '0';
        } else if (isHex && (letter | ' ') >= 'a' && (letter | ' ') <= 'f') {
            value = (letter | ' ') - 'a' + 10;
        } else {
            break;
        }
        if (digits == (isHex ? 6 : 7)) return false;
        code = code * (isHex ? 16 : 10) + value;
    }
    if (digits == 0 || *digit != ';' || code == 0 || code > 0x10'ffff || (code >= 0xd800 && code <= 0xdfff))
        return false;
    at = digit + 1;
    const auto put = [&](std::uint32_t byte) { *out++ = static_cast<char>(byte); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xc0 | code >> 6);
        put(0x80 | (code & 0x3f));
    } else if (code < 0x1'0000) {
        put(0xe0 | code >> 12);
        put(0x80 | (code >> 6 & 0x3f));
        put(0x80 | (code & 0x3f));
    } else {
        put(0xf0 | code >> 18);
        put(0x80 | (code >> 12 & 0x3f));
        put(0x80 | (code >> 6 & 0x3f));
        put(0x80 | (code & 0x3f));
    }
    return true;
}

/// The letters of a text as the library gives them: line ends as "\n", and with `hasEntities` entities replaced.
void AppendText(std::string& text, std::string_view letters, bool hasEntities) {
    for (const char* at = letters.data(); at != letters.data() + letters.size();) {
        if (*at == '\r') {
            text += '\n';
            at += at[1] == '\n' ? 2 : 1;
        } else if (*at == '&' && hasEntities) {
            char entity[4];
            char* end = entity;
            ReadEntity(at, end);
            text.append(entity, end);
        } else {
            text += *at++;
        }
    }
}

/// Reads the documents that the app itself writes, and builds their nodes as it goes, in one pass over the text
/// that leaves the text as it is. It takes UTF-8 elements and attributes with ASCII names, texts, comments, CDATA
/// sections inside the root element and processing instructions, such as the XML declaration, outside it, and yields
/// what the library yields for them.
/// Whatever else it meets, and every fault, it hands over to the library (`Read` answers false), so that what a text
/// is read as, and how a faulty one fails, is the library's word.
class OwnReading {
public:
    explicit OwnReading(XmlTree& tree) : _tree(tree), _at(tree.Text.get()), _end(tree.Text.get() + tree.TextSize - 1) {}

    bool Read() {
        if (_at == _end) return false;
        // The library reads a text with a byte-order mark as UTF-8 whatever it declares; one without, by the
        // encoding that its declaration names. Latin-1 is the only other one that it knows by name.
        if (Follows(_at, "\xef\xbb\xbf")) {
            _at += 3;
        } else if (Follows(_at, "<?xm")) {
            if (DeclaresLatin1()) return false;
        }
        // Guesses from the length of the text, which spare a large document most of the copies of growing; what is
        // never filled is never touched.
        _tree.Nodes.reserve(_tree.TextSize / 64 + 1);
        _tree.Attributes.reserve(_tree.TextSize / 32);
        _tree.Nodes.emplace_back();
        _open.reserve(32);
        _open.push_back({0, 0});
        for (;;) {
            if (_open.size() > 1) {
                if (!ReadText()) return false;
            } else {
                while (Is(*_at, BLANK)) ++_at;
                if (*_at == '\0') return _at == _end && _rooted;
                // The library passes over letters outside the root element without a word: left to it.
                if (*_at != '<') return false;
            }
            ++_at;
            bool read = false;
            switch (*_at) {
            case '/': read = ReadEndTag(); break;
            case '!': read = ReadCommentOrData(); break;
            case '?': read = ReadInstruction(); break;
            default: read = ReadElement(); break;
            }
            if (!read) return false;
        }
    }

private:
    struct Open {
        std::uint32_t Index;
        /// Its last child so far, 0 for none.
        std::uint32_t LastChild;
    };

    /// Whether the declaration that the text begins with names Latin-1. The library looks for the encoding up to the
    /// first "?", so that a declaration in which neither name occurs there is UTF-8.
    bool DeclaresLatin1() const {
        const auto isAt = [](const char* text, std::string_view word) {
            for (std::size_t index = 0; index < word.size(); ++index) {
                const char letter = text[index];
                if ((letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter) != word[index]) return false;
            }
            return true;
        };
        for (const char* letter = _at + 2; *letter != '\0' && *letter != '?'; ++letter) {
            if (isAt(letter, "latin1") || isAt(letter, "iso-8859-1")) return true;
        }
        return false;
    }

    /// Adds a node below the open element, or below the document; false where it would lie deeper than readers
    /// may recurse.
    bool Add(const char* name, std::size_t size, bool isElement) {
        if (_open.size() > XmlDocument::MAXIMUM_DEPTH) return false;
        Open& parent = _open.back();
        const auto index = static_cast<std::uint32_t>(_tree.Nodes.size());
        XmlNode& node = _tree.Nodes.emplace_back();
        node.NameData = name;
        node.NameSize = static_cast<std::uint32_t>(size) & 0x7fff'ffff;
        node.IsElement = isElement ? 1 : 0;
        node.Parent = parent.Index;
        if (parent.LastChild != 0) _tree.Nodes[parent.LastChild].ToNextSibling = index - parent.LastChild;
        parent.LastChild = index;
        ++_tree.Nodes[parent.Index].ChildCount;
        return true;
    }

    /// The letters up to the next tag. Blanks alone make no node; the text's own letters are read only where the
    /// library is asked for them.
    bool ReadText() {
        const char* start = _at;
        while (Is(*_at, BLANK)) ++_at;
        if (*_at == '<') return true;
        while (*_at != '<') {
            if (*_at == '\0') return false;
            if (*_at == '&') {
                char entity[4];
                char* end = entity;
                if (!ReadEntity(_at, end)) return false;
                continue;
            }
            ++_at;
        }
        if (!Add("#text", 5, false)) return false;
        _tree.Texts.push_back({_tree.Nodes.size() - 1, {start, _at}});
        return true;
    }

    bool ReadElement() {
        if (_open.size() == 1 && _rooted) return false;
        const char* name = _at;
        if (!Is(*_at, NAME_START)) return false;
        do ++_at;
        while (Is(*_at, NAME));
        if (!Add(name, _at - name, true)) return false;
        const std::uint32_t index = _open.back().LastChild;
        const auto firstAttribute = static_cast<std::uint32_t>(_tree.Attributes.size());
        bool isOpen = true;
        if (*_at == '>') {
            ++_at;
        } else if (*_at == '/') {
            if (_at[1] != '>') return false;
            _at += 2;
            isOpen = false;
        } else {
            if (!Is(*_at, BLANK)) return false;
            for (;;) {
                while (Is(*_at, BLANK)) ++_at;
                if (Is(*_at, NAME_START)) {
                    if (!ReadAttribute()) return false;
                } else if (*_at == '/') {
                    if (_at[1] != '>') return false;
                    _at += 2;
                    isOpen = false;
                    break;
                } else if (*_at == '>') {
                    ++_at;
                    break;
                } else {
                    return false;
                }
            }
        }
        XmlNode& node = _tree.Nodes[index];
        node.FirstAttribute = firstAttribute;
        node.AttributeCount = static_cast<std::uint32_t>(_tree.Attributes.size()) - firstAttribute;
        if (isOpen) {
            _open.push_back({index, 0});
        } else if (_open.size() == 1) {
            _rooted = true;
        }
        return true;
    }

    bool ReadAttribute() {
        const char* name = _at;
        do ++_at;
        while (Is(*_at, NAME));
        const auto nameSize = static_cast<std::uint32_t>(_at - name);
        while (Is(*_at, BLANK)) ++_at;
        if (*_at != '=') return false;
        ++_at;
        while (Is(*_at, BLANK)) ++_at;
        const char quote = *_at;
        if (quote != '"' && quote != '\'') return false;
        const char* value = ++_at;
        SkipPlainWords();
        for (;;) {
            while (!Is(*_at, VALUE_STOP)) ++_at;
            if (*_at == quote) break;
            if (*_at == '"' || *_at == '\'') {
                ++_at;
                continue;
            }
            return ReadChangedValue(name, nameSize, value, quote);
        }
        _tree.Attributes.emplace_back(name, nameSize, value, static_cast<std::uint32_t>(_at - value));
        return AfterValue();
    }

    /// Steps over the letters of a value eight at a time while none of them is below "(": the letters that may end
    /// a run of plain ones all are, and most values (ids, numbers, lists of them) hold none such.
    void SkipPlainWords() {
        constexpr std::uint64_t ONES = 0x0101'0101'0101'0101;
        while (_end - _at >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, _at, sizeof word);
            if (((word - ONES * '(') & ~word & ONES * 0x80) != 0) return;
            _at += 8;
        }
    }

    /// The rest of a value that holds entities, line ends or tabs, written anew as the library writes it: blanks
    /// that are no space become one each, a line end of two letters one too, and entities their letters.
    bool ReadChangedValue(const char* name, std::uint32_t nameSize, const char* value, char quote) {
        if (!_tree.Changed) _tree.Changed = std::make_unique_for_overwrite<char[]>(_tree.TextSize);
        char* const start = _tree.Changed.get() + _tree.ChangedSize;
        std::memcpy(start, value, _at - value);
        char* out = start + (_at - value);
        for (;;) {
            const char letter = *_at;
            if (letter == quote) break;
            if (letter == '\0') return false;
            if (letter == '&') {
                if (!ReadEntity(_at, out)) return false;
                continue;
            }
            ++_at;
            if (letter == '\r' && *_at == '\n') ++_at;
            *out++ = Is(letter, BLANK) ? ' ' : letter;
        }
        _tree.ChangedSize += out - start;
        _tree.Attributes.emplace_back(name, nameSize, start, static_cast<std::uint32_t>(out - start));
        return AfterValue();
    }

    /// After a value's closing quote, which must be followed by a blank or the tag's end.
    bool AfterValue() {
        ++_at;
        return Is(*_at, BLANK) || *_at == '/' || *_at == '>';
    }

    bool ReadEndTag() {
        if (_open.size() == 1) return false;
        ++_at;
        const XmlNode& node = _tree.Nodes[_open.back().Index];
        if (!Follows(_at, node.Name())) return false;
        _at += node.NameSize;
        while (Is(*_at, BLANK)) ++_at;
        if (*_at != '>') return false;
        ++_at;
        _open.pop_back();
        if (_open.size() == 1) _rooted = true;
        return true;
    }

    bool ReadCommentOrData() {
        if (Follows(_at, "!--")) {
            const char* end = Find(_at + 3, "-->");
            if (!end) return false;
            _at = end + 3;
            return Add("#comment", 8, false);
        }
        // The library would make a section outside the root element a node of the document: left to it.
        if (_open.size() == 1 || !Follows(_at, "![CDATA[")) return false;
        const char* end = Find(_at + 8, "]]>");
        if (!end) return false;
        const char* start = _at + 8;
        _at = end + 3;
        if (!Add("#cdata-section", 14, false)) return false;
        _tree.Texts.push_back({_tree.Nodes.size() - 1, {start, end}});
        return true;
    }

    /// A processing instruction, the declaration among them, outside the root element: the library makes no node
    /// of it.
    bool ReadInstruction() {
        if (_open.size() > 1 || !Is(_at[1], NAME_START)) return false;
        const char* end = Find(_at + 1, "?>");
        if (!end) return false;
        _at = end + 2;
        return true;
    }

    XmlTree& _tree;
    const char* _at;
    const char* const _end;
    std::vector<Open> _open;
    bool _rooted = false;
};

/// Where the zeros that end the names and values lie, which the library does not record. Where it worked in the
/// text itself, an attribute written `name="value"` has its name's zero over the "=", two letters before the value,
/// and a value followed by ` next=` its zero on its closing quote, two letters before the next name; an element's
/// name, a blank before its first attribute. The letters between are blanks, "=" and quotes, so that a zero found
/// there is the end. Other texts (a last value, an element without attributes, blanks around the "=", entities
/// that shortened a value, a text that the library converted into a buffer of its own) are measured.
class ZeroEnds {
public:
    explicit ZeroEnds(bool inText) : _inText(inText) {}

    /// The size of `text`, with `next` the start of what follows it.
    std::uint32_t Before(const char* text, const char* next) const {
        if (_inText && next - text >= 2 && text[next - text - 2] == '\0')
            return static_cast<std::uint32_t>(next - text - 2);
        return static_cast<std::uint32_t>(std::strlen(text));
    }
    static std::uint32_t Of(const char* text) { return static_cast<std::uint32_t>(std::strlen(text)); }

private:
    bool _inText = false;
};

std::string_view NameOf(pugi::xml_node node, pugi::xml_node_type type) {
    switch (type) {
    case pugi::node_pcdata: return "#text";
    case pugi::node_cdata: return "#cdata-section";
    case pugi::node_comment: return "#comment";
    default: return node.name();
    }
}

/// Visits the library's nodes below the document in the order of the text, which is the order in which the library
/// laid them out in memory, so that the walk streams through it. `visit` takes the node, the index of its parent's
/// visit (0 for the document) and its depth (0 for the root element), and answers the index of its own visit.
template <class Visitor>
void WalkLibraryTree(const pugi::xml_document& document, Visitor visit) {
    struct Level {
        pugi::xml_node Next;
        std::uint32_t Parent;
    };
    std::vector<Level> levels{{document.first_child(), 0}};
    while (!levels.empty()) {
        const pugi::xml_node node = levels.back().Next;
        if (!node) {
            levels.pop_back();
            continue;
        }
        levels.back().Next = node.next_sibling();
        const std::uint32_t index = visit(node, levels.back().Parent, static_cast<int>(levels.size()) - 1);
        if (const pugi::xml_node child = node.first_child()) levels.push_back({child, index});
    }
}

/// Stores every node that the library read, and fails once a node lies `MAXIMUM_DEPTH` below the root's level.
/// The text itself is read only where a name's or value's end cannot be told without it.
void IndexLibraryTree(XmlTree& tree, pugi::xml_node root) {
    const ZeroEnds ends(tree.HoldsText(root.name()));
    tree.Nodes.reserve(tree.TextSize / 64 + 1);
    tree.LibraryNodes.reserve(tree.TextSize / 64 + 1);
    tree.Attributes.reserve(tree.TextSize / 32);
    tree.Nodes.push_back({});
    tree.LibraryNodes.push_back(tree.Document);
    // The last child so far of each level's parent.
    std::vector<std::uint32_t> lastChildren{0};
    WalkLibraryTree(tree.Document, [&](pugi::xml_node source, std::uint32_t parent, int depth) {
        if (depth >= XmlDocument::MAXIMUM_DEPTH)
            throw XmlException(Format("Invalid XML: elements nest more than {0} deep.", XmlDocument::MAXIMUM_DEPTH));
        const auto index = static_cast<std::uint32_t>(tree.Nodes.size());
        lastChildren.resize(depth + 1);
        if (const std::uint32_t last = lastChildren[depth]; last != 0 && tree.Nodes[last].Parent == parent)
            tree.Nodes[last].ToNextSibling = index - last;
        lastChildren[depth] = index;
        ++tree.Nodes[parent].ChildCount;
        XmlNode& node = tree.Nodes.emplace_back();
        node.Parent = parent;
        tree.LibraryNodes.push_back(source);
        const pugi::xml_node_type type = source.type();
        if (type != pugi::node_element) {
            const std::string_view name = NameOf(source, type);
            node.NameData = name.data();
            node.NameSize = name.size();
            return index;
        }
        node.NameData = source.name();
        node.IsElement = 1;
        node.FirstAttribute = static_cast<std::uint32_t>(tree.Attributes.size());
        // The accessors rather than the library's ranges, which cost several calls an entry.
        const pugi::xml_attribute first = source.first_attribute();
        if (!first) {
            node.NameSize = ZeroEnds::Of(node.NameData) & 0x7fff'ffff;
            return index;
        }
        const char* name = first.name();
        const char* value = first.value();
        node.NameSize = ends.Before(node.NameData, name + 1) & 0x7fff'ffff;
        for (pugi::xml_attribute next = first.next_attribute(); next; next = next.next_attribute()) {
            const char* nextName = next.name();
            tree.Attributes.emplace_back(name, ends.Before(name, value), value, ends.Before(value, nextName));
            name = nextName;
            value = next.value();
        }
        tree.Attributes.emplace_back(name, ends.Before(name, value), value, ZeroEnds::Of(value));
        node.AttributeCount = static_cast<std::uint32_t>(tree.Attributes.size()) - node.FirstAttribute;
        return index;
    });
}

/// The library's reading, from the copy of the text in `tree`; `text` is the text as it was given.
void ReadWithLibrary(XmlTree& tree, std::string_view text) {
    // The copy ends in a zero, as the library's own would, so that its bounds are known. The library takes the last
    // letter that it is given for the end of the text: without the zero, a text ending in ">" would be read up to a
    // zero inside it, and a cut-off text's fault be told at another place.
    pugi::xml_parse_result status = tree.Document.load_buffer_inplace(tree.Text.get(), tree.TextSize, LIBRARY_OPTIONS);
    // A text in another encoding is converted into a buffer of the library's own, and there the zero would be read as
    // a letter: such a text, and a faulty one for the place of its fault, is read again as it was given.
    if (!status || !tree.HoldsText(tree.Document.document_element().name()))
        status = tree.Document.load_buffer(text.data(), text.size(), LIBRARY_OPTIONS);
    if (!status) throw XmlException(Format("Invalid XML at offset {0}: {1}.", status.offset, status.description()));
    int roots = 0;
    pugi::xml_node root;
    for (const pugi::xml_node node : tree.Document) {
        if (node.type() != pugi::node_element) continue;
        root = node;
        ++roots;
    }
    if (roots != 1) throw XmlException("Invalid XML: there are multiple root elements.");
    IndexLibraryTree(tree, root);
}

std::shared_ptr<XmlTree> CopyOf(std::string_view text) {
    auto tree = std::make_shared<XmlTree>();
    tree->TextSize = text.size() + 1;
    tree->Text = std::make_unique_for_overwrite<char[]>(tree->TextSize);
    if (!text.empty()) std::memcpy(tree->Text.get(), text.data(), text.size());
    tree->Text[text.size()] = '\0';
    return tree;
}

} // namespace

const std::vector<pugi::xml_node>& XmlTree::Sources() const {
    std::call_once(LibraryNodesMade, [this] {
        if (!LibraryNodes.empty()) return;
        // The own reading took the text, so the library takes it too, and reads it into the same nodes.
        Document.load_buffer(Text.get(), TextSize - 1, LIBRARY_OPTIONS);
        LibraryNodes.reserve(Nodes.size());
        LibraryNodes.push_back(Document);
        WalkLibraryTree(Document, [&](pugi::xml_node node, std::uint32_t, int) {
            LibraryNodes.push_back(node);
            return static_cast<std::uint32_t>(LibraryNodes.size() - 1);
        });
        if (LibraryNodes.size() != Nodes.size())
            throw std::logic_error("The library read a document into other nodes than its own reading.");
    });
    return LibraryNodes;
}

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
    const XmlNode* end = _tree->End(*_node);
    if (_tree->IsOwnReading) {
        const auto first = static_cast<std::size_t>(_node - _tree->Nodes.data());
        const auto last = static_cast<std::size_t>(end - _tree->Nodes.data());
        auto letters = std::ranges::lower_bound(_tree->Texts, first, {}, &XmlTree::RawText::Node);
        for (; letters != _tree->Texts.end() && letters->Node < last; ++letters) {
            AppendText(text, letters->Text, _tree->Nodes[letters->Node].Name() == "#text");
        }
        return text;
    }
    for (const XmlNode* node = _node + 1; node != end; ++node) {
        if (!node->IsElement && node->Name() != "#comment") text += _tree->SourceOf(*node).value();
    }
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
    using enum XmlElementRange::Filter;
    return {_tree, *_node, name.empty() ? Elements : Named, name};
}

XmlElementRange XmlElement::ChildNodes() const {
    if (!_node) return {};
    return {_tree, *_node, XmlElementRange::Filter::Nodes, {}};
}

std::vector<XmlElement> XmlElement::Descendants(std::string_view name) const {
    std::vector<XmlElement> descendants;
    if (!_node) return descendants;
    for (const XmlNode *node = _node + 1, *end = _tree->End(*_node); node != end; ++node) {
        if (node->IsElement && (name.empty() || IsSameXmlName(node->Name(), name)))
            descendants.push_back(XmlElement(_tree, node));
    }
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
        for (const XmlNode& node : _tree->Nodes) {
            while (next != matches.end() && !next->node()) ++next;
            if (next == matches.end()) break;
            if (next->node() != _tree->SourceOf(node)) continue;
            if (node.IsElement) elements.push_back(XmlElement(_tree, &node));
            ++next;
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
    FrameLoop::CountRead(text.size());
    if (std::optional<XmlDocument> document = XmlReaders::Own(text)) return std::move(*document);
    return XmlReaders::Library(text);
}

XmlElement XmlDocument::Root() const {
    if (!_tree) return {};
    for (const XmlElement root : XmlElement(_tree.get(), &_tree->Nodes.front()).Children()) return root;
    return {};
}

XmlDocument XmlReaders::Library(std::string_view text) {
    std::shared_ptr<XmlTree> tree = CopyOf(text);
    ReadWithLibrary(*tree, text);
    XmlDocument document;
    document._tree = std::move(tree);
    return document;
}

std::optional<XmlDocument> XmlReaders::Own(std::string_view text) {
    std::shared_ptr<XmlTree> tree = CopyOf(text);
    if (!OwnReading(*tree).Read()) return std::nullopt;
    tree->IsOwnReading = true;
    XmlDocument document;
    document._tree = std::move(tree);
    return document;
}

} // namespace Engine
