"""The benchmark script runs and fills its table; it asserts no speed."""

import json
import subprocess
import sys
from pathlib import Path

BENCH = Path(__file__).resolve().parent.parent / "bench" / "run.py"


def test_bench_runs_and_times_vornik(tmp_path):
    out = tmp_path / "figures.json"
    proc = subprocess.run(
        [sys.executable, str(BENCH), "--repeat", "1", "--target-ms", "0.2", "--unroll", "1",
         "-g", "Vec3", "-g", "Transform3D", "-k", "a + b", "-k", "repr", "-k", "identity",
         "--memory-count", "100", "--json", str(out)],
        capture_output=True, text=True, timeout=300,
    )
    assert proc.returncode == 0, proc.stderr
    for text in ("a + b", "repr", "identity T()", "Memory"):
        assert text in proc.stdout
    figures = json.loads(out.read_text())
    timed = {(t["group"], t["operation"], t["column"]) for t in figures["times"]}
    # vornik's and Python's own cells are always there; peers only when installed.
    assert {("Vec3", "a + b", "vornik"), ("Vec3", "a + b", "complex"), ("Vec3", "repr", "tuple")} <= timed
    assert any(m["group"] == "Vec3" and m["column"] == "vornik" for m in figures["memory"])
