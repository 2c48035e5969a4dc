// Component types and the scalar helpers behind closeness tests and hashes.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

namespace vornik {

// Float components are x87 80-bit extended values; everything in this module
// relies on that format (64-bit significand with explicit integer bit).  Its
// mathematics is the C library's long-double functions (sqrtl, sincosl,
// atan2l, fabsl).
using py_float = long double;
using py_int = std::int64_t;

static_assert(sizeof(py_float) == 16, "long double must occupy a 16-byte slot");
static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended type");
static_assert(LDBL_MAX_EXP == 16384, "long double must be the x87 80-bit extended type");

// Optional tolerances of is_close, always passed as one record.
struct Tolerances {
    py_float rel_tol;
    py_float abs_tol;
};

inline constexpr double default_rel_tol = 1e-09;
inline constexpr double default_abs_tol = 1e-15;

// True when a and b are close: equal, or both finite and within
// |a*rel_tol|, |b*rel_tol| or |abs_tol| of each other (tested in that order).
inline bool is_close(py_float a, py_float b, Tolerances tol) {
    if (a == b) return true;
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    const py_float d = fabsl(a - b);
    const py_float ra = a * tol.rel_tol;
    if (fabsl(ra) >= d) return true;
    const py_float rb = b * tol.rel_tol;
    if (fabsl(rb) >= d) return true;
    return fabsl(tol.abs_tol) >= d;
}

// a[i] == b[i] for every i, on the 80-bit values (0.0 equals -0.0, NaN
// equals nothing).  Identical bits decide it without the x87 unit unless an
// exponent is all ones (NaN, infinity); anything else is compared there.
// (Unnormals, which no arithmetic or conversion produces, would compare
// equal to their own bits here.)
inline bool all_equal_exact(const py_float* a, const py_float* b, int n) {
    // Lanes of 16 bits: 0 to 3 the significand, 4 the sign and exponent, 5 to
    // 7 padding.
    const __m128i exponent_bits = _mm_set_epi16(0, 0, 0, 0x7fff, 0, 0, 0, 0);
    __m128i differ = _mm_setzero_si128(), largest = _mm_setzero_si128();
    for (int i = 0; i < n; ++i) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&a[i]));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&b[i]));
        differ = _mm_or_si128(differ, _mm_xor_si128(va, vb));
        largest = _mm_max_epi16(largest, _mm_and_si128(va, exponent_bits));
    }
    // Only the ten bytes of each value count, not the padding after them.
    const __m128i value_bytes = _mm_set_epi64x(0xffff, -1);
    const __m128i differing = _mm_and_si128(differ, value_bytes);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(differing, _mm_setzero_si128())) == 0xffff &&
        _mm_extract_epi16(largest, 4) != 0x7fff)
        return true;
    for (int i = 0; i < n; ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

// The 64-bit significand of an extended value, read as a signed integer.
inline py_int bitcast_float(py_float f) {
    py_int i;
    std::memcpy(&i, &f, sizeof i);
    return i;
}

// Contribution of field i of an object with `total` hashed fields:
// (num << shift) | (num >> (64 - shift)), the right shift arithmetic.  It
// is no rotation for a negative `num` (every normal float's significand,
// whose integer bit is the sign bit): the shifted-in bits are ones, so of
// such a field only its highest `shift` bits reach the hash.
inline py_int rotl_ratio(py_int num, int i, int total) {
    const int shift = (64 / total) * i;
    if (shift == 0) return num;
    const std::uint64_t left = static_cast<std::uint64_t>(num) << shift;
    const std::uint64_t right = static_cast<std::uint64_t>(num >> (64 - shift));
    return static_cast<py_int>(left | right);
}

// Hash of a main class from the numbers of its fields in declaration order.
template <int N>
inline py_int hash_numbers(const py_int (&numbers)[N]) {
    py_int h = 0;
    for (int k = 0; k < N; ++k) h ^= rotl_ratio(numbers[k], k, N);
    return h == -1 ? -2 : h;
}

// Number of one float field for hashing.  Vectors compare through double, so
// they hash the significand of the component rounded to double; transforms
// hash the significand of the 80-bit value.  Sign and exponent take no part.
inline py_int hash_number_rounded(py_float f) {
    return bitcast_float(static_cast<py_float>(static_cast<double>(f)));
}

// Copies N values (components, fields) from one array to another, which is
// either the same array or one that does not overlap it: one block copy of
// fixed size, which becomes a few register moves (a copy of extended values
// element by element becomes a call to memmove) and folds into constant
// stores when the source is a constant.
template <int N, class E>
inline void copy_values(E* out, const E* in) {
    if (out != in) std::memcpy(out, in, N * sizeof(E));
}

// Exact conversion of a wrapped integer back into signed range.
inline py_int wrap(std::uint64_t u) { return static_cast<py_int>(u); }

}  // namespace vornik
