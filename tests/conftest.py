import subprocess
import sys
import textwrap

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
