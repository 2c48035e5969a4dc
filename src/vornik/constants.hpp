// Interned names, message texts, number constants and cached builtins.
//
// Every Python str and int the module uses as a constant at run time is
// declared once as a `Constant` (usually next to the code that uses it) and
// made at start-up; run-time code only reads the ready object.
#pragma once

#include <Python.h>

#include "fixed_string.hpp"

namespace vornik {

class Constant {
public:
    Constant(const Constant&) = delete;
    Constant& operator=(const Constant&) = delete;

    PyObject* get() const { return object_; }

    // Makes every declared constant; false with an exception set on failure.
    static bool make_all();

protected:
    enum class Form : unsigned char { Name, Message, Int };
    // Registers the constant, to be made by `make_all`.
    Constant(Form form, const char* text, long number);

private:
    PyObject* make() const;

    const char* text_;
    long number_;
    Form form_;
    PyObject* object_ = nullptr;
    Constant* next_;
};

// An identifier (an interned str), a message text (a str, not interned) and
// an int.
struct Name : Constant {
    explicit Name(const char* text) : Constant(Form::Name, text, 0) {}
};
struct Message : Constant {
    explicit Message(const char* text) : Constant(Form::Message, text, 0) {}
};
struct Int : Constant {
    explicit Int(long value) : Constant(Form::Int, nullptr, value) {}
};

// The int `Value`, one object wherever it is used.
template <long Value>
inline Int int_constant{Value};

// Constants shared by the whole module.
namespace k {
extern PyObject* empty_tuple;
extern PyObject* empty_str;  // the format spec of an argument's text

// The module's name, and the prefix it gives the qualified name of everything
// in it (vornik._vornik.Vec2).
inline constexpr FixedString module_name_text = "vornik._vornik";
inline constexpr auto module_prefix = concat<module_name_text, ".">;
extern Name module_name;  // module_name_text, interned
extern Name rel_tol, abs_tol, origin;
extern Name pyx_type, pyx_checksum, pyx_state;
extern Name pyx_vtable, test;
extern Message dot;  // "."
}  // namespace k

// Builtins looked up once at start-up; later rebinding in `builtins` does
// not affect the module.
namespace builtin {
extern PyObject* staticmethod;
extern PyObject* TypeError;
extern PyObject* KeyError;
extern PyObject* IndexError;

// Looks staticmethod, TypeError, KeyError, StopIteration and IndexError up
// in that order; NameError for a missing one.  StopIteration is only
// required to be there: nothing calls it, so it is not kept.
bool look_up(PyObject* builtins_module);
}  // namespace builtin

// Exec step 5: the empty tuple and str, then every declared constant.
bool make_constants();

}  // namespace vornik
