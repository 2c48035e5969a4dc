"""The module frame: import, namespace, re-import and start-up failures."""

import builtins
import importlib
import sys

import pytest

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


def test_second_interpreter_is_refused(run_child):
    code, out, err = run_child(
        """
        import vornik._vornik as first
        import _xxsubinterpreters as interpreters
        sub = interpreters.create(isolated=False)
        interpreters.run_string(sub, '''
        try:
            import vornik._vornik
        except ImportError as e:
            print(e)
        ''')
        print(first.__test__)
        """
    )
    assert code == 0, err
    assert out.splitlines() == [
        "Interpreter change detected - this module can only be loaded into one interpreter per process.",
        "{}",
    ]
