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

} // namespace

JsonValue JsonValue::Parse(std::string_view text) {
    text = Strings::WithoutByteOrderMark(text);
    FrameLoop::CountRead(text.size());
    boost::json::parse_options options;
    options.max_depth = MAXIMUM_DEPTH;
    options.allow_comments = true;
    options.allow_trailing_commas = true;
    // One stray byte in a name must not make a whole stored record unreadable.
    options.allow_invalid_utf8 = true;

    boost::json::basic_parser<DocumentBuilder> parser(options);
    boost::json::error_code error;
    const std::size_t consumed = parser.write_some(false, text.empty() ? "" : text.data(), text.size(), error);
    if (!error && consumed < text.size()) error = boost::json::error::extra_data;
    if (error) throw JsonException(Format("Invalid JSON at offset {0}: {1}.", consumed, error.message()));
    return std::move(parser.handler().Document);
}

} // namespace Engine
