// Constructors: the forms of each class, the walk over the arguments that
// picks one, the store of each form, and the typed forms of the table.
//
// A form is a list of argument kinds.  The empty form fills every component
// with zero and the one-scalar form with the scalar; in every other form the
// arguments give every component once, in component order.  The walk picks a
// form from the kinds of the arguments alone and converts nothing; the store
// of that form then makes every conversion before it writes a component, so
// a call that fails changes nothing.  The checks after the tables hold each
// table to the shape the walk, the stores and the typed forms rely on.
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

// How many components an argument of `kind` gives in a form of an N-vector:
// the class and the other kind give all N, a smaller vector of the kind its
// own count.  0 for a kind no form may hold: None, Bad, or a "smaller" vector
// that is not smaller than the class.
template <int N>
constexpr int width(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::Scalar: return 1;
        case ArgumentKind::Same2: return 2 < N ? 2 : 0;
        case ArgumentKind::Same3: return 3 < N ? 3 : 0;
        case ArgumentKind::Same:
        case ArgumentKind::OtherKind: return N;
        default: return 0;
    }
}

// Whether a form's arguments give the N components: the empty form and one
// scalar fill them all, any other form must give each once.
template <int N>
constexpr bool gives_every_component(const Form& f) {
    if (f.length < 0 || f.length > N) return false;
    if (f.length == 0 || (f.length == 1 && f.kinds[0] == ArgumentKind::Scalar)) return true;
    int total = 0;
    for (int k = 0; k < f.length; ++k) {
        if (width<N>(f.kinds[k]) == 0) return false;
        total += width<N>(f.kinds[k]);
    }
    return total == N;
}

// Whether form `f` begins with the `length` kinds of `prefix`.
constexpr bool prefix_matches(const Form& f, const ArgumentKind* prefix, int length) {
    return std::equal(prefix, prefix + length, f.kinds);
}

constexpr bool same_form(const Form& a, const Form& b) {
    return a.length == b.length && prefix_matches(b, a.kinds, a.length);
}

template <int N>
constexpr bool forms_give_every_component = std::ranges::all_of(forms<N>, gives_every_component<N>);

// The walk takes the first form a list of kinds completes: an equal form
// after it could never be reached.
template <int N>
constexpr bool forms_distinct = [] {
    for (auto a = std::begin(forms<N>); a != std::end(forms<N>); ++a)
        if (std::any_of(a + 1, std::end(forms<N>), [&](const Form& b) { return same_form(*a, b); })) return false;
    return true;
}();

// The fast paths of `Construct::construct`: N plain scalars store the last
// form, and one vector of the class is the form of that vector alone.
template <int N>
constexpr bool last_form_is_scalars = [] {
    const Form& last = forms<N>[std::size(forms<N>) - 1];
    return last.length == N &&
           std::all_of(last.kinds, last.kinds + N, [](ArgumentKind k) { return k == ArgumentKind::Scalar; });
}();

template <int N>
constexpr bool has_copy_form =
    std::ranges::any_of(forms<N>, [](const Form& f) { return same_form(f, {1, {ArgumentKind::Same}}); });

static_assert(forms_give_every_component<2> && forms_give_every_component<3> && forms_give_every_component<4>,
              "every form gives the N components");
static_assert(forms_distinct<2> && forms_distinct<3> && forms_distinct<4>, "no two forms are equal");
static_assert(last_form_is_scalars<2> && last_form_is_scalars<3> && last_form_is_scalars<4>,
              "the last form is N scalars");
static_assert(has_copy_form<2> && has_copy_form<3> && has_copy_form<4>, "one vector of the class is a form");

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

    // The body of every typed constructor form.
    template <class... Args>
    static void typed(Object* self, Args... args) {
        E values[N] = {};
        [[maybe_unused]] int pos = 0;
        (append(values, pos, args), ...);
        if constexpr (sizeof...(Args) == 1 && (std::is_same_v<Args, E> && ...)) std::fill_n(values, N, values[0]);
        copy_values<N>(self->c, values);
    }

    // The parameter of an argument of `Kind` in a typed form.
    template <ArgumentKind Kind>
    using Parameter = std::conditional_t<Kind == ArgumentKind::Scalar, E,
                                         std::conditional_t<Kind == ArgumentKind::OtherKind, Other*,
                                                            Vector<width<N>(Kind), E>*>>;

    template <int F, int... K>
    static constexpr auto typed_of(std::integer_sequence<int, K...>) {
        return &typed<Parameter<forms<N>[F].kinds[K]>...>;
    }

    // The typed form ___init___F: the arguments of form F, as parameters.
    template <int F>
    static constexpr auto typed_form = typed_of<F>(std::make_integer_sequence<int, forms<N>[F].length>{});

    // The component that argument K of form F gives first.
    template <int F, int K>
    static constexpr int offset = [] {
        int pos = 0;
        for (int k = 0; k < K; ++k) pos += width<N>(forms<N>[F].kinds[k]);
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
            constexpr int M = width<N>(kind);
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

    // One slot of the table per form, in the order of the forms: a slot
    // whose parameters differ from its form's does not compile, and the size
    // leaves no form without a slot or slot without a form.
    static constexpr void fill(InitForms<N, E>& t) {
        static_assert(sizeof(InitForms<N, E>) == form_count * sizeof(typed_form<0>), "one slot per form");
        t.___init___0 = typed_form<0>;
        t.___init___1 = typed_form<1>;
        t.___init___2 = typed_form<2>;
        t.___init___3 = typed_form<3>;
        t.___init___4 = typed_form<4>;
        if constexpr (N > 2) {
            t.___init___5 = typed_form<5>;
            t.___init___6 = typed_form<6>;
        }
        if constexpr (N > 3) {
            t.___init___7 = typed_form<7>;
            t.___init___8 = typed_form<8>;
            t.___init___9 = typed_form<9>;
            t.___init___10 = typed_form<10>;
        }
    }
};

}  // namespace vornik::vec
