#!/usr/bin/env bash
# What the program costs its machine while it waits and as it starts, side by side in one run, for one
# build or two (a build before a change and one after): wake-ups a second and CPU of each interactive
# front end idle on the title screen, in the menu, in a report waiting for a key and in the month
# picker (the terminal in tmux, the window under Xvfb), with `less` idle in the same way as the
# yardstick; key-to-screen latency and bytes per highlight-bar move (under a pseudo-terminal);
# instructions (callgrind) and system calls (strace -c) to the headless title screen, and its time
# against spawning /bin/true the same way.
# Usage: bench/measure_host.sh BUILD [BUILD_BEFORE] [SECONDS]
# Tools used when present: tmux, Xvfb and xdotool, valgrind, strace.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
after=$(cd "${1:-build-bench}" && pwd)
before=""
if [ $# -ge 2 ] && [ -d "$2" ]; then before=$(cd "$2" && pwd); fi
seconds=${3:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
exec python3 - "$top" "$work" "$seconds" "$after" $before <<'PY'
import os, pty, select, shutil, signal, statistics, struct, subprocess, sys, time, fcntl, termios

top, work, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
builds = [("after", sys.argv[4])] + ([("before", sys.argv[5])] if len(sys.argv) > 5 else [])
if len(builds) == 2:
    builds.reverse()

def fresh_dir(name):
    d = os.path.join(work, name)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    shutil.copy(os.path.join(top, "examples", "88.DAT"), d)
    return d

def counters(pid):
    """Context switches (each is a wake-up or a preemption) and CPU ticks over every thread."""
    switches = ticks = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
            with open(f"/proc/{pid}/task/{task}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
                ticks += int(fields[11]) + int(fields[12])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return switches, ticks

def idle_figures(pid):
    s0, t0 = counters(pid)
    time.sleep(seconds)
    s1, t1 = counters(pid)
    hz = os.sysconf("SC_CLK_TCK")
    return (s1 - s0) / seconds, 100.0 * (t1 - t0) / (hz * seconds)

rows = []  # (what, where, build, wakeups/s, cpu %)

# The four waits, reached by keys; each entry: (name, keys to send before it).
steps = [("title screen", []), ("menu", ["x"]), ("report waiting for a key", ["R", "88", "Enter"]),
         ("month picker", ["x", "G"])]

def tmux_idle(label, command, cwd, with_steps):
    sock = f"sj-host-{os.getpid()}"
    t = ["tmux", "-f", "/dev/null", "-L", sock]
    subprocess.run(t + ["new-session", "-d", "-s", "m", "-x", "100", "-y", "30", "-c", cwd, command], check=True)
    try:
        time.sleep(1.0)
        pid = int(subprocess.run(t + ["display", "-p", "-t", "m", "#{pane_pid}"], capture_output=True,
                                 text=True).stdout.strip())
        for name, keys in (steps if with_steps else [("idle", [])]):
            for k in keys:
                subprocess.run(t + ["send-keys", "-t", "m", k])
                time.sleep(0.4)
            time.sleep(0.5)
            w, c = idle_figures(pid)
            rows.append((name if with_steps else "viewing a file", "terminal in tmux", label, w, c))
    finally:
        subprocess.run(t + ["kill-server"], stderr=subprocess.DEVNULL)

def window_idle(label, binary, cwd):
    display = f":{90 + os.getpid() % 9}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display)
    prog = None
    try:
        time.sleep(1.0)
        prog = subprocess.Popen([binary, "--ui", "window"], cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        time.sleep(1.5)
        win = subprocess.run(["xdotool", "search", "--name", "STRIDEJOURNAL"], env=env, capture_output=True,
                             text=True).stdout.split()
        for name, keys in steps:
            for k in keys:
                if win:
                    args = ["key", "--window", win[0], "Return"] if k == "Enter" else ["type", "--window", win[0], k]
                    subprocess.run(["xdotool", *args], env=env)
                time.sleep(0.4)
            time.sleep(0.5)
            w, c = idle_figures(prog.pid)
            rows.append((name, "window under Xvfb", label, w, c))
    finally:
        if prog:
            prog.terminate()
            prog.wait()
        xvfb.terminate()
        xvfb.wait()

have = shutil.which
if have("tmux") and have("less"):
    tmux_idle("less", "less " + os.path.join(top, "README.md"), work, False)
for label, build in builds:
    binary = os.path.join(build, "stridejournal")
    if have("tmux"):
        tmux_idle(label, f"{binary} --ui terminal", fresh_dir("t-" + label), True)
    if have("Xvfb") and have("xdotool"):
        window_idle(label, binary, fresh_dir("w-" + label))

print(f"Idle, over {seconds:.0f} s each (context switches a second, all threads; CPU in % of one core)")
print(f"  {'where':18} {'state':26} {'build':7} {'wake-ups/s':>10} {'CPU %':>7}")
for what, where, label, w, c in rows:
    print(f"  {where:18} {what:26} {label:7} {w:10.1f} {c:7.2f}")

# Key-to-screen latency and bytes per bar move, under a pseudo-terminal of 80 x 25.
def pty_figures(binary, cwd):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.execv(binary, [binary, "--ui", "terminal"])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    def read_for(s):
        out = b""
        end = time.time() + s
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
                    os.write(fd, b"\x1b[?1;2c")
    def wait_for(text, s=5):
        seen = b""
        end = time.time() + s
        while text not in seen and time.time() < end:
            seen += read_for(0.05)
        return text in seen
    result = {}
    try:
        if not wait_for(b"TYPE ANY KEY"):
            return result
        os.write(fd, b"x")
        if not wait_for(b"Version 3.3"):
            return result
        read_for(0.3)
        total, moves = 0, 20
        for i in range(moves):
            os.write(fd, b"\x1b[<35;40;%dM" % (12 if i % 2 == 0 else 11))
            total += len(read_for(0.15))
        result["bytes"] = total / moves
        os.write(fd, b"C")
        if wait_for(b"ENTER YOUR LATEST"):
            read_for(0.3)
            samples = []
            for i in range(100):
                t = time.perf_counter()
                os.write(fd, b"1" if i % 2 == 0 else b"\x08")
                r, _, _ = select.select([fd], [], [], 2)
                if r:
                    os.read(fd, 65536)
                    samples.append((time.perf_counter() - t) * 1000)
                read_for(0.02)
            samples.sort()
            result["latency"] = (statistics.median(samples), samples[int(len(samples) * 0.99) - 1])
    finally:
        os.kill(pid, signal.SIGTERM)
        try:
            os.waitpid(pid, 0)
        except ChildProcessError:
            pass
    return result

print("\nTerminal under a pseudo-terminal of 80 x 25")
for label, build in builds:
    r = pty_figures(os.path.join(build, "stridejournal"), fresh_dir("p-" + label))
    lat = r.get("latency")
    print(f"  {label:7} bytes per bar move {r.get('bytes', float('nan')):6.0f}   key to screen: "
          + (f"median {lat[0]:.2f} ms, p99 {lat[1]:.2f} ms (100 keys)" if lat else "not measured"))

# Start-up: the headless title screen (an empty script).
def spawn_times(argv, cwd, n=200):
    times = []
    for _ in range(n):
        t = time.perf_counter()
        subprocess.run(argv, cwd=cwd, input=b"", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append((time.perf_counter() - t) * 1000)
    return statistics.median(times)

print("\nStart-up to the headless title screen")
true_ms = spawn_times(["/bin/true"], work)
for label, build in builds:
    binary = os.path.join(build, "stridejournal")
    d = fresh_dir("s-" + label)
    line = f"  {label:7}"
    if have("valgrind"):
        out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", binary, "--script",
                              "-"], cwd=d, input=b"", capture_output=True).stderr.decode()
        ir = [l.split()[-1] for l in out.splitlines() if "Collected" in l]
        line += f" instructions {ir[0] if ir else '?':>12}"
    if have("strace"):
        log = os.path.join(work, "strace.txt")
        subprocess.run(["strace", "-f", "-c", "-o", log, binary, "--script", "-"], cwd=d, input=b"",
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        total = [l.split() for l in open(log) if l.strip().endswith("total")]
        line += f"   system calls {total[0][3] if total else '?':>5}"
    ms = spawn_times([binary, "--script", "-"], d)
    line += f"   median time {ms:.2f} ms ({ms / true_ms:.1f} x /bin/true's {true_ms:.2f} ms)"
    print(line)
PY
