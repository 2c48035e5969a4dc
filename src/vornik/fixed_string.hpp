// Compile-time strings: literals usable as template arguments and joined at
// compile time, so that names derived from a class name exist once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace vornik {

template <std::size_t N>
struct FixedString {
    char chars[N]{};
    constexpr FixedString() = default;
    constexpr FixedString(const char (&s)[N]) { std::copy_n(s, N, chars); }
    static constexpr std::size_t size = N - 1;
    constexpr const char* c_str() const { return chars; }
    constexpr std::string_view view() const { return {chars, size}; }
};

template <FixedString... Parts>
inline constexpr auto concat = [] {
    FixedString<(Parts.size + ... + 0) + 1> out;
    char* p = out.chars;
    ((p = std::copy_n(Parts.chars, Parts.size, p)), ...);
    *p = '\0';
    return out;
}();

}  // namespace vornik

namespace vornik {

// One of two compile-time strings (their sizes may differ).
template <bool Condition, FixedString IfTrue, FixedString IfFalse>
inline constexpr auto select = IfTrue;
template <FixedString IfTrue, FixedString IfFalse>
inline constexpr auto select<false, IfTrue, IfFalse> = IfFalse;

}  // namespace vornik
