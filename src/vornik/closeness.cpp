/*
 * Parses is_close's arguments for every main class and converts its tolerances.
 */
#include "closeness.hpp"

#include "args.hpp"
#include "convert.hpp"
#include "errors.hpp"

namespace vornik {

namespace {
const Name* const tolerance_names[] = {&k::rel_tol, &k::abs_tol};
// One positional-only required other, then rel_tol and abs_tol by position or keyword.
constexpr Signature signature{"is_close", 1, 1, 3, tolerance_names};
}  // namespace

bool is_close_arguments(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames, PyTypeObject* type,
                        const char* qualname, PyObject*& other, Tolerances& tol) {
    PyObject* values[3];
    tol = {default_rel_tol, default_abs_tol};
    if (!parse_arguments(signature, args, nargs, kwnames, values) ||
        (values[1] && !as_py_float(values[1], tol.rel_tol)) || (values[2] && !as_py_float(values[2], tol.abs_tol))) {
        VORNIK_TRACEBACK(qualname, ".is_close");
        return false;
    }
    other = values[0];
    // The type test comes after the traceback decision, so a wrong type adds no is_close entry.
    return check_argument_type(other, type, "other");
}

}  // namespace vornik
