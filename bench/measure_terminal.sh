#!/usr/bin/env bash
# The terminal front end's costs: CPU used while idle in the menu (in tmux), and the bytes written to
# the terminal per highlight bar move and the latency from a key to its echo (under a pseudo-terminal).
# Usage: bench/measure_terminal.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bin="$build/stridejournal"
[ -x "$bin" ] || { echo "no $bin: build first"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Idle CPU in the menu.
if command -v tmux >/dev/null; then
  sock="sj-measure-$$"
  tmux -f /dev/null -L "$sock" new-session -d -s m -x 100 -y 30 -c "$work" "$bin --ui terminal"
  sleep 1
  tmux -f /dev/null -L "$sock" send-keys -t m x
  sleep 1
  pid=$(tmux -f /dev/null -L "$sock" display -p -t m '#{pane_pid}')
  ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  seconds=5
  t0=$(ticks)
  sleep "$seconds"
  t1=$(ticks)
  hz=$(getconf CLK_TCK)
  awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle in the menu: %.2f%% of one core over %d s (%d ticks)\n", 100 * d / (hz * s), s, d }'
  tmux -f /dev/null -L "$sock" send-keys -t m E
  sleep 0.3
  tmux -f /dev/null -L "$sock" kill-server 2>/dev/null || true
else
  echo "idle in the menu: skipped (no tmux)"
fi

# Bytes per bar move: the pointer moved between two menu rows under a pseudo-terminal of 80 x 25.
cd "$work"
python3 - "$bin" <<'PY'
import os, pty, select, struct, sys, time, fcntl, termios

binary = sys.argv[1]
pid, fd = pty.fork()
if pid == 0:
    os.execv(binary, [binary, "--ui", "terminal"])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

def read_for(seconds):
    out = b""
    end = time.time() + seconds
    while True:
        left = end - time.time()
        if left <= 0:
            return out
        r, _, _ = select.select([fd], [], [], left)
        if r:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                return out
            out += chunk
            if b"\x1b[c" in chunk:
                os.write(fd, b"\x1b[?1;2c")  # answer the device attributes query as a terminal would

def wait_for(text, seconds=5):
    seen = b""
    end = time.time() + seconds
    while text not in seen and time.time() < end:
        seen += read_for(0.05)
    return text in seen

if not wait_for(b"TYPE ANY KEY"):
    print("bar move: the title screen did not come"); sys.exit(1)
os.write(fd, b"x")
if not wait_for(b"Version 3.3"):
    print("bar move: the menu did not come"); sys.exit(1)
read_for(0.3)
moves, total = 20, 0
for i in range(moves):
    row = 12 if i % 2 == 0 else 11
    os.write(fd, b"\x1b[<35;40;%dM" % row)
    total += len(read_for(0.15))
print("bar move: %d bytes on average over %d moves (80 x 25 terminal)" % (total // moves, moves))

# Latency: from a key written to the terminal until the first byte of the screen change it causes.
os.write(fd, b"C")  # coaching: a prompt, where each typed digit is echoed
if not wait_for(b"ENTER YOUR LATEST"):
    print("key latency: the prompt did not come"); sys.exit(1)
read_for(0.3)
samples = []
for i in range(30):
    t = time.perf_counter()
    os.write(fd, b"1")
    r, _, _ = select.select([fd], [], [], 2)
    if r:
        os.read(fd, 65536)
        samples.append(time.perf_counter() - t)
    read_for(0.05)
samples.sort()
if samples:
    print("key latency: median %.2f ms, worst %.2f ms over %d keys" % (
        samples[len(samples) // 2] * 1000, samples[-1] * 1000, len(samples)))
os.write(fd, b"\x03")
read_for(0.5)
os.kill(pid, 15)
os.write(fd, b"E")
read_for(0.5)
try:
    os.waitpid(pid, 0)
except ChildProcessError:
    pass
PY
