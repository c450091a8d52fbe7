/*
 * Turns the text of id attributes into keys and the keys into loaded objects, so that the section
 * readers needn't know how the file's version writes them. Keys are uuid text in the newer files
 * and numbers in the older ones. A look-up asks the instruction's own copies first, if a map of
 * them is set, and then the document's objects. The list readers build on these look-ups and drop
 * what they don't find.
 */
#include "instructions/reader/ReadContext.h"

#include <fmt/format.h>

#include "engine/text/Numbers.h"

namespace Tavo::MekLib::Internal::Loader {

using namespace GenericParser;

namespace {

template <class T>
void AppendIfFound(std::vector<T*>& objects, T* object) {
    if (object) objects.push_back(object);
}

// Comments and text count as entries too.
std::vector<Behavior> ReadEntries(XmlElement list) {
    std::vector<Behavior> entries;
    for (const XmlElement node : list.ChildNodes()) {
        Behavior& entry = entries.emplace_back(Behavior{std::string(node.Name())});
        for (const Engine::XmlAttribute& attribute : node.Attributes())
            entry.Attributes.push_back({std::string(attribute.Name()), std::string(attribute.Value())});
    }
    return entries;
}

} // namespace

Key ReadContext::ReadOwnKey(XmlElement element) const { return ReadKey(element, OwnKeyName()); }

std::string_view ReadContext::OwnKeyName() const { return Has(Feature::UUID_REFERENCES) ? "uuid" : "refID"; }

Key ReadContext::ReadKey(XmlElement element, std::string_view name) const {
    if (Has(Feature::UUID_REFERENCES)) return ReadUuidReference(element, name);
    return ReadReference(element, name);
}

// A missing attribute still gives a key, -1 in numbered files and an empty text in uuid files, so
// callers can pass on an optional text without testing it.
Key ReadContext::ReadKey(const std::optional<std::string_view>& text) const {
    if (Has(Feature::UUID_REFERENCES)) return text.value_or("");
    return text ? Engine::Numbers::Parse<int>(*text) : -1;
}

Brick* ReadContext::DereferenceBrick(Key key) const {
    Brick* copy = BiBrickMap ? BiBrickMap->GetBrick(key.Text()) : nullptr;
    return copy ? copy : Loaded.GetBrick(key);
}

// Needs a slot in bricks for each key, since results are matched by index. The document's bricks
// are written first and then replaced where a copy exists; in the other order they would overwrite
// the copies.
void ReadContext::DereferenceBricks(std::span<const Key> keys, std::span<Brick*> bricks) const {
    Loaded.GetBricks(keys, bricks);
    if (!BiBrickMap) return;
    for (std::size_t index = 0; index < keys.size(); ++index) {
        if (Brick* copy = BiBrickMap->GetBrick(keys[index].Text())) bricks[index] = copy;
    }
}

Part* ReadContext::DereferencePart(Key key) const {
    Part* copy = BiBrickMap ? BiBrickMap->GetPart(key.Text()) : nullptr;
    return copy ? copy : Loaded.GetPart(key);
}

Bone* ReadContext::DereferenceBone(Key key) const {
    Bone* copy = BiBrickMap ? BiBrickMap->GetBone(key.Text()) : nullptr;
    return copy ? copy : Loaded.GetBone(key);
}

std::vector<Brick*> ReadContext::ReadBrickRefs(XmlElement element) const {
    std::vector<Key> keys;
    for (const XmlElement child : element.Children("Brick")) keys.emplace_back(ReadUuidReference(child, "brickRef"));
    std::vector<Brick*> bricks(keys.size());
    DereferenceBricks(keys, bricks);
    // Nulls can go only after the look-ups, which rely on each key and its brick having the same
    // index. What remains keeps the file's order.
    std::erase(bricks, nullptr);
    return bricks;
}

std::vector<Brick*> ReadContext::ReadBrickList(XmlElement element) const {
    if (Has(Feature::UUID_REFERENCES)) return ReadBrickRefs(element);
    std::vector<Brick*> bricks;
    for (const int refId : ReadIntList(element, "brickRefs")) AppendIfFound(bricks, DereferenceBrick(refId));
    return bricks;
}

std::vector<Part*> ReadContext::ReadPartRefs(XmlElement element) const {
    std::vector<Part*> parts;
    if (Has(Feature::UUID_REFERENCES)) {
        for (const XmlElement child : element.Children("Part"))
            AppendIfFound(parts, DereferencePart(ReadKey(child, "partRef")));
    } else {
        // Numbered files keep the ids together in one attribute of the Parts child, where uuid
        // files have a Part child for each reference.
        for (const int refId : ReadIntList(element.Child("Parts"), "partRefs"))
            AppendIfFound(parts, DereferencePart(refId));
    }
    return parts;
}

Identifier ReadContext::ReadIdentifier(XmlElement element, std::string_view idName,
                                       std::string_view revisionName) const {
    const bool joined = Has(Feature::JOINED_IDENTIFIERS);
    return ReadIdentifier(element.Attribute(idName), joined ? std::nullopt : element.Attribute(revisionName));
}

Identifier ReadContext::ReadIdentifier(const std::optional<std::string_view>& text,
                                       const std::optional<std::string_view>& revision) const {
    if (!Has(Feature::JOINED_IDENTIFIERS))
        return {text ? Engine::Numbers::Parse<std::int64_t>(*text) : 0, OptionalText(revision)};
    if (!text) return {};
    // In the joined form "3001;B" gives the number 3001 and the revision "B". Text that doesn't
    // split into exactly two pieces throws.
    const auto pieces = SplitExactly<2>(*text, ';');
    if (!pieces) throw Engine::FormatException(fmt::format("Invalid identifier {}", *text));
    return {Engine::Numbers::Parse<std::int64_t>(pieces->front()), std::string(pieces->back())};
}

std::optional<Identifier> ReadContext::ReadOptionalIdentifier(XmlElement element, std::string_view idName,
                                                              std::string_view revisionName) const {
    // The id alone decides: without it the result is empty, even if a revision is present, and not
    // the default identifier that ReadIdentifier would give.
    if (!element.HasAttribute(idName)) return std::nullopt;
    return ReadIdentifier(element, idName, revisionName);
}

// The return needs Meta and Behavior to be the same type, since a vector doesn't convert to one of
// another element type.
std::vector<Meta> ReadMetas(XmlElement element) { return ReadEntries(element.Child("Meta")); }

std::vector<Behavior> ReadBehaviors(XmlElement element) { return ReadEntries(element.Child("Behaviors")); }

} // namespace Tavo::MekLib::Internal::Loader
