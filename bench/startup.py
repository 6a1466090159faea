#!/usr/bin/env python3
"""Start-up time to the first painted window and resident memory of the idle program,
offscreen, for qingsun and for a bare Qt window of the same size (the baseline), measured
in the same run; then the program's memory before and after its first buyer lookup, which
loads the web engine, against a double of its own. Usage: bench/startup.py [BUILD_DIR] [RUNS]"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build"))
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5


import bench_support

LOOKUP_FIGURES = {"idle-rss-kb": "idle_rss_mib", "lookup-rss-kb": "after_lookup_rss_mib",
                  "after-lookup-idle-rss-kb": "after_lookup_idle_rss_mib"}


def measure(command, config_dir, extra_env=None):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QINGSUN_STARTUP_PROBE="1", XDG_CONFIG_HOME=config_dir,
               XDG_DATA_HOME=config_dir, **(extra_env or {}))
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
        elif key in LOOKUP_FIGURES:
            figures[LOOKUP_FIGURES[key]] = int(value) / 1024
    process.wait(timeout=60)
    return figures


def summary(command, config_dir, extra_env=None):
    samples = [measure(command, config_dir, extra_env) for _ in range(runs)]
    return {key: statistics.median(sample[key] for sample in samples) for key in samples[0]}


with tempfile.TemporaryDirectory() as config_dir:
    program = summary([os.path.join(build, "qingsun")], config_dir)
    baseline = summary([os.path.join(build, "bench", "qingsun-bare-window")], config_dir)
    double, config, _ = bench_support.start_double(build, config_dir)
    try:
        # The engine keeps its profile under the data folder, here the throwaway one.
        looked_up = summary([os.path.join(build, "qingsun"), "--config", config], config_dir,
                            {"QINGSUN_STARTUP_LOOKUP": "tb_safe_buyer"})
    finally:
        double.terminate()
        double.wait()

print(f"{'figure':<22}{'qingsun':>12}{'bare window':>14}{'ratio':>9}")
for key in program:
    print(f"{key:<22}{program[key]:>12.1f}{baseline[key]:>14.1f}{program[key] / baseline[key]:>9.2f}")
print()
print("resident memory of qingsun around its first buyer lookup (the web engine loads with it), MiB")
for key in ("idle_rss_mib", "after_lookup_rss_mib", "after_lookup_idle_rss_mib"):
    print(f"{key:<26}{looked_up[key]:>8.1f}")
