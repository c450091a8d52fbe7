/*
 * Reads a path into a chain of steps, each with its own chain of conditions, and tests scene
 * objects against those conditions. The constructor of `PathSelector` swaps escaped characters for
 * a placeholder, cuts the text at its delimiters, checks the pieces and has `ParseSelector` fill
 * one step after another; the escaped characters return last. `MatchCondition` then answers with
 * an object or null: an index yields a child of the candidate, the other conditions the candidate
 * itself. Malformed input throws `InvalidPathException`, so a constructed selector has at least
 * one step.
 */
#include "tools/finder/PathSelector.h"

#include <charconv>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/InputField.h"

namespace QudaPlatform {

using namespace Engine;

namespace {

/// Stands for an escaped character while the path is cut up, so that no escaped "/" or "[" cuts it.
constexpr char PLACEHOLDER = '!';

/// The part of a dotted class name after its last point.
std::string_view ShortClassName(std::string_view name) {
    // `Game.Ui.Panel` gives `Panel`; a name without a dot is returned whole.
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// Replaces the placeholders in `text`, from left to right, by `escaped[first]`, `escaped[first +
// 1]` and so on. With `escaped` as `/[` and `first` as 1, `A!B` becomes `A[B`. Once `escaped` runs
// out, a placeholder stays as it is.
std::string Restored(std::string_view text, const std::string& escaped, std::size_t first) {
    std::string restored;
    for (const char character : text)
        restored += character == PLACEHOLDER && first < escaped.size() ? escaped[first++] : character;
    return restored;
}

std::size_t PlaceholderCount(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), PLACEHOLDER));
}

// Tries the name first and then a number, so `Tag` and `1` read as the same property. The number
// must fill the whole text: `1x` is refused, and the exception lists the accepted names.
template <class Enum>
Enum ReadKind(std::string_view name, std::string_view what) {
    if (auto value = EnumFromName<Enum>(name)) return *value;
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (!name.empty() && error == std::errc{} && end == name.data() + name.size())
        if (auto value = EnumFromNumber<Enum>(number)) return *value;
    std::vector<std::string> names;
    for (const Enum value : EnumValues<Enum>()) names.push_back(EnumName(value));
    throw InvalidPathException(Format("{0} '{1}'. Expected one of: {2}", what, name, Strings::Join(names, ",")));
}

/// A signed 32-bit decimal with an optional sign, blanks around it allowed.
std::optional<int> ReadIndex(std::string_view text) {
    // `from_chars` takes neither blanks nor a leading plus, so both are removed first: ` +2 `
    // reads as 2. A second plus, trailing characters or a value past the range of `int`, such as
    // 2147483648, give no index.
    text = Strings::TrimView(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return index;
}

// Compares by short name, so a namespace in `value` is ignored and `A.Button` matches the same
// components as `B.Button`. Null components are logged and skipped, and the search goes on behind
// them.
bool HasComponentNamed(SceneObject& object, std::string_view value, bool contains) {
    const std::string_view wanted = ShortClassName(value);
    for (const Ref<Component>& component : object.Components()) {
        if (!component) {
            Log::Warning(Format("NullReferenceException on {0} for component {1}", object.Name, wanted));
            continue;
        }
        const std::string& name = TypeOf(*component).Name();
        if (contains ? Strings::Contains(name, wanted) : name == wanted) return true;
    }
    return false;
}

// Cuts one step's text at each "[": `Panel[@Tag=Ui][2]` becomes `Panel`, `@Tag=Ui]` and `2]`. The
// first part, a name or `*`, is required; the rest become conditions in the order written. An
// escaped bracket is still a placeholder here and does not cut.
void ParseSelector(BoundCondition& bound, const std::string& text) {
    const std::vector<std::string> parts = Strings::Split(text, '[');
    if (parts.front().empty()) throw InvalidPathException(Format("Expected object name or *. Got `{0}`", text));
    // An escaped `\*` reaches this line as the placeholder and so becomes a name, which matches an
    // object really called `*`.
    if (parts.front() == "*")
        bound.AddCondition<AnyCondition>();
    else
        bound.AddCondition<NameCondition>(parts.front());

    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (!part.ends_with(']')) throw InvalidPathException(Format("Condition didn't end with ]. Got `{0}`", text));
        const std::string inner = part.substr(0, part.size() - 1);
        if (inner.starts_with('@')) {
            // The first "=" divides, so the value may hold more of them: `@Text=a=b` looks for
            // `a=b`.
            const auto equals = inner.find('=');
            if (equals == std::string::npos)
                throw InvalidPathException("Expected property selector format `@propertyName=propertyValue` Got " +
                                           inner);
            const PropertyType property =
                SelectorCondition::GetPropertyType(std::string_view(inner).substr(1, equals - 1));
            bound.AddCondition<PropertyEqualsCondition>(inner, property, inner.substr(equals + 1));
        } else if (inner.starts_with(EnumName(FunctionType::Contains))) {
            // In `Contains(@Name,Panel)` the positions are open 8, comma 14 and close 20, which
            // gives `Name` and `Panel`. The first ")" must be the last character, so one inside
            // the value needs a backslash; further commas need none.
            const auto open = inner.find('(');
            const auto close = inner.find(')');
            const auto comma = inner.find(',', open == std::string::npos ? 0 : open);
            if (close != inner.size() - 1 || open == std::string::npos || open > close || comma == std::string::npos ||
                comma > close)
                throw InvalidPathException(
                    "Expected property selector format `function(@propertyName,propertyValue)` Got " + inner);
            // The branch was chosen by prefix alone; the exact name is checked here, so
            // `ContainsAll(@Name,x)` throws.
            const FunctionType function = SelectorCondition::GetFunctionType(std::string_view(inner).substr(0, open));
            // The first character of the arguments is the "@" of the property name, by convention unchecked.
            const std::size_t nameStart = std::min(open + 2, comma);
            // Capping the start at `comma` keeps the length from wrapping below zero:
            // `Contains(,x)` gives an empty name, which is refused.
            const PropertyType property =
                SelectorCondition::GetPropertyType(std::string_view(inner).substr(nameStart, comma - nameStart));
            bound.AddCondition<FunctionCondition>(inner, function, property,
                                                  inner.substr(comma + 1, close - comma - 1));
        } else {
            // Whatever is neither a property nor a function must be an index, so `[]` and `[abc]`
            // throw.
            const auto index = ReadIndex(inner);
            if (!index) throw InvalidPathException("Expected index as a number got [" + inner + "]");
            bound.AddCondition<IndexerCondition>(inner, *index);
        }
    }
}

} // namespace

// Hooks itself onto the previous condition. These links own nothing: the step holds its conditions
// through unique pointers, so their addresses stay valid while its vector grows.
SelectorCondition::SelectorCondition(std::string selector, SelectorType type, SelectorCondition* previous)
    : Selector(std::move(selector)), Type(type), PrevSelector(previous) {
    if (previous) previous->NextSelector = this;
}

PropertyType SelectorCondition::GetPropertyType(std::string_view name) {
    return ReadKind<PropertyType>(name, "Invalid property type");
}

FunctionType SelectorCondition::GetFunctionType(std::string_view name) {
    return ReadKind<FunctionType>(name, "Invalid function");
}

// A `Text` takes precedence over an `InputField`. An object with neither yields an empty string,
// so `[@Text=]` selects it too.
std::string SelectorCondition::GetText(const SceneObject& object) {
    if (const auto* text = object.GetComponent<Text>()) return text->GetText();
    if (const auto* field = object.GetComponent<InputField>()) return field->GetText();
    return {};
}

SceneObject* AnyCondition::MatchCondition(SceneObject& objectToCheck, bool) const { return &objectToCheck; }

SceneObject* NameCondition::MatchCondition(SceneObject& objectToCheck, bool) const {
    return objectToCheck.Name == Name ? &objectToCheck : nullptr;
}

void NameCondition::RestoreValue(const std::string& escaped, std::size_t first) {
    Name = Restored(Name, escaped, first);
}

// The layer is compared by number, after the wanted name has been looked up; the other properties
// are compared as text and must be equal as a whole.
SceneObject* PropertyEqualsCondition::MatchCondition(SceneObject& objectToCheck, bool) const {
    bool matches = false;
    switch (_property) {
    case PropertyType::Name: matches = objectToCheck.Name == PropertyValue; break;
    case PropertyType::Tag: matches = objectToCheck.Tag == PropertyValue; break;
    case PropertyType::Layer: matches = objectToCheck.Layer() == Layers::FromName(PropertyValue); break;
    case PropertyType::Component: matches = HasComponentNamed(objectToCheck, PropertyValue, false); break;
    case PropertyType::Text: matches = GetText(objectToCheck) == PropertyValue; break;
    }
    return matches ? &objectToCheck : nullptr;
}

void PropertyEqualsCondition::RestoreValue(const std::string& escaped, std::size_t first) {
    PropertyValue = Restored(PropertyValue, escaped, first);
}

// Here the layer is compared by name, because a fragment of a layer name could not be looked up as
// a number.
SceneObject* FunctionCondition::MatchCondition(SceneObject& objectToCheck, bool) const {
    // Contains is the one function.
    bool matches = false;
    switch (_property) {
    case PropertyType::Name: matches = Strings::Contains(objectToCheck.Name, PropertyValue); break;
    case PropertyType::Tag: matches = Strings::Contains(objectToCheck.Tag, PropertyValue); break;
    case PropertyType::Layer: matches = Strings::Contains(Layers::NameOf(objectToCheck.Layer()), PropertyValue); break;
    case PropertyType::Component: matches = HasComponentNamed(objectToCheck, PropertyValue, true); break;
    case PropertyType::Text: matches = Strings::Contains(GetText(objectToCheck), PropertyValue); break;
    }
    (void)_function;
    return matches ? &objectToCheck : nullptr;
}

void FunctionCondition::RestoreValue(const std::string& escaped, std::size_t first) {
    PropertyValue = Restored(PropertyValue, escaped, first);
}

// With `enabled` set, inactive children are left out before counting, so the same index can pick a
// different child than in a search that includes them.
SceneObject* IndexerCondition::MatchCondition(SceneObject& objectToCheck, bool enabled) const {
    std::vector<SceneObject*> children;
    for (Transform* child : objectToCheck.GetTransform()->Children())
        if (!enabled || child->GetSceneObject()->ActiveInHierarchy()) children.push_back(child->GetSceneObject());
    const auto count = static_cast<std::int64_t>(children.size());
    // Positions start at 0. With three children, -1 becomes 2, the last one; -4 becomes -1 and 3
    // is past the end, so both give null. The 64-bit sum cannot overflow, even for the smallest
    // `int`.
    const std::int64_t position = _index < 0 ? count + _index : _index;
    return position >= 0 && position < count ? children[static_cast<std::size_t>(position)] : nullptr;
}

// The link goes forward only; a step keeps no pointer to the one before it.
BoundCondition::BoundCondition(BoundType type, BoundCondition* previous) : Type(type) {
    if (previous) previous->NextBound = this;
}

PathSelector::PathSelector(std::string_view path) {
    // Escapes: what follows a backslash is taken literally, and kept aside until the path is cut up.
    std::string text;
    // Holds one character per placeholder in `text`, in path order. A literal "!" is recorded as
    // well, or the later escapes would shift: `/A!B\/C` gives the text `/A!B!C` and the escapes
    // `!/`.
    std::string escaped;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\') {
            if (i + 1 == path.size())
                throw InvalidPathException("Final \\ must be escaped. Add another \\ at the end to escape it");
            escaped += path[++i];
            text += PLACEHOLDER;
        } else {
            if (path[i] == PLACEHOLDER) escaped += PLACEHOLDER;
            text += path[i];
        }
    }

    // Delimiters, tried in this order at each position.
    struct Piece {
        std::string Delimiter;
        std::string Text;
    };
    std::vector<Piece> pieces;
    std::string first;
    // The single `/` comes last because it would match at the start of both others.
    // `/Menu/../Item` is cut into `/` with `Menu`, `/..` with nothing and `/` with `Item`.
    for (std::size_t i = 0; i < text.size();) {
        std::string delimiter;
        for (const std::string_view candidate : {"//", "/..", "/"})
            if (std::string_view(text).substr(i).starts_with(candidate)) {
                delimiter = candidate;
                break;
            }
        if (delimiter.empty()) {
            (pieces.empty() ? first : pieces.back().Text) += text[i++];
        } else {
            pieces.push_back({delimiter, {}});
            i += delimiter.size();
        }
    }
    // Refuses text before the first delimiter, an empty path and a leading `/..`, which has no
    // step to climb from. The check after it relies on this, since `pieces.back()` needs a piece.
    if (!first.empty() || pieces.empty() || pieces.front().Delimiter == "/..")
        throw InvalidPathException("Path must start with delimiter / or //");
    if (pieces.back().Delimiter != "/.." && pieces.back().Text.empty())
        throw InvalidPathException("Path must not end with delimiter / or //");

    // The whole chain of delimiters is checked before any selector is read, so that a fault in how the path is cut
    // up is reported as such even when an earlier selector is malformed too.
    for (const Piece& piece : pieces) {
        // `//` is matched before `/..` can be seen, so `//..` arrives as the text `..` and is
        // refused here. `/..Menu` fails the check that follows, as a climb carries no selector.
        if (piece.Delimiter == "//" && piece.Text.starts_with(".."))
            throw InvalidPathException("Expected /, // or /..; got " + piece.Delimiter + piece.Text);
        if (piece.Delimiter == "/.." && !piece.Text.empty())
            throw InvalidPathException("Expected /, // or /..; got " + piece.Text);
    }

    BoundCondition* previous = nullptr;
    for (const Piece& piece : pieces) {
        const BoundType type = piece.Delimiter == "/.."  ? BoundType::Parent
                               : piece.Delimiter == "//" ? BoundType::AnyChildren
                                                         : BoundType::DirectChildren;
        // Each step lives behind its own pointer, so `previous`, `NextBound` and `FirstBound` stay
        // valid while the vector grows.
        _bounds.push_back(std::make_unique<BoundCondition>(type, previous));
        previous = _bounds.back().get();
        if (type != BoundType::Parent) ParseSelector(*previous, piece.Text);
    }
    FirstBound = _bounds.front().get();

    // Restoring: the escaped characters go back in path order.
    std::size_t next = 0;
    for (const auto& bound : _bounds)
        for (SelectorCondition* condition = bound->FirstSelector; condition; condition = condition->NextSelector) {
            // Counted before `Selector` is restored, because restoring removes the placeholders.
            // For `/A\/B/C!` the first step uses escape 0 and the second starts at escape 1.
            const std::size_t count = PlaceholderCount(condition->Selector);
            condition->RestoreValue(escaped, next);
            condition->Selector = Restored(condition->Selector, escaped, next);
            next += count;
        }
}

} // namespace QudaPlatform
