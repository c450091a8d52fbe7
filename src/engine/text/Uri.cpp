/*
 * Turns text into the parts of an absolute address and back, with libcurl doing the parsing. Text
 * is trimmed, escaped where needed and handed to curl, whose parts are copied out, so a `Uri`
 * holds no curl memory. The parts stay escaped; query lookups and the local path decode them on
 * demand, and a changed query is written into a copy.
 */
#include "engine/text/Uri.h"

#include "engine/core/Exception.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"

#include <curl/curl.h>

#include <memory>

namespace Engine {
namespace {

// Leaves out "%", so escapes already present in an address are not encoded a second time.
constexpr std::string_view NEVER_IN_ADDRESS = "\"<>\\^`{|}";

int DefaultPort(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    return -1;
}

/// The part with the prefix in front, or empty when the address has no such part.
std::string PartOf(CURLU* url, CURLUPart part, std::string_view prefix = {}) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return {};
    // Curl allocates the text and `curl_free` must release it, even if building the string throws.
    const std::unique_ptr<char, decltype(&curl_free)> owner(text, curl_free);
    return std::string(prefix) + text;
}

} // namespace

std::optional<Uri> Uri::TryParse(std::string_view text) {
    text = Strings::TrimView(text);
    const std::string address = text.starts_with('/') ? "file://" + Escape(text, "%?#") : std::string(text);
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    const std::string escaped = Escape(address, NEVER_IN_ADDRESS);
    // The flag admits schemes that curl itself cannot transfer.
    if (curl_url_set(url.get(), CURLUPART_URL, escaped.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;

    Uri uri;
    uri.Scheme = Strings::ToLower(PartOf(url.get(), CURLUPART_SCHEME));
    uri.UserInfo = PartOf(url.get(), CURLUPART_USER) + PartOf(url.get(), CURLUPART_PASSWORD, ":");
    uri.Host = Strings::ToLower(PartOf(url.get(), CURLUPART_HOST));
    // Curl reports no port unless the address names one; the empty text then falls back to the
    // scheme's own. This needs `Scheme` to be set already, in lower case.
    uri.Port = Numbers::TryParse<int>(PartOf(url.get(), CURLUPART_PORT)).value_or(DefaultPort(uri.Scheme));
    uri.AbsolutePath = PartOf(url.get(), CURLUPART_PATH);
    uri.Query = PartOf(url.get(), CURLUPART_QUERY, "?");
    uri.Fragment = PartOf(url.get(), CURLUPART_FRAGMENT, "#");
    return uri;
}

Uri Uri::Parse(std::string_view text) {
    if (auto uri = TryParse(text)) return std::move(*uri);
    throw FormatException(Format("The text '{0}' is not an absolute address.", text));
}

std::string Uri::EscapeDataString(std::string_view text) { return Escape(text, "!\"#$%&'()*+,/:;<=>?@[\\]^`{|}"); }

std::string Uri::Escape(std::string_view text, std::string_view characters) {
    std::string result;
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        // Tests the unsigned byte and encodes byte by byte, so "é" becomes "%C3%A9".
        if (byte > ' ' && byte < 0x7F && characters.find(character) == std::string_view::npos)
            result += character;
        else
            result += Format("%{0:X2}", byte);
    }
    return result;
}

std::string Uri::UnescapeDataString(std::string_view text) {
    std::string result;
    while (!text.empty()) {
        // A "%" without two hexadecimal digits after it is kept as it stands, and only that one
        // character is consumed.
        const auto byte =
            text.front() == '%' && text.size() >= 3 ? Numbers::TryParseHex(text.substr(1, 2)) : std::nullopt;
        result += byte ? static_cast<char>(*byte) : text.front();
        text.remove_prefix(byte ? 3 : 1);
    }
    return result;
}

std::string Uri::AbsoluteUri() const {
    return Scheme + "://" + (UserInfo.empty() ? "" : UserInfo + "@") + Authority() + PathAndQuery() + Fragment;
}

// With an unknown scheme and no named port both sides are -1, so the host stands alone.
std::string Uri::Authority() const { return Port == DefaultPort(Scheme) ? Host : Format("{0}:{1}", Host, Port); }

std::vector<std::string> Uri::Segments() const {
    std::vector<std::string> segments;
    for (std::string_view rest = AbsolutePath; !rest.empty(); rest.remove_prefix(segments.back().size())) {
        // Each segment keeps its closing "/", hence the `+ 1`. The last may have none: for "b.png"
        // `min` gives 5, and `substr` cuts the length of 6 back to the end.
        segments.emplace_back(rest.substr(0, std::min(rest.find('/'), rest.size()) + 1));
    }
    return segments;
}

std::optional<std::string> Uri::QueryValue(std::string_view key) const {
    for (const std::string& pair : Strings::Split(Strings::TrimStart(Query, "?"), '&', Strings::EmptyPieces::Remove)) {
        const std::size_t equals = pair.find('=');
        if (UnescapeDataString(pair.substr(0, equals)) != key) continue;
        // A key without "=" gives an empty value, not nothing. Pluses become blanks before
        // unescaping, so that "%2B" survives as a plus: "a+b%2Bc" gives "a b+c".
        return equals == std::string::npos ? ""
                                           : UnescapeDataString(Strings::Replace(pair.substr(equals + 1), "+", " "));
    }
    return std::nullopt;
}

Uri Uri::WithQueryValue(std::string_view key, std::string_view value) const {
    const std::string replacement = EscapeDataString(key) + "=" + EscapeDataString(value);
    std::vector<std::string> pairs;
    bool isPlaced = false;
    for (std::string& pair : Strings::Split(Strings::TrimStart(Query, "?"), '&', Strings::EmptyPieces::Remove)) {
        if (UnescapeDataString(pair.substr(0, pair.find('='))) != key) {
            // Compares unescaped keys but keeps the escaped pair. Setting "a" to 9 in
            // "?a=1&b=2&a=3" gives "?a=9&b=2", as `exchange` is false only for the first match.
            pairs.push_back(std::move(pair));
        } else if (!std::exchange(isPlaced, true)) {
            pairs.push_back(replacement);
        }
    }
    if (!isPlaced) pairs.push_back(replacement);
    Uri changed = *this;
    changed.Query = "?" + Strings::Join(pairs, "&");
    return changed;
}

} // namespace Engine
