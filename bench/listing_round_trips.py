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
import subprocess
import sys
import tempfile
import time
import tomllib
import urllib.parse

here = os.path.dirname(os.path.abspath(__file__))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build"))
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
keyword, pages = "半身裙", 10
latencies = (0, 20, 50)


def start_double(folder, latency):
    config, sites = os.path.join(folder, "config.toml"), os.path.join(folder, "sites.txt")
    double = subprocess.Popen([os.path.join(build, "double", "qingsun-double"), "--port-base", "0",
                               "--config-out", config, "--sites-out", sites, "--state-dir", folder,
                               "--latency-ms", str(latency)],
                              stdout=subprocess.PIPE, text=True)
    if double.stdout.readline().strip() != "ready":
        double.kill()
        sys.exit("the double did not start")
    with open(sites) as lines:
        hosts = dict(line.split() for line in lines if line.strip())
    return double, config, hosts


def timed(command):
    started = time.monotonic()
    result = subprocess.run(command, capture_output=True, text=True, check=True)
    return (time.monotonic() - started) * 1000, result.stdout


def items_in(output):
    for line in output.splitlines():
        name, _, value = line.partition(" ")
        if name == "items":
            return int(value)
    raise ValueError(f"no item count in {output!r}")


def measure(latency, folder):
    double, config, hosts = start_double(folder, latency)
    try:
        with open(config, "rb") as file:
            ca_file = tomllib.load(file)["tls"]["ca_file"]
        prefix = (f"https://{hosts['search']}/search?event_submit_do_new_search_auction=1&_input_charset=utf-8"
                  f"&topSearch=1&atype=b&searchfrom=1&action=home%3Aredirect_app_action&from=1"
                  f"&q={urllib.parse.quote(keyword.encode(), safe='')}&sst=1&n=20&buying=buyitnow&m=api4h5"
                  f"&abtest=14&wlsort=14&page=")
        tools = {
            "qingsun": lambda count: [os.path.join(build, "qingsun"), "--headless", "--config", config,
                                      "--set", f"编辑框_关键词={keyword}", "--set", f"编辑框_页数={count}",
                                      "--click", "获取", "--dump", "超级列表框_排名"],
            "python": lambda count: [sys.executable, os.path.join(here, "search_reference.py"), prefix, ca_file,
                                     str(count)],
            "floor": lambda count: [os.path.join(build, "bench", "qingsun-search-floor"), prefix, ca_file,
                                    str(count), "keep"],
        }
        counts = (pages, 1, 0)
        times = {name: {count: [] for count in counts} for name in tools}
        for _ in range(runs):  # interleaved, so that drift touches all three alike
            for name, command in tools.items():
                for count in counts:
                    ms, out = timed(command(count))
                    rows = out.count("\n") - 1 if name == "qingsun" else items_in(out)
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
