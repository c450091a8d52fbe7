#pragma once

#include "engine/core/Exception.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// The text is not JSON, or a value does not fit what it is read into.
struct JsonException : FormatException {
    using FormatException::FormatException;
};

enum class JsonKind : std::uint8_t { Null, Boolean, Integer, Float, String, Array, Object };

struct JsonMember;

/// A JSON document or a part of one; objects keep their members in insertion order.
class JsonValue {
public:
    /// Arrays and objects nest at most this deep.
    static constexpr int MAXIMUM_DEPTH = 128;

    JsonValue();
    JsonValue(std::nullptr_t) : JsonValue() {}
    template <std::same_as<bool> T>
    JsonValue(T value) : JsonValue(JsonKind::Boolean, value) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    JsonValue(T value) : JsonValue(JsonKind::Integer, static_cast<std::int64_t>(value)) {
        _isUnsigned = std::is_unsigned_v<T> && _integer < 0;
    }
    /// Keeps the float's shortest form: 0.1f is written as 0.1.
    JsonValue(float value);
    JsonValue(double value);
    JsonValue(std::string text);
    JsonValue(std::string_view text) : JsonValue(std::string(text)) {}
    JsonValue(const char* text) : JsonValue(std::string(text)) {}

    JsonValue(const JsonValue&);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(JsonValue other) noexcept;
    ~JsonValue();

    static JsonValue Array();
    static JsonValue Array(std::vector<JsonValue> items);
    static JsonValue Object();
    /// `JsonValue::Object({{"x", 1}, {"name", "brick"}})`.
    static JsonValue Object(std::vector<JsonMember> members);

    /// Accepts a byte-order mark, comments and trailing commas; throws `JsonException`.
    static JsonValue Parse(std::string_view text);
    static std::optional<JsonValue> TryParse(std::string_view text);
    /// The string that the member `key` of the object at the top of `text` holds, read as `Parse` reads and up to it
    /// alone: text cut short or gone wrong after it still gives it. Nothing when no such member comes at the top level
    /// before the text ends or goes wrong, or when it holds no string.
    static std::optional<std::string> TopLevelString(std::string_view text, std::string_view key);

    JsonKind Kind() const { return _kind; }
    bool IsNull() const { return _kind == JsonKind::Null; }
    bool IsBool() const { return _kind == JsonKind::Boolean; }
    bool IsNumber() const { return _kind == JsonKind::Integer || _kind == JsonKind::Float; }
    bool IsString() const { return _kind == JsonKind::String; }
    bool IsArray() const { return _kind == JsonKind::Array; }
    bool IsObject() const { return _kind == JsonKind::Object; }

    /// The value as a `bool`, `int`, `std::int64_t`, `std::uint64_t`, `float`, `double` or `std::string`. Scalars
    /// convert among each other where nothing is lost ("12" is 12, and 12 is "12"); null converts to nothing.
    template <class T>
    std::optional<T> TryAs() const;
    /// Throws `JsonException` where `TryAs` gives nothing.
    template <class T>
    T As() const;
    bool AsBool() const;
    int AsInt() const;
    float AsFloat() const;
    std::string AsString() const;

    /// Empty unless this is an array.
    const std::vector<JsonValue>& Items() const { return _items; }
    /// Empty unless this is an object.
    const std::vector<JsonMember>& Members() const { return _members; }
    std::size_t Size() const;
    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key);
    /// Prefers the member that matches exactly.
    const JsonValue* FindIgnoreCase(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    /// The member, or null when there is none, so that lookups can be chained.
    const JsonValue& operator[](std::string_view key) const;
    /// The item, or null when there is none.
    const JsonValue& operator[](std::size_t index) const;

    /// Appends to an array; null becomes one.
    JsonValue& Add(JsonValue item);
    /// Appends to an object without looking for an equal key; of equal keys the last one counts.
    JsonValue& Add(std::string key, JsonValue value);
    /// Replaces or appends a member of an object; null becomes one.
    JsonValue& Set(std::string key, JsonValue value);
    bool Remove(std::string_view key);

    /// Compact JSON text.
    std::string ToString() const;
    /// One member or item a line, two spaces a level.
    std::string ToIndentedString() const;

    /// Numbers are compared by value, and objects without regard to the order of their members.
    bool operator==(const JsonValue& other) const;

private:
    JsonValue(JsonKind kind, std::int64_t integer);

    void Become(JsonKind kind);
    std::string ScalarText() const;
    void AppendTo(std::string& text, std::optional<int> indent) const;

    JsonKind _kind = JsonKind::Null;
    bool _isUnsigned = false;
    std::int64_t _integer = 0;
    double _float = 0;
    std::string _text;
    std::vector<JsonValue> _items;
    std::vector<JsonMember> _members;
};

struct JsonMember {
    std::string Key;
    JsonValue Value;
};

} // namespace Engine
