/*
 * Pins down how the text helpers parse, format, escape and compare, and which input they refuse.
 * Most tests feed small tables of texts to a function and compare with values worked out by hand.
 * The number readers are also measured against std::from_chars on fixed and random texts, with
 * fixed seeds so that a failing text comes back on the next run. For floats, ReadBoth puts both
 * readers' answers into one string and ReadAlike compares its halves. Refusal shows in two ways,
 * an exception from the Parse functions and an empty optional from the TryParse ones.
 */
#include <gmock/gmock.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/core/ScopeExit.h"
#include "engine/math/Random.h"
#include "engine/text/DateTime.h"
#include "engine/text/Encoding.h"
#include "engine/text/Guid.h"
#include "engine/text/Languages.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "engine/text/Uri.h"
#include "engine/text/Version.h"
#include "support/engine/Processes.h"

namespace Engine {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// The values skip 2, so the tests have a number inside the range that no name covers. Combined
// values are sums of bits: 5 is Init with Progress, 9 is Init with Done.
enum class Stage { None = 0, Init = 1, Progress = 4, Done = 8 };
DESCRIBE_FLAGS(Stage, None, Init, Progress, Done)

enum class Spelling { Alpha, ALPHA, beta, Kilo };
// Alpha and ALPHA differ only in case, so a search that ignores case has two candidates, and the
// order of this list decides between them.
DESCRIBE_ENUM(Spelling, Alpha, ALPHA, beta, Kilo)

TEST(Strings, SplitTrimAndCase) {
    // An empty text still yields one empty piece, so a caller can count on at least one element
    // here.
    EXPECT_THAT(Strings::Split("", ','), ElementsAre(""));
    // Three separators make four pieces: the empty ones in the middle and at the end are kept by
    // default.
    EXPECT_THAT(Strings::Split("a,,b,", ','), ElementsAre("a", "", "b", ""));
    // The separator is matched as a whole. The text splits into "a", an empty piece and "b", and
    // Remove drops the middle one.
    EXPECT_THAT(Strings::Split("a|+||+|b", "|+|", Strings::EmptyPieces::Remove), ElementsAre("a", "b"));
    EXPECT_EQ(Strings::Trim(" \t"), "");
    EXPECT_EQ(Strings::Replace("aXXbXX", "XX", "X"), "aXbX");
    // Case mapping reaches beyond ASCII, so it cannot work on single bytes: å and æ take two bytes
    // each in UTF-8.
    EXPECT_EQ(Strings::ToUpper("blåbær"), "BLÅBÆR");
    EXPECT_TRUE(Strings::EqualsIgnoreCase("Æble", "æBLE"));
}

TEST(Strings, ATextIsBlankWhenItHasOnlyWhiteSpace) {
    for (const std::string_view text : {"", " ", " \t\n\v\f\r "}) EXPECT_TRUE(Strings::IsBlank(text)) << text;
    // The letters around tab to carriage return, a zero and a non-breaking space are no white space.
    using namespace std::string_view_literals;
    // The sv suffix keeps the length of the literal. Without it the zero character would end the
    // text, leaving an empty one, which counts as blank.
    for (const std::string_view text : {"a"sv, "  a"sv, "a  "sv, "\x08"sv, "\x0e"sv, "\0"sv, "\xc2\xa0"sv})
        EXPECT_FALSE(Strings::IsBlank(text)) << text;
    // A missing text counts as blank as well, so callers need no separate test for null.
    EXPECT_TRUE(Strings::IsNullOrBlank(std::nullopt));
    EXPECT_FALSE(Strings::IsNullOrBlank(std::string("x")));
}

TEST(Numbers, ParsingIsStrictButAllowsBlanksSignsAndGroups) {
    EXPECT_EQ(Numbers::Parse<int>(" +12 "), 12);
    EXPECT_EQ(Numbers::Parse<float>("\t0.5"), 0.5f);
    EXPECT_EQ(Numbers::Parse<float>("2\r\n"), 2.0f);
    // Group commas are dropped wherever they stand between digits of the whole part, not just at
    // every third one: "1,5.25e1" reads as 15.25 times 10, which is 152.5.
    EXPECT_EQ(Numbers::Parse<float>("1,5.25e1"), 152.5f);
    // Floats out of range do not throw: too small becomes zero and too large becomes infinity with
    // its sign. Integers out of range throw, as the checks further down show.
    EXPECT_EQ(Numbers::Parse<float>("1e-60"), 0.0f);
    EXPECT_EQ(Numbers::Parse<float>("-1e60"), -std::numeric_limits<float>::infinity());
    for (const char* text : {"", "+", "+-1", "1.0", "1 2", "0x1"})
        EXPECT_THROW(Numbers::Parse<int>(text), FormatException) << text;
    // A comma needs a digit before it and may not follow the decimal point, and an exponent needs
    // digits.
    for (const char* text : {"", ",1", "1.5,2", "1e", "1f"})
        EXPECT_THROW(Numbers::Parse<float>(text), FormatException) << text;
    // One more than the largest int. The text is well formed, so the error is an overflow and not
    // a format error.
    EXPECT_THROW(Numbers::Parse<int>("2147483648"), OverflowException);
    // A negative number for an unsigned type is likewise out of range, not malformed, and does not
    // wrap around.
    EXPECT_THROW(Numbers::Parse<std::uint64_t>("-1"), OverflowException);
}

TEST(Numbers, IntegersOfEveryLengthReadAsTheStandardLibraryReadsThem) {
    // The first argument only carries the type to read, its value is never used.
    const auto checkOne = [](auto zero, std::string_view text) {
        using T = decltype(zero);
        T standard{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), standard);
        // std::from_chars succeeds on a leading number and stops at the first other letter, while
        // TryParse wants the whole text. For "12x" it reads 12 but ends before the x, so the
        // expected answer is none.
        const bool whole = error == std::errc{} && end == text.data() + text.size();
        EXPECT_EQ(Numbers::TryParse<T>(text), whole ? std::optional(standard) : std::nullopt) << text;
    };
    // Each text goes to four types, so that the same digits can fit one and overflow another:
    // 4294967295 is too large for int but is the largest unsigned value. The texts hold only
    // digits and an x, since the strict reader also accepts blanks and a plus sign, which
    // std::from_chars refuses.
    const auto check = [&](std::string_view text) {
        checkOne(0, text);
        checkOne(0u, text);
        checkOne(std::int64_t(0), text);
        checkOne(std::uint64_t(0), text);
    };
    // Digits of every length up to past each type's range, the largest values and the first beyond them.
    RandomGenerator random(7);
    // The largest 64-bit unsigned value has 20 digits, so 21 goes one digit past every type.
    for (int length = 1; length <= 21; ++length) {
        for (int round = 0; round < 200; ++round) {
            std::string text;
            // Range leaves out its upper bound, so this gives the digits 0 to 9.
            for (int letter = 0; letter < length; ++letter) text += static_cast<char>('0' + random.Range(0, 10));
            // Four of the 200 rounds end in a letter that is no digit. At length 1 the text is
            // then nothing but that letter.
            if (round % 50 == 0) text.back() = 'x';
            check(text);
        }
    }
    // The last text is longer than most numbers that fit, yet its value is 1: leading zeros must
    // not count towards overflow.
    for (const char* text :
         {"2147483647", "2147483648", "4294967295", "4294967296", "9223372036854775807", "9223372036854775808",
          "18446744073709551615", "18446744073709551616", "000000000000000000001"}) {
        check(text);
    }
}

/// Both readers' answers to one text, the value as bits, so that a sign of zero or a last bit counts.
std::string ReadBoth(std::string_view text) {
    // Writes how many characters were read, the error code and the bits of the value. For "12abc"
    // that is "2 0 41400000": two characters, no error, and 12 as a float.
    const auto describe = [&](std::from_chars_result result, float value) {
        return fmt::format("{} {} {:08x}", result.ptr - text.data(), static_cast<int>(result.ec),
                           std::bit_cast<std::uint32_t>(value));
    };
    // Both start from the same odd value because std::from_chars leaves it alone on failure. A
    // reader that writes something before it fails then shows up as different bits.
    float standard = 7, ours = 7;
    const char* const first = text.data();
    const char* const last = first + text.size();
    return describe(std::from_chars(first, last, standard), standard) + " | " +
           describe(Numbers::FromChars(first, last, ours), ours);
}

// Takes the joined string rather than two values, so that a failure prints both answers side by
// side. With the empty description, gmock makes one from the matcher's name.
MATCHER(ReadAlike, "") {
    const auto halves = Strings::Split(arg, " | ");
    return halves.size() == 2 && halves.front() == halves.back();
}

TEST(Numbers, FloatsReadAsTheStandardLibraryReadsThem) {
    // 0.5000000298023224 lies just above the halfway point between 0.5 and the next float, and its nearest double
    // is that point: rounded once more, the double would give 0.5.
    for (const char* text : {"0",
                             "-0",
                             "0.0",
                             "-0.000",
                             "1",
                             "-1",
                             "12.5",
                             "0.70710678",
                             "-0.70710678",
                             "3.1415927",
                             "16777216",
                             "16777217",
                             "16777219",
                             "1677721.6",
                             "1.6777217",
                             "-0.0000000001",
                             "0.00000000001",
                             "0.00000002147",
                             "0.9999999999",
                             "9999999.999",
                             "9007199254740993",
                             "0.5000000298023224",
                             "0.5000000298023223",
                             "1.00000005960464478",
                             "123456789012345678",
                             "1234567890123456789",
                             "12345678901234567890",
                             "0.1234567890123456789012",
                             "0.00000000000000000000001",
                             "1.",
                             ".5",
                             "-.5",
                             ".",
                             "-",
                             "-.",
                             "+1",
                             " 1",
                             "1 ",
                             "1,5",
                             "1.5.5",
                             "1..5",
                             "1e5",
                             "1E-5",
                             "1e",
                             "1e+",
                             "2.5e-3x",
                             "1e-45",
                             "1e-46",
                             "7e-39",
                             "1e38",
                             "3.4028236e38",
                             "1e39",
                             "-1e39",
                             "nan",
                             "-nan",
                             "NaN",
                             "inf",
                             "-Infinity",
                             "infx",
                             "0x1p3",
                             "x",
                             "",
                             "--1",
                             "12abc",
                             "٣"})
        EXPECT_THAT(ReadBoth(text), ReadAlike()) << text;

    // Random texts of the letters that numbers are made of, decimals close to the halfway point between two floats,
    // and random decimals of every length.
    RandomGenerator random(25);
    // Zero stands here four times, so that leading and trailing zeros come up more often than the
    // other digits.
    const std::string_view letters = "0123456789000.-+eE, n";
    // The remainder by three picks the kind of text, which gives 50,000 of each.
    for (int round = 0; round < 150'000; ++round) {
        std::string text;
        if (round % 3 == 0) {
            // Lengths run from 0 to 11, so the empty text comes up too.
            const int length = random.Range(0, 12);
            for (int letter = 0; letter < length; ++letter)
                text += letters[static_cast<std::size_t>(random.Range(0, static_cast<int>(letters.size())))];
        } else if (round % 3 == 1) {
            // The value stays below the 2e6 that nextafter aims at, so the neighbour is the next
            // float above it.
            const float below = random.Range(0.001f, 1e6f);
            // The midpoint of two neighbouring floats needs just one bit more than a float has, so
            // the double holds it exactly.
            const double halfway = (double(below) + double(std::nextafter(below, 2e6f))) / 2;
            // With 15 to 19 significant digits the text is at times the midpoint itself and at
            // times a little above or below it, where a reader that rounds twice picks the wrong
            // neighbour.
            text = fmt::format("{:.{}g}", halfway, random.Range(15, 20));
        } else {
            text = random.Range(0, 4) == 0 ? "-" : "";
            const int length = random.Range(1, 24);
            for (int letter = 0; letter < length; ++letter) text += static_cast<char>('0' + random.Range(0, 10));
            // The point may land anywhere from before the first character to after the last.
            // Before a minus it makes a text such as ".-12", which both readers must refuse alike.
            text.insert(static_cast<std::size_t>(random.Range(0, static_cast<int>(text.size()) + 1)), ".");
        }
        // Stops at the first difference, as a broken reader could otherwise report many thousands
        // of them.
        ASSERT_THAT(ReadBoth(text), ReadAlike()) << text;
    }
}

TEST(Format, FillsPlaceholders) {
    // Doubled braces stand for one, so "{{{3}}}" is a brace, the placeholder and a brace. A bool
    // is written with a capital, an empty optional as nothing, and 0.1f with its short digits
    // instead of those of its exact value.
    EXPECT_EQ(Format("{0} {1} {2} {{{3}}} [{4}]", 0.1f, true, 2.0f, "x", std::optional<int>()), "0.1 True 2 {x} []");
    // F2 keeps its two decimals after rounding 0.999 up to 1.00, while the # in 0.# drops a
    // decimal that turned out as zero.
    EXPECT_EQ(Format("{0:F2} {0:0.#} {1:N0} {1:N1}", 0.999f, -1234567), "1.00 1 -1,234,567 -1,234,567.0");
    // At one decimal -0.01 rounds to zero and loses its minus sign. A positive width aligns to the
    // right and a negative one to the left.
    EXPECT_EQ(Format("{0:D3} {0:000} {1:X2} {2:F1} {3:P0}|{0,3}|{0,-3}|", 7, 255, -0.01, 0.5),
              "007 007 FF 0.0 50 %|  7|7  |");
    // 26 hours become one day and two hours, with a single sign in front of the whole. The
    // fraction has seven digits, and is left out when it is zero.
    EXPECT_EQ(Format("{0} {1}", -(26h + 1500ms), 0s), "-1.02:00:01.5000000 00:00:00");
    EXPECT_EQ(Numbers::Localize("1,234.5", "de-DE"), "1.234,5");
    // There is one argument, so index 1 is already out of range. The others are lone braces, a
    // missing or non-numeric index and an unknown format letter.
    for (const char* format : {"{1}", "{", "}", "{}", "{a}", "{0:Q}"})
        EXPECT_THROW(Format(format, 1), FormatException) << format;
}

TEST(EnumTable, NamesValuesAndFlags) {
    // Zero gives its own name, a sum gives its parts in order, and a value with an unnamed bit
    // falls back to its number.
    EXPECT_EQ(Format("{0}|{1}|{2}", Stage::None, Stage(5), Stage(2)), "None|Init, Progress|2");
    // Names may come in any order and, with true, in any case: 8 for Done and 1 for Init make 9.
    EXPECT_EQ(EnumFromName<Stage>("done, INIT", true), Stage(9));
    EXPECT_EQ(EnumFromName<Stage>("done"), std::nullopt);
    // A number that no name covers is refused instead of being cast to the enum.
    EXPECT_EQ(EnumFromNumber<Stage>(2), std::nullopt);
}

TEST(EnumTable, TheExactSpellingWinsThenTheFirstInAnyCase) {
    // The Kelvin sign takes three bytes in UTF-8 and the K it matches takes one, so texts of
    // different byte length can be equal and a quick length check would be wrong. Shorter, longer
    // and padded texts must still fail.
    const std::vector<std::pair<std::string_view, std::optional<Spelling>>> cases = {{"ALPHA", Spelling::ALPHA},
                                                                                     {"alpha", Spelling::Alpha},
                                                                                     {"aLpHa", Spelling::Alpha},
                                                                                     {"BETA", Spelling::beta},
                                                                                     // The Kelvin sign folds to a k.
                                                                                     {"\u212Ailo", Spelling::Kilo},
                                                                                     {"bet", std::nullopt},
                                                                                     {"betas", std::nullopt},
                                                                                     {"", std::nullopt},
                                                                                     {"beta ", std::nullopt}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(EnumFromName<Spelling>(text, true), expected) << text;
    EXPECT_EQ(EnumFromName<Spelling>("BETA"), std::nullopt);
    EXPECT_EQ(EnumFromName<Spelling>("ALPHA"), Spelling::ALPHA);
}

TEST(DateTime, ReadsAndWritesIso8601) {
    // Offsets are taken off to reach UTC, so half past midnight at +01:00 falls on the day before.
    // Digits past the seventh are cut, not rounded: .123456789 becomes .1234567. Where the offset
    // would push the time outside the years 1 to 9999, the result stays at the first or last
    // instant.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-02-29", "2024-02-29T00:00:00Z"},
        {"2024-03-05T13:02:10.120", "2024-03-05T13:02:10.12Z"},
        {"2024-01-01T00:30:00.123456789+01:00", "2023-12-31T23:30:00.1234567Z"},
        {"0001-01-01T00:00:00+01:00", "0001-01-01T00:00:00Z"},
        {"9999-12-31T23:59:59-01:00", "9999-12-31T23:59:59.9999999Z"},
    };
    for (const auto& [text, written] : cases) {
        EXPECT_EQ(DateTime::Parse(text).ToString(), written);
        // What is written must be readable again.
        EXPECT_TRUE(DateTime::TryParse(written)) << written;
    }
    // Refused are a leap day in a common year, single-digit parts, hour 24 and letters after the
    // zone.
    for (const char* text : {"", "2023-02-29", "2024-1-1", "2024-01-01T24:00:00", "2024-01-01T00:00:00Zx"}) {
        EXPECT_EQ(DateTime::TryParse(text), std::nullopt) << text;
    }
}

TEST(DateTime, ShowsTheSameInstantInTheLocalZone) {
    // The tests after it find the zone that it found, which the C library reads again once it is back.
    const ScopeExit readZoneAgain([] { tzset(); });
    // POSIX counts the offset westwards, so the minus means five and a half hours ahead of UTC.
    const Testing::EnvironmentVariable zone("TZ", "TEST-5:30");
    tzset();
    const DateTime date(2024, 3, 5, 20, 2, 3);
    // Equality compares the instant, so moving to another zone does not change it.
    EXPECT_EQ(date.ToLocal(), date);
    // 20:02:03 plus 5:30 is 01:32:03 on the next day.
    EXPECT_EQ(date.ToLocal().ToString("o"), "2024-03-06T01:32:03.0000000+05:30");
    // The quoted d is a plain letter and not the day. The date itself is still in UTC, so the hour
    // is 8 PM.
    EXPECT_EQ(Format("{0:yyyy'-'MM'd'_h:mm tt}", date), "2024-03d_8:02 PM");
}

TEST(Guid, NewOnesDifferAndReadBack) {
    const Guid guid = Guid::NewGuid();
    // The fixed 4 marks a random GUID, and the digit after the third dash may only be 8, 9, a or
    // b, which is the standard variant.
    EXPECT_THAT(guid.ToString(),
                testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_NE(guid, Guid::NewGuid());
    EXPECT_EQ(Guid::Parse(Strings::ToUpper(guid.ToString())), guid);
    // The length is right for a GUID without dashes, so only the letters can be the reason for
    // refusal.
    EXPECT_EQ(Guid::TryParse(std::string(32, 'g')), std::nullopt);
}

TEST(Encoding, RoundTripsAndRefusesDamage) {
    // Lengths 0 to 3 cover every padding: none, two signs, one sign, and none again.
    for (const char* text : {"", "a", "ab", "abc"}) EXPECT_EQ(FromBase64(ToBase64(AsBytes(text))), ToBytes(text));
    // In turn: missing padding, too much of it, a letter after it, and a letter outside the
    // alphabet.
    for (const char* text : {"YQ", "Y===", "YQ=a", "Y*Jj"}) EXPECT_THROW(FromBase64(text), FormatException) << text;

    const Bytes plain(5'000'000, 'x');
    const Bytes packed = CompressBrotli(plain);
    EXPECT_TRUE(DecompressBrotli(packed) == plain);
    EXPECT_THROW(DecompressBrotli(packed, 1000), FormatException);
    // A stream that lacks its last byte is refused as a whole, not returned as far as it got.
    EXPECT_THROW(DecompressBrotli(ByteView(packed).first(packed.size() - 1)), FormatException);
}

TEST(Encoding, UnpacksBrotliUpToItsLimitAndNotAByteMore) {
    const Bytes plain(100'000, 'x');
    const Bytes packed = CompressBrotli(plain);
    // The limit counts unpacked bytes and is inclusive: exactly 100,000 pass, and a limit one
    // lower throws.
    EXPECT_EQ(DecompressBrotli(packed, plain.size()).size(), plain.size());
    EXPECT_THROW(DecompressBrotli(packed, plain.size() - 1), FormatException);

    // What unpacks to a gigabyte is packed piece by piece into less than a megabyte, and refused at the limit at once.
    BrotliPacker packer(1);
    const Bytes piece(std::size_t{1} << 20, ' ');
    // 1024 pieces of one MiB each make the gigabyte without ever holding it in memory.
    for (int index = 0; index < 1024; ++index) packer.Add(piece);
    const Bytes bomb = packer.Finish();
    EXPECT_LT(bomb.size(), piece.size());
    EXPECT_THROW(DecompressBrotli(bomb, std::size_t{16} << 20), FormatException);
    BrotliPacker small;
    small.Add(AsBytes("brick "));
    // Pieces join into one stream, and nothing marks where one ended.
    small.Add(AsBytes("by brick"));
    EXPECT_EQ(AsText(DecompressBrotli(small.Finish())), "brick by brick");
}

TEST(Uri, AQueryValueIsReplacedOnceOrAdded) {
    // The first matching key takes the new value in its place and later ones are removed, while
    // the other pairs keep their escapes. A key without a value gets one, and a fragment stays
    // behind the query.
    const struct {
        const char* Address;
        const char* Expected;
    } cases[] = {
        {"https://shop.test/p?a=1&code=old&b=x%20y&code=again", "https://shop.test/p?a=1&code=n%C3%A9w%20%26&b=x%20y"},
        {"https://shop.test/p", "https://shop.test/p?code=n%C3%A9w%20%26"},
        {"https://shop.test/p?code#top", "https://shop.test/p?code=n%C3%A9w%20%26#top"},
    };
    for (const auto& [address, expected] : cases) {
        const Uri changed = Uri::Parse(address).WithQueryValue("code", "néw &");
        EXPECT_EQ(changed.AbsoluteUri(), expected);
        // Reading undoes the escapes, so the caller gets back the text that was put in.
        EXPECT_EQ(changed.QueryValue("code"), "néw &");
    }
}

TEST(Languages, LocalesAreNamedInTheLanguageAsked) {
    // Both the dash and the underscore separate language from region. An empty locale gives an
    // empty name, not an error.
    const struct {
        const char* Locale;
        const char* In;
        const char* Name;
    } cases[] = {{"de-AT", "en", "German (Austria)"},
                 {"fr", "en", "French"},
                 {"pt_BR", "en", "Portuguese (Brazil)"},
                 {"en-GB", "de", "Englisch (Vereinigtes Königreich)"},
                 {"", "en", ""}};
    for (const auto& [locale, in, name] : cases) EXPECT_EQ(Languages::DisplayName(locale, in), name) << locale;
}

TEST(Version, ReadsTwoToFourPartsAndOrdersThem) {
    // The number of parts is remembered, so two parts are not written out as four.
    EXPECT_EQ(Version::Parse("1.2").ToString(), "1.2");
    EXPECT_EQ(Version::Parse("10.0.3.4"), (Version{10, 0, 3, 4}));
    // A missing part sorts below a zero, so these two are not equal.
    EXPECT_LT(Version::Parse("1.2"), Version::Parse("1.2.0"));
    // Parts compare as numbers: 10 is above 9, though it would sort before it as text.
    EXPECT_LT(Version::Parse("1.9.9"), Version::Parse("1.10"));
    // The last one has the right form but its first part does not fit, and TryParse answers that
    // with nothing as well.
    for (const char* text : {"", "1", "1.2.3.4.5", "1..2", "1.-2", "1.2a", " 1.2", "1.2.", "99999999999.0"})
        EXPECT_FALSE(Version::TryParse(text)) << text;
    EXPECT_THROW(Version::Parse("v1"), FormatException);
}

TEST(Uri, NormalisesAndEscapes) {
    // Scheme and host go to lower case, the default port of https disappears, "a/.." cancels out,
    // and the space and é are escaped. The existing %26 stays as it is, since decoding it would
    // split the query value.
    const Uri uri = Uri::Parse("HTTPS://Example.test:443/a/../set 1/é.png?v=a%26b#top");
    EXPECT_EQ(uri.AbsoluteUri(), "https://example.test/set%201/%C3%A9.png?v=a%26b#top");
    // Each segment keeps its closing slash and its escapes.
    EXPECT_THAT(uri.Segments(), ElementsAre("/", "set%201/", "%C3%A9.png"));
    EXPECT_EQ(uri.QueryValue("v"), "a&b");
    EXPECT_EQ(Uri::Parse("ws://localhost:81").AbsoluteUri(), "ws://localhost:81/");
    // An absolute file path is taken literally, so %20 and the question mark belong to the file's
    // name.
    EXPECT_EQ(Uri::Parse("/data/50%20?.png").LocalPath(), "/data/50%20?.png");
    EXPECT_EQ(Uri::EscapeDataString("a b/+~"), "a%20b%2F%2B~");
    for (const char* text : {"", "images/a.png", "http://"}) EXPECT_EQ(Uri::TryParse(text), std::nullopt) << text;
}

} // namespace
} // namespace Engine
