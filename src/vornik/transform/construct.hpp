// The constructor (its forms: the identity, every field by number, every
// column by vector, or a copy of another transform), the constructor forms of
// the table, and the copy operation the copying methods use.
//
// The first argument picks the form; every later argument is then tested
// against the one kind that form takes at its position, and only when all
// have passed are the numbers converted, so a failed call changes nothing.
#pragma once

#include <Python.h>

#include <algorithm>

#include "../errors.hpp"
#include "../vector/element.hpp"
#include "object.hpp"
#include "table.hpp"

namespace vornik::transform {

template <int D>
struct Construct {
    using C = Class<D>;
    using Object = TransformObject<D>;
    using Vec = typename C::Vec;
    using Number = vec::Element<py_float>;  // a float or int instance, through double
    static constexpr int F = C::fields;
    static constexpr const char* qualname = C::Names::qualname.c_str();

    enum class Form { Identity, Numbers, Columns, Copy };

    // Whether `arg` is what `form` takes at position k > 0.
    static bool fits(Form form, int k, PyObject* arg) {
        switch (form) {
            case Form::Numbers: return Number::is_scalar(arg);
            case Form::Columns: return k < C::columns ? Vec::check(arg) : arg == Py_None;
            default: return arg == Py_None;
        }
    }

    // The form of the arguments (missing ones are None), or the dispatch
    // message of the first argument that does not fit.
    static bool walk(PyObject* const* args, Py_ssize_t nargs, Form& form) {
        PyObject* first = nargs > 0 ? args[0] : Py_None;
        if (Number::is_scalar(first)) {
            form = Form::Numbers;
        } else if (Vec::check(first)) {
            form = Form::Columns;
        } else if (C::check(first)) {
            form = Form::Copy;
        } else if (first == Py_None) {
            form = Form::Identity;
        } else {
            raise_dispatch(C::Names::init_messages[0], first);
            return false;
        }
        for (int k = 1; k < F; ++k) {
            PyObject* arg = k < nargs ? args[k] : Py_None;
            if (!fits(form, k, arg)) {
                raise_dispatch(C::Names::init_messages[k], arg);
                return false;
            }
        }
        return true;
    }

    static void copy_columns(py_float* f, PyObject* const* vectors) {
        for (int k = 0; k < C::columns; ++k) copy_values<D>(f + k * D, Vec::cast(vectors[k])->c);
    }

    // Converts the numbers of the form and stores every field; nothing is
    // stored when a conversion fails.
    static bool store(Object* self, Form form, PyObject* const* args) {
        py_float values[F];
        switch (form) {
            case Form::Numbers:
                for (int k = 0; k < F; ++k)
                    if (!Number::scalar(args[k], values[k])) return false;
                break;
            case Form::Columns: copy_columns(values, args); break;
            case Form::Copy: copy_values<F>(values, C::cast(args[0])->f); break;
            case Form::Identity: identity<D>(values); break;
        }
        copy_values<F>(self->f, values);
        return true;
    }

    static bool plain_number(PyObject* arg) { return PyFloat_CheckExact(arg) || PyLong_CheckExact(arg); }

    static bool construct(Object* self, PyObject* const* args, Py_ssize_t nargs) {
        // The commonest calls take their form without the walk.
        if (nargs == F && std::all_of(args, args + F, plain_number)) return store(self, Form::Numbers, args);
        if (nargs == 0) return store(self, Form::Identity, args);
        if (nargs == 1 && C::check(args[0])) return store(self, Form::Copy, args);
        Form form;
        return walk(args, nargs, form) && store(self, form, args);
    }

    // The typed forms.
    static void typed_identity(Object* self) { identity<D>(self->f); }
    template <class... Values>
    static void typed_numbers(Object* self, Values... values) {
        static_assert(sizeof...(Values) == F);
        const py_float all[] = {values...};
        copy_values<F>(self->f, all);
    }
    template <class... Vector>
    static void typed_columns(Object* self, Vector... columns) {
        static_assert(sizeof...(Vector) == C::columns);
        PyObject* const all[] = {reinterpret_cast<PyObject*>(columns)...};
        copy_columns(self->f, all);
    }
    static void typed_copy_from(Object* self, Object* other) { copy_values<F>(self->f, other->f); }

    // A new transform with the fields of `self`; on failure the entry of the
    // copy operation is added.
    static Object* copy(Object* self) {
        Object* result = C::alloc();
        if (!result) {
            VORNIK_TRACEBACK(qualname, ".copy");
            return nullptr;
        }
        copy_values<F>(result->f, self->f);
        return result;
    }
    static PyObject* typed_copy(Object* self) { return reinterpret_cast<PyObject*>(copy(self)); }

    static constexpr void fill(VTable<D>& t) {
        t.identity = &typed_identity;
        t.___init___0 = &typed_identity;
        t.___init___1 = &typed_numbers;
        t.___init___2 = &typed_columns;
        t.___init___3 = &typed_copy_from;
        t.copy = &typed_copy;
    }
};

}  // namespace vornik::transform
