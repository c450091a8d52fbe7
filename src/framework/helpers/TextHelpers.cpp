/*
 * Cleans, shortens, joins and formats text, and converts vectors, lists and dictionaries to and
 * from it. Text is UTF-8, so functions that count characters go through `ByteOffset` instead of
 * cutting at byte positions. Number lists are separated by commas and share `ParseList`, on which
 * the vector readers build after checking the number of commas. Malformed input is met in two
 * ways: some functions throw, others return an empty or zero value, so callers must know which
 * they use.
 */
#include "framework/helpers/TextHelpers.h"

#include <algorithm>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "engine/core/Exception.h"
#include "engine/storage/StringTables.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"

namespace QudaPlatform {
namespace {

/// Where the character of that index starts; the length for one beyond the end.
std::size_t ByteOffset(std::string_view text, int characters) {
    // In UTF-8 the second and later bytes of a character have the bits 10 at the top; any other
    // byte starts one.
    const auto startsCharacter = [](char byte) { return (byte & 0xC0) != 0x80; };
    // The count falls only at character starts. For "éa" and index 1 the result is 2, as "é" takes
    // two bytes. A negative count never meets zero and gives the whole length.
    for (std::size_t offset = 0; offset < text.size(); ++offset)
        if (startsCharacter(text[offset]) && characters-- == 0) return offset;
    return text.size();
}

icu::UnicodeString WithoutAccents(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    // Decomposition splits "é" into "e" and a separate accent, which the loop can then drop.
    // Composing again at the end rejoins what was split but not removed, such as Korean syllables.
    const icu::UnicodeString decomposed =
        Require(icu::Normalizer2::getNFDInstance(status)).normalize(icu::UnicodeString::fromUTF8(text), status);
    icu::UnicodeString bare;
    // Steps by whole code points, so characters that take two UTF-16 units are not torn apart.
    for (int index = 0; index < decomposed.length(); index = decomposed.moveIndex32(index, 1))
        if (u_charType(decomposed.char32At(index)) != U_NON_SPACING_MARK) bare.append(decomposed.char32At(index));
    return Require(icu::Normalizer2::getNFCInstance(status)).normalize(bare, status);
}

// Leaves one slash at the seam: "a/" and "/b" give "a/b".
std::string JoinWithSlash(std::string_view left, std::string_view right, std::string_view separators) {
    return Strings::TrimEnd(left, separators) + "/" + Strings::TrimStart(right, separators);
}

template <class Number>
std::vector<Number> ParseList(std::string_view text) {
    return Map(Strings::Split(text, ','), &Numbers::Parse<Number>);
}

} // namespace

std::string FirstCharToUpper(std::string_view input) {
    if (input.empty()) throw ArgumentException("input cannot be empty");
    // Splitting at a character boundary hands a first letter of several bytes to `ToUpper` in one
    // piece.
    const std::size_t rest = ByteOffset(input, 1);
    return Strings::ToUpper(input.substr(0, rest)).append(input.substr(rest));
}

// Gives what precedes the first `stopAt`: "a_b_c" with "_" gives "a". Without a match the result
// is empty, not the whole text.
std::string GetUntilOrEmpty(std::string_view text, std::string_view stopAt) {
    const std::size_t stop = text.find(stopAt);
    return std::string(Strings::IsBlank(text) || stop == std::string_view::npos ? "" : text.substr(0, stop));
}

bool IsCommonPartName(std::string_view name) { return name.ends_with("knobs") || name.ends_with("tubespins"); }

std::string ToValidFileName(std::string_view text) {
    constexpr std::string_view FORBIDDEN = "\"*/:<>?\\|";
    std::string name(text);
    std::ranges::replace_if(
        name, [&](unsigned char c) { return c < ' ' || Contains(FORBIDDEN, static_cast<char>(c)); }, '_');
    return name;
}

// "2é:a b" becomes "_2e:a_b": accents go first, a leading digit gets an underscore before it, and
// other characters turn into underscores. Letters of other scripts pass `u_isalnum` and stay.
std::string ToMayaCompatibleName(std::string_view name) {
    const icu::UnicodeString bare = WithoutAccents(name);
    // Checked after the accents are gone, because a name made only of combining marks is empty by
    // now and has no last character to read.
    if (bare.isEmpty()) throw ArgumentException("The name cannot be empty.");
    // A colon at the end turns all colons into underscores: "a:b:" gives "a_b_".
    const bool keepsColons = bare[bare.length() - 1] != u':';
    icu::UnicodeString safe = u_isdigit(bare.char32At(0)) ? u"_" : u"";
    for (int index = 0; index < bare.length(); index = bare.moveIndex32(index, 1)) {
        const UChar32 character = bare.char32At(index);
        safe.append(u_isalnum(character) || (character == ':' && keepsColons) ? character : UChar32{'_'});
    }
    std::string result;
    return safe.toUTF8String(result);
}

std::string Truncate(std::string_view value, int maxLength) {
    // `ByteOffset` would answer a negative length with the whole text, so it is refused here;
    // empty text passes with any length.
    if (maxLength < 0 && !value.empty()) throw ArgumentOutOfRangeException("The length cannot be negative.");
    // Counts characters: "naïve" cut to 3 is "naï", which is four bytes.
    return std::string(value.substr(0, ByteOffset(value, maxLength)));
}

std::string FastAppend(std::string_view str1, std::string_view str2) {
    std::string joined;
    joined.reserve(str1.size() + str2.size());
    joined.append(str1).append(str2);
    return joined;
}

bool HasUrlPrefix(std::string_view input) {
    return Strings::StartsWithIgnoreCase(input, "http://") || Strings::StartsWithIgnoreCase(input, "https://");
}

std::string FormatNumberSuffix(std::int64_t numberToFormat, int decimalPlaces) {
    std::string text = ToText(numberToFormat);
    const double precision = std::pow(10.0, decimalPlaces);
    std::int64_t unit = 1;
    // Each pass replaces the text with the count in a unit 1000 times larger, until the unit
    // exceeds the number. For 1500 and one decimal place the passes give 1500, then 1.5, and
    // 1000000 ends the loop. Zero and negative numbers never enter it and stay plain. The
    // enumerators must be declared in order of rising unit.
    for (const NumberSuffix suffix : EnumValues<NumberSuffix>()) {
        if (unit > numberToFormat) break;
        const double count = static_cast<double>(numberToFormat) / static_cast<double>(unit);
        text = Numbers::Localize(ToText(std::nearbyint(count * precision) / precision),
                                 StringTables::Shipped().SelectedLocale);
        if (suffix != NumberSuffix::P) text += EnumName(suffix);
        unit *= 1000;
    }
    return text;
}

Uri UriExtensions::Append(const Uri& uri, const std::vector<std::string>& paths) {
    return Uri::Parse(Require(Utils::JoinUriSegments(uri.AbsoluteUri(), paths)));
}

namespace Utils {

// Ten fixed decimals first, so there is a point for the trimming to stop at: 1.5 passes through
// "1.5000000000" and 2 ends as "2".
std::string TrunkFloat(float value) { return TruncateDecimalString(Numbers::ToString(value, "F10")); }

// Meant for text with a decimal point; "100" would come back as "1". When only zeros follow the
// point, the point goes too, so "0.00" gives "0". Text of nothing but zeros is returned unchanged.
std::string TruncateDecimalString(std::string_view text) {
    const std::size_t last = text.find_last_not_of('0');
    if (last == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, text[last] == '.' ? last : last + 1));
}

std::string WriteVector2(Vector2 vector) { return Format("{0:F5},{1:F5}", vector.x, vector.y); }

// For (1, 0.5, 0) truncation gives "1,0.5,0", and the other form "1.00000,0.50000,0.00000".
// Truncation keeps up to ten decimals, so it can be the more exact of the two.
std::string Vector3ToString(Vector3 vector, bool truncate) {
    if (truncate) return Format("{0},{1},{2}", TrunkFloat(vector.x), TrunkFloat(vector.y), TrunkFloat(vector.z));
    return Format("{0:F5},{1:F5},{2:F5}", vector.x, vector.y, vector.z);
}

Vector2 ReadVector2(std::string_view text) {
    // A wrong number of commas gives the zero vector, which callers can't tell from a real "0,0".
    if (std::ranges::count(text, ',') != 1) return Vector2::Zero;
    const std::vector<float> values = StringToFloatArray(text);
    return {values[0], values[1]};
}

Vector3 ReadVector3(std::string_view text) {
    return std::ranges::count(text, ',') == 2 ? FloatArrayToVector3(StringToFloatArray(text)) : Vector3::Zero;
}

Vector3 FloatArrayToVector3(std::span<const float> values) {
    return values.size() == 3 ? Vector3(values[0], values[1], values[2]) : Vector3::Zero;
}

std::string FloatArrayToString(std::span<const float> array) { return JoinText(array, ","); }

std::string IntArrayToString(std::span<const int> array) { return JoinText(array, ","); }

std::vector<float> StringToFloatArray(std::string_view text) { return ParseList<float>(text); }

std::vector<int> StringToIntArray(std::string_view text) { return ParseList<int>(text); }

std::string SubstringNoQuotes(std::string_view text) {
    // Also keeps the subtraction below from wrapping. The two characters dropped are not compared
    // with quotes.
    if (text.size() < 2) throw ArgumentOutOfRangeException("The text is too short to be quoted.");
    return std::string(text.substr(1, text.size() - 2));
}

bool ConvertStringToBool(std::string_view text) { return Strings::EqualsIgnoreCase(text, "true"); }

std::string UrlCombine(std::string_view url1, std::string_view url2) {
    // An empty part adds no slash, so the other comes back unchanged. Otherwise backslashes at the
    // seam are trimmed as well.
    return url1.empty() || url2.empty() ? FastAppend(url1, url2) : JoinWithSlash(url1, url2, "/\\");
}

std::optional<std::string> JoinUriSegments(std::string_view uri, const std::vector<std::string>& segments) {
    if (Strings::IsBlank(uri)) return std::nullopt;
    std::string joined(uri);
    // "base/" with "/a/" and "b" grows to "base/a/" and then "base/a/b". A slash at the end of the
    // last segment stays, and an empty segment leaves one there.
    for (const std::string& segment : segments) joined = JoinWithSlash(joined, segment, "/");
    return joined;
}

std::string PackDictionaryToString(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
    // Guards the reads by index below; surplus values are ignored.
    if (values.size() < keys.size()) throw ArgumentOutOfRangeException("There are fewer values than keys.");
    std::vector<std::string> pairs;
    pairs.reserve(keys.size());
    for (std::size_t index = 0; index < keys.size(); ++index)
        pairs.push_back(Format(R"("{0}":"{1}")", keys[index], values[index]));
    // Keys a, b with values 1, 2 give {"a":"1","b":"2"}. No keys give "{}", unlike the overload
    // below, which returns empty text for an empty dictionary.
    return "{" + Strings::Join(pairs, ",") + "}";
}

std::string PackDictionaryToString(const TextDictionary& dictionary) {
    using Entry = TextDictionary::value_type;
    // Both passes walk the same unchanged dictionary in the same order, so keys and values stay
    // paired.
    return dictionary.empty() ? ""
                              : PackDictionaryToString(Map(dictionary, &Entry::first), Map(dictionary, &Entry::second));
}

TextDictionary PackToDictionary(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
    TextDictionary dictionary;
    // Lists of different lengths give an empty dictionary instead of an exception. For a repeated
    // key the last value wins.
    if (keys.size() != values.size()) return dictionary;
    for (std::size_t index = 0; index < keys.size(); ++index) dictionary[keys[index]] = values[index];
    return dictionary;
}

TextDictionary PairToDictionary(std::string key, std::string value) { return {{std::move(key), std::move(value)}}; }

} // namespace Utils
} // namespace QudaPlatform
