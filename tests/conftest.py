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
