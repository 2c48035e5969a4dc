// The text of a double exactly as Python's repr() writes it: the shortest
// digits that read back as the same double, fixed notation for decimal
// exponents from -5 to 15, otherwise d.ddde+XX, ".0" on whole numbers,
// "inf", "-inf", "nan" and "-0.0".
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vornik {

// Longest text: sign, 17 digits, point, "e-308": 25 characters.
inline constexpr int float_text_max = 32;

// Writes the text at `out` and returns its end.
inline char* float_text(char* out, double value) {
    if (std::isnan(value)) return std::copy_n("nan", 3, out);
    if (std::signbit(value)) *out++ = '-';
    value = std::fabs(value);
    if (std::isinf(value)) return std::copy_n("inf", 3, out);
    if (value == 0) return std::copy_n("0.0", 3, out);

    // Shortest round-trip digits in scientific form: d[.ddd]e[+-]XX.
    char sci[float_text_max];
    char* end = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr;
    char digits[20];
    int ndigits = 0;
    const char* p = sci;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[ndigits++] = *p;
    int exponent = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    const int point = exponent + 1;  // digits = 0.d1d2... * 10**point

    if (point <= -4 || point > 16) {
        *out++ = digits[0];
        if (ndigits > 1) {
            *out++ = '.';
            out = std::copy_n(digits + 1, ndigits - 1, out);
        }
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) *out++ = '0';
        return std::to_chars(out, out + 4, magnitude).ptr;
    }
    if (point <= 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -point, '0');
        return std::copy_n(digits, ndigits, out);
    }
    if (ndigits <= point) {
        out = std::copy_n(digits, ndigits, out);
        out = std::fill_n(out, point - ndigits, '0');
        return std::copy_n(".0", 2, out);
    }
    out = std::copy_n(digits, point, out);
    *out++ = '.';
    return std::copy_n(digits + point, ndigits - point, out);
}

}  // namespace vornik
