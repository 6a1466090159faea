#!/usr/bin/env python3
"""The community listings on loopback: one account listing (connect in GBK, SELECT of the 50 rows shown, into
the list, close) and the 300-row video listing with its progress bar, each through its handler on
in-memory windows and against a floor measured in the same run, the bare client library doing
the same connect, SELECT, fetch and close. Starts its own throwaway server (scripts/community-db).
Usage: bench/community_listing.py [BUILD_DIR]"""
import json
import os
import socket
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build"))
script = os.path.join(here, "..", "scripts", "community-db")

with socket.socket() as probe:
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]

with tempfile.TemporaryDirectory(prefix="qingsun-bench-db.") as folder:
    address = subprocess.run([script, "start", folder, str(port)], capture_output=True, text=True, check=True).stdout.strip()
    try:
        run = subprocess.run([os.path.join(build, "bench", "community_listing_bench"), "--benchmark_format=json"],
                             capture_output=True, text=True, check=True,
                             env=dict(os.environ, QINGSUN_TEST_DATABASE=address))
    finally:
        subprocess.run([script, "stop", folder], check=True)

# Names come back with their settings appended ("accountListing/min_time:2.000/real_time").
figures = {entry["name"].split("/")[0]: entry for entry in json.loads(run.stdout)["benchmarks"]}
for name in figures:
    if figures[name].get("error_occurred"):
        sys.exit(f"{name}: {figures[name].get('error_message')}")
for action, rows in (("accountListing", 50), ("videoListing", 300)):
    ms, floor = figures[action]["real_time"], figures[action + "Floor"]["real_time"]
    print(f"{action:16} {rows:3} rows  {ms:7.2f} ms  floor {floor:6.2f} ms  ratio {ms / floor:5.2f}")
