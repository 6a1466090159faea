#!/usr/bin/env python3
"""Start-up time to the first painted window and resident memory of the idle program,
offscreen, for qingsun and for a bare Qt window of the same size (the baseline), measured
in the same run. Usage: bench/startup.py [BUILD_DIR] [RUNS]"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build"))
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5


def measure(command, config_dir):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QINGSUN_STARTUP_PROBE="1", XDG_CONFIG_HOME=config_dir)
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    launched = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    figures = {}
    for line in process.stdout:
        key, _, value = line.strip().partition(" ")
        if key == "first-paint-ms":
            figures["launch_to_paint_ms"] = (time.monotonic() - launched) * 1000
            figures["main_to_paint_ms"] = float(value)
        elif key == "idle-rss-kb":
            figures["idle_rss_mib"] = int(value) / 1024
    process.wait(timeout=60)
    return figures


def summary(command, config_dir):
    samples = [measure(command, config_dir) for _ in range(runs)]
    return {key: statistics.median(sample[key] for sample in samples) for key in samples[0]}


with tempfile.TemporaryDirectory() as config_dir:
    program = summary([os.path.join(build, "qingsun")], config_dir)
    baseline = summary([os.path.join(build, "bench", "qingsun-bare-window")], config_dir)

print(f"{'figure':<22}{'qingsun':>12}{'bare window':>14}{'ratio':>9}")
for key in program:
    print(f"{key:<22}{program[key]:>12.1f}{baseline[key]:>14.1f}{program[key] / baseline[key]:>9.2f}")
