// repr(), == and != (exact on the 80-bit fields), is_close, hash, len(), and
// the columns by index: t[i], t[i] = v and the refusal of del t[i].
#pragma once

#include <Python.h>

#include <string_view>

#include "../closeness.hpp"
#include "../convert.hpp"
#include "../errors.hpp"
#include "../text_buffer.hpp"
#include "object.hpp"

namespace vornik::transform {

// Opening of each row of the text, by column: x first, then y (then z), the
// origin last.
inline constexpr std::string_view row_openings[] = {"\u23a1X: (", ")\n\u23a2Y: (", ")\n\u23a2Z: (",
                                                    ")\n\u23a3O: ("};

template <int D>
struct Protocol {
    using C = Class<D>;
    using Object = TransformObject<D>;
    using Vec = typename C::Vec;
    static constexpr int F = C::fields;
    static constexpr const char* qualname = C::Names::qualname.c_str();

    // ⎡X: (xx, xy)
    // ⎢Y: (yx, yy)
    // ⎣O: (ox, oy)
    static PyObject* repr(PyObject* self) {
        TextBuffer<C::columns * 16 + F * text_per_value> text;
        const Object* t = C::cast(self);
        for (int k = 0; k < C::columns; ++k) {
            text.append(row_openings[k == D ? 3 : k]);
            text.append_list(t->column(k), D);
        }
        text.append(")");
        PyObject* result = text.str();
        if (!result) VORNIK_TRACEBACK(qualname, ".__repr__");
        return result;
    }
    static PyObject* repr_method(PyObject* self, PyObject*) { return repr(self); }

    static PyObject* richcompare(PyObject* self, PyObject* other, int op) {
        if (op != Py_EQ && op != Py_NE) Py_RETURN_NOTIMPLEMENTED;
        const bool equal = C::check(other) && all_equal_exact(C::cast(self)->f, C::cast(other)->f, F);
        if (equal == (op == Py_EQ)) Py_RETURN_TRUE;
        Py_RETURN_FALSE;
    }

    static PyObject* is_close(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
        PyObject* other;
        Tolerances tol;
        if (!is_close_arguments(args, nargs, kwnames, &C::type, qualname, other, tol)) return nullptr;
        return PyBool_FromLong(all_close(C::cast(self)->f, C::cast(other)->f, F, tol));
    }

    // Each field's significand (rotl_ratio: how much counts); equal fields, 0.0 and -0.0 too, share it.
    static Py_hash_t hash(PyObject* self) {
        py_int numbers[F];
        for (int k = 0; k < F; ++k) numbers[k] = bitcast_float(C::cast(self)->f[k]);
        return hash_numbers(numbers);
    }

    static Py_ssize_t length(PyObject*) { return C::columns; }

    // IndexError(index), the cached class called with the index alone.
    static void raise_out_of_range(py_int index) {
        PyObject* number = PyLong_FromLongLong(index);
        if (!number) return;
        raise_with(builtin::IndexError, number);
        Py_DECREF(number);
    }

    static bool in_range(py_int index) { return index >= 0 && index < C::columns; }

    // t[i]: a new vector of column i.  Transform3D's columns pass through
    // double on the way, as its vectors' components would if set one by one
    // from Python floats.
    static PyObject* get(PyObject* self, PyObject* key) {
        py_int index;
        typename Vec::Object* v = nullptr;
        if (as_int<64>(key, index) && (v = Vec::alloc())) {
            if (in_range(index)) {
                const py_float* column = C::cast(self)->column(static_cast<int>(index));
                for (int i = 0; i < D; ++i)
                    v->c[i] = D == 3 ? static_cast<py_float>(static_cast<double>(column[i])) : column[i];
                return reinterpret_cast<PyObject*>(v);
            }
            Py_DECREF(v);
            raise_out_of_range(index);
        }
        VORNIK_TRACEBACK(qualname, ".__getitem__");
        return nullptr;
    }

    // t[i] = v: the value is tested before the index's range.
    static int set(PyObject* self, PyObject* key, PyObject* value) {
        if (!value) return refuse_item_deletion(Py_TYPE(self));
        py_int index;
        if (as_int<64>(key, index)) {
            if (!check_argument_type(value, &Vec::type, "value")) return -1;
            if (in_range(index)) {
                copy_values<D>(C::cast(self)->column(static_cast<int>(index)), Vec::cast(value)->c);
                return 0;
            }
            raise_out_of_range(index);
        }
        VORNIK_TRACEBACK(qualname, ".__setitem__");
        return -1;
    }
};

}  // namespace vornik::transform
