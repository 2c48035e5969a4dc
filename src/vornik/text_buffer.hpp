// Texts built in a fixed buffer and made a str once: the reprs.  Float values
// are written as Python's own float repr writes them rounded to double.
#pragma once

#include <Python.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string_view>

#include "float_text.hpp"
#include "scalar.hpp"

namespace vornik {

template <std::size_t Size>
class TextBuffer {
public:
    void append(std::string_view text) { end_ = std::copy(text.begin(), text.end(), end_); }
    void append(py_float value) { end_ = float_text(end_, static_cast<double>(value)); }
    void append(py_int value) { end_ = std::to_chars(end_, end_ + 24, value).ptr; }

    // The values separated by ", ".
    template <class E>
    void append_list(const E* values, int n) {
        for (int i = 0; i < n; ++i) {
            if (i) append(", ");
            append(values[i]);
        }
    }

    // A new str of the text, or null with an exception set.
    PyObject* str() const { return PyUnicode_FromStringAndSize(chars_, end_ - chars_); }

private:
    char chars_[Size];
    char* end_ = chars_;
};

// Room for one value in a TextBuffer, with its separator.
inline constexpr std::size_t text_per_value = float_text_max + 2;

}  // namespace vornik
