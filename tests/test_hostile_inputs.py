"""Hostile inputs: every public callable, operator, item and property of the
module, fed values of the wrong type, out of range, or whose conversions raise
or return the wrong type, either succeeds or raises a Python exception.

The sweep itself (hostile_sweep.py) runs in a child process per class, so a
crash fails one test with the call that caused it instead of killing pytest.
"""

import subprocess
import sys
import types
from pathlib import Path

import pytest

import hostile_sweep
import swizzle_rule
from vornik import _vornik as vk

SWEEP = Path(__file__).with_name("hostile_sweep.py")

TARGETS = [name for name, obj in vars(vk).items() if isinstance(obj, type)]
if any(isinstance(obj, types.BuiltinFunctionType) for obj in vars(vk).values()):
    TARGETS.append("functions")


def run_sweep(target, *flags):
    return subprocess.run(
        [sys.executable, "-X", "faulthandler", str(SWEEP), target, *flags],
        capture_output=True,
        text=True,
        timeout=1800,
    )


@pytest.mark.parametrize("target", TARGETS)
def test_hostile_inputs_never_crash(target):
    proc = run_sweep(target)
    if "calls=" not in proc.stdout:
        # The child died: run it again printing every call, to name the last.
        traced = run_sweep(target, "--trace")
        last_calls = "\n".join(traced.stdout.splitlines()[-3:])
        pytest.fail(
            f"the sweep of {target} died (exit status {proc.returncode}) at:\n{last_calls}\n\n{proc.stderr[-4000:]}"
        )
    assert proc.returncode == 0, proc.stdout[-6000:] + proc.stderr[-2000:]
    calls = int(proc.stdout.rsplit("calls=", 1)[1].split()[0])
    assert calls > 10_000, "the sweep made too few calls to mean anything"


@pytest.mark.parametrize("cls", swizzle_rule.CLASSES, ids=lambda cls: cls.__name__)
def test_the_sweep_assigns_every_writable_property(cls):
    """The sweep feeds every value to the properties it finds writable: the
    components and the permutation swizzles."""
    v = cls()
    written = {
        name
        for name, attr in vars(cls).items()
        if isinstance(attr, types.GetSetDescriptorType) and not hostile_sweep.is_read_only(v, name)
    }
    assert written == set(swizzle_rule.components(cls)) | set(swizzle_rule.writable(cls))
