#!/usr/bin/env bash
# Import figures: peak memory of a 100 MB GPX file (the streaming walk, and pugixml's whole tree of the
# same file for comparison), and the time of an import of 1,000 GPX files beside gpsbabel reading the
# same files. gpsbabel is not a build dependency; for its figures install it by hand first
# (sudo apt-get install gpsbabel); without it those lines say it is missing.
set -euo pipefail
build=${1:-build-bench}
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$build" && pwd)/stridejournal
dom=$(cd "$build" && pwd)/bench/gpx_dom_load
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 "$here/make_gpx.py" big big.gpx 100
python3 "$here/make_gpx.py" many many 1000

python3 - "$bin" "$dom" <<'PY'
import os, shutil, subprocess, sys, time
bin, dom = sys.argv[1:3]

def measured(args):
    """Wall time and peak resident memory (KB) of one process, run under a Python of its own so that the
    peak is that process's alone."""
    probe = ("import resource, subprocess, sys, time\n"
             "t = time.perf_counter()\n"
             "p = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)\n"
             "print(time.perf_counter() - t, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, p.returncode)\n"
             "sys.stderr.write(p.stderr.decode()[-500:])\n")
    p = subprocess.run([sys.executable, "-c", probe, *args], capture_output=True, text=True, check=True)
    elapsed, rss, status = p.stdout.split()
    if int(status) not in (0, 1):
        sys.exit(f"{args[0]} failed ({status}): {p.stderr}")
    return float(elapsed), int(rss)

files = sorted(os.path.join("many", f) for f in os.listdir("many"))
mb = sum(os.path.getsize(f) for f in files) / 1e6

os.makedirs("data-many", exist_ok=True)
t, rss = measured([bin, "import", "--data-dir", "data-many", "many"])
print(f"import of {len(files)} GPX files ({mb:.0f} MB): {t:.2f} s, peak memory {rss / 1024:.0f} MB")

babel = shutil.which("gpsbabel")
if babel:
    args = [babel, "-t", "-i", "gpx"]
    for f in files:
        args += ["-f", f]
    t, rss = measured(args + ["-o", "unicsv", "-F", os.devnull])
    print(f"gpsbabel reading the same {len(files)} files in one process: {t:.2f} s, peak memory {rss / 1024:.0f} MB")
    t = time.perf_counter()
    for f in files:
        subprocess.run([babel, "-t", "-i", "gpx", "-f", f, "-o", "unicsv", "-F", os.devnull], check=True)
    print(f"gpsbabel reading them one process a file: {time.perf_counter() - t:.2f} s")
else:
    print("gpsbabel: not installed (sudo apt-get install gpsbabel), no figures for it")

size = os.path.getsize("big.gpx") / 1e6
os.makedirs("data-big", exist_ok=True)
t, rss = measured([bin, "import", "--dry-run", "--data-dir", "data-big", "big.gpx"])
print(f"import of one {size:.0f} MB GPX file: {t:.2f} s, peak memory {rss / 1024:.0f} MB")
t, rss = measured([dom, "big.gpx"])
print(f"pugixml's whole tree of the same file: {t:.2f} s, peak memory {rss / 1024:.0f} MB "
      f"({rss / 1024 / size:.1f} times its size)")
PY
