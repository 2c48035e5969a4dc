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
  figures are the cost of the statement alone, in nanoseconds per operation;
* a table may be timed in several runs, each timing every row once with the
  loop counts of the first (`TimedRow`): a cell is then the median of the
  runs' medians and the least of their minimums (`combine`), so that a slow
  spell of a shared machine, which hits the rows timed during it, moves one
  run's figure of a row and not the cell.
"""

from __future__ import annotations

import gc
import itertools
import statistics
import time
from dataclasses import dataclass, field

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


def combine(timings: list[Timing]) -> Timing:
    """One statement's timings from several runs as one: the median of their
    medians, the least of their minimums, all their repeats."""
    return Timing(statistics.median(t.median for t in timings), min(t.min for t in timings),
                  timings[0].loops, sum(t.repeats for t in timings))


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
        self._counts: dict[int, int] = {}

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
        """The smallest n in 1, 2, 5, 10, 20, 50, ... whose run takes at least
        target_ns; found once, then kept, so that every run times as many passes."""
        if target_ns not in self._counts:
            self._counts[target_ns] = self._find_count(target_ns)
        return self._counts[target_ns]

    def _find_count(self, target_ns: int) -> int:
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


@dataclass
class TimedRow:
    """The loops of one table row, each the statement of a column, and their
    timings in every run so far.  `base` holds what a column shows when none
    of its statements runs: nothing, or dict(reason)."""

    base: dict
    owners: list        # the column of each loop
    labels: list        # what each loop times: its statement, or a program's idiom
    loops: list
    key: str = "stmt"   # the name the label goes by in a cell
    per: int = 1        # objects one statement handles; cells show the time per object
    runs: list = field(default_factory=list)  # per run, a Timing per loop

    def time(self, harness: "Harness") -> None:
        """One more run."""
        self.runs.append(harness.time_many(self.loops) if self.loops else [])

    def cells(self, timings: list[Timing] | None = None) -> dict:
        """Column -> {key: label, "timing": Timing} of its fastest statement,
        by median: of all runs combined, or of the given timings."""
        if timings is None:
            timings = [combine(list(run)) for run in zip(*self.runs)]
        out = {column: dict(entry) for column, entry in self.base.items()}
        for owner, label, timing in zip(self.owners, self.labels, timings):
            timing = timing.per(self.per)
            best = out[owner].get("timing")
            if best is None or timing.median < best.median:
                out[owner] = {self.key: label, "timing": timing}
        return out

    def run_cells(self) -> list[dict]:
        """The cells of each run alone."""
        return [self.cells(run) for run in self.runs]
