// Constructors: the forms of each class, the walk over the arguments that
// picks one, and the typed forms of the table.
//
// A form is a list of argument kinds that together give every component
// once, in component order.  The walk tests every argument's kind before any
// conversion, so a failed call changes nothing.
#pragma once

#include <Python.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <type_traits>
#include <utility>

#include "../errors.hpp"
#include "object.hpp"
#include "table.hpp"

namespace vornik::vec {

enum class ArgumentKind : unsigned char { Scalar, OtherKind, Same, Same2, Same3, None, Bad };

struct Form {
    int length;
    ArgumentKind kinds[4];
};

template <int N>
inline constexpr Form forms[] = {};

template <>
inline constexpr Form forms<2>[] = {
    {0, {}},
    {1, {ArgumentKind::Scalar}},
    {1, {ArgumentKind::OtherKind}},
    {1, {ArgumentKind::Same}},
    {2, {ArgumentKind::Scalar, ArgumentKind::Scalar}},
};

template <>
inline constexpr Form forms<3>[] = {
    {0, {}},
    {1, {ArgumentKind::Scalar}},
    {1, {ArgumentKind::OtherKind}},
    {1, {ArgumentKind::Same}},
    {2, {ArgumentKind::Scalar, ArgumentKind::Same2}},
    {2, {ArgumentKind::Same2, ArgumentKind::Scalar}},
    {3, {ArgumentKind::Scalar, ArgumentKind::Scalar, ArgumentKind::Scalar}},
};

template <>
inline constexpr Form forms<4>[] = {
    {0, {}},
    {1, {ArgumentKind::Scalar}},
    {1, {ArgumentKind::OtherKind}},
    {1, {ArgumentKind::Same}},
    {2, {ArgumentKind::Scalar, ArgumentKind::Same3}},
    {2, {ArgumentKind::Same2, ArgumentKind::Same2}},
    {2, {ArgumentKind::Same3, ArgumentKind::Scalar}},
    {3, {ArgumentKind::Scalar, ArgumentKind::Scalar, ArgumentKind::Same2}},
    {3, {ArgumentKind::Scalar, ArgumentKind::Same2, ArgumentKind::Scalar}},
    {3, {ArgumentKind::Same2, ArgumentKind::Scalar, ArgumentKind::Scalar}},
    {4, {ArgumentKind::Scalar, ArgumentKind::Scalar, ArgumentKind::Scalar, ArgumentKind::Scalar}},
};

template <int N, class E>
struct Construct {
    using C = Class<N, E>;
    using Object = Vector<N, E>;
    using Other = Vector<N, typename Element<E>::Other>;

    // The kinds exclude one another, so the order of the tests is free.
    static ArgumentKind classify(PyObject* arg) {
        if (PyFloat_CheckExact(arg)) return Element<E>::is_float ? ArgumentKind::Scalar : ArgumentKind::Bad;
        if (arg == Py_None) return ArgumentKind::None;
        PyTypeObject* t = Py_TYPE(arg);
        if (t == &C::type) return ArgumentKind::Same;
        if (t == &OtherKind<N, E>::type) return ArgumentKind::OtherKind;
        if constexpr (N > 2)
            if (t == &Class<2, E>::type) return ArgumentKind::Same2;
        if constexpr (N > 3)
            if (t == &Class<3, E>::type) return ArgumentKind::Same3;
        return Element<E>::is_scalar(arg) ? ArgumentKind::Scalar : ArgumentKind::Bad;
    }

    static bool prefix_matches(const Form& f, const ArgumentKind* prefix, int length) {
        return std::equal(prefix, prefix + length, f.kinds);
    }

    // Whether some form continues `prefix` with `kind`.
    static bool continues(const ArgumentKind* prefix, int length, ArgumentKind kind) {
        for (const Form& f : forms<N>)
            if (f.length > length && f.kinds[length] == kind && prefix_matches(f, prefix, length)) return true;
        return false;
    }

    // The form that `prefix` completes, or -1.
    static int complete(const ArgumentKind* prefix, int length) {
        for (int i = 0; i < form_count; ++i)
            if (forms<N>[i].length == length && prefix_matches(forms<N>[i], prefix, length)) return i;
        return -1;
    }

    // Picks the form of the arguments (missing ones are None), or raises the
    // dispatch message of the first argument that fits none.
    static int walk(PyObject* const* args, Py_ssize_t nargs) {
        ArgumentKind prefix[N];
        for (int k = 0; k < N; ++k) {
            PyObject* arg = k < nargs ? args[k] : Py_None;
            const ArgumentKind kind = classify(arg);
            if (kind == ArgumentKind::None) {
                const int form = complete(prefix, k);
                if (form < 0) {
                    raise_dispatch(C::Names::init_messages[k], arg);
                    return -1;
                }
                for (Py_ssize_t j = k + 1; j < nargs; ++j) {
                    if (args[j] != Py_None) {
                        raise_dispatch(C::Names::init_messages[j], args[j]);
                        return -1;
                    }
                }
                return form;
            }
            if (kind == ArgumentKind::Bad || !continues(prefix, k, kind)) {
                raise_dispatch(C::Names::init_messages[k], arg);
                return -1;
            }
            prefix[k] = kind;
        }
        return complete(prefix, N);
    }

    // Appending the components an argument gives, in component order.
    static void append(E* out, int& pos, E scalar) { out[pos++] = scalar; }
    template <int M>
    static void append(E* out, int& pos, const Vector<M, E>* v) {
        copy_values<M>(out + pos, v->c);
        pos += M;
    }
    // The typed form cannot fail: integers from floats saturate (see element.hpp).
    static void append(E* out, int& pos, const Other* v) {
        for (int i = 0; i < N; ++i) {
            if constexpr (Element<E>::is_float)
                out[pos++] = static_cast<E>(v->c[i]);
            else
                out[pos++] = Element<E>::from_other_saturating(v->c[i]);
        }
    }

    // The typed constructor forms ___init___0 to ___init___10.
    template <class... Args>
    static void typed(Object* self, Args... args) {
        E values[N] = {};
        [[maybe_unused]] int pos = 0;
        (append(values, pos, args), ...);
        if constexpr (sizeof...(Args) == 1 && (std::is_same_v<Args, E> && ...)) std::fill_n(values, N, values[0]);
        copy_values<N>(self->c, values);
    }

    // How many components an argument of a kind gives.
    static constexpr int width(ArgumentKind kind) {
        switch (kind) {
            case ArgumentKind::Scalar: return 1;
            case ArgumentKind::Same2: return 2;
            case ArgumentKind::Same3: return 3;
            default: return N;
        }
    }

    // The component that argument K of form F gives first.
    template <int F, int K>
    static constexpr int offset = [] {
        int pos = 0;
        for (int k = 0; k < K; ++k) pos += width(forms<N>[F].kinds[k]);
        return pos;
    }();

    // Argument K of form F if it is a scalar: converted into its component.
    template <int F, int K>
    static bool convert(PyObject* const* args, E* values) {
        if constexpr (forms<N>[F].kinds[K] == ArgumentKind::Scalar)
            return Element<E>::scalar(args[K], values[offset<F, K>]);
        else
            return true;
    }

    // Argument K of form F if it is a vector: its components read.
    template <int F, int K>
    static bool read(PyObject* const* args, E* values) {
        constexpr ArgumentKind kind = forms<N>[F].kinds[K];
        E* out = values + offset<F, K>;
        if constexpr (kind == ArgumentKind::OtherKind) {
            const auto* other = reinterpret_cast<const Other*>(args[K]);
            for (int i = 0; i < N; ++i)
                if (!Element<E>::from_other(other->c[i], out[i])) return false;
        } else if constexpr (kind == ArgumentKind::Same) {
            copy_values<N>(out, reinterpret_cast<const Object*>(args[K])->c);
        } else if constexpr (kind == ArgumentKind::Same2) {
            copy_values<2>(out, reinterpret_cast<const Vector<2, E>*>(args[K])->c);
        } else if constexpr (kind == ArgumentKind::Same3) {
            copy_values<3>(out, reinterpret_cast<const Vector<3, E>*>(args[K])->c);
        }
        return true;
    }

    // Converts the arguments of form F and stores them; nothing is stored
    // when a conversion fails.  Every scalar is converted, in argument order,
    // before any vector argument is read: a conversion can run Python code
    // (the __float__ of an int subclass) that changes a vector argument, and
    // the components stored are those the vector has after it.
    template <int F>
    static bool store(Object* self, PyObject* const* args) {
        constexpr Form form = forms<N>[F];
        return [&]<int... K>(std::integer_sequence<int, K...>) {
            E values[N] = {};
            if (!(convert<F, K>(args, values) && ...) || !(read<F, K>(args, values) && ...)) return false;
            if constexpr (form.length == 1 && form.kinds[0] == ArgumentKind::Scalar) std::fill_n(values, N, values[0]);
            copy_values<N>(self->c, values);
            return true;
        }(std::make_integer_sequence<int, form.length>{});
    }

    static constexpr int form_count = static_cast<int>(std::size(forms<N>));

    // The store of every form, by the form's index.
    static constexpr auto stores = []<int... F>(std::integer_sequence<int, F...>) {
        return std::array{&store<F>...};
    }(std::make_integer_sequence<int, form_count>{});

    // Exact floats and ints of the element kind: the arguments the walk
    // would read as plain scalars.
    static bool plain_scalar(PyObject* arg) {
        return PyLong_CheckExact(arg) || (Element<E>::is_float && PyFloat_CheckExact(arg));
    }

    [[gnu::always_inline]] static bool construct(Object* self, PyObject* const* args, Py_ssize_t nargs) {
        // The two commonest calls, N plain scalars or one vector of the class,
        // take the form the walk would pick without walking.
        if (nargs == N && std::all_of(args, args + N, plain_scalar))
            return store<form_count - 1>(self, args);
        if (nargs == 1 && C::check(args[0])) {
            copy_values<N>(self->c, C::cast(args[0])->c);
            return true;
        }
        const int form = walk(args, nargs);
        return form >= 0 && stores[form](self, args);
    }

    static constexpr void fill(InitForms<N, E>& t) {
        using S = Object*;
        using V2 = Vector<2, E>*;
        using V3 = Vector<3, E>*;
        t.___init___0 = &typed<>;
        t.___init___1 = &typed<E>;
        t.___init___2 = &typed<Other*>;
        t.___init___3 = &typed<S>;
        if constexpr (N == 2) {
            t.___init___4 = &typed<E, E>;
        } else if constexpr (N == 3) {
            t.___init___4 = &typed<E, V2>;
            t.___init___5 = &typed<V2, E>;
            t.___init___6 = &typed<E, E, E>;
        } else {
            t.___init___4 = &typed<E, V3>;
            t.___init___5 = &typed<V2, V2>;
            t.___init___6 = &typed<V3, E>;
            t.___init___7 = &typed<E, E, V2>;
            t.___init___8 = &typed<E, V2, E>;
            t.___init___9 = &typed<V2, E, E>;
            t.___init___10 = &typed<E, E, E, E>;
        }
    }
};

}  // namespace vornik::vec
