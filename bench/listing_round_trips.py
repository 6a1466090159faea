#!/usr/bin/env python3
"""The 10-page keyword ranking listing under emulated round trips: the double is started with
--latency-ms 0, 20 and 50, and at each the headless program lists the pages against two
baselines measured in the same run: the Python reference (urllib, a new connection per page)
and the bare libcurl floor with one kept connection.
Each tool runs as its own process for 10 pages, 1 page and none; time per page is
(median for 10 - median for none) / 10, start-up excluded, the first connection included;
"after the first" is (median for 10 - median for 1) / 9. Round trips per page are the time
per page divided by the round trip.
Usage: bench/listing_round_trips.py [BUILD_DIR] [RUNS]"""
import os
import statistics
import sys
import tempfile

from bench_support import listed_rows, listing_tools, start_double, timed

here = os.path.dirname(os.path.abspath(__file__))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build"))
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
keyword, pages = "半身裙", 10
latencies = (0, 20, 50)


def measure(latency, folder):
    double, config, hosts = start_double(build, folder, latency)
    try:
        tools = listing_tools(build, config, hosts, keyword, keep_floor_connection=True)
        counts = (pages, 1, 0)
        times = {name: {count: [] for count in counts} for name in tools}
        for _ in range(runs):  # interleaved, so that drift touches all three alike
            for name, command in tools.items():
                for count in counts:
                    ms, out = timed(command(count))
                    rows = listed_rows(name, out)
                    assert rows == count * 20, f"{name}: {rows} rows for {count} pages"
                    times[name][count].append(ms)
        median = {name: {count: statistics.median(times[name][count]) for count in counts} for name in tools}
        return {name: ((m[pages] - m[0]) / pages, (m[pages] - m[1]) / (pages - 1)) for name, m in median.items()}
    finally:
        double.terminate()
        double.wait(timeout=10)


results = {}
with tempfile.TemporaryDirectory() as folder:
    for latency in latencies:
        results[latency] = measure(latency, folder)

print(f"listing of {pages} pages, median of {runs} runs; round trips = ms per page / round trip")
print(f"{'round trip':>10}  {'tool':<8}{'ms/page':>9}{'trips/page':>12}{'after the first':>17}")
for latency in latencies:
    for name, (per_page, later) in results[latency].items():
        trips = f"{per_page / latency:.2f}" if latency else "-"
        later_trips = f"{later / latency:.2f}" if latency else "-"
        print(f"{latency:>8}ms  {name:<8}{per_page:>9.2f}{trips:>12}{later_trips:>17}")
for latency in latencies:
    ours, python = results[latency]["qingsun"][0], results[latency]["python"][0]
    floor = results[latency]["floor"][0]
    print(f"at {latency} ms: python / qingsun {python / ours:.2f} (target at 20 and 50: 2 or more), "
          f"qingsun / floor {ours / floor:.2f}")
