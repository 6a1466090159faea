"""What the end-to-end benchmarks share: a qingsun-double on ports the system picks, its
configuration (with the output folder moved where a benchmark wants it) and its control API."""
import os
import subprocess
import sys
import urllib.request


def start_double(build, folder):
    """Starts the double with its state in `folder`; returns the process, the configuration file
    it wrote and {site: "address:port"}."""
    config, sites = os.path.join(folder, "config.toml"), os.path.join(folder, "sites.txt")
    double = subprocess.Popen([os.path.join(build, "double", "qingsun-double"), "--port-base", "0",
                               "--config-out", config, "--sites-out", sites, "--state-dir", folder],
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
    request = urllib.request.Request(f"http://{hosts['control']}{path}", method=method,
                                     data=b"" if method == "POST" else None)
    urllib.request.urlopen(request, timeout=10).read()
