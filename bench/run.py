"""Time vornik against the libraries people use for small vectors today.

    python3.12 -m pip install '.[bench]'
    python3.12 bench/run.py            # full run, about three minutes
    python3.12 bench/run.py --quick    # rough figures in about a minute (-g Vec3: ~10 s)
    python3.12 bench/run.py -g Vec3 -k dot -k cross --explain
    python3.12 bench/run.py -k particles       # one whole program only

Every cell is nanoseconds per operation, "median/min" over the repeats, with
the cost of the empty loop taken off (see harness.py).  With --runs N the
table is timed N times over, every row once per run; a cell is then the median
of the runs' medians and the least minimum, and the column "vs peer, runs"
shows the lowest and highest of the runs' own ratios.  "-" means the column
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

from harness import Harness, TimedRow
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
    p.add_argument("--runs", type=int, default=1, metavar="N",
                   help="time the operations and programs N times over, every row once per "
                        "run; cells combine the runs (default 1)")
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
    if args.runs < 1:
        p.error("--runs must be at least 1")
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


def machine_lines(harness, runs=1):
    libs = ", ".join(f"{d} {v}" for d in ("vornik", "pyglm", "pygame-ce", "numpy")
                     if (v := _version(d)))
    return [
        f"date: {datetime.date.today().isoformat()}",
        f"machine: {_cpu_model()}, {os.cpu_count()} cores, {platform.system()} {platform.release()}; "
        f"1-minute load average {os.getloadavg()[0]:.2f}",
        f"python: {platform.python_implementation()} {platform.python_version()}",
        f"libraries: {libs}" + (f" (checkout {c})" if (c := _commit()) else ""),
        f"harness: {f'{runs} runs of ' if runs > 1 else ''}{harness.repeat} repeats of "
        f">= {harness.target_ns / 1e6:g} ms, "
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


def prepare_row(harness, group, row, spaces):
    """The row's loops: every statement of every column that runs without an
    error; a column whose statements fail or that has none holds the reason."""
    base, owners, labels, loops = {}, [], [], []
    fields = group.fields()
    for col in COLUMNS:
        space = spaces[col.name]
        stmts = row.statements(col.name, group.kind)
        if isinstance(space, Unavailable):
            base[col.name] = {"reason": str(space)} if stmts else {}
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
            labels.append(stmt)
        base[col.name] = {"reason": "; ".join(reasons)} if reasons else {}
    return TimedRow(base, owners, labels, loops, per=row.per)


def prepare_operations(plan, harness):
    """[(group, [(row, TimedRow), ...]), ...] for the plan's groups."""
    prepared = []
    for group, rows in plan:
        spaces = {}
        for col in COLUMNS:
            try:
                spaces[col.name] = namespace(group, col)
            except Unavailable as exc:
                spaces[col.name] = exc
        prepared.append((group, [(row, prepare_row(harness, group, row, spaces)) for row in rows]))
    return prepared


def time_runs(harness, named_rows, runs):
    """Times every (name, TimedRow) once per run, run after run."""
    progress = sys.stderr.isatty()
    for run in range(runs):
        for name, timed in named_rows:
            if progress:
                counter = f"run {run + 1}/{runs}: " if runs > 1 else ""
                print(f"\r\033[K{counter}{name}", end="", file=sys.stderr, flush=True)
            timed.time(harness)
    if progress:
        print("\r\033[K", end="", file=sys.stderr, flush=True)


def run_range(timed, peers=PEERS, floor="complex"):
    """The lowest and highest vs-peer ratio of the runs' own cells, or None."""
    found = [r for cells in timed.run_cells() if (r := ratios(cells, peers, floor)[1]) is not None]
    return (min(found), max(found)) if found else None


def fmt_range(found):
    return "-" if found is None else f"{fmt_ratio(found[0])}-{fmt_ratio(found[1])}"


def standings(ranges, runs):
    """Lines naming the rows where vornik is slower than the best peer in every
    run, and those where the runs disagree, from (row, group, range) triples."""
    every = "in every run" if runs > 1 else "in this run"
    kinds = [(f"Slower than the best peer {every} (vs peer above 1.00):", lambda lo, hi: lo > 1),
             ("Faster in some runs, slower in others:", lambda lo, hi: lo < 1 < hi)]
    lines = []
    for title, test in kinds:
        rows = {}
        for row, group, found in ranges:
            if found is not None and test(*found):
                rows.setdefault(row, []).append(f"{group} {fmt_range(found)}")
        if rows:
            lines += ["", title] + [f"- {row}: {', '.join(where)}" for row, where in rows.items()]
    return lines


def timing_record(timed, column, cell, unit="ns", scale=1.0):
    """The JSON figures of one cell, in `unit` (nanoseconds times `scale`):
    its combined timing and the median of each run."""
    t = cell["timing"]
    index = next(i for i, (owner, label) in enumerate(zip(timed.owners, timed.labels))
                 if owner == column and label == cell[timed.key])
    return {f"median_{unit}": t.median * scale, f"min_{unit}": t.min * scale,
            "loops": t.loops, "repeats": t.repeats,
            f"run_medians_{unit}": [run[index].median / timed.per * scale for run in timed.runs]}


STAT = {"both": "median/min", "median": "median", "min": "min"}
RUNS = " of all runs: the median of the runs' medians, the least minimum"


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
    for line in machine_lines(harness, args.runs):
        print(line)
    print()

    operations = prepare_operations(plan, harness)
    whole = [(program, programs.prepare(program)) for program in chosen]
    time_runs(harness, [(f"{group.name}: {row.name}", timed) for group, rows in operations
                        for row, timed in rows]
              + [(f"programs: {program.name}", timed) for program, timed in whole], args.runs)

    render = render_markdown if args.markdown else render_text
    records, explain = operations_table(operations, args, render) if operations else ([], [])
    program_records = []
    if whole:
        program_records, program_explain = programs_table(whole, args, render)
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
            json.dump({"machine": machine_lines(harness, args.runs), "runs": args.runs,
                       "times": records, "programs": program_records, "memory": memory},
                      fh, indent=1)
    return 0


def operations_table(operations, args, render):
    """Prints the operation rows; returns (records, explain lines)."""
    spread = ["vs peer, runs"] if args.runs > 1 else []
    header = ["operation", *[c.name for c in COLUMNS], "best peer", "vs peer", *spread, "vs complex"]
    table, records, explain, ranges = [], [], [], []
    for group, rows in operations:
        peers = [f"{c.name} {class_label(group, c)}" for c in COLUMNS
                 if c.role == "peer" and class_label(group, c) != "-"]
        floors = [class_label(group, c) for c in COLUMNS
                  if c.role == "floor" and class_label(group, c) != "-"]
        labels = ", ".join(peers) + (f"; floors {', '.join(floors)}" if floors else "")
        table.append(f"{group.name}  ({labels})")
        for row, timed in rows:
            result = timed.cells()
            best, vs_peer, vs_complex = ratios(result)
            ranges.append((row.name, group.name, run_range(timed)))
            table.append([row.name, *[cell_text(result[c.name], args.stat) for c in COLUMNS],
                          best or "-", fmt_ratio(vs_peer),
                          *([fmt_range(ranges[-1][2])] if spread else []), fmt_ratio(vs_complex)])
            for col in COLUMNS:
                entry = result[col.name]
                if "timing" in entry:
                    records.append({"group": group.name, "operation": row.name,
                                    "column": col.name, "stmt": entry["stmt"],
                                    **timing_record(timed, col.name, entry)})
                    explain.append(f"{group.name:12} {row.name:24} {col.name:10} {entry['stmt']}")
                elif entry.get("reason"):
                    explain.append(f"{group.name:12} {row.name:24} {col.name:10} - ({entry['reason']})")

    print(f"Time, ns per operation ({STAT[args.stat]}{RUNS if args.runs > 1 else ''}); "
          f"vs peer = vornik / best peer, "
          f"vs complex = vornik / complex (medians; below 1 vornik is faster)")
    print()
    print(render(header, table))
    shown = [row for _, rows in operations for row, _ in rows]
    notes = [f"{row.name}: {row.note}" for row in ROWS if row.note and row in shown]
    notes += [f"{row.name}, {col}: {text}" for row in ROWS for col, text in row.notes.items()
              if row in shown]
    if notes:
        print()
        print("Notes:")
        for n in notes:
            print(f"- {n}")
    for line in standings(ranges, args.runs):
        print(line)

    return records, explain


def programs_table(whole, args, render):
    """Prints the whole programs; returns (records, explain lines)."""
    spread = ["vs peer, runs"] if args.runs > 1 else []
    header = ["program", *programs.COLUMNS, "best peer", "vs peer", *spread, "vs numpy"]
    table, records, explain, ranges = [], [], [], []
    for program, timed in whole:
        result = timed.cells()
        best, vs_peer, vs_numpy = ratios(result, programs.OBJECT_PEERS, "numpy")
        ranges.append((program.name, program.group, run_range(timed, programs.OBJECT_PEERS, "numpy")))
        table.append([program.label, *[cell_text(result[c], args.stat, 1e-6) for c in programs.COLUMNS],
                      best or "-", fmt_ratio(vs_peer), *([fmt_range(ranges[-1][2])] if spread else []),
                      fmt_ratio(vs_numpy)])
        for column in programs.COLUMNS:
            entry = result[column]
            if "timing" in entry:
                records.append({"program": program.name, "column": column, "idiom": entry["idiom"],
                                **timing_record(timed, column, entry, "ms", 1e-6)})
                explain.append(f"{'program':12} {program.name:24} {column:10} "
                               f"programs.{entry['idiom']}")
            elif entry.get("reason"):
                explain.append(f"{'program':12} {program.name:24} {column:10} - ({entry['reason']})")
    print()
    print(f"Whole programs, ms per run ({STAT[args.stat]}{RUNS if args.runs > 1 else ''}), "
          f"each column in its own idiom "
          f"(bench/programs.py); vs peer = vornik / best of pyglm and pygame, vs numpy = "
          f"vornik / numpy on whole arrays (medians; below 1 vornik is faster)")
    print()
    print(render(header, table))
    for line in standings(ranges, args.runs):
        print(line)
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
