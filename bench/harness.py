"""The timing harness: one compiled loop per statement, operands bound as locals.

Every statement is timed the same way, whatever library it belongs to:

* the statement is pasted `unroll` times into the body of a generated function
  whose parameters are the operands, so every operand is a fast local (no
  global or attribute lookup to find `a`, `b` or the constructor); a row of
  statements that take milliseconds (a whole list pickled) pastes it once;
* the loop runs over `itertools.repeat(None, n)` as `timeit` does, with the
  garbage collector off;
* `n` is calibrated once so that one repeat takes at least `target` seconds,
  then the loop is repeated `repeat` times;
* the cost of the same loop with an empty body (per pass, for the same
  `unroll`) is subtracted from every pass before dividing by `unroll`, so the
  figures are the cost of the statement alone, in nanoseconds per operation.
"""

from __future__ import annotations

import gc
import itertools
import statistics
import time
from dataclasses import dataclass

_TIMER = time.perf_counter_ns


@dataclass(frozen=True)
class Timing:
    """Nanoseconds per operation over the repeats of one statement."""

    median: float
    min: float
    loops: int
    repeats: int

    def per(self, count: int) -> "Timing":
        """The same timing divided among `count` objects that one statement handles."""
        return Timing(self.median / count, self.min / count, self.loops, self.repeats)


class Loop:
    """A statement compiled into a timing function over a fixed set of locals."""

    def __init__(self, stmt: str, names: dict, unroll: int):
        self.stmt = stmt
        self.unroll = unroll
        self._names = dict(names)
        params = ", ".join(self._names)
        body = "\n".join("        " + stmt for _ in range(unroll))
        src = (
            f"def _loop(_n, _timer, _repeat{', ' + params if params else ''}):\n"
            f"    _it = _repeat(None, _n)\n"
            f"    _t0 = _timer()\n"
            f"    for _ in _it:\n"
            f"{body}\n"
            f"    return _timer() - _t0\n"
        )
        scope: dict = {}
        exec(compile(src, f"<bench: {stmt}>", "exec"), scope)
        self._fn = scope["_loop"]
        self._checked_ns: int | None = None

    def check(self) -> None:
        """Run one pass; raises whatever the statement raises.  Its time is the
        first step of the calibration, which a slow statement needs no more."""
        self._checked_ns = self.run(1)

    def run(self, n: int) -> int:
        """Elapsed nanoseconds for n passes (each pass runs the statement `unroll` times)."""
        gc_was_enabled = gc.isenabled()
        gc.disable()
        try:
            return self._fn(n, _TIMER, itertools.repeat, **self._names)
        finally:
            if gc_was_enabled:
                gc.enable()

    def calibrate(self, target_ns: int) -> int:
        """The smallest n in 1, 2, 5, 10, 20, 50, ... whose run takes at least target_ns."""
        for n in _ladder():
            elapsed = self._checked_ns if n == 1 and self._checked_ns is not None else self.run(n)
            if elapsed >= target_ns:
                return n
        raise AssertionError("unreachable")


def _ladder():
    for power in itertools.count():
        for step in (1, 2, 5):
            yield step * 10**power


class Harness:
    """Times statements with one shared setting and one shared empty-loop cost."""

    def __init__(self, repeat: int, target_s: float, unroll: int):
        self.repeat = repeat
        self.target_ns = int(target_s * 1e9)
        self.unroll = unroll
        self._empty: dict[int, float] = {}
        self.empty_ns_per_pass = self._empty_cost(unroll)

    def _empty_cost(self, unroll: int) -> float:
        """Nanoseconds per pass of the empty loop of `unroll` statements."""
        if unroll not in self._empty:
            empty = Loop("pass", {}, unroll)
            n = empty.calibrate(self.target_ns)
            self._empty[unroll] = min(empty.run(n) for _ in range(max(self.repeat, 5))) / n
        return self._empty[unroll]

    def compile(self, stmt: str, names: dict, unroll: int | None = None) -> Loop:
        """The statement's loop; `unroll` overrides the shared setting for a
        statement slow enough that the loop's own cost does not matter."""
        return Loop(stmt, names, unroll or self.unroll)

    def time_many(self, loops: list[Loop]) -> list[Timing]:
        """Time several loops, interleaving their repeats so drift hits all alike."""
        empty = [self._empty_cost(loop.unroll) for loop in loops]
        counts = [loop.calibrate(self.target_ns) for loop in loops]
        samples: list[list[float]] = [[] for _ in loops]
        for _ in range(self.repeat):
            for i, (loop, n) in enumerate(zip(loops, counts)):
                elapsed = loop.run(n)
                per_pass = elapsed / n - empty[i]
                samples[i].append(per_pass / loop.unroll)
        return [
            Timing(statistics.median(s), min(s), n, self.repeat)
            for s, n in zip(samples, counts)
        ]
