#include "engine/async/MainThreadReads.h"
#include "engine/json/JsonValue.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"

#include <boost/json/basic_parser_impl.hpp>

namespace Engine {
namespace {

/// Builds a document from the parser's events; the names are those that the parser calls.
class DocumentBuilder {
public:
    using Error = boost::json::error_code;
    using Text = boost::json::string_view;

    static constexpr std::size_t max_object_size = SIZE_MAX;
    static constexpr std::size_t max_array_size = SIZE_MAX;
    static constexpr std::size_t max_key_size = SIZE_MAX;
    static constexpr std::size_t max_string_size = SIZE_MAX;

    bool on_document_begin(Error&) { return true; }
    bool on_document_end(Error&) { return true; }
    bool on_comment_part(Text, Error&) { return true; }
    bool on_comment(Text, Error&) { return true; }
    bool on_array_begin(Error&) { return Open(JsonValue::Array()); }
    bool on_array_end(std::size_t, Error&) { return Close(); }
    bool on_object_begin(Error&) { return Open(JsonValue::Object()); }
    bool on_object_end(std::size_t, Error&) { return Close(); }
    bool on_key_part(Text part, std::size_t, Error&) { return Collect(part); }
    bool on_string_part(Text part, std::size_t, Error&) { return Collect(part); }
    bool on_number_part(Text part, Error&) { return Collect(part); }
    bool on_string(Text last, std::size_t, Error&) { return Put(Take(last)); }
    bool on_int64(std::int64_t value, Text, Error&) { return Put(value); }
    bool on_uint64(std::uint64_t value, Text, Error&) { return Put(value); }
    bool on_bool(bool value, Error&) { return Put(value); }
    bool on_null(Error&) { return Put(nullptr); }

    // The parser's own value can be off in its last digit.
    bool on_double(double value, Text last, Error&) {
        return Put(Numbers::TryParse<double>(Take(last)).value_or(value));
    }

    bool on_key(Text last, std::size_t, Error&) {
        _open.back().Key = Take(last);
        return true;
    }

    JsonValue Document;

private:
    bool Collect(Text part) {
        _pieces.append(part.data(), part.size());
        return true;
    }

    std::string Take(Text last) {
        Collect(last);
        return std::exchange(_pieces, {});
    }

    bool Open(JsonValue container) {
        _open.push_back({{}, std::move(container)});
        return true;
    }

    bool Close() {
        JsonValue container = std::move(_open.back().Value);
        _open.pop_back();
        return Put(std::move(container));
    }

    bool Put(JsonValue value) {
        _pieces.clear();
        if (_open.empty())
            Document = std::move(value);
        else if (_open.back().Value.IsArray())
            _open.back().Value.Add(std::move(value));
        else
            _open.back().Value.Add(std::move(_open.back().Key), std::move(value));
        return true;
    }

    /// The unfinished containers, each with the key of the member being read.
    std::vector<JsonMember> _open;
    std::string _pieces;
};

/// Follows the parser's events up to one member of the top object, and stops there: at its string, which it keeps, or
/// at anything else that it holds.
class MemberFinder {
public:
    using Error = boost::json::error_code;
    using Text = boost::json::string_view;

    static constexpr std::size_t max_object_size = SIZE_MAX;
    static constexpr std::size_t max_array_size = SIZE_MAX;
    static constexpr std::size_t max_key_size = SIZE_MAX;
    static constexpr std::size_t max_string_size = SIZE_MAX;

    explicit MemberFinder(std::string_view key) : _key(key) {}

    bool on_document_begin(Error&) { return true; }
    bool on_document_end(Error&) { return true; }
    bool on_comment_part(Text, Error&) { return true; }
    bool on_comment(Text, Error&) { return true; }
    // A document that is no object has no member.
    bool on_array_begin(Error&) { return _depth > 0 && Enter(); }
    bool on_array_end(std::size_t, Error&) { return Leave(); }
    bool on_object_begin(Error&) { return Enter(); }
    bool on_object_end(std::size_t, Error&) { return Leave(); }
    bool on_key_part(Text part, std::size_t, Error&) { return Collect(_depth == 1, part); }
    bool on_key(Text last, std::size_t, Error&) {
        if (_depth != 1) return true;
        Collect(true, last);
        _isWanted = std::exchange(_pieces, {}) == _key;
        return true;
    }
    bool on_string_part(Text part, std::size_t, Error&) { return Collect(IsAtTheMember(), part); }
    bool on_string(Text last, std::size_t, Error&) {
        if (!IsAtTheMember()) return true;
        Collect(true, last);
        Found = std::exchange(_pieces, {});
        return false;
    }
    bool on_number_part(Text, Error&) { return !IsAtTheMember(); }
    bool on_int64(std::int64_t, Text, Error&) { return !IsAtTheMember(); }
    bool on_uint64(std::uint64_t, Text, Error&) { return !IsAtTheMember(); }
    bool on_double(double, Text, Error&) { return !IsAtTheMember(); }
    bool on_bool(bool, Error&) { return !IsAtTheMember(); }
    bool on_null(Error&) { return !IsAtTheMember(); }

    std::optional<std::string> Found;

private:
    /// The value being read is the member's.
    bool IsAtTheMember() const { return _depth == 1 && _isWanted; }

    bool Collect(bool isWanted, Text part) {
        if (isWanted) _pieces.append(part.data(), part.size());
        return true;
    }

    bool Enter() {
        if (IsAtTheMember()) return false;
        ++_depth;
        return true;
    }

    bool Leave() {
        --_depth;
        return true;
    }

    std::string_view _key;
    int _depth = 0;
    /// The member at the top level whose value comes next is the one looked for.
    bool _isWanted = false;
    std::string _pieces;
};

boost::json::parse_options Options() {
    boost::json::parse_options options;
    options.max_depth = JsonValue::MAXIMUM_DEPTH;
    options.allow_comments = true;
    options.allow_trailing_commas = true;
    // One stray byte in a name must not make a whole stored record unreadable.
    options.allow_invalid_utf8 = true;
    return options;
}

} // namespace

std::optional<std::string> JsonValue::TopLevelString(std::string_view text, std::string_view key) {
    text = Strings::WithoutByteOrderMark(text);
    boost::json::basic_parser<MemberFinder> parser(Options(), key);
    boost::json::error_code error;
    // What comes after the member, or the text's end, is no concern of it.
    const std::size_t consumed = parser.write_some(true, text.empty() ? "" : text.data(), text.size(), error);
    FrameLoop::CountRead(consumed);
    return std::move(parser.handler().Found);
}

JsonValue JsonValue::Parse(std::string_view text) {
    text = Strings::WithoutByteOrderMark(text);
    FrameLoop::CountRead(text.size());
    boost::json::basic_parser<DocumentBuilder> parser(Options());
    boost::json::error_code error;
    const std::size_t consumed = parser.write_some(false, text.empty() ? "" : text.data(), text.size(), error);
    if (!error && consumed < text.size()) error = boost::json::error::extra_data;
    if (error) throw JsonException(Format("Invalid JSON at offset {0}: {1}.", consumed, error.message()));
    return std::move(parser.handler().Document);
}

} // namespace Engine
