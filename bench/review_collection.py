#!/usr/bin/env python3
"""Review collection from the local double, end to end through the headless program: 1,000
Taobao reviews with two pictures each (51 pages, 2,000 pictures, every one a file), against a
Python reference doing the same requests, writes and page pauses in the same run. Then the
program's peak resident memory with no collection, after 100 reviews and after 1,000, which
must not grow beyond what the list rows themselves hold.
Usage: bench/review_collection.py [BUILD_DIR] [RUNS]"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import tomllib

from bench_support import config_with_output, start_double

here = os.path.dirname(os.path.abspath(__file__))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build"))
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
items = {100: ("520000000100", "2200010000"), 1000: ("520000000101", "2200010101")}


def run_measured(command):
    # wait4 gives this child's own peak memory; communicate() must not reap it first.
    started = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out = process.stdout.read()
    err = process.stderr.read()
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = (time.monotonic() - started) * 1000
    if status != 0:
        sys.exit(f"{command[0]} failed: {err.decode(errors='replace')}")
    return elapsed, usage.ru_maxrss, out.decode(), err.decode()


def files_under(folder):
    return sum(len(names) for _, _, names in os.walk(folder))


with tempfile.TemporaryDirectory() as folder:
    double, config, hosts = start_double(build, folder)
    try:
        with open(config, "rb") as file:
            settings = tomllib.load(file)
        output = os.path.join(folder, "output")
        program_config = config_with_output(config, output, os.path.join(folder, "program.toml"))

        def fresh_output():
            shutil.rmtree(output, ignore_errors=True)
            os.makedirs(output)

        def program(count, *more):
            item = items[count][0]
            return [os.path.join(build, "qingsun"), "--headless", "--config", program_config,
                    "--set", f"编辑框_产品地址=https://{hosts['item_taobao']}/item.htm?id={item}",
                    "--click", "按钮_开始采集", "--wait", *more]

        def reference(count):
            item, seller = items[count]
            return [sys.executable, os.path.join(here, "review_reference.py"), hosts["review_taobao"], item, seller,
                    settings["review"]["token"], settings["tls"]["ca_file"], output]

        # The timed and measured runs print nothing: a dump of the list would add its own copy
        # of the rows to the peak. Their files tell that the collection was whole.
        idle_command = [os.path.join(build, "qingsun"), "--headless", "--config", program_config]
        times = {"qingsun": [], "python": []}
        peak = {"idle": [], 100: [], 1000: []}
        for _ in range(runs):  # interleaved, so that drift touches all alike
            for count in (1000, 100):
                fresh_output()
                ms, rss, _, err = run_measured(program(count))
                assert files_under(output) == 2 * count and err == "", "qingsun: the collection is incomplete"
                peak[count].append(rss)
                if count == 1000:
                    times["qingsun"].append(ms)
            fresh_output()
            ms, _, out, _ = run_measured(reference(1000))
            assert "reviews 1000" in out and files_under(output) == 2000, "python: the collection is incomplete"
            times["python"].append(ms)
            peak["idle"].append(run_measured(idle_command)[1])

        # Once more with the list printed, for its rows and the text they hold.
        row_bytes = {}
        for count in (100, 1000):
            fresh_output()
            rows = run_measured(program(count, "--dump", "超级列表框_评价"))[2].splitlines()[1:]
            assert len(rows) == count and all(row.endswith("有2图") for row in rows)
            row_bytes[count] = sum(len(row.encode()) for row in rows)
    finally:
        double.terminate()
        double.wait(timeout=10)

pause_ms = 51 * 100  # the page pauses both take: 51 pages of 20 (the last one empty)
print(f"collecting 1,000 Taobao reviews with 2 pictures each (51 pages, 2,000 picture files), median of {runs} runs")
for name, values in times.items():
    whole = statistics.median(values)
    print(f"{name:<8} {1000 / (whole / 1000):7.1f} reviews/s   {whole / 1000:6.2f} s"
          f"   without the 5.1 s of page pauses: {1000 / ((whole - pause_ms) / 1000):7.1f} reviews/s")
ratio = statistics.median(times["qingsun"]) / statistics.median(times["python"])
print(f"qingsun / python time {ratio:.2f}  (target below 1)")
print("peak resident memory of the program, median, KiB:")
for key in ("idle", 100, 1000):
    label = "no collection" if key == "idle" else f"{key} reviews"
    print(f"  {label:<14} {statistics.median(peak[key]):>8.0f}")
growth = statistics.median(peak[1000]) - statistics.median(peak[100])
print(f"growth from 100 to 1,000 reviews: {growth:.0f} KiB; the 900 more rows hold "
      f"{(row_bytes[1000] - row_bytes[100]) / 1024:.0f} KiB of text, plus three strings' upkeep each "
      f"(target: no more than the rows themselves)")
