/*
 * Holds a JSON document as a tree of values, and searches, edits, converts, compares and prints
 * it. Numbers and booleans sit in scalar fields, text in _text, and children in _items or
 * _members, with the kind telling which applies. ScalarText serves conversion, printing and
 * comparison alike, so a change to it shows in all three. Adding goes through Become, which
 * settles the kind before a child is stored.
 */
#include "engine/json/JsonValue.h"

#include "engine/text/Format.h"
#include "engine/text/Strings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {
namespace {

// One shared null lets the index operators return a reference on a miss, so json["a"]["b"] gives
// null even when "a" is absent.
const JsonValue& Null() {
    static const JsonValue null;
    return null;
}

void AppendQuoted(std::string& text, std::string_view value) {
    // The two strings run in parallel: a newline is at index 4 in the first, and index 4 of the
    // second is the n that follows the backslash.
    constexpr std::string_view SPECIAL = "\"\\\b\f\n\r\t";
    constexpr std::string_view ESCAPES = "\"\\bfnrt";
    text += '"';
    for (const char character : value) {
        // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would look like
        // control characters; as unsigned they pass through unchanged.
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= ' ' && character != '"' && character != '\\')
            text += character;
        else if (const std::size_t index = SPECIAL.find(character); index != SPECIAL.npos)
            text += {'\\', ESCAPES[index]};
        else
            text += Format("\\u{0:x4}", byte);
    }
    text += '"';
}

void BreakLine(std::string& text, std::optional<int> indent) {
    if (indent) text.append("\n").append(*indent * 2, ' ');
}

} // namespace

JsonValue::JsonValue() = default;
JsonValue::JsonValue(const JsonValue&) = default;
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue::~JsonValue() = default;

JsonValue::JsonValue(JsonKind kind, std::int64_t integer) : _kind(kind), _integer(integer) {}

// Widening 0.1f directly would give the double 0.10000000149011612. Parsing the float's own text
// gives the double nearest to that text instead.
JsonValue::JsonValue(float value) : JsonValue(Numbers::Parse<double>(Numbers::ToString(value))) {}

JsonValue::JsonValue(double value) : _kind(JsonKind::Float), _float(value) {}

JsonValue::JsonValue(std::string text) : _kind(JsonKind::String), _text(std::move(text)) {}

// By value, so that a document can be given one of its own parts.
JsonValue& JsonValue::operator=(JsonValue other) noexcept {
    _kind = other._kind;
    _isUnsigned = other._isUnsigned;
    _integer = other._integer;
    _float = other._float;
    _text.swap(other._text);
    _items.swap(other._items);
    _members.swap(other._members);
    return *this;
}

JsonValue JsonValue::Array() { return {JsonKind::Array, 0}; }

JsonValue JsonValue::Array(std::vector<JsonValue> items) {
    JsonValue array = Array();
    array._items = std::move(items);
    return array;
}

JsonValue JsonValue::Object() { return {JsonKind::Object, 0}; }

JsonValue JsonValue::Object(std::vector<JsonMember> members) {
    JsonValue object = Object();
    object._members = std::move(members);
    return object;
}

std::optional<JsonValue> JsonValue::TryParse(std::string_view text) {
    try {
        return Parse(text);
    } catch (const JsonException&) {
        return std::nullopt;
    }
}

std::string JsonValue::ScalarText() const {
    switch (_kind) {
    case JsonKind::Boolean: return _integer ? "true" : "false";
    // An unsigned integer is held as its 64 bits in the signed field, so 18446744073709551615 is
    // stored as -1 and cast back here.
    case JsonKind::Integer: return _isUnsigned ? ToText(static_cast<std::uint64_t>(_integer)) : ToText(_integer);
    case JsonKind::Float: return ToText(_float);
    default: return _text;
    }
}

template <class T>
std::optional<T> JsonValue::TryAs() const {
    if (IsNull() || IsArray() || IsObject()) return std::nullopt;
    // Split off at compile time because the returns below do not compile for std::string.
    // Conversions without a shortcut go through the text, so the string "12" converts like the
    // integer 12.
    if constexpr (std::is_same_v<T, std::string>) {
        return ScalarText();
    } else {
        if (std::is_same_v<T, bool> && _kind == JsonKind::Integer) return _integer != 0;
        if (std::is_floating_point_v<T> && _kind == JsonKind::Float) return static_cast<T>(_float);
        return Numbers::TryParse<T>(ScalarText());
    }
}

template <class T>
T JsonValue::As() const {
    if (auto value = TryAs<T>()) return std::move(*value);
    throw JsonException(Format("The JSON value {0} is not of the expected kind.", ToString().substr(0, 80)));
}

// The templates are defined in this source file, so a type must be listed below before other
// sources can link against its conversion.
#define INSTANTIATE_CONVERSION(T)                                                                                      \
    template std::optional<T> JsonValue::TryAs<T>() const;                                                             \
    template T JsonValue::As<T>() const;

INSTANTIATE_CONVERSION(bool)
INSTANTIATE_CONVERSION(int)
INSTANTIATE_CONVERSION(std::int64_t)
INSTANTIATE_CONVERSION(std::uint64_t)
INSTANTIATE_CONVERSION(float)
INSTANTIATE_CONVERSION(double)
INSTANTIATE_CONVERSION(std::string)

bool JsonValue::AsBool() const { return As<bool>(); }

int JsonValue::AsInt() const { return As<int>(); }

float JsonValue::AsFloat() const { return As<float>(); }

std::string JsonValue::AsString() const { return As<std::string>(); }

std::size_t JsonValue::Size() const { return _items.size() + _members.size(); }

// Searches from the back, so the later of two equal keys wins: {"a":1,"a":2} gives 2.
const JsonValue* JsonValue::Find(std::string_view key) const {
    const auto found =
        std::find_if(_members.rbegin(), _members.rend(), [&](const JsonMember& member) { return member.Key == key; });
    return found == _members.rend() ? nullptr : &found->Value;
}

JsonValue* JsonValue::Find(std::string_view key) { return const_cast<JsonValue*>(std::as_const(*this).Find(key)); }

const JsonValue* JsonValue::FindIgnoreCase(std::string_view key) const {
    if (const JsonValue* exact = Find(key)) return exact;
    // Without an exact match the first key from the front is taken, unlike in Find:
    // {"Name":1,"NAME":2} gives 1 for "name" but 2 for "NAME".
    const auto found = std::ranges::find_if(
        _members, [&](const JsonMember& member) { return Strings::EqualsIgnoreCase(member.Key, key); });
    return found == _members.end() ? nullptr : &found->Value;
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
    const JsonValue* member = Find(key);
    return member ? *member : Null();
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
    return index < _items.size() ? _items[index] : Null();
}

void JsonValue::Become(JsonKind kind) {
    // Null takes on the kind of what is first added to it. The check runs before anything is
    // stored, so a refused Add leaves the value unchanged.
    if (_kind != kind && !IsNull()) throw JsonException("The JSON value is of another kind and cannot be added to.");
    _kind = kind;
}

JsonValue& JsonValue::Add(JsonValue item) {
    Become(JsonKind::Array);
    _items.push_back(std::move(item));
    return *this;
}

JsonValue& JsonValue::Add(std::string key, JsonValue value) {
    Become(JsonKind::Object);
    _members.push_back({std::move(key), std::move(value)});
    return *this;
}

JsonValue& JsonValue::Set(std::string key, JsonValue value) {
    // Among repeated keys the last one, which Find returns, is replaced and keeps its position. A
    // value that is neither null nor an object ends up in Add, which throws.
    JsonValue* existing = Find(key);
    if (!existing) return Add(std::move(key), std::move(value));
    *existing = std::move(value);
    return *this;
}

bool JsonValue::Remove(std::string_view key) {
    // Erases every member with the key, so an earlier duplicate does not surface once the last is
    // gone.
    return std::erase_if(_members, [&](const JsonMember& member) { return member.Key == key; }) > 0;
}

std::string JsonValue::ToString() const {
    std::string text;
    AppendTo(text, std::nullopt);
    return text;
}

std::string JsonValue::ToIndentedString() const {
    std::string text;
    AppendTo(text, 0);
    return text;
}

// The indent is the depth of the line this value starts on, at two spaces a level; without one the
// text is compact.
void JsonValue::AppendTo(std::string& text, std::optional<int> indent) const {
    if (IsNull()) {
        text += "null";
    } else if (IsString() || !std::isfinite(_float)) {
        // JSON has no number for infinity or NaN, so they are written as quoted text and read back
        // as strings.
        AppendQuoted(text, ScalarText());
    } else if (!IsArray() && !IsObject()) {
        const std::string scalar = ScalarText();
        text += scalar;
        // A whole float keeps its point, so that it reads back as a float.
        if (_kind == JsonKind::Float && scalar.find_first_of(".E") == std::string::npos) text += ".0";
    } else {
        const std::optional<int> inner = indent ? std::optional(*indent + 1) : std::nullopt;
        text += IsArray() ? '[' : '{';
        for (std::size_t index = 0; index < Size(); ++index) {
            if (index > 0) text += ',';
            BreakLine(text, inner);
            if (IsObject()) {
                AppendQuoted(text, _members[index].Key);
                text += indent ? ": " : ":";
            }
            (IsArray() ? _items[index] : _members[index].Value).AppendTo(text, inner);
        }
        // The closing bracket returns to the outer depth; an empty array or object stays together
        // as [] or {}.
        if (Size() > 0) BreakLine(text, indent);
        text += IsArray() ? ']' : '}';
    }
}

bool JsonValue::operator==(const JsonValue& other) const {
    // An integer and a float can be equal, if their texts match, but the string "2" never equals
    // the number 2.
    if (_kind != other._kind && !(IsNumber() && other.IsNumber())) return false;
    if (IsArray()) return _items == other._items;
    if (!IsObject()) return ScalarText() == other.ScalarText();
    // Members are matched by key, not by position. The sizes are compared first because the loop
    // looks only at this side: {"a":1} would otherwise equal {"a":1,"b":2}.
    return Size() == other.Size() && std::ranges::all_of(_members, [&](const JsonMember& member) {
               const JsonValue* counterpart = other.Find(member.Key);
               return counterpart && *counterpart == member.Value;
           });
}

} // namespace Engine
