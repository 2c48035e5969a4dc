import json
import subprocess
import sys
import textwrap
import traceback

import pytest


@pytest.fixture
def run_child():
    """Run Python code in a fresh interpreter process; returns (returncode, stdout, stderr)."""

    def run(code):
        proc = subprocess.run(
            [sys.executable, "-c", textwrap.dedent(code)],
            capture_output=True,
            text=True,
            timeout=120,
        )
        return proc.returncode, proc.stdout, proc.stderr

    return run


@pytest.fixture
def entries():
    """The traceback entries an exception gathered below the test's own frame.

    Takes a pytest ExceptionInfo and gives (name, filename) pairs, outermost first.
    """

    def get(excinfo):
        return [(f.name, f.filename) for f in traceback.extract_tb(excinfo.tb)[1:]]

    return get


@pytest.fixture
def freelist_counts(run_child):
    """Blocks freed and allocated around a class's freelist, in a fresh process.

    Given the names of two classes and the first one's capacity, gives: the
    blocks freed when capacity + 1000 instances are released at once (about
    1000: the rest are kept), the blocks kept when ten of the other class are
    released then (about ten: it keeps its own list), the blocks allocated
    for `capacity` new instances (about none: all come from the list), and
    for one more (one).
    """

    def counts(name, other, capacity):
        code, out, err = run_child(
            f"""
            import gc, sys
            from vornik import {name} as C, {other} as Other
            gc.disable()
            objects = [C() for _ in range({capacity} + 1000)]
            before = sys.getallocatedblocks()
            del objects
            print(before - sys.getallocatedblocks())
            before = sys.getallocatedblocks()
            others = [Other() for _ in range(10)]
            del others
            print(sys.getallocatedblocks() - before)
            before = sys.getallocatedblocks()
            objects = [C() for _ in range({capacity})]
            print(sys.getallocatedblocks() - before)
            extra = C()
            print(sys.getallocatedblocks() - before)
            """
        )
        assert code == 0, err
        return tuple(map(int, out.split()))

    return counts


@pytest.fixture
def allocation_failures(run_child):
    """Runs `code` in a fresh process in which `attempt(call)` calls `call()`
    with the next allocation failing and gives the extension's traceback
    entries of the MemoryError (outermost first), or "no error".  The code
    stores what it found in the dict `results`, which is returned."""
    pytest.importorskip("_testcapi")

    def run(code):
        status, out, err = run_child(
            textwrap.dedent(
                """
            import json, traceback
            import _testcapi

            def attempt(call):
                _testcapi.set_nomemory(0, 1)          # the next allocation fails
                try:
                    call()
                except MemoryError as e:
                    _testcapi.remove_mem_hooks()
                    return [f.name for f in traceback.extract_tb(e.__traceback__) if f.filename == "src/vornik/_vornik"]
                _testcapi.remove_mem_hooks()
                return "no error"

            results = {}
            """
            )
            + textwrap.dedent(code)
            + "\nprint(json.dumps(results))\n"
        )
        assert status == 0, err
        return json.loads(out)

    return run
