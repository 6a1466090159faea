#!/usr/bin/env python3
"""The keyword ranking listing of 50 pages from the local double, end to end through the
headless program, against two baselines measured in the same run: the floor (bare libcurl
fetch and simdjson parse of the same pages) and a Python reference (urllib and json). Then
the window's longest event-loop stall while listing 5 pages with 300 ms of delay per answer.
Each tool runs as its own process, once for 50 pages and once for none, so that the figures
per page can be given with and without the start-up.
Usage: bench/search_listing.py [BUILD_DIR] [RUNS]"""
import os
import statistics
import sys
import tempfile

from bench_support import control, figure, listed_rows, listing_tools, start_double, timed

here = os.path.dirname(os.path.abspath(__file__))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build"))
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 11
keyword, pages = "半身裙", 50
slow_pages, slow_ms = 5, 300


with tempfile.TemporaryDirectory() as folder:
    double, config, hosts = start_double(build, folder)
    try:
        tools = listing_tools(build, config, hosts, keyword)
        full = {name: [] for name in tools}
        empty = {name: [] for name in tools}
        for _ in range(runs):  # interleaved, so that drift touches all three alike
            for name, command in tools.items():
                ms, out = timed(command(pages))
                assert listed_rows(name, out) == pages * 20, f"{name}: the listing is incomplete"
                full[name].append(ms)
                ms, out = timed(command(0))
                assert listed_rows(name, out) == 0
                empty[name].append(ms)
        whole = {name: statistics.median(full[name]) / pages for name in tools}
        marginal = {name: (statistics.median(full[name]) - statistics.median(empty[name])) / pages for name in tools}

        control(hosts, "POST", f"/__double/fault?path=/search&kind=delay&ms={slow_ms}&site=search")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        stall = [os.path.join(build, "bench", "qingsun-listing-stall"), config, keyword, str(slow_pages)]
        stalls, idle = [], []
        for _ in range(runs):
            _, out = timed(stall, env)
            assert figure(out, "rows") == slow_pages * 20
            stalls.append(figure(out, "longest-stall-ms"))
            # The same window left idle as long: what the machine itself adds.
            _, out = timed(stall + [str(round(figure(out, "listing-ms")))], env)
            idle.append(figure(out, "longest-stall-ms"))
        control(hosts, "DELETE", "/__double/fault")
    finally:
        double.terminate()
        double.wait(timeout=10)

print(f"listing of {pages} pages, median of {runs} runs, ms per page")
print(f"{'':<10}{'per page':>10}{'whole process':>15}")
for name in whole:
    print(f"{name:<10}{marginal[name]:>10.2f}{whole[name]:>15.2f}")
print("per page: (median time for 50 pages - median time for none) / 50, start-up excluded;"
      " whole process: median time for 50 pages / 50")
for base, target in (("floor", "at most 1.5"), ("python", "below 1")):
    print(f"qingsun / {base:<7} per page {marginal['qingsun'] / marginal[base]:.2f}, "
          f"whole process {whole['qingsun'] / whole[base]:.2f}  (target {target})")
print(f"longest event-loop stall listing {slow_pages} pages at {slow_ms} ms each, median of {runs} runs: "
      f"{statistics.median(stalls):.1f} ms (target below 50; worst run {max(stalls):.1f} ms)")
print(f"longest gap of the same window idle as long, median: {statistics.median(idle):.1f} ms "
      f"(worst run {max(idle):.1f} ms)")
