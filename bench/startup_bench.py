#!/usr/bin/env python3
"""Start-up benchmark: the client against the floor program, side by side.

Runs the client and the floor in turn, alternating, under the same Wine
prefix and display (set by scripts/bench.sh). Each run goes through
startup-probe, which times the first paint of the login window (the moment
the login picture's own pixels are on the screen) and the first request for
the login page; then, with the program idle at its login window,
this script reads the Wine process's private dirty memory (Linux smaps),
without and with the shared-memory surfaces that Wine's X11 driver gives
its windows, and its CPU time over ten seconds. Prints a table of medians, minima, maxima and
the median of the pair-by-pair ratios, and the client's file sizes.
"""
import argparse
import os
import xml.etree.ElementTree as ElementTree
import socket
import statistics
import subprocess
import sys
import time

LOGIN_PATH = "/client/login"
IDLE_SETTLE_S = 2.0
IDLE_WINDOW_S = 10.0


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def unix_pid_of(executable):
    """The Wine process whose command line starts with the executable."""
    name = os.path.basename(executable).lower()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                first = f.read().split(b"\0")[0].decode(errors="replace")
        except OSError:
            continue
        if first.replace("\\", "/").split("/")[-1].lower() == name:
            return int(entry)
    return None


def private_dirty_kib(pid):
    """The process's private dirty memory, in all and without Wine's window
    surfaces. Wine's X11 driver gives each window a surface in System V
    shared memory (a deleted /SYSV... mapping); a layered window that paints
    dirties all of its own, which on Windows would be the compositor's, so
    it says more about how many windows paint than about the program."""
    total = surfaces = 0
    in_surface = False
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            first = line.split(maxsplit=1)[0]
            if not first.endswith(":"):  # a mapping's header line
                fields = line.split()
                in_surface = len(fields) >= 6 and fields[5].startswith("/SYSV")
            elif first == "Private_Dirty:":
                kib = int(line.split()[1])
                total += kib
                if in_surface:
                    surfaces += kib
    return total - surfaces, total


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def sample_rect(config):
    """Where both programs show the login picture as it is: left of the web
    panel, the window's full height (the buttons lie right of the panel's
    left edge too)."""
    values = {item.tag: item.get("value") for item in ElementTree.parse(config).getroot()}
    panel_left = int(values["loginWebRect"].split(",")[0])
    height = int(values["loginFrameSize"].split(",")[1])
    return f"0,0,{panel_left},{height}"


def run_once(probe, port, picture, samples, executable, argument):
    command = ["wine", probe, str(port), LOGIN_PATH, windows_path(picture), samples, windows_path(executable)]
    if argument:
        command.append(argument)
    with subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True) as run:
        line = run.stdout.readline().split()
        if len(line) != 6:
            raise RuntimeError(f"{executable}: the probe reported nothing")
        paint, request = float(line[3]), float(line[5])
        time.sleep(IDLE_SETTLE_S)
        pid = unix_pid_of(executable)
        if pid is None:
            raise RuntimeError(f"{executable}: no Wine process found")
        memory, memory_with_surfaces = private_dirty_kib(pid)
        ticks_before = cpu_ticks(pid)
        time.sleep(IDLE_WINDOW_S)
        ticks = cpu_ticks(pid) - ticks_before
        run.stdin.write("end\n")
        run.stdin.flush()
        run.wait(timeout=30)
    return {"paint": paint, "request": request, "memory": memory, "surfaces": memory_with_surfaces,
            "cpu": ticks}


def summary(values):
    return statistics.median(values), min(values), max(values)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--probe", required=True)
    parser.add_argument("--client", required=True, help="built client, copied and stamped here")
    parser.add_argument("--floor", required=True)
    parser.add_argument("--stamper", required=True, help="host stamp-trailer tool")
    parser.add_argument("--package", required=True, help="the skin package the client carries")
    parser.add_argument("--picture", required=True, help="the login picture both programs show")
    parser.add_argument("--config", required=True, help="the skin's configuration, for the panel's place")
    parser.add_argument("--work", required=True, help="folder for the stamped copy")
    parser.add_argument("--pairs", type=int, default=9)
    args = parser.parse_args()

    port = free_port()
    samples = sample_rect(args.config)
    def run(executable, argument):
        return run_once(args.probe, port, args.picture, samples, executable, argument)

    address = f"http://127.0.0.1:{port}{LOGIN_PATH}"
    client = os.path.join(args.work, "Corvanth-bench.exe")
    with open(args.client, "rb") as src, open(client, "wb") as dst:
        dst.write(src.read())
    subprocess.run([args.stamper, "write", client, address, f"http://127.0.0.1:{port}/ServiceCenter"],
                   check=True, stdout=subprocess.DEVNULL)

    # One unmeasured run of each first: the first start in a fresh server
    # pays for loading Wine's own DLLs from disk.
    run(client, None)
    run(args.floor, address)

    runs = {"client": [], "floor": []}
    for pair in range(args.pairs):
        runs["client"].append(run(client, None))
        runs["floor"].append(run(args.floor, address))
        c, f = runs["client"][-1], runs["floor"][-1]
        print(f"pair {pair + 1}: client paint {c['paint']:.0f} ms request {c['request']:.0f} ms "
              f"{c['memory']} ({c['surfaces']}) KiB {c['cpu']} ticks | floor paint {f['paint']:.0f} ms "
              f"request {f['request']:.0f} ms {f['memory']} ({f['surfaces']}) KiB {f['cpu']} ticks", file=sys.stderr)

    rows = [("first paint of the login window (ms)", "paint", "{:.0f}"),
            ("first request for the login page (ms)", "request", "{:.0f}"),
            ("private dirty memory at idle (KiB)", "memory", "{:.0f}"),
            ("  the same with Wine's window surfaces", "surfaces", "{:.0f}"),
            ("CPU over 10 s idle (ticks)", "cpu", "{:.0f}")]
    print(f"{args.pairs} pairs, client and floor in turn")
    print(f"{'measure':40} {'client median [min-max]':>26} {'floor median [min-max]':>26} {'ratio':>6}")
    for label, key, form in rows:
        cells = []
        for who in ("client", "floor"):
            median, low, high = summary([r[key] for r in runs[who]])
            cells.append(f"{form.format(median)} [{form.format(low)}-{form.format(high)}]")
        pairs = [c[key] / f[key] for c, f in zip(runs["client"], runs["floor"]) if f[key] > 0]
        ratio = f"{statistics.median(pairs):.2f}" if len(pairs) == args.pairs else "-"
        print(f"{label:40} {cells[0]:>26} {cells[1]:>26} {ratio:>6}")

    size = os.path.getsize(args.client)
    package = os.path.getsize(args.package)
    print(f"client file: {size} bytes ({size / 1024:.0f} KiB) with the skin package, "
          f"{size - package} bytes ({(size - package) / 1024:.0f} KiB) without it")


if __name__ == "__main__":
    main()
