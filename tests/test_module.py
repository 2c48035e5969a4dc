"""The module frame: import, namespace, re-import and start-up failures."""

import builtins
import importlib
import os
import shlex
import subprocess
import sys
import sysconfig
import textwrap
from pathlib import Path

import pytest

import toolchain
import vornik
from vornik import _vornik


def test_namespace_after_import():
    assert _vornik.__name__ == "vornik._vornik"
    assert _vornik.__package__ == "vornik"
    assert _vornik.__file__.endswith(".so")
    assert _vornik.__loader__ is _vornik.__spec__.loader
    assert _vornik.__builtins__ is builtins
    assert _vornik.__test__ == {}
    assert _vornik.__doc__ is None
    assert not hasattr(_vornik, "__path__")


def test_reimport_gives_the_same_module():
    del sys.modules["vornik._vornik"]
    again = importlib.import_module("vornik._vornik")
    assert again is _vornik
    assert sys.modules["vornik._vornik"] is _vornik


def test_package_reexports_public_classes():
    for name in vornik.__all__:
        assert getattr(vornik, name) is getattr(_vornik, name)


# The slot wrappers that start-up documents, class by class, with their texts
# ({name} is the class's name, {n} its number of columns).
EQ_DOC = "Perform exact comparison.\n\n        See Also: `{name}.is_close()`\n        "
VECTOR_DOCS = {
    "__eq__": EQ_DOC,
    "__ne__": EQ_DOC,
    "__pos__": "Return a copy of this vector.",
    "__neg__": "Return the inverse vector.",
    "__matmul__": "Dot product.",
    "__xor__": "Cross product.",
    "__len__": "The number of dimensions (elements) of this vector.",
    "__getitem__": "Get the n-th element of this vector.",
    "__setitem__": "Set the n-th element of this vector.",
    "__iter__": "Create an iterator that yields all the elements of the vector in sequence.\n\n        This creates a "
    "copy of all the elements of this vector,\n        so modifying the vector won't affect already created "
    "iterators.\n        ",
    "__or__": "The (Euclidean) distance between two vectors.",
}
TRANSFORM_DOCS = {
    "__eq__": EQ_DOC,
    "__ne__": EQ_DOC,
    "__getitem__": "Get a column of the transformation matrix.{columns}",
    "__setitem__": "Set a column of the transformation matrix.{columns}",
    "__len__": "The amount of columns. Is always {n} for `{name}`s.",
    "__mul__": "Transform a copy of the vector.",
    "__matmul__": "Transform a copy of the `{name}` on the right.",
    "__imatmul__": "Transform this `{name}` inplace with the other `{name}`.",
    "__invert__": "Get the invert transform.",
}


def documented(cls):
    name = cls.__name__
    if name.startswith("Transform"):
        axes = "XYZ"[: int(name[-2])]
        lines = [f"{k}: Base vector {axis}" for k, axis in enumerate(axes)] + [f"{len(axes)}: Origin vector"]
        columns = "\n\n        " + "\n        ".join(lines) + "\n        "
        return {m: d.format(name=name, n=len(lines), columns=columns) for m, d in TRANSFORM_DOCS.items()}
    return {m: d.format(name=name) for m, d in VECTOR_DOCS.items() if m != "__xor__" or name.startswith("Vec3")}


@pytest.mark.parametrize("name", ["Vec2", "Vec3", "Vec4", "Vec2i", "Vec3i", "Vec4i", "Transform2D", "Transform3D"])
def test_each_documented_slot_wrapper_is_the_classs_own(name):
    cls = getattr(_vornik, name)
    for method, doc in documented(cls).items():
        wrapper = vars(cls)[method]
        assert getattr(cls, method) is wrapper and type(wrapper).__name__ == "wrapper_descriptor"
        assert wrapper.__objclass__ is cls and wrapper.__doc__ == doc, method


def test_start_up_leaves_the_slot_wrappers_of_other_classes_alone(run_child):
    code, out, err = run_child(
        """
        import builtins

        def docs():
            return {
                (cls.__name__, name): wrapper.__doc__
                for cls in vars(builtins).values() if isinstance(cls, type)
                for name, wrapper in vars(cls).items() if type(wrapper).__name__ == "wrapper_descriptor"
            }

        before = docs()
        import vornik
        print(docs() == before, ("object", "__eq__") in before)
        """
    )
    assert code == 0, err
    assert out.split() == ["True", "True"]


# KeyError is left out: the import system itself needs it.
@pytest.mark.parametrize("name", ["staticmethod", "TypeError", "StopIteration", "IndexError"])
def test_missing_builtin_fails_the_import(run_child, name):
    code, out, err = run_child(
        f"""
        import builtins, traceback
        del builtins.{name}
        try:
            import vornik._vornik
        except NameError as e:
            entries = [(f.name, f.filename) for f in traceback.extract_tb(e.__traceback__)]
            print(str(e))
            print(entries[-1])
        """
    )
    assert code == 0, err
    lines = out.splitlines()
    assert lines[0] == f"name '{name}' is not defined"
    assert lines[1] == "('init vornik._vornik', 'src/vornik/_vornik')"


def test_failed_start_up_can_be_retried(run_child):
    code, out, err = run_child(
        """
        import builtins, sys
        saved = builtins.IndexError
        del builtins.IndexError
        try:
            import vornik._vornik
        except NameError:
            pass
        builtins.IndexError = saved
        sys.modules.pop("vornik._vornik", None)
        sys.modules.pop("vornik", None)
        import vornik._vornik as m
        print(m.__test__)
        """
    )
    assert code == 0, err
    assert out.strip() == "{}"


# A subinterpreter that shares the GIL reaches the module and is refused by it;
# one with a GIL of its own is refused by the interpreter, which reads that the
# module does not declare support for it, whether or not another imported it.
@pytest.mark.parametrize(
    "imported_first, isolated, message",
    [
        (True, False, "Interpreter change detected - this module can only be loaded into one interpreter per process."),
        (True, True, "module vornik._vornik does not support loading in subinterpreters"),
        (False, True, "module vornik._vornik does not support loading in subinterpreters"),
    ],
)
def test_second_interpreter_is_refused(run_child, imported_first, isolated, message):
    code, out, err = run_child(
        f"""
        import _xxsubinterpreters as interpreters
        if {imported_first}:
            import vornik._vornik
        sub = interpreters.create(isolated={isolated})
        interpreters.run_string(sub, '''
        try:
            import vornik._vornik
        except ImportError as e:
            print(e)
        ''')
        import vornik._vornik
        print(vornik._vornik.__test__)
        """
    )
    assert code == 0, err
    assert out.splitlines() == [message, "{}"]


# An application embedding the interpreter: each round starts a runtime, runs
# the Python code given as the program's argument, and finalises it.
EMBEDDING_PROGRAM = r"""
#include <Python.h>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const int rounds = atoi(argv[2]);
    for (int round = 1; round <= rounds; ++round) {
        PyConfig config;
        PyConfig_InitPythonConfig(&config);
        PyStatus status = Py_InitializeFromConfig(&config);
        PyConfig_Clear(&config);
        if (PyStatus_Exception(status)) Py_ExitStatusException(status);
        printf("round %d:", round);
        fflush(stdout);
        if (PyRun_SimpleString(argv[1]) != 0) return 3;
        if (Py_FinalizeEx() < 0) return 4;
    }
    return 0;
}
"""


@pytest.fixture(scope="module")
def embedding(tmp_path_factory):
    """Builds the embedding program with the flags of this interpreter's
    python3.12-config, and gives a function that runs it for some rounds of
    the given code, with the vornik under test importable, and returns
    (returncode, stdout, stderr).

    In an environment that inherits LD_PRELOAD (the sanitizer run preloads
    the ASan runtime) the program runs with it, but is built without it."""
    config = Path(sysconfig.get_config_var("BINDIR")) / f"python{sysconfig.get_config_var('LDVERSION')}-config"
    compiler = toolchain.compiler("CC", "cc")
    assert config.is_file(), f"{config} is missing: the interpreter's development files are needed"
    assert compiler, "no C compiler found"

    def flags(*options):
        return shlex.split(subprocess.run([config, *options], capture_output=True, text=True, check=True).stdout)

    folder = tmp_path_factory.mktemp("embedding")
    source, program = folder / "embed.c", folder / "embed"
    source.write_text(EMBEDDING_PROGRAM)
    subprocess.run(
        [compiler, *flags("--cflags"), str(source), "-o", str(program), *flags("--ldflags", "--embed"),
         f"-Wl,-rpath,{sysconfig.get_config_var('LIBDIR')}"],
        env=toolchain.build_environment(),
        check=True,
    )
    # The program's runtimes find the standard library of this interpreter's
    # installation and the vornik package the tests import, whether that is
    # installed in a virtual environment or elsewhere.
    run_env = dict(
        os.environ,
        PYTHONHOME=os.pathsep.join((sys.base_prefix, sys.base_exec_prefix)),
        PYTHONPATH=str(Path(vornik.__file__).resolve().parent.parent),
    )

    def run(code, rounds):
        proc = subprocess.run(
            [program, textwrap.dedent(code), str(rounds)], env=run_env, capture_output=True, text=True, timeout=120
        )
        return proc.returncode, proc.stdout, proc.stderr

    return run


def test_a_restarted_interpreter_is_refused(embedding):
    code, out, err = embedding(
        """
        try:
            import os, vornik
            from vornik import Vec2
            print(" works", os.path.realpath(vornik.__file__), Vec2(1, 2) + 3)
        except ImportError as e:
            print(" ImportError", e)
        """,
        rounds=3,
    )
    assert code == 0, err
    refusal = " ImportError Interpreter change detected - this module can only be loaded into one interpreter per process."
    assert out.splitlines() == [
        f"round 1: works {os.path.realpath(vornik.__file__)} Vec2(4.0, 5.0)",
        "round 2:" + refusal,
        "round 3:" + refusal,
    ]


def test_the_import_fails_without_room_for_the_exit_callback(run_child):
    code, out, err = run_child(
        """
        import ctypes
        at_exit = ctypes.pythonapi.Py_AtExit
        at_exit.argtypes = [ctypes.c_void_p]
        harmless = ctypes.cast(ctypes.CDLL(None).getpid, ctypes.c_void_p)
        while at_exit(harmless) == 0:
            pass
        for attempt in range(2):
            try:
                import vornik
            except ImportError as e:
                print(e)
        """
    )
    assert code == 0, err
    message = "No room for an interpreter exit callback - this module needs one to refuse a restarted interpreter."
    assert out.splitlines() == [message, message]
