"""Time vornik against the libraries people use for small vectors today.

    python3.12 -m pip install '.[bench]'
    python3.12 bench/run.py            # full run, about three minutes
    python3.12 bench/run.py --quick    # rough figures in about a minute (-g Vec3: ~10 s)
    python3.12 bench/run.py -g Vec3 -k dot -k cross --explain
    python3.12 bench/run.py -k particles       # one whole program only

Every cell is nanoseconds per operation, "median/min" over the repeats, with
the cost of the empty loop taken off (see harness.py).  "-" means the column
does not offer the operation (or vornik does not have it yet).  The ratio
columns divide vornik's median by the best peer's median (pyglm, pygame,
numpy) and by complex's median; below 1.00 vornik is faster.  complex,
float/int and tuple are the interpreter's own floors, not peers.

After the operations, a second table times whole programs (programs.py): one
cell is milliseconds per run of the program, and vs numpy divides vornik's
median by numpy working on whole arrays.
"""

from __future__ import annotations

import argparse
import datetime
import importlib.metadata
import json
import os
import platform
import subprocess
import sys

from harness import Harness
from libraries import COLUMNS, GROUPS, Unavailable, class_label, namespace
from operations import ROWS
import programs
from report import fmt_ns, fmt_ratio, render_markdown, render_text

PEERS = [c.name for c in COLUMNS if c.role == "peer"]


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--quick", action="store_true",
                   help="fewer repeats and shorter loops: rough figures, fast")
    p.add_argument("-k", "--op", action="append", default=[], metavar="TEXT",
                   help="only operations whose name contains TEXT (repeatable)")
    p.add_argument("-g", "--group", action="append", default=[], metavar="CLASS",
                   help="only this vornik class: Vec3, Vec2i, Transform3D, ... (repeatable)")
    p.add_argument("--repeat", type=int, help="repeats per statement (default 7, quick 3)")
    p.add_argument("--target-ms", type=float,
                   help="minimum length of one repeat in ms (default 10, quick 4)")
    p.add_argument("--unroll", type=int, default=10,
                   help="copies of the statement per loop pass (default 10)")
    p.add_argument("--stat", choices=("both", "median", "min"), default="both",
                   help="what the time cells show (ratios always use the median)")
    p.add_argument("--markdown", action="store_true", help="print the tables as Markdown")
    p.add_argument("--json", metavar="PATH", help="also write every figure to PATH")
    p.add_argument("--explain", action="store_true",
                   help="after the table, list the statement timed in every cell and "
                        "why a cell is empty")
    p.add_argument("--no-programs", action="store_true", help="skip the whole-program table")
    p.add_argument("--no-memory", action="store_true", help="skip the memory table")
    p.add_argument("--memory-count", type=int, default=100_000,
                   help="instances per memory measurement (default 100000)")
    p.add_argument("--cpu", type=int, help="pin the process to this CPU")
    p.add_argument("--list", action="store_true", help="list groups and operations, then stop")
    args = p.parse_args(argv)
    if args.repeat is None:
        args.repeat = 3 if args.quick else 7
    if args.target_ms is None:
        args.target_ms = 4.0 if args.quick else 10.0
    return args


def _version(dist):
    try:
        return importlib.metadata.version(dist)
    except importlib.metadata.PackageNotFoundError:
        return None


def _cpu_model():
    try:
        with open("/proc/cpuinfo") as fh:
            for line in fh:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def _commit():
    here = os.path.dirname(os.path.abspath(__file__))
    try:
        out = subprocess.run(["git", "-C", here, "describe", "--always", "--dirty"],
                             capture_output=True, text=True, timeout=10)
    except (OSError, subprocess.SubprocessError):
        return None
    return out.stdout.strip() or None


def machine_lines(harness):
    libs = ", ".join(f"{d} {v}" for d in ("vornik", "pyglm", "pygame-ce", "numpy")
                     if (v := _version(d)))
    return [
        f"date: {datetime.date.today().isoformat()}",
        f"machine: {_cpu_model()}, {os.cpu_count()} cores, {platform.system()} {platform.release()}",
        f"python: {platform.python_implementation()} {platform.python_version()}",
        f"libraries: {libs}" + (f" (checkout {c})" if (c := _commit()) else ""),
        f"harness: {harness.repeat} repeats of >= {harness.target_ns / 1e6:g} ms, "
        f"statement x{harness.unroll} per pass, empty-loop cost "
        f"{harness.empty_ns_per_pass / harness.unroll:.2f} ns/op subtracted",
    ] + ([f"note: OPENBLAS_CORETYPE={os.environ['OPENBLAS_CORETYPE']} is set, which slows "
           "numpy's BLAS calls"] if "OPENBLAS_CORETYPE" in os.environ else [])


def selected(args):
    wanted = {g.lower() for g in args.group}
    groups = [g for g in GROUPS if not wanted or g.name.lower() in wanted]
    ops = [o.lower() for o in args.op]

    def rows_for(group):
        return [r for r in ROWS
                if group.kind in r.kinds and group.dim in r.dims
                and (not ops or any(o in r.name.lower() for o in ops))]

    return [(g, rows_for(g)) for g in groups if rows_for(g)]


def selected_programs(args):
    """The whole programs picked by -g (the vornik class a program is about)
    and -k (a part of its name), as the operation rows are."""
    if args.no_programs:
        return []
    wanted = {g.lower() for g in args.group}
    ops = [o.lower() for o in args.op]
    return [p for p in programs.PROGRAMS
            if (not wanted or p.group.lower() in wanted)
            and (not ops or any(o in p.name.lower() for o in ops))]


def measure_row(harness, group, row, spaces):
    """Column name -> dict(stmt, timing) for the fastest working statement, or reason."""
    loops, owners, out = [], [], {}
    fields = group.fields()
    for col in COLUMNS:
        space = spaces[col.name]
        stmts = row.statements(col.name, group.kind)
        if isinstance(space, Unavailable):
            out[col.name] = {"reason": str(space)} if stmts else {}
            continue
        reasons = []
        for template in stmts:
            stmt = template.format(**fields)
            try:
                loop = harness.compile(stmt, space, row.unroll)
                loop.check()
            except Exception as exc:  # noqa: BLE001 - any failure means "not offered"
                reasons.append(f"{stmt}: {type(exc).__name__}: {exc}")
                continue
            loops.append(loop)
            owners.append(col.name)
        out[col.name] = {"reason": "; ".join(reasons)} if reasons else {}
    timings = harness.time_many(loops) if loops else []
    for owner, loop, timing in zip(owners, loops, timings):
        timing = timing.per(row.per)
        best = out[owner].get("timing")
        if best is None or timing.median < best.median:
            out[owner] = {"stmt": loop.stmt, "timing": timing}
    return out


STAT = {"both": "median/min", "median": "median", "min": "min"}


def cell_text(entry, stat, scale=1.0):
    """The cell of a timing in ns, shown times `scale`."""
    timing = entry.get("timing")
    if timing is None:
        return "-"
    if stat == "median":
        return fmt_ns(timing.median * scale)
    if stat == "min":
        return fmt_ns(timing.min * scale)
    return f"{fmt_ns(timing.median * scale)}/{fmt_ns(timing.min * scale)}"


def ratios(result, peers=PEERS, floor="complex"):
    """(best peer, vornik / best peer, vornik / floor), from the medians."""
    def med(name):
        t = result.get(name, {}).get("timing")
        return None if t is None else t.median

    ours = med("vornik")
    timed = [(med(p), p) for p in peers if med(p) is not None]
    best = min(timed) if timed else (None, None)
    other = med(floor)
    vs_peer = ours / best[0] if ours is not None and best[0] else None
    vs_floor = ours / other if ours is not None and other else None
    return best[1], vs_peer, vs_floor


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    plan = selected(args)
    chosen = selected_programs(args)
    if args.list:
        for group, rows in plan:
            print(f"{group.name}: " + ", ".join(r.name for r in rows))
        if chosen:
            print("programs: " + ", ".join(p.name for p in chosen))
        return 0
    if args.cpu is not None:
        os.sched_setaffinity(0, {args.cpu})

    harness = Harness(args.repeat, args.target_ms / 1e3, args.unroll)
    for line in machine_lines(harness):
        print(line)
    print()

    render = render_markdown if args.markdown else render_text
    records, explain = operations_table(plan, args, harness, render) if plan else ([], [])
    program_records = []
    if chosen:
        program_records, program_explain = programs_table(chosen, args, harness, render)
        explain += program_explain

    memory = []
    if not args.no_memory:
        memory = memory_table(plan, args, render)

    if args.explain:
        print()
        print("Statements timed (the fastest of a cell's idioms is shown) and empty cells:")
        for line in explain:
            print(line)

    if args.json:
        with open(args.json, "w") as fh:
            json.dump({"machine": machine_lines(harness), "times": records,
                       "programs": program_records, "memory": memory}, fh, indent=1)
    return 0


def operations_table(plan, args, harness, render):
    """Times and prints the operation rows; returns (records, explain lines)."""
    header = ["operation", *[c.name for c in COLUMNS], "best peer", "vs peer", "vs complex"]
    table, records, explain = [], [], []
    progress = sys.stderr.isatty()
    for group, rows in plan:
        spaces = {}
        for col in COLUMNS:
            try:
                spaces[col.name] = namespace(group, col)
            except Unavailable as exc:
                spaces[col.name] = exc
        peers = [f"{c.name} {class_label(group, c)}" for c in COLUMNS
                 if c.role == "peer" and class_label(group, c) != "-"]
        floors = [class_label(group, c) for c in COLUMNS
                  if c.role == "floor" and class_label(group, c) != "-"]
        labels = ", ".join(peers) + (f"; floors {', '.join(floors)}" if floors else "")
        table.append(f"{group.name}  ({labels})")
        for row in rows:
            if progress:
                print(f"\r\033[K{group.name}: {row.name}", end="", file=sys.stderr, flush=True)
            result = measure_row(harness, group, row, spaces)
            best, vs_peer, vs_complex = ratios(result)
            table.append([row.name, *[cell_text(result[c.name], args.stat) for c in COLUMNS],
                          best or "-", fmt_ratio(vs_peer), fmt_ratio(vs_complex)])
            for col in COLUMNS:
                entry = result[col.name]
                if "timing" in entry:
                    t = entry["timing"]
                    records.append({"group": group.name, "operation": row.name,
                                    "column": col.name, "stmt": entry["stmt"],
                                    "median_ns": t.median, "min_ns": t.min,
                                    "loops": t.loops, "repeats": t.repeats})
                    explain.append(f"{group.name:12} {row.name:24} {col.name:10} {entry['stmt']}")
                elif entry.get("reason"):
                    explain.append(f"{group.name:12} {row.name:24} {col.name:10} - ({entry['reason']})")
    if progress:
        print("\r\033[K", end="", file=sys.stderr, flush=True)

    print(f"Time, ns per operation ({STAT[args.stat]}); vs peer = vornik / best peer, "
          f"vs complex = vornik / complex (medians; below 1 vornik is faster)")
    print()
    print(render(header, table))
    notes = [f"{row.name}: {row.note}" for row in ROWS if row.note and
             any(row in rows for _, rows in plan)]
    notes += [f"{row.name}, {col}: {text}" for row in ROWS for col, text in row.notes.items()
              if any(row in rows for _, rows in plan)]
    if notes:
        print()
        print("Notes:")
        for n in notes:
            print(f"- {n}")

    return records, explain


def programs_table(chosen, args, harness, render):
    """Checks, times and prints the whole programs; returns (records, explain lines)."""
    header = ["program", *programs.COLUMNS, "best peer", "vs peer", "vs numpy"]
    table, records, explain = [], [], []
    progress = sys.stderr.isatty()
    for program in chosen:
        if progress:
            print(f"\r\033[Kprograms: {program.name}", end="", file=sys.stderr, flush=True)
        result = programs.measure(harness, program)
        best, vs_peer, vs_numpy = ratios(result, programs.OBJECT_PEERS, "numpy")
        table.append([program.label, *[cell_text(result[c], args.stat, 1e-6) for c in programs.COLUMNS],
                      best or "-", fmt_ratio(vs_peer), fmt_ratio(vs_numpy)])
        for column in programs.COLUMNS:
            entry = result[column]
            if "timing" in entry:
                t = entry["timing"]
                records.append({"program": program.name, "column": column, "idiom": entry["idiom"],
                                "median_ms": t.median / 1e6, "min_ms": t.min / 1e6,
                                "loops": t.loops, "repeats": t.repeats})
                explain.append(f"{'program':12} {program.name:24} {column:10} "
                               f"programs.{entry['idiom']}")
            elif entry.get("reason"):
                explain.append(f"{'program':12} {program.name:24} {column:10} - ({entry['reason']})")
    if progress:
        print("\r\033[K", end="", file=sys.stderr, flush=True)
    print()
    print(f"Whole programs, ms per run ({STAT[args.stat]}), each column in its own idiom "
          f"(bench/programs.py); vs peer = vornik / best of pyglm and pygame, vs numpy = "
          f"vornik / numpy on whole arrays (medians; below 1 vornik is faster)")
    print()
    print(render(header, table))
    return records, explain


def memory_table(plan, args, render):
    from memory import measure

    columns = ["vornik", "pyglm", "pygame", "numpy", "complex", "tuple"]
    header = ["class", *columns]
    rows, records = [], []
    for group, _ in plan:
        sizes = measure(group, args.memory_count)
        rows.append([group.name, *[
            f"{sizes[c][0]}/{sizes[c][1]:.0f}" if c in sizes else "-" for c in columns]])
        records += [{"group": group.name, "column": c, "getsizeof": s[0], "traced": s[1]}
                    for c, s in sizes.items()]
    if rows:
        print()
        print(f"Memory, bytes per instance (sys.getsizeof / traced by tracemalloc over "
              f"{args.memory_count} live instances)")
        print()
        print(render(header, rows))
    return records


if __name__ == "__main__":
    sys.exit(main())
