#!/usr/bin/env bash
# The bytes the terminal front end sends as images (--pixels sixel and kitty): a whole screen (the menu
# coming after the title; the year graph) and a highlight-bar move (the pointer between two menu rows),
# under a pseudo-terminal that tells its cells' pixels, at scale 1 (640 x 400) and scale 2 (1280 x 800).
# Usage: bench/measure_pixels.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bin="$build/stridejournal"
[ -x "$bin" ] || { echo "no $bin: build first"; exit 1; }
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/examples/88.DAT" "$work/"
cd "$work"
python3 - "$bin" <<'PY'
import os, pty, select, struct, sys, time, fcntl, termios

binary = sys.argv[1]

def measure(mode, columns, rows, cell_w, cell_h):
    env = dict(os.environ)
    for v in ("TMUX", "STY"):
        env.pop(v, None)
    env["TERM"] = "xterm"
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(binary, [binary, "--ui", "terminal", "--pixels", mode], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, columns * cell_w, rows * cell_h))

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
                    chunk = os.read(fd, 1 << 20)
                except OSError:
                    return out
                out += chunk
                if b"\x1b[c" in chunk:
                    os.write(fd, b"\x1b[?62;4c")

    # Everything sent until the output pauses for 0.2 s (at most `limit` seconds).
    def until_quiet(limit=3.0):
        out = b""
        end = time.time() + limit
        while time.time() < end:
            more = read_for(0.2)
            if not more and out:
                break
            out += more
        return out

    read_for(1.0)  # the title screen (characters)
    os.write(fd, b"x")
    menu = until_quiet()
    # The menu's rows 11 and 12 (screen pixel rows 84 and 92) through the image's place, as cells.
    scale = min(columns * cell_w // 640, (rows - (1 if mode == "sixel" else 0)) * cell_h // 400)
    image_rows = -(-400 * scale // cell_h)
    first_row = ((rows - (1 if mode == "sixel" else 0)) - image_rows) // 2
    def terminal_row(screen_y):
        return (first_row * cell_h + 2 * scale * screen_y) // cell_h + 1
    moves, total = 20, 0
    for i in range(moves):
        row = terminal_row(92 if i % 2 == 0 else 84)
        os.write(fd, b"\x1b[<35;%d;%dM" % (columns // 2, row))
        total += len(until_quiet(1.0))
    os.write(fd, b"M")
    read_for(0.5)
    os.write(fd, b"88\r")
    graph = until_quiet()
    print("%-5s %3d x %2d cells of %2d x %2d, scale %d: menu %7d bytes, year graph %7d bytes, bar move %6d bytes"
          " (%.1f %% of the menu)" % (mode, columns, rows, cell_w, cell_h, scale, len(menu), len(graph),
                                      total // moves, 100.0 * total / moves / max(len(menu), 1)))
    os.write(fd, b"x")
    read_for(0.3)
    os.write(fd, b"E")
    read_for(0.5)
    try:
        os.kill(pid, 15)
        os.waitpid(pid, 0)
    except (ChildProcessError, ProcessLookupError):
        pass

for mode in ("sixel", "kitty"):
    measure(mode, 110, 33, 6, 13)
    measure(mode, 233, 69, 6, 13)
PY
