#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace Tavo::MekLib {

/// A text of the model that lives in the model's arena (or is a literal), so that holding it costs no allocation and
/// dropping it costs nothing. It reads as a `std::string_view`, and turns into a `std::string` where one is wanted,
/// as a copy that outlives the model.
class Text {
public:
    constexpr Text() = default;
    /// Only literals, whose characters live as long as the program; other texts come from `Arena::NewText`.
    template <std::size_t N>
    constexpr Text(const char (&literal)[N]) : _characters(literal), _size(N - 1) {}

    constexpr operator std::string_view() const { return {_characters, _size}; }
    operator std::string() const { return {_characters, _size}; }
    constexpr std::string_view View() const { return *this; }

    constexpr const char* data() const { return _characters; }
    /// The characters are followed by a zero.
    constexpr const char* c_str() const { return _characters; }
    constexpr std::size_t size() const { return _size; }
    constexpr bool empty() const { return _size == 0; }
    constexpr const char* begin() const { return _characters; }
    constexpr const char* end() const { return _characters + _size; }

    friend constexpr bool operator==(Text left, std::string_view right) { return left.View() == right; }
    friend constexpr auto operator<=>(Text left, std::string_view right) { return left.View() <=> right; }
    friend constexpr bool operator==(Text left, Text right) { return left.View() == right.View(); }
    friend constexpr auto operator<=>(Text left, Text right) { return left.View() <=> right.View(); }
    friend constexpr bool operator==(Text left, const char* right) { return left.View() == right; }

    friend std::string operator+(std::string left, Text right) { return left.append(right); }
    friend std::string operator+(Text left, std::string_view right) { return std::string(left).append(right); }
    friend std::string operator+(Text left, const char* right) { return std::string(left).append(right); }
    friend std::string operator+(const char* left, Text right) { return std::string(left).append(right); }
    friend std::ostream& operator<<(std::ostream& stream, Text text) { return stream << text.View(); }

private:
    friend class Arena;
    constexpr Text(const char* characters, std::size_t size)
        : _characters(characters), _size(static_cast<std::uint32_t>(size)) {}

    const char* _characters = "";
    std::uint32_t _size = 0;
};

} // namespace Tavo::MekLib

template <>
struct std::hash<Tavo::MekLib::Text> : std::hash<std::string_view> {};
