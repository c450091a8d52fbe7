#include "engine/async/MainThreadReads.h"
#include "engine/json/JsonValue.h"
#include "engine/json/TopLevelString.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"

#include <boost/json/basic_parser_impl.hpp>

namespace Engine {
namespace {

/// What the handlers below answer alike. The parser's bounds on sizes are lifted: a text's size is bounded where it
/// comes from, and its nesting by the options.
struct ParserHandler {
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
};

/// Builds a document from the parser's events; the names are those that the parser calls.
class DocumentBuilder : public ParserHandler {
public:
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

/// Follows the parser's events up to one member of the top object, and stops there: at its string, which it keeps
/// unless it runs too long, or at anything else that it holds. Keys are compared piece by piece as they come.
class MemberFinder : public ParserHandler {
public:
    MemberFinder(std::string_view key, std::size_t longest) : _key(key), _longest(longest) {}

    // A document that is no object has no member.
    bool on_array_begin(Error&) { return _depth > 0 && Enter(); }
    bool on_array_end(std::size_t, Error&) { return Leave(); }
    bool on_object_begin(Error&) { return Enter(); }
    bool on_object_end(std::size_t, Error&) { return Leave(); }
    bool on_key_part(Text part, std::size_t, Error&) {
        if (_depth == 1) CompareKey(part);
        return true;
    }
    bool on_key(Text last, std::size_t, Error&) {
        if (_depth != 1) return true;
        CompareKey(last);
        _isWanted = !_keyDiffers && _keyMatched == _key.size();
        _keyMatched = 0;
        _keyDiffers = false;
        return true;
    }
    bool on_string_part(Text part, std::size_t, Error&) { return !IsAtTheMember() || Keep(part); }
    bool on_string(Text last, std::size_t, Error&) {
        if (!IsAtTheMember()) return true;
        if (Keep(last)) Found = std::exchange(_pieces, {});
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

    void CompareKey(Text part) {
        const std::string_view piece(part.data(), part.size());
        _keyDiffers = _keyDiffers || !_key.substr(_keyMatched).starts_with(piece);
        if (!_keyDiffers) _keyMatched += piece.size();
    }

    /// Adds a piece of the member's string, and stops the reading once the string has run too long for it.
    bool Keep(Text part) {
        if (part.size() > _longest - _pieces.size()) return false;
        _pieces.append(part.data(), part.size());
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
    std::size_t _longest;
    int _depth = 0;
    /// How much of the top-level key being read matches the key looked for so far, and whether it has differed.
    std::size_t _keyMatched = 0;
    bool _keyDiffers = false;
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

std::optional<std::string> Json::TopLevelString(std::string_view text, std::string_view key, std::size_t longest) {
    // The text is handed over a piece at a time, so that the reading ends within a piece of where the member's string
    // runs too long: given the whole text, the parser would run through a string to its end before handing it over.
    static constexpr std::size_t PIECE = 4096;
    text = Strings::WithoutByteOrderMark(text);
    boost::json::basic_parser<MemberFinder> parser(Options(), key, longest);
    boost::json::error_code error;
    std::size_t given = 0;
    // What comes after the member, or the text's end, is no concern of it.
    while (given < text.size() && !error && !parser.done()) {
        const std::size_t size = std::min(PIECE, text.size() - given);
        parser.write_some(true, text.data() + given, size, error);
        given += size;
    }
    FrameLoop::CountRead(given);
    return std::move(parser.handler().Found);
}

std::optional<std::string> JsonValue::TopLevelString(std::string_view text, std::string_view key) {
    return Json::TopLevelString(text, key, SIZE_MAX);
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
