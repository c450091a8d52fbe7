#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Collections.h"
#include "engine/math/Vector.h"
#include "engine/text/DateTime.h"
#include "engine/text/Format.h"
#include "engine/text/Uri.h"

namespace QudaPlatform {

using namespace Engine;

/// Suffix n stands for 10^(3n); `P` is written as nothing.
enum class NumberSuffix { P, K, M, B, T, Q };
DESCRIBE_ENUM(NumberSuffix, P, K, M, B, T, Q)

/// Throws for the empty text.
std::string FirstCharToUpper(std::string_view input);
/// What comes before the first `stopAt`; empty when there is none, or the text is blank.
std::string GetUntilOrEmpty(std::string_view text, std::string_view stopAt);
bool IsCommonPartName(std::string_view name);
/// Replaces by "_" whatever any of the usual file systems forbids.
std::string ToValidFileName(std::string_view text);
/// A name without accents, punctuation or a leading digit, as modelling tools need it. Throws for the empty text.
std::string ToMayaCompatibleName(std::string_view name);
/// Counts characters, not bytes.
std::string Truncate(std::string_view value, int maxLength);
std::string FastAppend(std::string_view str1, std::string_view str2);
/// Starts with "http://" or "https://", in any case.
bool HasUrlPrefix(std::string_view input);
/// "1.5K" for 1500, in the selected locale.
std::string FormatNumberSuffix(std::int64_t numberToFormat, int decimalPlaces);

std::string FormatInvariant(std::string_view text, const auto&... parameters) { return Format(text, parameters...); }

namespace UriExtensions {
Uri Append(const Uri& uri, const std::vector<std::string>& paths);
}

namespace DateTimeUtils {
inline std::int64_t ToUnixTimeSeconds(const DateTime& dateTime) { return dateTime.ToUnixSeconds(); }
} // namespace DateTimeUtils

/// Numbers are written and read in the invariant form; a part that is no number throws.
namespace Utils {

using TextDictionary = OrderedMap<std::string, std::string>;

/// Up to ten decimals, without trailing zeros.
std::string TrunkFloat(float value);
/// Drops trailing zeros and then a trailing point, so it is for texts with decimals only: "100" becomes "1".
std::string TruncateDecimalString(std::string_view text);
std::string WriteVector2(Vector2 vector);
std::string Vector3ToString(Vector3 vector, bool truncate = false);
/// These three give the zero vector for the wrong number of parts.
Vector2 ReadVector2(std::string_view text);
Vector3 ReadVector3(std::string_view text);
Vector3 FloatArrayToVector3(std::span<const float> values);
std::string FloatArrayToString(std::span<const float> array);
std::string IntArrayToString(std::span<const int> array);
std::vector<float> StringToFloatArray(std::string_view text);
std::vector<int> StringToIntArray(std::string_view text);
/// Drops the first and the last character, whatever they are.
std::string SubstringNoQuotes(std::string_view text);
bool ConvertStringToBool(std::string_view text);
bool CompareVersions(const auto& v1, const auto& v2) { return v1 == v2; }

std::string UrlCombine(std::string_view url1, std::string_view url2);
/// Nothing for a blank address.
std::optional<std::string> JoinUriSegments(std::string_view uri, const std::vector<std::string>& segments);

/// {"key":"value",...} without any escaping. Throws when there are fewer values than keys.
std::string PackDictionaryToString(const std::vector<std::string>& keys, const std::vector<std::string>& values);
/// The empty text for an empty dictionary.
std::string PackDictionaryToString(const TextDictionary& dictionary);
/// Empty unless the lists are equally long.
TextDictionary PackToDictionary(const std::vector<std::string>& keys, const std::vector<std::string>& values);
TextDictionary PairToDictionary(std::string key, std::string value);

} // namespace Utils
} // namespace QudaPlatform
