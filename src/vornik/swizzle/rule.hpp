// The swizzle names of a vector class, worked out at compile time.
//
// The alphabet of a class of dimension N is its component letters x, y, z, w
// (as far as N goes) followed by `o` (the constant 0) and `l` (the constant
// 1).  The swizzles are all words of 2 to 4 letters over that alphabet except
// those made only of `o` and `l`, ordered by length and then like an odometer
// over the alphabet, the last letter turning fastest.  The words that use
// every component letter once are the permutations; only they are writable.
#pragma once

#include <array>
#include <cstddef>

namespace vornik::swizzle {

// A letter: the receiver's component 0 to 3, or one of the constants.
inline constexpr int zero = 4;  // `o`
inline constexpr int one = 5;   // `l`

inline constexpr int min_length = 2;
inline constexpr int max_length = 4;

struct Word {
    // "." followed by the name: the member part of a traceback entry's name,
    // and from its second character on the property's name.
    char text[max_length + 2];
    int letters[max_length];
    int length;
    bool writable;
    // How many lines this word's getter stands below the block's first.
    int line;

    constexpr const char* name() const { return text + 1; }
    constexpr const char* member() const { return text; }
};

constexpr int power(int base, int exponent) {
    int p = 1;
    while (exponent-- > 0) p *= base;
    return p;
}

// (N + 2)^L words of each length, less the 2^L made only of `o` and `l`.
constexpr int word_count(int n) {
    int count = 0;
    for (int length = min_length; length <= max_length; ++length) count += power(n + 2, length) - power(2, length);
    return count;
}

constexpr int factorial(int n) { return n < 2 ? 1 : n * factorial(n - 1); }

// The letter at place `digit` of the alphabet of a class of dimension n.
constexpr int alphabet_letter(int n, int digit) { return digit < n ? digit : digit == n ? zero : one; }
constexpr char letter_char(int letter) { return "xyzwol"[letter]; }

template <int N>
constexpr std::array<Word, word_count(N)> make_words() {
    std::array<Word, word_count(N)> words{};
    const int base = N + 2;
    int i = 0;
    for (int length = min_length; length <= max_length; ++length) {
        for (int odometer = 0; odometer < power(base, length); ++odometer) {
            Word w{};
            w.length = length;
            w.text[0] = '.';
            int uses[4] = {};
            bool any_component = false;
            for (int k = 0, rest = odometer; k < length; ++k) {
                const int place = power(base, length - 1 - k);
                const int letter = alphabet_letter(N, rest / place);
                rest %= place;
                w.letters[k] = letter;
                w.text[k + 1] = letter_char(letter);
                if (letter < N) {
                    any_component = true;
                    ++uses[letter];
                }
            }
            if (!any_component) continue;
            w.writable = length == N;
            for (int c = 0; c < N; ++c) w.writable = w.writable && uses[c] == 1;
            words[i++] = w;
        }
    }
    // Each getter takes 6 + L lines, and a writable word's setter 4 + L more.
    for (std::size_t j = 1; j < words.size(); ++j) {
        const Word& before = words[j - 1];
        words[j].line = before.line + 6 + before.length + (before.writable ? 4 + before.length : 0);
    }
    return words;
}

template <int N>
inline constexpr auto words = make_words<N>();

// The places of the writable words in the block, in block order.
template <int N>
inline constexpr auto writable_places = [] {
    std::array<int, factorial(N)> places{};
    int j = 0;
    for (int i = 0; i < static_cast<int>(words<N>.size()); ++i)
        if (words<N>[i].writable) places[j++] = i;
    return places;
}();

}  // namespace vornik::swizzle
