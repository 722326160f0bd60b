#!/usr/bin/env python3
"""One Johansen step of fenmor on the synthetic database, timed by phase.

For each scale fensyn writes the database and the program runs the step, on one thread and on all
cores. The closure settles over a few runs first: each run's LOG (the rows and columns it found
empty; its set sizes, which fensyn checks against those it works out) goes into the next database,
until a run reaches the LU or the closure no longer changes; then `fensyn --repair-closure` makes it nonsingular over the first step's values
(the Equations file of the last of those runs), and the timed runs use the repaired closure without
writing an Equations file. The phases are the
program's own terminal lines ("[CPU for reads, formulas etc is ...]", "[CPU for equations is ...]",
"[CPU time for KQLU analysis is ...]", "[CPU time for MA48B is ...]", "[CPU for simulation is ...]",
"[CPU for update is ...]"): the CPU seconds they report, and the wall-clock seconds between the
arrivals of the lines (read through a pseudo-terminal, so that they come line by line). Peak memory
is the child's maximum resident set. The first step's left-hand side under the repaired closure is
saved from the Equations file as a Matrix Market file (bench_lhs_to_mtx).

Two stretches inside those phases are timed between the lines around them: the closure statements
(from "CHOICE OF ECONOMIC ENVIRONMENT" to "(Finished specifying closure.)", within the formula
passes) and the shock check after the step (from "Elapsed time for step 1 is" to the next "Elapsed
time to do after-first-LU-decomp part").

  bench/step/step_bench.py [--build DIR] [--scales 2,4,5] [--threads 1,all] [--sectors N]
                           [--closure-runs K] [--work DIR] [--reuse] [--program FILE] [--runs N]
  bench/step/step_bench.py --parse TERMINAL.txt

--reuse keeps a scale's prepared database (the settled, repaired closure) from an earlier run in the
same work directory; --program times that program instead of the build's (the database stays);
--runs repeats each timed run and keeps, per phase, the least of the runs. Each scale's folder
(DIR/scaleN) is made, or used when empty, or emptied when an earlier run wrote it (its marker
.fenmor-step_bench); any other is refused before anything is written, --reuse too. All a scale
writes goes into its folder, the left-hand side DIR/scaleN/lhs-scaleN.mtx included.

Prints the table in Markdown, each phase's share of the whole run (wall-clock), and with two
scales or more each phase's time exponent against the rows (the least-squares slope of log time on
log rows); a run that stops names its "E-" line and the last phase it ended.
"""

import argparse
import json
import math
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The lines that end a phase, in the order the program prints them; the CPU seconds are the
# number in the line. "formulas" ends with the last reads-and-formulas line before the equations
# (the preliminary pass prints one too).
MARKS = [
    ("formulas", re.compile(r"\[CPU for reads, formulas etc is\s+([0-9.]+) seconds")),
    ("equations", re.compile(r"\[CPU for equations is\s+([0-9.]+) seconds")),
    ("organise", re.compile(r"\[CPU for organising equations is\s+([0-9.]+) seconds")),
    ("analyse", re.compile(r"\[CPU time for (?:KQLU analysis|MA48A) is\s+([0-9.]+) seconds")),
    ("factorise", re.compile(r"\[CPU time for (?:\(unsuccessful\) )?MA48B is\s+([0-9.]+) seconds")),
    ("lu", re.compile(r"\[CPU time for LU decomposition is\s+([0-9.]+) seconds")),
    ("solve", re.compile(r"\[CPU time for MA48C/MA28I is\s+([0-9.]+) seconds")),
    ("accuracy", re.compile(r"\[CPU time for solution accuracy check is\s+([0-9.]+) seconds")),
    ("simulation", re.compile(r"\[CPU for simulation is\s+([0-9.]+) seconds")),
    ("backsolve", re.compile(r"\[CPU for backsolve is\s+([0-9.]+) seconds")),
    ("update", re.compile(r"\[CPU for update is\s+([0-9.]+) seconds")),
]
PHASE_NAMES = {"start": "the start", "formulas": "the formula passes", "equations": "the equation pass",
               "organise": "organising the equations", "analyse": "the LU analyse", "factorise": "the LU factorise",
               "lu": "the LU", "solve": "the LU solve", "accuracy": "the accuracy check", "simulation": "the simulation",
               "backsolve": "the backsolve", "update": "the update"}
# Stretches timed between two lines (wall-clock only): name -> (first line, end line after it).
SPANS = [
    ("closure", "CHOICE OF ECONOMIC ENVIRONMENT", "(Finished specifying closure.)"),
    ("shock check", "Elapsed time for step 1 is", "Elapsed time to do after-first-LU-decomp part"),
]
ROWS = re.compile(r"comprising\s+(\d+) separate equations")
NONZEROS = re.compile(r"in the left hand side matrix is\s+(\d+)")
LU_START = "(Calculating the LU decomposition.)"
ERROR = re.compile(r"\((E-[^)]*)\)")


def run_logged(cmd, cwd, env, log_path):
    """Runs cmd under a pseudo-terminal; returns (status, [(seconds since start, line)], peak KB)."""
    pid, fd = pty.fork()
    if pid == 0:
        try:
            os.chdir(cwd)
            os.execve(cmd[0], cmd, env)
        finally:
            os._exit(127)
    start = time.monotonic()
    lines, pending = [], b""
    with open(log_path, "wb") as log:
        while True:
            ready, _, _ = select.select([fd], [], [], 1.0)
            if not ready:
                continue
            try:
                chunk = os.read(fd, 65536)
            except OSError:  # the child closed the terminal
                chunk = b""
            if not chunk:
                break
            log.write(chunk)
            now = time.monotonic() - start
            pending += chunk
            *whole, pending = pending.split(b"\n")
            lines.extend((now, w.decode("latin-1").rstrip("\r")) for w in whole)
    if pending:
        lines.append((time.monotonic() - start, pending.decode("latin-1")))
    _, status, usage = os.wait4(pid, 0)
    os.close(fd)
    code = os.waitstatus_to_exitcode(status)
    return code, lines, usage.ru_maxrss, time.monotonic() - start


def phases(lines):
    """The phases of the first step: name -> (CPU seconds the line reports, wall seconds since the mark before).

    Every reads-and-formulas line before the equations belongs to the formula passes (the
    preliminary pass prints one too); of the other marks the first counts, and the step ends with
    its update (the post-simulation pass after it prints a formulas line again)."""
    result, prev, formulas_open = {}, 0.0, True
    for t, text in lines:
        for name, pattern in MARKS:
            m = pattern.search(text)
            if not m:
                continue
            cpu = float(m.group(1))
            if name == "formulas":
                if formulas_open:
                    result["formulas"] = (result.get("formulas", (0.0, 0.0))[0] + cpu, t)
                    prev = t
            elif name not in result and "update" not in result:
                formulas_open = False
                result[name] = (cpu, t - prev)
                result["stopped_in"] = (name, t)
                prev = t
            break
    if "stopped_in" not in result:
        result["stopped_in"] = ("formulas", prev) if "formulas" in result else ("start", 0.0)
    return result


def spans(lines):
    """The wall-clock seconds of each stretch of SPANS: from its first line to the next end line."""
    out = {}
    for name, begin, end in SPANS:
        start = next((t for t, text in lines if begin in text), None)
        if start is None:
            continue
        stop = next((t for t, text in lines if t >= start and end in text), None)
        if stop is not None:
            out[name] = stop - start
    return out


def first(lines, pattern):
    for _, text in lines:
        m = pattern.search(text)
        if m:
            return m.group(1)
    return None


def last(lines, pattern):
    hit = None
    for _, text in lines:
        m = pattern.search(text)
        if m:
            hit = m.group(1)
    return hit


def set_threads(cmf, n):
    with open(cmf) as f:
        kept = [l for l in f if not l.lower().startswith("threads")]
    kept.append("threads = %d ;\n" % n)
    with open(cmf, "w") as f:
        f.writelines(kept)


def fensyn(build, args):
    done = subprocess.run([os.path.join(build, "tools/fensyn/fensyn")] + args, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("fensyn %s failed: %s" % (" ".join(args), done.stderr.strip()))


MARKER = ".fenmor-step_bench"
STAMP = "written by bench/step/step_bench.py"


def own_folder(base):
    """Whether the folder holds this script's marker (as scripts/fresh-folder writes it)."""
    marker = os.path.join(base, MARKER)
    if not os.path.isfile(marker) or os.path.islink(marker):
        return False
    with open(marker, encoding="latin-1") as f:
        return f.readline().rstrip("\n") == STAMP


def scale_folder(opts, scale):
    """The scale's folder under the work directory and whether its prepared database is taken again: only
    from a folder this script wrote (its marker); any other goes to scripts/fresh-folder, which refuses it."""
    base = os.path.join(opts.work, "scale%d" % scale)
    return base, opts.reuse and own_folder(base) and os.path.exists(os.path.join(base, "prepared.json"))


def one_scale(opts, scale, threads):
    base, reused = scale_folder(opts, scale)
    marker = os.path.join(base, "prepared.json")
    if reused:
        with open(marker) as f:
            prepared = json.load(f)
    else:
        prepared = prepare(opts, scale, base)
        with open(marker, "w") as f:
            json.dump(prepared, f, indent=1)
    run_dir = os.path.join(base, prepared["run_dir"])
    cmf = os.path.join(run_dir, "syn.cmf")
    if opts.program:
        # The folder's program is fensyn's hard link to the build's: copied over in place, the build's
        # own program would become the one timed.
        placed = os.path.join(run_dir, "fenmor")
        if os.path.lexists(placed):
            os.remove(placed)
        shutil.copy2(opts.program, placed)
    out = []
    for n in threads:
        set_threads(cmf, n)
        env = dict(os.environ, OMP_NUM_THREADS=str(n), OPENBLAS_NUM_THREADS=str(n))
        runs = []
        for k in range(opts.runs):
            code, lines, peak_kb, wall = run_logged([os.path.join(run_dir, "fenmor"), "-cmf", "syn.cmf"], run_dir, env,
                                                    os.path.join(base, "terminal-%d.txt" % n))
            runs.append((code, lines, peak_kb, wall))
        code, lines, peak_kb, wall = min(runs, key=lambda r: r[3])
        ph = phases(lines)
        sp = spans(lines)
        # Per phase the least of the runs (each cell's CPU and wall from the same run).
        for _, other, _, _ in runs:
            oph, osp = phases(other), spans(other)
            for name, _ in MARKS:
                if name in ph and name in oph and oph[name][1] < ph[name][1]:
                    ph[name] = oph[name]
            for name in sp:
                if name in osp:
                    sp[name] = min(sp[name], osp[name])
        row = {"scale": scale, "threads": n, "closure_runs": prepared["closure_runs"], "status": code, "wall": wall,
               "peak_mb": peak_kb / 1024.0, "rows": last(lines, ROWS), "nonzeros": first(lines, NONZEROS),
               "error": first(lines, ERROR), "phases": ph, "spans": sp, "runs": len(runs),
               "mtx": prepared["mtx"] if n == threads[0] else None,
               "repair": prepared["repair"] if n == threads[0] else None}
        out.append(row)
    return out


def prepare(opts, scale, base):
    """Settles and repairs the closure of one scale's database; returns what the timed runs need."""
    program = os.path.join(opts.build, "model/main/fenmor")
    extra = ["--sectors", str(opts.sectors)] if opts.sectors else []
    # The closure: each run's LOG (empty rows and columns, set sizes checked) goes into the next database,
    # until a run reaches the LU (or ends), the closure no longer changes or the runs run out.
    logs, run_dir, closure, reached_lu = [], None, None, False
    for k in range(1, opts.closure_runs + 1):
        run_dir = os.path.join(base, "closure%d" % k)
        given = [a for log in logs for a in ("--sizes", log)]
        fensyn(opts.build, ["--scale", str(scale)] + extra + given + ["--program", program, run_dir])
        with open(os.path.join(run_dir, "syn.cmf")) as f:
            stated = f.read()
        if stated == closure:  # settled: the run before had this closure
            shutil.rmtree(run_dir)
            run_dir = os.path.join(base, "closure%d" % (k - 1))
            break
        closure = stated
        code, lines, _, _ = run_logged([os.path.join(run_dir, "fenmor"), "-cmf", "syn.cmf"], run_dir, dict(os.environ),
                                       os.path.join(run_dir, "terminal.txt"))
        logs.append(os.path.join(run_dir, "syn.log"))
        reached_lu = code == 0 or any(LU_START in text for _, text in lines)
        if reached_lu:
            break
    # The run before the LU (its Equations file written, some rows without an endogenous entry): the
    # closure repaired over the first step's values, then the left-hand side saved under it.
    repair = None
    eq4 = os.path.join(run_dir, "syn.eq4")
    cmf = os.path.join(run_dir, "syn.cmf")
    if os.path.exists(eq4) and not reached_lu:
        start = time.monotonic()
        done = subprocess.run([os.path.join(opts.build, "tools/fensyn/fensyn"), "--repair-closure", eq4, cmf],
                              capture_output=True, text=True)
        rank = next((l for l in done.stdout.splitlines() if l.startswith("numerical rank")), "")
        repair = {"seconds": time.monotonic() - start, "status": done.returncode, "rank": rank,
                  "dependent": [l for l in done.stdout.splitlines() if l.startswith("dependent row")][:3],
                  "error": done.stderr.strip()}
    mtx = None
    if os.path.exists(eq4):
        mtx = os.path.join(base, "lhs-scale%d.mtx" % scale)
        done = subprocess.run([os.path.join(opts.build, "bench/step/bench_lhs_to_mtx"), eq4, cmf, mtx],
                              capture_output=True, text=True)
        if done.returncode != 0:
            mtx = "not saved: bench_lhs_to_mtx ended with status %d %s" % (done.returncode, done.stderr.strip())
        os.remove(eq4)
    # The timed runs write no Equations file (the matrix is the one saved).
    with open(cmf) as f:
        kept = [l for l in f if not l.lower().startswith("equations file")]
    with open(cmf, "w") as f:
        f.writelines(kept)
    return {"run_dir": os.path.basename(run_dir), "closure_runs": len(logs), "repair": repair, "mtx": mtx}


def cell(ph, name):
    if name not in ph or name == "stopped_in":
        return "-"
    cpu, wall = ph[name]
    return "%.2f / %.2f" % (cpu, wall) if wall is not None else "%.2f / -" % cpu


# The phases of the share and exponent tables, by their wall-clock seconds.
SHARED = [("formulas", "formulas"), ("closure", "closure"), ("equations", "equations"), ("organise", "organise"),
          ("analyse", "LU analyse"), ("factorise", "LU factorise"), ("solve", "LU solve"), ("update", "update"),
          ("shock check", "shock check")]


def wall_of(r, name):
    if name in r["spans"]:
        return r["spans"][name]
    if name in r["phases"] and name != "stopped_in":
        return r["phases"][name][1]
    return None


def shares(rows):
    print("\nEach phase's share of the whole run (wall-clock; the closure lies within the formula passes):\n")
    print("| scale | threads | " + " | ".join(label for _, label in SHARED) + " | whole run s |")
    print("|" + "---|" * (len(SHARED) + 3))
    for r in rows:
        cells = []
        for name, _ in SHARED:
            w = wall_of(r, name)
            cells.append("-" if w is None else "%.1f %%" % (100.0 * w / r["wall"]))
        print("| %d | %d | %s | %.2f |" % (r["scale"], r["threads"], " | ".join(cells), r["wall"]))


def exponents(rows):
    """Per thread count and phase: the slope of log(wall seconds) on log(rows) over the scales."""
    for n in sorted({r["threads"] for r in rows}):
        mine = [r for r in rows if r["threads"] == n and r["rows"]]
        if len({r["scale"] for r in mine}) < 2:
            continue
        print("\nTime exponents against the rows, %d thread(s), scales %s (a phase under 5 ms at a scale is left "
              "out there):\n" % (n, ", ".join(str(r["scale"]) for r in mine)))
        print("| phase | exponent | seconds by scale |")
        print("|---|---|---|")
        for name, label in SHARED + [("whole", "whole run")]:
            pts = []
            for r in mine:
                w = r["wall"] if name == "whole" else wall_of(r, name)
                if w is not None and w >= 0.005:
                    pts.append((math.log(float(r["rows"])), math.log(w), r["scale"], w))
            if len(pts) < 2:
                print("| %s | - | %s |" % (label, ", ".join("%d: %.3f" % (p[2], p[3]) for p in pts) or "-"))
                continue
            mx = sum(p[0] for p in pts) / len(pts)
            my = sum(p[1] for p in pts) / len(pts)
            sxx = sum((p[0] - mx) ** 2 for p in pts)
            slope = sum((p[0] - mx) * (p[1] - my) for p in pts) / sxx if sxx > 0 else float("nan")
            print("| %s | %.2f | %s |" % (label, slope, ", ".join("%d: %.3f" % (p[2], p[3]) for p in pts)))


def table(rows):
    head = ["scale", "threads", "closure runs", "rows", "LHS nonzeros", "formulas", "closure", "equations", "organise",
            "LU analyse", "LU factorise", "LU solve", "update", "shock check", "whole run s", "peak MB", "status",
            "stops at"]
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))
    for r in rows:
        ph = r["phases"]
        stop = ""
        if r["status"] != 0:
            phase, since = ph["stopped_in"]
            stop = "%s (%.2f s after %s)" % (r["error"] or "status %d" % r["status"], r["wall"] - since,
                                            PHASE_NAMES.get(phase, phase))
        span = lambda name: "- / %.2f" % r["spans"][name] if name in r["spans"] else "-"
        print("| " + " | ".join([str(r["scale"]), str(r["threads"]), str(r["closure_runs"]), r["rows"] or "-", r["nonzeros"] or "-",
                                  cell(ph, "formulas"), span("closure"), cell(ph, "equations"), cell(ph, "organise"),
                                  cell(ph, "analyse"), cell(ph, "factorise"), cell(ph, "solve"),
                                  cell(ph, "update"), span("shock check"), "%.2f" % r["wall"], "%.0f" % r["peak_mb"],
                                  str(r["status"]), stop]) + " |")
    runs = max(r["runs"] for r in rows)
    print("\nCells: CPU seconds the program reports / wall-clock seconds between its lines%s." %
          ("" if runs == 1 else "; each the least of %d runs, the whole run too" % runs))
    for r in rows:
        if r["repair"]:
            rep = r["repair"]
            print("scale %d: closure repaired in %.2f s (status %d): %s%s" % (
                r["scale"], rep["seconds"], rep["status"], rep["rank"] or rep["error"],
                "".join("; " + d[:200] for d in rep["dependent"])))
        if r["mtx"]:
            print("scale %d: left-hand side %s" % (r["scale"], r["mtx"]))


def checked_options(opts):
    """The scales and thread counts asked for; a wrong value or a missing program ends the run here, before any
    database is written, with one E- line."""
    def numbers(text, what, allowed):
        values = []
        for word in text.split(","):
            if word == "all" and what == "--threads":
                values.append(os.cpu_count())
            elif word.isdigit() and int(word) in allowed:
                values.append(int(word))
            else:
                sys.exit("E-%s takes comma-separated whole numbers %s, not %r" % (
                    what, "above 0 or 'all'" if what == "--threads" else "1 to 20", text))
        return values
    scales = numbers(opts.scales, "--scales", range(1, 21))
    threads = numbers(opts.threads, "--threads", range(1, 10000))
    for name, value, least in (("--runs", opts.runs, 1), ("--closure-runs", opts.closure_runs, 1),
                               ("--sectors", opts.sectors, 0)):
        if value < least:
            sys.exit("E-%s takes a whole number of at least %d, not %d" % (name, least, value))
    # The build's fenmor prepares each database even where --program names the one to time.
    for program in [os.path.join(opts.build, "model/main/fenmor"), os.path.join(opts.build, "tools/fensyn/fensyn")]:
        if not os.access(program, os.X_OK):
            sys.exit("E-No program %s: build fenmor, fensyn_program and bench_lhs_to_mtx in %s (--build)" %
                     (program, opts.build))
    if opts.program and not os.access(opts.program, os.X_OK):
        sys.exit("E-No program %s to time (--program)" % opts.program)
    return scales, threads


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build/rel"), help="the build tree (fenmor, fensyn, bench_lhs_to_mtx)")
    ap.add_argument("--scales", default="2,4,5", help="fensyn --scale values, comma-separated")
    ap.add_argument("--threads", default="1,all", help="thread counts, comma-separated ('all' = the cores)")
    ap.add_argument("--sectors", type=int, default=3, help="fensyn --sectors (0: its default, min(3N, 20))")
    ap.add_argument("--closure-runs", type=int, default=8, help="runs at most to settle the closure (each LOG feeds the next)")
    ap.add_argument("--work", default=None, help="where the scale folders (databases, terminal output, .mtx files) go")
    ap.add_argument("--parse", metavar="FILE", help="only list the phases of a saved terminal output (CPU seconds)")
    ap.add_argument("--reuse", action="store_true", help="keep a scale's prepared database from an earlier run")
    ap.add_argument("--program", default=None, help="the fenmor program to time (default: the build's)")
    ap.add_argument("--runs", type=int, default=1, help="timed runs per thread count; the least counts")
    opts = ap.parse_args()
    if opts.parse:
        if not os.path.isfile(opts.parse):
            sys.exit("E-No terminal output %s to parse" % opts.parse)
        with open(opts.parse, encoding="latin-1") as f:
            ph = phases([(0.0, line.rstrip("\n")) for line in f])
        for name, _ in MARKS:
            if name in ph:
                print("%-10s %8.2f" % (name, ph[name][0]))
        print("last: %s" % ph["stopped_in"][0])
        return
    opts.build = os.path.abspath(opts.build)
    if opts.program:
        opts.program = os.path.abspath(opts.program)
    scales, threads = checked_options(opts)
    opts.work = os.path.abspath(opts.work or os.path.join(opts.build, "step-bench"))
    # The folders of the scales to prepare: made, or emptied when an earlier run wrote them; a folder of
    # anyone else's stops the run before anything is written.
    fresh = [base for base, reused in (scale_folder(opts, s) for s in scales) if not reused]
    if fresh and subprocess.run([os.path.join(ROOT, "scripts/fresh-folder"), "bench/step/step_bench.py"] + fresh).returncode:
        sys.exit(1)
    os.makedirs(opts.work, exist_ok=True)
    rows = []
    for s in scales:
        rows += one_scale(opts, s, threads)
    table(rows)
    shares(rows)
    exponents(rows)


if __name__ == "__main__":
    main()
