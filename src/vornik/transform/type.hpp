// Assembles the type objects of the two transform classes from the
// operations of this folder.
#pragma once

#include <Python.h>

#include <iterator>

#include "../args.hpp"
#include "../classes.hpp"
#include "../construction.hpp"
#include "../sequence.hpp"
#include "construct.hpp"
#include "moves.hpp"
#include "operators.hpp"
#include "properties.hpp"
#include "protocol.hpp"
#include "statics.hpp"

namespace vornik::transform {

// `make_static_constructors` converts exactly `methods[0..2]`. Those entries must stay
// translating, rotating and scaling, or other methods would become static.
inline constexpr int static_constructor_count = 3;  // the first entries of the method table

template <int D>
struct Assemble {
    using C = Class<D>;
    using Object = TransformObject<D>;
    using Names = typename C::Names;
    using Constructor = Construction<C, Construct<D>, C::fields>;
    using Ops = Operators<D>;
    using Mv = Moves<D>;
    using P = Protocol<D>;
    using S = Statics<D>;
    using M = Math<D>;

    // Arguments are ignored here; this only allocates an object of `type`. Its fields are set by
    // `tp_init` or the vectorcall constructor.
    static PyObject* new_(PyTypeObject* type, PyObject*, PyObject*) {
        return reinterpret_cast<PyObject*>(C::alloc_for(type));
    }
    // The object goes back through the class freelist, which pairs with `C::alloc_for` and
    // `C::alloc`.
    static void dealloc(PyObject* obj) { C::freelist.release(obj); }

    static inline PyNumberMethods number_methods = {
        .nb_multiply = &Ops::multiply,
        .nb_invert = &Ops::invert,
        .nb_matrix_multiply = &Ops::matmul,
        .nb_inplace_matrix_multiply = &Ops::imatmul,
    };
    static inline PySequenceMethods sequence_methods = {
        .sq_length = &P::length,
        .sq_item = &item_by_subscript<&P::get>,
    };
    static inline PyMappingMethods mapping_methods = {
        .mp_length = &P::length,
        .mp_subscript = &P::get,
        .mp_ass_subscript = &P::set,
    };

    // rotate_ip and rotated take one angle in 2D, an axis and an angle in 3D.
    template <bool copying, const char* member>
    static PyMethodDef rotate_def(const char* doc) {
        // The Python name is `member` without its first character. In 2D the single angle arrives
        // as `METH_O`; in 3D, axis and angle go through the fast call with keywords.
        if constexpr (D == 2)
            return {member + 1, &Mv::template rotate_plane<copying, member>, METH_O, doc};
        else
            return {member + 1, fast_method(&Mv::template rotate_space<copying, member>), fast_keywords, doc};
    }

    // Order matters: the first `static_constructor_count` entries are turned into static methods
    // at start-up. `__repr__` is `METH_COEXIST`, so it is kept next to the `tp_repr` slot wrapper
    // rather than being replaced by it.
    static inline PyMethodDef methods[] = {
        {"translating", fast_method(&S::translating), fast_keywords, "Create a translation transform."},
        {"rotating", fast_method(&S::rotating), fast_keywords, "Create a rotation transform."},
        {"scaling", fast_method(&S::scaling), fast_keywords, "Create a scale transform."},
        {"__repr__", &P::repr_method, METH_NOARGS | METH_COEXIST, nullptr},
        {"is_close", fast_method(&P::is_close), fast_keywords,
         "Determine if the two transforms are close enough.\n\n        See Also: `math.is_close()`\n        "},
        {"translate_ip", &Mv::template by_vector<false, &M::translate, move_names::translation, move_names::translate_ip>,
         METH_O, "Apply translation to this transform inplace."},
        {"translated", &Mv::template by_vector<true, &M::translate, move_names::translation, move_names::translated>,
         METH_O, "Apply translation to a copy of this transform."},
        rotate_def<false, move_names::rotate_ip>("Apply rotation to this transform inplace."),
        rotate_def<true, move_names::rotated>("Apply rotation to a copy of this transform."),
        {"scale_ip", &Mv::template by_vector<false, &M::scale, move_names::scale, move_names::scale_ip>, METH_O,
         "Apply scaling to this transform inplace."},
        {"scaled", &Mv::template by_vector<true, &M::scale, move_names::scale, move_names::scaled>, METH_O,
         "Apply scaling to a copy of this transform."},
        {nullptr, nullptr, 0, nullptr},
    };

    // The property table lives for the whole run, because `tp_getset` points into its storage.
    static inline auto properties = Properties<D>::table();

    // Built by value; every slot not named here stays zero. `Py_TPFLAGS_IMMUTABLETYPE` refuses
    // attribute assignment on the class.
    static PyTypeObject type() {
        PyTypeObject t = {PyVarObject_HEAD_INIT(nullptr, 0)};
        t.tp_name = Names::qualname.c_str();
        t.tp_basicsize = sizeof(Object);
        t.tp_dealloc = &dealloc;
        t.tp_repr = &P::repr;
        t.tp_as_number = &number_methods;
        t.tp_as_sequence = &sequence_methods;
        t.tp_as_mapping = &mapping_methods;
        t.tp_hash = &P::hash;
        t.tp_call = &Ops::call;
        t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE;
        t.tp_doc = Names::doc.c_str();
        t.tp_richcompare = &P::richcompare;
        t.tp_methods = methods;
        t.tp_getset = properties.data();
        t.tp_init = &Constructor::init;
        // `tp_vectorcall` serves calls of the class itself. `tp_new` followed by `tp_init` serves
        // the other construction paths.
        t.tp_vectorcall = &Constructor::call;
        t.tp_new = &new_;
        return t;
    }

    // The typed-operation table, made at compile time.
    static constexpr VTable<D> make_table() {
        // Value-initialised, so any slot the fills below leave unset stays null. Each fill writes
        // its own group of slots.
        VTable<D> t{};
        Construct<D>::fill(t);
        Ops::fill(t);
        Properties<D>::fill(t);
        return t;
    }

    // Docstrings for slot wrappers; `__ne__` shares the equality doc.
    static constexpr SlotDoc docs[] = {
        {"__eq__", Names::eq_doc.c_str()},
        {"__ne__", Names::eq_doc.c_str()},
        {"__getitem__", Names::getitem_doc.c_str()},
        {"__setitem__", Names::setitem_doc.c_str()},
        {"__len__", Names::len_doc.c_str()},
        {"__mul__", "Transform a copy of the vector."},
        {"__matmul__", Names::matmul_doc.c_str()},
        {"__imatmul__", Names::imatmul_doc.c_str()},
        {"__invert__", "Get the invert transform."},
    };
    // One `wrapperbase` per doc entry, sized from `docs`, so the two arrays always have the same
    // length.
    static inline wrapperbase records[std::size(docs)];

    static ClassEntry entry() {
        // The record count passed alongside `docs` is derived from the same array, so adding a doc
        // needs no other change.
        return {&Names::name, &C::type, &C::table, docs, static_cast<int>(std::size(docs)), records, nullptr, nullptr};
    }

    // Start-up makes the first entries of the method table static methods.
    static bool make_static_constructors() {
        // Returns `false` at the first failure; entries already converted stay static methods.
        for (int i = 0; i < static_constructor_count; ++i)
            if (!make_static_method(&C::type, &methods[i])) return false;
        return true;
    }
};

// Runs `type()` during static initialisation of the class object.
template <int D>
PyTypeObject Class<D>::type = Assemble<D>::type();
// `constinit` requires `make_table` and every fill it calls to stay constant-evaluable, so the
// table exists before any code runs.
template <int D>
constinit VTable<D> Class<D>::table = Assemble<D>::make_table();

}  // namespace vornik::transform
