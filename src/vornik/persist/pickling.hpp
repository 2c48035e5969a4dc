// __reduce__, __setstate__ and the module-level reconstructor of a class,
// made from its field description.
//
// The routines are written once over a `Record` (the class, its fields in
// state order, its checksums, its names); each class gets thin entry points
// that pass its own record.
#pragma once

#include <Python.h>

#include <span>

#include "../args.hpp"
#include "../constants.hpp"
#include "../fixed_string.hpp"
#include "layout.hpp"

namespace vornik::persist {

struct Record {
    PyTypeObject* type;
    std::span<const Field> fields;   // in state order
    Checksums checksums;             // those accepted
    const Int* written;              // the first of them, as an int
    const Message* mismatch;         // "Incompatible checksums (0x%x vs ...": any other refused
    const char* qualname;            // "vornik._vornik.Vec2": entries of the two methods
    const char* reconstructor;       // "vornik._vornik.__pyx_unpickle_Vec2": its entry
    const char* set_state_entry;     // "vornik._vornik.__pyx_unpickle_Vec2__set_state"
    const Name* reconstructor_name;  // "__pyx_unpickle_Vec2", bound in the module
    Signature signature;             // of the reconstructor
};

// Assigns a state tuple (or refuses None) to the fields of `obj`, an object
// of exactly the record's class.  A tuple shorter than the field count is
// refused before anything is assigned; otherwise each item is converted and
// stored before the next is looked at, so a failing item leaves the fields
// before it assigned.
bool set_state(const Record& r, PyObject* obj, PyObject* state);

// The state tuple of `obj`, in state order.
PyObject* make_state(const Record& r, PyObject* obj);

PyObject* reduce(const Record& r, PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames);
PyObject* setstate(const Record& r, PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames);
PyObject* reconstruct(const Record& r, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames);

// Adds the traceback entry `name` followed by `member` (or `name` alone for a
// null member) at `line` of <stringsource>, the file the entries of the
// pickling functions name.
[[gnu::cold]] void add_stringsource_entry(const char* name, const char* member, int line);

// The parameters of every reconstructor, all of which may come by keyword.
extern const Name* const reconstructor_parameters[3];

// The pickling entry points of the class described by `D`.
template <class D>
struct Pickling {
    static constexpr auto bare_name = concat<"__pyx_unpickle_", D::name>;
    static constexpr auto reconstructor_entry = concat<k::module_prefix, bare_name>;
    static constexpr auto set_state_entry = concat<reconstructor_entry, "__set_state">;
    static constexpr auto fields = state_order(D::fields);

    static inline Name reconstructor_name{bare_name.c_str()};
    static inline Message mismatch{mismatch_text<D>.c_str()};
    static inline const Record record{
        D::type,
        fields,
        D::checksums,
        &int_constant<D::checksums.tags[0]>,
        &mismatch,
        D::qualname.c_str(),
        reconstructor_entry.c_str(),
        set_state_entry.c_str(),
        &reconstructor_name,
        {bare_name.c_str(), 0, 3, 3, reconstructor_parameters},
    };

    static PyObject* reduce_(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
        return reduce(record, self, args, nargs, kwnames);
    }
    static PyObject* setstate_(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
        return setstate(record, self, args, nargs, kwnames);
    }
    static PyObject* reconstruct_(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
        return reconstruct(record, args, nargs, kwnames);
    }

    static inline PyMethodDef reduce_def{"__reduce__", fast_method(&reduce_), fast_keywords, nullptr};
    static inline PyMethodDef setstate_def{"__setstate__", fast_method(&setstate_), fast_keywords, nullptr};
    static inline PyMethodDef reconstructor_def{bare_name.c_str(), fast_method(&reconstruct_), fast_keywords, nullptr};
};

}  // namespace vornik::persist
