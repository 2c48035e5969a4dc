// Constructors: the forms of each class, the walk over the arguments that
// picks one, and the typed forms of the table.
//
// A form is a list of argument kinds that together give every component
// once, in component order.  The walk tests every argument's kind before any
// conversion, so a failed call changes nothing.
#pragma once

#include <Python.h>

#include <algorithm>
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
    static constexpr int form_count = static_cast<int>(std::size(forms<N>));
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

    static constexpr bool prefix_matches(const Form& f, const ArgumentKind* prefix, int length) {
        return std::equal(prefix, prefix + length, f.kinds);
    }

    // Whether some form continues `prefix` with `kind`.
    static constexpr bool continues(const ArgumentKind* prefix, int length, ArgumentKind kind) {
        for (const Form& f : forms<N>)
            if (f.length > length && f.kinds[length] == kind && prefix_matches(f, prefix, length)) return true;
        return false;
    }

    // The form that `prefix` completes, or -1.
    static constexpr int complete(const ArgumentKind* prefix, int length) {
        for (int i = 0; i < form_count; ++i)
            if (forms<N>[i].length == length && prefix_matches(forms<N>[i], prefix, length)) return i;
        return -1;
    }

    // The walk over the arguments (missing ones are None), one step per
    // position: with the kinds matched so far, `P`, the argument at position
    // sizeof...(P) must continue a form, or be None where `P` is a form and
    // every later argument is None too.  The steps are laid out at compile
    // time from the forms, and the last one stores the form it reached; the
    // first argument that fits no form raises the dispatch message of its
    // position.
    template <ArgumentKind... P>
    static bool walk(Object* self, PyObject* const* args, Py_ssize_t nargs) {
        constexpr int k = sizeof...(P);
        constexpr ArgumentKind prefix[] = {P..., ArgumentKind::Bad};
        if constexpr (k == N) {
            constexpr int form = complete(prefix, N);
            static_assert(form >= 0);
            return store<form>(self, args);
        } else {
            PyObject* arg = k < nargs ? args[k] : Py_None;
            switch (classify(arg)) {
                case ArgumentKind::Scalar: return step<ArgumentKind::Scalar, P...>(self, args, nargs, arg);
                case ArgumentKind::OtherKind: return step<ArgumentKind::OtherKind, P...>(self, args, nargs, arg);
                case ArgumentKind::Same: return step<ArgumentKind::Same, P...>(self, args, nargs, arg);
                case ArgumentKind::Same2: return step<ArgumentKind::Same2, P...>(self, args, nargs, arg);
                case ArgumentKind::Same3: return step<ArgumentKind::Same3, P...>(self, args, nargs, arg);
                case ArgumentKind::None:
                    if constexpr (constexpr int form = complete(prefix, k); form >= 0) {
                        for (Py_ssize_t j = k + 1; j < nargs; ++j)
                            if (args[j] != Py_None) return refuse(j, args[j]);
                        return store<form>(self, args);
                    }
                    break;
                default: break;
            }
            return refuse(k, arg);
        }
    }

    // The argument `arg` at position sizeof...(P), of kind `Kind`, after `P`.
    template <ArgumentKind Kind, ArgumentKind... P>
    static bool step(Object* self, PyObject* const* args, Py_ssize_t nargs, PyObject* arg) {
        constexpr int k = sizeof...(P);
        constexpr ArgumentKind prefix[] = {P..., ArgumentKind::Bad};
        if constexpr (continues(prefix, k, Kind))
            return walk<P..., Kind>(self, args, nargs);
        else
            return refuse(k, arg);
    }

    // The dispatch error of the argument at `position`.
    [[gnu::cold, gnu::noinline]] static bool refuse(Py_ssize_t position, PyObject* arg) {
        raise_dispatch(C::Names::init_messages[position], arg);
        return false;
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
        for (int i = 0; i < N; ++i) out[pos++] = Element<E>::from_other_saturating(v->c[i]);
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

    using Scalar = typename Element<E>::Scalar;

    // Argument K of form F if it can fail to convert: a scalar, converted
    // into its component's place, or a vector of the other kind, whose
    // components are tested.
    template <int F, int K>
    static bool convert(PyObject* const* args, Scalar* scalars) {
        constexpr ArgumentKind kind = forms<N>[F].kinds[K];
        if constexpr (kind == ArgumentKind::Scalar) {
            return Element<E>::scalar(args[K], scalars[offset<F, K>]);
        } else if constexpr (kind == ArgumentKind::OtherKind) {
            const auto* other = reinterpret_cast<const Other*>(args[K]);
            for (int i = 0; i < N; ++i)
                if (!Element<E>::other_fits(other->c[i])) return false;
        }
        return true;
    }

    // The components argument K of form F gives, stored.
    template <int F, int K>
    static void put(E* c, PyObject* const* args, const Scalar* scalars) {
        constexpr ArgumentKind kind = forms<N>[F].kinds[K];
        constexpr int pos = offset<F, K>;
        if constexpr (kind == ArgumentKind::Scalar) {
            c[pos] = scalars[pos];
        } else if constexpr (kind == ArgumentKind::OtherKind) {
            // Its only argument, tested by `convert` with no Python code run since.
            static_assert(forms<N>[F].length == 1);
            const auto* other = reinterpret_cast<const Other*>(args[K]);
            for (int i = 0; i < N; ++i) c[i] = Element<E>::from_other(other->c[i]);
        } else {
            // A vector of the kind, of the class or a smaller one.
            constexpr int M = width(kind);
            copy_values<M>(c + pos, reinterpret_cast<const Vector<M, E>*>(args[K])->c);
        }
    }

    // Converts the arguments of form F and stores them; nothing is stored
    // when a conversion fails.  Every conversion comes first, the scalars in
    // argument order, and the vector arguments are read after all of them: a
    // conversion can run Python code (the __float__ of an int subclass) that
    // changes a vector argument, and the components stored are those the
    // vector has after it.
    template <int F>
    static bool store(Object* self, PyObject* const* args) {
        constexpr Form form = forms<N>[F];
        return [&]<int... K>(std::integer_sequence<int, K...>) {
            [[maybe_unused]] Scalar scalars[N];
            if (!(convert<F, K>(args, scalars) && ...)) return false;
            if constexpr (form.length == 0)
                std::fill_n(self->c, N, E{});
            else if constexpr (form.length == 1 && form.kinds[0] == ArgumentKind::Scalar)
                std::fill_n(self->c, N, static_cast<E>(scalars[0]));
            else
                (put<F, K>(self->c, args, scalars), ...);
            return true;
        }(std::make_integer_sequence<int, form.length>{});
    }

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
        return walk<>(self, args, nargs);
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
