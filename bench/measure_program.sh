#!/usr/bin/env bash
# Whole-program figures: time to the title screen, a headless replay of a whole session (time and
# instructions under callgrind), loading a 365-run year, and peak memory.
set -euo pipefail
build=${1:-build-bench}
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
bin=$(cd "$build" && pwd)/stridejournal
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - "$bin" "$top" "$here" <<'PY'
import os, resource, shutil, subprocess, sys, time
bin, top, here = sys.argv[1:4]

def run(args, script, cwd, repeat=20):
    best = None
    for _ in range(repeat):
        t = time.perf_counter()
        subprocess.run([bin, "--script", "-", *args], input=script.encode(), cwd=cwd,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        d = time.perf_counter() - t
        best = d if best is None or d < best else best
    return best

os.makedirs("title", exist_ok=True)
print(f"time to the title screen (headless, best of 20): {run([], '', 'title') * 1000:.2f} ms")

os.makedirs("session", exist_ok=True)
script = open(os.path.join(here, "full_run.txt")).read()
def fresh():
    shutil.copy(os.path.join(top, "examples", "88.DAT"), "session/88.DAT")
best = None
for _ in range(10):
    fresh()
    t = time.perf_counter()
    subprocess.run([bin, "--no-mouse", "--script", "-"], input=script.encode(), cwd="session",
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    d = time.perf_counter() - t
    best = d if best is None or d < best else best
print(f"headless replay of a whole session (best of 10): {best * 1000:.2f} ms")
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"peak memory of any run so far: {usage.ru_maxrss / 1024:.1f} MiB")

os.makedirs("load", exist_ok=True)
with open("load/77.DAT", "wb") as f:
    for i in range(365):
        f.write(b"T, %d  %d 77 %d.5  %d  %d \r\n" % (i % 12 + 1, i % 28 + 1, 3 + i % 10, 25 + i % 60, i % 60))
base = run(["--no-mouse"], "key x\nkey Y\n", "load", 20)
loaded = run(["--no-mouse"], "key x\nkey Y\nline 77\n", "load", 20)
print(f"load of a 365-run year file (difference over the prompt alone, best of 20): {max(loaded - base, 0) * 1000:.2f} ms")

if shutil.which("valgrind"):
    fresh()
    out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", bin, "--no-mouse",
                          "--script", "-"], input=script.encode(), cwd="session", capture_output=True)
    for line in out.stderr.decode().splitlines():
        if "Collected" in line:
            print("instructions of the whole-session replay (callgrind):", line.split()[-1])
else:
    print("valgrind is missing: no instruction count")
PY
