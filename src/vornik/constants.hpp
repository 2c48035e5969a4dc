// Interned names, message texts, number constants and cached builtins.
//
// Every Python string the module uses at run time is declared once as a
// `Text` (usually next to the code that uses it) and made at start-up;
// run-time code only reads the ready object.
#pragma once

#include <Python.h>

namespace vornik {

class Text {
public:
    // Registers the text; `identifier` texts are interned.
    Text(const char* text, bool identifier);
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    PyObject* get() const { return object_; }

    // Makes every registered text; false with an exception set on failure.
    static bool make_all();

private:
    const char* text_;
    bool identifier_;
    PyObject* object_ = nullptr;
    Text* next_;
};

// An identifier (interned) and a message text (not interned).
struct Name : Text {
    explicit Name(const char* text) : Text(text, true) {}
};
struct Message : Text {
    explicit Message(const char* text) : Text(text, false) {}
};

// Constants shared by the whole module.
namespace k {
extern PyObject* empty_tuple;
extern PyObject* empty_str;  // the format spec of an argument's text
extern PyObject* int_for_dimension[5];  // 2, 3 and 4 at their own index

extern Name module_name;  // "vornik._vornik"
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

// Layout checksums: three accepted tags per field set (SHA-256, SHA-1, MD5).
enum class FieldSet { Vec2, Vec3, Vec4, Iter2, Iter3, Iter4, Transform2D, Transform3D, Count };

namespace checksum {
// The written (SHA-256) tag of a field set as the int object made at
// start-up.
PyObject* written_int(FieldSet set);
// Whether `tag` is one of the three accepted tags of a field set.
bool accepts(FieldSet set, long tag);
// The mismatch message of a field set ("Incompatible checksums (0x%x vs ...").
const Message& mismatch(FieldSet set);

bool make_ints();  // the written tags' ints (with the other number constants)
}  // namespace checksum

// Exec step 5: empty objects, every text, the number constants.
bool make_constants();

}  // namespace vornik
