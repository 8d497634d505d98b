#!/usr/bin/env bash
# Idle CPU of the window front end in the menu: the program in a window under Xvfb, the title passed
# with a key, then the CPU time it takes over a few seconds of nothing happening.
# Usage: bench/measure_window.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=${1:-build-bench}
seconds=${2:-5}
binary="$build/stridejournal"
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "measure_window: $tool is not installed (Debian: xvfb, xdotool); skipped"
    exit 0
  fi
done
if [ ! -x "$binary" ]; then
  echo "measure_window: no $binary; skipped"
  exit 0
fi
binary="$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")"

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the pipe.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 15 -u "$fd" number || { echo "measure_window: Xvfb did not start; skipped"; exit 0; }
export DISPLAY=":$number"

(cd "$work" && exec "$binary" --ui window >/dev/null 2>&1) &
program_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^STRIDEJOURNAL$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "measure_window: no window appeared"; exit 1; }
xdotool windowfocus --sync "$window" key x
sleep 2  # the menu drawn, and past the short waits that follow input

# CPU time of all the program's threads, in nanoseconds.
cpu_ns() { cat /proc/"$program_pid"/task/*/schedstat | awk '{ s += $1 } END { printf "%d\n", s }'; }
before=$(cpu_ns)
sleep "$seconds"
after=$(cpu_ns)
awk -v d=$((after - before)) -v s="$seconds" \
  'BEGIN { printf "window front end idle in the menu: %.3f%% of a core (%.2f ms CPU in %d s)\n", d / (s * 1e9) * 100, d / 1e6, s }'
