"""What the end-to-end benchmark scripts share: a double of their own, timed runs, figures."""
import os
import subprocess
import sys
import time
import tomllib
import urllib.parse
import urllib.request


def start_double(build, folder, latency_ms=0):
    """Starts the double with ports of the system's choosing; returns the process, its
    configuration file and the sites' addresses by name."""
    config, sites = os.path.join(folder, "config.toml"), os.path.join(folder, "sites.txt")
    double = subprocess.Popen([os.path.join(build, "double", "qingsun-double"), "--port-base", "0",
                               "--config-out", config, "--sites-out", sites, "--state-dir", folder,
                               "--latency-ms", str(latency_ms)],
                              stdout=subprocess.PIPE, text=True)
    if double.stdout.readline().strip() != "ready":
        double.kill()
        sys.exit("the double did not start")
    with open(sites) as lines:
        hosts = dict(line.split() for line in lines if line.strip())
    return double, config, hosts


def config_with_output(config, output, path):
    """Writes the configuration to `path` with `output` as the output folder."""
    with open(config) as file:
        text = file.read()
    with open(path, "w") as file:
        file.write(text.replace('dir = ""', f'dir = "{output}"'))
    return path


def control(hosts, method, path):
    """A call to the double's control API (faults, request log)."""
    request = urllib.request.Request(f"http://{hosts['control']}{path}", method=method,
                                     data=b"" if method == "POST" else None)
    urllib.request.urlopen(request, timeout=10).read()


def timed(command, env=None):
    """Milliseconds the command took, and its output."""
    started = time.monotonic()
    result = subprocess.run(command, capture_output=True, text=True, env=env, check=True)
    return (time.monotonic() - started) * 1000, result.stdout


def figure(output, key):
    """The number after `key` on its own line of the output ("items 200")."""
    for line in output.splitlines():
        name, _, value = line.partition(" ")
        if name == key:
            return float(value)
    raise ValueError(f"{key} missing in {output!r}")


def listing_tools(build, config, hosts, keyword, keep_floor_connection=False):
    """The three ways to list a keyword's ranking from the double, each a function of the page
    count giving the command: the headless program, the bare libcurl floor (a new connection per
    page unless told to keep one) and the Python reference (a new connection per page)."""
    with open(config, "rb") as file:
        ca_file = tomllib.load(file)["tls"]["ca_file"]
    prefix = (f"https://{hosts['search']}/search?event_submit_do_new_search_auction=1&_input_charset=utf-8"
              f"&topSearch=1&atype=b&searchfrom=1&action=home%3Aredirect_app_action&from=1"
              f"&q={urllib.parse.quote(keyword.encode(), safe='')}&sst=1&n=20&buying=buyitnow&m=api4h5"
              f"&abtest=14&wlsort=14&page=")
    here = os.path.dirname(os.path.abspath(__file__))
    return {
        "qingsun": lambda count: [os.path.join(build, "qingsun"), "--headless", "--config", config,
                                  "--set", f"编辑框_关键词={keyword}", "--set", f"编辑框_页数={count}",
                                  "--click", "获取", "--dump", "超级列表框_排名"],
        "floor": lambda count: [os.path.join(build, "bench", "qingsun-search-floor"), prefix, ca_file, str(count)]
                               + (["keep"] if keep_floor_connection else []),
        "python": lambda count: [sys.executable, os.path.join(here, "search_reference.py"), prefix, ca_file,
                                 str(count)],
    }


def listed_rows(name, output):
    """How many rows a listing tool's output holds: the program dumps one line per row after a
    heading, the others print "items N"."""
    return output.count("\n") - 1 if name == "qingsun" else figure(output, "items")
