"""Run one cell of the benchmark table in a loop, for a profiler to look at.

    python3.12 bench/profile.py Vec4 "a + b"                  # time it alone
    perf record -g python3.12 bench/profile.py Vec4 "a + b" --loops 20000000
    python3.12 bench/profile.py Vec4 "a + b" --callgrind      # instructions per op
    python3.12 bench/profile.py program "Life" --callgrind    # a whole program

The operation is picked by group and (a substring of) the row name, the column
defaults to vornik; the group `program` picks a whole program of programs.py
by (a substring of) its name instead, and one operation is one run of it.  `--callgrind` runs the loop twice under valgrind's
callgrind with different loop counts and subtracts the two profiles, so
start-up and imports cancel out and what is left is the cost of one
operation, in instructions, per function (self cost, the interpreter's loop
included).  For readable names build the module unstripped:

    python3.12 -m pip install . --config-settings=install.strip=false \\
        --config-settings=cmake.define.CMAKE_CXX_FLAGS=-g
"""

from __future__ import annotations

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

import programs
from harness import Loop
from libraries import COLUMNS, GROUPS, namespace
from operations import ROWS

PROGRAM = "program"


def find(group_name, op, column):
    group = next((g for g in GROUPS if g.name.lower() == group_name.lower()), None)
    if group is None:
        sys.exit(f"no group {group_name!r}; groups: {', '.join(g.name for g in GROUPS)}")
    rows = [r for r in ROWS if group.kind in r.kinds and group.dim in r.dims]
    exact = [r for r in rows if r.name == op]
    matches = exact or [r for r in rows if op.lower() in r.name.lower()]
    if len(matches) != 1:
        names = ", ".join(r.name for r in matches or rows)
        sys.exit(f"{op!r} matches {len(matches)} rows of {group.name}: {names}")
    col = next((c for c in COLUMNS if c.name == column), None)
    if col is None:
        sys.exit(f"no column {column!r}")
    stmts = matches[0].statements(col.name, group.kind)
    if not stmts:
        sys.exit(f"{col.name} has no statement for {matches[0].name}")
    return group, col, matches[0], [s.format(**group.fields()) for s in stmts]


def find_program(name, column):
    matches = [p for p in programs.PROGRAMS if name.lower() in p.name.lower()]
    if len(matches) != 1:
        names = ", ".join(p.name for p in matches or programs.PROGRAMS)
        sys.exit(f"{name!r} matches {len(matches)} programs: {names}")
    try:
        pairs = programs.checked(matches[0], column, programs.reference_result(matches[0]))
    except programs.Unavailable as exc:
        sys.exit(f"{column} has no idiom for {matches[0].name}: {exc}")
    return matches[0], pairs


def target(args):
    """(title, loop) of the cell to run: one statement, or one idiom of a program."""
    if args.group.lower() == PROGRAM:
        program, pairs = find_program(args.op, args.column)
        idiom, data = pairs[args.variant]
        return (f"{program.name} [{args.column}] programs.{idiom.__name__}",
                Loop("run(*data)", {"run": idiom, "data": data}, 1))
    group, col, row, stmts = find(args.group, args.op, args.column)
    stmt = stmts[args.variant]
    loop = Loop(stmt, namespace(group, col), 1)
    loop.check()
    return f"{group.name} {row.name} [{col.name}] {stmt}", loop


def run_loop(args):
    title, loop = target(args)
    start = time.perf_counter_ns()
    elapsed = loop.run(args.loops)
    total = time.perf_counter_ns() - start
    if not args.quiet:
        print(f"{title}: {elapsed / args.loops:.1f} ns/op over {args.loops} loops ({total / 1e9:.2f} s)")


_FILE = re.compile(r"^[^:]*:(?!:)")
_LINE = re.compile(r"^\s*([\d,]+)\s+(?:\([^)]*\)\s+)?(\S.*?)\s*$")


def _self_costs(outfile):
    text = subprocess.run(
        ["callgrind_annotate", "--inclusive=no", "--threshold=100", "--auto=no", outfile],
        capture_output=True, text=True, check=True).stdout
    costs = {}
    started = False
    for line in text.splitlines():
        if "file:function" in line:
            started = True
            continue
        m = _LINE.match(line) if started else None
        if m:
            name = re.sub(r"\s*\[[^\]]*\]$", "", m.group(2))
            name = _FILE.sub("", name)  # inlined code is listed per source file
            costs[name] = costs.get(name, 0) + int(m.group(1).replace(",", ""))
    return costs


def callgrind(args):
    # The row names go after "--": some begin with a minus ("-a").
    base = [sys.executable, os.path.abspath(__file__),
            "--column", args.column, "--variant", str(args.variant), "--quiet"]
    low, high = args.loops // 10, args.loops // 10 + args.loops
    profiles = []
    with tempfile.TemporaryDirectory() as tmp:
        for n in (low, high):
            out = os.path.join(tmp, f"cg.{n}")
            subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                            *base, "--loops", str(n), "--", args.group, args.op],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            profiles.append(_self_costs(out))
    per_op = {name: (profiles[1].get(name, 0) - profiles[0].get(name, 0)) / (high - low)
              for name in set(profiles[0]) | set(profiles[1])}
    shown = sorted(((v, k) for k, v in per_op.items() if v >= 0.5), reverse=True)
    print(f"{target(args)[0]}: "
          f"{sum(per_op.values()):.0f} instructions per operation (self cost per function)")
    for value, name in shown[: args.top]:
        print(f"{value:8.1f}  {name}")


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("group", help="vornik class of the row: Vec3, Vec2i, Transform3D, ...; "
                                 "or `program` for a whole program")
    p.add_argument("op", help="row (or program) name, or a unique part of it")
    p.add_argument("--column", default="vornik", help="library column (default vornik)")
    p.add_argument("--variant", type=int, default=0,
                   help="which of the cell's statements (a program's idioms), when it lists "
                        "several (default 0)")
    p.add_argument("--loops", type=int, default=None,
                   help="operations to run (default 10,000,000; 200,000 with --callgrind; "
                        "for a program 200, 20 with --callgrind)")
    p.add_argument("--callgrind", action="store_true",
                   help="instructions per operation and function, from two callgrind runs")
    p.add_argument("--top", type=int, default=30, help="functions to show with --callgrind")
    p.add_argument("--quiet", action="store_true", help=argparse.SUPPRESS)
    args = p.parse_args(argv)
    if args.loops is None:
        if args.group.lower() == PROGRAM:
            args.loops = 20 if args.callgrind else 200
        else:
            args.loops = 200_000 if args.callgrind else 10_000_000
    if args.callgrind:
        callgrind(args)
    else:
        run_loop(args)


if __name__ == "__main__":
    main()
