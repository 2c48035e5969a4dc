// Assembles the type objects of a vector class and its iterator class from
// the operations of this folder.
#pragma once

#include <Python.h>

#include <algorithm>
#include <array>

#include "../args.hpp"
#include "../classes.hpp"
#include "../construction.hpp"
#include "../sequence.hpp"
#include "arithmetic.hpp"
#include "compare.hpp"
#include "construct.hpp"
#include "items.hpp"
#include "iterator.hpp"
#include "metrics.hpp"
#include "properties.hpp"
#include "repr.hpp"

namespace vornik::vec {

inline constexpr const char* iter_doc =
    "Create an iterator that yields all the elements of the vector in sequence.\n\n"
    "        This creates a copy of all the elements of this vector,\n"
    "        so modifying the vector won't affect already created iterators.\n"
    "        ";
inline constexpr const char* distance_doc = "The (Euclidean) distance between two vectors.";

template <int N, class E>
struct Assemble {
    using C = Class<N, E>;
    using Object = Vector<N, E>;
    using Names = typename C::Names;
    using Constructor = Construction<C, Construct<N, E>, N>;

    // Ignores the call arguments and only allocates through C::alloc_for with the requested type;
    // the components are filled later by tp_init or by the vectorcall path.
    static PyObject* new_(PyTypeObject* type, PyObject*, PyObject*) {
        return reinterpret_cast<PyObject*>(C::alloc_for(type));
    }
    // The object goes back to C::freelist rather than being freed directly, so alloc_for can reuse
    // it.
    static void dealloc(PyObject* obj) { C::freelist.release(obj); }

    // Starts from a value-initialized struct, so every slot not set here stays null and Python
    // raises TypeError for that operator; for example `a ^ b` fails on 2D and 4D vectors because
    // nb_xor is only set when N is 3.
    static PyNumberMethods number() {
        using A = Arithmetic<N, E>;
        using M = Metrics<N, E>;
        PyNumberMethods nb{};
        nb.nb_add = &A::template binary<Op::Add>;
        nb.nb_subtract = &A::template binary<Op::Sub>;
        nb.nb_multiply = &A::template binary<Op::Mul>;
        nb.nb_true_divide = &A::template binary<Op::Div>;
        nb.nb_inplace_add = &A::template inplace<Op::Add>;
        nb.nb_inplace_subtract = &A::template inplace<Op::Sub>;
        nb.nb_inplace_multiply = &A::template inplace<Op::Mul>;
        nb.nb_inplace_true_divide = &A::template inplace<Op::Div>;
        nb.nb_negative = &A::negative;
        nb.nb_positive = &A::positive;
        nb.nb_bool = &Compare<N, E>::truth;
        nb.nb_matrix_multiply = &M::matmul;
        nb.nb_or = &M::distance_operator;
        if constexpr (N == 3) nb.nb_xor = &M::cross;
        return nb;
    }

    // Static storage so that tp_as_number in the type object can point at it for the life of the
    // module; number() runs once during static initialization.
    static inline PyNumberMethods number_methods = number();
    // Length and item lookup are shared with the mapping protocol below; only the mapping table
    // has an assignment slot, so `v[i] = x` goes through Items::set.
    static inline PySequenceMethods sequence_methods = {
        .sq_length = &Items<N, E>::length,
        .sq_item = &item_by_subscript<&Items<N, E>::get>,
    };
    static inline PyMappingMethods mapping_methods = {
        .mp_length = &Items<N, E>::length,
        .mp_subscript = &Items<N, E>::get,
        .mp_ass_subscript = &Items<N, E>::set,
    };

    // METH_COEXIST lets this explicit __repr__ stand beside the wrapper Python would otherwise
    // generate from tp_repr. The null entry ends the table.
    static inline PyMethodDef methods[] = {
        {"__repr__", &Repr<N, E>::repr_method, METH_NOARGS | METH_COEXIST, nullptr},
        {"is_close", fast_method(&Compare<N, E>::is_close), fast_keywords,
         "Determine if the two vectors are close enough.\n\n        See Also: `math.is_close()`\n        "},
        {"distance_to", &Metrics<N, E>::distance_to, METH_O, distance_doc},
        {"distance_sqr_to", &Metrics<N, E>::distance_sqr_to, METH_O,
         "The squared Euclidean distance between two vectors."},
        {nullptr, nullptr, 0, nullptr},
    };

    // Built by value and copied into Class::type at static initialization; the number, sequence,
    // mapping and method tables it points to are static members of this struct.
    static PyTypeObject type() {
        PyTypeObject t = {PyVarObject_HEAD_INIT(nullptr, 0)};
        t.tp_name = Names::qualname.c_str();
        t.tp_basicsize = sizeof(Object);
        t.tp_dealloc = &dealloc;
        t.tp_repr = &Repr<N, E>::repr;
        t.tp_as_number = &number_methods;
        t.tp_as_sequence = &sequence_methods;
        t.tp_as_mapping = &mapping_methods;
        t.tp_hash = &Compare<N, E>::hash;
        // Without Py_TPFLAGS_BASETYPE the class cannot be subclassed, and IMMUTABLETYPE stops
        // attributes on the class from being set or deleted from Python.
        t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE;
        t.tp_doc = Names::doc.c_str();
        t.tp_richcompare = &Compare<N, E>::richcompare;
        t.tp_iter = &Iteration<N, E>::iter;
        t.tp_methods = methods;
        t.tp_getset = properties<N, E>();
        t.tp_init = &Constructor::init;
        t.tp_vectorcall = &Constructor::call;
        t.tp_new = &new_;
        return t;
    }

    static inline PyMethodDef iter_methods[] = {
        {"__next__", &Iteration<N, E>::next_method, METH_NOARGS | METH_COEXIST, nullptr},
        {"__length_hint__", fast_method(&Iteration<N, E>::length_hint), fast_keywords, nullptr},
        {nullptr, nullptr, 0, nullptr},
    };

    static inline auto iter_properties =
        join_properties(component_properties<typename C::Iter, E, N, Names::iter_qualname>());

    static PyTypeObject iter_type() {
        PyTypeObject t = {PyVarObject_HEAD_INIT(nullptr, 0)};
        t.tp_name = Names::iter_qualname.c_str();
        t.tp_basicsize = sizeof(typename C::Iter);
        t.tp_dealloc = &Iteration<N, E>::iter_dealloc;
        t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE;
        t.tp_doc = Names::iter_doc.c_str();
        // Returning itself from iter() is what makes the iterator object usable directly in a for
        // loop.
        t.tp_iter = &PyObject_SelfIter;
        t.tp_iternext = &Iteration<N, E>::step;
        t.tp_methods = iter_methods;
        t.tp_getset = iter_properties.data();
        t.tp_new = &Iteration<N, E>::iter_new;
        return t;
    }

    // The typed-operation table, made at compile time.
    static constexpr VTable<N, E> make_table() {
        // Value-initialized so any pointer that fill leaves unset is null; being constexpr, the
        // whole table is worked out at compile time.
        VTable<N, E> t{};
        Construct<N, E>::fill(t.init);
        Arithmetic<N, E>::fill(t);
        return t;
    }

    static constexpr auto slot_docs() {
        const SlotDoc head[] = {
            {"__eq__", Names::eq_doc.c_str()},
            {"__ne__", Names::eq_doc.c_str()},
            {"__pos__", "Return a copy of this vector."},
            {"__neg__", "Return the inverse vector."},
            {"__matmul__", "Dot product."},
        };
        const SlotDoc tail[] = {
            {"__len__", "The number of dimensions (elements) of this vector."},
            {"__getitem__", "Get the n-th element of this vector."},
            {"__setitem__", "Set the n-th element of this vector."},
            {"__iter__", iter_doc},
            {"__or__", distance_doc},
        };
        // Size is the five head entries plus the five tail entries, plus one for __xor__ when N is
        // 3. For N = 3 the head fills indices 0 to 4, __xor__ takes 5 and the tail fills 6 to 10,
        // giving 11.
        std::array<SlotDoc, N == 3 ? 11 : 10> docs{};
        auto p = std::copy(std::begin(head), std::end(head), docs.begin());
        if constexpr (N == 3) *p++ = {"__xor__", "Cross product."};
        std::copy(std::begin(tail), std::end(tail), p);
        return docs;
    }

    static constexpr auto docs = slot_docs();
    // One zero-initialized wrapperbase per entry of docs, so the two arrays always have the same
    // length.
    static inline wrapperbase records[docs.size()];

    // The last two fields are left null for vector classes.
    static ClassEntry entry() {
        return {&Names::name, &C::type, &C::table, docs.data(), static_cast<int>(docs.size()), records, nullptr,
                nullptr};
    }
    // The iterator class carries no typed-operation table and no slot docs, so the count is 0.
    static ClassEntry iter_entry() {
        return {&Names::iter_name, &C::iter_type, nullptr, nullptr, 0, nullptr, nullptr, nullptr};
    }
};

// Type objects are initialized dynamically because type() is not constexpr; the explicit
// instantiations in vectors.cpp place these definitions in that translation unit.
template <int N, class E>
PyTypeObject Class<N, E>::type = Assemble<N, E>::type();
template <int N, class E>
PyTypeObject Class<N, E>::iter_type = Assemble<N, E>::iter_type();
// constinit requires constant initialization, so the table is ready before any dynamic
// initializer, such as a type object, could refer to it.
template <int N, class E>
constinit VTable<N, E> Class<N, E>::table = Assemble<N, E>::make_table();

}  // namespace vornik::vec
