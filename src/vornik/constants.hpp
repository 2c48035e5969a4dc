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
    const char* c_str() const { return text_; }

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
extern PyObject* empty_bytes;
extern PyObject* empty_str;  // the format spec of an argument's text
extern PyObject* int_2;
extern PyObject* int_3;
extern PyObject* int_4;
extern PyObject* int_for_dimension[5];  // 2, 3 and 4 at their own index

extern Name module_name;  // "vornik._vornik"
extern Name rel_tol, abs_tol, origin;
extern Name pyx_type, pyx_checksum, pyx_state;
extern Name pyx_vtable, test;
extern Name x, y, z, w;
extern Message dot;  // "."
}  // namespace k

// Builtins looked up once at start-up; later rebinding in `builtins` does
// not affect the module.
namespace builtin {
extern PyObject* staticmethod;
extern PyObject* TypeError;
extern PyObject* KeyError;
extern PyObject* StopIteration;
extern PyObject* IndexError;

// Looks the five builtins up in order; NameError for a missing one.
bool look_up(PyObject* builtins_module);
}  // namespace builtin

// Layout checksums: three accepted tags per field set (SHA-256, SHA-1, MD5).
enum class FieldSet { Vec2, Vec3, Vec4, Iter2, Iter3, Iter4, Transform2D, Transform3D, Count };

namespace checksum {
// The written (SHA-256) tag of a field set, and the same as the int object
// made at start-up.
long written(FieldSet set);
PyObject* written_int(FieldSet set);
// Whether `tag` is one of the three accepted tags of a field set (the
// membership test in the accepted tuple, without making an int).
bool accepts(FieldSet set, long tag);
// The tuple of accepted tags, built by `make_tuples`.
PyObject* accepted(FieldSet set);
// The mismatch message of a field set ("Incompatible checksums (0x%x vs ...").
const Message& mismatch(FieldSet set);

bool make_ints();    // the 24 tag ints (with the other number constants)
bool make_tuples();  // the eight tuples
}  // namespace checksum

// Exec step 5: empty objects, every text, the number constants.
bool make_constants();

}  // namespace vornik
