#!/usr/bin/env python3
"""Times commands in interleaved rounds (each round runs every command once, in turn), so that a change
of the machine's load stretches every command alike, and prints the median wall time and the median peak
resident memory of each as JSON. Each run goes through GNU time (/usr/bin/time -v).

    rounds.py ROUNDS OUT.json NAME=COMMAND...
"""
import json
import re
import shlex
import statistics
import subprocess
import sys


def run(command):
    result = subprocess.run(["/usr/bin/time", "-v"] + shlex.split(command), stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        sys.exit(f"failed ({result.returncode}): {command}\n{result.stderr}")
    wall = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (\S+)", result.stderr).group(1)
    seconds = 0.0
    for part in wall.split(":"):
        seconds = seconds * 60 + float(part)
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", result.stderr).group(1))
    return seconds, peak


def main():
    rounds, out = int(sys.argv[1]), sys.argv[2]
    commands = [arg.split("=", 1) for arg in sys.argv[3:]]
    seen = {name: ([], []) for name, _ in commands}
    for _ in range(rounds):
        for name, command in commands:
            seconds, peak = run(command)
            seen[name][0].append(seconds)
            seen[name][1].append(peak)
    json.dump({name: {"seconds": statistics.median(t), "peak_kb": statistics.median(p), "runs": t}
               for name, (t, p) in seen.items()}, open(out, "w"), indent=1)


if __name__ == "__main__":
    main()
